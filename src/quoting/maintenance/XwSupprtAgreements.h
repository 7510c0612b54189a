#pragma once
#include <QString>
#include <QStringList>

// The texts of the agreements of a saved budget: fixed texts, the address block, the budget's
// summary rows and the numbered paragraphs of PMagreement. Lines end in CR LF. Database failures
// throw db::DbError.
namespace XwSupprt {

// The lines of a paragraph, each followed by CR LF, then one more CR LF; "~" stands for a tab. A
// paragraph without lines is a single CR LF.
QString GetAgreementParagraph(int paragraph);
// The customer of Xwdeclr::AccountNumber and the dealer under eight empty lines.
QString AgreementAddressText();
// One line per summary row of the budget: unit, model and serial; then an empty line.
QString GetPMSummaryTrucks();
// The same with the price of one Basic, Basic+ and Comprehensive service.
QString GetPMSummaryCosts();

// The serials of the budget's trucks (Xwdeclr::PMTrucks entries 0 to n - 1): the budget key is
// shared by every budget made without a current proposal, so its rows are told apart by these.
QStringList BudgetSerials();

// Where an agreement's table of units stands in its text, as line numbers from 0: the title line,
// then the line of column headings and the unit lines (count lines from first).
struct AgreementTable
{
    int title = -1;
    int first = 0;
    int count = 0;
};

// The whole texts of the two agreements; table, when given, receives where the units stand.
QString BudgetAgreementText(AgreementTable* table = nullptr);
QString StandardAgreementText(AgreementTable* table = nullptr);

} // namespace XwSupprt
