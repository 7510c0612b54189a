/*
 * Saves and deletes proposals as whole units: an index row in QuoteIndex plus its lines in Quotes.
 * Save checks the number and asks about replacing it, then calls Write. Write runs one
 * transaction: it locks the number, tests it again, deletes the old rows of that number and their
 * lines, inserts the new index row and writes the lines under the new key. Save keeps
 * CurrentQuoteNumber and CurrentQuoteKey in step, restoring the old key if Write throws or finds
 * the number taken. The step hook lets tests act between Write's stages.
 */
#include "ProposalStore.h"

#include "ProposalLines.h"
#include "Xwdeclr.h"
#include "db/QuoteIndexTable.h"
#include "db/Sql.h"
#include "platform/Clock.h"

namespace ProposalStore {

namespace qi = db::quoteindex;

namespace {

std::function<void(Step)>& hook()
{
    // A function-local static, so it exists on first use; it is empty until set, and step then
    // does nothing.
    static std::function<void(Step)> h;
    return h;
}

void step(Step s)
{
    if (hook())
        hook()(s);
}

// Holds every other save of the same number until this transaction ends.
void lockNumber(const QSqlDatabase& conn, const QString& number)
{
    // The advisory lock lasts until the transaction ends. Its key hashes the lower-cased number,
    // so "Ab1" and "AB1" wait for each other.
    if (db::backendOf(conn) == db::Backend::PostgreSQL) {
        // Numbers compare without regard to case.
        db::exec(conn, "SELECT pg_advisory_xact_lock(hashtext(lower(?)))", {number});
    } else {
        // SQLite has one writer at a time: a first write takes the lock, waiting for the writer
        // before, and the reads after it see what that writer committed.
        db::exec(conn, db::sqlText(conn, "UPDATE {QuoteIndex} SET {Status} = {Status} WHERE 1 = 0"));
    }
}

} // namespace

void SetStepHook(std::function<void(Step)> h)
{
    hook() = std::move(h);
}

IndexRow IndexRowFromState(const QString& number, const QDateTime& contactDate, int contactType, double parts,
                           double labor)
{
    using namespace Xwdeclr;
    static const QString quickName = QStringLiteral("Quick Proposal");
    // The quick-proposal marker overwrites the program-wide account and name, not just this row.
    if (TruckSerial == QuickProposalMarker) {
        AccountNumber = QuickProposalMarker;
        CustomerName = quickName;
    }
    IndexRow row;
    row.account = AccountNumber;
    row.number = number;
    row.quoteDate = platform::clock().now();
    row.contactDate = contactDate;
    // Any proposal whose customer name is exactly "Quick Proposal" gets the quick contact type.
    row.contactType = CustomerName == quickName ? qi::ContactQuickProposal : contactType;
    row.custName = CustomerName.left(40);
    row.truckSerial = TruckSerial;
    row.transChrg = TransportCharge;
    row.travelChrg = TravelCharge;
    row.parts = parts;
    row.labor = labor;
    row.zone = ServiceZone;
    return row;
}

bool NumberUsed(const QSqlDatabase& conn, const QString& number)
{
    return db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {QuoteIndex} WHERE {Quote #} = ?"), {number}).toInt() > 0;
}

Outcome Write(const QSqlDatabase& conn, const IndexRow& row, bool replacing, qint32* key)
{
    db::Transaction tx(conn);
    lockNumber(conn, row.number);
    // Tested again under the lock, because Save's own test ran before the lock and outside any
    // transaction. Returning here skips the commit.
    if (!replacing && NumberUsed(conn, row.number))
        return Outcome::NumberTaken;
    step(Step::Checked);

    // The lines go first, because the subquery finds them through the index rows deleted next.
    db::exec(conn,
             db::sqlText(conn, "DELETE FROM {Quotes} WHERE {XwQuoteID} IN "
                               "(SELECT {XwQuoteID} FROM {QuoteIndex} WHERE {Quote #} = ?)"),
             {row.number});
    db::exec(conn, db::sqlText(conn, "DELETE FROM {QuoteIndex} WHERE {Quote #} = ?"), {row.number});
    step(Step::Deleted);

    const qint32 newKey = qint32(db::insertReturningKey(
        conn, qi::table,
        {qi::ACCOUNT, qi::Quote, qi::QuoteDate, qi::ContactDate, qi::ContactType, qi::Status, qi::CustName, qi::TruckSn,
         qi::TransChrg, qi::TravelChrg, qi::Parts, qi::Labor, qi::ServZone},
        {row.account, row.number, row.quoteDate, row.contactDate.isValid() ? QVariant(row.contactDate) : QVariant(),
         row.contactType, qi::StatusOpen, row.custName, row.truckSerial, row.transChrg, row.travelChrg, row.parts,
         row.labor, row.zone},
        qi::XwQuoteID));
    step(Step::Inserted);

    // This sets CurrentQuoteKey to newKey inside the transaction, which is why Save restores the
    // old key if anything throws.
    XwSupprt::WriteProposalLines(conn, newKey);
    tx.commit();
    XwSupprt::MarkProposalLinesSaved();
    *key = newKey;
    return Outcome::Saved;
}

bool Delete(const QSqlDatabase& conn, qint32 key, const QVariant& rowVersion)
{
    db::Transaction tx(conn);
    // The row version must still match. With 0 rows deleted, it returns before the commit and the
    // lines are untouched.
    const int gone = db::execAffected(conn, db::sqlText(conn, "DELETE FROM {QuoteIndex} WHERE {XwQuoteID} = ? AND {concur_ts} = ?"),
                                      {key, rowVersion});
    if (gone == 0)
        return false;
    db::exec(conn, db::sqlText(conn, "DELETE FROM {Quotes} WHERE {XwQuoteID} = ?"), {key});
    tx.commit();
    return true;
}

Outcome Save(const IndexRow& row, const std::function<bool(const QString& number)>& mayReplace,
             const std::function<void()>& beforeWrite)
{
    using namespace Xwdeclr;
    // Replacing is only possible for the number that was recalled. Any other number must be
    // unused.
    const bool replacing = row.number == CurrentQuoteNumber;
    const QSqlDatabase conn = DbConnection();
    if (!replacing && NumberUsed(conn, row.number))
        return Outcome::NumberTaken;
    if (replacing && !mayReplace(row.number))
        return Outcome::Cancelled;
    if (beforeWrite)
        beforeWrite();

    const qint32 oldKey = CurrentQuoteKey;
    qint32 key = 0;
    Outcome outcome = Outcome::Cancelled;
    try {
        outcome = Write(conn, row, replacing, &key);
    } catch (...) {
        // WriteProposalLines may already have moved CurrentQuoteKey before the throw.
        CurrentQuoteKey = oldKey;
        throw;
    }
    if (outcome == Outcome::NumberTaken) {
        // Another workstation saved this number since it was tested.
        CurrentQuoteKey = oldKey;
        return outcome;
    }
    CurrentQuoteNumber = row.number;
    CurrentQuoteKey = key;
    return outcome;
}

} // namespace ProposalStore
