#pragma once
#include "CommaBlockReader.h"
#include "CommaLineParser.h"
#include "ImportDuplicates.h"
#include "ImportKeys.h"
#include "ImportRecord.h"
#include "ImportSession.h"
#include "ImportTarget.h"
#include "ImportWriters.h"
#include "clsArrayList.h"

#include "platform/MessageBoxes.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The import of one comma-delimited exchange file into its target tables: each line read into a
// new row of the file's query by its field layouts, given new keys, tested for duplicates
// and written. The file is one transaction; a record the database refuses is dropped alone.
//
// The target tables are held against other writers for the transaction. Lines go in blocks
// through the steps: read (CommaBlockReader), tested for duplicates (ImportDuplicates), given
// keys (ImportKeys), built into rows and written (ImportWriters). While a block is tested and
// written, the next is read from the file and its lines into rows on threads of their own; a
// line that needs the connection or an answer is read here. On PostgreSQL a block's rows are
// encoded in parts on threads of their own, and the block is written once the next one is tested;
// where the tests read no database, a block is tested on a thread of its own while the one before
// is written, up to a line that needs the connection, an answer or a message, and this thread only
// writes. Only the thread that runs the import uses the connection.
//
// No question waits while the file's transaction holds its locks: a question that comes up undoes
// the file, is asked through the session, and the file is read again with the answer (each
// question comes at most once per window); the lines that could not be written are told through
// the session, with their log entries, in the order of the lines once the transaction has ended.
class CommaFileImport
{
public:
    // mapping: the file's list, its source query and field layouts (read, not kept).
    CommaFileImport(ImportSession& session, clsArrayList& mapping);

    // The whole file of the session's folder; replace empties the target first. Returns false
    // when the file is missing (status and log say so). An error that ends the run is logged
    // and thrown as DbError, with nothing of the file kept.
    bool ImportFile(const QString& fileName, bool replace);

    // One line read into a new row; nothing when the line is to be skipped.
    std::optional<ImportRow> ImportLine(const QString& line);

    ~CommaFileImport();

    const ImportTarget& target() const { return m_target; }

private:
    CommaFileImport(ImportSession& session, const QString& select, const QStringList& layouts);

    void clearTarget();
    void pass(const QString& path, qint64 total, bool replace);
    // PostgreSQL: a block decided, its rows being encoded, what it deletes, and its records for a
    // refusal; the next block may be decided while it waits.
    struct Staged
    {
        std::optional<ImportWriters::BlockRows> rows; // none: nothing to write or delete
        QVector<QSet<qint64>> deleted;
        std::shared_ptr<const ImportRecords> block;
        qint64 lineNo = 0, settledTo = 0;

        // Moved only: the encodings under way are waited for, never copied.
        Staged() = default;
        Staged(Staged&&) = default;
        Staged& operator=(Staged&&) = default;
    };
    // Where deciding a block's lines stopped: the line to go on from, and whether its record is in
    // the block, not decided yet; the block staged when it was decided whole.
    struct Stop
    {
        qsizetype line = 0;
        bool undecided = false;
        std::optional<Staged> staged;
    };
    // Starts a block: what the last one left goes into garbage, and its keys are probed.
    void startBlock(CommaBlockReader::Block& block, std::vector<std::shared_ptr<const void>>& garbage);
    // Decides the block's lines from the stop on, here, telling the count line by line.
    void decideLines(CommaBlockReader::Block& block, const Stop& from, qint64 total);
    // The same beside the connection's thread (PostgreSQL, tests that read no database): stops at
    // the first line that needs the connection, an answer or a message, and tells no count.
    // refused: the lines refused so far; stageToo: the writers are made, the block is staged too.
    Stop decideBeside(CommaBlockReader::Block& block, const QSet<qint64>& refused, bool stageToo);
    // Whether a block read ahead may be decided beside.
    bool besideable(const CommaBlockReader::Block& block) const;
    // The answer to a question: the one given at this line in an earlier pass of the file, else
    // the person's.
    platform::Answer ask(const QString& text, const QString& title, int defaultButton);
    // A line's message and log entry, kept until the file's transaction has ended.
    struct Told
    {
        QString message;
        QString log;
        bool refused = false; // a record the database refused: also LBLERR, the log after the message
    };
    void tellLater(qint64 lineNo, Told told);
    // Tells what was kept for the lines up to this one; only with no transaction open.
    void tell(qint64 upTo);
    // Throws TransactionLost: the block that failed (the records, or the line when there are none)
    // is read again one record at a time, or its one record is refused.
    void transactionLost(const QString& description, const ImportRecords& block, qint64 lineNo);
    // beside: returns false, deciding nothing, where the record has a duplicate.
    bool decide(int record, bool beside = false);
    bool askDuplicate();
    // Writes the block, whose lines up to settledTo can tell nothing more once it is written.
    void flush(qint64 settledTo);
    // PostgreSQL: the block decided, made ready to write (its rows being encoded beside), and
    // counted for the next block's tests; touches no connection once the writers are made.
    Staged stage(qint64 settledTo);
    // Writes the block before, deletes the staged block's rows, and leaves its rows to be written
    // once the next block is tested and its rows are being encoded, or before anything else needs
    // the connection (settle()). A failure of theirs is met there as if met at once: the driver's
    // transaction is over either way and the file is read again.
    void commit(Staged staged);
    void settle();
    // The connection, with no rows of the import waiting to be written.
    const QSqlDatabase& conn();
    void replay();
    std::optional<ImportRow> readLine(const QString& line, const QStringList& pieces);
    // The row a line was read into; a line refused is kept to be told.
    std::optional<ImportRow> rowOf(CommaLineParser::Result read, const QString& line);
    void refused(const ImportRecord& record, const QString& description);
    QString dump(const ImportRow& row) const;
    void moveSequences();
    void resetBlock(std::vector<std::shared_ptr<const void>>& garbage);

    ImportSession& s;
    ImportTarget m_target;
    CommaLineParser m_parser;
    ImportKind m_kind = ImportKind::Other;
    ImportDuplicates m_duplicates;
    ImportKeys m_keys;
    CommaBlockReader m_reader;
    ImportWriters m_writers;
    ImportKeys::Counters m_blockStart;
    ImportRecords m_block;

    // A refused row ends the whole transaction on PostgreSQL (its driver rolls back on any
    // error), and a question undoes it, so the file is read again: the refused records left out,
    // the block that failed one record at a time, and what was told or asked before not told or
    // asked again.
    qint64 m_lineNo = 0;       // the line being read
    QSet<qint64> m_refused;    // lines whose record the database refused
    QHash<QPair<qint64, QString>, platform::Answer> m_answers; // by line and title: a line may ask both
    QMap<qint64, Told> m_told; // by line: what is still to be told
    qint64 m_toldTo = 0;       // the lines up to this one have been told
    qint64 m_settled = 0;      // the lines up to this one can tell nothing more
    qint64 m_slowFrom = -1, m_slowTo = -1;

    struct Writing
    {
        std::optional<ImportWriters::BlockRows> rows;
        qint64 settledTo = 0;
    };
    Writing m_writing;
    db::Backend m_backend = db::Backend::Other;

    // The blocks done with, freed by the thread that reads the next block: a block's many small
    // values freed here cost this thread as much as writing them.
    std::vector<std::shared_ptr<const void>> m_garbage;
};
