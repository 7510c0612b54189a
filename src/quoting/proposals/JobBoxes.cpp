#include "JobBoxes.h"

#include "forms/ListKeys.h"

#include "Xwdeclr.h"
#include "platform/Beeper.h"
#include "platform/Sheet.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Drops a decimal point typed into a box that keeps one outside its selection.
class OnePoint : public QObject
{
public:
    explicit OnePoint(QLineEdit* box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == ".") {
            QString rest = m_box->text();
            if (m_box->hasSelectedText())
                rest.remove(m_box->selectionStart(), m_box->selectedText().size());
            if (rest.contains('.')) {
                platform::beep();
                return true;
            }
        }
        return false;
    }

private:
    QLineEdit* m_box;
};

} // namespace

namespace JobBoxes {

double amount(const QLabel* figure)
{
    return Xwdeclr::ParseAmount(figure->text());
}

double amount(const QLineEdit* box)
{
    return Xwdeclr::ParseAmount(box->text());
}

bool holdsNumber(const QLineEdit* box)
{
    bool ok = false;
    platform::Sheet::readNumber(box->text().trimmed(), &ok);
    return ok;
}

void takeDecimalKeys(QLineEdit* box)
{
    Xwdeclr::InstallKeyFilter(box, "4");
    box->installEventFilter(new OnePoint(box));
}

QLabel* figure(QWidget* parent, const QString& name, int minWidth)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Drawn by the style, as the boxes beside it are: a sunken panel shows only its upper and
    // left edges on a light page.
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(minWidth);
    // One line high, whatever room the row it stands in is given.
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return l;
}

QLineEdit* amountBox(QWidget* parent, const QString& name, int maxWidth)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(maxWidth);
    return e;
}

QLabel* heading(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QListWidget* customJobList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName("lstCustJobs");
    // Enter on a title chooses it, as a click does.
    forms::ListKeys::readOnly(list, forms::ListKeys::Enter::AsDoubleClick);
    QFont font = list->font();
    font.setPointSize(12);
    font.setBold(true);
    list->setFont(font);
    list->hide();
    return list;
}

} // namespace JobBoxes
