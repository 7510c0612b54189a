/*
 * Imports one comma file as a series of passes: ImportFile runs pass() inside a transaction, and a
 * refused record (TransactionLost) or a question (Question) unwinds the pass, after which the file
 * is read again. Each pass takes blocks from CommaBlockReader one ahead, decides their records
 * (duplicates, keys) either here or in decideBeside on another thread, and writes them. Elsewhere
 * flush writes each block under a savepoint and replays a failed one record at a time; on
 * PostgreSQL stage, commit and settle leave a block's rows in m_writing until the next block is
 * decided. What a pass has to tell waits in m_told, keyed by line, and goes out through tell()
 * only between passes or at the end. m_slowFrom/m_slowTo, m_refused and m_answers carry over from
 * pass to pass, so the next reading narrows to single records, skips refused lines and reuses
 * answers.
 */
#include "CommaFileImport.h"

#include "ExchangeLineReader.h"
#include "GetWoID.h"

#include "db/LoadThreads.h"
#include "db/Sql.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <limits>

namespace {

// Joins the parts of every message, log entry and dump built here.
const QString kLineEnd = QStringLiteral("\r\n");

// The database ended the file's transaction: the file is read again.
struct TransactionLost
{
};

// A question to ask with the file's transaction undone; the file is then read again.
struct Question
{
    // The line and the title together are the key m_answers stores the answer under, so the next
    // pass finds it at the same point.
    qint64 lineNo;
    QString text;
    QString title;
    int defaultButton;
};

// Item 0 of the mapping is the select, taken by the delegating constructor; the layouts are items
// 1 onward, so a mapping of 4 items gives 3 layouts.
QStringList layoutsOf(clsArrayList& mapping)
{
    QStringList layouts;
    for (int i = 1; i < mapping.Count(); ++i)
        layouts << mapping.GetItem(i).toString();
    return layouts;
}

// A case-insensitive substring test; SUMMARY. is tested first, so a select that names both tables
// counts as WorkOrders.
ImportKind kindOf(const QString& select)
{
    const QString upper = select.toUpper();
    if (upper.contains(QLatin1String("SUMMARY.")))
        return ImportKind::WorkOrders;
    if (upper.contains(QLatin1String("TBLRATES.")))
        return ImportKind::Customers;
    return ImportKind::Other;
}

} // namespace

CommaFileImport::CommaFileImport(ImportSession& session, clsArrayList& mapping)
    : CommaFileImport(session, mapping.GetItem(0).toString(), layoutsOf(mapping))
{
}

// The members are built in the order the header declares them, which is what lets m_reader take
// m_duplicates.keyFields(). The callbacks hand out conn(), so rows left waiting are written before
// duplicates or keys use the connection.
CommaFileImport::CommaFileImport(ImportSession& session, const QString& select, const QStringList& layouts)
    : s(session), m_target(select), m_parser(m_target, layouts), m_kind(kindOf(select)),
      m_duplicates(m_target, layouts, m_kind, [this]() -> const QSqlDatabase& { return conn(); }),
      m_keys(m_target, m_kind, [this]() -> const QSqlDatabase& { return conn(); }),
      m_reader(m_parser, m_target, m_duplicates.keyFields()), m_writers(m_target)
{
}

std::optional<ImportRow> CommaFileImport::ImportLine(const QString& line)
{
    return readLine(line, line.split(QLatin1Char(',')));
}

std::optional<ImportRow> CommaFileImport::readLine(const QString& line, const QStringList& pieces)
{
    // Both callbacks need this thread: ask may throw Question, and the work-order lookup goes
    // through conn(), which writes any waiting rows first.
    const CommaLineParser::Context context{
        s.FileAmountMode, s.AmountAnswer,
        [this](const QString& question) { return ask(question, QStringLiteral("Torvan Suite Import"), 1) == platform::Answer::Yes; },
        [this](const QString& woNbr) { return exchange::GetWoID(conn(), woNbr); }};
    return rowOf(m_parser.read(line, pieces, context), line);
}

