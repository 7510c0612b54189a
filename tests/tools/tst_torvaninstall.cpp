#include "TestMain.h"

#include "PasswordHash.h"
#include "db/Sql.h"

#include <QProcess>
#include <optional>

// Runs the real installation tool against a real database.
class tst_torvaninstall : public QObject
{
    Q_OBJECT

    struct Run
    {
        int status;
        QString out;
        QString err;
    };

    Run tool(const QStringList& args, const QString& input = {})
    {
        QProcess p;
        p.start(QString(XW_BIN_DIR) + "/torvaninstall", args);
        p.waitForStarted();
        p.write(input.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void createsSchemaAndAdminOnce()
    {
        TestDatabase bare(false);
        Run r = tool({"schema", bare.dsn()});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(r.out.contains("table Users"));
        r = tool({"schema", bare.dsn()});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("nothing changed"));

        r = tool({"admin", bare.dsn()}, "Sekret 1\n");
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(r.out.contains("admin created"));
        r = tool({"admin", bare.dsn()}, "other\n");
        QVERIFY(r.out.contains("unchanged"));

        {
            QSqlDatabase conn = bare.open("check");
            db::RecordSet rs = db::select(conn, db::sqlText(conn, "SELECT * FROM {Users} WHERE {login} = 'admin'"));
            QCOMPARE(rs.rowCount(), 1);
            for (const char* right : {"admin", "xwplus", "kelda", "zarn", "kirb"})
                QCOMPARE(rs.value(right).toInt(), 1);
            const QString stored = rs.text("password");
            QVERIFY(!stored.contains("Sekret", Qt::CaseInsensitive));
            QVERIFY(PasswordHash::verify(stored, "sekret 1"));
        }
        db::closeConnection("check");

        r = tool({"set-password", bare.dsn(), "admin"}, "changed\n");
        QVERIFY2(r.status == 0, qPrintable(r.err));
        {
            QSqlDatabase conn = bare.open("check");
            QVERIFY(PasswordHash::verify(
                db::scalar(conn, db::sqlText(conn, "SELECT {password} FROM {Users} WHERE {login} = 'admin'")).toString(),
                "CHANGED"));
        }
        db::closeConnection("check");
        r = tool({"set-password", bare.dsn(), "nobody"}, "x\n");
        QCOMPARE(r.status, 1);
        QVERIFY(!r.err.contains("x\n"));
    }

    void refusedConnectionsEndWithOneLine_data()
    {
        QTest::addColumn<QString>("dsn");
        QTest::newRow("unknown data source") << "no_such_dsn_here";
        QTest::newRow("unreachable database") << TestDatabase::unreachableDsn();
    }
    void refusedConnectionsEndWithOneLine()
    {
        QFETCH(QString, dsn);
        const Run r = tool({"schema", dsn});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.startsWith("torvaninstall: "));
        QCOMPARE(r.err.trimmed().count('\n'), 0);
    }

    void emptyAdminPasswordIsRefused()
    {
        TestDatabase tdb;
        const Run r = tool({"admin", tdb.dsn()}, "   \n");
        QCOMPARE(r.status, 1);
    }

    void accessCodeIsKeptAsAHashAndReplaced()
    {
        TestDatabase tdb;
        QCOMPARE(tool({"set-access-code", tdb.dsn()}, "  \n").status, 1);
        Run r = tool({"set-access-code", tdb.dsn()}, "Open Sesame\n");
        QVERIFY2(r.status == 0, qPrintable(r.err));
        r = tool({"set-access-code", tdb.dsn()}, "Second Code\n");
        QVERIFY2(r.status == 0, qPrintable(r.err));
        {
            QSqlDatabase conn = tdb.open("check");
            const db::RecordSet rs = db::select(conn, db::sqlText(conn, "SELECT {Code} FROM {Control}"));
            QCOMPARE(rs.rowCount(), 1);
            QVERIFY(!rs.text("Code").contains("Second", Qt::CaseInsensitive));
            QVERIFY(PasswordHash::verify(rs.text("Code"), "second code"));
        }
        db::closeConnection("check");
    }
};

XW_TEST_MAIN(tst_torvaninstall, true)
#include "tst_torvaninstall.moc"
