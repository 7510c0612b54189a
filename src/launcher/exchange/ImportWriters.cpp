/*
 * Turns a block of import records into inserts on each target table and runs them, and deletes
 * rows by key. ready() has to run before build() and write(), since both index m_writers by the
 * target's table number. build() picks each table's records to write and cuts them into parts, and
 * bulk parts can be encoded on other threads at once. write() then sends each part on the
 * connection, either through the table's bulk writer or as VALUES lists.
 */
#include "ImportWriters.h"

#include "db/ColumnValue.h"
#include "db/Sql.h"

#include <algorithm>

namespace {
// Rows of a table per insert statement of a block, when encoded side by side.
constexpr int kPartRows = 500;
} // namespace

ImportWriters::ImportWriters(const ImportTarget& target) : m_target(target) {}

void ImportWriters::deleteKeys(const QSqlDatabase& db, const QString& head, const QList<qint64>& ids)
{
    // Example: 1203 keys make three statements of 500, 500 and 203 placeholders, each bound to its
    // own part's keys.
    for (qsizetype at = 0; at < ids.size(); at += 500) {
        const QList<qint64> part = ids.mid(at, 500);
        QVariantList params;
        for (qint64 id : part)
            params << id;
        db::exec(db, head + QStringLiteral(" IN (") + QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'), params);
    }
}

void ImportWriters::deleteRows(const QVector<QSet<qint64>>& deleted, const QSqlDatabase& db) const
{
    for (int t = 0; t < int(m_target.tables().size()); ++t) {
        const db::Table& table = *m_target.tables()[size_t(t)];
        if (!deleted[t].isEmpty()) {
            // Sorted, so the statements go out in key order; the table's first column is taken as
            // its key.
            QList<qint64> ids(deleted[t].begin(), deleted[t].end());
            std::sort(ids.begin(), ids.end());
            deleteKeys(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(db::quoteName(db, table.name), db::quoteName(db, table.columns.front().name)), ids);
        }
    }
}

void ImportWriters::ready(const QSqlDatabase& db)
{
    // Repeated calls keep the writers made the first time.
    if (!m_writers.empty())
        return;
    for (int t = 0; t < int(m_target.tables().size()); ++t) {
        Writer w;
        const db::Table& table = *m_target.tables()[size_t(t)];
        for (const db::Column& c : table.columns) {
            w.columns << c.name;
            w.fields << m_target.fieldOf(t, c.name);
            // A column the file leaves unset gets its schema default, or a typed null when that
            // default is missing or null.
            w.defaults << (c.defaultValue.isValid() && !c.defaultValue.isNull() ? c.defaultValue : db::nullOf(c.type));
        }
        w.bulk = std::make_unique<db::BulkInsert>(db, table.name, w.columns);
        m_writers.push_back(std::move(w));
    }
}

ImportWriters::BlockRows ImportWriters::build(std::shared_ptr<const ImportRecords> block, bool beside) const
{
    // The records each table gets a row of, in parts. Side by side the parts are made and encoded
    // each on a thread of its own, while the block before is written; else each table's rows are
    // made whole, when they are written.
    const qsizetype partRows = beside ? kPartRows : block->size();
    BlockRows out;
    out.block = block;
    for (int t = 0; t < int(m_target.tables().size()); ++t) {
        QVector<int> records;
        for (int r = 0; r < block->size(); ++r)
            if ((*block)[r].write && (*block)[r].alive[t])
                records << r;
        // Below kFewRows, a table's records form a single VALUES part, and a table with no records
        // gets no part at all. Example: with beside on, 1200 records give parts of 500, 500 and
        // 200; with beside off, one part of 1200.
        const bool bulk = records.size() >= db::BulkInsert::kFewRows;
        for (qsizetype at = 0; at < records.size(); at += bulk ? partRows : records.size())
            out.parts.append({t, records.mid(at, bulk ? partRows : -1), bulk});
    }
    out.statements.resize(size_t(out.parts.size()));
    if (beside)
        for (qsizetype i = 0; i < out.parts.size(); ++i)
            if (out.parts[i].bulk)
                out.statements[size_t(i)] = db::runBeside([this, block, p = out.parts[i]] { return m_writers[size_t(p.table)].bulk->encode(rowsOf(*block, p)); });
    return out;
}

QList<QVariantList> ImportWriters::rowsOf(const ImportRecords& block, const BlockRows::Part& p) const
{
    const Writer& w = m_writers[size_t(p.table)];
    QList<QVariantList> rows;
    rows.reserve(p.records.size());
    for (int r : p.records) {
        const ImportRow& row = block[r].row;
        // Each row starts from the defaults; a field the query has (index not -1) overrides its
        // column only when its value is valid.
        QVariantList values = w.defaults;
        for (int i = 0; i < w.fields.size(); ++i) {
            const int f = w.fields[i];
            if (f >= 0 && row[f].isValid())
                values[i] = row[f];
        }
        rows << std::move(values);
    }
    return rows;
}

void ImportWriters::write(BlockRows& rows, const QSqlDatabase& db) const
{
    for (qsizetype i = 0; i < rows.parts.size(); ++i) {
        const BlockRows::Part& p = rows.parts[i];
        const Writer& w = m_writers[size_t(p.table)];
        db::Beside<QList<db::BulkInsert::Statement>>& beside = rows.statements[size_t(i)];
        // Statements already encoded beside are taken as they are, a bulk part without them is
        // encoded here, and a VALUES part has none because insertValueLists inserts it.
        const QList<db::BulkInsert::Statement> statements = beside.valid() ? beside.get()
                                                            : p.bulk       ? w.bulk->encode(rowsOf(*rows.block, p))
                                                                           : QList<db::BulkInsert::Statement>();
        if (!p.bulk)
            db::insertValueLists(db, m_target.tables()[size_t(p.table)]->name, w.columns, rowsOf(*rows.block, p));
        for (const db::BulkInsert::Statement& statement : statements)
            w.bulk->write(statement);
    }
}
