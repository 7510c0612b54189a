#pragma once
#include "XwWindows.h"
#include "ReportSelection.h"
#include "frmViewer.h"
#include "forms/WindowControls.h"

#include <QDialog>
#include <QPointer>
#include <array>

// The report wizard: pick a report of the report catalogue, narrow it to customers and dates,
// give it a title and preview it in the viewer.
class frmReportWizard : public QDialog, public XwWindows::Loadable
{
    Q_OBJECT
public:
    explicit frmReportWizard(QWidget* parent = nullptr);

    enum Tab { TabReport, TabCustomers, TabDates, TabOptions, TabTitle, TabPreview, TabCount };

    QTabWidget* tabReports = nullptr;
    QListWidget* lstReports = nullptr;
    std::array<QPushButton*, TabCount> cmdNext{};
    std::array<QPushButton*, TabCount> cmdPrev{};
    std::array<QRadioButton*, 3> optCustomer{};
    QLineEdit* txtStart = nullptr;
    QLineEdit* txtEnd = nullptr;
    QListWidget* lstCustomer = nullptr;
    std::array<QRadioButton*, 6> optDate{};
    QLineEdit* txtStartDate = nullptr;
    QLineEdit* txtEndDate = nullptr;
    QGroupBox* fraYear = nullptr;
    std::array<QRadioButton*, 2> optYear{};
    std::array<QCheckBox*, 6> chkDisplaySection{};
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtCopies = nullptr;
    QLineEdit* txtCurrentPrinter = nullptr;
    QPushButton* cmdPrinterSelect = nullptr;
    QLabel* imgPreview = nullptr;
    QPushButton* cmdExit = nullptr;

    // What the wizard knows of the chosen report.
    QString reportPath() const { return m_reportPath; }
    QString queryName() const { return m_queryName; }
    QString customerFieldName() const { return m_customerField; }
    QString dateFieldName() const { return m_dateField; }
    QString reportYear() const { return m_reportYear; }
    int helpContext() const { return m_helpContext; }
    // The viewer of the last preview; nullptr before the first.
    frmViewer* viewer() const { return m_viewer; }

    // A catalogue report's file in the "reports" folder of the program folder, its name matched
    // without regard to case. Not found also when the name would lead out of that folder.
    struct ReportFile
    {
        QString path; // the file found, else the path as the name forms it
        bool found = false;
    };
    static ReportFile LocateReport(const QString& reportName);

public:
    void Form_Load() override;

public slots:
    void SetupReportWizard();
    void SetupReportWizardTabs();
    void LoadReportDescriptions();
    void lstReports_Click();
    QString GetReportName(const QString& description);
    void GetDataFieldNames(const QString& description);
    bool EnableCustomerTabTest(const QString& description);
    bool EnableDatesTabTest(const QString& description);
    bool EnableOptionsTabTest(const QString& description);
    bool EnableTitleTabTest() const;
    bool EnablePrintTabTest() const;
    void SetupTabNumber(int tab);
    void LoadCustomerSelections();
    void LoadReportOptions();
    void GetCurrentPrinter();
    void Prompt4PrinterInfo();
    void cmdNext_Click(int tab);
    void cmdPrev_Click(int tab);
    void cmdExit_Click();
    void optCustomer_Click(int index);
    void optDate_Click(int index);
    void optYear_Click(int index);
    reports::Selection GetCustomerSelection();
    reports::Selection GetDateSelection();
    reports::Selection GetRecordSelections();
    void PreviewTheReport();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildReportTab();
    QWidget* buildCustomersTab();
    QWidget* buildDatesTab();
    QWidget* buildOptionsTab();
    QWidget* buildTitleTab();
    QWidget* buildPreviewTab();
    QWidget* page(int tab, QWidget* contents);
    // Whether a catalogue row of the report has the column neither missing nor empty.
    bool columnSet(const QString& description, const QString& column);
    void rebuildQuarter();

    QString m_reportPath;
    bool m_reportFound = false;
    QString m_databaseName;
    QString m_queryName;
    QString m_customerField;
    QString m_dateField;
    QString m_attachedTable1;
    QString m_sourceDB1;
    QString m_reportYear;
    int m_dateOption = 0;
    reports::Selection m_quarter;
    int m_helpContext = 10;
    QPointer<frmViewer> m_viewer;
};
