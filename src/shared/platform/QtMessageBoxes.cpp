#include "QtMessageBoxes.h"

#include "FocusReturn.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace platform {

namespace {

bool haveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QMessageBox::StandardButton standardButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// Keeps a box that has no Esc answer open against Esc and against its close box.
class NoEscape : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        // Only a pressed button closes it.
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Close && box && !box->clickedButton()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A box narrower than its title has the title cut by the window manager: the box keeps room for
// the title, in the title bar's bold type, beside the title bar's icon and buttons.
int titleRoom(const QWidget& box)
{
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    return fm.horizontalAdvance(box.windowTitle()) + 8 * fm.height();
}

void keepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(titleRoom(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

Answer QtMessageBoxes::show(const QString& text, Buttons buttons, Icon icon, const QString& title,
                            int defaultButton)
{
    const QString resolvedTitle = resolveTitle(title);
    if (!haveWidgets()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(resolvedTitle), qPrintable(text));
        return defaultAnswer(buttons, defaultButton);
    }

    const FocusReturn focusBack;
    QMessageBox box(messageIcon(icon), resolvedTitle, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    keepTitleWhole(box);
    const QList<Answer> answers = answersOf(buttons);
    QList<QAbstractButton*> added;
    for (Answer answer : answers)
        added.append(box.addButton(standardButton(answer)));
    const Answer chosenDefault = defaultAnswer(buttons, defaultButton);
    box.setDefaultButton(qobject_cast<QPushButton*>(added.at(answers.indexOf(chosenDefault))));
    // Esc means Cancel where there is one, and the only button of an Ok box. A box of Yes and No
    // or of Abort, Retry and Ignore has no Esc answer: it waits for a button.
    NoEscape noEscape;
    if (answers.contains(Answer::Cancel)) {
        box.setEscapeButton(added.at(answers.indexOf(Answer::Cancel)));
    } else if (answers.size() == 1) {
        box.setEscapeButton(added.first());
    } else {
        box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                           ~Qt::WindowCloseButtonHint);
        box.installEventFilter(&noEscape);
    }
    box.exec();

    QAbstractButton* clicked = box.clickedButton();
    const int index = added.indexOf(clicked);
    if (index >= 0)
        return answers.at(index);
    // Closed by the window manager: treat like Esc.
    return answers.contains(Answer::Cancel) ? Answer::Cancel : answers.last();
}

std::optional<QString> QtMessageBoxes::input(const QString& prompt, const QString& title,
                                             const QString& defaultText)
{
    if (!haveWidgets())
        return std::nullopt;
    const FocusReturn focusBack;
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(resolveTitle(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setMinimumWidth(titleRoom(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace platform