std::optional<ImportRow> CommaFileImport::rowOf(CommaLineParser::Result read, const QString& line)
{
    // The error is kept under m_lineNo and told only once the transaction has ended; the row,
    // possibly empty, is still returned.
    if (!read.error.isEmpty())
        tellLater(m_lineNo, Told{QStringLiteral("An Error has occured in the import. The record with its first 8 characters being ") + line.left(8)
                                     + QStringLiteral(" .") + kLineEnd + read.error,
                                 QStringLiteral("The Below Line was not imported") + kLineEnd + line, false});
    return std::move(read.row);
}

CommaFileImport::~CommaFileImport() = default;

bool CommaFileImport::ImportFile(const QString& fileName, bool replace)
{
    // An empty path means the file is missing, and startFile has already reported it.
    const QString path = s.startFile(fileName);
    if (path.isEmpty())
        return false;
    // Answers given during a pass may change these values. They are put back before each retry so
    // every pass starts from the same rules, with m_answers supplying what was asked. A successful
    // pass breaks out before the restore and leaves them as it set them.
    const int amountMode = s.FileAmountMode, amountAnswer = s.AmountAnswer, duplicates = s.DuplicateChoice;
    m_refused.clear();
    m_answers.clear();
    m_told.clear();
    m_toldTo = m_settled = 0;
    m_slowFrom = m_slowTo = -1;
    try {
        // Counted once, for the progress display of every pass.
        const qint64 total = ExchangeLineReader::countLines(path);
        for (;;) {
            try {
                pass(path, total, replace);
                // After a successful pass every kept message is told. After a failed one only
                // lines up to m_settled are told, because later lines are read again and may be
                // told differently.
                tell(std::numeric_limits<qint64>::max());
                break;
            } catch (const TransactionLost&) {
                tell(m_settled);
            } catch (const Question& q) {
                tell(m_settled);
                // Asked here, outside pass(), after its transaction has ended; the next pass finds
                // the answer when it reaches this line and title.
                m_answers.insert({q.lineNo, q.title}, s.ask({q.text, platform::Buttons::YesNo, platform::Icon::None, q.title, q.defaultButton}));
            }
            s.FileAmountMode = amountMode;
            s.AmountAnswer = amountAnswer;
            s.DuplicateChoice = duplicates;
        }
    } catch (const db::DbError& e) {
        // Messages for lines already settled still go out before the error is logged and rethrown.
        tell(m_settled);
        s.WriteLog(ImportSession::now() + e.description());
        throw;
    }
    s.progress(0);
    return true;
}

