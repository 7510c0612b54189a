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
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace conversion {

namespace {

// Source rows per block: tested in a few probes, written in one bulk insert per table. Up to three
// blocks are on their way at once (read, built, written), which keeps this small.
constexpr int kBlockRows = 2048;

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

// The connection, with the tables a converter writes held against other writers.
const QSqlDatabase& holding(const QSqlDatabase& dest, const Converter& c)
{
    QStringList tables{c.table};
    for (const ChildCopy& child : c.children)
        tables << child.table;
    db::holdAgainstOtherWriters(dest, tables);
    return dest;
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

namespace {

// A block of source rows on its way: read, tested, then made into the rows of each table.
struct Block
{
    QList<QVariantList> rows;
    QList<qint64> rowNumbers; // in the source table, for a message about the row
    qint64 read = 0;
    // Each row's key of its test values, and the test values of each key.
    QList<QString> testKeys;
    QHash<QString, QVariantList> distinct;
    // What the test decided: the rows copied, each with its new key; the log lines of the others;
    // the copied rows counted by their test values.
    QList<int> copied;
    QList<qint64> keys;
    QStringList logged;
    QHash<QString, int> copiedKeys;
};

// A block's rows as the writers of the table and of its children will send them.
struct Built
{
    Writer::Prepared parent;
    QList<Writer::Prepared> children;
};

// The copy of one table under way: its source, the files of its children, its writers and its
// duplicate log, all in the one transaction.
class TableCopy
{
public:
    TableCopy(const Converter& converter, const CopyContext& context, std::future<ChildStages> staged);
    void run();

private:
    // The next block of source rows with their test keys. Touches no connection: runs beside the
    // writes.
    std::unique_ptr<Block> readBlock();
    // Which rows of the block are copied and which logged. The block before this one may not be
    // written yet: its copied rows count as present too.
    void testBlock(Block& b, const QHash<QString, int>& unwritten);
    // The copied rows as the writers will send them. Touches no connection: runs beside the
    // writes of the block before.
    Built buildRows(const Block& b);
    // Makes the inserts the built rows need; never while a block is being built, nor, when
    // there is one to make, written.
    bool needsNewInserts(const Built& built) const;
    void readyInserts(Built& built);
    QStringList logValues(const QVariantList& row) const;

    const Converter& c;
    const CopyContext& ctx;
    const QSqlDatabase& dest;
    mdb::MdbRowReader reader;
    const QList<int> columnsAt;
    const QList<int> testAt;
    const QList<int> logAt;
    const int notNullAt;
    const int parentAt;
    ChildStages stages;
    ChildStage* joined = nullptr;
    db::Transaction tx;
    Writer parent;
    std::deque<Writer> children; // not moved once made
    DuplicateLog log;
    QList<Dest> test;
    // A table empty when its copy began holds only the rows copied: the test counts them here
    // (by their test values) instead of probing the table.
    bool known = false;
    QHash<QString, int> copiedKeys;
    bool more = true;
    qint64 sourceRow = 0;
};

TableCopy::TableCopy(const Converter& converter, const CopyContext& context, std::future<ChildStages> staged)
    : c(converter), ctx(context), dest(context.dest), reader(context.source.readRows(converter.table)),
      columnsAt(positions(reader, sourceNames(c.columns))), testAt(positions(reader, c.test)),
      logAt(positions(reader, c.logColumns())), notNullAt(c.notNull.isEmpty() ? -1 : reader.columnIndex(c.notNull)),
      parentAt(c.parentKey.isEmpty() ? -1 : reader.columnIndex(c.parentKey)),
      stages(staged.valid() ? staged.get() : stageChildren(context.source, c)), joined(c.joinedChild.isEmpty() ? nullptr : stages.at(c.joinedChild).get()), tx(dest),
      // Other writers are held off before the writers count their keys on from the largest.
      parent(holding(dest, c), c.table, c.key, {}, c.columns), log(ctx.runStamp, c.logTable)
{
    for (const ChildCopy& child : c.children)
        children.emplace_back(dest, child.table, child.key, child.link, child.columns);
    for (const QString& t : c.test)
        test << destColumn(destTable(c.table), t);
    known = !test.isEmpty() && db::isEmptyTable(dest, c.table);
}

QStringList TableCopy::logValues(const QVariantList& row) const
{
    QStringList values;
    for (const QVariant& v : pick(row, logAt))
        values << valueText(v);
    return values;
}

std::unique_ptr<Block> TableCopy::readBlock()
{
    auto out = std::make_unique<Block>();
    Block& b = *out;
    while (more && b.rows.size() < kBlockRows && (more = reader.next())) {
        ++b.read;
        ++sourceRow;
        const QVariantList& row = reader.values();
        if (notNullAt >= 0 && row.at(notNullAt).isNull())
            continue;
        // Taken once for each row of the joined table.
        const int times = joined ? (row.at(parentAt).isNull() ? 0 : joined->count(row.at(parentAt).toLongLong())) : 1;
        for (int i = 0; i < times; ++i) {
            b.rows.append(row);
            b.rowNumbers.append(sourceRow);
        }
    }
    if (!test.isEmpty())
        for (const QVariantList& row : std::as_const(b.rows)) {
            const QVariantList values = pick(row, testAt);
            const QString k = keyOf(values, test);
            b.testKeys << k;
            b.distinct.insert(k, values);
        }
    return out;
}

void TableCopy::testBlock(Block& b, const QHash<QString, int>& unwritten)
{
    const QList<QString>& keys = b.testKeys;
    QHash<QString, int> present;
    if (known) {
        for (auto i = b.distinct.cbegin(); i != b.distinct.cend(); ++i)
            if (const int n = copiedKeys.value(i.key()))
                present.insert(i.key(), n);
    } else if (!test.isEmpty()) {
        present = probe(dest, *parent.table, test, b.distinct.values());
        for (auto i = unwritten.cbegin(); i != unwritten.cend(); ++i)
            if (b.distinct.contains(i.key()))
                present[i.key()] += i.value();
    }
    for (int r = 0; r < b.rows.size(); ++r) {
        if (!test.isEmpty()) {
            int& count = present[keys[r]];
            if (count == 1) {
                b.logged << logValues(b.rows[r]).join(QLatin1Char(','));
                continue;
            }
            ++count; // rows of this block copied before count as present
            ++b.copiedKeys[keys[r]];
        }
        b.copied << r;
        b.keys << (parent.key ? parent.nextKey++ : 0);
    }
    if (known)
        for (auto i = b.copiedKeys.cbegin(); i != b.copiedKeys.cend(); ++i)
            copiedKeys[i.key()] += i.value();
}

Built TableCopy::buildRows(const Block& b)
{
    Built out;
    QList<QVariantList> parentRows;
    QList<std::pair<std::optional<qint64>, qint64>> links; // old parent key, new parent key
    for (int i = 0; i < b.copied.size(); ++i) {
        const int r = b.copied[i];
        const QVariantList& row = b.rows[r];
        const qint64 newKey = b.keys[i];
        parentRows << parent.row(pick(row, columnsAt), std::nullopt, [&]() -> QString {
            // The source row as the dealer finds it: by its duplicate test, else by its key.
            const QStringList values = logValues(row);
            if (!values.isEmpty())
                return c.logKeyNames + QLatin1Char(' ') + values.join(QLatin1Char(','));
            if (parentAt >= 0)
                return c.parentKey + QLatin1Char(' ') + valueText(row.at(parentAt));
            return QStringLiteral("%1 of the source table").arg(b.rowNumbers[r]);
        }, parent.key ? std::optional<qint64>(newKey) : std::nullopt);
        if (!children.empty()) {
            const QVariant old = row.at(parentAt);
            links.append({old.isNull() ? std::nullopt : std::optional<qint64>(old.toInt()), newKey});
        }
    }
    out.parent = parent.prepare(std::move(parentRows));
    for (size_t i = 0; i < children.size(); ++i) {
        Writer& w = children[i];
        ChildStage& stage = *stages.at(c.children[int(i)].table);
        QList<QVariantList> rows;
        for (const auto& [old, newKey] : std::as_const(links))
            if (old)
                for (const QVariantList& line : stage.rows(*old))
                    rows << w.row(line, newKey, [&]() -> QString { return c.children[int(i)].link + QLatin1Char(' ') + QString::number(*old); });
        out.children << w.prepare(std::move(rows));
    }
    return out;
}

bool TableCopy::needsNewInserts(const Built& built) const
{
    bool any = parent.needsInsert(built.parent);
    for (size_t i = 0; i < children.size(); ++i)
        any = any || children[i].needsInsert(built.children[int(i)]);
    return any;
}

void TableCopy::readyInserts(Built& built)
{
    parent.ready(built.parent);
    for (size_t i = 0; i < children.size(); ++i)
        children[i].ready(built.children[int(i)]);
}

void TableCopy::run()
{
    // While one block is written, the next is tested and made ready, the one after it built and
    // the one after that read. The blocks are declared before the tasks that use them, so that
    // leaving early waits for the tasks.
    std::unique_ptr<Block> current, next;
    Built writingRows;
    qint64 writingRead = 0;
    std::future<std::unique_ptr<Block>> reading = std::async(std::launch::async, &TableCopy::readBlock, this);
    std::future<Built> building;
    // A block's rows are written on a thread of their own; nothing else uses the connection
    // until the write is over.
    std::future<void> writing;
    auto settle = [&] {
        if (!writing.valid())
            return;
        writing.get();
        log.flush();
        if (ctx.rowsRead && writingRead > 0)
            ctx.rowsRead(writingRead);
    };
    try {
        current = reading.get();
        reading = std::async(std::launch::async, &TableCopy::readBlock, this);
        testBlock(*current, {});
        building = std::async(std::launch::async, &TableCopy::buildRows, this, std::cref(*current));
        while (true) {
            next = reading.get();
            if (next->read > 0)
                reading = std::async(std::launch::async, &TableCopy::readBlock, this);
            if (!known)
                settle(); // the probe
            testBlock(*next, current->copiedKeys);
            Built built = building.get();
            // Only what the write and the next test need is kept of a block once it is built.
            current->rows = {};
            current->rowNumbers = {};
            current->testKeys = {};
            current->distinct = {};
            if (needsNewInserts(built))
                settle();
            readyInserts(built);
            if (next->read > 0)
                building = std::async(std::launch::async, &TableCopy::buildRows, this, std::cref(*next));
            settle();
            for (const QString& values : std::as_const(current->logged))
                log.LogDuplicateKey(c.logKeyNames, values);
            writingRows = std::move(built);
            writingRead = current->read;
            writing = std::async(std::launch::async, [this, &writingRows] {
                parent.write(writingRows.parent);
                for (size_t i = 0; i < children.size(); ++i)
                    children[i].write(writingRows.children[int(i)]);
            });
            if (next->read == 0)
                break;
            current = std::move(next);
        }
        settle();
    } catch (...) {
        // A write that failed came before whatever failed beside it.
        if (writing.valid())
            writing.get();
        throw;
    }

    parent.moveSequence(dest);
    for (const Writer& w : children)
        w.moveSequence(dest);
    tx.commit();
}

} // namespace

ChildStages stageChildren(const mdb::MdbFile& source, const Converter& c)
{
    // Side by side, each child once.
    ChildStages out;
    std::vector<std::future<std::unique_ptr<ChildStage>>> staging;
    for (const ChildCopy& child : c.children)
        staging.push_back(std::async(std::launch::async, [&source, &child] {
            return std::make_unique<ChildStage>(source, child.table, child.link, sourceNames(child.columns));
        }));
    for (size_t i = 0; i < staging.size(); ++i)
        out[c.children[int(i)].table] = staging[i].get();
    return out;
}

void copyTable(const Converter& c, const CopyContext& ctx, std::future<ChildStages> staged)
{
    TableCopy(c, ctx, std::move(staged)).run();
}

} // namespace conversion
