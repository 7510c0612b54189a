#pragma once

#include "PageCanvas.h"

namespace platform {

// The print dialog: the person picks the printer and the number of copies (or a PDF
// file). Typical use, making the choice the application's printer:
//
//   PrintSetup setup = printer().printSetup();
//   setup.copies = 1;
//   if (!printDialog().run(setup, tr("Parts List Printing Options")))
//       return;                       // cancelled: print nothing, say nothing
//   printer().setPrintSetup(setup);
class PrintDialog {
public:
    virtual ~PrintDialog();
    // Shows the dialog preset from setup; on OK writes the choice back into setup and
    // returns true, on Cancel leaves setup alone and returns false. An empty title means
    // programTitle(). No page range, no selection.
    virtual bool run(PrintSetup& setup, const QString& title = {}) = 0;
};

PrintDialog& printDialog();
// Installs a double; nullptr restores the real dialog. The caller keeps ownership.
void setPrintDialog(PrintDialog* dialog);

} // namespace platform
