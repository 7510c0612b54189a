#pragma once

#include "PainterCanvas.h"

#include <memory>

class QPrinter;

namespace platform {

// A page canvas over QPainter on a QPrinter, scaled to twips. Prints on the printer of the
// set-up or writes a PDF file; see PrintSetup for the rule that chooses.
//
// Copies are handed to the printer; a PDF file always holds one copy.
class PrinterCanvas : public PainterCanvas {
public:
    explicit PrinterCanvas(const PrintSetup& setup = {});
    // Ends an open document (it is printed, as the original did at exit).
    ~PrinterCanvas() override;

    void setPrintSetup(const PrintSetup& setup) override;

    double scaleWidth() const override;
    double scaleHeight() const override;
    double twipsPerPixelX() const override;
    double twipsPerPixelY() const override;
    // The printer's name, or "PDF" when writing a file.
    QString deviceName() const override;

    // Whether the next (or the open) document goes to a PDF file.
    bool printsToPdf() const;
    // The PDF file of the open or the last document; empty when it went to a printer.
    QString documentPath() const override { return m_documentPath; }

    // The painter of the open document (opening one if needed) for drawing the canvas does
    // not offer, such as a QTextDocument page. It works in twips from the top left of the
    // printable area; restore its state after use. Null when the document cannot be opened.
    QPainter* painter();

    // True when a printer of that name exists; an empty name asks for a default printer.
    static bool printerExists(const QString& name = {});
    // Sets a QPrinter from a set-up (orientation, paper, copies, colour, printer or file).
    static void applySetup(QPrinter& printer, const PrintSetup& setup, const QString& pdfPath);
    // A new "printout-<time>.pdf" in the data folder, for output without a printer.
    static QString newPdfPath();

protected:
    bool beginDocument() override;
    void startNewPage() override;
    bool finishDocument() override;
    void abortDocument() override;

private:
    QPrinter& configuredPrinter() const;

    mutable std::unique_ptr<QPrinter> m_printer; // follows the set-up while no document is open
    QString m_documentPath;
    QString m_lastFileWritten; // the set-up's own file, once a document went there
    bool m_layoutChanged = false;
};

} // namespace platform
