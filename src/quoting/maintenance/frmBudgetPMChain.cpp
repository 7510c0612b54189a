// The budget window's search for a truck's PM job, and the building of one when there is none:
// the truck's own job, else a series template, else the maker's kits, else the generic template.
#include "frmBudgetPM.h"
#include "PMJobStore.h"
#include "PMStore.h"
#include "PMTruckOptions.h"
#include "TruckPM.h"
#include "XwSupprtPM.h"

#include "WaitCursor.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "clsTruckFetcher.h"
#include "db/CustPMsummaryTable.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "forms/RecordBinding.h"
#include "db/PMJobIndexTable.h"
#include "db/TruckTable.h"
#include "links/PMPartListLink.h"
#include "links/PMSeriesLink.h"
#include "links/PMjobLink.h"
#include "platform/MessageBoxes.h"
#include "platform/SheetPrinter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <cmath>

namespace t = db::tbltruck;

namespace {

// How the chain words a database error.
const forms::DbErrorBox kErrorBox{forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}};

} // namespace

// Looks for the truck's saved job by serial. With none, it moves on to BuildTruckJob. Otherwise it
// loads the job into an entry of Xwdeclr::PMTrucks, then shows its counts and its Basic parts.
void frmBudgetPM::SearchTruckJob()
{
    namespace s = db::custpmsummary;
    WaitCursor wait;
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    // The serial alone decides, whatever budget the job was saved under.
    const auto rows = forms::readOrShowDbError([&] { return PMJobStore::truckLines(conn, Xwdeclr::TruckSerial); }, kErrorBox);
    // A failed read has already shown its error box, and nothing is changed.
    if (!rows)
        return;
    if (rows->isEmpty()) {
        BuildTruckJob();
        return;
    }
    // LoadTruckPM turns the lines into an entry of Xwdeclr::PMTrucks and returns its index.
    // m_current keeps that index for every later read of the entry.
    m_current = XwSupprt::LoadTruckPM(*rows, m_pmCode);
    TruckPM& entry = *Xwdeclr::PMTrucks[std::size_t(m_current)];
    entry.TruckID = m_truckId;
    // The zone rate is only the default: a saved summary row below replaces it with its own rate.
    entry.PMLaborRate = Xwdeclr::ZonePMRate;
    const auto summary =
        forms::readOrShowDbError([&] { return PMStore::TruckCountsAndTimes(conn, Xwdeclr::CurrentQuoteKey, Xwdeclr::TruckSerial); }, kErrorBox);
    // Only the first summary row is read. With no row, or after a failed read has shown its box,
    // the counts and times stay as LoadTruckPM left them.
    if (summary && !summary->isEmpty()) {
        // Counts are rounded to the nearest whole number, with halves away from zero (2.5 gives
        // 3), then narrowed to qint16. Times and the rate are parsed from their text.
        auto whole = [&](const QString& f) { return qint16(std::lround(summary->value(0, f).toDouble())); };
        auto amount = [&](const QString& f) { return Xwdeclr::ParseAmount(summary->value(0, f).toString()); };
        entry.BjobCount = whole(s::BjobQty);
        entry.CjobCount = whole(s::CjobQty);
        entry.DjobCount = whole(s::DjobQty);
        entry.BJobTime = amount(s::BjobLaborTime);
        entry.CJobTime = amount(s::CjobLaborTime);
        entry.DJobTime = amount(s::DjobLaborTime);
        entry.PMLaborRate = amount(s::PMLaborRate);
    }
    showCounts(entry);
    if (!optLevel[0]->isChecked())
        optLevel[0]->setChecked(true);
    // The Basic parts are shown directly, whether or not checking the button above changed
    // anything.
    showPartsView(0);
}

void frmBudgetPM::BuildTruckJob()
{
    const platform::Answer answer = platform::msgBox(
        "A pre-defined PM Job listing was not located\r\nSelect OK to define the PM job NOW\r\n"
        "or Cancel to print the PM part list for later use",
        platform::Buttons::OkCancel, platform::Icon::Information, "No Pre-defined PM Job Found", 1);
    // Cancel shows the generic part list modally, headed with customer, brand, model, serial and
    // engine, and defines no job.
    if (answer != platform::Answer::Ok) {
        if (auto* list = XwWindows::loadAs<PMPartListLink>(XwWindows::Window::frmPMPartList)) {
            // The heading is all outside text: an "&" in it prints as itself.
            list->setWhatFor(platform::literalHeaderText(Xwdeclr::CustomerName + "\r\n" + Xwdeclr::ProposalBrand + " "
                                                         + Xwdeclr::TruckModelNo + " s/n " + Xwdeclr::TruckSerial
                                                         + " engine: " + m_engine));
            XwWindows::showModal(XwWindows::Window::frmPMPartList);
        }
        return;
    }
    // Cleared so no earlier job's creation time is carried into the job being built.
    Xwdeclr::PMJobCreationTime = Xwdeclr::NoPMJobTime;
    auto truck = forms::readOrShowDbError(
        [] { return clsTruckFetcher(Xwdeclr::DbConnection()).GetById(Xwdeclr::TruckSerial, clsTruckFetcher::BySerialNumber); },
        kErrorBox);
    if (!truck)
        return;
    m_truck = std::move(*truck);
    // An empty record means no truck has this serial.
    if (m_truck.isEmpty()) {
        platform::msgBox("Needs a truck for a pm job");
        return;
    }
    // With no PM code on the truck, the series selector works on m_truck itself. A code picked
    // there becomes m_pmCode, and keepTruckRow copies the record back into the list's row whether
    // or not a code was picked.
    if (PMTruckOptions::fromTruck(m_truck).pmCode.isEmpty()) {
        if (auto* series = XwWindows::loadAs<PMSeriesLink>(XwWindows::Window::frmPMSeries)) {
            // The selector saves the code on this very record, which so keeps its new row version.
            series->CalledByBudgetPMscan(&m_truck);
            XwWindows::showModal(XwWindows::Window::frmPMSeries);
            const QString code = PMTruckOptions::fromTruck(m_truck).pmCode;
            if (!code.isEmpty())
                m_pmCode = code;
            keepTruckRow();
        }
    }
    CheckTruckOptions();
}

