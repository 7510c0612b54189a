#pragma once
// Checking the message boxes a step showed, each box whole (text, buttons, icon, title) and in
// order, so that a failing test names the box and the field that differ.
//
//   XW_COMPARE_BOXES(fakes.messages, {{"Saved.", Buttons::Ok, Icon::Information, "Done"}});
//   XW_VERIFY_NO_BOXES(fakes.messages);
#include "fakes/FakeMessageBoxes.h"
#include "platform/ProgramTitle.h"

#include <QList>
#include <QTest>

namespace fakes {

// A box a step must show; a box given no title shows the program's own.
struct ExpectedBox
{
    QString text;
    platform::Buttons buttons = platform::Buttons::Ok;
    platform::Icon icon = platform::Icon::None;
    QString title = {};
};

// Empty when exactly the expected boxes were shown, in order; else what differs.
inline QString boxDifferences(const FakeMessageBoxes& shown, const QList<ExpectedBox>& expected)
{
    QStringList out;
    if (shown.count() != expected.size())
        out << QStringLiteral("%1 boxes shown, %2 expected: \"%3\"")
                   .arg(shown.count())
                   .arg(expected.size())
                   .arg(shown.texts().join("\" | \""));
    for (int i = 0; i < expected.size() && i < shown.count(); ++i) {
        const FakeMessageBoxes::Box& box = shown.boxes().at(i);
        const ExpectedBox& want = expected.at(i);
        const QString title = want.title.isEmpty() ? platform::programTitle() : want.title;
        if (box.text != want.text)
            out << QStringLiteral("box %1: text \"%2\", expected \"%3\"").arg(i).arg(box.text, want.text);
        if (box.buttons != want.buttons)
            out << QStringLiteral("box %1: buttons %2, expected %3").arg(i).arg(int(box.buttons)).arg(int(want.buttons));
        if (box.icon != want.icon)
            out << QStringLiteral("box %1: icon %2, expected %3").arg(i).arg(int(box.icon)).arg(int(want.icon));
        if (box.title != title)
            out << QStringLiteral("box %1: title \"%2\", expected \"%3\"").arg(i).arg(box.title, title);
    }
    return out.join('\n');
}

} // namespace fakes

#define XW_COMPARE_BOXES(shown, ...)                                                              \
    do {                                                                                          \
        const QString xwBoxDifferences = fakes::boxDifferences((shown), QList<fakes::ExpectedBox> __VA_ARGS__); \
        QVERIFY2(xwBoxDifferences.isEmpty(), qPrintable(xwBoxDifferences));                      \
    } while (false)

// No box at all; the texts of any that were shown are printed.
#define XW_VERIFY_NO_BOXES(shown) QVERIFY2((shown).count() == 0, qPrintable((shown).texts().join(" | ")))
