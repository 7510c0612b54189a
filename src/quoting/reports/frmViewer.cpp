/*
 * Shows a report in a modal dialog. RunXwPlusReport loads the definition, reads the first rows on
 * the program's connection, and hands the resulting document to the view before running the dialog
 * modally. When rows remain after the first page is drawn, the first paint starts a ReadAside for
 * the rest. finishReading then swaps in a complete document, either from that read or from a
 * direct query. Closing the dialog stops the aside read, and printing first waits until the
 * document is whole.
 */
#include "frmViewer.h"

#include "ReportDocument.h"
#include "ReportView.h"
#include "WaitCursor.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/ReadAside.h"
#include "forms/DbErrorBox.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/PageCanvas.h"
#include "platform/PrintDialog.h"

#include <QHideEvent>
#include <QMenuBar>
#include <QVBoxLayout>

frmViewer::frmViewer(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewer"));
    setWindowTitle(QStringLiteral("Vi Doza Report"));
    menuBar = new QMenuBar(this);
    mnuPrinterSetup = menuBar->addAction(QStringLiteral("&Printer Setup!"));
    mnuPrinterSetup->setObjectName(QStringLiteral("mnuPrinterSetup"));
    // Created without a parent; addWidget reparents it to the dialog, which then owns it.
    CRViewer91 = new ReportView;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(CRViewer91);
    resize(900, 700);

    connect(mnuPrinterSetup, &QAction::triggered, this, &frmViewer::mnuPrinterSetup_Click);
    // A print request from the view goes through PrintReport, which completes the rows before
    // printing.
    connect(CRViewer91, &ReportView::printRequested, this, &frmViewer::PrintReport);
}

frmViewer::~frmViewer() = default;

bool frmViewer::fail(int number, const QString& description)
{
    // Wrapping the number and description in a DbError lets report and database failures share one
    // message form.
    return fail(db::DbError(number, description));
}

bool frmViewer::fail(const db::DbError& error)
{
    forms::showDbError(error, {forms::DbErrorForm::ErrorNumberDashDescription, {}, platform::Icon::Critical});
    return false;
}

bool frmViewer::OpenReportWithLogon(const QString& reportPath)
{
    try {
        // If load throws, the assignment never happens and any earlier definition stays in place.
        m_definition = std::make_unique<reports::ReportDefinition>(reports::ReportDefinition::load(reportPath));
    } catch (const reports::ReportError& e) {
        return fail(e.number(), e.description());
    }
    return true;
}

bool frmViewer::RunXwPlusReport(const QString& reportPath, const QString& title, const reports::Selection& selection)
{
    if (!OpenReportWithLogon(reportPath))
        return false;
    // Stored before reading because readTheRest and finishReading rebuild the statement from it
    // later.
    m_selection = selection;
    try {
        // The wait cursor lasts only for the read; it is gone before the modal run starts.
        WaitCursor wait;
        readReport(title);
    } catch (const reports::ReportError& e) {
        return fail(e.number(), e.description());
    } catch (const db::DbError& e) {
        return fail(e);
    }
    setWindowTitle(QStringLiteral("Vi Doza Report"));
    setWindowState(windowState() | Qt::WindowMaximized);
    // Blocks until the dialog closes; the dialog's result is ignored and true is returned.
    XwWindows::runModal(*this);
    return true;
}

void frmViewer::readReport(const QString& title)
{
    // More than any paper's first page holds; should a page hold more, the rest is waited for.
    constexpr int kFirstRows = 250;
    // Drops any aside read left from an earlier run before new rows are read.
    m_aside.reset();
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    const reports::Statement statement = reports::reportStatement(conn, *m_definition, m_selection);
    db::RecordSet rows = reports::readFirstRows(conn, statement, kFirstRows, !m_definition->groupField.isEmpty());
    auto document = std::make_unique<reports::ReportDocument>(*m_definition, title, std::move(rows),
                                                              platform::clock().today(), kFirstRows);
    // The view is pointed at the new document before the move releases the old one, so it never
    // holds a freed document.
    CRViewer91->setDocument(document.get());
    m_document = std::move(document);
    if (m_document->isComplete())
        return;
    // If the first rows cannot fill page 0, the rest is read right here, blocking, instead of
    // waiting for a paint.
    if (!CRViewer91->pageComplete(0)) {
        finishReading();
        return;
    }
    // The rest once the first page stands: reading it meanwhile would slow the first page down.
    connect(CRViewer91, &ReportView::painted, this, &frmViewer::readTheRest, Qt::UniqueConnection);
}

void frmViewer::readTheRest()
{
    // Disconnecting first means only the first paint starts a read; later paints do nothing.
    disconnect(CRViewer91, &ReportView::painted, this, &frmViewer::readTheRest);
    if (m_aside || !m_document || m_document->isComplete())
        return;
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    const reports::Statement statement = reports::reportStatement(conn, *m_definition, m_selection);
    // Captures the statement by value; ReadAside supplies its own connection and the stop flag
    // that hideEvent sets.
    auto read = [statement](const QSqlDatabase& aside, const std::atomic<bool>& stop) {
        return reports::readAllRows(aside, statement, stop);
    };
    // finishReading runs as the completion callback and collects the rows from m_aside.
    m_aside = std::make_unique<db::ReadAside<db::RecordSet>>(conn, read, this, [this] { finishReading(); });
}

bool frmViewer::finishReading()
{
    // Returns true without reading when already complete, so PrintReport can call this every time.
    if (!m_document || m_document->isComplete())
        return true;
    db::RecordSet rows;
    // std::exchange clears m_aside before take(), so reading() is false from here on, even if
    // take() throws.
    try {
        // Not begun yet, or stopped when the viewer closed: read here.
        rows = m_aside ? std::exchange(m_aside, {})->take() : reports::runQuery(Xwdeclr::DbConnection(), *m_definition, m_selection);
    } catch (const db::DbError& e) {
        // On failure the partial document stays shown.
        return fail(e);
    }
    // Keeps the first document's definition, title and printed date, so the printed date does not
    // change when the rest arrives.
    auto whole = std::make_unique<reports::ReportDocument>(m_document->definition(), m_document->title(), std::move(rows),
                                                           m_document->printed());
    CRViewer91->updateDocument(whole.get());
    m_document = std::move(whole);
    return true;
}

void frmViewer::hideEvent(QHideEvent* event)
{
    // Closed: the rest of the rows is not wanted any more.
    if (!event->spontaneous() && m_aside) {
        // A spontaneous hide from the window system, such as minimising, lets the read go on.
        m_aside->stop();
        m_aside.reset();
    }
    QDialog::hideEvent(event);
}

void frmViewer::mnuPrinterSetup_Click()
{
    platform::PrintSetup setup = platform::printer().printSetup();
    // Copies are forced to 1 before the dialog is shown.
    setup.copies = 1;
    // The setup is applied only when the dialog is accepted.
    if (platform::printDialog().run(setup))
        platform::printer().setPrintSetup(setup);
}

bool frmViewer::PrintReport()
{
    if (!m_document)
        return false;
    {
        // This scope ends, and its cursor with it, before the print's own wait cursor starts.
        WaitCursor wait;
        if (!finishReading())
            return false;
    }
    platform::PageCanvas& printer = platform::printer();
    try {
        WaitCursor wait;
        // A false result falls through to a failure with number 0 and the printer's error text.
        if (m_document->print(printer)) {
            platform::tellPdfWritten(printer);
            return true;
        }
    } catch (const reports::ReportError& e) {
        return fail(e.number(), e.description());
    }
    return fail(0, printer.errorString());
}
