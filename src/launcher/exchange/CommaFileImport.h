#pragma once
#include "CommaLineParser.h"
#include "ImportSession.h"
#include "clsArrayList.h"
#include "ImportTarget.h"

#include "platform/MessageBoxes.h"

#include "db/BulkInsert.h"
class ExchangeLineReader;

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <future>
#include <memory>
#include <optional>
#include <vector>

// The import of one comma-delimited exchange file into its target tables: each line read into a
// new row of the file's query by its field layouts, given new keys, tested for duplicates
// and written. The file is one transaction; a record the database refuses is dropped alone.
//
// The target tables are held against other writers for the transaction. Lines are handled in
// blocks: the duplicate probes of a block go to the database as one statement, the rows as
// multi-row inserts; the probes also see the rows still waiting in the block. A table that was
// empty holds only what the file wrote, so its probes look there instead. While a block is tested
// and written, the next is read from the file and its lines into rows on threads of their own; a
// line that needs the connection or an answer is read here. On PostgreSQL a block is written on a
// thread of its own while the next one is tested.
//
// No message box waits while the file's transaction holds its locks: a question that comes up
// undoes the file, is asked, and the file is read again with the answer (each question comes at
// most once per window); the messages of lines that could not be written, with their log
// entries, are shown in the order of the lines once the transaction has ended.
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
    enum class Kind { WorkOrders, Customers, Other };
    struct ProbeRow
    {
        qint64 id = 0;
        QVariant custNo; // work orders: their CustNo and WODate
        QVariant woDate;
    };
    // A duplicate test: a column of one target table, its rows found by a key value.
    struct KeyTest
    {
        int table = 0;
        int field = -1;   // the row's field that holds the key
        int layout = -1;    // the layout whose piece carries it, for probing ahead
        bool text = true; // compared as text, else as number
        QHash<QString, QVector<ProbeRow>> probed; // by normalized key; absent: not probed yet
        QHash<QString, QVector<int>> waiting;     // records of the block by normalized key
        // Other writers are held off, so a table empty when the pass began holds only the rows
        // the pass wrote: they are looked up here instead of in the database.
        bool known = false;
        QHash<QString, QVector<ProbeRow>> written; // by normalized key
        QSet<qint64> gone;                         // written, then deleted
    };
    struct Record
    {
        qint64 lineNo = 0;
        QString line;
        ImportRow row;
        bool write = false;
        QVector<bool> alive; // per table: its row still to be inserted
    };
    struct Counters
    {
        qint64 key = 0, summary = 0, rate = 0;
    };

    // What a block read ahead goes by, as it stood when its reading began.
    struct Rules
    {
        int amountMode = 0, amountAnswer = 0; // the amounts rule its lines are read under
        qint64 slowFrom = -1, slowTo = -1;    // the lines read one at a time
    };
    // A block of lines read ahead: split, its keys to probe, and its lines read into rows.
    struct Ahead
    {
        qint64 first = 1; // the number of its first line
        Rules rules;
        QStringList lines;
        QList<QStringList> pieces;
        std::vector<QList<QPair<QString, QVariant>>> keys; // per test: the block's distinct keys
        // Per line: what reading it gave, or nothing where it is read again here.
        QVector<std::optional<CommaLineParser::Result>> read;
    };

    void clearTarget();
    void startKeys();
    // Which tests can go by the rows the pass writes.
    void startTests();
    // The rows of the block just written, for the tests that go by them.
    void remember();
    void pass(const QString& path, qint64 total, bool replace);
    // Touches neither the connection nor what the tests and writes change: runs beside them.
    Ahead readAhead(ExchangeLineReader& reader, qint64 first, Rules rules) const;
    void processBlock(Ahead& block, qint64 total);
    // The answer to a question: the one given at this line in an earlier pass of the file, else
    // the person's.
    platform::Answer ask(const QString& text, const QString& title, int defaultButton);
    // A line's message and log entry, kept until the file's transaction has ended.
    struct Told
    {
        QString message;
        QString log;
        bool refused = false; // a record the database refused: also LBLERR, the log after the box
    };
    void tellLater(qint64 lineNo, Told told);
    // Shows what was kept for the lines up to this one; only with no transaction open.
    void tell(qint64 upTo);
    // Throws TransactionLost: the block that failed (the records, or the line when there are none)
    // is read again one record at a time, or its one record is refused.
    void transactionLost(const QString& description, const QVector<Record>& block, qint64 lineNo);
    void decide(int record);
    bool keyOf(const KeyTest& test, const ImportRow& row, QString& norm, QVariant& value) const;
    void probe(KeyTest& test, const QList<QPair<QString, QVariant>>& keys);
    void duplicatesOf(KeyTest& test, int record, QVector<qint64>& ids, QVector<int>& waiting);
    void remove(KeyTest& test, const QVector<qint64>& ids, const QVector<int>& waiting);
    bool askDuplicate();
    void freeKeys(int record, const QVector<qint64>& ids, const QVector<int>& waiting);
    void assignKeys(ImportRow& row);
    // Writes the block, whose lines up to settledTo can tell nothing more once it is written.
    void flush(qint64 settledTo);
    // PostgreSQL: the block's rows go on a thread of their own while the next block is read and
    // tested; settle() waits for them. A failure of theirs is met there as if met at once: the
    // driver's transaction is over either way and the file is read again.
    struct BlockRows;
    void writeBehind(BlockRows rows, qint64 settledTo);
    void settle();
    // The connection, with no write of the import under way.
    const QSqlDatabase& conn();
    void replay();
    void deleteRows();
    void makeWriters();
    // A block's rows as its tables' inserts take them, in parts; only the writes touch the
    // connection.
    struct BlockRows
    {
        struct Part
        {
            int table;
            QVector<int> records;
            bool bulk; // else as VALUES lists: too few rows for the bulk insert to pay
        };
        std::shared_ptr<const QVector<Record>> block;
        QList<Part> parts;
        std::vector<std::future<QList<db::BulkInsert::Statement>>> statements; // per part
    };
    BlockRows makeRows(std::shared_ptr<const QVector<Record>> block) const;
    QList<QVariantList> rowsOf(const QVector<Record>& block, const BlockRows::Part& part) const;
    void insertRows(BlockRows& rows) const;
    std::optional<ImportRow> readLine(const QString& line, const QStringList& pieces);
    // The row a line was read into; a line refused is kept to be told.
    std::optional<ImportRow> rowOf(CommaLineParser::Result read, const QString& line);
    void refused(const Record& record, const QString& description);
    QString dump(const ImportRow& row) const;
    void moveSequences();
    void resetBlock();

    // Per target table: its columns, the row's field for each (-1: none), the values of the
    // columns the file leaves unset, and its bulk writer.
    struct Writer
    {
        QStringList columns;
        QVector<int> fields;
        QVariantList defaults;
        std::unique_ptr<db::BulkInsert> bulk;
    };
    std::vector<Writer> m_writers;

    ImportSession& s;
    ImportTarget m_target;
    CommaLineParser m_parser;
    QStringList m_layouts;
    Kind m_kind = Kind::Other;
    std::vector<KeyTest> m_tests; // the duplicate test, and for customers their rates
    bool m_deleteRates = false;
    int m_woNbr = -1, m_custNo = -1, m_woDate = -1; // the work orders' combined test
    Counters m_next, m_blockStart;
    QVector<Record> m_block;
    QVector<QSet<qint64>> m_deleted; // per table: rows of the database deleted in this block

    int m_keyField = -1; // the row's field of the main table's key

    // A refused row ends the whole transaction on PostgreSQL (its driver rolls back on any
    // error), and a question undoes it, so the file is read again: the refused records left out,
    // the block that failed one record at a time, and what was told or asked before not told or
    // asked again.
    qint64 m_lineNo = 0;       // the line being read
    QSet<qint64> m_refused;    // lines whose record the database refused
    QHash<QPair<qint64, QString>, platform::Answer> m_answers; // by line and title: a line may ask both
    QMap<qint64, Told> m_told; // by line: what is still to be shown
    qint64 m_toldTo = 0;       // the lines up to this one have been told
    qint64 m_settled = 0;      // the lines up to this one can tell nothing more
    qint64 m_slowFrom = -1, m_slowTo = -1;

    struct Writing
    {
        std::future<std::optional<QString>> refusal; // the database's, when it refused a row
        std::shared_ptr<const QVector<Record>> block;
        qint64 settledTo = 0;
    };
    Writing m_writing;

    // The blocks done with, freed by the thread that reads the next block: a block's many small
    // values freed here cost this thread as much as writing them.
    std::vector<std::shared_ptr<const void>> m_garbage;
};
