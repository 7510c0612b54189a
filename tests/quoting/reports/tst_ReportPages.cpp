// The shipped reports' pages as the viewer shows them and its Print button prints them, on a
// database of a few pages: every text with its font and place and every line printed are held
// against pages/<report>.txt, and each page the viewer shows, at 100 % and 200 %, against the same
// page drawn on a preview canvas at that size.
//
// After a deliberate change of what a report looks like, XW_WRITE_REPORT_PAGES=1 writes the files
// anew from what the program prints now.
#include "ReportFixture.h"
#include "FocusDrawn.h"
#include "HiddenTable.h"

#include "ReportDocument.h"
#include "ReportLayout.h"
#include "ReportView.h"
#include "platform/ImageCanvas.h"
#include "platform/RecordingCanvas.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

using namespace reports;

Q_DECLARE_METATYPE(reports::Selection)
Q_DECLARE_METATYPE(QList<rpt::Proposal>)

namespace {

QString pagesFile(const QString& report)
{
    return QStringLiteral(XW_REPORT_PAGES) + "/" + QFileInfo(report).completeBaseName() + ".txt";
}

// A few pages of proposals: every status group, a name too long for its column, an apostrophe,
// amounts of every width, follow-up dates set and left to the default.
QList<rpt::Proposal> proposals()
{
    const QStringList customers{"Acme Warehousing", "Baker Lifts", "O'Neil Lift",
                                "Delta Docks and Distribution Centers of the Greater Lakes Region", "zeta"};
    const int statuses[] = {0, 1, 32, 0, 99, 0, 2};
    QList<rpt::Proposal> out;
    for (int i = 0; i < 200; ++i) {
        rpt::Proposal p;
        p.number = QString::number(260100 + i);
        p.customer = customers.at(i * 7 % customers.size());
        p.quoted = QDateTime(QDate(2025, 1, 1).addDays(i * 3), QTime(8 + i % 9, 15));
        p.status = statuses[i % 7];
        p.parts = i == 17 ? 1234567.89 : (i * 137 % 5000) + 0.25 * (i % 4);
        p.labor = i % 5 == 0 ? 0 : (i * 53 % 900) + 0.5;
        p.travel = i % 3 == 0 ? 45 : 0;
        p.transport = i % 4 == 0 ? 70.1 : 0;
        if (i % 3 == 0)
            p.contact = p.quoted.addDays(14);
        out << p;
    }
    return out;
}

QString n(double v)
{
    return QString::number(v, 'f', 1);
}

// What the canvas saw, a line per operation.
QStringList describe(const platform::RecordingCanvas& canvas)
{
    using Kind = platform::CanvasRecord::Kind;
    QStringList out;
    for (const platform::CanvasRecord& r : canvas.records()) {
        const QString page = QString::number(r.page) + " ";
        switch (r.kind) {
        case Kind::Text:
            out << page + "text " + n(r.rect.x()) + "," + n(r.rect.y()) + " " + n(r.rect.width()) + "x" + n(r.rect.height())
                       + " " + r.font.name + " " + n(r.font.size) + (r.font.bold ? " bold" : "") + " \"" + r.text + "\"";
            break;
        case Kind::Line:
            out << page + "line " + n(r.line.x1()) + "," + n(r.line.y1()) + " " + n(r.line.x2()) + "," + n(r.line.y2());
            break;
        case Kind::NewPage:
            out << page + "new page";
            break;
        case Kind::EndDoc:
            out << page + "end";
            break;
        default:
            out << page + "other " + QString::number(int(r.kind));
            break;
        }
    }
    return out;
}

// The page the viewer shows.
QImage shown(ReportView& view, int page)
{
    return view.pageImage(page);
}

} // namespace