void frmBudgetPM::CheckTruckOptions()
{
    // The buttons show this truck's options only, and selecting them applies the fuel rules.
    for (const auto& group : {optFuel, optIgnition, optTrans})
        forms::clearOptions(group);
    // The truck's own engine, or nothing: never the one typed for the truck before.
    cboEngineBrand->setEditText(m_engine);
    // A negative value means the option is unknown, and its group is left clear. Fuel is capped at
    // the last button, so fuel 7 checks index 4. Ignition and transmission are used as indexes as
    // they stand.
    if (m_fuel >= 0)
        optFuel[qMin<int>(m_fuel, 4)]->setChecked(true);
    if (m_ignition >= 0)
        optIgnition[m_ignition]->setChecked(true);
    if (m_transmission >= 0)
        optTrans[m_transmission]->setChecked(true);
    // Only with all four options known does the chain go straight on to the template. Otherwise
    // the options panel is shown for the user to complete.
    if (!m_engine.isEmpty() && m_fuel >= 0 && m_ignition >= 0 && m_transmission >= 0) {
        MatchTemplate();
        return;
    }
    showOptionsPanel();
}

db::RecordSet frmBudgetPM::LookUpTemplate() const
{
    // Matches the code and all four options; it throws on a read error, which each caller catches.
    return PMJobStore::templatesFor(Xwdeclr::DbConnection(), m_pmCode, m_engine, m_fuel, m_ignition, m_transmission);
}

void frmBudgetPM::MatchTemplate()
{
    const PMTruckOptions stored = PMTruckOptions::fromTruck(m_truck);
    // Checks the values stored on the truck record, not the window's copies, so both must have
    // been saved first.
    if (stored.engine.isEmpty() || stored.pmCode.isEmpty()) {
        platform::msgBox("The Engine type and Zcode must be entered \r\nbefore this truck can be quoted",
                         platform::Buttons::Ok, platform::Icon::Information);
        return;
    }
    const auto read = forms::readOrShowDbError([this] { return LookUpTemplate(); }, kErrorBox);
    if (!read)
        return;
    const db::RecordSet& found = *read;
    auto* editor = XwWindows::loadAs<PMjobLink>(XwWindows::Window::frmPMjob);
    if (!editor)
        return;
    // With no matching template, the editor builds default definitions. Otherwise it gets the
    // found rows, and the first row's creation time becomes the current job time.
    if (found.isEmpty()) {
        editor->LoadDefaultDefinitions(Xwdeclr::ProposalBrand, Xwdeclr::TruckModelNo, Xwdeclr::TruckSerial, m_pmCode,
                                       m_fuel, m_ignition, m_engine);
    } else {
        editor->LoadZcodeDefinitions(Xwdeclr::ProposalBrand, Xwdeclr::TruckModelNo, Xwdeclr::TruckSerial, m_pmCode,
                                     found, m_fuel, m_ignition, m_engine);
        Xwdeclr::PMJobCreationTime = found.value(0, db::pmjobindex::CreationTime).toDateTime();
    }
    XwWindows::show(XwWindows::Window::frmPMjob);
}

void frmBudgetPM::cmdDeleteTemplate_Click()
{
    namespace x = db::pmjobindex;
    try {
        const db::RecordSet found = LookUpTemplate();
        if (!found.isEmpty()) {
            // The first matching template is deleted by its rep id and creation time, and both
            // also become the current ones.
            Xwdeclr::CurrentRepID = qint16(found.value(0, x::RepID).toInt());
            Xwdeclr::PMJobCreationTime = found.value(0, x::CreationTime).toDateTime();
            PMStore::DeletePMJob(Xwdeclr::DbConnection(), Xwdeclr::CurrentRepID, Xwdeclr::PMJobCreationTime);
        }
    } catch (const db::DbError& e) {
        // On a failed delete, the operations panel stays up and no job is rebuilt.
        forms::showDbError(e, kErrorBox);
        return;
    }
    Xwdeclr::PMJobCreationTime = Xwdeclr::NoPMJobTime;
    fraOperations->hide();
    // After a delete, or when nothing matched, the job is built afresh, and the user is asked
    // again.
    BuildTruckJob();
}

void frmBudgetPM::cmdEditPM_Click()
{
    auto* editor = XwWindows::loadAs<PMjobLink>(XwWindows::Window::frmPMjob);
    if (!editor)
        return;
    // Opens the customer's saved job for the truck, not a template.
    editor->LoadCustPMJob(Xwdeclr::ProposalBrand, Xwdeclr::TruckModelNo, Xwdeclr::TruckSerial, m_pmCode, m_engine);
    XwWindows::show(XwWindows::Window::frmPMjob);
}
