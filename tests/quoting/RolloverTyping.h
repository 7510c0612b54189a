#pragma once
// Keys as a fast typist gives them to a box: each key goes down before the one before it comes
// up, and Ctrl is let go before the letter it went with. Every key goes where the keyboard sends
// it: to the open drop-down list while one is open, else to the focus widget in the box.
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace rollover {

inline QWidget* keyTarget(QWidget* box)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == box || box->isAncestorOf(focus)) ? focus : box;
}

inline void type(QWidget* box, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        QTest::keyPress(keyTarget(box), text[i].toLatin1());
        if (i > 0)
            QTest::keyRelease(keyTarget(box), text[i - 1].toLatin1());
    }
    if (!text.isEmpty())
        QTest::keyRelease(keyTarget(box), text.back().toLatin1());
}

inline void selectAll(QWidget* box)
{
    QTest::keyPress(keyTarget(box), Qt::Key_Control);
    // The character a keyboard gives for Ctrl+A, not the letter.
    QTest::sendKeyEvent(QTest::Press, keyTarget(box), Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    QTest::keyRelease(keyTarget(box), Qt::Key_Control);
    QTest::keyRelease(keyTarget(box), Qt::Key_A);
}

} // namespace rollover