class tst_ReportPages : public QObject
{
    Q_OBJECT

private slots:
    void pagesAsTheyWere_data();
    void pagesAsTheyWere();
    void viewerDrawsThePagesInView();
    void firstPageBeforeTheRestIsRead_data();
    void firstPageBeforeTheRestIsRead();
    void viewerClosedWhileReading();
    void aFailingReadOfTheRestLeavesTheViewerUsable();
    void firstRowsAndGroupsOfEveryRow_data();
    void firstRowsAndGroupsOfEveryRow();
    void pagesFromTheFirstRowsAreTheWholeReports_data();
    void pagesFromTheFirstRowsAreTheWholeReports();
};

void tst_ReportPages::pagesAsTheyWere_data()
{
    QTest::addColumn<QString>("report");
    QTest::newRow("by status") << "ProposalsByStatus.json";
    QTest::newRow("by customer, landscape") << "ProposalsByCustomer.json";
    QTest::newRow("open follow-ups") << "OpenFollowups.json";
}

void tst_ReportPages::pagesAsTheyWere()
{
    QFETCH(QString, report);
    rpt::Fixture f;
    rpt::addProposals(f.conn, proposals());
    rpt::addCatalogue(f.conn, {{"The Report", report}});
    frmReportWizard* w = f.openWizard();
    QVERIFY(rpt::chooseReport(w, "The Report"));
    w->tabReports->setCurrentIndex(frmReportWizard::TabPreview);
    w->cmdNext[5]->click();
    frmViewer* viewer = w->viewer();
    QVERIFY(viewer && viewer->isVisible());
    ReportView* view = viewer->CRViewer91;
    const int pages = view->pageCount();

    // Printed: every page, as it was.
    view->cmdPrint->click();
    QCOMPARE(f.fakes.messages.count(), 0);
    QCOMPARE(f.fakes.printer.documentsEnded(), 1);
    QCOMPARE(f.fakes.printer.pageCount(), pages);
    QStringList printed = describe(f.fakes.printer);
    printed.prepend("shown: " + view->lblPages->text());
    QFile file(pagesFile(report));
    if (qEnvironmentVariableIsSet("XW_WRITE_REPORT_PAGES")) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        file.write((printed.join('\n') + '\n').toUtf8());
        qInfo("wrote %s", qPrintable(file.fileName()));
    } else {
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
        QStringList expected = QString::fromUtf8(file.readAll()).split('\n');
        expected.removeLast();
        QCOMPARE(printed, expected);
    }
    QVERIFY(pages >= 2);

    // Shown: each page as the preview canvas draws it, at 100 % and at 200 %.
    for (const double zoom : {1.0, 2.0}) {
        view->setZoom(zoom);
        platform::ImageCanvas preview(platform::printer().printSetup(), 96 * zoom);
        QVERIFY(viewer->document()->print(preview));
        QCOMPARE(view->pageCount(), pages);
        QCOMPARE(preview.pages().size(), pages);
        for (int p = 0; p < pages; ++p)
            QVERIFY2(shown(*view, p) == preview.pages().at(p), qPrintable(QString("page %1 at %2").arg(p + 1).arg(zoom)));
    }
}