void CommaFileImport::pass(const QString& path, qint64 total, bool replace)
{
    s.showCount(0, total);
    ExchangeLineReader reader(path);
    db::Transaction tx(s.db);
    // Leaving early, the rows of a block still waiting to be written are dropped, and the
    // threads encoding them are waited for before the transaction ends.
    m_backend = db::backendOf(s.db);
    m_writing = {};
    // Rows staged but not written when a pass ends, by throw or normally, are dropped with it.
    const auto dropWriting = qScopeGuard([this] { m_writing = {}; });
    // Other writers are kept out: the keys are counted on from the largest there.
    QStringList tables;
    for (const db::Table* t : m_target.tables())
        tables << t->name;
    db::holdAgainstOtherWriters(s.db, tables);
    // The clearing runs inside the pass's transaction, so a pass that is undone redoes it on the
    // next reading.
    if (replace)
        clearTarget();
    // Started after any clearing, so the key counters and duplicate state start from the tables as
    // this pass sees them.
    m_keys.startPass(s.db);
    m_duplicates.startPass(s.db);
    // Declared after the reader, so that leaving early waits for the block being read, and the
    // one being decided.
    db::Beside<CommaBlockReader::Block> next;
    db::Beside<Stop> deciding;
    // The block's rules (amounts mode, answer, slow window) are captured when its reading starts.
    // That lets besideable and decideLines notice when an answer in the current block has changed
    // them. The finished blocks are handed over so the reading thread frees them.
    auto readFrom = [&](qint64 first) {
        next = db::runBeside([this, &reader, first, mode = s.FileAmountMode, answer = s.AmountAnswer, from = m_slowFrom, to = m_slowTo,
                                               garbage = std::exchange(m_garbage, {})]() mutable {
            garbage.clear();
            return m_reader.read(reader, first, {mode, answer, from, to});
        });
    };
    // A block is decided beside while the one before is written, where nothing of its deciding
    // needs the connection; the rest of it, from a line that does, here.
    auto decideNext = [&](const std::shared_ptr<CommaBlockReader::Block>& block) {
        if (besideable(*block))
            deciding = db::runBeside([this, block, refused = m_refused, stageToo = m_writers.isReady()] {
                return decideBeside(*block, refused, stageToo);
            });
    };
    // The first block is waited for, and the second starts reading at once so the reading overlaps
    // the deciding.
    readFrom(1);
    auto block = std::make_shared<CommaBlockReader::Block>(next.get());
    if (!block->lines.isEmpty())
        readFrom(block->first + block->lines.size());
    decideNext(block);
    while (!block->lines.isEmpty()) {
        Stop stop;
        if (deciding.valid()) {
            // The beside thread moved m_lineNo, so it is set back and the count is shown here for
            // the lines it decided, refused lines left out.
            stop = deciding.get();
            deciding = {};
            m_lineNo = block->first - 1;
            for (qsizetype l = 0; l < stop.line; ++l)
                if (!m_refused.contains(++m_lineNo))
                    s.showCount(m_lineNo, total);
        } else {
            // Not decided beside: the block is started here, on the connection's thread.
            startBlock(*block, m_garbage);
        }
        decideLines(*block, stop, total);
        const qint64 last = block->first + block->lines.size() - 1;
        // On PostgreSQL, block N is staged, block N+1 starts deciding beside, and commit(N) then
        // writes block N-1's rows and leaves N's in m_writing. Each block is therefore written
        // while the next is decided.
        const bool undoable = m_backend != db::Backend::PostgreSQL; // see flush()
        Staged staged;
        if (undoable)
            flush(last);
        else if (stop.staged)
            staged = std::move(*stop.staged);
        else
            staged = stage(last);
        // Kept so that the thread reading the next block frees it.
        m_garbage.push_back(std::move(block));
        block = std::make_shared<CommaBlockReader::Block>(next.get());
        if (!block->lines.isEmpty()) {
            readFrom(block->first + block->lines.size());
            if (!undoable)
                decideNext(block);
        }
        if (!undoable)
            commit(std::move(staged));
    }
    // The last block's rows are still waiting in m_writing on PostgreSQL.
    settle();
    moveSequences();
    tx.commit();
}

platform::Answer CommaFileImport::ask(const QString& text, const QString& title, int defaultButton)
{
    // An earlier pass already asked this line, so its answer is reused without undoing anything.
    if (const auto given = m_answers.constFind({m_lineNo, title}); given != m_answers.constEnd())
        return *given;
    // The records of the block before this line are written first, so that those the database
    // refuses are told before the question, as they come before it in the file.
    const qint64 lineNo = m_lineNo;
    // The record of this line was appended before decide reached the question and must not be
    // written with the earlier ones.
    if (!m_block.isEmpty() && m_block.back().lineNo == lineNo)
        m_block.removeLast();
    // If an earlier record is refused here, transactionLost throws TransactionLost before the
    // Question, and the question comes again on the next pass.
    flush(lineNo - 1);
    settle();
    throw Question{lineNo, text, title, defaultButton};
}

void CommaFileImport::tellLater(qint64 lineNo, Told told)
{
    if (lineNo <= m_toldTo || m_told.contains(lineNo))
        return; // told, or to be told, from an earlier reading of the file
    m_told.insert(lineNo, std::move(told));
}

void CommaFileImport::tell(qint64 upTo)
{
    // QMap keeps keys sorted, so messages go out in line order.
    while (!m_told.isEmpty() && m_told.firstKey() <= upTo) {
        const Told t = m_told.take(m_told.firstKey());
        // For a refused record, lastError is set and the log entry follows the message; otherwise
        // the log entry comes first.
        if (t.refused) {
            s.tellLine(t.message, true);
            s.lastError(t.message);
            s.WriteLog(t.log);
        } else {
            s.WriteLog(t.log);
            s.tellLine(t.message, false);
        }
    }
    m_toldTo = std::max(m_toldTo, upTo);
}

