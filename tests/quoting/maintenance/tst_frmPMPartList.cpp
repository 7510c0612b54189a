// The blank PM parts form: one section per level from the generic template, each with its heading,
// its column headings, the template's lines and ten empty rows, printed under the heading it was
// given.
#include "../QuotingFixture.h"

#include "MaintenanceWindows.h"
#include "PdfText.h"
#include "db/PMJobTemplateTable.h"
#include "fakes/ScopedFakes.h"
#include "frmPMPartList.h"
#include "platform/PrinterCanvas.h"
#include "platform/Sheet.h"

#include <QPushButton>
#include <optional>

namespace tpl = db::pmjobtemplate;

// Each test loads the form on a fresh database holding only the template lines it inserts. Printed
// PDFs go to a temporary folder.
class tst_frmPMPartList : public QObject
{
    Q_OBJECT

    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // Holds the printed PDFs and is removed together with the test object.
    QTemporaryDir m_dir;

    // Inserts template rows as level, maker, part, description, type and qty; no price is stored.
    void addTemplate(const QList<QVariantList>& rows)
    {
        db::insertRows(m_db, tpl::table, {tpl::PMType, tpl::Mfr, tpl::PartNo, tpl::Description, tpl::PartType, tpl::Qty}, rows);
    }

    // Loads the form without showing it. The result is null if the registry gives back some other
    // window.
    frmPMPartList* load() { return qobject_cast<frmPMPartList*>(XwWindows::load(XwWindows::Window::frmPMPartList)); }

    // The sheet's rows as "c1|c2|c3|c4|c5", empty rows included.
    static QStringList rows(const platform::Sheet& s)
    {
        QStringList out;
        // Sheet rows and columns count from 1. Five columns are read for each row.
        for (int r = 1; r <= s.rowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c)
                cells << s.text(r, c);
            out << cells.join('|');
        }
        return out;
    }

    // Prints the form into a PDF and returns its text.
    QString printed(frmPMPartList& w, const QString& name)
    {
        platform::PrintSetup setup;
        setup.outputFile = m_dir.filePath(name);
        // The PDF canvas is the printer only for the click. The fake printer is put back at once
        // so that later prints write no file.
        platform::PrinterCanvas paper(setup);
        platform::setPrinter(&paper);
        w.cmdPrint->click();
        platform::setPrinter(&m_fakes->printer);
        if (qEnvironmentVariableIsSet("XW_KEEP_PDF"))
            QFile::copy(setup.outputFile, qEnvironmentVariable("XW_KEEP_PDF") + "-" + name);
        // "-layout" keeps the page's line breaks, and "-" sends the text to standard output, which
        // is what is returned.
        return pdftext::run("pdftotext", {"-layout", setup.outputFile, "-"});
    }

private slots:
    void initTestCase() { maintenance::registerWindows(); }

    void init()
    {
        m_tdb.emplace();
        m_db = m_tdb->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
    }

    void cleanup()
    {
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        QVERIFY(m_fakes->messages.problems().isEmpty());
        m_fakes.reset();
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    void sectionsWithTenEmptyRows()
    {
        addTemplate({{"B", "TVN", "F1", "Oil filter", "P", 1}, {"C", "TVN", "H2", "Hydraulic oil", "F", 12.5},
                     {"B", "TVN", "E5", "Engine oil", "F", 5}});
        frmPMPartList* w = load();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), " PM Parts Listing");
        QCOMPARE(w->WhatFor(), "&B&CPM Part Listing");
        const QString empty = "||||";
        const QString headings = "Mfr|Part #|Description|P/F|Qty";
        // Sections come in the order B, P, C, headed Basic PM, Basic Plus PM and Comprehensive PM.
        // Template lines show only description, type and qty, in the order they were inserted, and
        // qty 12.5 prints as "12.5".
        QStringList expected{"||Basic PM||", headings, "||Oil filter|P|1", "||Engine oil|F|5"};
        for (int i = 0; i < 10; ++i)
            expected << empty;
        // No template lines of the level: heading, column headings and the ten rows all the same.
        expected << "||Basic Plus PM||" << headings;
        for (int i = 0; i < 10; ++i)
            expected << empty;
        expected << "||Comprehensive PM||" << headings << "||Hydraulic oil|F|12.5";
        for (int i = 0; i < 9; ++i)
            expected << empty;
        expected << "|||| "; // the last of the ten keeps them on the paper
        QCOMPARE(rows(w->sheet()), expected);
        QVERIFY(w->sheet().style(1, 3).bold);
        QVERIFY(w->sheet().style(1, 3).centred);
        QCOMPARE(w->sheet().columnWidth(3), 24.0);
    }

    // The start window's form prints the plain heading; the budget chain's names the truck.
    void printedHeading_data()
    {
        QTest::addColumn<QString>("whatFor");
        QTest::addColumn<QStringList>("heading");
        QTest::newRow("start window") << QString() << QStringList{"PM Part Listing"};
        // The CR-LF pair splits the heading into two printed lines, which replace the plain "PM
        // Part Listing".
        QTest::newRow("budget chain") << "Acme Lift\r\nTVN FG25 s/n SN-1 engine: K21"
                                      << QStringList{"Acme Lift", "TVN FG25 s/n SN-1 engine: K21"};
    }
    void printedHeading()
    {
        QFETCH(QString, whatFor);
        QFETCH(QStringList, heading);
        addTemplate({{"B", "TVN", "F1", "Oil filter", "P", 1}, {"P", "TVN", "A3", "Air filter", "P", 1}});
        frmPMPartList* w = load();
        if (!whatFor.isEmpty())
            w->setWhatFor(whatFor);
        const QString text = printed(*w, QTest::currentDataTag() + QString(".pdf"));
        for (const QString& line : heading)
            QVERIFY2(text.contains(line), qPrintable(text));
        if (!whatFor.isEmpty())
            QVERIFY(!text.contains("PM Part Listing"));
        for (const char* word : {"Basic PM", "Basic Plus PM", "Comprehensive PM", "Oil filter", "Air filter"})
            QVERIFY2(text.contains(word), word);
        // Each of the three sections prints its own column headings.
        QCOMPARE(text.count("Mfr"), 3);
        QCOMPARE(text.count("Description"), 3);
        // The "&B" and "&C" codes in WhatFor shape the heading and are never printed as text.
        QVERIFY(!text.contains("&B"));
    }

    void exitAndEscape()
    {
        frmPMPartList* w = load();
        // Shown as a dialog, so Escape hides it and rejects it.
        w->open();
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }
};

XW_TEST_MAIN(tst_frmPMPartList, true)
#include "tst_frmPMPartList.moc"
