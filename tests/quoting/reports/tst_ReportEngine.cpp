// The report engine: the records a selection selects on each backend, selections it refuses,
// definitions it refuses, the shipped reports as installed, and reports on paper (PDF).
#include "ReportFixture.h"

#include "Installer.h"
#include "PdfText.h"
#include "ReportDocument.h"
#include "ReportView.h"
#include "platform/PrinterCanvas.h"
#include "platform/RecordingCanvas.h"

using namespace reports;

// Registering Condition with the meta-type system lets QTest data columns carry it: a single
// Condition in refusedSelections, and a QList of them in selectionsSelect.
Q_DECLARE_METATYPE(reports::Condition)

namespace {

// Names in the shipped ProposalsByCustomer.json: the query it reads and its customer and date
// fields; every selection below is built against them.
const QString Q = "Proposals";
const QString C = "CustName";
const QString D = "Quote Date";

// Hour and minute default to zero, so at(2026, 2, 1) is midnight at the start of that day.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Loads straight from the shipped folder rather than the fixture's copied reports folder; a
// definition it refuses is thrown as a ReportError, as refusedDefinitions shows.
ReportDefinition shipped(const QString& name)
{
    return ReportDefinition::load(QDir(rpt::shippedReports()).filePath(name));
}

// Reads the "Quote #" of every row and sorts the list, so the comparison ignores the row order the
// query returns; the expected lists are written in ascending order to match.
QStringList numbers(const db::RecordSet& rs)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.value(r, "Quote #").toString();
    out.sort();
    return out;
}

} // namespace

class tst_ReportEngine : public QObject
{
    Q_OBJECT

private slots:
    void selectionsSelect_data();
    void selectionsSelect();
    void refusedSelections_data();
    void refusedSelections();
    void refusedDefinitions_data();
    void refusedDefinitions();
    void shippedReportsInstallAndRun();
    void reportOnPaper();
    void longReportRunsOverPages();
    void previewShowsThePages();
};

