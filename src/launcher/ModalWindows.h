#pragma once
#include <QDialog>
#include <functional>

namespace launcher {

// Shows a window modally over its parent and returns when it has been closed.
void showModal(QDialog& window);

// Tests install a hook that receives the window instead of running it, and may drive it before
// returning, so that nothing waits for a person. An empty hook restores the real behaviour.
using ModalHook = std::function<void(QDialog& window)>;
void setModalHook(ModalHook hook);

} // namespace launcher
