/*
 * show() and input() build a record of what was asked, answer it from the queues the test filled,
 * and append the record, so boxes() and inputs() list every call in order. The whileShown callback
 * sees each box before its answer is chosen. A scripted answer that the box's buttons cannot give
 * is still returned, but it is logged as a warning and added to problems(). clear() empties the
 * queues, the records and the problems, but keeps the callback.
 */
#include "FakeMessageBoxes.h"

#include <QDebug>

namespace fakes {

platform::Answer FakeMessageBoxes::show(const QString& text, platform::Buttons buttons, platform::Icon icon,
                                        const QString& title, int defaultButton)
{
    Box box;
    box.text = text;
    box.buttons = buttons;
    box.icon = icon;
    box.title = resolveTitle(title);
    box.defaultButton = defaultButton;
    if (m_whileShown)
        m_whileShown(box);
    if (m_answers.isEmpty()) {
        box.answer = defaultAnswer(buttons, defaultButton);
    } else {
        box.answer = m_answers.takeFirst();
        if (!answersOf(buttons).contains(box.answer)) {
            const QString problem = QStringLiteral("Scripted answer %1 is not a button of the box \"%2\"")
                                        .arg(answerName(box.answer), text);
            qWarning().noquote() << problem;
            m_problems.append(problem);
        }
    }
    m_boxes.append(box);
    return box.answer;
}

std::optional<QString> FakeMessageBoxes::input(const QString& prompt, const QString& title,
                                               const QString& defaultText)
{
    Input in;
    in.prompt = prompt;
    in.title = resolveTitle(title);
    in.defaultText = defaultText;
    in.answer = m_inputs.isEmpty() ? std::optional<QString>(defaultText) : m_inputs.takeFirst();
    m_inputInputs.append(in);
    return in.answer;
}

QStringList FakeMessageBoxes::texts() const
{
    QStringList result;
    for (const Box& box : m_boxes)
        result.append(box.text);
    return result;
}

void FakeMessageBoxes::clear()
{
    m_answers.clear();
    m_inputs.clear();
    m_boxes.clear();
    m_inputInputs.clear();
    m_problems.clear();
}

} // namespace fakes
