#include "TestMain.h"
#include "modDBFunctionsBrindlow.h"
#include "PasswordHash.h"
#include "db/DbError.h"

using namespace modDBFunctionsBrindlow;

class tst_modDBFunctionsBrindlow : public QObject
{
    Q_OBJECT
private slots:
    void splitCommandLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("three fields") << "a b c" << true << QStringList{"a b c", "a", "b", "c"};
        QTest::newRow("runs of blanks") << "  a   b  c " << true << QStringList{"a   b  c", "a", "b", "c"};
        QTest::newRow("one word") << "abc" << true << QStringList{"abc"};
        QTest::newRow("empty") << "" << false << QStringList{"untouched"};
        QTest::newRow("blanks") << "    " << false << QStringList{"untouched"};
        QTest::newRow("launcher line") << "ADMIN secret XwDsn" << true
                                       << QStringList{"ADMIN secret XwDsn", "ADMIN", "secret", "XwDsn"};
    }
    void splitCommandLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, result);
        QFETCH(QStringList, words);
        QStringList got{"untouched"};
        QCOMPARE(SplitCommandLine(line, got), result);
        QCOMPARE(got, words);
    }

    void rowVersionToHex()
    {
        const QByteArray bytes = QByteArray::fromHex("01020A0B1020A0FF");
        QCOMPARE(RowVersionToHex(bytes), QString("0x01020A0B1020A0FF"));
        QCOMPARE(RowVersionToHex(QByteArray(8, '\0')), QString("0x0000000000000000"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, RowVersionToHex(QVariant()));
        QVERIFY_THROWS_EXCEPTION(db::DbError, RowVersionToHex(QByteArray("abc")));
    }

    void passwordHash()
    {
        const QString stored = PasswordHash::hash("  Secret ");
        QVERIFY(!stored.contains("SECRET", Qt::CaseInsensitive));
        QVERIFY(PasswordHash::verify(stored, "secret"));
        QVERIFY(PasswordHash::verify(stored, " SECRET  "));
        QVERIFY(!PasswordHash::verify(stored, "secret2"));
        QVERIFY(!PasswordHash::verify(stored, ""));
        // A row without a password admits only an empty one.
        QVERIFY(PasswordHash::verify(QString(), "  "));
        QVERIFY(!PasswordHash::verify(QString(), "x"));
        QVERIFY(!PasswordHash::verify("not a hash", "not a hash"));
    }
};

XW_TEST_MAIN(tst_modDBFunctionsBrindlow, false)
#include "tst_modDBFunctionsBrindlow.moc"
