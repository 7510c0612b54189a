// The cover letter on a real database: the whole letter against a golden file (Windows-1252,
// CR LF), the address block, the discounts and amounts by case, the letter files and the
// programs started to edit them.
#include "ProposalFixture.h"

#include "CoverLetter.h"
#include "XwSettings.h"
#include "frmGetAddress.h"
#include "db/ContactsTable.h"
#include "db/CustJobIndexTable.h"
#include "db/CustomerTable.h"
#include "db/DlrDataTable.h"
#include "db/QuoteIndexTable.h"
#include "db/ServJobsTable.h"
#include "db/TruckTable.h"
#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"

#include <QSettings>

namespace cu = db::tblcustomer;
namespace co = db::tblcontacts;

namespace {

// The number is used as the quote in the index row, as the current quote number and as the name of
// the letter copy, as in letters/977000123.txt.
const QString Number = QStringLiteral("977000123");

// XW_GOLDEN_DIR must be a string literal macro, since it is joined to "/" at compile time.
QString goldenPath(const QString& name)
{
    return QStringLiteral(XW_GOLDEN_DIR "/") + name;
}

// Gives an empty array when the file cannot be opened, so a missing file or a folder reads as
// empty rather than stopping the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a minimal shell script with owner execute permission, so the bin folder holds a program
// file that the editor lookups can find. qFatal stops the run if the file cannot be written.
void makeProgram(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// Each test gets a fresh database, fakes that record message boxes and program starts, and a
// temporary folder with data and bin subfolders that the platform folders point at.
class tst_CoverLetter : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    // Records every message box and answers them from a queue that tests fill with
    // messages.answer. Also records what the starter was asked to run, or fails its next start.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // Replaced in each init, so the previous test's folder is removed only then or when the test
    // object is destroyed.
    std::unique_ptr<QTemporaryDir> m_folders;
    // Set only by goldenProposal.
    qint32 m_contact = 0;

    QSqlDatabase conn() const { return m_db->conn(); }
    QString dataFolder() const { return m_folders->path() + "/data"; }
    // The letter is always built under this fixed name in the data folder; the editor copies go
    // under letters/ with the quote number as their name.
    QString coverFile() const { return dataFolder() + "/CVRLTR.TXT"; }

    // Only zones 1 and 3 get a service rate, 60 and 80. The opening and last texts contain en and
    // em dashes, which the golden file's Windows-1252 encoding has to carry.
    void addDealer()
    {
        namespace d = db::dlrdata;
        db::insertRows(conn(), d::table,
                       {d::DEALERSHIP_NAME, d::ServRate(1), d::ServRate(3), d::OPENING_TEXT, d::CLOSING_LINE, d::REP, d::Title,
                        d::PHONE, d::LAST_TEXT},
                       {{"Torvan Test Lifts", 60, 80,
                         QString::fromUtf8("Thank you for the chance to quote the repairs of your truck.\n"
                                           "We propose the work below – parts and labour included."),
                         "Sincerely,", "Dana Kowalczyk", "Service Manager", "(555) 010-2000",
                         QString::fromUtf8("Prices are valid for 30 days. Thank you — Torvan Lifts")}});
    }

    void addCustomer(const QString& no, const QVariant& shipAddr2, const QVariant& billAddr2, const QVariant& serviceOff,
                     const QVariant& partsOff)
    {
        db::insertRows(conn(), cu::table,
                       {cu::CustomerNo, cu::CustomerName, cu::ShipToAddr1, cu::ShipToAddr2, cu::ShipToCity, cu::ShipToState,
                        cu::ShipToZip, cu::CusAddr1, cu::CusAddr2, cu::CusCity, cu::CusState, cu::CusZipCode,
                        cu::CusServiceDiscount, cu::CusPartsDiscount},
                       {{no, QString::fromUtf8("Société Générale Lift"), "12 Dock Road", shipAddr2, "Waco", "TX", "76701",
                         "PO Box 9", billAddr2, "Dallas", "TX", "75201", serviceOff, partsOff}});
    }

    qint32 addContact(const QString& custNo, const QString& title, const QString& phone = "(555) 123-4567",
                      const QString& fax = QString())
    {
        // The contact's first name has an accented letter, so the header must carry non-ASCII text
        // through.
        return qint32(db::insertReturningKey(conn(), co::table,
                                             {co::CustNo, co::ContactTitle, co::ContactFirst, co::ContactLast, co::ContactPhone,
                                              co::ContactFax},
                                             {custNo, title, QString::fromUtf8("Renée"), "Dupont", phone, fax}, co::ContactID));
    }

    // The account is stored exactly as given. goldenProposal passes "C100 " with a trailing blank,
    // which the header must trim.
    void addIndexRow(const QString& number, const QString& account, int zone)
    {
        namespace q = db::quoteindex;
        db::insertRows(conn(), q::table, {q::ACCOUNT, q::Quote, q::Status, q::CustName, q::ServZone},
                       {{account, number, 0, "Customer", zone}});
    }

    // The proposal of the golden letter: a standard job with two job descriptions, a library job
    // and a planned-maintenance job, for a customer with a service discount, priced in zone 3
    // while the program last loaded zone 1's rate.
    void goldenProposal()
    {
        namespace t = db::tbltruck;
        namespace s = db::servjobs;
        namespace cj = db::custjobindex;
        addDealer();
        addCustomer("C100", "Gate 4", QVariant(), 0.1, QVariant());
        m_contact = addContact("C100", "Ms.");
        db::insertRows(conn(), t::table, {t::CustNo, t::SerialNumber, t::ModelNo, t::CustomerSerialNo, t::FleetNo},
                       {{"C100", "sn100a", "fg25n", "F-17", "17"}});
        // There are two B1 descriptions, inserted with sub-code 2 before 1, and one of job B2. The
        // golden file fixes which of them reach the letter and in what order.
        db::insertRows(conn(), s::table, {s::JobCode, s::JobSubCode, s::jobtitle, s::JobDescription},
                       {{"B1", 2, "Brake adjustment", "Adjust shoes."},
                        {"B1", 1, "Brake overhaul", "Replace shoes and springs.\nTest the brakes."},
                        {"B2", 1, "Brake lines", "Not this job."}});
        const qint64 libraryJob = db::insertReturningKey(conn(), cj::table, {cj::JobDescrip, cj::JobLongDesc},
                                                         {"Mast chains", "Replace both lift chains and check the anchors."}, cj::JobNum);
        // Fails early when the fresh database does not number its first library row 1, the number
        // the custom job code *C00001 below ends in.
        QCOMPARE(libraryJob, 1);
        // The index row puts the proposal in zone 3 under the account with a trailing blank.
        addIndexRow(Number, "C100 ", 3);

        // Serial and brand are lower case, so the letter and Xwdeclr show them exactly as stored
        // in the truck table.
        pf::newProposal("sn100a", "tvn", "FG25");
        Xwdeclr::CurrentQuoteNumber = Number;
        Xwdeclr::ContactID = QString::number(m_contact);
        Xwdeclr::ServiceZone = 1;
        Xwdeclr::ZoneLaborRate = 60;
        Xwdeclr::TravelCharge = 45.5;
        Xwdeclr::TransportCharge = 1200;
        pf::standardJob();
        XwSupprt::SelectProposalJob("*C00001", "Mast chain service");
        ServiceJob& custom = Xwdeclr::CurrentJob();
        custom.CustomJob = -1;
        custom.ServTime = 2;
        custom.MiscSupply = 7.5;
        // Part lines are tab-separated text: part number, description, quantity, unit price.
        custom.AddItemMiscParts("CH-1\tLift chain\t2\t150");
        XwSupprt::SelectProposalJob("TVPM250", "Planned maintenance 250 h");
        ServiceJob& pm = Xwdeclr::CurrentJob();
        pm.ServTime = 1;
        pm.TireMount = 25;
    }

    QStringList headerLines()
    {
        // The header's lines end in CR LF, so splitting on it gives one entry per printed line.
        return XwSupprt::LetterHeaderText().split("\r\n");
    }

private slots:
    void init()
    {
        // The order matters: the database and fakes exist before the folders are pointed at, and
        // the DSN name is set after Xwdeclr::reset so the reset cannot undo it.
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_folders = std::make_unique<QTemporaryDir>();
        QDir().mkpath(dataFolder());
        QDir().mkpath(m_folders->path() + "/bin");
        platform::setDataFolder(dataFolder());
        platform::setProgramFolder(m_folders->path() + "/bin");
        // Gives the built-in letter editor a program to start. missingEditorIsShown deletes it
        // again.
        makeProgram(m_folders->path() + "/bin/Xweditor");
        // Clears the stored settings, so an Itemize or word-processor choice made by one test does
        // not reach the next.
        QSettings("WZ", "Xwplus").clear();
        Xwdeclr::reset();
        Xwdeclr::DsnName = m_db->test().dsn();
    }

    void cleanup()
    {
        // Clears the folder settings before the fakes and the database go, so no later code writes
        // into the temporary folder through them.
        platform::setDataFolder({});
        platform::setProgramFolder({});
        m_fakes.reset();
        m_db.reset();
    }

    void letterMatchesGoldenFile()
    {
        goldenProposal();
        frmGetAddress().makeCoverLetter();
        // The first box shown is always the notice to adjust the job descriptions, before any file
        // is written or started.
        QCOMPARE(m_fakes->messages.texts().first(), "Attention - Modify Cover Letter\njob descriptions to match the\njob operations being proposed");

        const QByteArray written = readAll(coverFile());
        const QByteArray golden = readAll(goldenPath("cover-letter.txt"));
        QVERIFY(!golden.isEmpty());
        const QList<QByteArray> got = written.split('\n');
        const QList<QByteArray> want = golden.split('\n');
        // Comparing line by line first makes a failure name the first differing line. The size
        // check and the byte-exact check then catch an extra line or a stray CR or trailing byte.
        for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
            QCOMPARE(got[i], want[i]);
        QCOMPARE(got.size(), want.size());
        QCOMPARE(written, golden);
        // The truck's model and fleet number go into the program-wide state, the account from the
        // index row trimmed.
        QCOMPARE(Xwdeclr::TruckModelNo, "fg25n");
        QCOMPARE(Xwdeclr::TruckFleetNo, "17");
        QCOMPARE(Xwdeclr::AccountNumber, "C100");
        QCOMPARE(Xwdeclr::CustomerName, QString::fromUtf8("Société Générale Lift"));
    }

    void itemizeNoKeepsChargesAndTotal()
    {
        goldenProposal();
        // With Itemize set to No, the body drops the labor and environmental subtotals but keeps
        // the combined charges and the total.
        XwSettings::save(XwSettings::Itemize, "No");
        // Builds the header first for the account and truck state it sets, which the body's
        // discounts and lines read.
        XwSupprt::LetterHeaderText();
        const QString body = XwSupprt::LetterBodyText();
        QVERIFY(!body.contains("Labor Total"));
        QVERIFY(!body.contains("Total Environmental"));
        // 11.50 is the custom job's misc supply of 7.5 plus the standard job's environmental
        // charge of 4.
        QVERIFY(body.contains("\t\t\t\tEnv./Supplies\t            $11.50\r\n"));
        QVERIFY(body.endsWith("\t\t\t\tRepair Total\t       $3,241.75\r\n\r\n"));
    }

    void quickProposalHeader()
    {
        addDealer();
        pf::newProposal("00000000", "TVN", "FG25");
        Xwdeclr::CurrentQuoteNumber = Number;
        Xwdeclr::ContactID = "7";
        const QStringList lines = headerLines();
        QCOMPARE(lines.mid(0, 6), QStringList({"Monday, March 15, 2004", "Proposal # " + Number, "", "", "", "Dear "}));
        QCOMPARE(Xwdeclr::AccountNumber, Xwdeclr::QuickProposalMarker);
        QCOMPARE(lines.value(8), "We propose the work below – parts and labour included.");
    }

    void addressBlock_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QVariant>("shipAddr2");
        QTest::addColumn<QVariant>("billAddr2");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QStringList>("block"); // from the customer's name to the salutation

        const QString name = QString::fromUtf8("Société Générale Lift");
        const QString person = QString::fromUtf8("Renée Dupont");
        QTest::newRow("ship-to, line 2 blank, no title")
            << "" << QVariant("  ") << QVariant("Suite 1") << "" << ""
            << QStringList{name, "Account  #  C100", person, "12 Dock Road", "Waco, TX 76701", "Ph. (555) 123-4567", "", "",
                           "Dear Dupont:"};
        QTest::newRow("billing, line 2 empty text")
            << "USE BILLING ADDRESS" << QVariant("Gate 4") << QVariant("") << "Dr." << ""
            << QStringList{name, "Account  #  C100", "Dr. " + person, "PO Box 9", "", "Dallas, TX 75201", "Ph. (555) 123-4567",
                           "", "", "Dear Dr. Dupont:"};
        QTest::newRow("billing, no line 2, fax")
            << "USE BILLING ADDRESS" << QVariant("Gate 4") << QVariant() << "Ms." << "(555) 123-9999"
            << QStringList{name, "Account  #  C100", "Ms. " + person, "PO Box 9", "Dallas, TX 75201", "Ph. (555) 123-4567",
                           "Fax (555) 123-9999", "", "", "Dear Ms. Dupont:"};
    }

