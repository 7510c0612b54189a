#pragma once
// A fresh database per test with the program's connection open, the lookups registered, and a job
// window's part grid that takes picked parts.
#include "TestMain.h"

#include "LookupWindows.h"
#include "PartHandOff.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "XwFormat.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/Sql.h"

#include <QCoreApplication>
#include <QTableView>
#include <memory>
#include <vector>

namespace lf {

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

    void insert(const QString& table, const QStringList& columns, const QList<QVariantList>& rows) const
    {
        db::insertRows(m_conn, table, columns, rows);
    }

private:
    std::unique_ptr<TestDatabase> m_db;
    QSqlDatabase m_conn;
};

// Runs the deferred deletions of closed windows.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void closeAll()
{
    for (const XwWindows::Window window : XwWindows::loadedWindows())
        XwWindows::unload(window);
    settle();
}

template <class Window>
Window* show(XwWindows::Window window)
{
    return qobject_cast<Window*>(XwWindows::show(window));
}

// A job window's part grid as the lookups see it: rows of part number, description, quantity and
// price; a row is free while its description is empty. As a custom job window it also records
// what the tire, fork and chain lookups ask of it.
class JobGrid : public CustomJobReceiver
{
public:
    explicit JobGrid(int rows, int filled = 0) : rows(size_t(rows), QStringList(4, QString()))
    {
        for (int r = 0; r < filled; ++r)
            this->rows[size_t(r)] = {"P" + QString::number(r + 1), "Filled", "1", "1.00"};
    }
    int FindEndOfList() override
    {
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r][1].isEmpty())
                return int(r) + 1;
        return RowCount();
    }
    int RowCount() const override { return int(rows.size()); }
    void AddItem2CustomList() override
    {
        const int row = FindEndOfList();
        const PickedPartRecord& p = Xwdeclr::PickedPart;
        rows[size_t(row) - 1] = {p.PartNum, p.Descrip, QString::number(p.Qty), XwFormat::number(p.Price, "#,###.00")};
        mfrs << p.Mfr;
    }
    void SetJobOp(const QString& caption) override { calls << "SetJobOp " + caption; }
    void DisableLaborEntries() override
    {
        const ServiceJob& job = Xwdeclr::CurrentJob();
        calls << QStringLiteral("DisableLaborEntries %1 %2").arg(job.TireMount).arg(job.EnviroCharge);
    }
    void ReloadCustPartsData() override
    {
        calls << QStringLiteral("ReloadCustPartsData %1").arg(Xwdeclr::CurrentJob().MiscItemCount());
    }
    QStringList row(int r) const { return rows[size_t(r) - 1]; }

    std::vector<QStringList> rows;
    QStringList mfrs;
    QStringList calls;
};

// A plain grid's cell text, and its rows with their cells joined by "|".
inline QString cell(const QTableView* grid, int row, int col)
{
    return grid->model()->index(row, col).data().toString();
}
inline QStringList tableRows(const QTableView* grid)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            cells << cell(grid, r, c);
        out << cells.join('|');
    }
    return out;
}

// A proposal with one job made current, as the choice of operations leaves it.
inline ServiceJob& currentJob(const QString& code = "*Tire")
{
    Xwdeclr::reset();
    XwSupprt::NewProposalJobs();
    XwSupprt::SelectProposalJob(code, "Proposal");
    return Xwdeclr::CurrentJob();
}

// The current job's miscellaneous parts, one line each.
inline QStringList miscLines()
{
    QStringList out;
    const ServiceJob& job = Xwdeclr::CurrentJob();
    for (int i = 1; i <= job.MiscItemCount(); ++i)
        out << job.GetItemMiscParts(i);
    return out;
}

} // namespace lf
