#include "RowPages.h"

#include "basAutoMappings.h"

#include "db/BlockSelect.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace {

bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0; // at least as wide as the engine's
    return a == b;
}

} // namespace

std::optional<RowPages::OrderedQuery> RowPages::splitOrder(const QString& sql)
{
    const qsizetype at = sql.lastIndexOf(QLatin1String("order by"), -1, Qt::CaseInsensitive);
    if (at <= 0 || sql.indexOf(QLatin1Char(')'), at) >= 0)
        return std::nullopt;
    return OrderedQuery{sql.left(at).trimmed(), sql.mid(at + 8).trimmed()};
}

RowPages::RowPages(const QSqlDatabase& db, const QString& sql, int pageValues)
    : m_db(db), m_tx(db), m_sql(sql), m_pg(db::backendOf(db) == db::Backend::PostgreSQL), m_pageValues(pageValues),
      m_pageRows(std::clamp(pageValues / 200, 1, 1000))
{
    const std::optional<OrderedQuery> ordered = splitOrder(sql);
    // Without its order the count runs as a join or scan of its own, not as a sort.
    m_total = db::scalar(db, "SELECT COUNT(*) FROM (" + (ordered ? ordered->head : sql) + ") counted").toLongLong();
    if (m_pg) {
        db::exec(db, "DECLARE export_rows NO SCROLL CURSOR FOR " + sql);
        return;
    }
    static const QRegularExpression column(QStringLiteral(R"(^(?:(?:"[^"]+"|\w+)\.)?("[^"]+"|\w+)$)"));
    static const QRegularExpression clause(QStringLiteral(R"(\b(where|group|having|limit|union)\b|\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (ordered && !ordered->head.contains(clause)) {
        const QString first = ordered->order.section(QLatin1Char(','), 0, 0).trimmed();
        const QRegularExpressionMatch m = column.match(first);
        if (m.hasMatch()) {
            m_keyed = ordered;
            m_key = first;
            m_keyNames << m.captured(1).remove(QLatin1Char('"'));
            if (first.contains(QLatin1Char('.')))
                m_keyNames << basAutoMappings::fieldName(QString(first).remove(QLatin1Char('"'))); // aliased
        }
    }
}

db::FetchedRows RowPages::next()
{
    if (m_done)
        return {};
    constexpr int all = std::numeric_limits<int>::max();
    db::FetchedRows page =
        m_pg ? db::BlockReader(m_db, "FETCH FORWARD " + QString::number(m_pageRows) + " FROM export_rows").next(all)
        : m_keyed ? keyedPage()
                  : db::BlockReader(m_db, m_sql + " LIMIT " + QString::number(m_pageRows) + " OFFSET " + QString::number(m_read))
                        .next(all);
    if (!m_keyed)
        m_done = page.rowCount() < m_pageRows;
    m_read += page.rowCount();
    if (!page.fieldNames().isEmpty())
        m_pageRows = std::clamp(m_pageValues / int(page.fieldNames().size()), 1, 50000);
    return page;
}

// The next rows after the last key read whole, up to the page size, ending with a whole key: the
// rows of the last key, which may go on beyond the page, are read again with the next.
db::FetchedRows RowPages::keyedPage()
{
    QString where;
    QVariantList params;
    if (m_lastKey.isValid()) {
        if (m_lastKey.isNull()) {
            where = " WHERE " + m_key + " IS NOT NULL"; // nulls come first
        } else {
            where = " WHERE " + m_key + " > ?";
            params << m_lastKey;
        }
    }
    for (int limit = m_pageRows;; limit *= 2) {
        db::FetchedRows rows =
            db::BlockReader(m_db, m_keyed->head + where + " ORDER BY " + m_keyed->order + " LIMIT " + QString::number(limit),
                            params)
                .next(limit);
        if (rows.rowCount() < limit) {
            m_done = true;
            return rows;
        }
        const int key = keyColumn(rows);
        if (key < 0)
            return offsetFrom(rows);
        const QVariant last = rows.value(rows.rowCount() - 1, key);
        int whole = rows.rowCount() - 1;
        while (whole >= 0 && sameKey(rows.value(whole, key), last))
            --whole;
        if (whole < 0)
            continue; // one key fills the page: a longer page
        const QVariant kept = rows.value(whole, key);
        const int type = kept.typeId();
        if (!kept.isNull() && type != QMetaType::QString && type != QMetaType::LongLong && type != QMetaType::Double)
            return offsetFrom(rows);
        m_lastKey = kept.isNull() ? QVariant(QMetaType::fromType<QString>()) : kept;
        rows.truncate(whole + 1);
        return rows;
    }
}

// The rows' column of the first order column; -1 when none or two have its name.
int RowPages::keyColumn(const db::FetchedRows& rows) const
{
    for (const QString& name : m_keyNames) {
        int found = -1;
        for (int i = 0; i < rows.fieldNames().size(); ++i) {
            if (rows.fieldNames().at(i).compare(name, Qt::CaseInsensitive) == 0) {
                if (found >= 0)
                    return -1;
                found = i;
            }
        }
        if (found >= 0)
            return found;
    }
    return -1;
}

// The rows go on by skipping those read before.
db::FetchedRows RowPages::offsetFrom(db::FetchedRows rows)
{
    m_keyed.reset();
    return rows;
}
