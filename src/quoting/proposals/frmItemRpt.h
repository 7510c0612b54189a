#pragma once
#include "XwChildWindow.h"
#include "db/RecordSet.h"
#include "forms/WindowControls.h"
#include "links/ItemRptLink.h"

class ServiceJob;
namespace db {
class DbError;
}
namespace forms {
class RecordSetModel;
}

// The printing of a proposal as a service repair proposal: per job one or more pages with the
// dealer's logo and address, the heading, the customer and truck block, the service operation, the
// job's notes, its priced part lines (37 to a page) and its totals. Everything happens while the
// window loads: the address window chooses what to produce, the print dialog the copies. Its callers
// load it and unload it again at once.
class frmItemRpt : public XwChildWindow, public ItemRptLink
{
    Q_OBJECT
public:
    explicit frmItemRpt(QWidget* parent = nullptr);
    ~frmItemRpt() override;

    // Priced part lines on one page.
    static constexpr int LinesPerPage = 37;
    // Said instead of printing when no page would hold a line, or when every page was given up.
    static constexpr const char* NothingToPrint = "Nothing to print: no job of this proposal has a part with a cost.";
    static constexpr const char* NothingPrinted = "No page of the parts list was printed.";

    QLabel* lblPrinting = nullptr;
    // The boxes printed in the page head (tag "Header"), at their places on the window.
    QPlainTextEdit* txtCustName = nullptr;
    QLineEdit* txtCustPhone = nullptr;
    // Model, serial, engine, mast, transmission; brand, attachment, fleet, voltage, lift height.
    QLineEdit* txtInfo[10] = {};
    QLineEdit* txtJob = nullptr;
    QTableView* grdParts = nullptr;

    void SelectBoth() override { m_choice = QStringLiteral("Both"); }
    void SelectPartList() override { m_choice = QStringLiteral("PartList"); }
    void SelectCoverLetter() override { m_choice = QStringLiteral("CoverLetter"); }
    QString PrintFailure() const override { return m_failure; }
    QString choice() const { return m_choice; }

    // The lines a note prints as, "Service Note: " in front: a line break ends a line; a rest of
    // 130 characters or more ends its line at the first blank from the 120th character on (the
    // blank stays), or after the 120th when there is none.
    static QStringList NoteLines(const QString& notes);
    // The mast text of a truck's MastType (none counts as 2, "3 stage").
    static QString LookUpMastType(const QVariant& mastType);
    // Whether a job of the proposal has a part line of a cost other than 0, the only lines printed.
    static bool HasPricedLine();

public:
    void Form_Load() override;

public slots:

    void SetupGrid();
    void DoSerialNumberSearch(const QString& serial);
    void DisplayTruckData(const db::RecordSet& truck);
    void BlankTruckData();
    // Copies chosen in the print dialog; 0 when it was cancelled.
    int Prompt4PrinterInfo();
    // One copy of the proposal; false when a page gave up.
    bool ProcessJobInfo();
    bool PrintServicePage(bool continued, int job);
    // False when the logo was not printed (the person gave up).
    bool PrintServicePageHeader();
    void PrintProposalHeader(const QString& jobCode);
    void PrintDealerAddress();
    void PrintNoteBox(const QString& notes);
    void PrintProcedureTotal(const QString& text, int page);
    void ClearPartsGrid();

private:
    void run();
    void printCopies(int copies);
    void addPartRow(const QString& partLine, double cost);
    // Keeps the first failure of the print for the window that asked for it.
    void fail(const db::DbError& error);
    void appendPartRow(const QVariantList& texts);

    QString m_choice;
    QString m_notes;
    QString m_jobCode;
    int m_page = 1;
    // A job's first page starts a new sheet once a page of the copy was printed.
    bool m_pagePrinted = false;
    // Pages printed by this print, all copies.
    int m_pagesPrinted = 0;
    QString m_failure;
    forms::RecordSetModel* m_parts = nullptr;
};
