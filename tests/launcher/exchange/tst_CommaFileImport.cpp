/*
 * Runs CommaFileImport against a fixture that writes the input file, records message boxes and log
 * entries, and holds the session and a test database; each test then reads rows back and compares
 * them. A mapping is a select statement followed by "column,width,kind" layouts, built by
 * importFile or taken from basAutoMappings. Answers to any questions are queued on the fake
 * message boxes before the import runs. The session's FileAmountMode, AmountAnswer and
 * DuplicateChoice carry a question's answer into later imports made with the same fixture. init
 * builds a new fixture for every test function, so nothing carries from one test function to the
 * next.
 */
#include "TestMain.h"

#include "ImportFixture.h"
#include "TestDatabase.h"

#include "db/Sql.h"

#include "CommaFileImport.h"
#include "basAutoMappings.h"

using platform::Answer;

namespace {
// The select leads the truck mapping; it names the target table and orders the rows by key.
const QString kTrucks = "Select * from tblTruck order by TruckID";
// Each layout is column, width and kind; in the values cases the D column becomes a date, the N
// column a number and the B column a 1/0 flag.
const QStringList kTruckLayouts = {"SerialNumber,18,A", "CustNo,9,A",           "ModelNo,20,A",  "DateAcquired,8,D",
                                 "HourMeter,7,N",     "CustomerSerialNo,9,A", "SideShift,5,B", "Application,25,A"};
// FleetNo is in no truck layout, yet the values cases expect it to equal CustomerSerialNo, so the
// import fills it from that column.
const QString kTruckRows = "SELECT {TruckID}, {SerialNumber}, {CustNo}, {ModelNo}, {DateAcquired}, {HourMeter}, {CustomerSerialNo}, "
                           "{FleetNo}, {SideShift}, {Application} FROM {tblTruck} ORDER BY {TruckID}";
// The contact columns checked by the lines cases; rows come back as '|'-joined text with NULL for
// an empty column.
const QString kContactRows = "SELECT {ContactID}, {CustNo}, {ContactLast}, {ContactFirst} FROM {tblContacts} ORDER BY {ContactID}";
// Line of 73 asterisks that the refused-record dump in the log puts between the description and
// the column values.
const QString kStars = QString(73, '*');
} // namespace

// One comma-delimited file into its tables: reading lines and values, keys, duplicates, refused
// records and a file that fails as a whole.
class tst_CommaFileImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<ImportFixture> f;

    // Puts the select first and the layouts after it, the order the mapping needs; the return
    // value is false when the file is not found, as missingAndOtherCase shows.
    bool importFile(const QString& select, const QStringList& layouts, const QString& name, bool replace = false)
    {
        clsArrayList mapping;
        mapping.AddItem(select);
        for (const QString& layout : layouts)
            mapping.AddItem(layout);
        // A new importer is built on every call, so anything one import leaves for the next lives
        // in the session.
        return CommaFileImport(f->session(), mapping).ImportFile(name, replace);
    }
    bool importFile(clsArrayList mapping, const QString& name, bool replace = false)
    {
        return CommaFileImport(f->session(), mapping).ImportFile(name, replace);
    }
    // Writes Truck.txt and imports it with the truck layouts; the result is ignored, and tests
    // check rows, boxes and log instead.
    void trucks(const QString& text, bool replace = false)
    {
        f->write("Truck.txt", text);
        importFile(kTrucks, kTruckLayouts, "Truck.txt", replace);
    }
    void contacts(const QString& text)
    {
        f->write("Contact.txt", text);
        // MapContacts supplies the contact mapping; lines expects its first columns to be
        // ContactID, CustNo, ContactLast and ContactFirst.
        importFile(basAutoMappings::MapContacts(), "Contact.txt");
    }
    void addTruck(int id, const QString& serial, const QString& custNo = "C1")
    {
        // Seeds a row with a chosen key straight through SQL, so key numbering and duplicate tests
        // start from known rows.
        db::exec(f->db(), db::sqlText(f->db(), "INSERT INTO {tblTruck} ({TruckID}, {SerialNumber}, {CustNo}) VALUES (?, ?, ?)"), {id, serial, custNo});
    }


    // A line of "Cust.txt": number, name and the regular-hours rate; the other fields empty or 0.
    static QString customer(const QString& number, const QString& name, const QString& rate = "45.5")
    {
        // 45 empty fields; this local f hides the fixture member inside this static helper.
        QStringList f(45);
        f[0] = number;
        f[1] = name;
        // Fields 9 to 16 become "0" so the amount columns read as numbers; field 9 is then set to
        // the rate, which lands in RHRATE of tblRates.
        for (int i = 9; i < 17; ++i)
            f[i] = "0";
        f[9] = rate;
        f[28] = f[29] = f[30] = f[32] = "0";
        // Two dates in the export's "1/1/00" form; customersIntoEmptyTables expects CusStartDate
        // to hold 2000-01-01 from one of them.
        f[27] = f[31] = "1/1/00";
        return f.join(',') + "\r\n";
    }
    // A line of "WO.txt".
    static QString workOrder(const QString& number, const QString& custNo, const QString& date, const QString& serial = "SN1",
                             const QString& total = "99.5")
    {
        // 27 fields of "0"; the checked ones are the number (0), date (8), customer (10), unit
        // (11, read back as CUSTU#), serial (12) and total (25).
        QStringList f(27, "0");
        f[0] = number;
        f[1] = "OPEN";
        f[4] = "Repair";
        f[7] = "Comment";
        f[8] = date;
        // An empty field 9 leaves WODateO NULL, as workOrders checks.
        f[9] = "";
        f[10] = custNo;
        f[11] = "U7";
        f[12] = serial;
        f[13] = "FL-2500";
        f[14] = "Tom";
        f[25] = total;
        f[26] = "";
        return f.join(',') + "\r\n";
    }