// Each row pairs a selection with the sorted numbers it must pick from the fourteen proposals
// written in selectionsSelect.
void tst_ReportEngine::selectionsSelect_data()
{
    QTest::addColumn<QList<Condition>>("conditions");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("everything") << QList<Condition>{}
                                << QStringList{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14"};
    // The range ignores case and takes the whole of its last letter: "bravo lower" and "DZZ Corp"
    // are in, while "Acme" and "E Lift" are out.
    QTest::newRow("B to D") << customerRange(Q, C, "B", "D").conditions << QStringList{"02", "03", "04", "05", "06"};
    QTest::newRow("S to Z") << customerRange(Q, C, "S", "Z").conditions << QStringList{"13", "14"};
    QTest::newRow("one customer") << customerNamed(Q, C, "Baker Lifts").conditions << QStringList{"03"};
    QTest::newRow("one customer, other case") << customerNamed(Q, C, "BAKER LIFTS").conditions << QStringList{"03"};
    // An empty name selects nothing, not everything.
    QTest::newRow("no customer chosen") << customerNamed(Q, C, "").conditions << QStringList{};
    // The prefix ignores case and keeps the apostrophe of "O'Neil Lift" as an ordinary letter.
    QTest::newRow("starting with O") << customerStartingWith(Q, C, "O").conditions << QStringList{"08", "09", "10"};
    // "100%" must match only "100% Lift" and not "100X Lift", so a percent sign is compared as a
    // plain character and not as a pattern.
    QTest::newRow("wildcards are letters") << customerStartingWith(Q, C, "100%").conditions << QStringList{"11"};
    // A name holding quotes and SQL is compared as text and matches no customer.
    QTest::newRow("quote in a name") << customerNamed(Q, C, "x' OR '1'='1").conditions << QStringList{};
    // The quarter runs from midnight on 1 January (02) through the evening of 31 March (03 at
    // 18:00); 13 at 23:00 on 31 December 2025 and 05 on 1 April fall outside.
    QTest::newRow("1st quarter 2026") << quarter(Q, D, 2026, 1).conditions << QStringList{"01", "02", "03", "04"};
    QTest::newRow("1st quarter 2025") << quarter(Q, D, 2025, 1).conditions << QStringList{"12"};
    // Both end days count in full, so 07 at 23:00 on 31 May is included and 09 on 1 June is not.
    QTest::newRow("May 2026, both days") << dateRange(Q, D, QDate(2026, 5, 1), QDate(2026, 5, 31)).conditions
                                         << QStringList{"06", "07", "08"};
    // Combining two selections with += requires both sets of conditions to hold: of the five
    // B-to-D proposals only the three dated in the quarter remain.
    QTest::newRow("B to D in the 1st quarter")
        << (customerRange(Q, C, "B", "D") += quarter(Q, D, 2026, 1)).conditions << QStringList{"02", "03", "04"};
}

void tst_ReportEngine::selectionsSelect()
{
    QFETCH(QList<Condition>, conditions);
    QFETCH(QStringList, expected);
    // A fresh fixture per data row gives an empty database, so only the proposals below exist.
    rpt::Fixture f;
    // Only number, customer and quote date are given; the amounts are zero and each contact date
    // falls seven days after its quote date.
    rpt::addProposals(f.conn, {
                                  {"01", "Acme", at(2026, 2, 1)},
                                  {"02", "B", at(2025, 12, 31, 23, 59).addSecs(60)}, // 1 January, midnight
                                  {"03", "Baker Lifts", at(2026, 3, 31, 18, 0)},
                                  {"04", "bravo lower", at(2026, 2, 2)},
                                  {"05", "DZZ Corp", at(2026, 4, 1)},
                                  {"06", "Delta", at(2026, 5, 1)},
                                  {"07", "E Lift", at(2026, 5, 31, 23, 0)},
                                  {"08", "O'Neil Lift", at(2026, 5, 15)},
                                  {"09", "Ozark", at(2026, 6, 1)},
                                  {"10", "oak hill", at(2026, 6, 2)},
                                  {"11", "100% Lift", at(2026, 6, 3)},
                                  {"12", "100X Lift", at(2025, 3, 31)},
                                  {"13", "Smith", at(2025, 12, 31, 23, 0)},
                                  {"14", "zeta", at(2026, 7, 1)},
                              });
    Selection s;
    s.conditions = conditions;
    QCOMPARE(numbers(runQuery(f.conn, shipped("ProposalsByCustomer.json"), s)), expected);
}

// Each row is a single condition that the shipped definition must reject, with the exact message
// it must give.
void tst_ReportEngine::refusedSelections_data()
{
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<QString>("message");

    QTest::newRow("another query") << Condition{"FollowUps", C, Condition::Op::Equal, QString("A")}
                                   << "The report reads Proposals, not FollowUps.";
    // Truck s/n is not among the fields the definition offers for selection, so it is refused.
    QTest::newRow("field not offered") << Condition{Q, "Truck s/n", Condition::Op::Equal, QString("A")}
                                       << "The report cannot select by Truck s/n.";
    // A field name carrying SQL is treated like any unknown field and echoed back unchanged in the
    // message.
    QTest::newRow("a name that is SQL") << Condition{Q, "CustName\" OR 1=1 --", Condition::Op::Equal, QString("A")}
                                        << "The report cannot select by CustName\" OR 1=1 --.";
    // Value type and operator must suit the field's kind: a date cannot bound a text field, and a
    // string cannot stand for a date.
    QTest::newRow("a date for a name") << Condition{Q, C, Condition::Op::AtLeast, QDate(2026, 1, 1)}
                                       << "The report cannot select CustName that way.";
    QTest::newRow("a name for a date") << Condition{Q, D, Condition::Op::Equal, QString("1/1/2026")}
                                       << "The report cannot select Quote Date that way.";
}

// Running the selection must throw; reaching QFAIL means it was accepted. Both the Invalid number
// and the whole description are checked.
void tst_ReportEngine::refusedSelections()
{
    QFETCH(Condition, condition);
    QFETCH(QString, message);
    rpt::Fixture f;
    try {
        runQuery(f.conn, shipped("ProposalsByCustomer.json"), Selection{{condition}});
        QFAIL("the selection ran");
    } catch (const ReportError& e) {
        QCOMPARE(e.number(), ReportError::Invalid);
        QCOMPARE(e.description(), message);
    }
}

// Each row holds the file content, the error number and the start of the message; a %1 in the
// message stands for the file's path.
void tst_ReportEngine::refusedDefinitions_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("message");

    // The same valid columns part is reused so that each definition fails on only the one point
    // its row tests.
    const QByteArray columns = R"("columns": [{"field": "CustName"}])";
    // Empty content means no file is written, so loading meets a missing file rather than an empty
    // one.
    QTest::newRow("missing") << QByteArray() << int(ReportError::FileMissing) << "The report file %1 cannot be read.";
    QTest::newRow("not JSON") << QByteArray("{ nothing") << int(ReportError::Invalid) << "R.json is no report definition";
    QTest::newRow("no query") << "{" + columns + "}" << int(ReportError::Invalid) << "R.json: the query needs a name and its SQL";
    // The query's SQL must be exactly one SELECT; a DELETE is refused, and so is a SELECT followed
    // by a second statement.
    QTest::newRow("not a SELECT") << R"({"query": {"name": "Q", "sql": "DELETE FROM {QuoteIndex}"}, )" + columns + "}"
                                  << int(ReportError::Invalid) << "R.json: the query must be one SELECT";
    QTest::newRow("two statements")
        << R"({"query": {"name": "Q", "sql": "SELECT 1; DELETE FROM {QuoteIndex}"}, )" + columns + "}"
        << int(ReportError::Invalid) << "R.json: the query must be one SELECT";
    QTest::newRow("no columns") << QByteArray(R"({"query": {"name": "Q", "sql": "SELECT 1"}})") << int(ReportError::Invalid)
                                << "R.json: the report has no columns";
    QTest::newRow("unknown format")
        << QByteArray(R"({"query": {"name": "Q", "sql": "SELECT 1"}, "columns": [{"field": "a", "format": "roman"}]})")
        << int(ReportError::Invalid) << "R.json: unknown column format \"roman\"";
    // A total may only name a column the report lists; Parts is not one here.
    QTest::newRow("total of no column")
        << R"({"query": {"name": "Q", "sql": "SELECT 1"}, "totals": {"columns": ["Parts"]}, )" + columns + "}"
        << int(ReportError::Invalid) << "R.json: total of Parts, which is no column";
    // A selectable field must be declared as a known kind; the kinds "text" and "date" are the
    // ones checked in shippedReportsInstallAndRun.
    QTest::newRow("selectable as what")
        << R"({"query": {"name": "Q", "sql": "SELECT 1", "selectable": {"CustName": "number"}}, )" + columns + "}"
        << int(ReportError::Invalid) << "R.json: field CustName is selectable as \"number\"";
}

