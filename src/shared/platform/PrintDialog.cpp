/*
 * Routes printDialog() and setPrintDialog() through Installed<PrintDialog, QtPrintDialog>, whose
 * standIn holds the installed double.
 */
#include "PrintDialog.h"

#include "Installed.h"
#include "QtPrintDialog.h"

namespace platform {

PrintDialog::~PrintDialog() = default;

PrintDialog& printDialog() { return Installed<PrintDialog, QtPrintDialog>::current(); }
void setPrintDialog(PrintDialog* dialog) { Installed<PrintDialog, QtPrintDialog>::standIn = dialog; }

} // namespace platform
