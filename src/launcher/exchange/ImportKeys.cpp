/*
 * Hands out new primary keys to imported rows, plus summary ids for work orders and rate ids for
 * customers. startPass reads the current maximum of each key from the database. assign writes the
 * next values into a row and advances them. For customers, free moves the next key back when the
 * duplicates being deleted include the last key handed out.
 */
#include "ImportKeys.h"

#include "db/Sql.h"

#include <optional>

ImportKeys::ImportKeys(const ImportTarget& target, ImportKind kind, std::function<const QSqlDatabase&()> conn)
    : m_target(target), m_kind(kind), m_conn(std::move(conn)),
      m_keyField(target.fieldOf(0, target.mainTable().columns.front().name))
{
}

void ImportKeys::startPass(const QSqlDatabase& db)
{
    auto maxOf = [&db](const db::Table& t, const QString& column) -> std::optional<qint64> {
        const QVariant v = db::scalar(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(db::quoteName(db, column), db::quoteName(db, t.name)));
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        return v.toLongLong();
    };
    const db::Table& main = m_target.mainTable();
    const std::optional<qint64> top = maxOf(main, main.columns.front().name);
    switch (m_kind) {
    case ImportKind::WorkOrders: {
        // The next key is one above the maximum; an empty table starts at 1.
        m_next.key = top ? *top + 1 : 1;
        const std::optional<qint64> summary = maxOf(*m_target.tables()[1], QStringLiteral("SummaryID"));
        m_next.summary = summary ? *summary + 1 : 1;
        break;
    }
    case ImportKind::Customers: {
        m_next.key = top ? *top + 1 : 1;
        const db::Table& rates = *m_target.tables()[1];
        const std::optional<qint64> rate = maxOf(rates, rates.columns.front().name);
        // Rate ids step by 2. For example, a maximum of 10 gives 12 first, then 14.
        m_next.rate = rate ? *rate + 2 : 2;
        break;
    }
    case ImportKind::Other: {
        // The record windows take key 0 for a record not yet saved.
        const bool fromOne = main.name.compare(QLatin1String("tblTruck"), Qt::CaseInsensitive) == 0
                             || main.name.compare(QLatin1String("tblContacts"), Qt::CaseInsensitive) == 0;
        // In an empty table, tblTruck and tblContacts start at 1 and other tables start at 0.
        m_next.key = top ? *top + 1 : (fromOne ? 1 : 0);
        break;
    }
    }
}

void ImportKeys::free(const ImportRecords& block, int record, const QVector<qint64>& ids, const QVector<int>& waiting,
                      const QSet<qint64>& deletedMain)
{
    // Only customers reuse freed keys.
    if (m_kind != ImportKind::Customers || m_keyField < 0)
        return;
    // Nothing changes unless the last key handed out is among the duplicates, either a database
    // row or a waiting block record.
    const qint64 last = m_next.key - 1;
    bool lastGone = ids.contains(last);
    for (int w : waiting)
        lastGone = lastGone || block[w].row[m_keyField].toLongLong() == last;
    if (!lastGone)
        return;
    std::optional<qint64> top;
    // Takes the highest key among the other block records still to be written.
    for (int r = 0; r < block.size(); ++r) {
        const ImportRecord& other = block[r];
        if (r != record && other.write && other.alive[0])
            top = std::max(top.value_or(0), other.row[m_keyField].toLongLong());
    }
    if (!top) {
        // The block's rows have keys above every row written before them.
        const db::Table& main = m_target.mainTable();
        const QSqlDatabase& db = m_conn();
        const QString sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 < ?").arg(db::quoteName(db, main.columns.front().name), db::quoteName(db, main.name));
        qint64 below = m_next.key;
        // Walks down through the database keys, skipping ids deleted in this block. For example,
        // with next key 51 and rows 50 and 49 deleted but 48 present, the next key becomes 49.
        for (;;) {
            const QVariant v = db::scalar(db, sql, {below});
            if (!v.isValid() || v.isNull())
                break;
            below = v.toLongLong();
            if (!deletedMain.contains(below)) {
                top = below;
                break;
            }
        }
    }
    // When no row is left, keys restart at 1.
    m_next.key = top ? *top + 1 : 1;
}

void ImportKeys::assign(ImportRow& row)
{
    auto set = [&](int table, const QString& column, qint64 value) {
        const int f = m_target.fieldOf(table, column);
        if (f >= 0)
            row[f] = value;
    };
    const QString key = m_target.mainTable().columns.front().name;
    set(0, key, m_next.key);
    if (m_kind == ImportKind::WorkOrders) {
        set(1, QStringLiteral("SummaryID"), m_next.summary++);
        set(1, QStringLiteral("WOId"), m_next.key);
    } else if (m_kind == ImportKind::Customers) {
        set(1, m_target.tables()[1]->columns.front().name, m_next.rate);
        m_next.rate += 2;
    }
    // The key advances only after both tables have used it.
    ++m_next.key;
}