private slots:
    void init()
    {
        // A new fixture per test, so rows, boxes, log and session answers start empty.
        f = std::make_unique<ImportFixture>();
        f->session().FileAmountMode = 2; // no amounts question unless a test wants it
    }
    void cleanup() { f.reset(); }

    // Each case gives the file text and the contact rows expected, in key order.
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows"); // ContactID|CustNo|ContactLast|ContactFirst
        // A line with fewer pieces than columns leaves the remaining columns NULL.
        QTest::newRow("too few pieces") << "C1,Smith\r\n" << QStringList{"1|C1|Smith|NULL"};
        // Pieces beyond the mapped columns are dropped without a message.
        QTest::newRow("too many pieces") << "C1,Smith,Al,Mr,x,y,z,w,v\r\n" << QStringList{"1|C1|Smith|Al"};
        // Empty and blank-only lines are skipped and take no key, so the only row still gets
        // ContactID 1.
        QTest::newRow("blank lines") << "\r\n   \r\nC1,Smith,Al\r\n" << QStringList{"1|C1|Smith|Al"};
        QTest::newRow("no final CR LF") << "C1,Smith,Al\r\nC2,Jones,Bo" << QStringList{"1|C1|Smith|Al", "2|C2|Jones|Bo"};
        // A file cut inside a line keeps the partial value "Jon" and leaves the later columns
        // NULL.
        QTest::newRow("cut mid-line") << "C1,Smith,Al\r\nC2,Jon" << QStringList{"1|C1|Smith|Al", "2|C2|Jon|NULL"};
        // Only CR LF ends a line; a lone LF stays inside the value.
        QTest::newRow("lone LF") << "C1,Jo\nnes,Al\r\n" << QStringList{"1|C1|Jo\nnes|Al"};
        // There is no quoting: the comma in "Smith, Jr" splits the value, so Jr lands in
        // ContactFirst and Al is dropped.
        QTest::newRow("comma in a value moves the pieces") << "C1,Smith, Jr,Al\r\n" << QStringList{"1|C1|Smith|Jr"};
        QTest::newRow("quote marks kept") << "C1,\"O'Neil\",Al\r\n" << QStringList{"1|C1|\"O'Neil\"|Al"};
        QTest::newRow("blanks trimmed") << "  C1 ,  Smith  ,Al  \r\n" << QStringList{"1|C1|Smith|Al"};
        // The accented letter, curly apostrophe and euro sign must come back unchanged.
        QTest::newRow("Windows-1252") << QString::fromUtf8("C1,Café ’s,€\r\n") << QStringList{QString::fromUtf8("1|C1|Café ’s|€")};
        // The value is cut to 25 characters, which end in a blank, and then trimmed: 24 letters
        // remain.
        QTest::newRow("40 characters into 25") << "C1,Abcdefghijklmnopqrstuvwx yzABCDEFGHIJKLMN,Al\r\n"
                                               << QStringList{"1|C1|Abcdefghijklmnopqrstuvwx|Al"};
        // An empty file writes nothing and shows no message.
        QTest::newRow("empty file") << "" << QStringList{};
    }

    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        contacts(text);
        QCOMPARE(f->rows(kContactRows), rows);
        QCOMPARE(f->messages().count(), 0);
        // Asserts the log has exactly one entry; an empty log would compare against a list holding
        // one empty string and fail.
        QCOMPARE(f->log(), QStringList{f->log().value(0)});
        QVERIFY(f->log().value(0).endsWith("Now Importing Contact.txt"));
    }

    // row is empty when the line must not be written; message is the one box expected, or empty
    // for none.
    void values_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("row"); // empty: not written
        QTest::addColumn<QString>("message");
        // SerialNumber,CustNo,ModelNo,DateAcquired,HourMeter,CustomerSerialNo,SideShift,Application
        QTest::newRow("all values") << "S1,C1,M1,3/5/04,12.5,F1,True,Yard" << "1|S1|C1|M1|2004-03-05|12.5|F1|F1|1|Yard" << "";
        // The export writes "1/1/00" for no date; it is stored as 2000-01-01, not as NULL.
        QTest::newRow("the export's Null date") << "S1,C1,M1,1/1/00,0,F1,False,Yard" << "1|S1|C1|M1|2000-01-01|0|F1|F1|0|Yard" << "";
        // An impossible date is stored as 2100-01-01, empty text becomes NULL, and lowercase
        // "true" still gives 1.
        QTest::newRow("no date") << "S1,C1,M1,13/45/2001,0,,true," << "1|S1|C1|M1|2100-01-01|0|NULL|NULL|0|NULL" << "";
        // An empty date becomes NULL, unlike an empty number two cases below.
        QTest::newRow("empty date") << "S1,C1,M1,,0,F1,True,Yard" << "1|S1|C1|M1|NULL|0|F1|F1|1|Yard" << "";
        // A non-number in HourMeter refuses the whole line; the message quotes its first 8
        // characters, "S1,C1,M1".
        QTest::newRow("number that is none") << "S1,C1,M1,3/5/04,abc,F1,True,Yard" << ""
                                             << "An Error has occured in the import. The record with its first 8 characters being S1,C1,M1 .\r\nType mismatch";
        // An empty N value is refused the same way, not stored as NULL or 0.
        QTest::newRow("empty number") << "S1,C1,M1,3/5/04,,F1,True,Yard" << ""
                                      << "An Error has occured in the import. The record with its first 8 characters being S1,C1,M1 .\r\nType mismatch";
        // The driver would cut the text at the NUL: refused as a value its column does not take.
        QTest::newRow("text holding a NUL") << "S1,C1,Nul" + QString(QChar(0)) + "Byte,3/5/04,12.5,F1,True,Yard" << ""
                                            << "An Error has occured in the import. The record with its first 8 characters being S1,C1,Nu .\r\n"
                                               "The value of ModelNo holds a character the database cannot store";
        // The layout allows 9 characters, but the value is cut to the 6 that the table column
        // holds.
        QTest::newRow("customer serial cut to its column") << "S1,C1,M1,3/5/04,1,F1234567,True,Yard" << "1|S1|C1|M1|2004-03-05|1|F12345|F12345|1|Yard" << "";
    }

    void values()
    {
        QFETCH(QString, line);
        QFETCH(QString, row);
        QFETCH(QString, message);
        trucks(line + "\r\n");
        // With a refused line, no truck row is written at all.
        QCOMPARE(f->rows(kTruckRows), row.isEmpty() ? QStringList{} : QStringList{row});
        QCOMPARE(f->messages().texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(f->log().size(), 2);
            // A refused line is logged as text after the header entry, without its CR LF.
            QCOMPARE(f->log()[1], "The Below Line was not imported\r\n" + line);
        }
    }

    // An unreadable value in the last column, or a tolerated one, keeps what was read before it.
    void tolerated()
    {
        f->write("Truck.txt", "S1,C1,2001x\r\n");
        // ModelYear is the last layout here; the same kind of bad number in HourMeter, a middle
        // column, refuses the whole line in values.
        importFile(kTrucks, {"SerialNumber,18,A", "CustNo,9,A", "ModelYear,4,N"}, "Truck.txt");
        QCOMPARE(f->rows("SELECT {SerialNumber}, {CustNo}, {ModelYear} FROM {tblTruck}"), QStringList{"S1|C1|NULL"});
        QCOMPARE(f->messages().count(), 0);
    }

    // Yes divides every amount from the asking line on, decimals included: 1250 gives 12.5, 45.50
    // gives 0.455 and 12.50 gives 0.125; No stores each as read.
    void amounts_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("meters");
        QTest::newRow("Yes divides the rest of the file") << Answer::Yes << QStringList{"0", "12.5", "30", "0.455", "0.125"};
        QTest::newRow("No keeps them") << Answer::No << QStringList{"0", "1250", "3000", "45.5", "12.5"};
    }

    // The question comes at the first whole amount that is not 0, once per window.
    void amounts()
    {
        QFETCH(Answer, answer);
        QFETCH(QStringList, meters);
        // Mode 0 lets the question be asked; init set 2 to keep it away.
        f->session().FileAmountMode = 0;
        f->messages().answer(answer);
        trucks("S1,C,M,,0,,,\r\nS2,C,M,,1250,,,\r\nS3,C,M,,3000,,,\r\nS4,C,M,,45.50,,,\r\nS5,C,M,,12.50,,,\r\n");
        QCOMPARE(f->messages().count(), 1);
        const auto box = f->messages().last();
        QCOMPARE(box.title, QString("Torvan Suite Import"));
        QCOMPARE(box.buttons, platform::Buttons::YesNo);
        // Default button 1 of the Yes/No pair.
        QCOMPARE(box.defaultButton, 1);
        QCOMPARE(box.text, QString("Warning - The importing amounts have no decimal indication.\r\n"
                                   "Based on the sample imported, do the imported amounts need to be divided by 100 to store correctly?\r\n"
                                   "Answering 'Yes',  amounts will be stored with a 2 position decimal -  Ex: $12.50\r\n"
                                   "Answering 'No', the amounts will be stored as is -                              Ex: $1250.00"));
        QCOMPARE(f->rows("SELECT {HourMeter} FROM {tblTruck} ORDER BY {TruckID}"), meters);
        // The answer is kept in the session: 1 after Yes, 2 after No.
        QCOMPARE(f->session().AmountAnswer, answer == Answer::Yes ? 1 : 2);
        // A second import with the same session reuses AmountAnswer and asks nothing.
        trucks("S6,C,M,,700,,,\r\n"); // answered: no second question in the window
        QCOMPARE(f->messages().count(), 1);
    }

    // present lists keys already in the table; keys lists every key expected after importing two
    // lines.
    void keys_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("empty trucks start at 1") << "tblTruck" << QList<int>{} << QList<int>{1, 2};
        // New keys follow the highest key present, 7, not the row count: 8 and 9.
        QTest::newRow("trucks continue the highest") << "tblTruck" << QList<int>{3, 7} << QList<int>{3, 7, 8, 9};
        QTest::newRow("empty contacts start at 1") << "tblContacts" << QList<int>{} << QList<int>{1, 2};
        // With keys 0 and 5 present, the imported contacts take 6 and 7.
        QTest::newRow("contacts continue the highest") << "tblContacts" << QList<int>{0, 5} << QList<int>{0, 5, 6, 7};
    }

    void keys()
    {
        QFETCH(QString, table);
        QFETCH(QList<int>, present);
        QFETCH(QList<int>, keys);
        const bool truck = table == "tblTruck";
        for (int k : present) {
            if (truck)
                addTruck(k, QString("OLD%1").arg(k));
            else
                db::exec(f->db(), db::sqlText(f->db(), "INSERT INTO {tblContacts} ({ContactID}, {CustNo}) VALUES (?, 'C0')"), {k});
        }
        if (truck)
            trucks("N1,C,M,,0,,,\r\nN2,C,M,,0,,,\r\n");
        else
            contacts("C1,A,B\r\nC1,A,B\r\n");
        QStringList expected;
        for (int k : keys)
            expected << QString::number(k);
        QCOMPARE(f->rows(truck ? "SELECT {TruckID} FROM {tblTruck} ORDER BY 1" : "SELECT {ContactID} FROM {tblContacts} ORDER BY 1"), expected);
        // On PostgreSQL the table's own key sequence must have moved past the imported keys, so a
        // plain insert takes the last key plus one.
        if (db::backendOf(f->db()) == db::Backend::PostgreSQL) {
            // The database's own next key lies past the imported ones.
            const qint64 next = truck ? db::insertReturningKey(f->db(), "tblTruck", {"SerialNumber"}, {"NEW"}, "TruckID")
                                      : db::insertReturningKey(f->db(), "tblContacts", {"CustNo"}, {"C9"}, "ContactID");
            QCOMPARE(next, qint64(keys.last() + 1));
        }
    }

    // Yes means skip, No means overwrite; the seeded truck 5 has serial SN1 and customer C1.
    void duplicates_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("rows"); // TruckID|SerialNumber|CustNo
        // "sn1 " matches SN1 in spite of case and the trailing blank; skipping it leaves truck 5,
        // and S2 takes 6.
        QTest::newRow("skip one in the table") << Answer::Yes << "sn1 ,C2,M,,0,,,\r\nS2,C2,M,,0,,,\r\n" << QStringList{"5|SN1|C1", "6|S2|C2"};
        // Overwrite deletes truck 5 and the new row takes key 6, not 5; S2 then takes 7.
        QTest::newRow("overwrite one in the table") << Answer::No << "sn1 ,C2,M,,0,,,\r\nS2,C2,M,,0,,,\r\n" << QStringList{"6|sn1|C2", "7|S2|C2"};
        QTest::newRow("skip a second copy in the file") << Answer::Yes << "S2,C2,M,,0,,,\r\nS2,C3,M,,0,,,\r\n" << QStringList{"5|SN1|C1", "6|S2|C2"};
        // A second copy inside the file overwrites the first: S2 first gets 6, is deleted, and
        // returns as 7 with C3.
        QTest::newRow("overwrite a second copy in the file") << Answer::No << "S2,C2,M,,0,,,\r\nS2,C3,M,,0,,,\r\n" << QStringList{"5|SN1|C1", "7|S2|C3"};
    }

    // One question per window; its answer holds for every later duplicate of every file.
    void duplicates()
    {
        QFETCH(Answer, answer);
        QFETCH(QString, file);
        QFETCH(QStringList, rows);
        addTruck(5, "SN1");
        f->messages().answer(answer);
        trucks(file);
        QCOMPARE(f->messages().count(), 1);
        const auto box = f->messages().last();
        QCOMPARE(box.title, QString("DUPLICATE FOUND"));
        // Here default button 0, unlike the amounts question.
        QCOMPARE(box.defaultButton, 0);
        QCOMPARE(box.text, QString("The current record that is being imported has a duplicate record already existing within your database.\r\n"
                                   "Would you like to Skip all Records that have a duplicate record existing in the database.\r\n\r\n"
                                   "WARNING! If you choose to continue to process the duplicate records, you could loose some of you existing data."));
        QCOMPARE(f->rows("SELECT {TruckID}, {SerialNumber}, {CustNo} FROM {tblTruck} ORDER BY 1"), rows);
        // The duplicate answer is kept in the session: 3 for skip, 4 for overwrite.
        QCOMPARE(f->session().DuplicateChoice, answer == Answer::Yes ? 3 : 4);
        // A second file in the same session meets SN1 again and asks nothing; DuplicateChoice
        // decides.
        trucks("SN1,C9,M,,0,,,\r\n");
        QCOMPARE(f->messages().count(), 1);
        // After skipping, the SN1 row keeps the customer it had before this file; after
        // overwriting, it carries C9.
        QCOMPARE(f->rows("SELECT {CustNo} FROM {tblTruck} WHERE {SerialNumber} = 'SN1' OR {SerialNumber} = 'sn1'"),
                 QStringList{answer == Answer::Yes ? (rows[0].endsWith("C1") ? "C1" : "C2") : "C9"});
    }

    void bothQuestionsOnOneLine_data()
    {
        QTest::addColumn<Answer>("amounts");
        QTest::addColumn<Answer>("duplicate");
        QTest::addColumn<QStringList>("rows"); // TruckID|SerialNumber|HourMeter
        // Skipped: truck 5 stays, and its HourMeter was never set, so it is NULL.
        QTest::newRow("keep amounts, skip") << Answer::No << Answer::Yes << QStringList{"5|SN1|NULL"};
        // Divided and overwritten: 1250 becomes 12.5 and the row takes key 6.
        QTest::newRow("divide, overwrite") << Answer::Yes << Answer::No << QStringList{"6|sn1|12.5"};
    }

    // The first amount of the file on a duplicate line: each question gets its own answer.
    void bothQuestionsOnOneLine()
    {
        QFETCH(Answer, amounts);
        QFETCH(Answer, duplicate);
        QFETCH(QStringList, rows);
        addTruck(5, "SN1");
        f->session().FileAmountMode = 0;
        // Answers are used in the order the boxes come; the amounts box comes before the duplicate
        // box.
        f->messages().answer({amounts, duplicate});
        trucks("sn1,C2,M,,1250,,,\r\n");
        QCOMPARE(f->messages().count(), 2);
        QCOMPARE(f->messages().boxes()[0].title, QString("Torvan Suite Import"));
        QCOMPARE(f->messages().boxes()[1].title, QString("DUPLICATE FOUND"));
        QCOMPARE(f->rows("SELECT {TruckID}, {SerialNumber}, {HourMeter} FROM {tblTruck} ORDER BY 1"), rows);
    }

    // A record the database refuses is dropped alone, with its message and dump; so is an
    // overwrite whose insert is refused: the old row stays.
    void refusedRecord()
    {
        // Existing contact 4 makes the imported keys start at 5.
        db::exec(f->db(), db::sqlText(f->db(), "INSERT INTO {tblContacts} ({ContactID}, {CustNo}, {ContactLast}) VALUES (4, 'C0', 'BAD')"));
        // The fixture makes the database refuse contact rows whose ContactFirst is Al.
        f->refuse("tblContacts", "ContactFirst", "Al");
        contacts("C1,Smith,Bo\r\nC9,BAD,Al\r\nC2,Jones,Cy\r\n");
        // The refused C9 line was dumped with ContactID 6, yet C2 holds 6: the refused record's
        // key goes to the next record, leaving no gap.
        QCOMPARE(f->rows(kContactRows), (QStringList{"4|C0|BAD|NULL", "5|C1|Smith|Bo", "6|C2|Jones|Cy"}));
        QCOMPARE(f->messages().count(), 1);
        const QString description = f->messages().last().text;
        QVERIFY2(description.contains("refused"), qPrintable(description));
        QCOMPARE(f->log().size(), 2);
        // The log entry is the box text, " on Data Record Below :", the stars, then each mapped
        // column as name = value, with NULL for empty.
        QCOMPARE(f->log()[1], description + " on Data Record Below :\r\n" + kStars
                                  + "\r\nContactID = 6\r\nCustNo = C9\r\nContactLast = BAD\r\nContactFirst = Al\r\nContactTitle = NULL"
                                    "\r\nContactPosition = NULL\r\nContactPhone = NULL\r\nContactFax = NULL\r\nContactMobileNo = NULL");

        addTruck(1, "KEEP", "C0");
        f->refuse("tblTruck", "CustNo", "C7");
        // Preset to 4, overwrite, so the KEEP line deletes the old row without a question, and the
        // refused insert must bring that row back.
        f->session().DuplicateChoice = 4;
        trucks("KEEP,C7,M,,0,,,\r\n");
        QCOMPARE(f->rows("SELECT {TruckID}, {SerialNumber}, {CustNo} FROM {tblTruck}"), QStringList{"1|KEEP|C0"});
    }

    // A record refused inside a block of many drops only itself: the records around it are
    // written again one at a time, with keys that leave no gap.
    void refusedInManyLines_data()
    {
        QTest::addColumn<int>("line");
        QTest::newRow("inside the first block") << 1300;
        QTest::newRow("last line, in the second block") << 2600;
    }

    void refusedInManyLines()
    {
        QFETCH(int, line);
        f->refuse("tblTruck", "SerialNumber", QString("S%1").arg(line));
        QString text;
        for (int i = 1; i <= 2600; ++i)
            text += QString("S%1,C1,M,,0,,,\r\n").arg(i);
        trucks(text);
        QCOMPARE(f->messages().count(), 1);
        // One of 2600 lines is refused; the 2599 rows hold keys 1 to 2599 with no gap.
        QCOMPARE(f->rows("SELECT COUNT(*), MIN({TruckID}), MAX({TruckID}) FROM {tblTruck}"), QStringList{"2599|1|2599"});
        QCOMPARE(f->rows(QString("SELECT COUNT(*) FROM {tblTruck} WHERE {SerialNumber} = 'S%1'").arg(line)), QStringList{"0"});
        // A refusal earlier in the file shifts the later keys down by one, so key 2599 holds
        // S2600; refusing the last line leaves S2599 there.
        QCOMPARE(f->rows("SELECT {SerialNumber} FROM {tblTruck} WHERE {TruckID} = 2599"), QStringList{line == 2600 ? "S2599" : "S2600"});
    }

    // An error that ends the run leaves the file's tables as they were, Replace included.
    void failingFile_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("append") << false;
        QTest::newRow("replace") << true;
    }

    void failingFile()
    {
        QFETCH(bool, replace);
        addTruck(1, "KEEP", "C0");
        addTruck(2, "OTHER", "C0");
        // The fourth argument makes this refusal end the whole run, so ImportFile throws
        // db::DbError instead of dropping the line.
        f->refuse("tblTruck", "SerialNumber", "KEEP", true);
        // Overwrite without asking, so the KEEP line reaches the insert that is refused.
        f->session().DuplicateChoice = 4;
        f->write("Truck.txt", "S1,C1,M,,0,,,\r\nKEEP,C1,M,,0,,,\r\nS2,C1,M,,0,,,\r\n");
        QVERIFY_THROWS_EXCEPTION(db::DbError, importFile(kTrucks, kTruckLayouts, "Truck.txt", replace));
        // S1 written before the failure is gone, and with Replace the deleted rows are back, so
        // the tables hold only the seeded rows.
        QCOMPARE(f->rows("SELECT {TruckID}, {SerialNumber}, {CustNo} FROM {tblTruck} ORDER BY 1"), (QStringList{"1|KEEP|C0", "2|OTHER|C0"}));
        QVERIFY2(f->log().last().contains("refused"), qPrintable(f->log().last()));
        // The same connection imports normally after the failed run: KEEP, OTHER and S3.
        trucks("S3,C1,M,,0,,,\r\n"); // the connection goes on
        QCOMPARE(f->rows("SELECT {SerialNumber} FROM {tblTruck} ORDER BY 1").size(), 3);
    }


    // Customers get keys from 1 and rates from 2, two apart; a customer's old rates go when it is
    // written, also without a customer row of that number; a skipped customer keeps them.
    void customers()
    {
        // Rate rows 5 (for C2) and 6 (for C3) exist; there are no customer rows.
        db::insertRows(f->db(), "tblRates", {"RateId", "CustNo", "RHRATE"}, {{5, "C2", 1.0}, {6, "C3", 2.0}});
        f->write("Cust.txt", customer("C1", "One") + customer("C2", "Two", "50"));
        importFile(basAutoMappings::MapCustomers(), "Cust.txt");
        QCOMPARE(f->rows("SELECT {CustomerID}, {CustomerNo}, {CustomerName} FROM {tblCustomer} ORDER BY 1"), (QStringList{"1|C1|One", "2|C2|Two"}));
        // C2's old rate 5 is deleted, C3's stays; new rate keys go two past the largest: 6 + 2 = 8
        // for C1, then 10 for C2.
        QCOMPARE(f->rows("SELECT {RateId}, {CustNo}, {RHRATE} FROM {tblRates} ORDER BY 1"), (QStringList{"6|C3|2", "8|C1|45.5", "10|C2|50"}));
        // Yes skips the duplicate "c1", which matches C1 in spite of case.
        f->messages().answer(Answer::Yes);
        f->write("Cust.txt", customer("c1", "Again", "70") + customer("C4", "Four"));
        importFile(basAutoMappings::MapCustomers(), "Cust.txt");
        QCOMPARE(f->rows("SELECT {CustomerID}, {CustomerNo}, {CustomerName} FROM {tblCustomer} ORDER BY 1"), (QStringList{"1|C1|One", "2|C2|Two", "3|C4|Four"}));
        // Skipped c1 keeps rate 8 with 45.5; C4 takes customer key 3 and rate key 12.
        QCOMPARE(f->rows("SELECT {RateId}, {CustNo}, {RHRATE} FROM {tblRates} ORDER BY 1"), (QStringList{"6|C3|2", "8|C1|45.5", "10|C2|50", "12|C4|45.5"}));
    }

    // Yes to the amounts question divides every amount column of the customer file, the
    // CusXwIDCode included, which then holds the amount.
    void customerAmountsDivided()
    {
        // Allows the amounts question, answered Yes below.
        f->session().FileAmountMode = 0;
        f->messages().answer(Answer::Yes);
        QString lines;
        for (const auto& [number, code] : {std::pair{"C1", "12"}, std::pair{"C2", "7"}}) {
            // chopped(2) drops the CR LF before splitting, so field 32 can be replaced and the
            // line rebuilt.
            QStringList fields = customer(number, "Name", "4550").chopped(2).split(',');
            fields[32] = code;
            lines += fields.join(',') + "\r\n";
        }
        f->write("Cust.txt", lines);
        importFile(basAutoMappings::MapCustomers(), "Cust.txt");
        QCOMPARE(f->messages().count(), 1);
        // The codes 12 and 7 are divided by 100 like amounts: 0.12 and 0.07.
        QCOMPARE(f->rows("SELECT {CustomerNo}, {CusXwIDCode} FROM {tblCustomer} ORDER BY 1"), (QStringList{"C1|0.12", "C2|0.07"}));
        // The rate 4550 divided by 100 is 45.5.
        QCOMPARE(f->rows("SELECT {CustNo}, {RHRATE} FROM {tblRates} ORDER BY 1"), (QStringList{"C1|45.5", "C2|45.5"}));
    }

    void customersIntoEmptyTables()
    {
        f->write("Cust.txt", customer("C1", "One"));
        importFile(basAutoMappings::MapCustomers(), "Cust.txt");
        // Into empty tables the customer takes key 1, and "1/1/00" is stored as 2000-01-01.
        QCOMPARE(f->rows("SELECT {CustomerID}, {CusStartDate} FROM {tblCustomer}"), QStringList{"1|2000-01-01"});
        // The first rate key in an empty table is 2.
        QCOMPARE(f->rows("SELECT {RateId}, {CustNo} FROM {tblRates}"), QStringList{"2|C1"});
    }

    // Keys of work orders and summaries from 1; the summary takes the number, serial and unit;
    // an empty serial is "NotFound" with no summary serial.
    void workOrders()
    {
        // The second work order has an empty serial.
        f->write("WO.txt", workOrder("W1", "C1", "3/5/04") + workOrder("W2", "C1", "3/6/04", ""));
        importFile(basAutoMappings::MapWorkOrders(), "WO.txt");
        // The empty serial is stored as NotFound in worec1.
        QCOMPARE(f->rows("SELECT {WOId}, {WONbr}, {SerialNo}, {WODate}, {WODateO} FROM {worec1} ORDER BY 1"),
                 (QStringList{"1|W1|SN1|2004-03-05|NULL", "2|W2|NotFound|2004-03-06|NULL"}));
        // The summary shares the work order key and copies its number, serial, unit and total;
        // with no serial its Serial is NULL.
        QCOMPARE(f->rows("SELECT {SummaryID}, {WOId}, {WONbr}, {Serial}, {CUSTU#}, {Total} FROM {summary} ORDER BY 1"),
                 (QStringList{"1|1|W1|SN1|U7|99.5", "2|2|W2|NULL|U7|99.5"}));
    }

    void workOrderDuplicates_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("duplicate");
        // Number, customer and date match in spite of case and the trailing blank.
        QTest::newRow("same number, customer and date") << workOrder("w1 ", "c1", "3/5/04") << true;
        QTest::newRow("other date") << workOrder("W1", "C1", "3/6/04") << false;
        // An empty date in the file still matches the stored work order.
        QTest::newRow("no date") << workOrder("W1", "C1", "") << true;
        QTest::newRow("other customer") << workOrder("W1", "C2", "3/5/04") << false;
        // An empty customer does not match C1.
        QTest::newRow("no customer") << workOrder("W1", "", "3/5/04") << false;
    }

    // Overwriting a work order deletes its worec1 row only; its summary stays for the clean-up.
    void workOrderDuplicates()
    {
        QFETCH(QString, line);
        QFETCH(bool, duplicate);
        f->write("WO.txt", workOrder("W1", "C1", "3/5/04"));
        importFile(basAutoMappings::MapWorkOrders(), "WO.txt");
        // No means overwrite when the question comes.
        f->messages().answer(Answer::No);
        f->write("WO.txt", line);
        importFile(basAutoMappings::MapWorkOrders(), "WO.txt");
        QCOMPARE(f->messages().count(), duplicate ? 1 : 0);
        if (!duplicate)
            f->messages().clear();
        // Overwriting deletes worec1 row 1 and the new work order takes key 2; otherwise both work
        // orders stand.
        QCOMPARE(f->rows("SELECT {WOId} FROM {worec1} ORDER BY 1"), (duplicate ? QStringList{"2"} : QStringList{"1", "2"}));
        // Both summaries remain either way: overwrite deletes no summary row.
        QCOMPARE(f->rows("SELECT {SummaryID}, {WOId} FROM {summary} ORDER BY 1"), (QStringList{"1|1", "2|2"}));
    }

    // Part lines find their work order by number or key; a line of no work order is left out
    // without a word; quantities are never divided.
    void workOrderParts()
    {
        // Work order "77" takes key 2, so a part line "2" can reach it by key.
        f->write("WO.txt", workOrder("W1", "C1", "3/5/04") + workOrder("77", "C1", "3/5/04"));
        importFile(basAutoMappings::MapWorkOrders(), "WO.txt");
        // The amounts question is allowed here and answered Yes.
        f->session().FileAmountMode = 0;
        f->messages().answer(Answer::Yes);
        // "w1" finds W1 by number in spite of case, "2" finds work order key 2, and "NONE" and
        // "567348" find nothing.
        f->write("WOparts.txt", "w1,P1,E,Filter,3,1250,3750,U1,C1,3/5/04\r\n2,P2,E,Belt,1,5,5,U1,C1,\r\nNONE,P3,E,Hose,1,5,5,U1,C1,\r\n"
                                "567348,P4,E,Cap,1,5,5,U1,C1,\r\n");
        importFile(basAutoMappings::MapWOParts(), "WOparts.txt");
        // One box only, the amounts question: the unmatched part lines raise none.
        QCOMPARE(f->messages().count(), 1);
        // Price 1250 becomes 12.5 and 5 becomes 0.05 while Qty 3 is not divided; part keys start
        // at 0 in an empty table.
        QCOMPARE(f->rows("SELECT {WOPartId}, {WOId}, {PartNbr}, {Qty}, {Price}, {dclosed} FROM {parts} ORDER BY 1"),
                 (QStringList{"0|1|P1|3|12.5|2004-03-05", "1|2|P2|1|0.05|NULL"}));
    }

    // Replace of the work orders deletes the rows the join finds, in both tables.
    void replaceWorkOrders()
    {
        f->write("WO.txt", workOrder("W1", "C1", "3/5/04"));
        importFile(basAutoMappings::MapWorkOrders(), "WO.txt");
        // A worec1 row with no summary and a summary with no worec1 row, which the join cannot
        // find.
        db::insertRows(f->db(), "worec1", {"WOId", "WONbr"}, {{50, "ALONE"}});
        db::insertRows(f->db(), "summary", {"SummaryID", "WOId", "WONbr"}, {{60, 70, "ORPHAN"}});
        f->write("WO.txt", workOrder("W2", "C1", "3/5/04"));
        importFile(basAutoMappings::MapWorkOrders(), "WO.txt", true);
        // The lone rows survive the Replace, and new keys go past them: 51 and 61.
        QCOMPARE(f->rows("SELECT {WOId}, {WONbr} FROM {worec1} ORDER BY 1"), (QStringList{"50|ALONE", "51|W2"}));
        QCOMPARE(f->rows("SELECT {SummaryID}, {WONbr} FROM {summary} ORDER BY 1"), (QStringList{"60|ORPHAN", "61|W2"}));
    }


    // Each case seeds one row, imports one line that duplicates it under that table's rule, and
    // checks the table after a skip or an overwrite.
    void duplicateRules_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("existing"); // statement adding the row already there
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("check"); // query of the rows of the key, after the import
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("rows");
        struct Rule
        {
            const char* name;
            const char* file;
            const char* existing;
            const char* line;
            const char* check;
            QStringList skipped, overwritten;
        };
        // Each rule gives the rows after skipping and after overwriting; overwriting takes key 5
        // after the deleted 4, except the customer, which takes 1 once its only row is gone.
        const Rule rules[] = {
            {"job codes by description", "JobCode.txt", "INSERT INTO {JobCode} ({JobCodeId}, {JobCode}, {Description}) VALUES (4, 'OLD', 'Brakes')",
             "NEW,brakes ", "SELECT {JobCodeId}, {JobCode} FROM {JobCode}", {"4|OLD"}, {"5|NEW"}},
            {"departments by name", "Deptment.txt", "INSERT INTO {tblDepartments} ({DepartmentID}, {DepartmentName}) VALUES (4, 'Yard')", "YARD",
             "SELECT {DepartmentID}, {DepartmentName} FROM {tblDepartments}", {"4|Yard"}, {"5|YARD"}},
            {"applications by name", "App.txt", "INSERT INTO {tblApplications} ({ApplicationID}, {ApplicationName}) VALUES (4, 'Cold')", "cold",
             "SELECT {ApplicationID}, {ApplicationName} FROM {tblApplications}", {"4|Cold"}, {"5|cold"}},
            {"warranties by description", "Warr.txt", "INSERT INTO {tblWarranty} ({WarrantyID}, {WarrantyCode}, {Warranty}) VALUES (4, 'A', 'Two years')",
             "B,Two Years", "SELECT {WarrantyID}, {WarrantyCode} FROM {tblWarranty}", {"4|A"}, {"5|B"}},
            {"attachments by serial", "Att.txt",
             "INSERT INTO {tblAttachment} ({AttachmentID}, {AttachDesc}, {AttachSerialNo}) VALUES (4, 'Old clamp', 'AT-1')",
             "New clamp,TV,at-1,SS,SN-1,U7", "SELECT {AttachmentID}, {AttachDesc} FROM {tblAttachment}", {"4|Old clamp"}, {"5|New clamp"}},
            {"customers by number", "Cust.txt", "INSERT INTO {tblCustomer} ({CustomerID}, {CustomerNo}, {CustomerName}) VALUES (4, 'C1', 'Old')",
             "C1,New,,,,,,,,1.5,0,0,0,0,0,0,0", "SELECT {CustomerID}, {CustomerName} FROM {tblCustomer}", {"4|Old"}, {"1|New"}},
            {"labour lines by work order", "WORate.txt",
             "INSERT INTO {labor} ({LaborId}, {WOId}, {RHRate}) VALUES (4, 1, 1.5)", "W1,2.5",
             "SELECT {LaborId}, {RHRate} FROM {labor}", {"4|1.5"}, {"5|2.5"}},
        };
        // Two cases per rule: Yes skips, No overwrites.
        for (const Rule& r : rules) {
            QTest::newRow(QByteArray(r.name) + ", skip") << r.file << r.existing << r.line << r.check << Answer::Yes << r.skipped;
            QTest::newRow(QByteArray(r.name) + ", overwrite") << r.file << r.existing << r.line << r.check << Answer::No << r.overwritten;
        }
    }

    // Each table's duplicate test, compared as text without regard to case and blanks at the end.
    void duplicateRules()
    {
        QFETCH(QString, file);
        QFETCH(QString, existing);
        QFETCH(QString, line);
        QFETCH(QString, check);
        QFETCH(Answer, answer);
        QFETCH(QStringList, rows);
        // Work order W1 with key 1, which the labour line's "W1" refers to; the other rules do not
        // use it.
        db::insertRows(f->db(), "worec1", {"WOId", "WONbr"}, {{1, "W1"}});
        f->exec(existing);
        f->messages().answer(answer);
        f->write(file, line + "\r\n");
        // The mapping is looked up by file name.
        importFile(basAutoMappings::exchangeFile(file)->map(), file);
        // Each rule's duplicate must raise exactly one question.
        QCOMPARE(f->messages().count(), 1);
        QCOMPARE(f->rows(check + " ORDER BY 1"), rows);
    }

    // Letter case counts past Z, in the file and against the table, on both backends (a server
    // with a locale would fold the other letters too); duplicates are skipped.
    void duplicatesFoldOnlyAToZ_data()
    {
        QTest::addColumn<QString>("present"); // a department already there, or none
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("rows");
        // The names differ in A to Z and in É against é, so they are not duplicates: no question,
        // keys 0 and 1.
        QTest::newRow("past Z in both cases in the file") << QString() << QStringList{"CAF\u00c9", "Caf\u00e9"} << 0
                                                          << QStringList{"0|CAF\u00c9", "1|Caf\u00e9"};
        // The same é in both; the names differ only in A to Z, so the second is a duplicate and is
        // skipped.
        QTest::newRow("A to Z beside a letter past Z in the file") << QString() << QStringList{"Caf\u00e9", "CAF\u00e9"} << 1
                                                                   << QStringList{"0|Caf\u00e9"};
        // CAFé matches the table's café and is skipped; cafÉ differs past Z and takes key 5.
        QTest::newRow("one line like the table's, one not") << "caf\u00e9" << QStringList{"CAF\u00e9", "caf\u00c9"} << 1
                                                             << QStringList{"4|caf\u00e9", "5|caf\u00c9"};
    }
    void duplicatesFoldOnlyAToZ()
    {
        QFETCH(QString, present);
        QFETCH(QStringList, lines);
        QFETCH(int, questions);
        QFETCH(QStringList, rows);
        // Applied to DepartmentName before the import; the cases still expect É and é to stay
        // apart.
        TestDatabase::foldEveryLetter(f->db(), "tblDepartments", "DepartmentName");
        if (!present.isEmpty())
            db::insertRows(f->db(), "tblDepartments", {"DepartmentID", "DepartmentName"}, {{4, present}});
        f->messages().answer(Answer::Yes);
        f->write("Deptment.txt", lines.join("\r\n") + "\r\n");
        importFile(basAutoMappings::exchangeFile("Deptment.txt")->map(), "Deptment.txt");
        QCOMPARE(f->messages().count(), questions);
        QCOMPARE(f->rows("SELECT {DepartmentID}, {DepartmentName} FROM {tblDepartments} ORDER BY 1"), rows);
    }

    // Replace of the customers empties the customers and every rate row.
    void replaceCustomers()
    {
        // A rate for a number that has no customer row.
        db::insertRows(f->db(), "tblRates", {"RateId", "CustNo"}, {{5, "NOBODY"}});
        db::insertRows(f->db(), "tblCustomer", {"CustomerID", "CustomerNo"}, {{9, "C9"}});
        f->write("Cust.txt", customer("C1", "One"));
        importFile(basAutoMappings::MapCustomers(), "Cust.txt", true);
        // Replace removes customer 9, and the new customer starts again at key 1.
        QCOMPARE(f->rows("SELECT {CustomerID}, {CustomerNo} FROM {tblCustomer}"), QStringList{"1|C1"});
        // Every rate row goes, NOBODY's too, and the new rate starts at 2.
        QCOMPARE(f->rows("SELECT {RateId}, {CustNo} FROM {tblRates}"), QStringList{"2|C1"});
    }

    void missingAndOtherCase()
    {
        // A missing file returns false and writes one log entry naming it.
        QVERIFY(!importFile(kTrucks, kTruckLayouts, "Truck.txt"));
        QCOMPARE(f->log().size(), 1);
        QVERIFY(f->log()[0].endsWith("FileName :Truck.txtNot Found"));
        // Written under an upper-case name; the import still finds it as Truck.txt.
        f->write("TRUCK.TXT", "S1,C1,M,,0,,,\r\n");
        QVERIFY(importFile(kTrucks, kTruckLayouts, "Truck.txt"));
        QCOMPARE(f->rows("SELECT {SerialNumber} FROM {tblTruck}"), QStringList{"S1"});
    }

    // A customer takes its key after its duplicates are gone: one above the largest key left.
    void customerKeysOnOverwrite_data()
    {
        // Each case seeds customers, imports numbers with overwrite chosen, and checks keys; the
        // key is taken after the deleted row is gone.
        QTest::addColumn<QList<QVariantList>>("existing"); // CustomerID, CustomerNo
        QTest::addColumn<QStringList>("numbers");          // the file's customers, in order
        QTest::addColumn<QStringList>("rows");             // CustomerID|CustomerNo afterwards
        // The repeated C2 deletes key 2, the largest left is 1, so C2 gets 2 again.
        QTest::newRow("a line repeats the one before") << QList<QVariantList>{} << QStringList{"C1", "C2", "C2", "C3", "C4"}
                                                       << QStringList{"1|C1", "2|C2", "3|C3", "4|C4"};
        // Deleting 7 leaves 5 as largest, so C7 takes 6 and C8 takes 7.
        QTest::newRow("the largest key overwritten") << QList<QVariantList>{{5, "C5"}, {7, "C7"}} << QStringList{"C7", "C8"}
                                                     << QStringList{"5|C5", "6|C7", "7|C8"};
        // Deleting 5 leaves 7 as largest, so C5 takes 8 and C8 takes 9.
        QTest::newRow("a smaller key overwritten") << QList<QVariantList>{{5, "C5"}, {7, "C7"}} << QStringList{"C5", "C8"}
                                                   << QStringList{"7|C7", "8|C5", "9|C8"};
        // The only row deleted, the table is empty and C7 takes 1.
        QTest::newRow("the only customer overwritten") << QList<QVariantList>{{7, "C7"}} << QStringList{"C7"} << QStringList{"1|C7"};
        // C3 is written three times, each overwriting the last, and keeps 3; C4 takes 4.
        QTest::newRow("two in a row overwritten") << QList<QVariantList>{{1, "C1"}, {2, "C2"}} << QStringList{"C3", "C3", "C3", "C4"}
                                                  << QStringList{"1|C1", "2|C2", "3|C3", "4|C4"};
    }

    void customerKeysOnOverwrite()
    {
        QFETCH(QList<QVariantList>, existing);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, rows);
        db::insertRows(f->db(), "tblCustomer", {"CustomerID", "CustomerNo"}, existing);
        QString text;
        for (const QString& n : numbers)
            text += customer(n, "Name " + n);
        f->messages().answer(Answer::No);
        f->write("Cust.txt", text);
        importFile(basAutoMappings::MapCustomers(), "Cust.txt");
        QCOMPARE(f->rows("SELECT {CustomerID}, {CustomerNo} FROM {tblCustomer} ORDER BY 1"), rows);
    }

    // A customer number repeated block after block (2,000 lines each) into empty tables: each
    // line overwrites the one before, however often the number was written before.
    void repeatedBlockAfterBlock()
    {
        QString text;
        for (int i = 0; i <= 6000; ++i)
            text += customer(i % 2000 == 0 ? QString("C1") : QString("F%1").arg(i, 5, 10, QChar('0')), "Name");
        f->messages().answer(Answer::No);
        f->write("Cust.txt", text);
        importFile(basAutoMappings::MapCustomers(), "Cust.txt");
        QCOMPARE(f->rows("SELECT COUNT(*) FROM {tblCustomer} WHERE {CustomerNo} = 'C1'"), QStringList{"1"});
        // 5997 F customers plus the one C1 left after three overwrites.
        QCOMPARE(f->rows("SELECT COUNT(*) FROM {tblCustomer}"), QStringList{"5998"});
        // Each overwrite of C1 also removes its earlier rate, so one rate row remains.
        QCOMPARE(f->rows("SELECT COUNT(*) FROM {tblRates} WHERE {CustNo} = 'C1'"), QStringList{"1"});
    }

    // No box of the import waits while the file's transaction holds rows: another workstation
    // changes a row the file's Replace has deleted, while the box is shown, at once.
    void noBoxWaitsWhileTheFileHoldsRows_data()
    {
        // Each case raises one box in a Replace import of the trucks; title is checked only where
        // the box has one.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title"); // of the box; empty: a message without one
        QTest::newRow("amounts question") << "S1,C1,M,,0,,,\r\nS2,C1,M,,1250,,,\r\n" << "Torvan Suite Import";
        QTest::newRow("duplicate question") << "S1,C1,M,,0,,,\r\nS1,C2,M,,0,,,\r\n" << "DUPLICATE FOUND";
        // The C7 line is refused, so its box is a message.
        QTest::newRow("refused record") << "S1,C1,M,,0,,,\r\nS2,C7,M,,0,,,\r\n" << "";
        // "abc" in HourMeter makes the second line unreadable.
        QTest::newRow("unreadable line") << "S1,C1,M,,0,,,\r\nS2,C1,M,,abc,,,\r\n" << "";
    }

    void noBoxWaitsWhileTheFileHoldsRows()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        addTruck(5, "OLD");
        f->refuse("tblTruck", "CustNo", "C7");
        f->session().FileAmountMode = 0;
        QStringList met;
        // While each box is shown, another connection changes truck 5; an empty result means the
        // change went through without waiting.
        f->messages().whileShown([&](const fakes::FakeMessageBoxes::Box&) { met << f->changeAtOnce("tblTruck", "CustNo", "OTHER", "TruckID", 5); });
        trucks(text, true);
        QCOMPARE(f->messages().count(), 1);
        if (!title.isEmpty())
            QCOMPARE(f->messages().last().title, title);
        // Exactly one box, and the change met no wait during it.
        QCOMPARE(met, QStringList{QString()});
        // OLD sorts before S1, so S1 first shows the Replace's delete of OLD stood in the end.
        QCOMPARE(f->rows("SELECT {SerialNumber} FROM {tblTruck} ORDER BY 1").value(0), QString("S1"));
    }

    // While the file's transaction is open no other workstation writes to its tables, neither a
    // change nor a new row: the import counts its keys on from the largest it found. A new row
    // after it takes the key after the import's.
    void otherWritersWaitForTheImport()
    {
        addTruck(5, "OLD");
        QStringList met;
        // Called with each progress text; at the last line the import is still inside its
        // transaction.
        f->session().records = [&](const QString& text) {
            if (text == "2 out of 2") // the last line, read in the transaction
                met << f->writeAtOnce("UPDATE {tblTruck} SET {CustNo} = 'THEIRS' WHERE {TruckID} = 5")
                    << f->writeAtOnce("INSERT INTO {tblTruck} ({SerialNumber}) VALUES ('THEIRS')");
        };
        trucks("S1,C1,M,,0,,,\r\nS2,C1,M,,0,,,\r\n");
        QCOMPARE(met.size(), 2);
        // Both writes must report something rather than the empty result of a write done at once.
        QVERIFY2(!met[0].isEmpty() && !met[1].isEmpty(), qPrintable(met.join(" / ")));
        // Truck 5 keeps C1 and the imported keys go on from 5: 6 and 7.
        QCOMPARE(f->rows("SELECT {TruckID}, {SerialNumber}, {CustNo} FROM {tblTruck} ORDER BY 1"), (QStringList{"5|OLD|C1", "6|S1|C1", "7|S2|C1"}));
        // After the import the other connection inserts at once.
        QCOMPARE(f->writeAtOnce("INSERT INTO {tblTruck} ({SerialNumber}) VALUES ('THEIRS')"), QString());
        // Its row takes 8, the key after the import's.
        QCOMPARE(f->rows("SELECT {TruckID} FROM {tblTruck} WHERE {SerialNumber} = 'THEIRS'"), QStringList{"8"});
    }

    // Questions and messages come in the order of the lines, each once, whatever reading of the
    // file found them; the log has each line's entry once, in the same order.
    void boxesComeInTheOrderOfTheLines()
    {
        addTruck(5, "SN1");
        f->refuse("tblTruck", "CustNo", "C7");
        // Answers in box order: Ok to the refused B, Ok to the unreadable C, Yes to skip SN1.
        f->messages().answer({Answer::Ok, Answer::Ok, Answer::Yes});
        // A and E are written; B and D are refused, C is unreadable and SN1 duplicates truck 5.
        trucks("A,C1,M,,0,,,\r\nB,C7,M,,0,,,\r\nC,C1,M,,abc,,,\r\nSN1,C1,M,,0,,,\r\nD,C7,M,,0,,,\r\nE,C1,M,,0,,,\r\n");
        const auto boxes = f->messages().boxes();
        QCOMPARE(boxes.size(), 4);
        QVERIFY2(boxes[0].text.contains("refused"), qPrintable(boxes[0].text));
        QVERIFY2(boxes[1].text.startsWith("An Error has occured in the import. The record with its first 8 characters being C,C1,M,,"), qPrintable(boxes[1].text));
        QCOMPARE(boxes[2].title, QString("DUPLICATE FOUND"));
        QVERIFY2(boxes[3].text.contains("refused"), qPrintable(boxes[3].text));
        const QStringList log = f->log();
        // The header, B's dump, C's line and D's dump, in line order.
        QCOMPARE(log.size(), 4);
        QVERIFY2(log[1].contains("\r\nSerialNumber = B\r\n"), qPrintable(log[1]));
        QCOMPARE(log[2], QString("The Below Line was not imported\r\nC,C1,M,,abc,,,"));
        QVERIFY2(log[3].contains("\r\nSerialNumber = D\r\n"), qPrintable(log[3]));
        // A and E take 6 and 7 after truck 5.
        QCOMPARE(f->rows("SELECT {TruckID}, {SerialNumber} FROM {tblTruck} ORDER BY 1"), (QStringList{"5|SN1", "6|A", "7|E"}));
    }

    // The next block is read ahead while one is written: a record refused in one block, the
    // amounts question and the duplicate question in the next, a refused record after them. The
    // boxes and log entries come in the order of the lines, each question with nothing of the file
    // written, and the lines read ahead before an answer follow the answer.
    void boxesAcrossBlocksReadAhead()
    {
        const QMap<int, QString> odd = {{1000, "S1000,C7,M,,12.5,,,"}, {2500, "S2500,C1,M,,1250,,,"},
                                        {3000, "S1,C1,M,,12.5,,,"},    {4500, "S4500,C7,M,,12.5,,,"}};
        QString text;
        for (int i = 1; i <= 5000; ++i)
            text += odd.value(i, QString("S%1,C1,M,,12.5,,,").arg(i)) + "\r\n";
        f->refuse("tblTruck", "CustNo", "C7");
        f->session().FileAmountMode = 0;
        // Ok, Yes to divide, Yes to skip, Ok.
        f->messages().answer({Answer::Ok, Answer::Yes, Answer::Yes, Answer::Ok});
        QStringList written;
        // At each Yes/No box the fixture counts the trucks; "0" means nothing of the file is
        // written yet.
        f->messages().whileShown([&](const fakes::FakeMessageBoxes::Box& box) {
            if (box.buttons == platform::Buttons::YesNo)
                written << f->rows("SELECT COUNT(*) FROM {tblTruck}");
        });
        trucks(text);
        const auto boxes = f->messages().boxes();
        QCOMPARE(boxes.size(), 4);
        QVERIFY2(boxes[0].text.contains("refused"), qPrintable(boxes[0].text));
        QCOMPARE(boxes[1].title, QString("Torvan Suite Import"));
        QCOMPARE(boxes[2].title, QString("DUPLICATE FOUND"));
        QVERIFY2(boxes[3].text.contains("refused"), qPrintable(boxes[3].text));
        QCOMPARE(written, (QStringList{"0", "0"}));
        const QStringList log = f->log();
        QCOMPARE(log.size(), 3);
        QVERIFY2(log[1].contains("\r\nSerialNumber = S1000\r\n"), qPrintable(log[1]));
        QVERIFY2(log[2].contains("\r\nSerialNumber = S4500\r\n"), qPrintable(log[2]));
        // 5000 lines less two refused and one skipped leave 4997 rows with keys 1 to 4997.
        QCOMPARE(f->rows("SELECT COUNT(*), MIN({TruckID}), MAX({TruckID}) FROM {tblTruck}"), QStringList{"4997|1|4997"});
        // Lines before 2500 keep 12.5; 1250 at 2500 becomes 12.5; later lines, read ahead before
        // the answer, are divided too: 0.125.
        QCOMPARE(f->rows("SELECT {SerialNumber}, {HourMeter} FROM {tblTruck} WHERE {SerialNumber} IN ('S1', 'S2000', 'S2500', 'S4200', 'S5000') "
                         "ORDER BY {TruckID}"),
                 (QStringList{"S1|12.5", "S2000|12.5", "S2500|12.5", "S4200|0.125", "S5000|0.125"}));
    }

    // More lines than one block, with duplicates across blocks.
    void manyLines()
    {
        QString text;
        // S0 to S3999, then S0 to S799 again.
        for (int i = 0; i < 4800; ++i)
            text += QString("S%1,C1,M,,0,,,\r\n").arg(i % 4000);
        f->messages().answer(Answer::No);
        trucks(text);
        // Each of the 800 repeats deletes its first copy and takes the next key, 4001 to 4800, so
        // keys 1 to 800 are gone and 801 is the smallest.
        QCOMPARE(f->rows("SELECT COUNT(*), MIN({TruckID}), MAX({TruckID}) FROM {tblTruck}"), QStringList{"4000|801|4800"});
    }
};

XW_TEST_MAIN(tst_CommaFileImport, true)
#include "tst_CommaFileImport.moc"