    void addressBlock()
    {
        QFETCH(QString, choice);
        QFETCH(QVariant, shipAddr2);
        QFETCH(QVariant, billAddr2);
        QFETCH(QString, title);
        QFETCH(QString, fax);
        QFETCH(QStringList, block);
        addCustomer("C100", shipAddr2, billAddr2, QVariant(), QVariant());
        const qint32 contact = addContact("C100", title, "(555) 123-4567", fax);
        addIndexRow(Number, "C100", 1);
        pf::newProposal();
        Xwdeclr::CurrentQuoteNumber = Number;
        Xwdeclr::ContactID = QString::number(contact);
        Xwdeclr::AddressChoice = choice;
        QCOMPARE(headerLines().mid(3, block.size()), block);
    }

    void customerWithoutContact()
    {
        addCustomer("C100", "Gate 4", QVariant(), QVariant(), QVariant());
        addIndexRow(Number, "C100", 1);
        pf::newProposal();
        Xwdeclr::CurrentQuoteNumber = Number;
        Xwdeclr::ContactID = "not a number";
        QCOMPARE(headerLines().mid(3, 8),
                 QStringList({QString::fromUtf8("Société Générale Lift"), "Account  #  C100", "12 Dock Road", "Gate 4",
                              "Waco, TX 76701", "", "", "Dear "}));
    }