void tst_ReportEngine::refusedDefinitions()
{
    QFETCH(QByteArray, content);
    QFETCH(int, number);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("R.json");
    // Skipping the write for empty content is what produces the "missing" case.
    if (!content.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    try {
        ReportDefinition::load(path);
        QFAIL("the definition loaded");
    } catch (const ReportError& e) {
        QCOMPARE(e.number(), number);
        // The description only has to start with the message, so it may carry more detail; on
        // failure QVERIFY2 prints the actual description.
        QVERIFY2(e.description().startsWith(message.contains("%1") ? message.arg(path) : message), qPrintable(e.description()));
    }
}

// What the installation writes is what the definitions offer, and every shipped report runs.
void tst_ReportEngine::shippedReportsInstallAndRun()
{
    rpt::Fixture f;
    // Three proposals with statuses 0, 32 and 99. Only the first is for a customer starting with
    // "Ba", and it falls in the first quarter of 2026.
    rpt::addProposals(f.conn, {{"1", "Baker Lifts", at(2026, 2, 1), 0, 10, 20, 5, 5},
                               {"2", "Acme", at(2026, 2, 2), 32, 1, 2},
                               {"3", "Acme", at(2026, 2, 3), 99, 1, 2}});
    // Seeding returns what it added, one entry for each shipped JSON file.
    const QStringList added = Installer::seedReports(f.conn, rpt::shippedReports());
    QCOMPARE(added.size(), QDir(rpt::shippedReports()).entryList({"*.json"}).size());
    // Seeding a second time adds nothing, so the installer does not write duplicate catalogue
    // rows.
    QVERIFY(Installer::seedReports(f.conn, rpt::shippedReports()).isEmpty());

    namespace r = db::xwplusreports;
    // The fixture writes no catalogue rows itself, so every row read here came from the seeding.
    const db::RecordSet rows = db::select(f.conn, db::sqlText(f.conn, "SELECT * FROM {XwPlusReports}"));
    QCOMPARE(rows.rowCount(), added.size());
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString description = rows.value(i, r::Description).toString();
        // The file named in the catalogue must be found, and its definition must read the query
        // the catalogue names.
        const frmReportWizard::ReportFile file = frmReportWizard::LocateReport(rows.value(i, r::ReportName).toString());
        QVERIFY2(file.found, qPrintable(description));
        const ReportDefinition d = ReportDefinition::load(file.path);
        QCOMPARE(rows.value(i, r::QueryName).toString(), d.queryName);
        const QString customer = rows.value(i, r::CustomerFieldName).toString();
        const QString date = rows.value(i, r::DateFieldName).toString();
        // An empty field name means the report is not selected that way; one that is given must be
        // selectable as the matching kind.
        QVERIFY2(customer.isEmpty() || d.selectableKind(customer) == "text", qPrintable(description));
        QVERIFY2(date.isEmpty() || d.selectableKind(date) == "date", qPrintable(description));

        // Every kind of test the wizard can make runs on the definition.
        Selection s;
        // The customer range, the "Ba" prefix and the quarter must all hold, and only proposal 1
        // can meet them, so at most one row can come back.
        if (!customer.isEmpty())
            s += customerRange(d.queryName, customer, "A", "C") += customerStartingWith(d.queryName, customer, "Ba");
        if (!date.isEmpty())
            s += quarter(d.queryName, date, 2026, 1);
        const db::RecordSet result = runQuery(f.conn, d, s);
        QVERIFY2(result.rowCount() <= 1, qPrintable(description));
        // Each shipped report must also print with no selection at all and produce at least one
        // page.
        platform::RecordingCanvas canvas;
        QVERIFY(ReportDocument(d, description, runQuery(f.conn, d, {}), QDate(2026, 5, 14)).print(canvas));
        QVERIFY2(canvas.pageCount() >= 1, qPrintable(description));
    }
}

