/*
 * Reads, deletes and rewrites the CustPMdata lines and CustPMsummary rows of one budget, given as
 * a key and a list of truck serials. Every statement covers at most 100 serials. condition builds
 * the WHERE text of one block, and select and remove run the statement block by block. select then
 * reorders the gathered rows to follow the serial list. store runs inside one transaction: it
 * drops serials that another budget has taken over, replaces the lines, calls back for a reload,
 * and then replaces the summaries.
 */
#include "PMBudgetRows.h"
#include "TruckPM.h"

#include "Xwdeclr.h"
#include "db/CustPMdataTable.h"
#include "db/CustPMsummaryTable.h"
#include "db/Sql.h"

#include <QSet>
#include <algorithm>

namespace {

// The statements name a few hundred serials at most.
constexpr int SerialsPerStatement = 100;

} // namespace

// Only trailing blanks are dropped before lowering the case: "ab12  " and "AB12" both give "ab12",
// but " ab12" stays different.
QString PMBudgetRows::comparedKey(const QString& text)
{
    QString k = text;
    while (k.endsWith(' '))
        k.chop(1);
    return k.toLower();
}

PMBudgetRows::PMBudgetRows()
    : m_key(Xwdeclr::CurrentQuoteKey)
{
    // Comparing i + 1 leaves the last entry out and cannot wrap on an empty vector: 3 entries give
    // the serials of entries 0 and 1, and 0 entries give none.
    for (std::size_t i = 0; i + 1 < Xwdeclr::PMTrucks.size(); ++i)
        m_serials << Xwdeclr::PMTrucks[i]->TruckSN;
}

PMBudgetRows::PMBudgetRows(qint32 key, const QStringList& serials)
    : m_key(key)
    , m_serials(serials)
{
}

db::RecordSet PMBudgetRows::lines(const QSqlDatabase& conn) const
{
    namespace c = db::custpmdata;
    QStringList columns;
    for (const QString& name : {c::XwCustID, c::TruckSN, c::RepID, c::CreationTime, c::PMtype, c::Mfr, c::PartNo,
                                c::Description, c::PartType, c::Qty, c::Price})
        columns << "{" + name + "}";
    // Passing XwCustID puts the budget key into each serial's test, so lines that another budget
    // stored for the same serial are not read.
    return select(conn, c::table, columns.join(", "), c::XwCustID);
}

db::RecordSet PMBudgetRows::summaries(const QSqlDatabase& conn) const
{
    namespace s = db::custpmsummary;
    // With no key column, summaries are matched by serial alone, under whatever key they were
    // stored.
    return select(conn, s::table, "*", {});
}

void PMBudgetRows::deleteLines(const QSqlDatabase& conn) const
{
    remove(conn, db::custpmdata::table, db::custpmdata::XwCustID);
}

void PMBudgetRows::deleteSummaries(const QSqlDatabase& conn) const
{
    // Deletes by serial alone, so a summary stored under another key for one of these trucks is
    // removed too.
    remove(conn, db::custpmsummary::table, {});
}

bool PMBudgetRows::holds(const QString& serial) const
{
    const QString key = comparedKey(serial);
    // Both sides go through comparedKey, so holds("ab12 ") is true when "AB12" is in the list.
    return std::any_of(m_serials.cbegin(), m_serials.cend(), [&](const QString& s) { return comparedKey(s) == key; });
}

PMBudgetRows PMBudgetRows::withoutTakenOver(const QSqlDatabase& conn) const
{
    namespace c = db::custpmdata;
    // Reads every distinct serial and key pair in CustPMdata, not only those of this budget's
    // trucks.
    const db::RecordSet keys = select(conn, c::table, "DISTINCT {" + c::TruckSN + "}, {" + c::XwCustID + "}", {});
    QSet<QString> own, elsewhere;
    for (int r = 0; r < keys.rowCount(); ++r) {
        const QString serial = comparedKey(keys.value(r, c::TruckSN).toString());
        (keys.value(r, c::XwCustID).toInt() == m_key ? own : elsewhere).insert(serial);
    }
    PMBudgetRows kept(m_key, {});
    for (const QString& serial : m_serials)
        if (own.contains(comparedKey(serial)) || !elsewhere.contains(comparedKey(serial)))
            kept.m_serials << serial;
    return kept;
}