void CommaFileImport::clearTarget()
{
    const QSqlDatabase& db = s.db;
    auto q = [&](const QString& n) { return db::quoteName(db, n); };
    // For Customers both tables are emptied whole, the second before the main one.
    if (m_kind == ImportKind::Customers) {
        db::exec(db, QStringLiteral("DELETE FROM ") + q(m_target.tables()[1]->name));
        db::exec(db, QStringLiteral("DELETE FROM ") + q(m_target.mainTable().name));
        return;
    }
    if (m_target.tables().size() == 1) {
        db::exec(db, QStringLiteral("DELETE FROM ") + q(m_target.mainTable().name));
        return;
    }
    // The rows the join returns, in both tables: read first, since deleting from one table
    // changes what the join finds in the other.
    const db::Table& a = m_target.mainTable();
    const db::Table& b = *m_target.tables()[1];
    const QString key = a.columns.front().name;
    // Joins on the main table's first column, looked up under the same name in the second table.
    QSqlQuery rows = db::exec(db, QStringLiteral("SELECT DISTINCT a.%1 FROM %2 a INNER JOIN %3 b ON a.%1 = b.%1").arg(q(key), q(a.name), q(b.name)));
    QList<qint64> ids;
    while (rows.next())
        ids << rows.value(0).toLongLong();
    // The query is finished before the deletes run on the same connection.
    rows.finish();
    // The second table's rows go first, then the main table's, using the same list of keys.
    ImportWriters::deleteKeys(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(q(b.name), q(key)), ids);
    ImportWriters::deleteKeys(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(q(a.name), q(key)), ids);
}

void CommaFileImport::resetBlock(std::vector<std::shared_ptr<const void>>& garbage)
{
    // The block's records go to garbage through a shared_ptr, and m_block is left empty for the
    // next block.
    garbage.push_back(std::make_shared<ImportRecords>(std::exchange(m_block, {})));
    m_duplicates.startBlock(garbage);
}

void CommaFileImport::startBlock(CommaBlockReader::Block& b, std::vector<std::shared_ptr<const void>>& garbage)
{
    resetBlock(garbage);
    // The key counters at the block's start, so that replay can hand out the same keys again.
    m_blockStart = m_keys.next();
    m_duplicates.probeAhead(b.keys);
}

bool CommaFileImport::besideable(const CommaBlockReader::Block& b) const
{
    // Beside needs PostgreSQL, tests that need no probes, a block read under the current amounts
    // rule, and a block wholly outside the slow window. For example, with window 100–150 a block
    // starting at 151 qualifies, because 150 < 151.
    return m_backend == db::Backend::PostgreSQL && !m_duplicates.probes() && b.rules.amountMode == s.FileAmountMode
           && b.rules.amountAnswer == s.AmountAnswer && (m_slowTo < b.first || m_slowFrom > b.first + b.lines.size() - 1);
}

CommaFileImport::Stop CommaFileImport::decideBeside(CommaBlockReader::Block& b, const QSet<qint64>& refused, bool stageToo)
{
    {
        // Any block freed by startBlock is released on this thread, not the connection's.
        std::vector<std::shared_ptr<const void>> garbage; // freed here, off the connection's thread
        startBlock(b, garbage);
    }
    m_lineNo = b.first - 1;
    for (qsizetype l = 0; l < b.lines.size(); ++l) {
        ++m_lineNo;
        if (refused.contains(m_lineNo))
            continue;
        // A line that would ask, look up its work order or be told.
        if (!b.read[l] || !b.read[l]->error.isEmpty())
            return {l, false, {}};
        std::optional<ImportRow> row = std::move(b.read[l]->row);
        // The row has moved into m_block, so the block no longer holds a copy.
        b.read[l].reset();
        if (!row)
            continue;
        m_block.append(ImportRecord{m_lineNo, b.lines[l], std::move(*row), false, {}});
        if (!decide(int(m_block.size()) - 1, true))
            return {l, true, {}};
    }
    Stop whole{b.lines.size(), false, {}};
    // stage() may only run beside once the writers are made, since their first preparation needs
    // the connection.
    if (stageToo)
        whole.staged = stage(b.first + b.lines.size() - 1);
    return whole;
}

