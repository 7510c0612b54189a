#pragma once
// A fresh database per test with the program's connection open, and proposals built in memory.
#include "TestMain.h"

#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "Xwdeclr.h"
#include "db/QuotesTable.h"
#include "db/Sql.h"
#include "platform/SheetView.h"

#include <QApplication>
#include <QLineEdit>
#include <memory>

namespace pf {

class Database
{
public:
    Database() : m_db(std::make_unique<TestDatabase>()), m_conn(m_db->open()) {}
    ~Database()
    {
        m_conn = QSqlDatabase();
        db::closeConnection();
    }
    const QSqlDatabase& conn() const { return m_conn; }
    const TestDatabase& test() const { return *m_db; }

private:
    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_conn;
};

// One line row as text: "Part #|Description|Qty|Price", numbers as written by QString::number.
inline QStringList lineRows(const QSqlDatabase& conn, qint32 key)
{
    const db::RecordSet rs = db::select(
        conn, db::sqlText(conn, "SELECT {LineItem}, {Part #}, {Description}, {Qty}, {Price} FROM {Quotes} WHERE {XwQuoteID} = ? ORDER BY {LineItem}"),
        {key});
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (rs.value(r, "LineItem").toInt() != r)
            out << "gap before " + QString::number(r);
        out << QStringList{rs.value(r, "Part #").toString(), rs.value(r, "Description").toString(),
                           QString::number(rs.value(r, "Qty").toDouble()), QString::number(rs.value(r, "Price").toDouble())}
                   .join('|');
    }
    return out;
}

// Makes every insert into the table whose column holds this value fail, as a full disk or a lost
// connection would. Column and table are names of the program's own.
inline void refuseRowsWith(const QSqlDatabase& conn, const QString& table, const QString& column, const QString& value)
{
    const QString tn = db::quoteName(conn, table);
    const QString cn = db::quoteName(conn, column);
    if (db::backendOf(conn) == db::Backend::PostgreSQL) {
        db::exec(conn, "CREATE FUNCTION refuse_row() RETURNS trigger AS $$ BEGIN "
                       "IF NEW." + cn + " = '" + value + "' THEN RAISE EXCEPTION 'row refused'; END IF; "
                       "RETURN NEW; END $$ LANGUAGE plpgsql");
        db::exec(conn, "CREATE TRIGGER refuse_row BEFORE INSERT ON " + tn + " FOR EACH ROW EXECUTE FUNCTION refuse_row()");
    } else {
        db::exec(conn, "CREATE TRIGGER refuse_row BEFORE INSERT ON " + tn + " WHEN NEW." + cn + " = '" + value
                           + "' BEGIN SELECT RAISE(ABORT, 'row refused'); END");
    }
}

// Makes every insert of a line with this part number fail.
inline void refuseLinesNamed(const QSqlDatabase& conn, const QString& partNo)
{
    refuseRowsWith(conn, "Quotes", "Part #", partNo);
}

// A new proposal for a truck, as New Quote leaves it.
inline void newProposal(const QString& serial = "SN100", const QString& brand = "TVN", const QString& model = "FG25")
{
    Xwdeclr::reset();
    XwSupprt::NewProposalJobs();
    Xwdeclr::TruckSerial = serial;
    Xwdeclr::ProposalBrand = brand;
    Xwdeclr::ProposalModel = model;
}

// The standard job of the example: two recommended parts, no additional, one miscellaneous part,
// an environmental charge, no mounting, supplies 0, 1.5 hours at 65.00 and 170 characters of notes.
inline ServiceJob& standardJob(const QString& code = "TVFGB10", const QString& desc = "Brake overhaul")
{
    XwSupprt::SelectProposalJob(code, desc);
    ServiceJob& job = Xwdeclr::CurrentJob();
    job.AddItemRecParts("P-100\tBrake shoe\t2\t45.5");
    job.AddItemRecParts("P-200\tSpring kit\t1\t1234.5");
    job.AddItemMiscParts("M-1\tBrake cleaner\t3\t4.25");
    job.EnviroCharge = 4;
    job.ServTime = 1.5;
    job.ServRate = 65;
    job.ServiceNotes = QString(80, 'a') + QString(80, 'b') + QString(10, 'c');
    return job;
}

// Everything of a job as one text, for comparing a recalled job with the one saved.
inline QString describe(const ServiceJob& job)
{
    QStringList parts{job.JobCode, job.JobDesc, QString::number(job.CustomJob), QString::number(job.ServRate),
                      QString::number(job.ServTime), QString::number(job.EnviroCharge), QString::number(job.MiscSupply),
                      QString::number(job.TireMount), job.ServiceNotes};
    for (int i = 1; i <= job.RecItemCount(); ++i)
        parts << "R:" + job.GetItemRecParts(i);
    for (int i = 1; i <= job.AddItemCount(); ++i)
        parts << "A:" + job.GetItemAddParts(i);
    for (int i = 1; i <= job.MiscItemCount(); ++i)
        parts << "M:" + job.GetItemMiscParts(i);
    return parts.join(" | ");
}

inline QStringList describeProposal()
{
    QStringList out{Xwdeclr::TruckSerial + "/" + Xwdeclr::ProposalBrand + "/" + Xwdeclr::ProposalModel};
    for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot)
        out << describe(Xwdeclr::ProposalJob(slot));
    return out;
}

// Types into a cell as a person does: the first key opens the cell's editor, the rest go to it,
// and Tab ends the edit. The grid's window must be shown and active.
inline void typeIntoCell(platform::SheetView* grid, int row, int col, const QString& text)
{
    grid->setFocus();
    grid->setActiveCell(row, col);
    QTest::keyClicks(grid, text.left(1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY2(editor && grid->isAncestorOf(editor), "no cell editor");
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Tab);
    // Editors closed are gone before the next is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace pf
