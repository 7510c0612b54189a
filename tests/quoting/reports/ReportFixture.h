#pragma once
// A report folder of the test's own beside a fresh database: the shipped definitions copied in,
// catalogue rows, proposals and customers written as each test needs them.
#include "QuotingFixture.h"

#include "ReportWindows.h"
#include "db/CustomerTable.h"
#include "db/XwPlusReportsTable.h"
#include "fakes/ScopedFakes.h"
#include "frmReportWizard.h"
#include "frmViewer.h"
#include "platform/Folders.h"
#include "platform/ProgramTitle.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace rpt {

// One proposal of the index with its amounts.
struct Proposal
{
    QString number;
    QString customer;
    QDateTime quoted;
    int status = 0;
    double parts = 0;
    double labor = 0;
    double travel = 0;
    double transport = 0;
    QDateTime contact = {};
};

inline void addProposals(const QSqlDatabase& conn, const QList<Proposal>& proposals)
{
    namespace q = db::quoteindex;
    QList<QVariantList> rows;
    for (const Proposal& p : proposals)
        rows << QVariantList{"A-" + p.customer.left(3), p.number, p.quoted, p.contact.isValid() ? p.contact : p.quoted.addDays(7),
                             0, p.status, p.customer, "SN" + p.number, p.transport, p.travel, p.parts, p.labor};
    db::insertRows(conn, q::table,
                   {q::ACCOUNT, q::Quote, q::QuoteDate, q::ContactDate, q::ContactType, q::Status, q::CustName, q::TruckSn,
                    q::TransChrg, q::TravelChrg, q::Parts, q::Labor},
                   rows);
}

inline void addCustomers(const QSqlDatabase& conn, const QStringList& names)
{
    namespace c = db::tblcustomer;
    QList<QVariantList> rows;
    int n = 0;
    for (const QString& name : names)
        rows << QVariantList{QString("C%1").arg(++n), name};
    db::insertRows(conn, c::table, {c::CustomerNo, c::CustomerName}, rows);
}

// One catalogue row.
struct Entry
{
    QString description;
    QString reportName;
    QString customerField = "CustName";
    QString dateField = "Quote Date";
    QString section = {};
    QString sectionId = {};
    QString databaseName = "Xwplus";
    QString queryName = "Proposals";
};

inline void addCatalogue(const QSqlDatabase& conn, const QList<Entry>& entries)
{
    namespace r = db::xwplusreports;
    QList<QVariantList> rows;
    for (const Entry& e : entries)
        rows << QVariantList{e.description, e.reportName,    e.databaseName, e.queryName,
                             e.customerField, e.dateField, e.section,      e.sectionId};
    db::insertRows(conn, r::table,
                   {r::Description, r::ReportName, r::DatabaseName, r::QueryName, r::CustomerFieldName, r::DateFieldName,
                    r::ReportSectionDesc, r::CrystalSectionID},
                   rows);
}

// The definitions shipped with the program.
inline QString shippedReports()
{
    return QStringLiteral(XW_SOURCE_REPORTS);
}

class Fixture
{
public:
    Fixture()
    {
        platform::setProgramTitle("Xwplus");
        conn = database.open();
        platform::setProgramFolder(programDir.path());
        QDir().mkpath(reportsFolder());
        const QDir shipped(shippedReports());
        for (const QString& name : shipped.entryList({"*.json"}, QDir::Files))
            QFile::copy(shipped.filePath(name), QDir(reportsFolder()).filePath(name));
        today(QDate(2026, 5, 14));
        // A modal window opens and the test goes on with it.
        XwWindows::setModalRunner([](QDialog& d) {
            d.open();
            return 0;
        });
        ReportWindows::registerWindows();
    }
    ~Fixture()
    {
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        XwWindows::unregisterWindow(XwWindows::Window::frmReportWizard);
        XwWindows::setModalRunner(nullptr);
        platform::setProgramFolder({});
        conn = QSqlDatabase();
        db::closeConnection();
    }
    QString reportsFolder() const { return QDir(programDir.path()).filePath("reports"); }
    void writeReport(const QString& name, const QByteArray& content) const
    {
        QFile f(QDir(reportsFolder()).filePath(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
    }
    void today(const QDate& day) { fakes.clock.set(QDateTime(day, QTime(9, 30))); }

    // The wizard as the start window opens it.
    frmReportWizard* openWizard()
    {
        XwWindows::showModal(XwWindows::Window::frmReportWizard);
        return qobject_cast<frmReportWizard*>(XwWindows::loaded(XwWindows::Window::frmReportWizard));
    }

    TestDatabase database;
    QSqlDatabase conn;
    fakes::ScopedFakes fakes;
    QTemporaryDir programDir;
};

// Chooses a report by its description as a click on the list would.
inline bool chooseReport(frmReportWizard* w, const QString& description)
{
    const auto items = w->lstReports->findItems(description, Qt::MatchExactly);
    if (items.isEmpty())
        return false;
    w->lstReports->setCurrentItem(items.first());
    return true;
}

// A report of the shipped definition file added to the catalogue and previewed from the wizard
// with nothing chosen on its tabs: its viewer, or nothing.
inline frmViewer* preview(Fixture& f, const QString& description, const QString& report)
{
    addCatalogue(f.conn, {{description, report}});
    frmReportWizard* w = f.openWizard();
    if (!chooseReport(w, description))
        return nullptr;
    w->tabReports->setCurrentIndex(frmReportWizard::TabPreview);
    w->cmdNext[5]->click();
    return w->viewer();
}

inline QList<int> enabledTabs(const frmReportWizard* w)
{
    QList<int> tabs;
    for (int t = 0; t < w->tabReports->count(); ++t)
        if (w->tabReports->isTabEnabled(t))
            tabs << t;
    return tabs;
}

} // namespace rpt
