#pragma once
// The catalogue a job window reads, and a proposal in the state the operation window leaves it.
#include "ProposalFixture.h"

#include "XwWindows.h"
#include "db/BrandTable.h"
#include "db/JobAreaTable.h"
#include "db/JobsTable.h"
#include "db/ModelTable.h"
#include "db/XwFouTable.h"
#include "db/XwThrTable.h"
#include "db/XwTwoTable.h"

#include <QCoreApplication>

namespace jw {

// Brands TORVAN (TV) and LIFTCO (LC). TORVAN's FG25 Series (model code 12) has jobs of the
// operations A and E; its FG30 Series (14) has none. Job TV12A01 has three recommended and two
// additional parts and two detail lines; TV12E03 has no catalogue parts.
inline void addCatalogue(const QSqlDatabase& conn)
{
    db::insertRows(conn, db::tblbrand::table, {db::tblbrand::BrandId, db::tblbrand::MakeCode, db::tblbrand::BrandName, db::tblbrand::Brand},
                   {{1, "TVN", "TORVAN", "TV"}, {2, "LCO", "LIFTCO", "LC"}, {3, "", "NOMAKE", "NM"}});
    db::insertRows(conn, db::model::table, {db::model::BRAND, db::model::CODE, db::model::MODEL},
                   {{"TV", "12", "FG25 Series"}, {"TV", "14", "FG30 Series"}, {"LC", "20", "LX Range"}});
    db::insertRows(conn, db::jobarea::table, {db::jobarea::CODE, db::jobarea::DESCRIPTION},
                   {{"A", "Adjustments"}, {"B", "Brakes"}, {"E", "Electrical"}, {"H", "Hydraulics"}});
    namespace j = db::jobs;
    db::insertRows(conn, j::table, {j::MODEL, j::TYPE, j::JOB_TITLE, j::SPECIAL_INS, j::JOB_CODE},
                   {{"TV12", "A", "ADJUST-MAST", "CHECK-TILT", "0123"},
                    {"TV12", "A", "CHECK-CHAINS", "", "0200"},
                    {"TV12", "E", "REPLACE-CABLES", "", "0300"},
                    {"LC20", "H", "RESEAL-CYLINDER", "", "0400"}});
    db::insertRows(conn, db::xwfou::table, {db::xwfou::Job_Code, db::xwfou::Description},
                   {{"TV12A01", "Check mast rollers"}, {"TV12A01", "Guide: 2.5 hours"}});
    namespace t = db::xwtwo;
    const QStringList cols{t::Job_Code, t::PART_Num, t::PART_DESCRIPTION, t::Comments, t::xw_qty, t::Dealer_Qty, t::Consumer_List};
    db::insertRows(conn, t::table, cols,
                   {{"TV12A01", "R-300", "SHIM", "", 1, 4, 2.5},
                    {"TV12A01", "R-100", "ROLLER", "front", 2, 2, 10.0},
                    {"TV12A01", "R-200", "PIN", "", 1, 1, 3.25},
                    {"TV99A01", "X-1", "OTHER JOB", "", 1, 1, 1.0}});
    db::insertRows(conn, db::xwthr::table, cols,
                   {{"TV12A01", "A-100", "SEAL", "", 1, 1, 7.0}, {"TV12A01", "A-200", "GASKET", "", 1, 3, 1.5}});
}

// A new proposal for a truck (or a quick one), TORVAN FG25 Series chosen, zone rate 65, mark-up 1.2.
inline void chooseTruck(const QString& serial = "SN100")
{
    pf::newProposal(serial, "TORVAN", "FG25 Series");
    Xwdeclr::BrandCode = "TV";
    Xwdeclr::ModelCode = "12";
    Xwdeclr::ZoneLaborRate = 65;
    Xwdeclr::MarkUpFactor = 1.2;
    Xwdeclr::PriceFactor = 1;
}

// Makes a job current as the job list does and opens the standard job window on it.
template <class Window>
Window& openJob(const QString& jobText, const QString& title = "Adjust Mast", const QString& area = "Adjustments")
{
    XwSupprt::SelectProposalJob(jobText, title);
    Xwdeclr::CurrentJobCode = jobText.left(7);
    Xwdeclr::JobAreaTitle = area;
    auto* w = qobject_cast<Window*>(XwWindows::show(XwWindows::Window::frmJobForm));
    if (!w)
        qFatal("no job window");
    return *w;
}

inline void closeAll()
{
    for (const XwWindows::Window window : XwWindows::loadedWindows())
        XwWindows::unload(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace jw
