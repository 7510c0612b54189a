#include "XwWindows.h"

#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QPointer>

namespace XwWindows {

namespace {

struct Entry
{
    Kind kind = Kind::Child;
    Factory factory;
};

// Notes which windows were asked to close: a closed window lingers until its deferred deletion.
class CloseWatcher : public QObject
{
public:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::Close)
            obj->setProperty("xwCloseRequested", true);
        else if (ev->type() == QEvent::Show)
            obj->setProperty("xwCloseRequested", QVariant());
        return false;
    }
};

struct Registry
{
    QHash<QString, Entry> entries;
    QHash<QString, QPointer<QWidget>> windows;
    QPointer<QMdiArea> area;
    ModalRunner runner;
    QStringList log;
    CloseWatcher watcher;
};

Registry& reg()
{
    static Registry r;
    return r;
}

QString key(const QString& name)
{
    return name.toLower();
}

bool isGone(QWidget* w)
{
    if (!w)
        return true;
    QWidget* outer = subWindowOf(w) ? static_cast<QWidget*>(subWindowOf(w)) : w;
    const bool closing = w->property("xwCloseRequested").toBool() || outer->property("xwCloseRequested").toBool();
    return closing && outer->isHidden();
}

void runFormLoad(QWidget* w)
{
    if (w->metaObject()->indexOfMethod("Form_Load()") >= 0)
        QMetaObject::invokeMethod(w, "Form_Load", Qt::DirectConnection);
}

} // namespace

LinkMissing::LinkMissing(const QString& window, const char* link)
    : std::logic_error(QStringLiteral("Window %1 does not offer %2.").arg(window, QString::fromLatin1(link)).toStdString())
{
}

void registerWindow(const QString& name, Kind kind, Factory factory)
{
    reg().entries.insert(key(name), {kind, std::move(factory)});
}

void unregisterWindow(const QString& name)
{
    reg().entries.remove(key(name));
}

bool isRegistered(const QString& name)
{
    return reg().entries.contains(key(name));
}

void setMdiArea(QMdiArea* area)
{
    reg().area = area;
}

QMdiArea* mdiArea()
{
    return reg().area;
}

QMdiSubWindow* subWindowOf(const QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

QWidget* loaded(const QString& name)
{
    auto it = reg().windows.find(key(name));
    if (it == reg().windows.end())
        return nullptr;
    if (isGone(it.value())) {
        reg().windows.erase(it);
        return nullptr;
    }
    return it.value();
}

QMdiSubWindow* adopt(const QString& name, QWidget* window, Kind kind)
{
    Registry& r = reg();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(&r.watcher);
    r.windows.insert(key(name), window);
    if (kind != Kind::Child || !r.area)
        return nullptr;
    // The original's child windows have no control box: a caption only. A window that wants no
    // caption either says so with the property xwFrameless.
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint;
    if (!window->property("xwFrameless").toBool())
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    QMdiSubWindow* sub = r.area->addSubWindow(window, flags);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(&r.watcher);
    sub->hide();
    return sub;
}

QWidget* load(const QString& name)
{
    if (QWidget* w = loaded(name))
        return w;
    auto it = reg().entries.constFind(key(name));
    if (it == reg().entries.constEnd())
        return nullptr;
    QWidget* w = it->factory();
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    adopt(name, w, it->kind);
    runFormLoad(w);
    // A load handling may end the window again (or the program).
    return loaded(name);
}

QWidget* show(const QString& name)
{
    QWidget* w = load(name);
    if (!w)
        return nullptr;
    reg().log << name;
    if (QMdiSubWindow* sub = subWindowOf(w)) {
        sub->show();
        w->show();
        sub->raise();
        if (reg().area)
            reg().area->setActiveSubWindow(sub);
    } else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    return w;
}

QWidget* create(const QString& name)
{
    auto it = reg().entries.constFind(key(name));
    if (it == reg().entries.constEnd())
        return nullptr;
    QWidget* w = it->factory();
    if (w && w->objectName().isEmpty())
        w->setObjectName(name);
    return w;
}

int runModal(QDialog& dialog)
{
    reg().log << dialog.objectName();
    return reg().runner ? reg().runner(dialog) : dialog.exec();
}

int showModal(const QString& name)
{
    auto it = reg().entries.constFind(key(name));
    if (it == reg().entries.constEnd())
        return -1;
    QDialog* dlg = qobject_cast<QDialog*>(load(name));
    if (!dlg)
        return -1;
    reg().log << name;
    const QPointer<QDialog> guard(dlg);
    const int result = reg().runner ? reg().runner(*dlg) : dlg->exec();
    if (guard && guard->isHidden())
        unload(name);
    return result;
}

void unload(const QString& name)
{
    QWidget* w = loaded(name);
    if (!w)
        return;
    QMdiSubWindow* sub = subWindowOf(w);
    if (sub ? sub->close() : w->close())
        reg().windows.remove(key(name));
}

QStringList loadedNames()
{
    QStringList names;
    for (auto it = reg().windows.constBegin(); it != reg().windows.constEnd(); ++it)
        if (!isGone(it.value()))
            names << it.value()->objectName();
    return names;
}

void setModalRunner(ModalRunner runner)
{
    reg().runner = std::move(runner);
}

QStringList shownLog()
{
    return reg().log;
}

void clearShownLog()
{
    reg().log.clear();
}

} // namespace XwWindows
