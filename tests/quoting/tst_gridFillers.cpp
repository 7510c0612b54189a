// The spreadsheet grid fillers on record sets read from the database.
#include "QuotingFixture.h"

#include "platform/Sheet.h"

class tst_gridFillers : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_conn;

private slots:
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        m_conn = m_db->open();
        namespace q = db::quoteindex;
        db::insertReturningKey(m_conn, q::table, {q::Quote, q::CustName, q::Parts}, {"250000001", "ACME-LIFT CO", 123456.78},
                               q::XwQuoteID);
        db::insertReturningKey(m_conn, q::table, {q::Quote, q::CustName, q::Parts}, {"250000002", "BETA", 0.5}, q::XwQuoteID);
    }

    void cleanup()
    {
        m_conn = QSqlDatabase();
        db::closeConnection();
        m_db.reset();
    }

    void fillsUpToTheRowVersion()
    {
        db::RecordSet rs = db::select(
            m_conn, db::sqlText(m_conn, "SELECT {Quote #}, {CustName}, {concur_ts}, {Parts} FROM {QuoteIndex} ORDER BY {Quote #}"));
        platform::Sheet grid(10, 4);
        Xwdeclr::FillSpreadFromRecordset(grid, rs, "", 0);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.text(1, 1), QString("250000001"));
        QCOMPARE(grid.text(1, 2), QString("Acme Lift Co")); // tidied
        QCOMPARE(grid.text(1, 3), QString());
        QCOMPARE(grid.text(1, 4), QString());
        QCOMPARE(rs.position(), 0);
    }

    void formatsTheMoneyColumn()
    {
        db::RecordSet rs = db::select(
            m_conn, db::sqlText(m_conn, "SELECT {Quote #}, {CustName}, {Parts}, {concur_ts} FROM {QuoteIndex} ORDER BY {Quote #}"));
        platform::Sheet grid;
        grid.setFormula(3, 5, "sum(C1:C2)");
        Xwdeclr::FillSpreadFromRecordset(grid, rs, "No", 3);
        QCOMPARE(grid.text(1, 2), QString("ACME-LIFT CO"));
        QCOMPARE(grid.text(1, 3), QString("123,456.78"));
        QCOMPARE(grid.text(2, 3), QString(".50"));
        QCOMPARE(grid.rowCount(), 2); // the row of the formula is dropped with it
        QCOMPARE(grid.formula(3, 5), QString());

        platform::Sheet book;
        rs.moveFirst();
        Xwdeclr::FillBookFromRecordset(book, rs, "No", 3);
        QCOMPARE(book.columnCount(), 4); // the row version is shown too
        QVERIFY(!book.text(1, 4).isEmpty());
        book.setFormula(2, 5, "sum(C1:C2)");
        QCOMPARE(book.number(2, 5), 123457.28);
    }

    void emptyRecordSetLeavesNoRows()
    {
        db::RecordSet rs = db::select(
            m_conn, db::sqlText(m_conn, "SELECT {Quote #}, {CustName} FROM {QuoteIndex} WHERE {Quote #} = ?"), {"none"});
        platform::Sheet grid(5, 2);
        grid.setText(1, 1, "old");
        Xwdeclr::FillSpreadFromRecordset(grid, rs, "", 0);
        QCOMPARE(grid.rowCount(), 0);
        Xwdeclr::FillDescGrid(nullptr, grid, rs, true);
        QCOMPARE(grid.rowCount(), 0);
    }

    // The proposals list's columns, text after text (each already as the list tidies it): a text wider than the column so far widens
    // it to the text and the margin, so a wide margin lets the first text decide; a text met
    // again counts as it did the first time; the last row's text decides the alignment.
    void quotesGridWidensTextByText_data()
    {
        QTest::addColumn<int>("margin");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("decides"); // the text whose width and the margin make the column's
        QTest::addColumn<bool>("right");
        QTest::newRow("the widest, no margin") << 0 << QStringList{"Wwww", "Www", "Wwwww", "Wwww"} << "Wwwww" << false;
        QTest::newRow("a wide margin: the first") << 1000 << QStringList{"Wwww", "Www", "Wwwww", "Wwww"} << "Wwww" << false;
        QTest::newRow("repeated texts") << 0 << QStringList{"Iii", "Ww", "Iii", "Ww", "Iii"} << "Ww" << false;
        QTest::newRow("the last is 0") << 0 << QStringList{"Acme", "0"} << "Acme" << true;
        QTest::newRow("the last is an amount") << 0 << QStringList{"0", "12.50"} << "12.50" << true;
        QTest::newRow("the last is a name") << 0 << QStringList{"12.50", "A"} << "12.50" << false;
        // More texts than the measuring remembers: a text met again after them counts as before.
        QStringList many{"Iii"};
        for (int i = 0; i < 10000; ++i)
            many << QString::number(i % 5000 + 1);
        many << "Wwwwwwwwwwww" << "Iii";
        QTest::newRow("a dealer's many texts") << 0 << many << "Wwwwwwwwwwww" << false;
    }

    void quotesGridWidensTextByText()
    {
        QFETCH(int, margin);
        QFETCH(QStringList, texts);
        QFETCH(QString, decides);
        QFETCH(bool, right);
        QVector<QVariantList> rows;
        for (const QString& t : texts)
            rows << QVariantList{t};
        const QFont font;
        // Measured on the caller's thread and, for a long list, on a thread per column.
        for (const bool apart : {false, true}) {
            const Xwdeclr::QuotesGridLook look = Xwdeclr::MeasureQuotesGrid(font, 1, margin, db::RecordSet({"Text"}, rows), apart);
            QCOMPARE(look.widths, QList<int>{QFontMetrics(font).horizontalAdvance(decides) + margin});
            QCOMPARE(look.alignments.value(0) & Qt::AlignHorizontal_Mask, right ? Qt::AlignRight : Qt::AlignLeft);
        }
    }
};

XW_TEST_MAIN(tst_gridFillers, true)
#include "tst_gridFillers.moc"
