#pragma once
#include <QPointer>
#include <QWidget>

// The service proposal windows, registered by name for the rest of the program.
namespace proposals {
void registerWindows();

// The frame's window that was active when a window opened: it comes to the front again when that
// window closes, so that the user is back where the window was opened from (the frame would
// otherwise bring its first window, the start window, to the front).
class Opener
{
public:
    void remember();
    void bringBack() const;

private:
    QPointer<QWidget> m_window;
};
}
