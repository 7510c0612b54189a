// The tables the start window reads: their layout and the indexes the day's notices use.
#include "QuotingFixture.h"

#include "db/Schema.h"

class tst_quotingTables : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_conn;

    // The plan of a statement, as text, with the sequential scans discouraged on PostgreSQL so
    // that a small table shows which index the statement can use.
    QString plan(const QString& sql, const QVariantList& params)
    {
        const bool pg = db::backendOf(m_conn) == db::Backend::PostgreSQL;
        if (pg)
            db::exec(m_conn, "SET enable_seqscan = off");
        // PostgreSQL takes plain EXPLAIN and SQLite takes EXPLAIN QUERY PLAN; the braced names go
        // through sqlText before the prefix is added.
        const db::RecordSet rs = db::select(m_conn, (pg ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + db::sqlText(m_conn, sql), params);
        QStringList lines;
        // Each plan row's last column holds its text: EXPLAIN's only column on PostgreSQL, the
        // detail column on SQLite.
        for (int r = 0; r < rs.rowCount(); ++r)
            lines << rs.row(r).last().toString();
        return lines.join('\n');
    }

private slots:
    // Each test gets a fresh database, so the seqscan setting that plan leaves on a PostgreSQL
    // session never reaches another test.
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        m_conn = m_db->open();
    }

    void cleanup()
    {
        // The handle is dropped before the connection is closed, and the database goes last, so
        // nothing still refers to what is removed.
        m_conn = QSqlDatabase();
        db::closeConnection();
        m_db.reset();
    }

    void proposalIndexKeepsTheExchangeOrder()
    {
        // The proposal exchange files find the number second and the customer eighth.
        const db::Table* t = db::findTable("QUOTEINDEX");
        QVERIFY(t);
        // Indexes 1 and 7 are the second and eighth columns the exchange files depend on.
        QCOMPARE(t->columns[1].name, QString("Quote #"));
        QCOMPARE(t->columns[7].name, QString("CustName"));
        QCOMPARE(t->key, QString("XwQuoteID"));
        QVERIFY(t->concurTs);
        const db::RecordSet rs = db::select(m_conn, db::sqlText(m_conn, "SELECT * FROM {QuoteIndex}"));
        // Only the first eight field names are compared, lowercased, so the backend's casing of
        // the names does not matter.
        QCOMPARE(rs.fieldNames().mid(0, 8).join('|').toLower(),
                 QString("account #|quote #|quote date|contact date|contact type|status|xwquoteid|custname"));
    }

    void newRowsGetKeysAndRowVersions()
    {
        namespace q = db::quoteindex;
        namespace a = db::appointments;
        const qint64 key = db::insertReturningKey(m_conn, q::table, {q::Quote, q::CustName}, {"250000001", "Acme"}, q::XwQuoteID);
        QVERIFY(key > 0);
        const db::RecordSet rs = db::select(
            m_conn, db::sqlText(m_conn, "SELECT {Status}, {concur_ts} FROM {QuoteIndex} WHERE {XwQuoteID} = ?"), {key});
        // The insert gives no Status, so the open status must come from the table's default.
        QCOMPARE(rs.value(q::Status).toInt(), q::StatusOpen);
        // The row version is filled in by the database on insert and is eight bytes long.
        QCOMPARE(rs.value(db::kConcurTs).toByteArray().size(), 8);
        const qint64 appt = db::insertReturningKey(m_conn, a::table, {a::AppointDate, a::AppointTime, a::AppointNotes},
                                                   {QDateTime(QDate(2004, 3, 15), QTime(0, 0)), "11:45 PM", "Dentist"},
                                                   a::AppointID);
        QVERIFY(appt > 0);
        QCOMPARE(db::scalar(m_conn, db::sqlText(m_conn, "SELECT {AppointTime} FROM {Appointments} WHERE {AppointID} = ?"), {appt})
                     .toString(),
                 QString("11:45 PM"));
    }

    void noticesUseTheirIndexes()
    {
        const QDate today(2004, 3, 15);
        // Each check passes only when the plan text names the index, in any case, that the
        // notice's filter can use.
        QVERIFY(plan("SELECT count(*) FROM {QuoteIndex} WHERE {Status} = ? AND {Quote Date} < ?", {0, today})
                    .contains("ix_quoteindex_status_quote_date", Qt::CaseInsensitive));
        QVERIFY(plan("SELECT count(*) FROM {QuoteIndex} WHERE {Status} = ? AND {Contact Date} >= ? AND {Contact Date} < ?",
                     {0, today, today.addDays(1)})
                    .contains("ix_quoteindex_status_contact_date", Qt::CaseInsensitive));
        QVERIFY(plan("SELECT count(*) FROM {Appointments} WHERE {AppointDate} >= ? AND {AppointDate} < ?",
                     {today, today.addDays(1)})
                    .contains("ix_appointments_appointdate", Qt::CaseInsensitive));
    }
};

XW_TEST_MAIN(tst_quotingTables, true)
#include "tst_quotingTables.moc"
