/*
 * Prints through a QPrinter on the named or default printer, or writes a PDF when an output file
 * is set or no such printer exists. Before a document, configuredPrinter() builds a printer lazily
 * only to answer size and resolution queries. beginDocument() replaces it with one set for the
 * actual destination, and finishDocument() or abortDocument() drop it. Set-up changes made during
 * a document wait in m_layoutChanged until startNewPage(). m_lastFileWritten keeps a later
 * document from replacing a PDF that a chosen file already took, unless the file is chosen again.
 */
#include "PrinterCanvas.h"

#include "Clock.h"
#include "Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

PrinterCanvas::PrinterCanvas(const PrintSetup& setup)
{
    PageCanvas::setPrintSetup(setup);
}

PrinterCanvas::~PrinterCanvas()
{
    // A document still open when the canvas is destroyed is sent, not thrown away.
    if (isPrinting())
        endDoc();
}

void PrinterCanvas::setPrintSetup(const PrintSetup& setup)
{
    // A different file, or the same file chosen again, makes the next document write to it
    // directly.
    if (setup.outputFile != printSetup().outputFile || setup.fileChosen)
        m_lastFileWritten.clear();
    PageCanvas::setPrintSetup(setup);
    // During a document the new layout waits for the next page; otherwise the cached printer is
    // dropped so that the next query rebuilds it from the new set-up.
    if (isPrinting())
        m_layoutChanged = true; // applied when the next page starts
    else
        m_printer.reset();
}

bool PrinterCanvas::printerExists(const QString& name)
{
    if (name.isEmpty())
        return !QPrinterInfo::defaultPrinter().isNull();
    return !QPrinterInfo::printerInfo(name).isNull();
}

bool PrinterCanvas::printsToPdf() const
{
    // During a document the answer follows the destination fixed when it began, not the current
    // set-up.
    if (isPrinting())
        return !m_documentPath.isEmpty();
    const PrintSetup setup = printSetup();
    return !setup.outputFile.isEmpty() || !printerExists(setup.printerName);
}

void PrinterCanvas::applySetup(QPrinter& printer, const PrintSetup& setup, const QString& pdfPath)
{
    if (!pdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        printer.setPageLayout(pdfPageLayout(setup));
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!setup.printerName.isEmpty())
            printer.setPrinterName(setup.printerName);
        // A physical printer gets only the paper size and orientation; the PDF margins are not
        // applied to it.
        const QPageLayout wanted = pdfPageLayout(setup);
        printer.setPageSize(wanted.pageSize());
        printer.setPageOrientation(wanted.orientation());
    }
    printer.setCopyCount(qMax(1, setup.copies));
    printer.setColorMode(setup.color ? QPrinter::Color : QPrinter::GrayScale);
}

QString PrinterCanvas::newPdfPath()
{
    const QDir folder(dataFolder());
    const QString stem = QStringLiteral("printout-") + clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return unusedFilePath(folder.filePath(stem + QStringLiteral(".pdf")));
}

QPrinter& PrinterCanvas::configuredPrinter() const
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const PrintSetup setup = printSetup();
        // The file name is settled when the document begins; geometry does not depend on it.
        const QString pdf = setup.outputFile.isEmpty() && printerExists(setup.printerName)
                                ? QString()
                                : (setup.outputFile.isEmpty() ? QStringLiteral("printout.pdf") : setup.outputFile);
        applySetup(*m_printer, setup, pdf);
    }
    return *m_printer;
}

double PrinterCanvas::scaleWidth() const
{
    return printableTwips(configuredPrinter().pageLayout()).width();
}

double PrinterCanvas::scaleHeight() const
{
    return printableTwips(configuredPrinter().pageLayout()).height();
}

double PrinterCanvas::twipsPerPixelX() const
{
    // At 1200 dots per inch this gives 1.2 twips per device pixel.
    return TwipsPerInch / configuredPrinter().resolution();
}

double PrinterCanvas::twipsPerPixelY() const
{
    return TwipsPerInch / configuredPrinter().resolution();
}

QString PrinterCanvas::deviceName() const
{
    if (printsToPdf())
        return QStringLiteral("PDF");
    const QString name = configuredPrinter().printerName();
    return name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name;
}

bool PrinterCanvas::beginDocument()
{
    const PrintSetup setup = printSetup();
    m_documentPath.clear();
    // No document is open yet, so printsToPdf() decides from the set-up: an output file, or a
    // missing printer.
    if (printsToPdf()) {
        // A file chosen once takes one document: the next print without a new choice goes
        // beside it instead of over the printout already there. Choosing the name again in
        // the dialog writes over it.
        if (setup.outputFile.isEmpty())
            m_documentPath = newPdfPath();
        else if (setup.outputFile == m_lastFileWritten)
            m_documentPath = unusedFilePath(setup.outputFile);
        else
            m_documentPath = setup.outputFile;
    }

    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    applySetup(*m_printer, setup, m_documentPath);
    m_layoutChanged = false;

    if (!m_documentPath.isEmpty())
        QDir().mkpath(QFileInfo(m_documentPath).absolutePath());
    // The message names the PDF file when one was the target, otherwise the device.
    if (!m_painter.begin(m_printer.get())) {
        if (m_documentPath.isEmpty())
            setError(QStringLiteral("Could not print on %1.").arg(deviceName()));
        else
            setError(QStringLiteral("Could not write the PDF file %1.").arg(m_documentPath));
        m_printer.reset();
        return false;
    }
    // At 1200 dots per inch the scale is 1200 / 1440, about 0.833, so one painter unit is one
    // twip.
    const double scale = m_printer->resolution() / TwipsPerInch;
    m_painter.scale(scale, scale);
    return true;
}

QPainter* PrinterCanvas::painter()
{
    // Opens the document as a side effect; null when it cannot be opened or has failed.
    if (!ensureDocument())
        return nullptr;
    return m_painter.isActive() ? &m_painter : nullptr;
}

void PrinterCanvas::startNewPage()
{
    // The held set-up is applied before newPage(), so the change takes effect on the page that is
    // starting.
    if (m_layoutChanged) {
        const QPageLayout wanted = pdfPageLayout(printSetup());
        if (m_documentPath.isEmpty()) {
            m_printer->setPageSize(wanted.pageSize());
            m_printer->setPageOrientation(wanted.orientation());
        } else {
            m_printer->setPageLayout(wanted);
        }
        m_layoutChanged = false;
    }
    if (!m_printer->newPage())
        setError(QStringLiteral("Could not start a new page on %1.").arg(deviceName()));
}

bool PrinterCanvas::finishDocument()
{
    const bool ok = m_painter.end();
    m_printer.reset();
    // Only a file named in the set-up is remembered; generated printout files are not.
    if (ok && !m_documentPath.isEmpty() && m_documentPath == printSetup().outputFile)
        m_lastFileWritten = m_documentPath;
    if (!ok)
        setError(QStringLiteral("Could not finish the document on %1.").arg(deviceName()));
    return ok;
}

void PrinterCanvas::abortDocument()
{
    // After the abort, the partly written PDF is deleted and documentPath() becomes empty.
    m_printer->abort();
    m_painter.end();
    m_printer.reset();
    if (!m_documentPath.isEmpty()) {
        QFile::remove(m_documentPath);
        m_documentPath.clear();
    }
}

} // namespace platform
