/*
 * Imports pipe-delimited text files into database tables. ImportPipeTable copies one file into a
 * named table. ImportXwQuotes reads QUOTEINDEX.txt and QUOTES.txt as a pair: each index line gets
 * a key of this database, and the lines carrying its old key are inserted under that new key.
 * Lines become rows through fileColumns and pieceValue, and rows are inserted in batches of 500
 * inside one transaction per file or pair. A duplicate with no answer yet unwinds the whole pass,
 * so the question is asked with no transaction open, and the pass then runs again.
 */
#include "PipeFileImport.h"

#include "CommaFileImport.h"
#include "ImportTarget.h"
#include "ImportValues.h"

#include "db/ColumnValue.h"
#include "db/QuoteIndexTable.h"
#include "db/QuotesTable.h"
#include "db/Sql.h"

#include <QSqlQuery>
#include <cmath>

using namespace importvalues;

namespace {
// Separates the log header from the rejected line in each QUOTES.txt log entry.
const QString kLineEnd = QStringLiteral("\r\n");

// The first duplicate while no answer is given: asked with the transaction undone.
struct DuplicateQuestion
{
};

// Every piece that cannot be converted ends here, so the caller's DbError handler logs it and the
// open transaction is abandoned.
[[noreturn]] void mismatch()
{
    throw db::DbError(13, QStringLiteral("Type mismatch"));
}

} // namespace

// Compares upper-cased names, so the two columns are left out whatever their case. The rest keep
// the table's order, and column i reads piece i+1 of a line. The pointers point into
// table.columns, so the table must outlive the vector.
std::vector<const db::Column*> PipeFileImport::fileColumns(const db::Table& table)
{
    std::vector<const db::Column*> columns;
    for (const db::Column& c : table.columns)
        if (c.name.toUpper() != QLatin1String("QUOTEID") && c.name.toUpper() != QLatin1String("CONCUR_TS"))
            columns.push_back(&c);
    return columns;
}

// Text and memo keep the piece as it is, even when empty. Other types read an empty piece as a
// typed Null. Integer-like columns take True/False as 1/0 or a number rounded by nearbyint, so
// under the default rounding mode "2.5" gives 2 and "3.5" gives 4.
QVariant PipeFileImport::pieceValue(const db::Column& c, const QString& piece)
{
    switch (c.type) {
    case db::ColumnType::Text:
    case db::ColumnType::Memo:
        return piece;
    default:
        break;
    }
    if (piece.isEmpty()) // the export's Null
        return db::nullOf(c.type);
    switch (c.type) {
    case db::ColumnType::DateTime:
        if (const auto d = date(piece))
            return *d;
        // mismatch never returns, so no case falls through into the next.
        mismatch();
    case db::ColumnType::Real:
        if (const auto n = number(piece))
            return *n;
        mismatch();
    case db::ColumnType::Blob:
        mismatch();
    default:
        if (piece == QLatin1String("True") || piece == QLatin1String("False"))
            return qint64(piece == QLatin1String("True") ? 1 : 0);
        if (const auto n = number(piece))
            return qint64(std::nearbyint(*n));
        mismatch();
    }
}

// Piece 0 of a line is never read, and column i takes piece i+1. The skipped column is left out of
// the row without shifting the others: with skip 1 and pieces [x,a,b,c] the row is [a,c]. Columns
// past the last piece get Null.
QVariantList PipeFileImport::rowOf(const std::vector<const db::Column*>& columns, const QStringList& pieces, int skip)
{
    QVariantList row;
    for (int i = 0; i < int(columns.size()); ++i) {
        if (i == skip)
            continue;
        const db::Column& c = *columns[size_t(i)];
        if (i + 1 < pieces.size())
            row << pieceValue(c, pieces[i + 1]);
        else
            row << db::nullOf(c.type);
    }
    return row;
}