void CommaFileImport::decideLines(CommaBlockReader::Block& b, const Stop& from, qint64 total)
{
    qsizetype l = from.line;
    m_lineNo = b.first + l - 1;
    // The record appended beside for this line is decided here, where a duplicate question or
    // freeing its key may use the connection.
    if (from.undecided) {
        ++m_lineNo;
        decide(int(m_block.size()) - 1);
        s.showCount(m_lineNo, total);
        ++l;
    }
    for (; l < b.lines.size(); ++l) {
        const QString& line = b.lines[l];
        ++m_lineNo;
        if (m_refused.contains(m_lineNo))
            continue;
        // A line read ahead under another amounts rule than the one an answer of this block set
        // is read again.
        const bool ahead = b.read[l] && b.rules.amountMode == s.FileAmountMode && b.rules.amountAnswer == s.AmountAnswer;
        // A line that was not read ahead is read here from the pieces the reader already cut.
        if (std::optional<ImportRow> row = ahead ? rowOf(std::move(*b.read[l]), line) : readLine(line, b.pieces[l])) {
            m_block.append(ImportRecord{m_lineNo, line, std::move(*row), false, {}});
            decide(int(m_block.size()) - 1);
        }
        // The count moves for skipped lines too.
        s.showCount(m_lineNo, total);
    }
}

bool CommaFileImport::askDuplicate()
{
    const bool skip = ask(ImportSession::duplicateQuestion(), ImportSession::duplicateTitle(), 0) == platform::Answer::Yes;
    // Stored so that later duplicates are not asked about: 3 skips every one, 4 goes on to remove
    // them, and only 0 asks.
    s.DuplicateChoice = skip ? 3 : 4;
    return skip;
}

bool CommaFileImport::decide(int index, bool beside)
{
    ImportRecord& rec = m_block[index];
    // One alive flag per target table, all set before the tests.
    rec.alive = QVector<bool>(int(m_target.tables().size()), true);
    rec.write = true;
    QVector<qint64> ids;
    QVector<int> waiting;
    using Test = ImportDuplicates::Test;
    if (m_duplicates.hasDuplicateTest()) {
        // ids are duplicates already in the database; waiting are earlier records of this block
        // with the same key.
        m_duplicates.duplicatesOf(Test::Duplicate, m_block, index, ids, waiting);
        if (!ids.isEmpty() || !waiting.isEmpty()) {
            if (beside)
                return false; // a question, or freeing its key, may need the connection
            const bool skip = s.DuplicateChoice == 3 || (s.DuplicateChoice == 0 && askDuplicate());
            if (skip) {
                rec.write = false;
                return true;
            }
            m_duplicates.remove(Test::Duplicate, m_block, ids, waiting);
            // The keys of the removed duplicates are freed, using the first of the deleted sets.
            m_keys.free(m_block, index, ids, waiting, m_duplicates.deleted()[0]);
        }
    }
    if (m_duplicates.replacesRates()) {
        // The rates test has no question: its duplicates are always removed.
        m_duplicates.duplicatesOf(Test::Rates, m_block, index, ids, waiting);
        m_duplicates.remove(Test::Rates, m_block, ids, waiting);
    }
    m_keys.assign(rec.row);
    // Registered so that later records of the block find this one as waiting.
    m_duplicates.waitFor(index, rec.row);
    return true;
}

namespace {
void savepoint(const QSqlDatabase& db, const char* verb, const char* name)
{
    // Verb and name are joined with a space, for example "ROLLBACK TO SAVEPOINT block".
    db::exec(db, QString::fromLatin1(verb) + QLatin1Char(' ') + QString::fromLatin1(name));
}
} // namespace