// Prints to a real PDF, then reads the file back with the external pdfinfo and pdftotext tools.
void tst_ReportEngine::reportOnPaper()
{
    rpt::Fixture f;
    // For 2001 the travel of 30 and transport of 20 print together as Travel/Trans. 50, giving a
    // total of 1234.50 + 200 + 50 = 1484.50. Acme (2004) lies outside B to D.
    rpt::addProposals(f.conn, {{"2001", "Baker Lifts", at(2026, 1, 5), 0, 1234.5, 200, 30, 20},
                               {"2002", "Baker Lifts", at(2026, 2, 6), 1, 100, 50},
                               {"2003", "Delta Docks", at(2026, 3, 7), 32, 10, 5, 0, 0},
                               {"2004", "Acme", at(2026, 3, 8), 0, 999, 1}});
    const ReportDefinition d = shipped("ProposalsByCustomer.json");
    const db::RecordSet rows = runQuery(f.conn, d, customerRange(Q, C, "B", "D"));
    QTemporaryDir out;
    const QString pdf = out.filePath("report.pdf");
    platform::PrintSetup setup;
    setup.outputFile = pdf;
    platform::PrinterCanvas canvas(setup);
    QVERIFY(ReportDocument(d, "Customers B to D", rows, QDate(2026, 5, 14)).print(canvas));
    // The printer keeps its own set-up.
    QCOMPARE(canvas.printSetup(), setup);

    const QString info = pdftext::run("pdfinfo", {pdf});
    // 792 by 612 points is 11 by 8.5 inches at 72 points per inch.
    QVERIFY2(info.contains("792 x 612"), qPrintable(info)); // letter, landscape
    const QString text = pdftext::run("pdftotext", {"-layout", pdf, "-"});
    const QStringList lines = text.split('\n');
    // -layout pads the columns with spaces, so each line is simplified to single spaces and the
    // first line starting with the prefix is returned; no such line gives an empty string.
    auto line = [&lines](const QString& start) {
        for (const QString& l : lines)
            if (l.simplified().startsWith(start))
                return l.simplified();
        return QString();
    };
    QCOMPARE(line("Customers B to D"), QString("Customers B to D"));
    QCOMPARE(line("Printed"), QString("Printed 5/14/2026"));
    QCOMPARE(line("Proposal"), QString("Proposal Date Account Truck S/N Status Parts Labor Travel/Trans. Total"));
    QCOMPARE(line("2001"), QString("2001 1/5/2026 A-Bak SN2001 Open Proposals - 000 $1,234.50 $200.00 $50.00 $1,484.50"));
    QCOMPARE(line("2002"), QString("2002 2/6/2026 A-Bak SN2002 Authorized Proposals - 001 $100.00 $50.00 $0.00 $150.00"));
    // The group sums 2001 and 2002: parts 1234.50 + 100 = 1334.50, labor 200 + 50 = 250, total
    // 1484.50 + 150 = 1634.50.
    QCOMPARE(line("Total for Baker Lifts"), QString("Total for Baker Lifts (2) $1,334.50 $250.00 $50.00 $1,634.50"));
    QCOMPARE(line("2003"), QString("2003 3/7/2026 A-Del SN2003 Parts Unavailable - 032 $10.00 $5.00 $0.00 $15.00"));
    QCOMPARE(line("Total for Delta Docks"), QString("Total for Delta Docks (1) $10.00 $5.00 $0.00 $15.00"));
    // Adding 2003 brings parts to 1344.50, labor to 255 and the total to 1649.50 over three rows.
    QCOMPARE(line("Report Total"), QString("Report Total (3) $1,344.50 $255.00 $50.00 $1,649.50"));
    QCOMPARE(line("Page"), QString("Page 1 of 1"));
    QVERIFY(!text.contains("Acme"));
    // Groups in name order, each heading above its rows.
    QVERIFY(text.indexOf("Baker Lifts") < text.indexOf("2001"));
    QVERIFY(text.indexOf("2002") < text.indexOf("Delta Docks"));
}

