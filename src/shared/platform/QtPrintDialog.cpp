#include "QtPrintDialog.h"

#include "FocusReturn.h"
#include "Folders.h"
#include "MessageBoxes.h"
#include "PrinterCanvas.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

bool QtPrintDialog::run(PrintSetup& setup, const QString& title)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;

    QPrinter qprinter(QPrinter::HighResolution);
    const bool toFile = !setup.outputFile.isEmpty() || !PrinterCanvas::printerExists(setup.printerName);
    // Without a printer the dialog proposes a file in the data folder, where the printouts go;
    // after a print to a file, a name beside it that no file has yet, so that a second print
    // never overwrites the first unasked.
    const QString file = setup.outputFile.isEmpty() ? PrinterCanvas::newPdfPath() : unusedFilePath(setup.outputFile);
    PrinterCanvas::applySetup(qprinter, setup, toFile ? file : QString());

    const FocusReturn focusBack;
    QPrintDialog dialog(&qprinter, QApplication::activeWindow());
    dialog.setWindowTitle(MessageBoxes::resolveTitle(title));
    // No page range and no selection. Print to file stays: here it is PDF output, the only
    // choice on a machine without printers.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    if (qprinter.outputFormat() == QPrinter::PdfFormat) {
        // The dialog asked before a file of that name was replaced.
        setup.outputFile = qprinter.outputFileName();
        setup.fileChosen = true;
        setup.printerName.clear();
    } else {
        setup.outputFile.clear();
        setup.printerName = qprinter.printerName();
    }
    setup.copies = qMax(1, qprinter.copyCount());
    setup.orientation = qprinter.pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                                      : Orientation::Portrait;
    setup.color = qprinter.colorMode() == QPrinter::Color;
    switch (qprinter.pageLayout().pageSize().id()) {
    case QPageSize::Legal: setup.paperSize = PaperSize::Legal; break;
    case QPageSize::A4: setup.paperSize = PaperSize::A4; break;
    default: setup.paperSize = PaperSize::Letter; break;
    }
    return true;
}

} // namespace platform
