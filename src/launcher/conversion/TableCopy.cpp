#include "TableCopy.h"
#include "ChildStage.h"
#include "CopyValues.h"
#include "DuplicateLog.h"
#include "DuplicateProbe.h"
#include "TableWriter.h"

#include "DatabaseValue.h"
#include "MdbFile.h"
#include "db/LoadThreads.h"
#include "db/Sql.h"

#include <deque>
#include <exception>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace conversion {

namespace {

// Source rows per block: tested in a few probes, written in one bulk insert per table. Up to three
// blocks are on their way at once (read, built, written), which keeps this small.
constexpr int kBlockRows = 2048;
// A block's rows are built in up to this many parts side by side, of at least so many rows, and
// each child table's lines beside them: building a wide table's rows takes longer than writing.
constexpr int kBuildParts = 4;
constexpr int kBuildPartRows = 256;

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
    QList<std::pair<int, QString>> logged; // the row, its log line
    QHash<QString, int> copiedKeys;
};

// Rows of one writer built from a block, or the block's row whose value it refused.
struct RowsPart
{
    QList<QVariantList> rows;
    int refusedRow = -1;
    std::exception_ptr refusal;
};

// A block's rows as the writers of the table and of its children will send them.
struct Built
{
    Writer::Prepared parent;
    QList<Writer::Prepared> children;
    // A row whose value its table refuses: the block's row, and what was thrown.
    int refusedRow = -1;
    std::exception_ptr refusal;
};

// The copy of one table under way: its source, the files of its children, its writers and its
// duplicate log, all in the one transaction. Everything that touches the connection runs on the
// thread that called run(): the probes, the inserts' look at their tables and the writes.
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
    // writes of the block before. A refused value ends it, the row kept in the result.
    Built buildRows(const Block& b);
    // The table's rows of the block's copied rows from..to; the lines of a child table.
    RowsPart parentRows(const Block& b, int from, int to);
    RowsPart childRows(const Block& b, size_t child);
    // Logs the block's skipped rows that came before the row given.
    void logSkipped(const Block& b, int beforeRow = std::numeric_limits<int>::max());
    // Makes the inserts the built rows need; never while a block is being built.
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
                b.logged.append({r, logValues(b.rows[r]).join(QLatin1Char(','))});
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
    const int n = int(b.copied.size());
    const int step = std::max(kBuildPartRows, (n + kBuildParts - 1) / kBuildParts);
    std::vector<db::Beside<RowsPart>> parts, lines;
    for (int from = step; from < n; from += step)
        parts.push_back(db::runBeside([this, &b, from, to = std::min(n, from + step)] { return parentRows(b, from, to); }));
    for (size_t i = 0; i < children.size(); ++i)
        lines.push_back(db::runBeside([this, &b, i] { return childRows(b, i); }));
    // The first value refused in the order of the writes: the table's rows, then each child's.
    Built out;
    auto refused = [&](const RowsPart& p) {
        out.refusedRow = p.refusedRow;
        out.refusal = p.refusal;
        return out;
    };
    RowsPart rows = parentRows(b, 0, std::min(n, step));
    if (rows.refusal)
        return refused(rows);
    for (db::Beside<RowsPart>& part : parts) {
        RowsPart p = part.get();
        if (p.refusal)
            return refused(p);
        rows.rows.append(std::move(p.rows));
    }
    out.parent = parent.prepare(std::move(rows.rows));
    for (size_t i = 0; i < children.size(); ++i) {
        RowsPart p = lines[i].get();
        if (p.refusal)
            return refused(p);
        out.children << children[i].prepare(std::move(p.rows));
    }
    return out;
}

RowsPart TableCopy::parentRows(const Block& b, int from, int to)
{
    RowsPart out;
    int r = -1;
    try {
        for (int i = from; i < to; ++i) {
            r = b.copied[i];
            const QVariantList& row = b.rows[r];
            out.rows << parent.row(pick(row, columnsAt), std::nullopt, [&]() -> QString {
                // The source row as the dealer finds it: by its duplicate test, else by its key.
                const QStringList values = logValues(row);
                if (!values.isEmpty())
                    return c.logKeyNames + QLatin1Char(' ') + values.join(QLatin1Char(','));
                if (parentAt >= 0)
                    return c.parentKey + QLatin1Char(' ') + valueText(row.at(parentAt));
                return QStringLiteral("%1 of the source table").arg(b.rowNumbers[r]);
            }, parent.key ? std::optional<qint64>(b.keys[i]) : std::nullopt);
        }
    } catch (...) {
        out = {};
        out.refusedRow = r;
        out.refusal = std::current_exception();
    }
    return out;
}

