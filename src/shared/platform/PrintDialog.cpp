#include "PrintDialog.h"

#include "Installed.h"
#include "QtPrintDialog.h"

namespace platform {

PrintDialog::~PrintDialog() = default;

using InstalledPrintDialog = Installed<PrintDialog, QtPrintDialog>;

PrintDialog& printDialog()
{
    return InstalledPrintDialog::current();
}

void setPrintDialog(PrintDialog* dialog)
{
    InstalledPrintDialog::standIn = dialog;
}

} // namespace platform
