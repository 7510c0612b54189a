#pragma once
// Helpers of the quoting application's tests: private user folders, seeded rows, windows that
// stand in for the ones other subsystems will bring, and a clean end of the program.
#include "TestMain.h"

#include "PasswordHash.h"
#include "XwWindows.h"
#include "links/F1CalLink.h"
#include "links/OEMpartsLink.h"
#include "links/PartLookupLink.h"
#include "links/QuoteSelLink.h"
#include "links/StatusGraphLink.h"
#include "links/TruckDataLink.h"
#include "Xwdeclr.h"
#include "db/AppointmentsTable.h"
#include "db/DlrDataTable.h"
#include "db/QuoteIndexTable.h"
#include "db/Sql.h"
#include "db/TempDataTable.h"
#include "db/UsersTable.h"
#include "modDBFunctionsBrindlow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

namespace qt {

// A home folder of the test program's own, so that tests running side by side keep their
// settings apart; call before anything reads a setting.
inline void useOwnHome(QTemporaryDir& home)
{
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setQuitOnLastWindowClosed(false);
}

inline void clearSettings()
{
    QSettings("WZ", "Xwplus").clear();
    QSettings("VKT", "VKT").clear();
}

// A runtime folder of its own for one start of the program: the single-instance lock lives there.
// The folders stay until the test program ends, after the lock that the last start holds.
class RuntimeFolder
{
public:
    RuntimeFolder()
    {
        static QTemporaryDir base;
        static int serial = 0;
        const QString path = base.path() + "/run" + QString::number(++serial);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
    }
};

inline void addUser(const QSqlDatabase& conn, const QString& login, const QString& password,
                    const QVariant& admin = 1, const QVariant& xwplus = 1)
{
    namespace u = db::users;
    db::insertRows(conn, u::table, {u::login, u::name, u::password, u::admin, u::xwplus},
                   {{login, login, PasswordHash::hash(password), admin, xwplus}});
}

// The dealer record with its zone-1 rates and mark-up (null values stay null).
inline void addDealer(const QSqlDatabase& conn, const QVariant& serv, const QVariant& trvl, const QVariant& trans,
                      const QVariant& markUp)
{
    namespace d = db::dlrdata;
    db::insertRows(conn, d::table, {d::DEALERSHIP_NAME, d::ServRate(1), d::TrvlRate(1), d::TransRate(1), d::MARK_UP_FACTOR},
                   {{"Test Lift Trucks", serv, trvl, trans, markUp}});
}

inline void setPriceDate(const QSqlDatabase& conn, const QDate& date, const QString& version = "U.S.")
{
    namespace t = db::tempdata;
    db::exec(conn, db::sqlText(conn, "DELETE FROM {TempData}"));
    db::insertRows(conn, t::table, {t::Version, t::Date}, {{version, QDateTime(date, QTime(0, 0))}});
}

inline void addProposal(const QSqlDatabase& conn, const QString& number, const QDateTime& quoted,
                        const QDateTime& contact, int status)
{
    namespace q = db::quoteindex;
    db::insertRows(conn, q::table, {q::ACCOUNT, q::Quote, q::QuoteDate, q::ContactDate, q::ContactType, q::Status, q::CustName},
                   {{"C1", number, quoted, contact, 0, status, "Customer"}});
}

inline void addAppointment(const QSqlDatabase& conn, const QDate& day, const QString& time = "9:00 AM")
{
    namespace a = db::appointments;
    db::insertRows(conn, a::table, {a::AppointDate, a::AppointTime, a::AppointType, a::AppointNotes},
                   {{QDateTime(day, QTime(0, 0)), time, 2, "Meeting"}});
}

// Runs the deferred deletions of closed windows.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Ends whatever is left of a run of the program.
inline void endProgram()
{
    Xwdeclr::EndProgram();
    settle();
    db::closeConnection();
}

// A window another subsystem will bring: registered under its name for a test and recording
// what the start window asked of it.
class StandIn : public QWidget,
                public QuoteSelLink,
                public StatusGraphLink,
                public F1CalLink,
                public TruckDataLink,
                public PartLookupLink,
                public OEMpartsLink
{
    Q_OBJECT
    Q_PROPERTY(bool OpenStatus MEMBER OpenStatus)
    Q_PROPERTY(int GridRows MEMBER GridRows)
public:
    bool OpenStatus = false;
    int GridRows = 0;
    int expiredCalls = 0;
    int truckCalls = 0;
    int refreshCalls = 0;
    QString requestedQuote;
    void ShowExpiredProposals() override { ++expiredCalls; }
    void setRequestedQuote(const QString& number) override { requestedQuote = number; }
    void RefreshCalendarDisplay() override { ++refreshCalls; }
    int gridRows() const override { return GridRows; }
    void setOpenStatus(bool open) override { OpenStatus = open; }
    void DisplayTruckData() override { ++truckCalls; }
    QString seriesCode;
    void SetSeriesCode(const QString& code) override { seriesCode = code; }
    QString sourceForm;
    void setSourceForm(const QString& word) override { sourceForm = word; }
    // A test that gives the stand-in a "cmdCopy" sees it shown or hidden.
    void showCopy(bool shown) override
    {
        if (QWidget* copy = findChild<QWidget*>("cmdCopy"))
            copy->setVisible(shown);
    }
};

// A window that offers none of the links.
class LinklessStandIn : public QWidget
{
    Q_OBJECT
};

// Registers stand-ins for a test and takes them away again.
class StandIns
{
public:
    ~StandIns()
    {
        for (const XwWindows::Window window : m_windows) {
            XwWindows::unload(window);
            XwWindows::unregisterWindow(window);
        }
        settle();
    }
    void add(XwWindows::Window window, std::function<void(StandIn*)> setUp = {})
    {
        m_windows << window;
        XwWindows::registerWindow(window, XwWindows::Kind::Child, [window, setUp] {
            auto* w = new StandIn;
            w->setObjectName(XwWindows::nameOf(window));
            if (setUp)
                setUp(w);
            return w;
        });
    }
    void addLinkless(XwWindows::Window window)
    {
        m_windows << window;
        XwWindows::registerWindow(window, XwWindows::Kind::Child, [window] {
            auto* w = new LinklessStandIn;
            w->setObjectName(XwWindows::nameOf(window));
            return w;
        });
    }
    void addDialog(XwWindows::Window window)
    {
        m_windows << window;
        XwWindows::registerWindow(window, XwWindows::Kind::Modal, [window] {
            auto* d = new QDialog;
            d->setObjectName(XwWindows::nameOf(window));
            return d;
        });
    }

private:
    QList<XwWindows::Window> m_windows;
};

} // namespace qt
