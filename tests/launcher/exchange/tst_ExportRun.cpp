/*
 * Runs ExportRun against a test database filled once by fillExchangeData and checks the bytes it
 * writes into an Import_Export folder, as the importing side reads them. init gives each test new
 * fakes with a fixed clock, so logged timestamps can be compared exactly, plus a fresh temporary
 * folder with a data folder inside it; cleanup undoes these in reverse. The helpers read files and
 * the log back, and split files at carriage return plus line feed. Messages a run returns are
 * shown through platform::msgBoxes and land in the fakes, where tests count them.
 */
#include "TestMain.h"

#include "ExchangeFixture.h"
#include "ExportFormat.h"
#include "ExportRun.h"

#include "db/RecordSet.h"
#include "db/Sql.h"
#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"
#include "platform/ProgramTitle.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

using namespace exchangefixture;
using Mode = ExportRun::Mode;

// The export's files as another installation reads them: text forms, cleaning, code page, line
// ends, the order of lines, the pipe files, Append and Replace, and what a failing file leaves.
class tst_ExportRun : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    // Connection from m_tdb shared by every test; it is cleared before the database is closed.
    QSqlDatabase m_conn;
    // Made anew in init and dropped in cleanup, so captured boxes and the set clock never carry
    // over between tests.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // Each test's own folder; resetting it in cleanup removes every file the export wrote.
    std::unique_ptr<QTemporaryDir> m_dir;

    // The sixteen files that a run with all five boxes ticked writes: first thirteen comma files
    // with mapping lists, then the three pipe files of quotes.
    const QStringList kAllFiles = {"Cust.txt", "Contact.txt", "Deptment.txt", "Dept.txt", "App.txt", "Tech.txt",
                                   "Truck.txt", "Att.txt", "Warr.txt", "WO.txt", "WORate.txt", "WOparts.txt",
                                   "JobCode.txt", "QUOTE.txt", "QUOTEINDEX.txt", "QUOTES.txt"};
    const QStringList kEntryFiles = {"Contact.txt", "Deptment.txt", "App.txt", "Tech.txt", "Dept.txt",
                                     "Att.txt", "Warr.txt", "WOparts.txt", "JobCode.txt"};

    // Only this folder is created in init; missingFolder points a run at a path that does not
    // exist.
    QString folder() const { return m_dir->filePath("Import_Export"); }
    QString path(const QString& name) const { return QDir(folder()).filePath(name); }
    QByteArray file(const QString& name) const { return readBytes(path(name)); }
    QByteArray log() const { return readBytes(ExportRun::logPath()); }
    // Lines as the reader takes them: ended by carriage return and line feed.
    QList<QByteArray> lines(const QString& name) const
    {
        QList<QByteArray> out;
        const QByteArray all = file(name);
        // Each step starts past the two-byte end, so a final CRLF gives no empty last line: the
        // six bytes "a\r\nb\r\n" yield "a" (start becomes 3) and "b" (start becomes 6, the size).
        // A lone line feed stays inside its line.
        for (qsizetype start = 0, end; start < all.size(); start = end + 2) {
            end = all.indexOf("\r\n", start);
            if (end < 0)
                end = all.size();
            out << all.mid(start, end - start);
        }
        return out;
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A new ExportRun per call writes one file from its mapping list; the name must be one that
    // exchangeFile knows, since its result is used without a check.
    bool exportFile(const QString& name, Mode mode, ExportRun::View view = {})
    {
        ExportRun run(m_conn, folder(), view);
        return run.ExportFile(basAutoMappings::exchangeFile(name)->map(), name, mode);
    }
    void exec(const QString& sql, const QVariantList& params = {}) { db::exec(m_conn, db::sqlText(m_conn, sql), params); }

private slots:
    void initTestCase()
    {
        // missingFolder expects this title on its message boxes.
        platform::setProgramTitle("TorvanSuite");
        m_tdb = std::make_unique<TestDatabase>();
        m_conn = m_tdb->open();
        // Filled once; tests that change rows restore them, so the golden files keep matching.
        fillExchangeData(m_conn);
    }

    void init()
    {
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        // The expected log lines begin with this moment, written as M/D/YYYY h:mm:ss AM/PM.
        m_fakes->clock.set(QDateTime(QDate(2026, 12, 14), QTime(13, 5, 3)));
        m_dir = std::make_unique<QTemporaryDir>();
        QDir(m_dir->path()).mkpath("Import_Export");
        // The data folder lies in this test's temporary directory and is cleared in cleanup before
        // the directory goes.
        platform::setDataFolder(m_dir->filePath("data"));
    }

    void cleanup()
    {
        platform::setDataFolder({});
        m_dir.reset();
        m_fakes.reset();
    }

    void cleanupTestCase()
    {
        m_conn = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    void textForms_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const QVariant nullText(QMetaType::fromType<QString>());
        const QVariant nullNumber(QMetaType::fromType<double>());
        const QVariant nullDate(QMetaType::fromType<QDateTime>());
        const QDateTime march5(QDate(2004, 3, 5), QTime(0, 0));
        const QDateTime nov24(QDate(1998, 11, 24), QTime(14, 5));
        // Day zero with and without a time: D8 turns it into "01/01/01", and D10 writes the time
        // alone.
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        const QDateTime zeroWithTime(QDate(1899, 12, 30), QTime(14, 5));
        QTest::newRow("A null") << "V,9,A" << nullText << "";
        // Comma, apostrophe, double quote, backquote and carriage return each become a blank, then
        // the outer blanks are trimmed, so this value gives "a b c d e f".
        QTest::newRow("A trimmed and blanked") << "V,9,A" << QVariant(" a,b'c\"d`e\rf ") << "a b c d e f";
        QTest::newRow("A number") << "V,3,A" << QVariant(12.5) << "12.5";
        // N writes a plain decimal without grouping or trailing zeros, and a null as 0.
        QTest::newRow("N null") << "V,9,N" << nullNumber << "0";
        QTest::newRow("N whole") << "V,9,N" << QVariant(45.0) << "45";
        QTest::newRow("N fraction") << "V,9,N" << QVariant(12.35) << "12.35";
        QTest::newRow("N large, no grouping") << "V,9,N" << QVariant(1234567.5) << "1234567.5";
        QTest::newRow("N small") << "V,9,N" << QVariant(0.0001) << "0.0001";
        QTest::newRow("N negative") << "V,9,N" << QVariant(-3.25) << "-3.25";
        QTest::newRow("N integer") << "V,9,N" << QVariant(qlonglong(1500)) << "1500";
        // A null UNID takes the value of worec1_WOId in the same row, 17 here.
        QTest::newRow("N UNID null: the work order's key") << "UNID,10,N" << nullNumber << "17";
        // D8 is M/D/YY without padding and drops any time; a null gives 1/1/00, and a text date is
        // parsed, so "12/31/1999" becomes 12/31/99.
        QTest::newRow("D8 null") << "V,8,D" << nullDate << "1/1/00";
        QTest::newRow("D8 date") << "V,8,D" << QVariant(march5) << "3/5/04";
        QTest::newRow("D8 time dropped") << "V,8,D" << QVariant(nov24) << "11/24/98";
        QTest::newRow("D8 zero date") << "V,8,D" << QVariant(zero) << "01/01/01";
        QTest::newRow("D8 time on the zero day") << "V,8,D" << QVariant(zeroWithTime) << "01/01/01";
        QTest::newRow("D8 text date") << "V,8,D" << QVariant("12/31/1999") << "12/31/99";
        QTest::newRow("D10 null") << "V,10,D" << nullDate << "1/1/00";
        // D10 is M/D/YYYY and adds h:mm:ss AM/PM only when the time is not midnight; the year is
        // padded to four digits, as in 1/2/0999.
        QTest::newRow("D10 date") << "V,10,D" << QVariant(march5) << "3/5/2004";
        QTest::newRow("D10 with time") << "V,10,D" << QVariant(nov24) << "11/24/1998 2:05:00 PM";
        QTest::newRow("D10 noon") << "V,10,D" << QVariant(QDateTime(QDate(2004, 3, 5), QTime(12, 30, 9))) << "3/5/2004 12:30:09 PM";
        QTest::newRow("D10 just after midnight") << "V,10,D" << QVariant(QDateTime(QDate(2004, 3, 5), QTime(0, 0, 1)))
                                                 << "3/5/2004 12:00:01 AM";
        QTest::newRow("D10 year of three digits") << "V,10,D" << QVariant(QDateTime(QDate(999, 1, 2), QTime(23, 59, 59)))
                                                  << "1/2/0999 11:59:59 PM";
        QTest::newRow("D10 zero date") << "V,10,D" << QVariant(zero) << "12:00:00 AM";
        QTest::newRow("D10 time on the zero day") << "V,10,D" << QVariant(zeroWithTime) << "2:05:00 PM";
        // B is True for any non-zero value, -1 included, and False for zero or null.
        QTest::newRow("B null") << "V,5,B" << QVariant(QMetaType::fromType<int>()) << "False";
        QTest::newRow("B one") << "V,5,B" << QVariant(1) << "True";
        QTest::newRow("B minus one") << "V,5,B" << QVariant(-1) << "True";
        QTest::newRow("B zero") << "V,5,B" << QVariant(0) << "False";
        QTest::newRow("B bool") << "V,5,B" << QVariant(true) << "True";
    }

    void textForms()
    {
        QFETCH(QString, layout);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // Column V holds the value and worec1_WOId the key 17; the last two arguments, 0 and 1,
        // are the positions of those columns in this record set.
        const db::RecordSet rows({"V", "worec1_WOId"}, {{value, 17}});
        ExportRun run(m_conn, folder());
        const basAutoMappings::FieldLayout f = basAutoMappings::parseFieldLayout(layout);
        QCOMPARE(ExportFormat::CleanData2(run.FormatExportField(f, false, rows, 0, 0, 1)), expected);
    }

    void missingColumn_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("expected");
        QTest::newRow("A") << "Gone,9,A" << "";
        QTest::newRow("N") << "Gone,9,N" << "0";
        QTest::newRow("D") << "Gone,8,D" << "";
        QTest::newRow("B") << "Gone,5,B" << "False";
    }

    void missingColumn()
    {
        QFETCH(QString, layout);
        const db::RecordSet rows({"V"}, {{1}});
        ExportRun run(m_conn, folder());
        // With -1 for both positions and no such column, each type gives its empty form: blank for
        // A and D, 0 for N and False for B, whereas a null D8 gives 1/1/00.
        QTEST(run.FormatExportField(basAutoMappings::parseFieldLayout(layout), false, rows, 0, -1, -1), "expected");
    }

    // Every file of every group, compared byte for byte with the files the other installation
    // reads; the same bytes from both backends.
    void goldenFiles()
    {
        ExportRun run(m_conn, folder());
        // With all five boxes ticked, no message the run returns may become a box.
        platform::msgBoxes(run.run({true, true, true, true, true}, kEntryFiles, Mode::Replace));
        QCOMPARE(m_fakes->messages.boxes().size(), 0);
        QStringList differ;
        // Only the files that differ are written here, so they can be inspected.
        const QDir actual(QDir::temp().filePath("exchange-golden-actual"));
        for (const QString& name : kAllFiles) {
            const QByteArray got = file(name);
            if (got != readBytes(QDir(EXCHANGE_GOLDEN_DIR).filePath(name))) {
                differ << name;
                actual.mkpath(".");
                QFile out(actual.filePath(name));
                if (out.open(QIODevice::WriteOnly))
                    out.write(got);
            }
        }
        QVERIFY2(differ.isEmpty(), qPrintable("differ (written to " + actual.path() + "): " + differ.join(' ')));
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), kAllFiles.size()); // nothing left beside them
        // A run without errors or substituted characters writes nothing to the log.
        QVERIFY(log().isEmpty());
    }

    // What the other side relies on when it splits a line.
    void linesKeepTheirFields()
    {
        ExportRun run(m_conn, folder());
        // The two pipe boxes are off; only the thirteen comma files are checked here.
        platform::msgBoxes(run.run({true, true, true, false, false}, kEntryFiles, Mode::Replace));
        for (const QString& name : kAllFiles.mid(0, 13)) {
            // Item 0 of a mapping list is the query, so a file with n fields must have n - 1
            // commas on every line; a comma left in a value would shift every field after it.
            const int fields = basAutoMappings::exchangeFile(name)->map().Count() - 1;
            // Each file must end with CRLF, so its last line ends like the others.
            QVERIFY2(file(name).endsWith("\r\n"), qPrintable(name));
            for (const QByteArray& line : lines(name))
                QVERIFY2(line.count(',') == fields - 1, qPrintable(name + ": " + line));
        }
        const QList<QByteArray> customers = lines("Cust.txt");
        QCOMPARE(customers.size(), 4); // two rate rows, one, none
        for (int i = 0; i < 4; ++i)
            QVERIFY(customers[i].startsWith(QList<QByteArray>{"C100,", "C100,", "C200,", "C300,"}[i]));
        QVERIFY(customers[0].contains(",50,0,0,")); // rate key 2 before 4
        QVERIFY(customers[0].endsWith(",Line one \nLine two")); // the line feed of a value stays
        const QList<QByteArray> workOrders = lines("WO.txt");
        QCOMPARE(workOrders.size(), 3); // two summaries, one, none
        QVERIFY(workOrders[0].startsWith("W-1,") && workOrders[1].startsWith("W-1,") && workOrders[2].startsWith("W-2,"));
        QVERIFY(workOrders[2].endsWith(",65,2")); // Null unid goes out as the work order's key
        QVERIFY(lines("WOparts.txt")[1].startsWith("567348,0099999,")); // its work order is gone
        QVERIFY(lines("WORate.txt")[1].startsWith("567348,45,1,45,"));
    }

    void pipeRows()
    {
        ExportRun run(m_conn, folder());
        // Only the two quote boxes and no entry files, so only the pipe files are written.
        platform::msgBoxes(run.run({false, false, false, true, true}, {}, Mode::Replace));
        const QList<QByteArray> quotes = lines("QUOTE.txt");
        QCOMPARE(quotes.size(), 2);
        QCOMPARE(quotes[0].count('|'), 24); // every column but the database's key
        // Empty values leave nothing between their pipes, as in "1000||".
        QVERIFY(quotes[0].startsWith("Z-1|C100|FG25|36|1000||"));
        QVERIFY(quotes[0].endsWith("|3/5/2004 2:05:00 PM"));
        QVERIFY(quotes[1].startsWith("Z-2|C200|a|b|")); // kept as it is
        QVERIFY(quotes[1].endsWith("|"));               // Null last column: nothing after the last "|"
        // QUOTES.txt keeps a "|" and a CRLF inside its values as they are, and ends each row with
        // CRLF.
        QCOMPARE(file("QUOTES.txt"), QByteArray("3|1||Truck: FG25 | SN-1||\r\n3|2|0012345|two\r\nlines|2|10\r\n"));
        // QUOTEINDEX.txt is one pipe-separated record of 14 values; the comma in "Acme, Inc." is
        // kept.
        const QList<QByteArray> index = file("QUOTEINDEX.txt").split('|');
        QCOMPARE(index.size(), 14);
        QCOMPARE(index[1], QByteArray("266000001"));
        QCOMPARE(index[6], QByteArray("3"));
        QCOMPARE(index[7], QByteArray("Acme, Inc."));
    }

    void cleaningAndCodePage()
    {
        // Contact 50 carries a CRLF, three characters the exchange code page has, and two it
        // lacks.
        exec("INSERT INTO {tblContacts} ({ContactID}, {CustNo}, {ContactLast}, {ContactFirst}, {ContactTitle}) "
             "VALUES (?, ?, ?, ?, ?)",
             {50, "C9", QString::fromUtf8("two\r\nlines"), QString::fromUtf8("é’€"), QString::fromUtf8("Ω x ✓")});
        const bool ok = exportFile("Contact.txt", Mode::Replace);
        exec("DELETE FROM {tblContacts} WHERE {ContactID} = ?", {50});
        QVERIFY(ok);
        // The line feed of a value stays: the reader ends a line at its carriage return only.
        const QByteArray last("C9,two \nlines,\xE9\x92\x80,? x ?,,,,\r\n");
        QVERIFY2(file("Contact.txt").endsWith(last), file("Contact.txt").constData());
        // The substitutions are counted, and the note names the file's full path after the fixed
        // timestamp.
        QCOMPARE(log(), QByteArray("12/14/2026 1:05:03 PM :   2 characters outside the code page of the exchange "
                                   "files were written as \"?\" in ")
                            + path("Contact.txt").toUtf8() + "\r\n");
    }

    // A file of several pages, each formatted while the next is read, comes out whole and in order.
    void severalPages()
    {
        QVERIFY(exportFile("Contact.txt", Mode::Replace));
        const QList<QByteArray> before = lines("Contact.txt");
        QList<QVariantList> added;
        // 2500 extra contacts, numbered P00000 to P02499, so the read spans several pages.
        for (int i = 0; i < 2500; ++i)
            added.append({100000 + i, QString("P%1").arg(i, 5, 10, QChar('0')), QString("Last %1").arg(i)});
        {
            // One transaction, so the 2500 inserts commit together.
            db::Transaction tx(m_conn);
            db::insertRows(m_conn, "tblContacts", {"ContactID", "CustNo", "ContactLast"}, added);
            tx.commit();
        }
        qint64 shown = 0;
        ExportRun::View view;
        // Progress must never go back, and any report past row 0 must carry the full row count;
        // the last report is checked below.
        view.record = [&](qint64 row, qint64 rows) {
            QVERIFY(row >= shown && (row == 0 || rows == before.size() + 2500));
            shown = row;
        };
        const bool ok = exportFile("Contact.txt", Mode::Replace, view);
        // The added rows are removed before the assertions, so a failure cannot leave them for
        // later tests.
        exec("DELETE FROM {tblContacts} WHERE {ContactID} >= ?", {100000});
        QVERIFY(ok);
        QCOMPARE(shown, qint64(before.size() + 2500));
        const QList<QByteArray> after = lines("Contact.txt");
        QCOMPARE(after.size(), before.size() + 2500);
        // The earlier lines must stay first and unchanged, followed by the new ones in number
        // order.
        QCOMPARE(after.mid(0, before.size()), before);
        for (int i = 0; i < 2500; ++i)
            QCOMPARE(after[before.size() + i], QString("P%1,Last %2,,,,,,").arg(i, 5, 10, QChar('0')).arg(i).toLatin1());
    }

    void appendAndReplace()
    {
        QVERIFY(exportFile("JobCode.txt", Mode::Append));
        QVERIFY(exportFile("JobCode.txt", Mode::Append));
        // Append adds to what is there, so two runs give the single job code twice.
        QCOMPARE(file("JobCode.txt"), QByteArray("PM250,250 hour service\r\nPM250,250 hour service\r\n"));
        QVERIFY(exportFile("JobCode.txt", Mode::Replace));
        QCOMPARE(file("JobCode.txt"), QByteArray("PM250,250 hour service\r\n"));
    }

    void emptyTable_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QByteArray>("expected");
        // An empty table still leaves a file: Replace empties or creates it, and Append keeps the
        // old content or creates an empty file.
        QTest::newRow("Replace empties the file") << true << true << QByteArray();
        QTest::newRow("Replace makes an empty file") << true << false << QByteArray();
        QTest::newRow("Append leaves the file") << false << true << QByteArray("old\r\n");
        QTest::newRow("Append makes an empty file") << false << false << QByteArray();
    }

    void emptyTable()
    {
        QFETCH(bool, replace);
        QFETCH(bool, existing);
        if (existing)
            write("App.txt", "old\r\n");
        // The table is emptied for the run, and its row is put back before the assertions, which
        // may return early.
        exec("DELETE FROM {tblApplications}");
        const bool ok = exportFile("App.txt", replace ? Mode::Replace : Mode::Append);
        exec("INSERT INTO {tblApplications} ({ApplicationID}, {ApplicationName}) VALUES (0, 'Warehouse')");
        QVERIFY(ok);
        QVERIFY(QFile::exists(path("App.txt")));
        QTEST(file("App.txt"), "expected");
    }

    void noBoxTicked()
    {
        QStringList shown;
        // Only a message callback is given; it records each text the run shows.
        ExportRun run(m_conn, folder(), {[&](const QString& t) { shown << t; }, {}});
        platform::msgBoxes(run.run({}, {}, Mode::Replace));
        // With nothing ticked, the run only reports completion and writes no file.
        QCOMPARE(shown, QStringList{"Export Complete"});
        QVERIFY(QDir(folder()).isEmpty());
    }

    void missingFolder()
    {
        ExportRun run(m_conn, m_dir->filePath("not there"));
        platform::msgBoxes(run.run({true, true, true, true, true}, kEntryFiles, Mode::Replace));
        // Each of the sixteen files fails on its own, so there is one box per file, and the folder
        // is not created.
        QCOMPARE(m_fakes->messages.boxes().size(), kAllFiles.size());
        QCOMPARE(m_fakes->messages.texts().first(),
                 "An error had occured during Export. The error is as follows : Path not found");
        QCOMPARE(m_fakes->messages.boxes().first().title, QString("TorvanSuite"));
        QVERIFY(!QDir(m_dir->filePath("not there")).exists());
        QCOMPARE(log().count("Error occured on above record"), kAllFiles.size());
        // A log entry holds the timestamp, a blank record line, the marker and then the error
        // text.
        QVERIFY(log().startsWith("12/14/2026 1:05:03 PM :   \r\nError occured on above record\r\nPath not found\r\n"));
    }

    // A file that fails part way is left as it was, and the run goes on with the next file.
    void failingStepKeepsTheFile_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("Replace") << true;
        QTest::newRow("Append") << false;
    }

    void failingStepKeepsTheFile()
    {
        QFETCH(bool, replace);
        write("Cust.txt", "old\r\n");
        QStringList shown;
        ExportRun::View view;
        view.message = [&](const QString& t) { shown << t; };
        view.record = [&](qint64 row, qint64 rows) {
            // Throws once the last row of Cust.txt is reported, so every row has been formatted
            // but the file is not finished; rows > 0 keeps an empty table from throwing.
            if (shown.last().endsWith("Cust.txt") && row == rows && rows > 0)
                throw std::runtime_error("Disk full");
        };
        ExportRun run(m_conn, folder(), view);
        platform::msgBoxes(run.run({true, false, false, false, false}, {"Contact.txt"}, replace ? Mode::Replace : Mode::Append));
        // Cust.txt still holds its old line, in both modes.
        QCOMPARE(file("Cust.txt"), QByteArray("old\r\n"));
        QCOMPARE(m_fakes->messages.texts(),
                 QStringList{"An error had occured during Export. The error is as follows : Disk full"});
        QCOMPARE(log(), QByteArray("12/14/2026 1:05:03 PM :   \r\nError occured on above record\r\nDisk full\r\n"));
        // The run went on and wrote Contact.txt, with two line feeds in it.
        QCOMPARE(file("Contact.txt").count('\n'), 2);
        QCOMPARE(shown.last(), QString("Export Complete"));
        // No partial or temporary file is left beside the two.
        QCOMPARE(QDir(folder()).entryList(QDir::Files), (QStringList{"Contact.txt", "Cust.txt"}));
    }
};

XW_TEST_MAIN(tst_ExportRun, true)
#include "tst_ExportRun.moc"