// Scrolled with the keyboard and zoomed with the buttons: what the viewer paints is the page it
// draws for that place, it draws no page out of view, and at a large zoom it keeps no page it
// does not show.
void tst_ReportPages::viewerDrawsThePagesInView()
{
    rpt::Fixture f;
    rpt::addProposals(f.conn, proposals());
    rpt::addCatalogue(f.conn, {{"The Report", "ProposalsByStatus.json"}});
    frmReportWizard* w = f.openWizard();
    QVERIFY(rpt::chooseReport(w, "The Report"));
    w->tabReports->setCurrentIndex(frmReportWizard::TabPreview);
    w->cmdNext[5]->click();
    frmViewer* viewer = w->viewer();
    QVERIFY(viewer);
    viewer->setWindowState(Qt::WindowNoState);
    viewer->resize(1024, 768);
    qt::settle();
    ReportView* view = viewer->CRViewer91;
    QAbstractScrollArea* area = view->pageArea();
    const int pages = view->pageCount();
    QCOMPARE(view->lblPages->text(), QString("%1 pages").arg(pages));
    // Opened, the viewer shows where its focus is.
    viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QVERIFY(viewer->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(drawsFocus(QApplication::focusWidget()));

    // On screen: the pages in view as drawn, framed, 12 pixels apart and centred on grey.
    auto checkShown = [&](const char* where) {
        const QImage screen = area->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage expected(screen.size(), QImage::Format_RGB32);
        expected.fill(QColor(0x80, 0x80, 0x80));
        QPainter painter(&expected);
        painter.setPen(area->palette().color(QPalette::WindowText));
        for (const int p : view->pagesInView()) {
            const QImage page = view->pageImage(p);
            const QPoint at(std::max(12, (screen.width() - page.width() - 2) / 2) - area->horizontalScrollBar()->value(),
                            12 + p * (page.height() + 14) - area->verticalScrollBar()->value());
            painter.drawRect(QRect(at, page.size() + QSize(1, 1)));
            painter.drawImage(at + QPoint(1, 1), page);
        }
        painter.end();
        QVERIFY2(screen == expected, where);
    };

    QCOMPARE(view->pagesInView(), QList<int>{0});
    checkShown("at the top");
    QCOMPARE(view->pagesKept(), QList<int>{0});
    while (area->verticalScrollBar()->value() < area->verticalScrollBar()->maximum())
        QTest::keyClick(area, Qt::Key_PageDown);
    QVERIFY(view->pagesInView().contains(pages - 1));
    checkShown("at the end");
    // Pages scrolled past were drawn as they came into view, none before.
    QVERIFY(view->pagesKept().contains(pages - 1));

    // Back to the second page's top, then larger: the second page stays in view.
    area->verticalScrollBar()->setValue(0);
    QTest::keyClick(area, Qt::Key_PageDown);
    QTest::keyClick(area, Qt::Key_PageDown);
    const int page = view->pagesInView().first();
    QVERIFY(page >= 1);
    for (int i = 0; i < 8; ++i)
        view->cmdZoomIn->click();
    QCOMPARE(view->zoom(), 4.0);
    QVERIFY(view->pagesInView().contains(page));
    checkShown("at 400 %");
    // A page at 400 % is tens of megabytes: only what is in view is kept.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(area, Qt::Key_PageDown);
        area->viewport()->repaint();
        QCOMPARE(view->pagesKept().size(), view->pagesInView().size());
    }
    for (int i = 0; i < 14; ++i)
        view->cmdZoomOut->click();
    QCOMPARE(view->zoom(), 0.25);
    checkShown("at 25 %");
    QVERIFY(view->pagesInView().size() > 1);
}

namespace {

// More proposals than the viewer reads whole before it shows the first page.
QList<rpt::Proposal> manyProposals()
{
    QList<rpt::Proposal> out;
    const QList<rpt::Proposal> few = proposals();
    for (int i = 0; i < 700; ++i) {
        rpt::Proposal p = few.at(i % few.size());
        p.number = QString::number(270100 + i);
        p.quoted = QDateTime(QDate(2024, 1, 1).addDays(i), QTime(9, 0));
        out << p;
    }
    return out;
}

frmViewer* preview(rpt::Fixture& f, const QString& report)
{
    rpt::addProposals(f.conn, manyProposals());
    return rpt::preview(f, "The Report", report);
}

} // namespace

// A report of many pages: the viewer shows its first page, the right page count and the rest of
// the pages blank until the rows beyond the first page are read; Print meanwhile prints the whole
// report, a zoom keeps the place, and once read every page is the report's.
void tst_ReportPages::firstPageBeforeTheRestIsRead_data()
{
    QTest::addColumn<QString>("report");
    QTest::newRow("grouped, subtotals") << "ProposalsByStatus.json";
    QTest::newRow("not grouped") << "OpenFollowups.json";
}