    void discounts_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QVariant>("serviceOff");
        QTest::addColumn<QVariant>("partsOff");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("labor");
        QTest::addColumn<double>("parts");

        const QString labor200 = "\t\t\t\tLabor\t\t          $200.00\r\n";
        const QString parts100 = "\t\t\t\tParts\t\t          $100.00\r\n";
        // A service discount of 0.1 takes 20.00 off labor of 200, which leaves 180. The discount
        // line is placed before the body's amount lines.
        QTest::newRow("service 0.1") << "C100" << QVariant(0.1) << QVariant()
                                     << "Service Discount\t-$20.00\r\n\r\n\t\t\t\tLabor\t\t          $180.00\r\n" + parts100
                                     << 180.0 << 100.0;
        // A parts discount of 0.25 takes 25.00 off parts of 100, and the Parts line then comes
        // before the Labor line.
        QTest::newRow("parts 0.25") << "C100" << QVariant(0) << QVariant(0.25)
                                    << "\tParts Discount\t\t-$25.00\r\n\r\n\t\t\t\tParts\t\t            $75.00\r\n" + labor200
                                    << 200.0 << 75.0;
        // Both discounts take 0.15 × 200 = 30.00 and 0.333 × 100 = 33.30, which leaves 170.00
        // labor and 66.70 parts.
        QTest::newRow("both") << "C100" << QVariant(0.15) << QVariant(0.333)
                              << "Service Discount\t-$30.00\tParts Discount\t\t-$33.30\r\n\r\n"
                                 "\t\t\t\tParts\t\t            $66.70\r\n\t\t\t\tLabor\t\t          $170.00\r\n"
                              << 170.0 << 66.7;
        // A rate of 1 or more, a negative rate, an unknown account and the quick-proposal marker
        // all give no discount: the body only gains the two undiscounted amount lines.
        QTest::newRow("1 is none") << "C100" << QVariant(1) << QVariant(1) << labor200 + parts100 << 200.0 << 100.0;
        QTest::newRow("above 1 is none") << "C100" << QVariant(1.5) << QVariant(2) << labor200 + parts100 << 200.0 << 100.0;
        QTest::newRow("negative is none") << "C100" << QVariant(-0.1) << QVariant() << labor200 + parts100 << 200.0 << 100.0;
        QTest::newRow("unknown customer") << "C999" << QVariant(0.1) << QVariant(0.1) << labor200 + parts100 << 200.0 << 100.0;
        QTest::newRow("quick proposal") << "00000000" << QVariant(0.1) << QVariant(0.1) << labor200 + parts100 << 200.0 << 100.0;
    }

    void discounts()
    {
        QFETCH(QString, account);
        QFETCH(QVariant, serviceOff);
        QFETCH(QVariant, partsOff);
        QFETCH(QString, text);
        QFETCH(double, labor);
        QFETCH(double, parts);
        // A customer under the quick-proposal marker must not give its discounts to quick proposals.
        addCustomer("C100", "", "", serviceOff, partsOff);
        addCustomer("00000000", "", "", serviceOff, partsOff);
        Xwdeclr::AccountNumber = account;
        // Labor and parts are passed by reference and come back reduced by any discount applied.
        double l = 200;
        double p = 100;
        QCOMPARE(XwSupprt::ApplyCustomerDiscounts("Body\r\n", l, p), "Body\r\n" + text);
        QCOMPARE(exact(l), exact(labor));
        QCOMPARE(exact(p), exact(parts));
    }

    void amounts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("padded");
        QTest::newRow("thousands") << 1234.0 << "$1,234.00" << "       $1,234.00";
        QTest::newRow("tens") << 12.0 << "$12.00" << "            $12.00";
        // Zero prints as "$.00", with no digit before the point.
        QTest::newRow("zero") << 0.0 << "$.00" << "                $.00";
        QTest::newRow("negative") << -25.0 << "-$25.00" << "          -$25.00";
        QTest::newRow("longer than 12") << 1234567.5 << "$1,234,567.50" << " $1,234,567.50";
    }

    void amounts()
    {
        QFETCH(double, amount);
        QFETCH(QString, formatted);
        QFETCH(QString, padded);
        QCOMPARE(XwSupprt::LetterAmount(amount), formatted);
        // PadAmount gets the formatted text with a blank at each end, and a text longer than 12
        // characters still gets one leading blank.
        QCOMPARE(XwSupprt::PadAmount(" " + formatted + " "), padded);
    }

    void letterFileNames_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("nine digits") << "977000123" << "977000123";
        QTest::newRow("ten digits, whole") << "1000000123" << "1000000123";
        // Leading and trailing blanks are dropped and an inner blank becomes "_".
        QTest::newRow("blanks at the ends") << "  977 0001 " << "977_0001";
        QTest::newRow("slash") << "12/34" << "12_34";
        // Each of the six characters of "../../" becomes "_", so the name cannot leave the letters
        // folder.
        QTest::newRow("up and out") << "../../x" << "______x";
        QTest::newRow("dots only") << ".." << "__";
        QTest::newRow("letters, dash, underscore") << "Q-2004_a" << "Q-2004_a";
        QTest::newRow("accented letter") << QString::fromUtf8("Né1") << "N_1";
        // An empty number still gives a one-character name, "_".
        QTest::newRow("empty") << "" << "_";
    }

    void letterFileNames()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QCOMPARE(XwSupprt::LetterFileName(number), name);
        const QString path = XwSupprt::LetterFilePath(number);
        // Whatever the number holds, the letter path's folder is always data/letters.
        QCOMPARE(QFileInfo(path).absolutePath(), dataFolder() + "/letters");
    }

    // The copy for the letter editor lands in the letters folder under the one naming rule, even
    // for a number that names folders.
    void editorGetsCopyInLettersFolder_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << Number << Number + ".txt";
        // "../77/1" becomes "___77_1", a file inside the letters folder.
        QTest::newRow("slash and dots") << "../77/1" << "___77_1.txt";
    }

    void editorGetsCopyInLettersFolder()
    {
        QFETCH(QString, number);
        QFETCH(QString, file);
        addDealer();
        pf::newProposal("00000000");
        Xwdeclr::CurrentQuoteNumber = number;
        frmGetAddress().makeCoverLetter();

        const QString copy = dataFolder() + "/letters/" + file;
        QCOMPARE(readAll(copy), readAll(coverFile()));
        // Only bin and data are left in the temporary root, so nothing was written above or beside
        // the data folder.
        QCOMPARE(QDir(m_folders->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"bin", "data"}));
        QCOMPARE(m_fakes->messages.texts(),
                 QStringList{"Attention - Modify Cover Letter\njob descriptions to match the\njob operations being proposed"});
        QCOMPARE(m_fakes->messages.last().icon, platform::Icon::Information);
        QCOMPARE(m_fakes->starter.started().size(), 1);
        QCOMPARE(QFileInfo(m_fakes->starter.started()[0].program).fileName(), "Xweditor");
        // The built-in editor gets one argument: the DSN name and the copy's path joined by "|".
        QCOMPARE(m_fakes->starter.started()[0].arguments, QStringList{Xwdeclr::DsnName + "|" + copy});
    }

    void secondLetterAsksToRecall_data()
    {
        QTest::addColumn<platform::Answer>("answer");
        QTest::addColumn<bool>("kept");
        // The first queued answer, Ok, takes the notice; the second answers the recall question.
        QTest::newRow("Yes keeps the stored letter") << platform::Answer::Yes << true;
        QTest::newRow("No builds it again") << platform::Answer::No << false;
    }

    void secondLetterAsksToRecall()
    {
        QFETCH(platform::Answer, answer);
        QFETCH(bool, kept);
        addDealer();
        pf::newProposal("00000000");
        Xwdeclr::CurrentQuoteNumber = Number;
        frmGetAddress().makeCoverLetter();
        const QString copy = dataFolder() + "/letters/" + Number + ".txt";
        {
            QFile edited(copy);
            QVERIFY(edited.open(QIODevice::WriteOnly));
            // The file closes at the end of the block, so the second build reads the edited text.
            edited.write("edited by hand\r\n");
        }
        m_fakes->messages.clear();
        m_fakes->messages.answer({platform::Answer::Ok, answer});
        frmGetAddress().makeCoverLetter();

        // The second build shows the notice and then the recall question. The editor is started
        // after each build, two starts in all.
        QCOMPARE(m_fakes->messages.count(), 2);
        const auto ask = m_fakes->messages.boxes()[1];
        QCOMPARE(ask.text, "Cover Letter " + Number + ".txt located.\n\nSelect YES to Recall cover letter\n"
                                                      "Select No to Build new prototype cover letter  ");
        QCOMPARE(ask.title, "Recall Existing Cover Letter?");
        QCOMPARE(ask.buttons, platform::Buttons::YesNo);
        QCOMPARE(readAll(copy) == "edited by hand\r\n", kept);
        if (!kept)
            QCOMPARE(readAll(copy), readAll(coverFile()));
        QCOMPARE(m_fakes->starter.started().size(), 2);
    }

    void ownWordProcessor_data()
    {
        QTest::addColumn<QString>("program"); // file made in the bin folder; empty: none
        QTest::addColumn<QString>("command"); // %1: the bin folder
        QTest::addColumn<QString>("fail");    // error of the start, when it fails for another reason
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("editor"); // what was started last

        const QString attention = "Attention - Modify Cover Letter\njob descriptions to match the\njob operations being proposed";
        // The words after the program in the command become its first arguments, and the cover
        // letter's path is appended after them.
        QTest::newRow("started") << "write" << "%1/write --new-window" << "" << QStringList{attention} << "write";
        QTest::newRow("missing: letter editor instead")
            << "" << "%1/nowrite" << ""
            << QStringList{attention, "Unable to start User Defined word processor\n\nStarting Vi Doza word processor"}
            << "Xweditor";
        // failNext makes the start fail with this error. Only a missing program falls back to the
        // built-in editor, so here nothing else is shown or started.
        QTest::newRow("other failure: nothing more") << "write" << "%1/write" << "Permission denied" << QStringList{attention}
                                                     << "";
    }

    void ownWordProcessor()
    {
        QFETCH(QString, program);
        QFETCH(QString, command);
        QFETCH(QString, fail);
        QFETCH(QStringList, messages);
        QFETCH(QString, editor);
        const QString bin = m_folders->path() + "/bin";
        if (!program.isEmpty())
            makeProgram(bin + "/" + program);
        if (!fail.isEmpty())
            m_fakes->starter.failNext(fail);
        // With XwWP set to No, the word processor is started from the command stored in WPLoc.
        XwSettings::save(XwSettings::XwWP, "No");
        XwSettings::save(XwSettings::WPLoc, command.arg(bin));
        addDealer();
        pf::newProposal("00000000");
        Xwdeclr::CurrentQuoteNumber = Number;
        frmGetAddress().makeCoverLetter();

        QCOMPARE(m_fakes->messages.texts(), messages);
        const auto started = m_fakes->starter.started();
        QCOMPARE(started.isEmpty() ? QString() : QFileInfo(started.last().program).fileName(), editor);
        if (editor == "write")
            QCOMPARE(started.last().arguments, QStringList({"--new-window", coverFile()}));
        // The copy in letters/ is only made when the built-in editor is started.
        QCOMPARE(QFile::exists(dataFolder() + "/letters/" + Number + ".txt"), editor == "Xweditor");
    }

    void failingWriteOpensNothing()
    {
        addDealer();
        pf::newProposal("00000000");
        Xwdeclr::CurrentQuoteNumber = Number;
        // The letter file cannot be written, so one message naming CVRLTR.TXT is shown and nothing
        // is started.
        QDir().mkpath(coverFile()); // a folder where the file should go
        frmGetAddress().makeCoverLetter();
        QCOMPARE(m_fakes->messages.count(), 1);
        QVERIFY(m_fakes->messages.last().text.contains("CVRLTR.TXT"));
        QVERIFY(m_fakes->starter.starts().isEmpty());
    }

    // A copy that cannot be made over the stored letter is told after the recall question, and
    // the editor is not started.
    void failingCopyOpensNothing()
    {
        addDealer();
        pf::newProposal("00000000");
        Xwdeclr::CurrentQuoteNumber = Number;
        const QString copy = dataFolder() + "/letters/" + Number + ".txt";
        // The queued No rebuilds the letter. The copy then fails against the folder, and a third
        // message names both paths.
        QVERIFY(QDir().mkpath(copy)); // a folder where the letter should go
        m_fakes->messages.answer({platform::Answer::Ok, platform::Answer::No});
        frmGetAddress().makeCoverLetter();
        const QStringList texts = m_fakes->messages.texts();
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts[0].startsWith("Attention - Modify Cover Letter"));
        QCOMPARE(m_fakes->messages.boxes()[1].title, "Recall Existing Cover Letter?");
        QCOMPARE(texts[2], "Unable to copy " + coverFile() + " to " + copy);
        QVERIFY(m_fakes->starter.starts().isEmpty());
    }

    void missingEditorIsShown()
    {
        addDealer();
        pf::newProposal("00000000");
        Xwdeclr::CurrentQuoteNumber = Number;
        // Without the editor program, the second message starts with "File not found".
        QFile::remove(m_folders->path() + "/bin/Xweditor");
        frmGetAddress().makeCoverLetter();
        QCOMPARE(m_fakes->messages.count(), 2);
        QVERIFY(m_fakes->messages.last().text.startsWith("File not found"));
        // The letter and its copy stay for the next try.
        QVERIFY(QFile::exists(coverFile()));
        QVERIFY(QFile::exists(dataFolder() + "/letters/" + Number + ".txt"));
    }
};

XW_TEST_MAIN(tst_CoverLetter, true)
#include "tst_CoverLetter.moc"
