/*
 * Shows dialogs modally through one process-wide hook, so that tests can take the window instead
 * of exec() running it.
 */
#include "ModalWindows.h"

namespace launcher {

namespace {
ModalHook& hook()
{
    static ModalHook h;
    return h;
}
} // namespace

void showModal(QDialog& window)
{
    if (hook())
        hook()(window);
    else
        window.exec();
}

void setModalHook(ModalHook h)
{
    hook() = std::move(h);
}

} // namespace launcher
