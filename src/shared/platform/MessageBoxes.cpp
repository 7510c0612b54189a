/*
 * Lists the answers of each button set in order and works out the default answer and the title.
 * msgBox, msgBoxes and inputBox are all routed through the installed MessageBoxes, which is the Qt
 * one unless a double was set through setMessageBoxes.
 */
#include "MessageBoxes.h"

#include "Installed.h"
#include "ProgramTitle.h"
#include "QtMessageBoxes.h"

namespace platform {

MessageBoxes::~MessageBoxes() = default;

QList<Answer> MessageBoxes::answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    // Reached only for a value outside the enum.
    return {Answer::Ok};
}

Answer MessageBoxes::defaultAnswer(Buttons buttons, int defaultButton)
{
    const QList<Answer> answers = answersOf(buttons);
    // defaultButton is an index into the button set: for YesNoCancel, 2 gives Cancel, while -1 or
    // 3 falls back to Yes.
    if (defaultButton >= 0 && defaultButton < answers.size())
        return answers.at(defaultButton);
    // Never empty: each case above, and the fallback, returns at least one answer.
    return answers.first();
}

QString MessageBoxes::resolveTitle(const QString& title)
{
    return title.isEmpty() ? programTitle() : title;
}

QString MessageBoxes::answerName(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QStringLiteral("Ok");
    case Answer::Cancel: return QStringLiteral("Cancel");
    case Answer::Abort: return QStringLiteral("Abort");
    case Answer::Retry: return QStringLiteral("Retry");
    case Answer::Ignore: return QStringLiteral("Ignore");
    case Answer::Yes: return QStringLiteral("Yes");
    case Answer::No: return QStringLiteral("No");
    }
    // An Answer outside the enum gets an empty name.
    return {};
}

using InstalledMessageBoxes = Installed<MessageBoxes, QtMessageBoxes>;

MessageBoxes& messageBoxes()
{
    return InstalledMessageBoxes::current();
}

void setMessageBoxes(MessageBoxes* boxes)
{
    InstalledMessageBoxes::standIn = boxes;
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton)
{
    return messageBoxes().show(text, buttons, icon, title, defaultButton);
}

Answer msgBox(const Box& box)
{
    return messageBoxes().show(box.text, box.buttons, box.icon, box.title, box.defaultButton);
}

void msgBoxes(const Boxes& boxes)
{
    // Shows each box in order; their answers are discarded.
    for (const Box& box : boxes)
        msgBox(box);
}

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return messageBoxes().input(prompt, title, defaultText);
}

} // namespace platform
