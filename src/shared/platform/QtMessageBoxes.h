#pragma once

#include "MessageBoxes.h"

namespace platform {

// Message boxes over QMessageBox and QInputDialog, parented to the active window.
// Without a QApplication (command-line tools) the text goes to stderr and the default
// button's answer is returned, so nothing ever waits for a window that cannot show.
class QtMessageBoxes : public MessageBoxes {
public:
    Answer show(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                const QString& title = {}, int defaultButton = 0) override;
    std::optional<QString> input(const QString& prompt, const QString& title = {},
                                 const QString& defaultText = {}) override;
};

} // namespace platform
