// Transactions on one connection nest: a step that opens its own transaction inside a larger
// change neither commits that change early nor lets it commit after the step failed.
#include "TestMain.h"

#include "db/DbError.h"
#include "db/SeriesCodeTable.h"
#include "db/Sql.h"

#include <optional>

namespace sc = db::tblseriescode;

// init gives each test a fresh TestDatabase and cleanup closes both connections, so no rows carry
// over from one test to the next.
class tst_transaction : public QObject
{
    Q_OBJECT

    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;

    // Goes through m_db, so the row joins whatever transaction is open on that connection.
    void write(const QString& code)
    {
        db::exec(m_db, db::sqlText(m_db, "INSERT INTO {tblSeriesCode} ({SeriesCode}) VALUES (?)"), {code});
    }
    // What another workstation sees.
    QStringList committed()
    {
        // A second connection does not share m_db's transaction and sees only committed rows.
        QSqlDatabase other = m_tdb->open("other");
        const db::RecordSet rs = db::select(other, db::sqlText(other, "SELECT {SeriesCode} FROM {tblSeriesCode} ORDER BY {SeriesCode}"));
        QStringList codes;
        for (int r = 0; r < rs.rowCount(); ++r)
            codes << rs.value(r, sc::SeriesCode).toString();
        return codes;
    }

private slots:
    void init()
    {
        m_tdb.emplace();
        m_db = m_tdb->open();
    }
    void cleanup()
    {
        m_db = QSqlDatabase();
        db::closeConnection();
        db::closeConnection("other");
        m_tdb.reset();
    }

    void innerCommitLeavesTheCommitToTheOuter()
    {
        {
            db::Transaction outer(m_db);
            write("A");
            {
                db::Transaction inner(m_db);
                write("B");
                inner.commit();
            }
            // Even after inner.commit(), nothing is visible elsewhere: only the outermost commit
            // writes.
            QCOMPARE(committed(), QStringList());
            write("C");
        } // the outer one rolls back
        // A, B and C are all rolled back, B included, even though its own transaction committed.
        QCOMPARE(committed(), QStringList());

        db::Transaction outer(m_db);
        write("A");
        {
            db::Transaction inner(m_db);
            write("B");
            inner.commit();
        }
        outer.commit();
        QCOMPARE(committed(), (QStringList{"A", "B"}));
    }

    void innerRollbackUndoesTheOuter()
    {
        {
            db::Transaction outer(m_db);
            write("A");
            {
                db::Transaction inner(m_db);
                write("B");
            } // left without commit
            // The inner transaction left without a commit marks the whole change as failed, so the
            // outer commit throws instead of keeping A.
            QVERIFY_THROWS_EXCEPTION(db::DbError, outer.commit());
        }
        QCOMPARE(committed(), QStringList());
        // The connection starts afresh.
        db::Transaction next(m_db);
        write("D");
        next.commit();
        // Only D shows, so the failed change left nothing behind.
        QCOMPARE(committed(), QStringList{"D"});
    }
};

XW_TEST_MAIN(tst_transaction, true)
#include "tst_transaction.moc"
