#include "TableCopy.h"
#include "ChildStage.h"
#include "CopyValues.h"
#include "DuplicateLog.h"
#include "DuplicateProbe.h"
#include "TableWriter.h"

#include "DatabaseValue.h"
#include "MdbFile.h"
#include "db/Sql.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace conversion {

namespace {

// Source rows per block: tested in a few probes, written in one bulk insert per table.
constexpr int kBlockRows = 4096;

// Positions of source columns in a source row; throws mdb::MdbError for a missing one.
QList<int> positions(const mdb::MdbRowReader& reader, const QStringList& names)
{
    QList<int> out;
    for (const QString& n : names)
        out << reader.columnIndex(n);
    return out;
}

QVariantList pick(const QVariantList& row, const QList<int>& at)
{
    QVariantList out;
    out.reserve(at.size());
    for (int i : at)
        out << sourceValue(row.at(i));
    return out;
}

QStringList sourceNames(const QList<ColumnCopy>& copies)
{
    QStringList out;
    for (const ColumnCopy& c : copies)
        out << c.sourceName();
    return out;
}

} // namespace

QString FormatDateField(const QVariant& value)
{
    return dateOfText(value).toString(QStringLiteral("MM/dd/yyyy"));
}

void copyTable(const Converter& c, const CopyContext& ctx)
{
    const QSqlDatabase& dest = ctx.dest;
    mdb::MdbRowReader reader = ctx.source.readRows(c.table);
    const QList<int> columnsAt = positions(reader, sourceNames(c.columns));
    const QList<int> testAt = positions(reader, c.test);
    const QList<int> logAt = positions(reader, c.logColumns());
    const int notNullAt = c.notNull.isEmpty() ? -1 : reader.columnIndex(c.notNull);
    const int parentAt = c.parentKey.isEmpty() ? -1 : reader.columnIndex(c.parentKey);

    // Child tables are read once, before the parents, into files of their own.
    std::map<QString, std::unique_ptr<ChildStage>> stages;
    for (const ChildCopy& child : c.children)
        stages[child.table] = std::make_unique<ChildStage>(ctx.source, child.table, child.link, sourceNames(child.columns));
    ChildStage* joined = c.joinedChild.isEmpty() ? nullptr : stages.at(c.joinedChild).get();

    db::Transaction tx(dest);
    Writer parent(dest, c.table, c.key, {}, c.columns);
    QList<Dest> test;
    for (const QString& t : c.test)
        test << destColumn(*parent.table, t);
    std::deque<Writer> children; // not moved once made
    for (const ChildCopy& child : c.children)
        children.emplace_back(dest, child.table, child.key, child.link, child.columns);
    DuplicateLog log(ctx.runStamp, c.logTable);

    bool more = true;
    qint64 sourceRow = 0;
    while (more) {
        QList<QVariantList> block;
        QList<qint64> rowNumbers; // in the source table, for a message about the row
        qint64 read = 0;
        while (block.size() < kBlockRows && (more = reader.next())) {
            ++read;
            ++sourceRow;
            const QVariantList& row = reader.values();
            if (notNullAt >= 0 && row.at(notNullAt).isNull())
                continue;
            // Taken once for each row of the joined table.
            const int times = joined ? (row.at(parentAt).isNull() ? 0 : joined->count(row.at(parentAt).toLongLong())) : 1;
            for (int i = 0; i < times; ++i) {
                block.append(row);
                rowNumbers.append(sourceRow);
            }
        }

        QList<QString> keys;
        QHash<QString, int> present;
        if (!test.isEmpty()) {
            QHash<QString, QVariantList> distinct;
            for (const QVariantList& row : std::as_const(block)) {
                const QVariantList values = pick(row, testAt);
                const QString k = keyOf(values, test);
                keys << k;
                distinct.insert(k, values);
            }
            present = probe(dest, *parent.table, test, distinct.values());
        }

        QList<QVariantList> parentRows;
        QList<std::pair<std::optional<qint64>, qint64>> links; // old parent key, new parent key
        for (int r = 0; r < block.size(); ++r) {
            const QVariantList& row = block[r];
            if (!test.isEmpty()) {
                int& count = present[keys[r]];
                if (count == 1) {
                    QStringList values;
                    for (const QVariant& v : pick(row, logAt))
                        values << valueText(v);
                    log.LogDuplicateKey(c.logKeyNames, values.join(QLatin1Char(',')));
                    continue;
                }
                ++count; // rows of this block copied before count as present
            }
            const qint64 newKey = parent.nextKey;
            parentRows << parent.row(pick(row, columnsAt), std::nullopt, [&]() -> QString {
                // The source row as the dealer finds it: by its duplicate test, else by its key.
                QStringList values;
                for (const QVariant& v : pick(row, logAt))
                    values << valueText(v);
                if (!values.isEmpty())
                    return c.logKeyNames + QLatin1Char(' ') + values.join(QLatin1Char(','));
                if (parentAt >= 0)
                    return c.parentKey + QLatin1Char(' ') + valueText(row.at(parentAt));
                return QStringLiteral("%1 of the source table").arg(rowNumbers[r]);
            });
            if (!children.empty()) {
                const QVariant old = row.at(parentAt);
                links.append({old.isNull() ? std::nullopt : std::optional<qint64>(old.toInt()), newKey});
            }
        }
        parent.write(std::move(parentRows));

        for (size_t i = 0; i < children.size(); ++i) {
            Writer& w = children[i];
            ChildStage& stage = *stages.at(c.children[int(i)].table);
            QList<QVariantList> rows;
            for (const auto& [old, newKey] : std::as_const(links))
                if (old)
                    for (const QVariantList& line : stage.rows(*old))
                        rows << w.row(line, newKey, [&]() -> QString { return c.children[int(i)].link + QLatin1Char(' ') + QString::number(*old); });
            w.write(std::move(rows));
        }
        log.flush();
        if (ctx.rowsRead && read > 0)
            ctx.rowsRead(read);
    }

    parent.moveSequence(dest);
    for (const Writer& w : children)
        w.moveSequence(dest);
    tx.commit();
}

} // namespace conversion
