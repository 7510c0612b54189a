#pragma once
#include "CommaBlockReader.h"
#include "ImportRecord.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The test step of a comma-file import: the duplicate test of each record (for customers also
// their rates, which a customer's new rows replace), the rows of the database it finds, and
// those the import deletes in the current block. A block's keys are probed in one statement a
// test; the records of the block still to be written count too. Other writers are held off, so a
// table empty when the pass began holds only the rows the pass wrote: they are looked up here
// instead of in the database.
class ImportDuplicates
{
public:
    // conn: the connection, with nothing of the import waiting to be written.
    ImportDuplicates(const ImportTarget& target, const QStringList& layouts, ImportKind kind,
                     std::function<const QSqlDatabase&()> conn);

    // A key text as the probes compare it (keyEquals), and a number.
    static QString normText(const QString& text);
    static QString normNumber(double v);

    // Per test, the field whose keys a block's reading gathers for its probe.
    QList<CommaBlockReader::KeyField> keyFields() const;

    // A pass begins: which tests can go by the rows the pass writes.
    void startPass(const QSqlDatabase& db);
    // A block begins: what the last one probed and deleted is dropped, into garbage.
    void startBlock(std::vector<std::shared_ptr<const void>>& garbage);
    // The keys of a block read ahead, per test, probed at once.
    void probeAhead(const std::vector<QList<QPair<QString, QVariant>>>& keys);

    bool hasDuplicateTest() const { return !m_tests.empty(); }
    // Whether a test of this pass reads the database (else they all go by the rows it wrote).
    bool probes() const;
    bool replacesRates() const { return m_deleteRates; }
    // The test's duplicates of the record: rows of the database (ids) and records of the block
    // still to be written.
    enum class Test { Duplicate, Rates };
    void duplicatesOf(Test test, const ImportRecords& block, int record, QVector<qint64>& ids, QVector<int>& waiting);
    // Deletes them: the rows with the block's write, the records before they are written.
    void remove(Test test, ImportRecords& block, const QVector<qint64>& ids, const QVector<int>& waiting);
    // The record, to be written, counts for the records after it.
    void waitFor(int record, const ImportRow& row);
    // The rows of the block just written, for the tests that go by them.
    void remember(const ImportRecords& block);

    // Per target table: rows of the database deleted in this block.
    const QVector<QSet<qint64>>& deleted() const { return m_deleted; }

private:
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
        int layout = -1;  // the layout whose piece carries it, for probing ahead
        bool text = true; // compared as text, else as number
        QHash<QString, QVector<ProbeRow>> probed; // by normalized key; absent: not probed yet
        QHash<QString, QVector<int>> waiting;     // records of the block by normalized key
        bool known = false;                       // goes by the rows the pass wrote
        // The rows the pass wrote by normalized key: the first row of a key, and the others of
        // keys written more than once. Kept for every row written, so kept small.
        QHash<QString, qint64> written;
        QHash<QString, QVector<qint64>> writtenAgain;
        QSet<qint64> gone;                         // written, then deleted
    };
    KeyTest& testOf(Test test) { return test == Test::Duplicate ? m_tests.front() : m_tests.back(); }
    bool keyOf(const KeyTest& test, const ImportRow& row, QString& norm, QVariant& value) const;
    void probe(KeyTest& test, const QList<QPair<QString, QVariant>>& keys);

    const ImportTarget& m_target;
    std::function<const QSqlDatabase&()> m_conn;
    std::vector<KeyTest> m_tests; // the duplicate test, and for customers their rates
    bool m_deleteRates = false;
    int m_woNbr = -1, m_custNo = -1, m_woDate = -1; // the work orders' combined test
    QVector<QSet<qint64>> m_deleted;
};
