#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

// Saving a proposal: its QuoteIndex row and its lines, replacing any proposal of the same number,
// as one unit. Saves of one number are serialised across workstations, so a number that another
// workstation saved first is refused, never overwritten unasked.
namespace ProposalStore {

// The QuoteIndex columns of a new row (the status is always open).
struct IndexRow
{
    QString account;
    QString number;
    QDateTime quoteDate;
    QDateTime contactDate; // null: none
    int contactType = 0;
    QString custName;
    QString truckSerial;
    double transChrg = 0;
    double travelChrg = 0;
    double parts = 0;
    double labor = 0;
    int zone = 0;
};

// The row of the proposal being built under a number: account, customer, truck, charges and zone
// from the program-wide state, saved now. A quick proposal (truck "00000000") is saved under the
// account "00000000" and the name "Quick Proposal" (which the program-wide state takes too), with
// the quick-proposal contact type; the name is cut to 40 characters.
IndexRow IndexRowFromState(const QString& number, const QDateTime& contactDate, int contactType, double parts,
                           double labor);

// Whether a proposal with this number is saved.
bool NumberUsed(const QSqlDatabase& conn, const QString& number);

enum class Outcome { Saved, NumberTaken, Cancelled };

// The save of the travel and transport window. A number other than the recalled one
// (Xwdeclr::CurrentQuoteNumber) that a proposal already has: NumberTaken, nothing written (the
// caller tells the clerk and shows a fresh number). The recalled number: mayReplace(number) is
// asked first, and false cancels. Then, in one transaction, the rows of that number and their
// lines go, the new row is inserted and the proposal's lines are written under its key;
// CurrentQuoteNumber and CurrentQuoteKey name the saved proposal. NumberTaken also when another
// workstation saved the number meanwhile. Throws db::DbError: nothing is changed then.
// beforeWrite, when given, runs once the number may be written, just before the lines are.
Outcome Save(const IndexRow& row, const std::function<bool(const QString& number)>& mayReplace,
             const std::function<void()>& beforeWrite = {});

// The transaction of Save on a connection, without questions: replacing says whether rows of the
// number may be replaced. NumberTaken when they may not and one is there. The new key goes to
// *key.
Outcome Write(const QSqlDatabase& conn, const IndexRow& row, bool replacing, qint32* key);

// Deletes a proposal, its QuoteIndex row and its lines, in one transaction, when the row still has
// the row version read with the list. False, with nothing deleted, when another workstation has
// changed or deleted the row. Throws db::DbError: nothing is deleted then.
bool Delete(const QSqlDatabase& conn, qint32 key, const QVariant& rowVersion);

// For tests: called at each step of Write, inside its transaction (Checked: the number is locked
// and tested; Deleted: the replaced proposal is gone; Inserted: the new row is in).
enum class Step { Checked, Deleted, Inserted };
void SetStepHook(std::function<void(Step)> hook);

} // namespace ProposalStore
