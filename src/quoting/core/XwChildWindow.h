#pragma once
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

// What every child window of the frame does alike: Esc backs out (as the window's own way out),
// closing takes the frame's subwindow along, a double click on the background offers a screen
// print, and the window sees its boxes' keys and focus first through eventFilter().
class XwChildWindow : public QWidget
{
    Q_OBJECT
public:
    explicit XwChildWindow(const QString& name, const QString& caption, QWidget* parent = nullptr);

    // Closes the window, or the frame's subwindow that holds it.
    void closeWindow();

protected:
    // Call at the end of the constructor, once every box exists: the window then sees the keys of
    // its boxes, and Enter moves on from box to box.
    void watchBoxes();
    // A push button of the window, named as the member that holds it.
    QPushButton* namedButton(const QString& name, const QString& caption);
    // The row of buttons below the window's pages, centred.
    static QHBoxLayout* buttonRow(const QList<QPushButton*>& buttons);
    // Esc: closes the window unless a window overrides it.
    virtual void escapePressed() { closeWindow(); }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
