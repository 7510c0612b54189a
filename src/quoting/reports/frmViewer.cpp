#include "frmViewer.h"

#include "ReportDocument.h"
#include "ReportView.h"
#include "WaitCursor.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/PageCanvas.h"
#include "platform/PrintDialog.h"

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
    CRViewer91 = new ReportView;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(CRViewer91);
    resize(900, 700);

    connect(mnuPrinterSetup, &QAction::triggered, this, &frmViewer::mnuPrinterSetup_Click);
    connect(CRViewer91, &ReportView::printRequested, this, &frmViewer::PrintReport);
}

frmViewer::~frmViewer() = default;

bool frmViewer::fail(int number, const QString& description)
{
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
    m_selection = selection;
    try {
        WaitCursor wait;
        db::RecordSet rows = reports::runQuery(Xwdeclr::DbConnection(), *m_definition, selection);
        m_document = std::make_unique<reports::ReportDocument>(*m_definition, title, std::move(rows),
                                                               platform::clock().today());
        CRViewer91->setDocument(m_document.get());
    } catch (const reports::ReportError& e) {
        return fail(e.number(), e.description());
    } catch (const db::DbError& e) {
        return fail(e);
    }
    setWindowTitle(QStringLiteral("Vi Doza Report"));
    setWindowState(windowState() | Qt::WindowMaximized);
    XwWindows::runModal(*this);
    return true;
}

void frmViewer::mnuPrinterSetup_Click()
{
    platform::PrintSetup setup = platform::printer().printSetup();
    setup.copies = 1;
    if (platform::printDialog().run(setup))
        platform::printer().setPrintSetup(setup);
}

bool frmViewer::PrintReport()
{
    if (!m_document)
        return false;
    platform::PageCanvas& printer = platform::printer();
    try {
        WaitCursor wait;
        if (m_document->print(printer))
            return true;
    } catch (const reports::ReportError& e) {
        return fail(e.number(), e.description());
    }
    return fail(0, printer.errorString());
}