void tst_ReportPages::firstPageBeforeTheRestIsRead()
{
    QFETCH(QString, report);
    rpt::Fixture f;
    frmViewer* viewer = preview(f, report);
    QVERIFY(viewer && viewer->isVisible());
    ReportView* view = viewer->CRViewer91;
    const ReportDocument& first = *viewer->document();
    QVERIFY(!first.isComplete());
    QVERIFY(!viewer->reading());
    const ReportDocument whole(first.definition(), first.title(), runQuery(f.conn, first.definition(), {}), first.printed());
    QCOMPARE(whole.rows().rowCount(), first.rows().rowCount());
    platform::ImageCanvas pages(platform::printer().printSetup(), 96);
    QVERIFY(whole.print(pages));
    const int count = int(pages.pages().size());
    QVERIFY(count > 2);

    QCOMPARE(view->pageCount(), count);
    QCOMPARE(view->lblPages->text(), QString("%1 pages").arg(count));
    QVERIFY(view->pageImage(0) == pages.pages().at(0));
    QVERIFY(!view->pageComplete(count - 1));
    QImage blank(pages.pages().at(0).size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(view->pageImage(count - 1) == blank);

    if (report == "ProposalsByStatus.json") {
        // Zoomed before the rest is read, which begins when the view paints: the same place, and
        // then every page as the whole report's.
        view->cmdZoomIn->click();
        const double zoom = view->zoom();
        QTest::keyClick(view->pageArea(), Qt::Key_PageDown);
        const int place = view->pageArea()->verticalScrollBar()->value();
        QTRY_VERIFY(viewer->document()->isComplete());
        QVERIFY(!viewer->reading());
        QCOMPARE(view->zoom(), zoom);
        QCOMPARE(view->pageArea()->verticalScrollBar()->value(), place);
        platform::ImageCanvas zoomed(platform::printer().printSetup(), 96 * zoom);
        QVERIFY(whole.print(zoomed));
        QCOMPARE(view->pageCount(), count);
        for (int p = 0; p < count; ++p)
            QVERIFY2(view->pageImage(p) == zoomed.pages().at(p), qPrintable(QString("page %1").arg(p + 1)));
    } else {
        // Printed while reading: the whole report.
        viewer->readTheRest();
        QVERIFY(viewer->reading());
        platform::RecordingCanvas expected;
        expected.setPrintSetup(platform::printer().printSetup());
        QVERIFY(whole.print(expected));
        view->cmdPrint->click();
        QCOMPARE(f.fakes.messages.count(), 0);
        QCOMPARE(f.fakes.printer.documentsEnded(), 1);
        QCOMPARE(describe(f.fakes.printer), describe(expected));
        QVERIFY(!viewer->reading());
        QVERIFY(viewer->document()->isComplete());
        QVERIFY(view->pageImage(count - 1) == pages.pages().at(count - 1));
    }
}

// Closed while the rest is read: the read stops, and a Print asked for later still prints all.
void tst_ReportPages::viewerClosedWhileReading()
{
    rpt::Fixture f;
    frmViewer* viewer = preview(f, "ProposalsByStatus.json");
    QVERIFY(viewer);
    viewer->readTheRest();
    QVERIFY(viewer->reading());
    viewer->close();
    QVERIFY(!viewer->reading());
    for (const QString& name : QSqlDatabase::connectionNames())
        QVERIFY2(!name.startsWith("aside-"), qPrintable(name));
    qt::settle();
    QVERIFY(!viewer->document()->isComplete());
    QVERIFY(viewer->PrintReport());
    QVERIFY(viewer->document()->isComplete());
    QCOMPARE(f.fakes.printer.pageCount(), viewer->CRViewer91->pageCount());
    QCOMPARE(f.fakes.messages.count(), 0);
}

// The rest cannot be read: the error is shown, the first page stays, and Print still prints the
// whole report, read then.
void tst_ReportPages::aFailingReadOfTheRestLeavesTheViewerUsable()
{
    rpt::Fixture f;
    frmViewer* viewer = preview(f, "ProposalsByStatus.json");
    QVERIFY(viewer);
    const QImage firstPage = viewer->CRViewer91->pageImage(0);
    hideFromOtherConnections(f.conn, "QuoteIndex");
    viewer->readTheRest();
    QTRY_COMPARE(f.fakes.messages.count(), 1);
    QVERIFY(!viewer->reading());
    QVERIFY(viewer->isVisible());
    QVERIFY(!viewer->document()->isComplete());
    QVERIFY(viewer->CRViewer91->pageImage(0) == firstPage);
    QVERIFY(viewer->PrintReport());
    QVERIFY(viewer->document()->isComplete());
    QCOMPARE(f.fakes.printer.pageCount(), viewer->CRViewer91->pageCount());
    QCOMPARE(f.fakes.messages.count(), 1);
}

// What the first page is drawn from: the first rows whole and every later row's group field, the
// same as the whole read gives, with and without a selection (a date is read another way).
void tst_ReportPages::firstRowsAndGroupsOfEveryRow_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<Selection>("selection");
    const Selection none;
    Selection byDate;
    byDate.conditions << Condition{"Proposals", "Quote Date", Condition::Op::AtLeast, QDate(2024, 3, 1)}
                      << Condition{"Proposals", "Quote Date", Condition::Op::AtMost, QDate(2025, 6, 30)};
    Selection byName;
    byName.conditions << Condition{"Proposals", "CustName", Condition::Op::StartsWith, QString("O'N")};
    QTest::newRow("grouped") << "ProposalsByStatus.json" << none;
    QTest::newRow("grouped, dates") << "ProposalsByStatus.json" << byDate;
    QTest::newRow("grouped, a name") << "ProposalsByCustomer.json" << byName;
    Selection followUps;
    followUps.conditions << Condition{"FollowUps", "Contact Date", Condition::Op::AtMost, QDate(2025, 6, 30)};
    QTest::newRow("not grouped, a date") << "OpenFollowups.json" << followUps;
}

