#pragma once

#include "PrintDialog.h"

namespace platform {

// QPrintDialog, parented to the active window. Choosing the dialog's PDF output becomes
// PrintSetup::outputFile.
class QtPrintDialog : public PrintDialog {
public:
    bool run(PrintSetup& setup, const QString& title = {}) override;
};

} // namespace platform