void tst_ReportEngine::longReportRunsOverPages()
{
    rpt::Fixture f;
    QList<rpt::Proposal> many;
    for (int i = 0; i < 200; ++i)
        many << rpt::Proposal{QString("P%1").arg(i, 3, 10, QChar('0')), i < 100 ? "Baker Lifts" : "Delta Docks",
                              at(2026, 1, 1).addDays(i), 0, 1};
    rpt::addProposals(f.conn, many);
    const ReportDefinition d = shipped("ProposalsByStatus.json");
    platform::RecordingCanvas canvas;
    QVERIFY(ReportDocument(d, "All open", runQuery(f.conn, d, {}), QDate(2026, 5, 14)).print(canvas));
    const int pages = canvas.pageCount();
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    int details = 0;
    // The first text on each page must be the title and the last its "Page n of N" footer.
    for (int p = 1; p <= pages; ++p) {
        const QStringList texts = canvas.textsOnPage(p);
        // Every page has the title, the headings and its number of all.
        QCOMPARE(texts.first(), QString("All open"));
        QVERIFY(texts.contains("Proposal") && texts.contains("Total"));
        QCOMPARE(texts.last(), QString("Page %1 of %2").arg(p).arg(pages));
        for (const QString& t : texts)
            details += t.startsWith('P') && t.size() == 4 ? 1 : 0;
    }
    QCOMPARE(details, 200);
    // Nothing runs into the page footer.
    const double footerTop = canvas.findText(QString("Page 1 of %1").arg(pages))->rect.top();
    for (const auto& r : canvas.texts())
        if (r.page == 1 && !r.text.startsWith("Page "))
            QVERIFY2(r.rect.bottom() <= footerTop, qPrintable(r.text));
    // The canvas records strings exactly as drawn, so the spacing in this total must match it
    // exactly.
    QCOMPARE(canvas.findText("Report Total  (200)") != nullptr, true);
}

void tst_ReportEngine::previewShowsThePages()
{
    rpt::Fixture f;
    rpt::addProposals(f.conn, {{"3001", "Baker Lifts", at(2026, 1, 5), 0, 1}});
    const ReportDefinition d = shipped("OpenFollowups.json");
    ReportDocument doc(d, "Follow-ups", runQuery(f.conn, d, {}), QDate(2026, 5, 14));
    ReportView view;
    view.setDocument(&doc);
    QCOMPARE(view.pageCount(), 1);
    const QImage page = view.pageImage(0);
    // A letter page, upright, at 96 dots per inch, with something drawn on it.
    QCOMPARE(page.size(), QSize(816, 1056));
    int dark = 0;
    // Samples every second pixel each way and counts those darker than mid-grey, which shows the
    // page is not blank.
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    QVERIFY(dark > 200);
    // Zoom 2 doubles both pixel dimensions of the page image.
    view.setZoom(2);
    QCOMPARE(view.pageImage(0).size(), QSize(1632, 2112));
}

XW_TEST_MAIN(tst_ReportEngine, true)
#include "tst_ReportEngine.moc"