void CommaFileImport::flush(qint64 settledTo)
{
    // The PostgreSQL driver ends the whole transaction at any error, so no savepoint outlives one
    // there: the file is read again instead, as when its undo fails elsewhere.
    if (m_backend == db::Backend::PostgreSQL) {
        commit(stage(settledTo));
        return;
    }
    bool any = false;
    for (const ImportRecord& r : m_block)
        any = any || r.write;
    for (const QSet<qint64>& d : m_duplicates.deleted())
        any = any || !d.isEmpty();
    // The whole block lies inside the slow window, so it was already cut down to single records.
    const bool alone = !m_block.isEmpty() && m_block.front().lineNo >= m_slowFrom && m_block.back().lineNo <= m_slowTo;
    // With nothing to write or delete, only rows from before are settled and the line mark moves
    // on.
    if (!any) {
        settle();
        m_settled = std::max(m_settled, settledTo);
        return;
    }
    savepoint(s.db, "SAVEPOINT", "block");
    auto failed = [&](const db::DbError& e) {
        // Some record of the block was refused: the block again, one record at a time.
        try {
            // If the rollback fails, the transaction is gone and the pass must start again.
            savepoint(s.db, "ROLLBACK TO SAVEPOINT", "block");
        } catch (const db::DbError&) {
            transactionLost(e.description(), m_block, m_lineNo);
        }
        savepoint(s.db, "RELEASE SAVEPOINT", "block");
        replay();
        m_settled = std::max(m_settled, settledTo);
    };
    try {
        m_writers.deleteRows(m_duplicates.deleted(), s.db);
    } catch (const db::DbError& e) {
        // A delete that fails on a single record is not replayed; it ends the run.
        if (alone)
            throw;
        failed(e);
        return;
    }
    m_writers.ready(s.db);
    try {
        ImportWriters::BlockRows rows = m_writers.build(std::make_shared<const ImportRecords>(m_block), false);
        m_writers.write(rows, s.db);
    } catch (const db::DbError& e) {
        failed(e);
        return;
    }
    savepoint(s.db, "RELEASE SAVEPOINT", "block");
    // Remembered only after the release, so later tests see only rows that stayed.
    m_duplicates.remember(m_block);
    m_settled = std::max(m_settled, settledTo);
}

CommaFileImport::Staged CommaFileImport::stage(qint64 settledTo)
{
    Staged out;
    out.settledTo = settledTo;
    // Used by commit as the line to report when the block has no records.
    out.lineNo = m_lineNo;
    bool any = false;
    for (const ImportRecord& r : m_block)
        any = any || r.write;
    for (const QSet<qint64>& d : m_duplicates.deleted())
        any = any || !d.isEmpty();
    // rows stays empty, so commit only moves the settled mark.
    if (!any)
        return out;
    out.block = std::make_shared<const ImportRecords>(m_block);
    out.deleted = m_duplicates.deleted();
    m_writers.ready(s.db); // with the first block, on the connection's thread
    out.rows = m_writers.build(out.block, true);
    m_duplicates.remember(m_block); // the next block's tests see these rows
    return out;
}

void CommaFileImport::commit(Staged staged)
{
    // The block before is written first, keeping the order of the file.
    settle();
    if (!staged.rows) {
        m_settled = std::max(m_settled, staged.settledTo);
        return;
    }
    const ImportRecords& block = *staged.block;
    const bool alone = !block.isEmpty() && block.front().lineNo >= m_slowFrom && block.back().lineNo <= m_slowTo;
    try {
        m_writers.deleteRows(staged.deleted, s.db);
    } catch (const db::DbError& e) {
        if (alone)
            throw; // an error before the write ends the run
        // Outside the slow window, the block's lines are narrowed for the next pass.
        transactionLost(e.description(), *staged.block, staged.lineNo);
    }
    m_writing.rows = std::move(staged.rows);
    m_writing.settledTo = staged.settledTo;
    if (alone)
        settle(); // the lines read one at a time are written one at a time
}

void CommaFileImport::settle()
{
    if (!m_writing.rows)
        return;
    // Moved out before the write, so a throw leaves nothing waiting to be written again.
    ImportWriters::BlockRows rows = std::move(*m_writing.rows);
    m_writing.rows.reset();
    std::optional<QString> refusal;
    try {
        m_writers.write(rows, s.db);
    } catch (const db::DbError& e) {
        refusal = e.description();
    }
    // Handed to garbage before transactionLost throws, so it is freed either way.
    m_garbage.push_back(rows.block);
    if (refusal)
        transactionLost(*refusal, *rows.block, m_writing.settledTo);
    // Only reached when the write succeeded.
    m_settled = std::max(m_settled, m_writing.settledTo);
}

const QSqlDatabase& CommaFileImport::conn()
{
    settle();
    return s.db;
}