RowsPart TableCopy::childRows(const Block& b, size_t child)
{
    RowsPart out;
    int r = -1;
    try {
        Writer& w = children[child];
        ChildStage& stage = *stages.at(c.children[int(child)].table);
        for (int i = 0; i < b.copied.size(); ++i) {
            r = b.copied[i];
            const QVariant old = b.rows[r].at(parentAt);
            if (old.isNull())
                continue;
            const qint64 oldKey = old.toInt();
            for (const QVariantList& line : stage.rows(oldKey))
                out.rows << w.row(line, b.keys[i], [&]() -> QString { return c.children[int(child)].link + QLatin1Char(' ') + QString::number(oldKey); });
        }
    } catch (...) {
        out = {};
        out.refusedRow = r;
        out.refusal = std::current_exception();
    }
    return out;
}

void TableCopy::readyInserts(Built& built)
{
    parent.ready(built.parent);
    for (size_t i = 0; i < children.size(); ++i)
        children[i].ready(built.children[int(i)]);
}

void TableCopy::logSkipped(const Block& b, int beforeRow)
{
    for (const auto& [row, values] : b.logged)
        if (row < beforeRow)
            log.LogDuplicateKey(c.logKeyNames, values);
    log.flush();
}

void TableCopy::run()
{
    // While one block is written here, the next is built and the one after it read, each on a
    // thread of its own; the next is tested here before the write. The blocks are declared
    // before the tasks that use them, so that leaving early waits for the tasks.
    std::unique_ptr<Block> current, next;
    auto read = [this] { return readBlock(); };
    // spent: what a block no longer needs, freed there: its many small values cost this thread
    // as much as writing them.
    auto build = [this](const Block& b, std::shared_ptr<Block> spent) {
        return db::runBeside([this, &b, spent = std::move(spent)]() mutable {
            spent.reset();
            return buildRows(b);
        });
    };
    db::Beside<std::unique_ptr<Block>> reading = db::runBeside(read);
    db::Beside<Built> building;
    // Every row tested before a failure has its log line, kept after the rollback: those of the
    // block being built, up to a row refused. Any failure once the next block is tested belongs
    // to the current one, whose rows come first.
    try {
        current = reading.get();
        reading = db::runBeside(read);
        testBlock(*current, {});
        building = build(*current, {});
        while (true) {
            next = reading.get();
            if (next->read > 0)
                reading = db::runBeside(read);
            // The current block is not written yet: its copied rows count as present.
            testBlock(*next, current->copiedKeys);
            Built built = building.get();
            if (built.refusal) {
                logSkipped(*current, built.refusedRow);
                current->logged = {};
                std::rethrow_exception(built.refusal);
            }
            readyInserts(built);
            // Only what the next test needs is kept of a block once it is built.
            auto spent = std::make_shared<Block>();
            spent->rows = std::exchange(current->rows, {});
            spent->rowNumbers = std::exchange(current->rowNumbers, {});
            spent->testKeys = std::exchange(current->testKeys, {});
            spent->distinct = std::exchange(current->distinct, {});
            if (next->read > 0)
                building = build(*next, std::move(spent));
            logSkipped(*current);
            current->logged = {};
            parent.write(built.parent);
            for (size_t i = 0; i < children.size(); ++i)
                children[i].write(built.children[int(i)]);
            if (ctx.rowsRead && current->read > 0)
                ctx.rowsRead(current->read);
            if (next->read == 0)
                break;
            current = std::move(next);
        }
    } catch (...) {
        if (current)
            logSkipped(*current);
        throw;
    }

    parent.moveSequence(dest);
    for (const Writer& w : children)
        w.moveSequence(dest);
    if (ctx.beforeCommit)
        ctx.beforeCommit();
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
