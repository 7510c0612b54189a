#include "CommaFileImport.h"

#include "ExchangeLineReader.h"
#include "GetWoID.h"
#include "basAutoMappings.h"
#include "ImportValues.h"

#include "db/BulkInsert.h"
#include "db/ColumnValue.h"
#include "db/Sql.h"
#include "forms/DbErrorBox.h"
#include "platform/MessageBoxes.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <cmath>
#include <future>
#include <limits>

using namespace importvalues;

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
constexpr int kBlockLines = 2000;
constexpr int kProbeKeys = 100;
// A block's lines are read in up to this many parts side by side, of at least so many lines.
constexpr qsizetype kReadParts = 4;
constexpr qsizetype kReadPartLines = 250;
// Rows of a table per insert statement of a block, on PostgreSQL.
constexpr int kPartRows = 500;

// The database ended the file's transaction: the file is read again.
struct TransactionLost
{
};

// A line read ahead that needs this thread: a question or a work order to look up.
struct NotAhead
{
};

// A question to ask with the file's transaction undone; the file is then read again.
struct Question
{
    qint64 lineNo;
    QString text;
    QString title;
    int defaultButton;
};

QString normText(const QString& text)
{
    QString t = db::foldKey(text); // as the probes' keyEquals compares
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

QString normNumber(double v)
{
    return QString::number(v, 'g', 17);
}

void execBlocks(const QSqlDatabase& db, const QString& head, const QList<qint64>& ids)
{
    for (qsizetype at = 0; at < ids.size(); at += 500) {
        const QList<qint64> part = ids.mid(at, 500);
        QVariantList params;
        for (qint64 id : part)
            params << id;
        db::exec(db, head + QStringLiteral(" IN (") + QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'), params);
    }
}

} // namespace

namespace {
QStringList layoutsOf(clsArrayList& mapping)
{
    QStringList layouts;
    for (int i = 1; i < mapping.Count(); ++i)
        layouts << mapping.GetItem(i).toString();
    return layouts;
}
} // namespace

CommaFileImport::CommaFileImport(ImportSession& session, clsArrayList& mapping)
    : CommaFileImport(session, mapping.GetItem(0).toString(), layoutsOf(mapping))
{
}

CommaFileImport::CommaFileImport(ImportSession& session, const QString& select, const QStringList& layouts)
    : s(session), m_target(select), m_parser(m_target, layouts), m_layouts(layouts)
{
    const QString upper = select.toUpper();
    if (upper.contains(QLatin1String("SUMMARY.")))
        m_kind = Kind::WorkOrders;
    else if (upper.contains(QLatin1String("TBLRATES.")))
        m_kind = Kind::Customers;

    auto layoutOf = [this](const QString& name) {
        for (int i = 0; i < m_layouts.size(); ++i)
            if (basAutoMappings::fieldName(layoutFieldName(m_layouts[i])).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    auto addTest = [&](int table, int field, int layout) {
        KeyTest t;
        t.table = table;
        t.field = field;
        t.layout = layout;
        t.text = CommaLineParser::isText(*m_target.fields()[field].column);
        m_tests.push_back(std::move(t));
    };

    const QString name = m_target.targetName();
    if (name == QLatin1String("WOREC1")) {
        m_woNbr = m_target.fieldOf(0, QStringLiteral("WONbr"));
        m_custNo = m_target.fieldOf(0, QStringLiteral("CustNo"));
        m_woDate = m_target.fieldOf(0, QStringLiteral("WODate"));
        if (m_woNbr >= 0)
            addTest(0, m_woNbr, layoutOf(m_target.fields()[m_woNbr].name));
    } else {
        static const QHash<QString, QString> keys = {
            {"LABOR", "WOID"},
            {"JOBCODE", "DESCRIPTION"},
            {"TBLCUSTOMER", "CUSTOMERNO"},
            {"TBLDEPARTMENTS", "DEPARTMENTNAME"},
            {"TBLAPPLICATIONS", "APPLICATIONNAME"},
            {"TBLTRUCK", "SERIALNUMBER"},
            {"TBLWARRANTY", "WARRANTY"},
            {"TBLATTACHMENT", "ATTACHSERIALNO"},
        };
        const QString key = keys.value(name);
        if (!key.isEmpty()) {
            int field = 0;
            for (int i = 0; i < m_target.fields().size(); ++i) {
                const QString f = m_target.fields()[i].name.toUpper();
                if (f != QLatin1String("WARRANTYID") && f != QLatin1String("WARRANTYCODE") && f.contains(key)) {
                    field = i;
                    break;
                }
            }
            addTest(m_target.fields()[field].table, field, layoutOf(m_target.fields()[field].name));
        }
    }
    if (m_kind == Kind::Customers) {
        const int rates = m_target.fieldOf(1, QStringLiteral("CustNo"));
        if (rates >= 0) {
            addTest(1, rates, layoutOf(QStringLiteral("CustomerNo")));
            m_deleteRates = true;
        }
    }
    m_deleted.resize(int(m_target.tables().size()));
    m_keyField = m_target.fieldOf(0, m_target.mainTable().columns.front().name);
}

std::optional<ImportRow> CommaFileImport::ImportLine(const QString& line)
{
    return readLine(line, line.split(QLatin1Char(',')));
}

std::optional<ImportRow> CommaFileImport::readLine(const QString& line, const QStringList& pieces)
{
    const CommaLineParser::Context context{
        s.FileAmountMode, s.AmountAnswer,
        [this](const QString& question) { return ask(question, QStringLiteral("Torvan Suite Import"), 1) == platform::Answer::Yes; },
        [this](const QString& woNbr) { return exchange::GetWoID(conn(), woNbr); }};
    return rowOf(m_parser.read(line, pieces, context), line);
}

std::optional<ImportRow> CommaFileImport::rowOf(CommaLineParser::Result read, const QString& line)
{
    if (!read.error.isEmpty())
        tellLater(m_lineNo, Told{QStringLiteral("An Error has occured in the import. The record with its first 8 characters being ") + line.left(8)
                                     + QStringLiteral(" .") + kLineEnd + read.error,
                                 QStringLiteral("The Below Line was not imported") + kLineEnd + line, false});
    return std::move(read.row);
}

CommaFileImport::~CommaFileImport() = default;

bool CommaFileImport::ImportFile(const QString& fileName, bool replace)
{
    const QString path = s.startFile(fileName);
    if (path.isEmpty())
        return false;
    const int amountMode = s.FileAmountMode, amountAnswer = s.AmountAnswer, duplicates = s.DuplicateChoice;
    m_refused.clear();
    m_answers.clear();
    m_told.clear();
    m_toldTo = m_settled = 0;
    m_slowFrom = m_slowTo = -1;
    try {
        const qint64 total = ExchangeLineReader::countLines(path);
        for (;;) {
            try {
                pass(path, total, replace);
                tell(std::numeric_limits<qint64>::max());
                break;
            } catch (const TransactionLost&) {
                tell(m_settled);
            } catch (const Question& q) {
                tell(m_settled);
                m_answers.insert({q.lineNo, q.title}, platform::msgBox(q.text, platform::Buttons::YesNo, platform::Icon::None, q.title, q.defaultButton));
            }
            s.FileAmountMode = amountMode;
            s.AmountAnswer = amountAnswer;
            s.DuplicateChoice = duplicates;
        }
    } catch (const db::DbError& e) {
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
    // Leaving early, a write still under way ends before the transaction does.
    m_writing = {};
    const auto waitForWriting = qScopeGuard([this] {
        if (m_writing.refusal.valid())
            m_writing.refusal.wait();
    });
    // Other writers are kept out: the keys are counted on from the largest there.
    QStringList tables;
    for (const db::Table* t : m_target.tables())
        tables << t->name;
    db::holdAgainstOtherWriters(s.db, tables);
    if (replace)
        clearTarget();
    startKeys();
    startTests();
    // Declared after the reader, so that leaving early waits for the block being read.
    std::future<Ahead> next;
    auto readFrom = [&](qint64 first) {
        next = std::async(std::launch::async, [this, &reader, first, mode = s.FileAmountMode, answer = s.AmountAnswer, from = m_slowFrom, to = m_slowTo,
                                               garbage = std::exchange(m_garbage, {})]() mutable {
            garbage.clear();
            return readAhead(reader, first, {mode, answer, from, to});
        });
    };
    readFrom(1);
    for (;;) {
        auto block = std::make_shared<Ahead>(next.get());
        if (block->lines.isEmpty())
            break;
        readFrom(block->first + block->lines.size());
        processBlock(*block, total);
        m_garbage.push_back(std::move(block));
    }
    settle();
    moveSequences();
    tx.commit();
}

CommaFileImport::Ahead CommaFileImport::readAhead(ExchangeLineReader& reader, qint64 first, Rules rules) const
{
    Ahead b;
    b.first = first;
    b.rules = rules;
    QString line;
    for (qint64 n = first; reader.next(line); ++n) {
        b.lines << line;
        // The block that failed is read again one record at a time.
        if (b.lines.size() == kBlockLines || (n + 1 >= rules.slowFrom && n <= rules.slowTo))
            break;
    }
    // Split and read in parts side by side: the lines of the widest files take longer to read
    // than their rows to write. Under the amounts rule the block starts with; a line that would
    // ask, or look up its work order, is left to be read with the connection and the answers at
    // hand.
    const qsizetype n = b.lines.size();
    b.pieces.resize(n);
    b.read.resize(n);
    QStringList* pieces = b.pieces.data();
    std::optional<CommaLineParser::Result>* read = b.read.data();
    auto readPart = [&](qsizetype from, qsizetype to) {
        int amountMode = rules.amountMode, amountAnswer = rules.amountAnswer;
        const CommaLineParser::Context context{amountMode, amountAnswer, [](const QString&) -> bool { throw NotAhead{}; },
                                               [](const QString&) -> qint64 { throw NotAhead{}; }};
        for (qsizetype l = from; l < to; ++l) {
            pieces[l] = b.lines[l].split(QLatin1Char(','));
            try {
                read[l] = m_parser.read(b.lines[l], pieces[l], context);
            } catch (const NotAhead&) {
            }
        }
    };
    const qsizetype step = std::max<qsizetype>(kReadPartLines, (n + kReadParts - 1) / kReadParts);
    std::vector<std::future<void>> parts;
    for (qsizetype from = step; from < n; from += step)
        parts.push_back(std::async(std::launch::async, readPart, from, std::min(n, from + step)));
    readPart(0, std::min(n, step));
    for (std::future<void>& p : parts)
        p.get();
    // The block's keys for one probe per test, from the pieces as the reading cut them.
    b.keys.resize(m_tests.size());
    for (size_t i = 0; i < m_tests.size(); ++i) {
        const KeyTest& t = m_tests[i];
        if (t.layout < 0 || !t.text)
            continue;
        const db::Column& c = *m_target.fields()[t.field].column;
        QSet<QString> seen;
        for (const QStringList& pieces : std::as_const(b.pieces)) {
            if (t.layout >= pieces.size())
                continue;
            const QString value = CommaLineParser::cutText(c, pieces[t.layout]);
            const QString norm = normText(value);
            if (!value.isEmpty() && !seen.contains(norm)) {
                seen.insert(norm);
                b.keys[i].append({norm, value});
            }
        }
    }
    return b;
}

platform::Answer CommaFileImport::ask(const QString& text, const QString& title, int defaultButton)
{
    if (const auto given = m_answers.constFind({m_lineNo, title}); given != m_answers.constEnd())
        return *given;
    // The records of the block before this line are written first, so that those the database
    // refuses are told before the question, as they come before it in the file.
    const qint64 lineNo = m_lineNo;
    if (!m_block.isEmpty() && m_block.back().lineNo == lineNo)
        m_block.removeLast();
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
    while (!m_told.isEmpty() && m_told.firstKey() <= upTo) {
        const Told t = m_told.take(m_told.firstKey());
        if (t.refused) {
            forms::showDbError(db::DbError(-1, t.message), {forms::DbErrorForm::Description, {}, platform::Icon::None, {}}); // the database's refusal, kept as text
            s.lastError(t.message);
            s.WriteLog(t.log);
        } else {
            s.WriteLog(t.log);
            platform::msgBox(t.message);
        }
    }
    m_toldTo = std::max(m_toldTo, upTo);
}

void CommaFileImport::clearTarget()
{
    const QSqlDatabase& db = s.db;
    auto q = [&](const QString& n) { return db::quoteName(db, n); };
    if (m_kind == Kind::Customers) {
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
    QSqlQuery rows = db::exec(db, QStringLiteral("SELECT DISTINCT a.%1 FROM %2 a INNER JOIN %3 b ON a.%1 = b.%1").arg(q(key), q(a.name), q(b.name)));
    QList<qint64> ids;
    while (rows.next())
        ids << rows.value(0).toLongLong();
    rows.finish();
    execBlocks(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(q(b.name), q(key)), ids);
    execBlocks(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(q(a.name), q(key)), ids);
}

void CommaFileImport::startKeys()
{
    auto maxOf = [this](const db::Table& t, const QString& column) -> std::optional<qint64> {
        const QVariant v = db::scalar(s.db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(db::quoteName(s.db, column), db::quoteName(s.db, t.name)));
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        return v.toLongLong();
    };
    const db::Table& main = m_target.mainTable();
    const std::optional<qint64> top = maxOf(main, main.columns.front().name);
    switch (m_kind) {
    case Kind::WorkOrders: {
        m_next.key = top ? *top + 1 : 1;
        const std::optional<qint64> summary = maxOf(*m_target.tables()[1], QStringLiteral("SummaryID"));
        m_next.summary = summary ? *summary + 1 : 1;
        break;
    }
    case Kind::Customers: {
        m_next.key = top ? *top + 1 : 1;
        const db::Table& rates = *m_target.tables()[1];
        const std::optional<qint64> rate = maxOf(rates, rates.columns.front().name);
        m_next.rate = rate ? *rate + 2 : 2;
        break;
    }
    case Kind::Other: {
        // The record windows take key 0 for a record not yet saved.
        const bool fromOne = main.name.compare(QLatin1String("tblTruck"), Qt::CaseInsensitive) == 0
                             || main.name.compare(QLatin1String("tblContacts"), Qt::CaseInsensitive) == 0;
        m_next.key = top ? *top + 1 : (fromOne ? 1 : 0);
        break;
    }
    }
}

void CommaFileImport::startTests()
{
    QHash<int, bool> empty;
    for (KeyTest& t : m_tests) {
        t.written.clear();
        t.gone.clear();
        const db::Table& table = *m_target.tables()[size_t(t.table)];
        t.known = t.text && t.field != m_woNbr && m_target.fieldOf(t.table, table.columns.front().name) >= 0;
        if (t.known && !empty.contains(t.table))
            empty.insert(t.table, db::isEmptyTable(s.db, table.name));
        t.known = t.known && empty.value(t.table);
    }
}

void CommaFileImport::remember()
{
    for (KeyTest& t : m_tests) {
        if (!t.known)
            continue;
        t.gone.unite(m_deleted[t.table]);
        const int id = m_target.fieldOf(t.table, m_target.tables()[size_t(t.table)]->columns.front().name);
        for (const Record& r : std::as_const(m_block)) {
            QString norm;
            QVariant value;
            if (r.write && r.alive[t.table] && keyOf(t, r.row, norm, value))
                t.written[norm].append(ProbeRow{r.row[id].toLongLong(), {}, {}});
        }
    }
}

void CommaFileImport::resetBlock()
{
    m_garbage.push_back(std::make_shared<QVector<Record>>(std::exchange(m_block, {})));
    for (KeyTest& t : m_tests) {
        m_garbage.push_back(std::make_shared<QHash<QString, QVector<ProbeRow>>>(std::exchange(t.probed, {})));
        m_garbage.push_back(std::make_shared<QHash<QString, QVector<int>>>(std::exchange(t.waiting, {})));
    }
    for (QSet<qint64>& d : m_deleted)
        d.clear();
}

void CommaFileImport::processBlock(Ahead& b, qint64 total)
{
    resetBlock();
    m_blockStart = m_next;
    for (size_t i = 0; i < m_tests.size(); ++i)
        if (!b.keys[i].isEmpty())
            probe(m_tests[i], b.keys[i]);
    m_lineNo = b.first - 1;
    for (qsizetype l = 0; l < b.lines.size(); ++l) {
        const QString& line = b.lines[l];
        ++m_lineNo;
        if (m_refused.contains(m_lineNo))
            continue;
        // A line read ahead under another amounts rule than the one an answer of this block set
        // is read again.
        const bool ahead = b.read[l] && b.rules.amountMode == s.FileAmountMode && b.rules.amountAnswer == s.AmountAnswer;
        if (std::optional<ImportRow> row = ahead ? rowOf(std::move(*b.read[l]), line) : readLine(line, b.pieces[l])) {
            m_block.append(Record{m_lineNo, line, std::move(*row), false, {}});
            decide(int(m_block.size()) - 1);
        }
        s.showCount(m_lineNo, total);
    }
    flush(b.first + b.lines.size() - 1);
}

bool CommaFileImport::keyOf(const KeyTest& test, const ImportRow& row, QString& norm, QVariant& value) const
{
    const QVariant& v = row[test.field];
    if (!v.isValid() || v.isNull())
        return false;
    if (test.text) {
        value = v.toString();
        norm = normText(value.toString());
    } else {
        value = v.toDouble();
        norm = normNumber(v.toDouble());
    }
    return true;
}

void CommaFileImport::probe(KeyTest& test, const QList<QPair<QString, QVariant>>& keys)
{
    if (test.known) {
        for (const auto& k : keys) {
            QVector<ProbeRow>& rows = test.probed[k.first];
            for (const ProbeRow& r : test.written.value(k.first))
                if (!test.gone.contains(r.id))
                    rows.append(r);
        }
        return;
    }
    const QSqlDatabase& db = conn();
    const db::Table& table = *m_target.tables()[size_t(test.table)];
    const QString keyColumn = m_target.fields()[test.field].column->name;
    QStringList columns{table.columns.front().name, keyColumn};
    const bool workOrders = test.field == m_woNbr;
    if (workOrders)
        columns << QStringLiteral("CustNo") << QStringLiteral("WODate");
    auto read = [&](QSqlQuery& q) {
        while (q.next()) {
            const QVariant key = q.value(1);
            const QString norm = test.text ? normText(key.toString()) : normNumber(key.toDouble());
            auto found = test.probed.find(norm);
            if (found == test.probed.end())
                continue;
            ProbeRow r;
            r.id = q.value(0).toLongLong();
            if (workOrders) {
                r.custNo = q.value(2);
                r.woDate = q.value(3);
            }
            found->append(r);
        }
    };
    for (const auto& k : keys)
        test.probed.insert(k.first, {});
    if (test.text) {
        QStringList texts;
        for (const auto& k : keys)
            texts << k.second.toString();
        if (!texts.isEmpty()) {
            QSqlQuery q = db::selectByKeys(db, table.name, keyColumn, columns, texts);
            read(q);
        }
        return;
    }
    QStringList quoted;
    for (const QString& c : columns)
        quoted << db::quoteName(db, c);
    for (qsizetype at = 0; at < keys.size(); at += kProbeKeys) {
        const auto part = keys.mid(at, kProbeKeys);
        QVariantList params;
        QStringList conditions;
        for (const auto& k : part) {
            conditions << db::quoteName(db, keyColumn) + QStringLiteral(" = ?");
            params << k.second;
        }
        QSqlQuery q = db::exec(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(quoted.join(QStringLiteral(", ")), db::quoteName(db, table.name), conditions.join(QStringLiteral(" OR "))), params);
        read(q);
    }
}

void CommaFileImport::duplicatesOf(KeyTest& test, int record, QVector<qint64>& ids, QVector<int>& waiting)
{
    ids.clear();
    waiting.clear();
    const ImportRow& row = m_block[record].row;
    QString norm;
    QVariant value;
    if (!keyOf(test, row, norm, value))
        return;
    if (!test.probed.contains(norm))
        probe(test, {{norm, value}});
    const bool workOrders = test.field == m_woNbr;
    QString custNo;
    QDateTime woDate;
    if (workOrders) {
        const QVariant c = m_custNo >= 0 ? row[m_custNo] : QVariant();
        if (!c.isValid() || c.isNull())
            return; // a Null test value matches no row
        custNo = normText(c.toString());
        if (m_woDate >= 0 && row[m_woDate].isValid() && !row[m_woDate].isNull())
            woDate = row[m_woDate].toDateTime();
    }
    auto sameWorkOrder = [&](const QVariant& c, const QVariant& d) {
        if (!workOrders)
            return true;
        if (c.isNull() || normText(c.toString()) != custNo)
            return false;
        return !woDate.isValid() || (!d.isNull() && d.toDateTime() == woDate);
    };
    const QSet<qint64>& gone = m_deleted[test.table];
    for (const ProbeRow& r : test.probed.value(norm))
        if (!gone.contains(r.id) && sameWorkOrder(r.custNo, r.woDate))
            ids << r.id;
    for (int w : test.waiting.value(norm)) {
        const Record& other = m_block[w];
        if (other.write && other.alive[test.table]
            && sameWorkOrder(m_custNo >= 0 ? other.row[m_custNo] : QVariant(), m_woDate >= 0 ? other.row[m_woDate] : QVariant()))
            waiting << w;
    }
}

void CommaFileImport::remove(KeyTest& test, const QVector<qint64>& ids, const QVector<int>& waiting)
{
    for (qint64 id : ids)
        m_deleted[test.table].insert(id);
    for (int w : waiting)
        m_block[w].alive[test.table] = false;
}

bool CommaFileImport::askDuplicate()
{
    const bool skip = ask(ImportSession::duplicateQuestion(), ImportSession::duplicateTitle(), 0) == platform::Answer::Yes;
    s.DuplicateChoice = skip ? 3 : 4;
    return skip;
}

void CommaFileImport::decide(int index)
{
    Record& rec = m_block[index];
    rec.alive = QVector<bool>(int(m_target.tables().size()), true);
    rec.write = true;
    QVector<qint64> ids;
    QVector<int> waiting;
    if (!m_tests.empty()) {
        KeyTest& dup = m_tests.front();
        duplicatesOf(dup, index, ids, waiting);
        if (!ids.isEmpty() || !waiting.isEmpty()) {
            const bool skip = s.DuplicateChoice == 3 || (s.DuplicateChoice == 0 && askDuplicate());
            if (skip) {
                rec.write = false;
                return;
            }
            remove(dup, ids, waiting);
            freeKeys(index, ids, waiting);
        }
    }
    if (m_deleteRates) {
        KeyTest& rates = m_tests.back();
        duplicatesOf(rates, index, ids, waiting);
        remove(rates, ids, waiting);
    }
    assignKeys(rec.row);
    for (KeyTest& t : m_tests) {
        QString norm;
        QVariant value;
        if (keyOf(t, rec.row, norm, value))
            t.waiting[norm].append(index);
    }
}

void CommaFileImport::freeKeys(int record, const QVector<qint64>& ids, const QVector<int>& waiting)
{
    // A customer takes its key once its duplicates are gone: when the largest key went with
    // them, the next one is again one above the largest left.
    if (m_kind != Kind::Customers || m_keyField < 0)
        return;
    const qint64 last = m_next.key - 1;
    bool lastGone = ids.contains(last);
    for (int w : waiting)
        lastGone = lastGone || m_block[w].row[m_keyField].toLongLong() == last;
    if (!lastGone)
        return;
    std::optional<qint64> top;
    for (int r = 0; r < m_block.size(); ++r) {
        const Record& other = m_block[r];
        if (r != record && other.write && other.alive[0])
            top = std::max(top.value_or(0), other.row[m_keyField].toLongLong());
    }
    if (!top) {
        // The block's rows have keys above every row written before them.
        const db::Table& main = m_target.mainTable();
        const QSqlDatabase& db = conn();
        const QString sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 < ?").arg(db::quoteName(db, main.columns.front().name), db::quoteName(db, main.name));
        qint64 below = m_next.key;
        for (;;) {
            const QVariant v = db::scalar(db, sql, {below});
            if (!v.isValid() || v.isNull())
                break;
            below = v.toLongLong();
            if (!m_deleted[0].contains(below)) {
                top = below;
                break;
            }
        }
    }
    m_next.key = top ? *top + 1 : 1;
}

void CommaFileImport::assignKeys(ImportRow& row)
{
    auto set = [&](int table, const QString& column, qint64 value) {
        const int f = m_target.fieldOf(table, column);
        if (f >= 0)
            row[f] = value;
    };
    const QString key = m_target.mainTable().columns.front().name;
    set(0, key, m_next.key);
    if (m_kind == Kind::WorkOrders) {
        set(1, QStringLiteral("SummaryID"), m_next.summary++);
        set(1, QStringLiteral("WOId"), m_next.key);
    } else if (m_kind == Kind::Customers) {
        set(1, m_target.tables()[1]->columns.front().name, m_next.rate);
        m_next.rate += 2;
    }
    ++m_next.key;
}

void CommaFileImport::deleteRows()
{
    const QSqlDatabase& db = s.db;
    for (int t = 0; t < int(m_target.tables().size()); ++t) {
        const db::Table& table = *m_target.tables()[size_t(t)];
        if (!m_deleted[t].isEmpty()) {
            QList<qint64> ids(m_deleted[t].begin(), m_deleted[t].end());
            std::sort(ids.begin(), ids.end());
            execBlocks(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(db::quoteName(db, table.name), db::quoteName(db, table.columns.front().name)), ids);
        }
    }
}

void CommaFileImport::makeWriters()
{
    const QSqlDatabase& db = s.db;
    if (m_writers.empty()) {
        for (int t = 0; t < int(m_target.tables().size()); ++t) {
            Writer w;
            const db::Table& table = *m_target.tables()[size_t(t)];
            for (const db::Column& c : table.columns) {
                w.columns << c.name;
                w.fields << m_target.fieldOf(t, c.name);
                w.defaults << (c.defaultValue.isValid() && !c.defaultValue.isNull() ? c.defaultValue : db::nullOf(c.type));
            }
            w.bulk = std::make_unique<db::BulkInsert>(db, table.name, w.columns);
            m_writers.push_back(std::move(w));
        }
    }
}

CommaFileImport::BlockRows CommaFileImport::makeRows(std::shared_ptr<const QVector<Record>> block) const
{
    // The records each table gets a row of, in parts. On PostgreSQL the parts are made and
    // encoded side by side, each on a thread of its own, from now on while the block before is
    // written; SQLite makes each table's rows whole, when it writes them.
    const bool beside = db::backendOf(s.db) == db::Backend::PostgreSQL;
    const qsizetype partRows = beside ? kPartRows : block->size();
    BlockRows out;
    out.block = block;
    for (int t = 0; t < int(m_target.tables().size()); ++t) {
        QVector<int> records;
        for (int r = 0; r < block->size(); ++r)
            if ((*block)[r].write && (*block)[r].alive[t])
                records << r;
        const bool bulk = records.size() >= db::BulkInsert::kFewRows;
        for (qsizetype at = 0; at < records.size(); at += bulk ? partRows : records.size())
            out.parts.append({t, records.mid(at, bulk ? partRows : -1), bulk});
    }
    for (const BlockRows::Part& p : std::as_const(out.parts))
        out.statements.push_back(std::async(beside ? std::launch::async : std::launch::deferred, [this, block, p] {
            return p.bulk ? m_writers[size_t(p.table)].bulk->encode(rowsOf(*block, p)) : QList<db::BulkInsert::Statement>();
        }));
    return out;
}

QList<QVariantList> CommaFileImport::rowsOf(const QVector<Record>& block, const BlockRows::Part& p) const
{
    const Writer& w = m_writers[size_t(p.table)];
    QList<QVariantList> rows;
    rows.reserve(p.records.size());
    for (int r : p.records) {
        const ImportRow& row = block[r].row;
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

void CommaFileImport::insertRows(BlockRows& rows) const
{
    for (qsizetype i = 0; i < rows.parts.size(); ++i) {
        const BlockRows::Part& p = rows.parts[i];
        const Writer& w = m_writers[size_t(p.table)];
        const QList<db::BulkInsert::Statement> statements = rows.statements[size_t(i)].get();
        if (!p.bulk)
            db::insertValueLists(s.db, m_target.tables()[size_t(p.table)]->name, w.columns, rowsOf(*rows.block, p));
        for (const db::BulkInsert::Statement& statement : statements)
            w.bulk->write(statement);
    }
}

namespace {
void savepoint(const QSqlDatabase& db, const char* verb, const char* name)
{
    db::exec(db, QString::fromLatin1(verb) + QLatin1Char(' ') + QString::fromLatin1(name));
}
} // namespace

void CommaFileImport::flush(qint64 settledTo)
{
    bool any = false;
    for (const Record& r : m_block)
        any = any || r.write;
    for (const QSet<qint64>& d : m_deleted)
        any = any || !d.isEmpty();
    const bool alone = !m_block.isEmpty() && m_block.front().lineNo >= m_slowFrom && m_block.back().lineNo <= m_slowTo;
    // The PostgreSQL driver ends the whole transaction at any error, so no savepoint outlives one
    // there: the file is read again instead, as when its undo fails elsewhere.
    const bool undoable = db::backendOf(s.db) != db::Backend::PostgreSQL;
    if (!any) {
        settle();
        m_settled = std::max(m_settled, settledTo);
        return;
    }
    if (!undoable) {
        makeWriters(); // the first block's: nothing is being written yet
        BlockRows rows = makeRows(std::make_shared<const QVector<Record>>(m_block));
        settle();
        try {
            deleteRows();
        } catch (const db::DbError& e) {
            if (alone)
                throw; // an error before the write ends the run
            transactionLost(e.description(), m_block, m_lineNo);
        }
        writeBehind(std::move(rows), settledTo);
        if (alone)
            settle(); // the lines read one at a time are written one at a time
        return;
    }
    savepoint(s.db, "SAVEPOINT", "block");
    auto failed = [&](const db::DbError& e) {
        // Some record of the block was refused: the block again, one record at a time.
        try {
            savepoint(s.db, "ROLLBACK TO SAVEPOINT", "block");
        } catch (const db::DbError&) {
            transactionLost(e.description(), m_block, m_lineNo);
        }
        savepoint(s.db, "RELEASE SAVEPOINT", "block");
        replay();
        m_settled = std::max(m_settled, settledTo);
    };
    try {
        deleteRows();
    } catch (const db::DbError& e) {
        if (alone)
            throw;
        failed(e);
        return;
    }
    makeWriters();
    try {
        BlockRows rows = makeRows(std::make_shared<const QVector<Record>>(m_block));
        insertRows(rows);
    } catch (const db::DbError& e) {
        failed(e);
        return;
    }
    savepoint(s.db, "RELEASE SAVEPOINT", "block");
    remember();
    m_settled = std::max(m_settled, settledTo);
}

void CommaFileImport::writeBehind(BlockRows rows, qint64 settledTo)
{
    remember(); // the next block's tests see these rows
    m_writing.block = rows.block;
    m_writing.settledTo = settledTo;
    m_writing.refusal = std::async(std::launch::async, [this, rows = std::move(rows)]() mutable -> std::optional<QString> {
        try {
            insertRows(rows);
        } catch (const db::DbError& e) {
            return e.description();
        }
        return std::nullopt;
    });
}

void CommaFileImport::settle()
{
    if (!m_writing.refusal.valid())
        return;
    const std::optional<QString> refusal = m_writing.refusal.get();
    const std::shared_ptr<const QVector<Record>> block = std::exchange(m_writing.block, {});
    m_garbage.push_back(block);
    if (refusal)
        transactionLost(*refusal, *block, m_writing.settledTo);
    m_settled = std::max(m_settled, m_writing.settledTo);
}

const QSqlDatabase& CommaFileImport::conn()
{
    settle();
    return s.db;
}

void CommaFileImport::transactionLost(const QString& description, const QVector<Record>& block, qint64 lineNo)
{
    QVector<const Record*> written;
    for (const Record& r : block)
        if (r.write)
            written << &r;
    const qint64 last = block.isEmpty() ? lineNo : block.back().lineNo;
    if (written.size() == 1 && block.front().lineNo >= m_slowFrom && last <= m_slowTo) {
        refused(*written.front(), description);
        m_refused.insert(written.front()->lineNo);
        m_settled = std::max(m_settled, last);
    } else if (!block.isEmpty()) {
        m_slowFrom = block.front().lineNo;
        m_slowTo = last;
    } else {
        throw db::DbError(-1, description);
    }
    throw TransactionLost{};
}

void CommaFileImport::replay()
{
    const QVector<Record> records = m_block;
    m_next = m_blockStart;
    for (const Record& r : records) {
        resetBlock();
        m_block.append(Record{r.lineNo, r.line, r.row, false, {}});
        m_lineNo = r.lineNo;
        const Counters before = m_next;
        decide(0);
        if (!m_block.front().write)
            continue;
        savepoint(s.db, "SAVEPOINT", "record");
        deleteRows(); // an error here ends the run, as any error before the write
        makeWriters();
        try {
            BlockRows rows = makeRows(std::make_shared<const QVector<Record>>(m_block));
            insertRows(rows);
        } catch (const db::DbError& e) {
            savepoint(s.db, "ROLLBACK TO SAVEPOINT", "record");
            savepoint(s.db, "RELEASE SAVEPOINT", "record");
            m_next = before;
            refused(m_block.front(), e.description());
            continue;
        }
        savepoint(s.db, "RELEASE SAVEPOINT", "record");
        remember();
    }
    resetBlock();
}

QString CommaFileImport::dump(const ImportRow& row) const
{
    QString text = QString(73, QLatin1Char('*'));
    for (int i = 0; i < row.size(); ++i) {
        text += kLineEnd + m_target.fields()[i].name;
        text += row[i].isValid() && !row[i].isNull() ? QStringLiteral(" = ") + CommaLineParser::valueText(row[i]) : QStringLiteral(" = NULL");
    }
    return text;
}

void CommaFileImport::refused(const Record& record, const QString& description)
{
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
        db::exec(s.db, QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), m) FROM (SELECT MAX(%1) AS m FROM %2) x WHERE m >= 1")
                           .arg(db::quoteName(s.db, t->key), db::quoteName(s.db, t->name)),
                 {table, key});
    }
}