void PipeFileImport::ImportPipeTable(const QString& fileName, bool replace, const QString& tableName)
{
    // An empty path means there is no file to import, and nothing is done.
    const QString path = s.startFile(fileName);
    if (path.isEmpty())
        return;
    try {
        const db::Table& table = ImportTarget::tableNamed(tableName);
        const auto columns = fileColumns(table);
        QStringList names;
        for (const db::Column* c : columns)
            names << c->name;
        // The file is read once beforehand so that progress has a total.
        const qint64 total = ExchangeLineReader::countLines(path);
        s.showCount(0, total);
        ExchangeLineReader reader(path);
        // The transaction opens before the delete, so a failed import keeps the old rows.
        db::Transaction tx(s.db);
        if (replace)
            db::exec(s.db, QStringLiteral("DELETE FROM ") + db::quoteName(s.db, table.name));
        QList<QVariantList> rows;
        QString line;
        qint64 n = 0;
        while (reader.next(line)) {
            ++n;
            // A line that parseParams cannot split adds no row but still counts toward progress.
            if (const auto pieces = parseParams(line, QLatin1Char('|')))
                rows << rowOf(columns, *pieces);
            if (rows.size() == 500) {
                db::insertRows(s.db, table.name, names, rows);
                rows.clear();
            }
            s.showCount(n, total);
        }
        // Inserts the rest, fewer than 500 rows.
        db::insertRows(s.db, table.name, names, rows);
        tx.commit();
    } catch (const db::DbError& e) {
        // Logs and rethrows, so the caller still sees the failure; the progress reset below is
        // skipped on error.
        s.WriteLog(ImportSession::now() + e.description());
        throw;
    }
    s.progress(0);
}

void PipeFileImport::ImportXwQuotes(bool replace)
{
    const QString text = QStringLiteral("Now Importing XwQuote Tables");
    s.message(text);
    s.WriteLog(ImportSession::now() + text);
    s.progress(0);
    // Both counters start at zero only here, so the suppression of already-written log entries
    // carries over from one pass to the next.
    m_logged = m_quietLogs = 0;
    for (;;) {
        try {
            quotesPass(replace);
            break;
        } catch (const DuplicateQuestion&) {
            // No question waits while the transaction holds its locks: the pair is undone, the
            // question asked and the pair read again with the answer, its log entries written once.
            m_lines.close();
            s.askDuplicate();
            // If the undone pass wrote three log entries before the question, the rerun suppresses
            // entries one to three and writes from the fourth on.
            m_quietLogs = std::max(m_quietLogs, m_logged);
        }
    }
    m_lines.close();
    s.progress(0);
}

void PipeFileImport::quotesPass(bool replace)
{
    using namespace db;
    m_logged = 0;
    try {
        const QString indexPath = s.findFile(QStringLiteral("QUOTEINDEX.txt"));
        const QString linesPath = s.findFile(QStringLiteral("QUOTES.txt"));
        const qint64 total = ExchangeLineReader::countLines(indexPath);
        s.showCount(0, total);
        ExchangeLineReader index(indexPath);
        m_lines.open(linesPath);
        // The reader state is reset because this may be a rerun after a duplicate question.
        m_linesStarted = m_ahead = false;
        m_passedBad.clear();
        m_waiting.clear();

        const Table& indexTable = ImportTarget::tableNamed(quoteindex::table);
        const auto columns = fileColumns(indexTable);
        // The key column is kept out of names so the insert lets the database assign it. Either
        // index stays -1 when its column is absent.
        int keyAt = -1, numberAt = -1;
        QStringList names;
        for (int i = 0; i < int(columns.size()); ++i) {
            if (columns[size_t(i)]->name.compare(quoteindex::XwQuoteID, Qt::CaseInsensitive) == 0)
                keyAt = i;
            else
                names << columns[size_t(i)]->name;
            if (columns[size_t(i)]->name.compare(quoteindex::Quote, Qt::CaseInsensitive) == 0)
                numberAt = i;
        }

        Transaction tx(s.db);
        if (replace) {
            exec(s.db, QStringLiteral("DELETE FROM ") + quoteName(s.db, quoteindex::table));
            exec(s.db, QStringLiteral("DELETE FROM ") + quoteName(s.db, quotes::table));
        }
        QString line;
        qint64 n = 0;
        while (index.next(line)) {
            ++n;
            const auto pieces = parseParams(line, QLatin1Char('|'));
            // Pieces 2 and 8 are read below, so a line needs at least nine pieces.
            if (!pieces || pieces->size() <= 8)
                throw DbError(9, QStringLiteral("Subscript out of range"));
            QVariantList params;
            QString where = keyEquals(s.db, quoteindex::CustName, pieces->at(8), params);
            where += QStringLiteral(" AND ") + keyEquals(s.db, quoteindex::Quote, pieces->at(2), params);
            // MIN picks the lowest existing key when several rows match the customer and quote
            // number.
            const QVariant found = scalar(s.db, QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3")
                                                    .arg(quoteName(s.db, quoteindex::XwQuoteID), quoteName(s.db, quoteindex::table), where),
                                          params);
            const QVariantList values = rowOf(columns, *pieces, keyAt);
            // The file's own key for this proposal, which its lines in QUOTES.txt carry.
            const QString oldKeyText = keyAt + 1 < pieces->size() ? pieces->at(keyAt + 1) : QString();
            const std::optional<double> oldKey = number(oldKeyText);
            if (!oldKey)
                mismatch();
            qint64 newKey = 0;
            if (!found.isValid() || found.isNull()) {
                newKey = insertReturningKey(s.db, quoteindex::table, names, values, quoteindex::XwQuoteID);
            } else {
                if (s.DuplicateChoice == 0)
                    throw DuplicateQuestion{};
                // Choice 3 keeps the existing proposal. readLinesFor is not called, and the next
                // call passes over this proposal's lines because their key is below its own.
                if (s.DuplicateChoice == 3) {
                    s.showCount(n, total);
                    continue;
                }
                newKey = found.toLongLong();
                writeLines(); // lines waiting for this proposal go before its old ones are deleted
                QStringList sets;
                for (const QString& c : names)
                    sets << quoteName(s.db, c) + QStringLiteral(" = ?");
                // The SET values come first, then the key for the WHERE.
                QVariantList update = values;
                update << newKey;
                exec(s.db, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(quoteName(s.db, quoteindex::table), sets.join(QStringLiteral(", ")), quoteName(s.db, quoteindex::XwQuoteID)),
                     update);
                // The existing proposal's lines are deleted so that the file's lines replace them
                // under the same key.
                exec(s.db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoteName(s.db, quotes::table), quoteName(s.db, quotes::XwQuoteID)), {newKey});
            }
            // The quote number is used only in log entries for rejected lines.
            const QString number = numberAt >= 0 && numberAt + 1 < pieces->size() ? pieces->at(numberAt + 1) : QString();
            readLinesFor(*oldKey, newKey, number);
            if (m_waiting.size() >= 500)
                writeLines();
            s.showCount(n, total);
        }
        // The last batch is flushed before the commit, so lines of the final proposals are
        // included.
        writeLines();
        tx.commit();
    } catch (const DbError& e) {
        m_lines.close();
        s.WriteLog(ImportSession::now() + e.description());
        throw;
    }
}