void CommaFileImport::transactionLost(const QString& description, const ImportRecords& block, qint64 lineNo)
{
    QVector<const ImportRecord*> written;
    for (const ImportRecord& r : block)
        if (r.write)
            written << &r;
    const qint64 last = block.isEmpty() ? lineNo : block.back().lineNo;
    // A single written record inside the slow window is itself the refused one: it is kept to be
    // told and skipped on every later pass.
    if (written.size() == 1 && block.front().lineNo >= m_slowFrom && last <= m_slowTo) {
        refused(*written.front(), description);
        m_refused.insert(written.front()->lineNo);
        m_settled = std::max(m_settled, last);
    } else if (!block.isEmpty()) {
        // Otherwise the block's lines become the slow window. For example, if block 2001–4000
        // fails, the next pass reads 1–2000 as one block and then 2001, 2002 and so on one line
        // each.
        m_slowFrom = block.front().lineNo;
        m_slowTo = last;
    } else {
        // An empty block gives no lines to narrow to, so the run ends.
        throw db::DbError(-1, description);
    }
    throw TransactionLost{};
}

void CommaFileImport::replay()
{
    // A copy, because resetBlock empties m_block on each turn.
    const ImportRecords records = m_block;
    m_keys.setNext(m_blockStart);
    for (const ImportRecord& r : records) {
        resetBlock(m_garbage);
        m_block.append(ImportRecord{r.lineNo, r.line, r.row, false, {}});
        m_lineNo = r.lineNo;
        // Counters before this record, put back if it is refused so the next record reuses its
        // keys.
        const ImportKeys::Counters before = m_keys.next();
        decide(0);
        if (!m_block.front().write)
            continue;
        savepoint(s.db, "SAVEPOINT", "record");
        m_writers.deleteRows(m_duplicates.deleted(), s.db); // an error here ends the run, as any error before the write
        m_writers.ready(s.db);
        try {
            ImportWriters::BlockRows rows = m_writers.build(std::make_shared<const ImportRecords>(m_block), false);
            m_writers.write(rows, s.db);
        } catch (const db::DbError& e) {
            // Only this record's write is undone; the records before it in the replay stay
            // written.
            savepoint(s.db, "ROLLBACK TO SAVEPOINT", "record");
            savepoint(s.db, "RELEASE SAVEPOINT", "record");
            m_keys.setNext(before);
            refused(m_block.front(), e.description());
            continue;
        }
        savepoint(s.db, "RELEASE SAVEPOINT", "record");
        m_duplicates.remember(m_block);
    }
    // Leaves m_block empty, with the last record's state moved to garbage.
    resetBlock(m_garbage);
}

QString CommaFileImport::dump(const ImportRow& row) const
{
    // A rule of 73 asterisks, then one "name = value" line per field in the target's field order,
    // with NULL for invalid or null values.
    QString text = QString(73, QLatin1Char('*'));
    for (int i = 0; i < row.size(); ++i) {
        text += kLineEnd + m_target.fields()[i].name;
        text += row[i].isValid() && !row[i].isNull() ? QStringLiteral(" = ") + CommaLineParser::valueText(row[i]) : QStringLiteral(" = NULL");
    }
    return text;
}

void CommaFileImport::refused(const ImportRecord& record, const QString& description)
{
    // The message is the database's description alone; the log entry adds the dumped row.
    tellLater(record.lineNo, Told{description, description + QStringLiteral(" on Data Record Below :") + kLineEnd + dump(record.row), true});
}

void CommaFileImport::moveSequences()
{
    if (db::backendOf(s.db) != db::Backend::PostgreSQL)
        return;
    // Rows written with keys of their own leave an identity behind them; the next row another
    // writer adds would take a key that is already used.
    for (const db::Table* t : m_target.tables()) {
        if (t->key.isEmpty())
            continue;
        const QString table = t->name.toLower();
        const QString key = t->key.toLower();
        // MAX over an empty table is NULL, and the WHERE skips it along with keys below 1, so
        // setval never gets such a value. The table and key names are passed in lower case to the
        // sequence lookup.
        db::exec(s.db, QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), m) FROM (SELECT MAX(%1) AS m FROM %2) x WHERE m >= 1")
                           .arg(db::quoteName(s.db, t->key), db::quoteName(s.db, t->name)),
                 {table, key});
    }
}