void tst_ReportPages::firstRowsAndGroupsOfEveryRow()
{
    QFETCH(QString, report);
    QFETCH(Selection, selection);
    rpt::Fixture f;
    rpt::addProposals(f.conn, manyProposals());
    const ReportDefinition d = ReportDefinition::load(QDir(rpt::shippedReports()).filePath(report));
    const bool grouped = !d.groupField.isEmpty();
    const db::RecordSet whole = runQuery(f.conn, d, selection);
    const db::RecordSet first = readFirstRows(f.conn, reportStatement(f.conn, d, selection), 50, grouped);
    QVERIFY(whole.rowCount() > 50);
    QCOMPARE(first.fieldNames(), whole.fieldNames());
    QCOMPARE(first.rowCount(), whole.rowCount());
    for (int r = 0; r < whole.rowCount(); ++r) {
        const QVariantList expected = r < 50 ? whole.row(r) : grouped ? whole.row(r).mid(0, 1) : QVariantList();
        QVERIFY2(first.row(r) == expected, qPrintable(QString("row %1").arg(r)));
    }
}

namespace {

// Proposals a day apart, each with its status and customer in turn.
QList<rpt::Proposal> inTurn(const QList<std::pair<int, int>>& statusRuns, const QStringList& customers = {"Acme Warehousing"})
{
    QList<rpt::Proposal> out;
    for (const auto& [status, count] : statusRuns) {
        for (int i = 0; i < count; ++i) {
            rpt::Proposal p;
            const int n = int(out.size());
            p.number = QString::number(280100 + n);
            p.customer = customers.at(n % customers.size());
            p.quoted = QDateTime(QDate(2024, 1, 1).addDays(n), QTime(9, 0));
            p.status = status;
            p.parts = 100 + n;
            p.labor = n % 7;
            out << p;
        }
    }
    return out;
}

} // namespace

