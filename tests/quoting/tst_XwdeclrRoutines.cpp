// The shared window routines, the number patterns and the Encoder, each on its own.
#include "QuotingFixture.h"

#include "Twips.h"
#include "XwFormat.h"
#include "XwSupprt.h"
#include "fakes/ScopedFakes.h"
#include "lookups/Encoder.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

class tst_XwdeclrRoutines : public QObject
{
    Q_OBJECT

    static QString cell(QTableWidget* g, int row, int col)
    {
        QTableWidgetItem* i = g->item(row, col);
        return i ? i->text() : QString();
    }

private slots:
    void parseAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("amount");
        QTest::newRow("dollars and commas") << "$1,234.50" << 1234.5f;
        QTest::newRow("hours") << "12.5 hrs" << 12.5f;
        QTest::newRow("words first") << "USD 12" << 0.0f;
        QTest::newRow("empty") << "" << 0.0f;
        QTest::newRow("commas anywhere") << "1,2,3" << 123.0f;
        QTest::newRow("minus before the dollar is lost") << "-$5.00" << 5.0f;
        QTest::newRow("brackets") << "(5.00)" << 0.0f;
        QTest::newRow("negative") << "-3.25" << -3.25f;
        QTest::newRow("exponent") << "1.5e2" << 150.0f;
        QTest::newRow("letters after") << "12abc" << 12.0f;
        QTest::newRow("point first") << ".5" << 0.5f;
        QTest::newRow("above single precision cents") << "$123,456.78" << 123456.78f;
    }

    void parseAmount()
    {
        QFETCH(QString, text);
        QFETCH(float, amount);
        QCOMPARE(Xwdeclr::ParseAmount(text), amount);
    }

    void filterKey_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("beeps");
        QTest::newRow("6 letter") << "6" << int('a') << 0 << 1;
        QTest::newRow("6 digit") << "6" << int('5') << int('5') << 0;
        QTest::newRow("6 backspace") << "6" << 8 << 8 << 0;
        QTest::newRow("6 enter") << "6" << 13 << 13 << 0;
        QTest::newRow("6 point") << "6" << int('.') << 0 << 1;
        QTest::newRow("4 point") << "4" << int('.') << int('.') << 0;
        QTest::newRow("4 minus") << "4" << int('-') << 0 << 1;
        QTest::newRow("3 minus") << "3" << int('-') << int('-') << 0;
        QTest::newRow("5 point") << "5" << int('.') << 0 << 1;
        QTest::newRow("9 upper-cases") << "9" << int('a') << int('A') << 0;
        QTest::newRow("9 digit") << "9" << int('1') << 0 << 1;
        QTest::newRow("A lower-cases") << "A" << int('Q') << int('q') << 0;
        QTest::newRow("8 letter") << "8" << int('x') << int('x') << 0;
        QTest::newRow("0 bar silently") << "0" << int('|') << 0 << 0;
        QTest::newRow("0 anything") << "0" << int('%') << int('%') << 0;
        QTest::newRow("1 bar") << "1" << int('|') << int('|') << 0;
        QTest::newRow("1 upper-cases") << "1" << int('a') << int('A') << 0;
        QTest::newRow("2 lower-cases") << "2" << int('Q') << int('q') << 0;
        QTest::newRow("7 nothing, silently") << "7" << int('a') << 0 << 0;
        QTest::newRow("b as B underscore") << "b" << int('_') << int('_') << 0;
        QTest::newRow("B minus") << "B" << int('-') << 0 << 1;
        QTest::newRow("C digit") << "C" << int('1') << 0 << 1;
        QTest::newRow("D slash") << "D" << int('/') << int('/') << 0;
        QTest::newRow("E blank") << "E" << int(' ') << int(' ') << 0;
        QTest::newRow("F comma") << "F" << int(',') << int(',') << 0;
        QTest::newRow("G dollar") << "G" << int('$') << int('$') << 0;
        QTest::newRow("H point") << "H" << int('.') << int('.') << 0;
        QTest::newRow("H letter beyond A-Z") << "H" << 0xE9 << 0 << 1;
        QTest::newRow("other mask bar") << "z" << int('|') << 0 << 0;
        QTest::newRow("other mask letter") << "z" << int('x') << int('x') << 0;
    }

    void filterKey()
    {
        QFETCH(QString, mask);
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(int, beeps);
        fakes::ScopedFakes fakes;
        QCOMPARE(Xwdeclr::FilterKey(nullptr, key, mask), result);
        QCOMPARE(fakes.beeper.count(), beeps);
    }

    void keyFilterOnABox()
    {
        fakes::ScopedFakes fakes;
        QLineEdit days;
        Xwdeclr::InstallKeyFilter(&days, "6");
        QTest::keyClicks(&days, "1a2.");
        QCOMPARE(days.text(), QString("12"));
        QCOMPARE(fakes.beeper.count(), 2);
        QLineEdit code;
        Xwdeclr::InstallKeyFilter(&code, "9");
        QTest::keyClicks(&code, "ab1c");
        QCOMPARE(code.text(), QString("ABC"));
        QTest::keyClick(&code, Qt::Key_Backspace);
        QCOMPARE(code.text(), QString("AB"));
    }

    void formatPhoneBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("caret");
        QTest::newRow("ten digits") << "1234567890" << "(123) 456-7890" << 14;
        QTest::newRow("two digits") << "12" << "(12 )    -    " << 3;
        QTest::newRow("four digits") << "1234" << "(123) 4  -    " << 7;
        QTest::newRow("seven digits") << "1234567" << "(123) 456-7   " << 11;
        QTest::newRow("too many") << "(123) 456-789012" << "(123) 456-7890" << 14;
        QTest::newRow("none") << "" << "(   )    -    " << 1;
    }

    void formatPhoneBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, caret);
        QLineEdit box;
        box.setText(typed);
        Xwdeclr::FormatPhoneBox(&box);
        QCOMPARE(box.text(), shown);
        QCOMPARE(box.cursorPosition(), caret);
    }

    void formatDescription_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tidied");
        QTest::newRow("dashes and serial") << "FILTER-OIL S/N 123" << "Filter Oil s/n 123";
        QTest::newRow("a number stays") << "12.50" << "12.50";
        QTest::newRow("a number with a dash stays") << "1-800" << "1-800";
        QTest::newRow("an ampersand is tidied") << "A & B" << "A & B";
        QTest::newRow("ampersand in capitals") << "NUTS & BOLTS" << "Nuts & Bolts";
        QTest::newRow("star and blanks") << "  HOSE*CLAMP  " << "Hose clamp";
        QTest::newRow("around digits") << "BOLT M10X20" << "Bolt M10X20";
        QTest::newRow("part number") << "SEAL KIT P/N 55" << "Seal Kit p/n 55";
        QTest::newRow("slashes") << "A/B/C" << "A/B/c";
        QTest::newRow("empty") << "" << "";
    }

    void formatDescription()
    {
        QFETCH(QString, text);
        QFETCH(QString, tidied);
        QString t = text;
        QCOMPARE(Xwdeclr::FormatDescription(t), tidied);
        QCOMPARE(t, tidied);
    }

    void descriptionHelpers()
    {
        QString t = "abc12def";
        QCOMPARE(Xwdeclr::CapitalizeAroundDigits(t), QString("abC12Def"));
        t = "ab1cd";
        QCOMPARE(Xwdeclr::CapitalizeAroundDigits(t), QString("aB1cd"));
        t = "1abc";
        QCOMPARE(Xwdeclr::CapitalizeAroundDigits(t), QString("1abc"));
        t = "x1y";
        QCOMPARE(Xwdeclr::CapitalizeAroundDigits(t), QString("X1y"));
        t = "a/b/c/d/e";
        QCOMPARE(Xwdeclr::CapitalizeBetween(t, '/'), QString("a/B/c/D/e"));
        t = "ab";
        QCOMPARE(Xwdeclr::CapitalizeBetween(t, '/'), QString("ab"));
        t = "S/n and S/n";
        QCOMPARE(Xwdeclr::ReplaceSameLength(t, "S/n", "s/n"), QString("s/n and s/n"));
        t = "abc";
        QCOMPARE(Xwdeclr::ReplaceSameLength(t, "a", "xy"), QString("abc"));
        t = "a-b-c";
        QCOMPARE(Xwdeclr::DashesToBlanks(t), QString("a b c"));
        t = "a\tb";
        int n = 0;
        QCOMPARE(Xwdeclr::TabsToBlanks(t, n), QString("a b"));
        QCOMPARE(n, 1);
        t = "a\tb\t";
        n = 3;
        QCOMPARE(Xwdeclr::TabsToBlanks(t, n), QString("a   b   "));
    }

    void comboTypeAhead()
    {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({"Alpha", "Beta", "Betamax"});
        QString remembered;
        combo.setEditText("b");
        QCOMPARE(XwSupprt::ComboTypeAhead(&combo, Qt::Key_B, remembered), QString("Beta"));
        QCOMPARE(remembered, QString("Beta"));
        QCOMPARE(combo.currentText(), QString("Beta"));
        QCOMPARE(combo.lineEdit()->selectedText(), QString("eta"));
        QCOMPARE(combo.lineEdit()->cursorPosition(), 1);

        // Keys other than digits and letters change nothing.
        combo.setEditText("al");
        QCOMPARE(XwSupprt::ComboTypeAhead(&combo, Qt::Key_Left, remembered), QString("Beta"));
        QCOMPARE(combo.currentText(), QString("al"));
        QCOMPARE(XwSupprt::ComboTypeAhead(&combo, Qt::Key_L, remembered), QString("Alpha"));
        QCOMPARE(combo.lineEdit()->selectedText(), QString("pha"));
    }

    void placement()
    {
        QMdiArea area;
        area.resize(800, 600);
        XwWindows::setMdiArea(&area);
        auto* w = new QWidget;
        QMdiSubWindow* sub = XwWindows::adopt("frmPlaced", w);
        Xwdeclr::PlaceChildForm(w, true);
        QCOMPARE(sub->geometry(), Twips::rect(-80, -330, 9550, 7000));
        Xwdeclr::PlaceChildForm(w, false);
        QCOMPARE(sub->geometry(), Twips::rect(-80, -330, 9550, 7100));
        XwWindows::unload("frmPlaced");
        XwWindows::setMdiArea(nullptr);
        qt::settle();

        QWidget top;
        top.resize(300, 200);
        Xwdeclr::CenterForm(&top);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(qAbs(top.frameGeometry().center().x() - screen.center().x()) <= 2);
        QVERIFY(qAbs(top.frameGeometry().center().y() - screen.center().y()) <= 2);
    }

    void selectsTheTextOnEntry()
    {
        QWidget window;
        auto* a = new QLineEdit("first", &window);
        auto* b = new QLineEdit("second", &window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(a);
        window.layout()->addWidget(b);
        Xwdeclr::SelectTextOnEntry(b);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            QSKIP("the window cannot be activated here");
        a->setFocus();
        Xwdeclr::SelectActiveText();
        QCOMPARE(a->selectedText(), QString("first"));
        b->setFocus();
        QTRY_COMPARE(b->selectedText(), QString("second"));
    }

    void spreadFillers()
    {
        db::RecordSet parts({"PartNum", "Descrip", "concur_ts", "Price"},
                            {{"A1", "FILTER-OIL", QByteArray(8, '\1'), 1234.5}, {"B2", "12.50", QByteArray(8, '\2'), 0.5}});
        QTableWidget grid;
        Xwdeclr::FillSpreadFromRecordset(&grid, parts, "", 0);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.columnCount(), 2); // nothing from the row version on
        QCOMPARE(cell(&grid, 0, 0), QString("A1"));
        QCOMPARE(cell(&grid, 0, 1), QString("Filter Oil"));
        QCOMPARE(cell(&grid, 1, 1), QString("12.50"));

        db::RecordSet priced({"PartNum", "Descrip", "Price"}, {{"A1", "FILTER-OIL", 1234.5}, {"B2", "SEAL", 0.5}});
        QTableWidget money;
        Xwdeclr::FillSpreadFromRecordset(&money, priced, "No", 3);
        QCOMPARE(cell(&money, 0, 1), QString("FILTER-OIL"));
        QCOMPARE(cell(&money, 0, 2), QString("1,234.50"));
        QCOMPARE(cell(&money, 1, 2), QString(".50"));

        QTableWidget book;
        Xwdeclr::FillBookFromRecordset(&book, parts, "No", 4);
        QCOMPARE(book.columnCount(), 4);
        QCOMPARE(cell(&book, 1, 3), QString(".50"));
    }

    void appendGridRowsAndClearSpread()
    {
        QTableWidget grid(4, 3);
        grid.setItem(0, 0, new QTableWidgetItem("old"));
        grid.item(0, 0)->setBackground(Qt::yellow);
        XwSupprt::ClearSpread(&grid);
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(cell(&grid, 0, 0), QString());
        QCOMPARE(grid.item(0, 0)->background().color(), QColor(Qt::yellow));

        Xwdeclr::KitEncoder().setEncode(true);
        db::RecordSet kits({"Kit No", "Description"}, {{"0012345", "KIT-A"}, {"0012346", QVariant()}});
        Xwdeclr::AppendGridRows(&grid, kits);
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(cell(&grid, 0, 0), QString("0012345"));
        QCOMPARE(cell(&grid, 0, 1), QString("KIT-A")); // as stored
        QCOMPARE(cell(&grid, 1, 0), QString("0012346"));
        QCOMPARE(cell(&grid, 1, 1), QString());
        QCOMPARE(cell(&grid, 2, 0), QString());
        QVERIFY(!Xwdeclr::KitEncoder().encoding());
    }

    void simpleGridFillers()
    {
        db::RecordSet jobs({"Code", "Title"}, {{"A100", "REPLACE-SEAL"}, {"42", "75"}});
        QTableWidget desc;
        Xwdeclr::FillDescGrid(nullptr, &desc, jobs, true);
        QCOMPARE(desc.rowCount(), 2);
        QCOMPARE(cell(&desc, 0, 0), QString("A100"));
        QCOMPARE(cell(&desc, 0, 1), QString("Replace Seal"));
        QCOMPARE(cell(&desc, 1, 1), QString("75"));

        db::RecordSet quotes({"Quote #", "CustName", "Parts", "CONCUR_TS"},
                             {{"12345", "ACME-CO", 0.0, QByteArray::fromHex("0102030405060708")},
                              {"12346", "BETA", 150.25, QByteArray::fromHex("0A0B0C0D0E0F10FF")}});
        QWidget window;
        QTableWidget grid;
        grid.setColumnCount(4);
        for (int c = 0; c < 4; ++c)
            grid.setColumnWidth(c, 5);
        Xwdeclr::FillQuotesGrid(&window, &grid, quotes);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(cell(&grid, 0, 1), QString("Acme Co"));
        QCOMPARE(cell(&grid, 0, 2), QString("0"));
        QCOMPARE(cell(&grid, 1, 3), QString("0x0A0B0C0D0E0F10FF"));
        QCOMPARE(grid.item(0, 2)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        QCOMPARE(grid.item(0, 1)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
        QVERIFY(grid.columnWidth(3) > QFontMetrics(window.font()).horizontalAdvance("0x0A0B0C0D0E0F10FF"));
        QCOMPARE(grid.property("FixedCols").toInt(), 1);
    }

    void gridHeadings()
    {
        QTableWidget parts;
        Xwdeclr::SetPartsGridHeader(&parts);
        QCOMPARE(parts.columnCount(), 5);
        QCOMPARE(parts.horizontalHeaderItem(4)->text(), QString("Total"));
        QTableWidget contacts;
        Xwdeclr::SetContactsGridHeader(&contacts);
        QCOMPARE(contacts.columnCount(), 6);
        QCOMPARE(contacts.horizontalHeaderItem(1)->text(), QString("FirstName"));
        QCOMPARE(contacts.columnWidth(0), Twips::toPixelsX(1600));
    }

    void tabbedList()
    {
        db::RecordSet rs({"Code", "Name", "Amount"},
                         {{"1", "Open", 12.5}, {QVariant(), "left out", 1.0}, {"10", "Sold with a long name", 1234.0}});
        QWidget window;
        QListWidget list(&window);
        const QFont before = window.font();
        int gap = 0;
        Xwdeclr::FillTabbedList(&window, &list, rs, gap);
        QCOMPARE(gap, 2);
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.item(0)->text(), QString("1\tOpen\t12.50\t"));
        QCOMPARE(list.item(1)->text(), QString("10\tSold with a long name\t1,234.00\t"));
        const QVariantList stops = list.property("xwTabStops").toList();
        QCOMPARE(stops.size(), 3);
        QVERIFY(stops[0].toInt() < stops[1].toInt() && stops[1].toInt() < stops[2].toInt());
        QVERIFY(list.property("xwHorizontalExtent").toInt() > 0);
        QCOMPARE(window.font(), before);
    }

    void numberPatterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped") << 1234.5 << "#,###.00" << "1,234.50";
        QTest::newRow("below one") << 0.5 << "#,###.00" << ".50";
        QTest::newRow("zero") << 0.0 << "#,###.00" << ".00";
        QTest::newRow("negative") << -5.0 << "#,###.00" << "-5.00";
        QTest::newRow("millions") << 1234567.891 << "#,###.00" << "1,234,567.89";
        QTest::newRow("ungrouped") << 1234.5 << "###.00" << "1234.50";
        QTest::newRow("dollars") << 12345.678 << "$##,###.00" << "$12,345.68";
        QTest::newRow("two digits") << 7.0 << "00" << "07";
        QTest::newRow("a zero kept") << 0.5 << "#,##0.00" << "0.50";
    }

    void numberPatterns()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(XwFormat::number(value, pattern), text);
    }

    void encoderSteps()
    {
        Encoder enc;
        const QString plain = Encoder::plainAlphabet();
        QCOMPARE(plain.size(), 79);
        QCOMPARE(QSet<QChar>(plain.begin(), plain.end()).size(), 79);
        QVERIFY(plain.contains(' '));

        // Never given a step: nothing changes.
        QString t = "ABC xyz";
        QCOMPARE(enc.Translate(t), QString("ABC xyz"));

        // The alphabet in rows of the step, read by columns from the last.
        qint16 step = 3;
        enc.setRate(step);
        QCOMPARE(enc.cipherAlphabet().left(3), QString() + plain[2] + plain[5] + plain[8]);

        Encoder ten;
        ten.setRate(10);
        for (int bad : {0, 41, -5}) {
            qint16 s = qint16(bad);
            enc.setRate(s);
            QCOMPARE(s, qint16(10));
            QCOMPARE(enc.cipherAlphabet(), ten.cipherAlphabet());
        }

        enc.setRate(1);
        QCOMPARE(enc.cipherAlphabet(), plain);
    }

    void encoderRoundTrips()
    {
        const QString text = Encoder::plainAlphabet() + "\t\u00e9|";
        for (int s = 1; s <= 40; ++s) {
            Encoder enc;
            enc.setRate(s);
            enc.setInpString(text);
            const QString scrambled = enc.OutString();
            QCOMPARE(scrambled.size(), text.size());
            // Characters outside the alphabet pass unchanged.
            QCOMPARE(scrambled.right(3), QString("\t\u00e9|"));
            if (s > 1)
                QVERIFY(scrambled != text);
            enc.setEncode(false);
            QString back = scrambled;
            enc.Translate(back);
            QCOMPARE(back, text); // changed in place
        }
    }
};

XW_TEST_MAIN(tst_XwdeclrRoutines, false)
#include "tst_XwdeclrRoutines.moc"
