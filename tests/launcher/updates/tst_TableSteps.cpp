#include "TestMain.h"

#include "UpdateFiles.h"
#include "UpdatesFixture.h"

#include "MdbFile.h"
#include "TableSteps.h"
#include "UpdateLog.h"

#include "OemPriceStore.h"
#include "db/PriceOEMTable.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramTitle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

using namespace updatesfixture;
using T = Jet4Writer::Type;

// The table steps of the periodic updates on real update databases: what each writes, its
// duplicate rules, its log block, and what a failing step leaves behind.
class tst_TableSteps : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    QSqlDatabase m_conn;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    std::unique_ptr<QTemporaryDir> m_dir;

    // "12/14/2026 1:05:03 PM", the clock's time as the log writes it.
    const QDateTime kNow = QDateTime(QDate(2026, 12, 14), QTime(13, 5, 3));
    const QString kStamp = "12/14/2026 1:05:03 PM";

    QString file(const QString& name) const { return m_dir->filePath(name); }
    QString logPath(const QDate& day = QDate(2026, 12, 14)) const
    {
        return QDir(m_dir->filePath("data")).filePath(UpdateLog::fileName(day));
    }
    QStringList log() const { return logLines(logPath()); }
    QString line(const QString& text) const { return kStamp + ": " + text; }

    // Shows a step's error text as the periodic update run does.
    static void told(const QString& failed)
    {
        if (!failed.isEmpty())
            platform::msgBox(failed);
    }

    const QStringList kOldPrices = {"OLD|0000001|1|kept unless replaced", "OLD|0000002|2|kept unless replaced"};
    void oldPrices()
    {
        fill(m_conn, "PriceOEM", {{"OLD", "0000001", 1.0, "kept unless replaced"}, {"OLD", "0000002", 2.0, "kept unless replaced"}});
    }

