#pragma once
#include "ExchangeLineReader.h"
#include "ImportSession.h"

#include "db/Schema.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

// The pipe-delimited files that copy whole tables: "QUOTE.txt" into QUOTE, and the proposals,
// "QUOTEINDEX.txt" with their lines in "QUOTES.txt", each proposal under a new key. A file (the
// proposal pair together) is one transaction: an error ends the run with nothing of it kept.
class PipeFileImport
{
public:
    explicit PipeFileImport(ImportSession& session) : s(session) {}

    void ImportPipeTable(const QString& fileName, bool replace, const QString& tableName);
    void ImportXwQuotes(bool replace);

    // The columns a pipe file carries, in the table's order: all but the row version and QUOTEID.
    static std::vector<const db::Column*> fileColumns(const db::Table& table);
    // A piece in its column's type; an empty piece is Null but for text. Throws DbError.
    static QVariant pieceValue(const db::Column& column, const QString& piece);

private:
    // The values of a line's pieces for the columns (missing pieces Null).
    static QVariantList rowOf(const std::vector<const db::Column*>& columns, const QStringList& pieces, int skip = -1);
    void quotesPass(bool replace);
    void readLinesFor(double oldKey, qint64 newKey, const QString& number);
    void writeLines();

    ImportSession& s;
    // "QUOTES.txt", read beside the proposals: both files ascend by the old key, so one pass
    // serves them all, unless a proposal's key is not above the one before.
    ExchangeLineReader m_lines;
    bool m_linesStarted = false;
    double m_lastKey = 0;
    bool m_ahead = false; // a line of a later proposal was read
    double m_aheadKey = 0;
    QStringList m_aheadPieces;
    QStringList m_passedBad; // lines without six pieces already passed
    QList<QVariantList> m_waiting; // lines to insert
    qint64 m_logged = 0;     // log entries of this reading of the pair
    qint64 m_quietLogs = 0;  // entries an undone reading wrote already
};