void PipeFileImport::writeLines()
{
    // Built once on the first call, from the quotes table's file columns in their order.
    static const QStringList names = [] {
        QStringList n;
        for (const db::Column* c : fileColumns(*db::findTable(db::quotes::table)))
            n << c->name;
        return n;
    }();
    db::insertRows(s.db, db::quotes::table, names, m_waiting);
    m_waiting.clear();
}

void PipeFileImport::readLinesFor(double oldKey, qint64 newKey, const QString& number)
{
    // A key not above the last one means the file can't be read on from here. After keys 10 and
    // 12, key 11 rewinds the file, and the scan skips lines below 11.
    if (m_linesStarted && oldKey <= m_lastKey) {
        m_lines.rewind();
        m_ahead = false;
        m_passedBad.clear();
    }
    m_linesStarted = true;
    m_lastKey = oldKey;
    auto logBad = [&](const QString& line) {
        // Every entry is counted, but only those beyond the ones an undone pass already wrote are
        // logged.
        if (++m_logged > m_quietLogs)
            s.WriteLog(QStringLiteral("This Line was not imported from QUOTES.TXT (Quote # ") + number + QStringLiteral(") - ") + kLineEnd + line);
    };
    for (const QString& bad : m_passedBad)
        logBad(bad);
    const auto columns = fileColumns(*db::findTable(db::quotes::table));
    auto take = [&](const QStringList& pieces) {
        QVariantList row = rowOf(columns, pieces);
        // The first file column holds the old key, and it is replaced by the proposal's key in
        // this database.
        row[0] = newKey;
        m_waiting << row;
    };
    // If the held line's key is above this proposal's key, this proposal has no lines and the held
    // line stays held. If it is equal, the line is taken. If it is below, the line is dropped.
    if (m_ahead) {
        if (m_aheadKey > oldKey)
            return;
        m_ahead = false;
        if (m_aheadKey == oldKey)
            take(m_aheadPieces);
    }
    QString line;
    while (m_lines.next(line)) {
        const auto pieces = parseParams(line, QLatin1Char('|'));
        // A line must split into exactly seven pieces; any other line is logged and remembered.
        if (!pieces || pieces->size() != 7) {
            logBad(line);
            m_passedBad << line;
            continue;
        }
        const std::optional<double> key = importvalues::number(pieces->at(1));
        if (!key)
            mismatch();
        // Lines whose key is below this proposal's belong to no proposal still to come, and are
        // passed over.
        if (*key < oldKey)
            continue;
        // The first line of a later proposal is held for the next call, and reading stops.
        if (*key > oldKey) {
            m_ahead = true;
            m_aheadKey = *key;
            m_aheadPieces = *pieces;
            return;
        }
        take(*pieces);
    }
}
