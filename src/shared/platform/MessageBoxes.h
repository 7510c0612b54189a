#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace platform {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// Message boxes and input boxes. Everything that asks a person goes through here so that
// tests can answer instead (see tests/support/fakes/FakeMessageBoxes.h).
class MessageBoxes {
public:
    virtual ~MessageBoxes();

    // Shows text with the buttons and icon and returns the button pressed. An empty title
    // means programTitle(). defaultButton is the 0-based index of the button that Enter
    // presses (0 = the first one); an index out of range falls back to the first.
    virtual Answer show(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                        const QString& title = {}, int defaultButton = 0) = 0;

    // Asks for one line of text; std::nullopt when the person cancels.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = {},
                                         const QString& defaultText = {}) = 0;

    // The answers of a button set, in the order the buttons are shown.
    static QList<Answer> answersOf(Buttons buttons);
    // The answer of the default button: answersOf(buttons)[defaultButton], else the first.
    static Answer defaultAnswer(Buttons buttons, int defaultButton);
    // The title a box really gets: the given one, or programTitle() when it is empty.
    static QString resolveTitle(const QString& title);
    static QString answerName(Answer answer);
};

// The message boxes in use: the real ones unless a test installed a double.
MessageBoxes& messageBoxes();
// Installs a double; nullptr restores the real message boxes. The caller keeps ownership.
void setMessageBoxes(MessageBoxes* boxes);

// One box as a piece that does not speak hands it to the window that shows it.
struct Box
{
    // A constructor rather than an aggregate, so that a box may name only its first fields.
    Box(QString text = {}, Buttons buttons = Buttons::Ok, Icon icon = Icon::None, QString title = {}, int defaultButton = 0)
        : text(std::move(text)), buttons(buttons), icon(icon), title(std::move(title)), defaultButton(defaultButton)
    {
    }
    QString text;
    Buttons buttons;
    Icon icon;
    QString title; // empty: the program's title
    int defaultButton;
};
// Boxes in the order they are shown.
using Boxes = QList<Box>;
// What a piece that does not speak hands back: what happened, and the boxes its window shows.
template <class Result>
struct Outcome
{
    Result result{};
    Boxes boxes;
};

// Shorthands for messageBoxes().show(...) and messageBoxes().input(...).
Answer msgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& title = {}, int defaultButton = 0);
Answer msgBox(const Box& box);
// Shows each box in turn.
void msgBoxes(const Boxes& boxes);
std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                const QString& defaultText = {});

} // namespace platform
