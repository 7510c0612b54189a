#pragma once
#include "ReportSelection.h"

#include <QDialog>
#include <memory>

class QAction;
class QMenuBar;
class ReportView;

namespace db {
class DbError;
class RecordSet;
template <class Rows>
class ReadAside;
}

namespace reports {
class ReportDocument;
struct ReportDefinition;
}

// The report viewer: opens a report definition, runs it with the wizard's selection on the
// program's connection and shows its pages; its menu sets up the printer and its view prints.
class frmViewer : public QDialog
{
    Q_OBJECT
public:
    explicit frmViewer(QWidget* parent = nullptr);
    ~frmViewer() override;

    QMenuBar* menuBar = nullptr;
    QAction* mnuPrinterSetup = nullptr;
    ReportView* CRViewer91 = nullptr;

    // Opens the report, applies the title and the selection, and shows the viewer modally.
    // False, after a critical message, when the report cannot be opened or run.
    bool RunXwPlusReport(const QString& reportPath, const QString& title, const reports::Selection& selection);
    // Reads the report file; false after the message when it cannot.
    bool OpenReportWithLogon(const QString& reportPath);

    const reports::ReportDocument* document() const { return m_document.get(); }
    // Reads the rows beyond the first page aside, unless begun; done when the view first paints.
    void readTheRest();
    // Whether they are being read.
    bool reading() const { return m_aside != nullptr; }
    QString selectionFormula() const { return m_selection.formula(); }

public slots:
    void mnuPrinterSetup_Click();
    // Prints the report on the application's printer; a failure is shown.
    bool PrintReport();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Show the failure and return false.
    bool fail(int number, const QString& description);
    bool fail(const db::DbError& error);
    // Shows the first pages as soon as their rows are read; the rest is read aside.
    void readReport(const QString& title);
    // Waits for the rows read aside and shows them; false after the message when they failed.
    bool finishReading();

    std::unique_ptr<reports::ReportDefinition> m_definition;
    std::unique_ptr<reports::ReportDocument> m_document;
    reports::Selection m_selection;
    std::unique_ptr<db::ReadAside<db::RecordSet>> m_aside;
};
