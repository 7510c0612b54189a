#pragma once

#include "platform/MessageBoxes.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace fakes {

// Message boxes that never block: every box is recorded and answered from a script.
// With the script empty a box gets its default button's answer (the first button unless
// a default was given), as if Enter was pressed; an input box gets its default text.
class FakeMessageBoxes : public platform::MessageBoxes {
public:
    struct Box {
        QString text;
        platform::Buttons buttons = platform::Buttons::Ok;
        platform::Icon icon = platform::Icon::None;
        QString title; // as shown: programTitle() when none was given
        int defaultButton = 0;
        platform::Answer answer = platform::Answer::Ok;
    };
    struct Input {
        QString prompt;
        QString title;
        QString defaultText;
        std::optional<QString> answer;
    };

    platform::Answer show(const QString& text, platform::Buttons buttons = platform::Buttons::Ok,
                          platform::Icon icon = platform::Icon::None, const QString& title = {},
                          int defaultButton = 0) override;
    std::optional<QString> input(const QString& prompt, const QString& title = {},
                                 const QString& defaultText = {}) override;

    // Queues answers for the next boxes, in order.
    void answer(platform::Answer a) { m_answers.append(a); }
    void answer(std::initializer_list<platform::Answer> answers) { m_answers.append(QList(answers)); }
    // Runs while each box is shown, before it is answered: what another workstation does while
    // the person reads the box.
    void whileShown(std::function<void(const Box&)> f) { m_whileShown = std::move(f); }
    // Queues the text typed into the next input box; std::nullopt is Cancel.
    void answerInput(std::optional<QString> text) { m_inputs.append(std::move(text)); }

    const QList<Box>& boxes() const { return m_boxes; }
    const QList<Input>& inputs() const { return m_inputInputs; }
    QStringList texts() const;
    // The last box; a default Box when none was shown.
    Box last() const { return m_boxes.isEmpty() ? Box() : m_boxes.last(); }
    int count() const { return int(m_boxes.size()); }
    // Scripted answers that were not among the box's buttons, and scripted answers left
    // over: both mean the code under test did not ask what the test expected.
    QStringList problems() const { return m_problems; }
    qsizetype unusedAnswers() const { return m_answers.size() + m_inputs.size(); }
    void clear();

private:
    QList<platform::Answer> m_answers;
    QList<std::optional<QString>> m_inputs;
    QList<Box> m_boxes;
    QList<Input> m_inputInputs;
    QStringList m_problems;
    std::function<void(const Box&)> m_whileShown;
};

} // namespace fakes
