#include "PrintDialog.h"

#include "QtPrintDialog.h"

namespace platform {

PrintDialog::~PrintDialog() = default;

namespace {
PrintDialog* installed = nullptr;
}

PrintDialog& printDialog()
{
    static QtPrintDialog real;
    return installed ? *installed : real;
}

void setPrintDialog(PrintDialog* dialog)
{
    installed = dialog;
}

} // namespace platform