private slots:
    void initTestCase()
    {
        platform::setProgramTitle("TorvanSuite");
        m_tdb = std::make_unique<TestDatabase>();
        m_conn = m_tdb->open();
    }

    void init()
    {
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_fakes->clock.set(kNow);
        m_dir = std::make_unique<QTemporaryDir>();
        QDir(m_dir->path()).mkpath("data");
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

    // Columns are matched by name whatever their order and letter case in the update table;
    // nulls stay null, currency and single-precision values keep their decimal value.
    void replaceCopiesByColumnName()
    {
        oldPrices();
        fill(m_conn, "PMCAP", {{"OLD", "S1", "Oil", 1.0, "qt"}});
        const mdb::MdbFile src(writeUpdateFile(file("XwPlus.mdb"),
            {{"PriceOEM", {{"description", T::Memo}, {"PRICE", T::Currency}, {"partno", T::Text, 20}, {"Mfr", T::Text, 3}},
              {{"Seal kit, O'Ring", qlonglong(123456), "1000001", "TVN"},
               {QVariant(), QVariant(), "1000002", "QPL"},
               {"", qlonglong(5), "1000003", QVariant()},
               {QString::fromUtf8("Quote \" back\\slash {a,b} [1]\ttab\r\nline \u00D8 \u20AC \u65E5"), qlonglong(-99999999), "1000004", "TVN"}}},
             {"PMCAP", {{"Model", T::Text}, {"Series", T::Text}, {"Fluid", T::Text}, {"Qty", T::Single}, {"Measure", T::Text}},
              {{"TV40G", "S40G", "Engine oil", 1.1f, "qt"}}},
             reference("TempData", {{"U.S.", QDateTime(QDate(2026, 11, 30), QTime(0, 0))}})}));

        told(TableSteps::ReplaceTable(src, m_conn, "PriceOEM", "PriceOEM"));
        told(TableSteps::ReplaceTable(src, m_conn, "PMCAP", "PMCAP"));
        told(TableSteps::ReplaceTable(src, m_conn, "TempData", "TempData"));

        QCOMPARE(m_fakes->messages.texts(), QStringList());
        QCOMPARE(rowsOf(m_conn, "PriceOEM"),
                 QStringList({"NULL|1000003|0.0005|", "QPL|1000002|NULL|NULL", "TVN|1000001|12.3456|Seal kit, O'Ring",
                              QString::fromUtf8("TVN|1000004|-9999.9999|Quote \" back\\slash {a,b} [1]\ttab\r\nline \u00D8 \u20AC \u65E5")}));
        QCOMPARE(rowsOf(m_conn, "PMCAP"), QStringList({"TV40G|S40G|Engine oil|1.1|qt"}));
        QCOMPARE(rowsOf(m_conn, "TempData"), QStringList({"U.S.|2026-11-30 00:00:00"}));
    }

    // Decimal (Numeric) columns arrive as the numbers they hold, to the last digit, Null kept.
    void replaceKeepsDecimals()
    {
        fill(m_conn, "TireData", {{"OLD", "1", "1", "T0", "SM", 1.0, 1.0}});
        const mdb::MdbFile src(writeUpdateFile(file("XwPlus.mdb"),
            {reference("TireData", {{"Press-on", "18x7", "12.125", "T1", "SM", "98.00", "158.00"},
                                    {"Press-on", "18x7", "12.125", "T2", "TR", "12345678.99", "0.01"},
                                    {"Pneumatic", "5.00-8", "8/8", "T3", "TR", "-0.50", QVariant()}},
                       {}, {"DN", "CL"})}));
        told(TableSteps::ReplaceTable(src, m_conn, "TireData", "TireData"));
        QCOMPARE(m_fakes->messages.texts(), QStringList());
        QCOMPARE(rowsOf(m_conn, "TireData"), QStringList({"Pneumatic|5.00-8|8/8|T3|TR|-0.5|NULL", "Press-on|18x7|12.125|T1|SM|98|158",
                                                          "Press-on|18x7|12.125|T2|TR|12345678.99|0.01"}));
        QCOMPARE(db::scalar(m_conn, db::sqlText(m_conn, "SELECT sum({CL}) * 100 FROM {TireData}")).toDouble(), 15801.0);
        QVERIFY(log().contains(line("3 rows written to destination table TireData")));
    }

    void refusedValueFailsTheStep_data()
    {
        QTest::addColumn<QString>("column"); // of TireData, written as the Jet type given
        QTest::addColumn<int>("jetType");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored"); // the column's text in the row; empty: the step fails
        const QString nul = QString("Nul") + QChar(0) + "Byte";
        QTest::newRow("text that reads as a number") << "CL" << int(T::Text) << QVariant("12.50") << "12.5";
        QTest::newRow("word in a number column") << "CL" << int(T::Text) << QVariant("abc") << "";
        QTest::newRow("text with a NUL") << "Desc" << int(T::Text) << QVariant(nul) << "";
        QTest::newRow("binary in a text column") << "Desc" << int(T::Ole) << QVariant(QByteArray("", 2)) << "";
        QTest::newRow("date in a number column") << "DN" << int(T::DateTime) << QVariant(QDateTime(QDate(2024, 1, 31), QTime(0, 0))) << "";
        QTest::newRow("GUID in a text column") << "Desc" << int(T::Guid) << QVariant("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")
                                               << "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
    }

    // A value its database column cannot take fails the step on every backend alike: the Part's
    // message, the table as it was, no rows-written line; never stored as something else.
    void refusedValueFailsTheStep()
    {
        QFETCH(QString, column);
        QFETCH(int, jetType);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        fill(m_conn, "TireData", {{"OLD", "1", "1", "T0", "SM", 1.0, 1.0}});
        auto columns = updatefiles::jetColumns("TireData");
        QVariantList row{"Press-on", "18x7", "12.125", "T1", "SM", 98.0, 158.0};
        // Past the first multi-row write, so that rows written before the failure are undone.
        QList<QVariantList> rows;
        for (int i = 0; i < 6000; ++i)
            rows << QVariantList{"Press-on", "18x7", "12.125", QString("P%1").arg(i), "SM", 1.0, 2.0};
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].name == column) {
                columns[i].type = Jet4Writer::Type(jetType);
                row[i] = value;
                for (QVariantList& r : rows)
                    r[i] = QVariant();
            }
        rows << row;
        const mdb::MdbFile src(writeUpdateFile(file("TireData.mdb"), {{"TireData", columns, rows}}));
        told(TableSteps::ReplaceTable(src, m_conn, "TireData", "TireData"));
        if (stored.isEmpty()) {
            QCOMPARE(m_fakes->messages.texts(), QStringList{"Error doing a full replace of source table TireData"});
            QCOMPARE(rowsOf(m_conn, "TireData"), QStringList{"OLD|1|1|T0|SM|1|1"});
            QCOMPARE(log(), QStringList{line("6001 rows in source table TireData")});
            return;
        }
        QCOMPARE(m_fakes->messages.texts(), QStringList());
        const db::Table* t = db::findTable("TireData");
        const db::RecordSet rs = db::select(m_conn, db::sqlText(m_conn, "SELECT {" + column + "} FROM {TireData} WHERE {PN} = 'T1'"));
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(t->column(column)->type == db::ColumnType::Real ? QString::number(rs.row(0).at(0).toDouble()) : rs.row(0).at(0).toString(),
                 stored);
    }

    void replaceFailureKeepsTheTable_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QStringList>("logBlock"); // after the stamp
        QTest::newRow("table missing in the update file") << 0 << QStringList();
        QTest::newRow("update column the database lacks") << 1 << QStringList{"3 rows in source table PriceOEM"};
        QTest::newRow("file damaged part way") << 2 << QStringList{"12000 rows in source table PriceOEM"};
        QTest::newRow("database table missing") << 3 << QStringList();
    }

    // A failing step shows its text and leaves its table exactly as it was; its log block ends
    // with the last line written before the failure.
    void replaceFailureKeepsTheTable()
    {
        QFETCH(int, fault);
        QFETCH(QStringList, logBlock);
        oldPrices();
        QString path = file("PriceOEM.mdb");
        QString destTable = "PriceOEM";
        QList<QVariantList> rows = {updatefiles::priceRow(1), updatefiles::priceRow(2), updatefiles::priceRow(3)};
        auto columns = updatefiles::jetColumns("PriceOEM", {"Price"});
        switch (fault) {
        case 0: writeUpdateFile(path, {reference("TempData", {})}); break;
        case 1:
            columns.append({"Weight", T::Double});
            for (QVariantList& r : rows)
                r << 2.5;
            writeUpdateFile(path, {{"PriceOEM", columns, rows}});
            break;
        case 2: {
            // Past the rows of two multi-row writes, a data page claims more rows than it holds.
            rows.clear();
            for (int i = 0; i < 12000; ++i)
                rows << updatefiles::priceRow(i);
            writeUpdateFile(path, {{"PriceOEM", columns, rows}});
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            qsizetype last = -1;
            // A data page (type 1) of the file's first table, whose definition is page 3.
            for (qsizetype p = 4096; p + 4096 <= bytes.size(); p += 4096)
                if (bytes[p] == 1 && bytes[p + 4] == 3 && bytes[p + 5] == 0 && bytes[p + 6] == 0 && bytes[p + 7] == 0)
                    last = p;
            QVERIFY(last > 0);
            bytes[last + 12] = char(0xB8); // 3000 rows
            bytes[last + 13] = char(0x0B);
            QVERIFY(f.seek(0) && f.write(bytes) == bytes.size());
            break;
        }
        case 3:
            writeUpdateFile(path, {{"PriceOEM", columns, rows}});
            destTable = "PriceList";
            break;
        }
        const mdb::MdbFile src(path);
        told(TableSteps::ReplaceTable(src, m_conn, "PriceOEM", destTable));

        QCOMPARE(m_fakes->messages.texts(), QStringList{"Error doing a full replace of source table PriceOEM"});
        QCOMPARE(m_fakes->messages.last().icon, platform::Icon::None);
        QCOMPARE(m_fakes->messages.last().title, QString("TorvanSuite"));
        QCOMPARE(rowsOf(m_conn, "PriceOEM"), kOldPrices);
        QStringList expected;
        for (const QString& l : logBlock)
            expected << line(l);
        QCOMPARE(QFile::exists(logPath()) ? log() : QStringList(), expected);
    }

    // While a step replaces the prices, a clerk's price lookup on another workstation reads the
    // old rows at once, without waiting for the step, until the step commits.
    void lookupsGoOnDuringAStep()
    {
        oldPrices();
        QList<QVariantList> rows;
        for (int i = 0; i < 12000; ++i)
            rows << updatefiles::priceRow(i);
        const mdb::MdbFile src(writeUpdateFile(file("PriceOEM.mdb"), {reference("PriceOEM", rows, {"Price"})}));
        QSqlDatabase clerk = m_tdb->open("clerk");
        // A lookup that has to wait gives up soon, not after the usual 10 seconds.
        if (TestDatabase::backend() == db::Backend::PostgreSQL)
            db::exec(clerk, "SET lock_timeout = '2s'");
        auto lookUp = [&](const QString& maker, const QString& part) {
            const db::RecordSet rs = OemPriceStore::price(clerk, maker, part);
            return rs.isEmpty() ? QString("none") : QString::number(rs.value(db::priceoem::Price).toDouble());
        };
        QStringList seen;
        qint64 longest = 0;
        const QString failed = TableSteps::ReplaceTable(src, m_conn, "PriceOEM", "PriceOEM", [&] {
            if (seen.size() == 3)
                return;
            QElapsedTimer clock;
            clock.start();
            try {
                seen << lookUp("OLD", "0000001") + " " + lookUp("TVN", "1000000");
            } catch (const db::DbError& e) {
                seen << e.description();
            }
            longest = std::max(longest, clock.elapsed());
        });
        told(failed);
        QCOMPARE(m_fakes->messages.texts(), QStringList());
        QCOMPARE(seen, QStringList(3, "1 none"));
        QVERIFY2(longest < 1000, qPrintable(QString::number(longest)));
        QCOMPARE(lookUp("OLD", "0000001") + " " + lookUp("TVN", "1000000"), "none 0.99");
        clerk = QSqlDatabase();
        db::closeConnection("clerk");
    }

    // A log that cannot be opened stops the step before the table is touched.
    void unopenableLogStopsTheStep()
    {
        oldPrices();
        QVERIFY(QDir().mkpath(logPath())); // a folder where the day's file belongs
        const mdb::MdbFile src(writeUpdateFile(file("PriceOEM.mdb"), {reference("PriceOEM", {updatefiles::priceRow(1)}, {"Price"})}));
        told(TableSteps::ReplaceTable(src, m_conn, "PriceOEM", "PriceOEM"));
        told(TableSteps::AppendBrands(src, m_conn));
        QCOMPARE(m_fakes->messages.texts(), QStringList({"Error doing a full replace of source table PriceOEM",
                                                         "Error appending table tblBrand from MFR"}));
        QCOMPARE(rowsOf(m_conn, "PriceOEM"), kOldPrices);
    }

    // Every step's block, line for line, with its empty lines; appends name their fixed tables.
    void logBlocks()
    {
        fill(m_conn, "TorvanModels", {});
        const mdb::MdbFile src(writeUpdateFile(file("XwPlus.mdb"),
            {reference("Fluids", {{"F1", "Oil"}, {"F2", "Grease"}}),
             reference("PMTypes", {}),
             {"MFR", updatefiles::mfrColumns(), {{"TVN", "TORVAN", "TV"}, {"TVN", "TORVAN", "TV"}}},
             {"MODEL", updatefiles::modelColumns(), {{"TV", "A1", "TV20"}}},
             reference("TorvanModels", {{"TV20", "TV", "TVN"}}),
             {"MODELS", updatefiles::zarnModelsColumns(), {{"TV20"}, {"TV30"}}}}));
        told(TableSteps::ReplaceTable(src, m_conn, "Fluids", "Fluids"));
        told(TableSteps::ReplaceTable(src, m_conn, "PMTypes", "PMTypes"));
        told(TableSteps::AppendBrands(src, m_conn));
        told(TableSteps::AppendModelRanges(src, m_conn));
        told(TableSteps::AppendModels(src, m_conn));
        told(TableSteps::AppendTorvanModels(src, m_conn));
        told(TableSteps::AppendZarnModels(src, m_conn));
        QCOMPARE(m_fakes->messages.texts(), QStringList());
        const QStringList expected = {
            line("2 rows in source table Fluids"),
            line("2 rows written to destination table Fluids"), "", "",
            line("0 rows in source table PMTypes"),
            line("0 rows written to destination table PMTypes"), "", "",
            line("2 rows in source table MFR"),
            line("tblBrand truncated"), "",
            line("1 non-duplicate rows written to destination table tblBrand from MFR"), "", "",
            line("1 rows in source table MODEL"),
            line("tblModelRange truncated"), "",
            line("1 non-duplicate rows written to destination table tblModelRange"), "", "",
            line("1 rows in source table MODEL"),
            line("MODEL truncated"), "",
            line("1 non-duplicate rows written to destination table MODEL"), "", "",
            line("1 rows in source table TorvanModels"),
            line("1 non-duplicate rows written to destination table TorvanModels"), "", "",
            line("2 rows in source table MODELS"),
            line("1 non-duplicate rows written to destination table TorvanModels from ZARN MODELS table"), "", "",
        };
        QCOMPARE(log(), expected);
        QCOMPARE(rowsOf(m_conn, "PMTypes"), QStringList());
    }

    // Each step opens the log of the day it starts on.
    void stepAfterMidnightWritesTheNextDaysLog()
    {
        m_fakes->clock.set(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59)));
        const mdb::MdbFile src(writeUpdateFile(file("XwPlus.mdb"), {reference("Fluids", {{"F1", "Oil"}})}));
        told(TableSteps::ReplaceTable(src, m_conn, "Fluids", "Fluids"));
        m_fakes->clock.advanceSeconds(2);
        told(TableSteps::ReplaceTable(src, m_conn, "Fluids", "Fluids"));
        QCOMPARE(logLines(logPath()).first(), QString("12/14/2026 11:59:59 PM: 1 rows in source table Fluids"));
        QCOMPARE(logLines(logPath(QDate(2026, 12, 15))).first(), QString("12/15/2026 12:00:01 AM: 1 rows in source table Fluids"));
    }

    // Five brands of which the third repeats the first: four rows numbered 1 to 4 in the order
    // written; former rows go; a null is written as the empty text. Letter case and blanks at
    // the end make no new brand, as the database compares texts.
    void appendBrands()
    {
        fill(m_conn, "tblBrand", {{7, "OLD", "OLD BRAND", "OB"}});
        const mdb::MdbFile src(writeUpdateFile(file("XwPlus.mdb"),
            {{"MFR", updatefiles::mfrColumns(),
              {{"TVN", "TORVAN", "TV"}, {"BRK", "BRECKMAN", "BK"}, {"TVN", "TORVAN", "TV"}, {"OSL", QVariant(), "OS"},
               {"KRV", "KARVIK", "KV"}, {"tvn ", "Torvan", "tv"}}}}));
        for (int run = 0; run < 2; ++run) {
            told(TableSteps::AppendBrands(src, m_conn));
            QCOMPARE(rowsOf(m_conn, "tblBrand"),
                     QStringList({"1|TVN|TORVAN|TV", "2|BRK|BRECKMAN|BK", "3|OSL||OS", "4|KRV|KARVIK|KV"}));
        }
        QCOMPARE(m_fakes->messages.texts(), QStringList());
    }

    void appendModelTables_data()
    {
        QTest::addColumn<bool>("ranges");
        QTest::newRow("tblModelRange") << true;
        QTest::newRow("MODEL") << false;
    }

    // MODEL into tblModelRange and into MODEL: emptied first, each distinct key once, nulls as
    // the empty text, an apostrophe like any other character.
    void appendModelTables()
    {
        QFETCH(bool, ranges);
        const QString table = ranges ? "tblModelRange" : "MODEL";
        fill(m_conn, table, {{"XX", "X1", "gone after the step"}});
        const mdb::MdbFile src(writeUpdateFile(file("XwPlus.mdb"),
            {{"MODEL", {{"Brand", T::Text}, {"code", T::Text}, {"MODEL", T::Text}},
              {{"TV", "A1", "TV20 O'Hare"}, {"TV", "A1", "TV20 O'Hare"}, {"TV", "A2", "TV20 O'Hare"},
               {"BK", QVariant(), "BK 3000"}, {"BK", "", "BK 3000"}, {"tv", "a1 ", "TV20 O'HARE"}}}}));
        for (int run = 0; run < 2; ++run) {
            if (ranges)
                told(TableSteps::AppendModelRanges(src, m_conn));
            else
                told(TableSteps::AppendModels(src, m_conn));
            QCOMPARE(rowsOf(m_conn, table), QStringList({"BK||BK 3000", "TV|A1|TV20 O'Hare", "TV|A2|TV20 O'Hare"}));
        }
        QCOMPARE(m_fakes->messages.texts(), QStringList());
        QCOMPARE(log().filter("non-duplicate").first(), line("3 non-duplicate rows written to destination table " + table));
    }

    void appendOwnModels_data()
    {
        QTest::addColumn<bool>("zarn");
        QTest::newRow("TorvanModels") << false;
        QTest::newRow("ZARN MODELS") << true;
    }

    // The maker's own models are added, never emptied: a model already present under the maker's
    // brand and code is skipped, under another brand it is not; a null model is written null and
    // found again by a second run, which adds nothing.
    void appendOwnModels()
    {
        QFETCH(bool, zarn);
        fill(m_conn, "TorvanModels", {{"TV20E", "TV", "TVN"}, {"TV30E", "BK", "BRK"}, {"Dropped", "TV", "TVN"}});
        const QList<QVariantList> models = {{"TV20E"}, {"TV30E"}, {"TV30E"}, {QVariant()}, {"O'Neil 5"}, {"tv20e "}, {""}};
        QList<SourceTable> tables;
        if (zarn)
            tables << SourceTable{"MODELS", updatefiles::zarnModelsColumns(), models};
        else
            tables << SourceTable{"TorvanModels", {{"MODEL", T::Text}}, models};
        const mdb::MdbFile src(writeUpdateFile(file("Models.mdb"), tables));
        QStringList expected = {"|TV|TVN", "Dropped|TV|TVN", "NULL|TV|TVN", "O'Neil 5|TV|TVN", "TV20E|TV|TVN",
                                "TV30E|BK|BRK", "TV30E|TV|TVN"};
        expected.sort();
        for (int run = 0; run < 2; ++run) {
            if (zarn)
                told(TableSteps::AppendZarnModels(src, m_conn));
            else
                told(TableSteps::AppendTorvanModels(src, m_conn));
            QCOMPARE(rowsOf(m_conn, "TorvanModels"), expected);
        }
        QCOMPARE(m_fakes->messages.texts(), QStringList());
        const QStringList written = log().filter("non-duplicate");
        QCOMPARE(written.size(), 2);
        QVERIFY2(written[0].contains(": 4 non-duplicate"), qPrintable(written[0]));
        QVERIFY2(written[1].contains(": 0 non-duplicate"), qPrintable(written[1]));
    }

    void appendFailureKeepsTheTable_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");
        QTest::newRow("brands") << "tblBrand" << "Error appending table tblBrand from MFR";
        QTest::newRow("model ranges") << "tblModelRange" << "Error appending table tblModelRange";
        QTest::newRow("models") << "MODEL" << "Error appending table MODEL";
        QTest::newRow("own models") << "TorvanModels" << "Error appending table TorvanModels";
        QTest::newRow("ZARN models") << "ZARN" << "Error appending table TorvanModels from ZARN MODELS table";
    }

    // Source tables without the columns the appends read: nothing changes, each step its text.
    void appendFailureKeepsTheTable()
    {
        QFETCH(QString, step);
        QFETCH(QString, message);
        fill(m_conn, "tblBrand", {{1, "OLD", "OLD BRAND", "OB"}});
        fill(m_conn, "tblModelRange", {{"OB", "O1", "Old range"}});
        fill(m_conn, "MODEL", {{"OB", "O1", "Old model"}});
        fill(m_conn, "TorvanModels", {{"TV20E", "TV", "TVN"}});
        const QList<Jet4Writer::Column> wrong = {{"Name", T::Text}};
        const mdb::MdbFile src(writeUpdateFile(file("Wrong.mdb"),
            {{"MFR", wrong, {{"x"}}}, {"MODEL", wrong, {{"x"}}}, {"TorvanModels", wrong, {{"x"}}}, {"MODELS", wrong, {{"x"}}}}));
        const QStringList before = rowsOf(m_conn, "tblBrand") + rowsOf(m_conn, "tblModelRange") + rowsOf(m_conn, "MODEL")
                                   + rowsOf(m_conn, "TorvanModels");
        if (step == "tblBrand")
            told(TableSteps::AppendBrands(src, m_conn));
        else if (step == "tblModelRange")
            told(TableSteps::AppendModelRanges(src, m_conn));
        else if (step == "MODEL")
            told(TableSteps::AppendModels(src, m_conn));
        else if (step == "TorvanModels")
            told(TableSteps::AppendTorvanModels(src, m_conn));
        else
            told(TableSteps::AppendZarnModels(src, m_conn));
        QCOMPARE(m_fakes->messages.texts(), QStringList{message});
        QCOMPARE(rowsOf(m_conn, "tblBrand") + rowsOf(m_conn, "tblModelRange") + rowsOf(m_conn, "MODEL")
                     + rowsOf(m_conn, "TorvanModels"),
                 before);
        QCOMPARE(log().size(), 1); // the source count only
    }
};

XW_TEST_MAIN(tst_TableSteps, true)
#include "tst_TableSteps.moc"