// The pages laid out from the first rows and the later rows' groups are the whole report's pages:
// their count, and every page the first rows fill drawn alike, subtotals and all. Groups that end
// at, just before or just after the first rows' end; one-row groups; names that differ only in
// letter case (grouped apart as the whole report does) or in trailing blanks (together); an
// empty name.
void tst_ReportPages::pagesFromTheFirstRowsAreTheWholeReports_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QList<rpt::Proposal>>("proposals");
    QTest::addColumn<int>("first");
    const QString byStatus = "ProposalsByStatus.json";
    const QString byCustomer = "ProposalsByCustomer.json";
    QTest::newRow("a group ends with the first rows") << byStatus << inTurn({{0, 100}, {1, 1}, {2, 200}, {32, 3}}) << 100;
    QTest::newRow("a group ends one row before") << byStatus << inTurn({{0, 99}, {1, 2}, {2, 200}, {99, 4}}) << 100;
    QTest::newRow("a group ends one row after") << byStatus << inTurn({{0, 101}, {1, 150}, {2, 1}, {3, 90}}) << 100;
    QTest::newRow("one-row groups") << byStatus << inTurn({{0, 97}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 300}, {6, 1}}) << 99;
    QTest::newRow("names in other letter cases") << byCustomer
                                                 << inTurn({{0, 300}}, {"Baker Lifts", "BAKER LIFTS", "Baker Lifts", "baker lifts"})
                                                 << 70;
    QTest::newRow("names with trailing blanks") << byCustomer << inTurn({{0, 300}}, {"Baker Lifts", "Baker Lifts ", "Acme"})
                                                << 70;
    QTest::newRow("an empty name") << byCustomer << inTurn({{0, 300}}, {"", "Acme", "zeta"}) << 70;
}

void tst_ReportPages::pagesFromTheFirstRowsAreTheWholeReports()
{
    QFETCH(QString, report);
    QFETCH(QList<rpt::Proposal>, proposals);
    QFETCH(int, first);
    rpt::Fixture f;
    rpt::addProposals(f.conn, proposals);
    const ReportDefinition d = ReportDefinition::load(QDir(rpt::shippedReports()).filePath(report));
    const ReportDocument whole(d, "The Report", runQuery(f.conn, d, {}), QDate(2026, 5, 14));
    const ReportDocument begun(d, "The Report", readFirstRows(f.conn, reportStatement(f.conn, d, {}), first, true),
                               QDate(2026, 5, 14), first);
    QCOMPARE(begun.rows().rowCount(), whole.rows().rowCount());
    QVERIFY(!begun.isComplete());
    for (int r = 0; r < whole.rows().rowCount(); ++r)
        QVERIFY2(begun.rows().value(r, d.groupField).toString().trimmed() == whole.rows().value(r, d.groupField).toString().trimmed(),
                 qPrintable(QString("row %1").arg(r)));

    platform::RecordingCanvas measure;
    measure.setPrintSetup(platform::printer().printSetup());
    measure.setOrientation(d.orientation);
    ReportLayout wholePages(whole, measure);
    ReportLayout begunPages(begun, measure);
    QCOMPARE(begunPages.pageCount(), wholePages.pageCount());
    QVERIFY(wholePages.pageCount() > 2);
    QVERIFY(!begunPages.pageComplete(begunPages.pageCount() - 1));
    int p = 0;
    for (; p < wholePages.pageCount() && begunPages.pageComplete(p); ++p) {
        platform::RecordingCanvas a, b;
        for (platform::RecordingCanvas* c : {&a, &b}) {
            c->setPrintSetup(platform::printer().printSetup());
            c->setOrientation(d.orientation);
        }
        wholePages.drawPage(a, p);
        begunPages.drawPage(b, p);
        QCOMPARE(describe(b), describe(a));
    }
    QVERIFY(p > 0);
}

XW_TEST_MAIN(tst_ReportPages, true)
#include "tst_ReportPages.moc"
