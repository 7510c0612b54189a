#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TruckPM;

// The stored rows of the budget being put together: the rows under the budget key whose serial
// is one of the budget's trucks. Budgets of different customers share key 0 (a new quote resets
// it), so the key alone would reach, and a delete by it destroy, other customers' budgets.
class PMBudgetRows
{
public:
    // The budget of the program-wide state: Xwdeclr::CurrentQuoteKey and the serials of the
    // trucks in Xwdeclr::PMTrucks (entries 0 to n - 1, the spare left out).
    PMBudgetRows();
    PMBudgetRows(qint32 key, const QStringList& serials);

    // A key text (serial, part number) as the database compares it: letter case and blanks at
    // the end do not count.
    static QString comparedKey(const QString& text);

    qint32 key() const { return m_key; }
    const QStringList& serials() const { return m_serials; }

    // CustPMdata rows, the columns in the table's order up to the price; truck by truck in the
    // order of the serials, each truck's lines as stored.
    db::RecordSet lines(const QSqlDatabase& conn) const;
    // CustPMsummary rows, every column, in the order of the serials. A truck has one summary, as
    // it has one PM job: these are the serials' rows under whichever key.
    db::RecordSet summaries(const QSqlDatabase& conn) const;
    void deleteLines(const QSqlDatabase& conn) const;
    void deleteSummaries(const QSqlDatabase& conn) const;
    // Whether the serial is one of the budget's, as the database compares serials.
    bool holds(const QString& serial) const;
    // The budget without its trucks whose job another budget stored last: their lines stand
    // under another key and none under this one. A truck has one job and one summary, and they
    // are that budget's.
    PMBudgetRows withoutTakenOver(const QSqlDatabase& conn) const;
    // Stores the budget in one transaction and returns the part of it that was stored (the
    // budget without the trucks taken over): of lines (the columns of lines(), up to the price)
    // those of the stored trucks replace their stored lines; reload then runs with the stored
    // part (its trucks take their priced lines back, read on the same connection), and the
    // summaries of its trucks (entries 0 to n - 1, the spare left out) replace the stored ones,
    // under whichever key, by rows under this budget's key and the quote number.
    PMBudgetRows store(const QSqlDatabase& conn, const QList<QVariantList>& lines,
                       const std::function<void(const PMBudgetRows& stored)>& reload, const QString& quoteNumber,
                       const std::vector<std::shared_ptr<TruckPM>>& trucks) const;

private:
    db::RecordSet select(const QSqlDatabase& conn, const QString& table, const QString& columns,
                         const QString& keyColumn) const;
    void remove(const QSqlDatabase& conn, const QString& table, const QString& keyColumn) const;
    // The key test and the tests of serials from..from + a block, for the statement of that block;
    // the serials alone without a key column.
    QString condition(const QSqlDatabase& conn, const QString& keyColumn, int from, QVariantList& params) const;

    qint32 m_key = 0;
    QStringList m_serials;
};