PMBudgetRows PMBudgetRows::store(const QSqlDatabase& conn, const QList<QVariantList>& lines,
                                 const std::function<void(const PMBudgetRows& stored)>& reload,
                                 const QString& quoteNumber, const std::vector<std::shared_ptr<TruckPM>>& trucks) const
{
    namespace c = db::custpmdata;
    namespace s = db::custpmsummary;
    // Leaves the last truck entry out; an empty vector gives 0 instead of wrapping the unsigned
    // size.
    const std::size_t n = trucks.empty() ? 0 : trucks.size() - 1;
    db::Transaction tx(conn);
    // Read inside the transaction: a job taken over since the list was filled stays with its taker.
    const PMBudgetRows stored = withoutTakenOver(conn);
    stored.deleteLines(conn);
    QList<QVariantList> storedLines;
    for (const QVariantList& line : lines)
        if (stored.holds(line.value(1).toString()))
            storedLines.append(line);
    db::insertRows(conn, c::table,
                   {c::XwCustID, c::TruckSN, c::RepID, c::CreationTime, c::PMtype, c::Mfr, c::PartNo, c::Description,
                    c::PartType, c::Qty, c::Price},
                   storedLines);
    // reload runs after the new lines are inserted and before the summaries are touched, on the
    // same connection and transaction, so it reads the lines just written.
    reload(stored);
    stored.deleteSummaries(conn);
    QList<QVariantList> summaries;
    for (std::size_t i = 0; i < n; ++i) {
        const TruckPM& t = *trucks[i];
        if (!stored.holds(t.TruckSN))
            continue;
        // A truck without a valid CreationTime gets Xwdeclr::NoPMJobTime in that column.
        summaries.append({quoteNumber, m_key, t.TruckID, t.TruckBrand, t.TruckModel, t.TruckSN, t.RepID,
                          t.CreationTime.isValid() ? QVariant(t.CreationTime) : QVariant(Xwdeclr::NoPMJobTime),
                          t.BpartsCost(), t.BfluidCost(), t.BJobTime, t.BjobCount, t.CpartsCost(), t.CfluidCost(),
                          t.CJobTime, t.CjobCount, t.DpartsCost(), t.DfluidCost(), t.DJobTime, t.DjobCount,
                          t.PMLaborRate});
    }
    db::insertRows(conn, s::table,
                   {s::QuoteNo, s::CustID, s::TruckID, s::TruckBrand, s::TruckModel, s::TruckSN, s::RepID,
                    s::CreationTime, s::BjobPartsCost, s::BjobFluidsCost, s::BjobLaborTime, s::BjobQty,
                    s::CjobPartsCost, s::CjobFluidsCost, s::CjobLaborTime, s::CjobQty, s::DjobPartsCost,
                    s::DjobFluidsCost, s::DjobLaborTime, s::DjobQty, s::PMLaborRate},
                   summaries);
    tx.commit();
    // Returns the kept part, so callers know which serials were actually written.
    return stored;
}

db::RecordSet PMBudgetRows::select(const QSqlDatabase& conn, const QString& table, const QString& columns,
                                   const QString& keyColumn) const
{
    db::RecordSet all;
    // With no serials the loop never runs, and the RecordSet stays without fields.
    for (int from = 0; from < m_serials.size(); from += SerialsPerStatement) {
        QVariantList params;
        const QString where = condition(conn, keyColumn, from, params);
        db::RecordSet part =
            db::select(conn, db::sqlText(conn, "SELECT " + columns + " FROM {" + table + "} WHERE " + where), params);
        // The first block's field names set up the result. Later blocks only add rows, which works
        // because every block runs with the same column list.
        if (from == 0)
            all = db::RecordSet(part.fieldNames());
        for (int r = 0; r < part.rowCount(); ++r)
            all.appendRow(part.row(r));
    }
    // Returns early when nothing was queried, before fieldIndex is used on an empty set.
    if (all.fieldCount() == 0)
        return all;
    // Truck by truck in the budget's order; a stable sort keeps each truck's lines as stored.
    QHash<QString, int> order;
    // Walking backwards lets the first occurrence of a repeated serial win: for "A", "B", "a", the
    // key "a" gets order 0.
    for (int i = int(m_serials.size()) - 1; i >= 0; --i)
        order[PMBudgetRows::comparedKey(m_serials[i])] = i;
    const int sn = all.fieldIndex(db::custpmdata::TruckSN);
    std::vector<int> rows(std::size_t(all.rowCount()));
    for (int r = 0; r < all.rowCount(); ++r)
        rows[std::size_t(r)] = r;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        // A serial missing from the list gets order 0 from QHash::value and sorts with the first
        // truck.
        return order.value(PMBudgetRows::comparedKey(all.row(a).value(sn).toString()))
            < order.value(PMBudgetRows::comparedKey(all.row(b).value(sn).toString()));
    });
    db::RecordSet sorted(all.fieldNames());
    for (int r : rows)
        sorted.appendRow(all.row(r));
    return sorted;
}

QString PMBudgetRows::condition(const QSqlDatabase& conn, const QString& keyColumn, int from, QVariantList& params) const
{
    // The key in every term: each term is then one index range of its own.
    QStringList tests;
    // mid clips the last block: 230 serials give blocks of 100, 100 and 30.
    for (const QString& serial : m_serials.mid(from, SerialsPerStatement)) {
        QString test;
        if (!keyColumn.isEmpty()) {
            // The key's parameter goes in before the ones keyEquals adds, in the same order as the
            // placeholders in the term.
            params << m_key;
            test = "{" + keyColumn + "} = ? AND ";
        }
        tests << "(" + test + db::keyEquals(conn, db::custpmdata::TruckSN, serial, params) + ")";
    }
    // Gives terms like "(key = ? AND serial test)" joined by OR, one term per serial.
    return tests.join(" OR ");
}

void PMBudgetRows::remove(const QSqlDatabase& conn, const QString& table, const QString& keyColumn) const
{
    // Runs one DELETE per block and opens no transaction of its own; inside store, the caller's
    // transaction covers every block.
    for (int from = 0; from < m_serials.size(); from += SerialsPerStatement) {
        QVariantList params;
        const QString where = condition(conn, keyColumn, from, params);
        db::exec(conn, db::sqlText(conn, "DELETE FROM {" + table + "} WHERE " + where), params);
    }
}
