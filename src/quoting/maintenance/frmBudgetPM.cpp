/*
 * Drives the Budget PM window. Form_Load resets the shared truck list and requires a rep ID,
 * loading nothing without one. It then reads the zone rates, the customer's trucks and the
 * dealer's service hours. A click on a truck copies its brand, model and serial into Xwdeclr,
 * takes its options from its row and enables the panels. The parts panel shows the truck's job
 * lines by level, and the counts panel writes counts and hours into the PMTrucks entry at
 * m_current. The options panel saves engine, fuel, ignition and transmission through m_binding
 * into m_truck, then matches a template.
 */
#include "frmBudgetPM.h"
#include "PMJobStore.h"
#include "PMStore.h"
#include "PMTruckOptions.h"
#include "TruckPM.h"
#include "XwSupprtPM.h"

#include "XwFormat.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "CustomerTrucks.h"
#include "db/CustPMdataTable.h"
#include "db/CustPMsummaryTable.h"
#include "db/DbError.h"
#include "db/DlrDataTable.h"
#include "db/TruckTable.h"
#include "forms/BadBoxReport.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "forms/RecordSetModel.h"
#include "platform/ColumnStretch.h"
#include "platform/MessageBoxes.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace t = db::tbltruck;

namespace {

// A column of the truck list: its field, its heading and its width in characters.
struct ListColumn
{
    QString column;
    QString header;
    int width; // characters
};

const QList<ListColumn>& listColumns()
{
    // The order matters: showTruckList writes Z Code into column 4, and fplstTrucks_Click reads
    // columns 0 to 3 as unit, brand, model and serial.
    static const QList<ListColumn> columns = {
        {t::CustomerSerialNo, "Unit ID", 10}, {t::BrandID, "Brand", 10},     {t::ModelNo, "Model", 20},
        {t::SerialNumber, "SN", 20},          {t::SeriesCode, "Z Code", 20}, {t::Engine, "Engine", 12},
        {t::PowerType, "Fuel Type", 12},      {t::IgnitionType, "Ignition", 12}, {t::Transmission, "Transmission", 14},
    };
    return columns;
}

QLineEdit* countBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setMaximumWidth(70);
    Xwdeclr::SelectTextOnEntry(box);
    return box;
}

QRadioButton* option(QWidget* parent, const QString& caption, const QString& name)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

// The index follows the fuel options (Gas, Diesel, LPG, CNG, Electric), so fuel option i writes
// kPowerTypes[i].
const QStringList kPowerTypes{"GAS", "DSL", "LPG", "CNG", "EL"};
const QStringList kPartsHeadings{"Part #", "Description", "Qty"};

// The parts grid before a truck's parts are shown: one empty line.
db::RecordSet emptyParts()
{
    // One row of three null values.
    return db::RecordSet(kPartsHeadings, {QVariantList{QVariant(), QVariant(), QVariant()}});
}

qint16 wholeNumber(const QString& text)
{
    // The parsed amount is rounded half away from zero: "2.5" gives 3. The result is then narrowed
    // to qint16.
    return qint16(std::lround(Xwdeclr::ParseAmount(text)));
}

} // namespace

frmBudgetPM::frmBudgetPM(QWidget* parent)
    : XwChildWindow("frmBudgetPM", " Budget PM ", parent), m_binding(t::table)
{
    auto* main = new QVBoxLayout(this);
    main->addWidget(new QLabel("Customer Trucks", this));
    fplstTrucks = new QTableView(this);
    fplstTrucks->setObjectName("fplstTrucks");
    // The list starts without rows; showTruckList fills it from m_trucks.
    m_truckList = new forms::RecordSetModel(db::RecordSet(), {}, {}, fplstTrucks);
    fplstTrucks->setModel(m_truckList);
    fplstTrucks->setSelectionBehavior(QAbstractItemView::SelectRows);
    fplstTrucks->setSelectionMode(QAbstractItemView::SingleSelection);
    fplstTrucks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fplstTrucks->verticalHeader()->hide();
    // A truck is picked by its click; Enter on the row is that click.
    forms::ListKeys::readOnly(fplstTrucks, forms::ListKeys::Enter::AsDoubleClick);
    showTruckList();
    main->addWidget(fplstTrucks, 2);
    auto* banner = new QLabel("Click on each truck to add to the Budget PM Proposal", this);
    banner->setAlignment(Qt::AlignCenter);
    main->addWidget(banner);

    // Parts frame, with the counts panel beside its grid.
    fraParts = new QGroupBox(" PM Required Parts ", this);
    fraParts->setObjectName("fraParts");
    fraParts->setEnabled(false);
    auto* pg = new QGridLayout(fraParts);
    auto* levels = new QHBoxLayout;
    // Level i shows the job lines up to the i-th letter of "BPC" in showPartsView.
    const QStringList levelCaptions{" B&asic", " &Basic+", " &Comprehensive"};
    for (int i = 0; i < 3; ++i) {
        optLevel << option(fraParts, levelCaptions[i], QStringLiteral("optLevel_%1").arg(i));
        levels->addWidget(optLevel[i]);
        // clicked fires only on user action, so checking a level in code does not redraw the grid.
        connect(optLevel[i], &QRadioButton::clicked, this, [this, i] { optLevel_Click(i); });
    }
    optQtyLabor = option(fraParts, " &Qty / Labor", "optQtyLabor");
    levels->addWidget(optQtyLabor);
    connect(optQtyLabor, &QRadioButton::clicked, this, &frmBudgetPM::optQtyLabor_Click);
    pg->addLayout(levels, 0, 0, 1, 2);
    grdPMparts = new QTableView(fraParts);
    grdPMparts->setObjectName("grdPMparts");
    grdPMparts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    forms::ListKeys::readOnly(grdPMparts);
    // One empty line until the truck's parts are shown.
    m_partsList = new forms::RecordSetModel(emptyParts(), {}, {}, grdPMparts);
    grdPMparts->setModel(m_partsList);
    // The description takes what the frame leaves, so that Qty stays in view.
    platform::stretchColumn(grdPMparts, 1);
    pg->addWidget(grdPMparts, 1, 0);

    fraCounts = new QGroupBox(fraParts);
    fraCounts->setObjectName("fraCounts");
    auto* cg = new QGridLayout(fraCounts);
    cg->addWidget(new QLabel("Qty", fraCounts), 0, 1);
    cg->addWidget(new QLabel("Service\nHours", fraCounts), 0, 2);
    // Counts 10, 1, 1 and hours 1.5, 2.5, 8.0 stand until Form_Load reads the dealer's hours.
    txtBqty = countBox(fraCounts, "txtBqty", "10");
    txtCqty = countBox(fraCounts, "txtCqty", "1");
    txtDqty = countBox(fraCounts, "txtDqty", "1");
    txtBhours = countBox(fraCounts, "txtBhours", "1.5");
    txtChours = countBox(fraCounts, "txtChours", "2.5");
    txtDhours = countBox(fraCounts, "txtDhours", "8.0");
    const QStringList rows{"Basic PM", "Basic+ PM", "Comprehensive"};
    const QList<QLineEdit*> qty{txtBqty, txtCqty, txtDqty};
    const QList<QLineEdit*> hours{txtBhours, txtChours, txtDhours};
    for (int i = 0; i < 3; ++i) {
        cg->addWidget(new QLabel(rows[i], fraCounts), i + 1, 0);
        cg->addWidget(qty[i], i + 1, 1);
        cg->addWidget(hours[i], i + 1, 2);
    }
    lblPMrate = new QLabel("PM Labor Rate = ", fraCounts);
    lblPMrate->setObjectName("lblPMrate");
    cg->addWidget(lblPMrate, 4, 0, 1, 3);
    cmdStoreQty = new QPushButton("&Store Qty/Time", fraCounts);
    cmdStoreQty->setObjectName("cmdStoreQty");
    cg->addWidget(cmdStoreQty, 5, 0, 1, 3);
    connect(cmdStoreQty, &QPushButton::clicked, this, &frmBudgetPM::cmdStoreQty_Click);
    // The counts panel stays hidden until Qty / Labor is chosen, and each level view hides it
    // again.
    fraCounts->hide();
    pg->addWidget(fraCounts, 1, 1);
    // The parts grid takes the room, and what is left in the counts panel stays right of its
    // boxes: they stand beside their labels.
    pg->setColumnStretch(0, 1);
    cg->setColumnStretch(3, 1);
    main->addWidget(fraParts, 3);

    // Options panel: what a truck lacks before its job can be matched to a template.
    fraOptions = new QGroupBox("Additional Information Needed", this);
    fraOptions->setObjectName("fraOptions");
    auto* og = new QGridLayout(fraOptions);
    auto* engine = new QGroupBox(" Engine ", fraOptions);
    auto* eg = new QGridLayout(engine);
    eg->addWidget(new QLabel("Brand", engine), 0, 0);
    cboEngineBrand = new QComboBox(engine);
    cboEngineBrand->setObjectName("cboEngineBrand");
    // The engine can be typed; with NoInsert, typed text is never added to the list.
    cboEngineBrand->setEditable(true);
    cboEngineBrand->setInsertPolicy(QComboBox::NoInsert);
    eg->addWidget(cboEngineBrand, 0, 1, 1, 4);
    const QStringList fuels{"Gas", "Diesel", "LPG", "CNG", "Electric"};
    for (int i = 0; i < fuels.size(); ++i) {
        optFuel << option(engine, fuels[i], QStringLiteral("optFuel_%1").arg(i));
        eg->addWidget(optFuel[i], 1, i);
        // toggled also fires when the option is checked in code, so the ignition and transmission
        // rules apply however a fuel is set.
        connect(optFuel[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optFuel_Click(i);
        });
    }
    auto* ignitions = new QWidget(engine);
    auto* ig = new QHBoxLayout(ignitions);
    // Index 0 is High Energy and index 1 Standard; the index is the stored number. Standard is
    // shown first.
    optIgnition << option(ignitions, "High Energy Ignition", "optIgnition_0")
                << option(ignitions, "Standard Ignition", "optIgnition_1");
    ig->addWidget(optIgnition[1]);
    ig->addWidget(optIgnition[0]);
    eg->addWidget(ignitions, 2, 0, 1, 5);
    og->addWidget(engine, 0, 0);
    auto* trans = new QGroupBox(" Transmission ", fraOptions);
    auto* tg = new QVBoxLayout(trans);
    // Index 0 is Standard and index 1 Powershift; the index is the stored number.
    optTrans << option(trans, "Standard", "optTrans_0") << option(trans, "Powershift", "optTrans_1");
    tg->addWidget(optTrans[0]);
    tg->addWidget(optTrans[1]);
    tg->addWidget(new QLabel("(automatic)", trans));
    og->addWidget(trans, 0, 1);
    // The chosen ignition and transmission are kept as their indexes in the members.
    for (int i = 0; i < 2; ++i) {
        connect(optIgnition[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_ignition = qint16(i);
        });
        connect(optTrans[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_transmission = qint16(i);
        });
    }
    cmdRecordChanges = new QPushButton("Record Changes", fraOptions);
    cmdRecordChanges->setObjectName("cmdRecordChanges");
    og->addWidget(cmdRecordChanges, 1, 0, 1, 2, Qt::AlignCenter);
    connect(cmdRecordChanges, &QPushButton::clicked, this, &frmBudgetPM::cmdRecordChanges_Click);
    connect(cboEngineBrand->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // The engine is typed in capitals.
        if (text != text.toUpper()) {
            const int at = cboEngineBrand->lineEdit()->cursorPosition();
            // setText moves the cursor to the end, so the typed position is put back after
            // upper-casing.
            cboEngineBrand->lineEdit()->setText(text.toUpper());
            cboEngineBrand->lineEdit()->setCursorPosition(at);
        }
    });
    connect(cboEngineBrand->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { m_engine = cboEngineBrand->currentText().trimmed().toUpper(); });
    fraOptions->hide();
    main->addWidget(fraOptions, 3);

    fraOperations = new QGroupBox(" Additional Budget PM Operations ", this);
    fraOperations->setObjectName("fraOperations");
    auto* opl = new QVBoxLayout(fraOperations);
    cmdDeleteJob = new QPushButton("Delete PM Job for Selected Truck and Reload from Series Template", fraOperations);
    cmdDeleteJob->setObjectName("cmdDeleteJob");
    cmdDeleteTemplate = new QPushButton("Delete Series Template and Re-define Series Template", fraOperations);
    cmdDeleteTemplate->setObjectName("cmdDeleteTemplate");
    cmdExitOperations = new QPushButton("E&XIT this Display", fraOperations);
    cmdExitOperations->setObjectName("cmdExitOperations");
    for (QPushButton* b : {cmdDeleteJob, cmdDeleteTemplate, cmdExitOperations})
        opl->addWidget(b);
    connect(cmdDeleteJob, &QPushButton::clicked, this, &frmBudgetPM::cmdDeleteJob_Click);
    connect(cmdDeleteTemplate, &QPushButton::clicked, this, &frmBudgetPM::cmdDeleteTemplate_Click);
    connect(cmdExitOperations, &QPushButton::clicked, this, &frmBudgetPM::cmdExitOperations_Click);
    fraOperations->hide();
    main->addWidget(fraOperations, 3);

    cmdEditPM = namedButton("cmdEditPM", "&Edit PM");
    cmdPriceJobs = namedButton("cmdPriceJobs", "&Price Selected Jobs");
    cmdOtherOps = namedButton("cmdOtherOps", "&Other Operations");
    cmdExit = namedButton("cmdExit", "E&XIT");
    // These stay off until a truck is clicked.
    for (QPushButton* b : {cmdEditPM, cmdPriceJobs, cmdOtherOps})
        b->setEnabled(false);
    main->addLayout(buttonRow({cmdEditPM, cmdPriceJobs, cmdOtherOps, cmdExit}));
    connect(cmdEditPM, &QPushButton::clicked, this, &frmBudgetPM::cmdEditPM_Click);
    connect(cmdPriceJobs, &QPushButton::clicked, this, &frmBudgetPM::cmdPriceJobs_Click);
    connect(cmdOtherOps, &QPushButton::clicked, this, &frmBudgetPM::cmdOtherOps_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmBudgetPM::cmdExit_Click);
    connect(fplstTrucks, &QTableView::clicked, this, [this](const QModelIndex& cell) { fplstTrucks_Click(cell.row()); });
    bindBoxes();
    watchBoxes();
}

// What Record Changes writes: the engine as typed, in capitals; the fuel, ignition and
// transmission as their numbers, with the texts the truck window and the truck list show.
void frmBudgetPM::bindBoxes()
{
    // The engine is written trimmed and in capitals, whatever was typed.
    forms::Format engine = forms::text();
    engine.read = [](const QString& typed, const db::Column&, const QString&) { return QVariant(typed.trimmed().toUpper()); };
    m_binding.bind(cboEngineBrand, t::Engine, engine);
    // Fuel and ignition are written as number text ("0" to "4"), ShiftCode as qint16. The same
    // fuel and transmission options also write PowerType and the "PS"/"STD" Transmission code.
    const auto number = [](int i) { return QVariant(QString::number(i)); };
    m_binding.bindOptions(optFuel, t::FuelType, {{}, number, {}});
    m_binding.bindOptions(optIgnition, t::IgnitionType, {{}, number, {}});
    m_binding.bindOptions(optTrans, t::ShiftCode, {{}, [](int i) { return QVariant(qint16(i)); }, {}});
    m_binding.bindOptions(optFuel, t::PowerType, {{}, [](int i) { return QVariant(kPowerTypes.value(i)); }, {}});
    m_binding.bindOptions(optTrans, t::Transmission, {{}, [](int i) { return QVariant(i == 1 ? "PS" : "STD"); }, {}});
}

void frmBudgetPM::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    // PMTrucks is reset before entry 0 is read below.
    XwSupprt::ResetPMTrucks();
    Xwdeclr::CurrentRepID = qint16(XwSettings::get(XwSettings::RepID).toInt());
    // A rep ID of 0 means none is set. After one prompt, a still-missing ID closes the window
    // before anything is loaded.
    if (Xwdeclr::CurrentRepID == 0) {
        AskForRepID();
        Xwdeclr::CurrentRepID = qint16(XwSettings::get(XwSettings::RepID).toInt());
        if (Xwdeclr::CurrentRepID == 0) {
            closeWindow();
            return;
        }
    }
    XwSupprt::LoadZoneRates();
    // The PM rate starts as the zone labour rate that LoadZoneRates has just set.
    Xwdeclr::ZonePMRate = Xwdeclr::ZoneLaborRate;
    fillTruckList();

    namespace d = db::dlrdata;
    const auto dealer =
        forms::readOrShowDbError([] { return CustomerTrucks::dealerPMTimes(); }, {forms::DbErrorForm::ErrorNumberDescription});
    if (dealer && !dealer->isEmpty()) {
        txtBhours->setText(dealer->text(d::BasicPMTime));
        txtChours->setText(dealer->text(d::PlusPMTime));
        txtDhours->setText(dealer->text(d::CompPMTime));
    }
    // Entry 0 gets no serial, so LoadTruckPM fills it with the first truck. It gets counts 10, 1,
    // 1 and the hours now in the boxes.
    TruckPM& first = *Xwdeclr::PMTrucks[0];
    first.TruckSN.clear();
    first.BjobCount = 10;
    first.CjobCount = 1;
    first.DjobCount = 1;
    first.BJobTime = Xwdeclr::ParseAmount(txtBhours->text());
    first.CJobTime = Xwdeclr::ParseAmount(txtChours->text());
    first.DJobTime = Xwdeclr::ParseAmount(txtDhours->text());
    optLevel[0]->setChecked(true);
    showPartsView(0);
}

void frmBudgetPM::AskForRepID()
{
    const std::optional<QString> answer =
        platform::inputBox("In order to share PM job data\r\nwith other aftermarket representatives\r\n"
                           "each copy of Xwplus must have a unique\r\nrepresentative ID code\r\n\r\n"
                           "Please enter a number between 1 and 32767",
                           "Enter Rep. ID code");
    if (!answer)
        return;
    bool whole = false;
    // Only a whole number from 1 to 32767 is saved, which fits qint16. Otherwise nothing is saved
    // and Form_Load closes the window.
    const int id = answer->trimmed().toInt(&whole);
    if (whole && id >= 1 && id <= 32767)
        XwSettings::save(XwSettings::RepID, QString::number(id));
}

void frmBudgetPM::fillTruckList()
{
    // On a read error, the error box is shown and the list becomes empty.
    m_trucks = forms::readOrShowDbError([] { return CustomerTrucks::fetch(); }, CustomerTrucks::listErrorBox())
                   .value_or(db::RecordSet());
    showTruckList();
}

void frmBudgetPM::showTruckList()
{
    QStringList headings;
    for (const ListColumn& c : listColumns())
        headings << c.header;
    QVector<QVariantList> rows;
    // Every value is shown as text. setPosition makes row r current for PMTruckOptions::fromTruck,
    // whose pmCode replaces Z Code.
    for (int r = 0; r < m_trucks.rowCount(); ++r) {
        QVariantList row;
        for (const ListColumn& c : listColumns())
            row << m_trucks.value(r, c.column).toString();
        // Z Code shows the code the truck's job goes by.
        m_trucks.setPosition(r);
        row[4] = PMTruckOptions::fromTruck(m_trucks).pmCode;
        rows << row;
    }
    m_truckList->setRecords(db::RecordSet(headings, rows));
    // A reset model gives the columns their default widths.
    for (int c = 0; c < listColumns().size(); ++c)
        fplstTrucks->setColumnWidth(c, Twips::columnWidth(fplstTrucks, listColumns()[c].width));
}

void frmBudgetPM::keepTruckRow()
{
    // The saved truck's values are copied into its list row for every field the list has, so the
    // row shows the recorded options without a new read. The row is reselected because
    // showTruckList resets the model.
    if (m_listIndex < 0 || m_listIndex >= m_trucks.rowCount() || m_truck.isEmpty())
        return;
    m_trucks.setPosition(m_listIndex);
    for (int f = 0; f < m_truck.fieldCount(); ++f)
        if (m_trucks.hasField(m_truck.fieldName(f)))
            m_trucks.setValue(m_truck.fieldName(f), m_truck.value(f));
    showTruckList();
    fplstTrucks->selectRow(m_listIndex);
}

void frmBudgetPM::fplstTrucks_Click(int row)
{
    // A row outside the list, such as -1, is ignored.
    if (row < 0 || row >= m_truckList->rowCount())
        return;
    m_listIndex = row;
    fplstTrucks->selectRow(row);
    // The cells give the text as shown, in listColumns order.
    auto cell = [this, row](int c) { return m_truckList->text(row, c); };
    m_truckId = cell(0);
    Xwdeclr::ProposalBrand = cell(1);
    Xwdeclr::TruckModelNo = cell(2);
    Xwdeclr::TruckSerial = cell(3);
    // Each truck starts from its own options: nothing is carried over from the truck before.
    m_trucks.setPosition(row);
    const PMTruckOptions options = PMTruckOptions::fromTruck(m_trucks);
    m_pmCode = options.pmCode;
    m_engine = options.engine;
    m_fuel = options.fuel;
    m_ignition = options.ignition;
    m_transmission = options.transmission;

    for (QPushButton* b : {cmdEditPM, cmdPriceJobs, cmdOtherOps})
        b->setEnabled(true);
    fraParts->setEnabled(true);
    focusNextChild();
    SearchTruckJob();
}

void frmBudgetPM::TripTruckTimer()
{
    // After 50 ms, through the event loop, the click on the remembered row is repeated.
    QTimer::singleShot(50, this, &frmBudgetPM::tmrTruck_Timer);
}

void frmBudgetPM::tmrTruck_Timer()
{
    fplstTrucks_Click(m_listIndex);
}

void frmBudgetPM::showCounts(const TruckPM& entry)
{
    txtBqty->setText(QString::number(entry.BjobCount));
    txtCqty->setText(QString::number(entry.CjobCount));
    txtDqty->setText(QString::number(entry.DjobCount));
    txtBhours->setText(QString::number(entry.BJobTime));
    txtChours->setText(QString::number(entry.CJobTime));
    txtDhours->setText(QString::number(entry.DJobTime));
    // The rate is written with XwFormat's "###.00" pattern after a dollar sign.
    lblPMrate->setText("PM Labor Rate = $" + XwFormat::number(Xwdeclr::ZonePMRate, "###.00"));
}

void frmBudgetPM::optLevel_Click(int level)
{
    showPartsView(level);
}

void frmBudgetPM::showPartsView(int level)
{
    namespace c = db::custpmdata;
    fraCounts->hide();
    const auto show = [this](const db::RecordSet& rows) {
        m_partsList->setRecords(rows);
        const QList<int> widths{1600, 5900, 1000};
        for (int i = 0; i < 3; ++i)
            grdPMparts->setColumnWidth(i, Twips::columnWidthTwips(grdPMparts, widths[i]));
    };
    const auto read = forms::readOrShowDbError(
        [] { return PMJobStore::truckLines(Xwdeclr::DbConnection(), Xwdeclr::TruckSerial); },
        {forms::DbErrorForm::ErrorNumberDescription});
    // When the lines cannot be read, the grid shows its one empty line.
    if (!read) {
        show(emptyParts());
        return;
    }
    const db::RecordSet& lines = *read;
    QVector<QVariantList> rows;
    // Level 0 gives "B", level 1 "BP" and level 2 "BPC". Lines are grouped by letter in that
    // order, so each level also shows the lines of the levels below it. PMtype is compared without
    // regard to case.
    const QString shown = QStringLiteral("BPC").left(level + 1);
    for (const QChar letter : shown)
        for (int r = 0; r < lines.rowCount(); ++r)
            if (lines.value(r, c::PMtype).toString().compare(letter, Qt::CaseInsensitive) == 0)
                rows << QVariantList{lines.value(r, c::PartNo).toString(), lines.value(r, c::Description).toString(),
                                     XwFormat::fieldText(lines.value(r, c::Qty))};
    // No lines: the one empty line.
    show(rows.isEmpty() ? emptyParts() : db::RecordSet(kPartsHeadings, rows));
}

void frmBudgetPM::optQtyLabor_Click()
{
    fraCounts->show();
}

void frmBudgetPM::cmdStoreQty_Click()
{
    // With m_current outside PMTrucks, nothing is stored.
    if (m_current < 0 || m_current >= int(Xwdeclr::PMTrucks.size()))
        return;
    TruckPM& entry = *Xwdeclr::PMTrucks[std::size_t(m_current)];
    // Counts are rounded to whole numbers and hours kept as parsed. The Comprehensive view then
    // replaces the counts panel.
    entry.BjobCount = wholeNumber(txtBqty->text());
    entry.CjobCount = wholeNumber(txtCqty->text());
    entry.DjobCount = wholeNumber(txtDqty->text());
    entry.BJobTime = Xwdeclr::ParseAmount(txtBhours->text());
    entry.CJobTime = Xwdeclr::ParseAmount(txtChours->text());
    entry.DJobTime = Xwdeclr::ParseAmount(txtDhours->text());
    optLevel[2]->setChecked(true);
    showPartsView(2);
}

void frmBudgetPM::optFuel_Click(int index)
{
    m_fuel = qint16(index);
    // Diesel (1) and Electric (4) force Standard ignition. Electric also forces Standard
    // transmission and disables High Energy and Powershift until another fuel is chosen.
    if (index == 1 || index == 4)
        optIgnition[1]->setChecked(true);
    if (index == 4)
        optTrans[0]->setChecked(true);
    optIgnition[0]->setEnabled(index != 4);
    optTrans[1]->setEnabled(index != 4);
}

void frmBudgetPM::cmdRecordChanges_Click()
{
    // The box is read again here, since editingFinished may not have fired before the click.
    m_engine = cboEngineBrand->currentText().trimmed().toUpper();
    // A negative fuel, ignition or transmission means no choice yet, and an empty engine blocks
    // too.
    if (m_engine.isEmpty() || m_fuel < 0 || m_ignition < 0 || m_transmission < 0) {
        platform::msgBox("Select Engine, Fuel, Ignition and Transmission Types", platform::Buttons::Ok,
                         platform::Icon::Information, "Truck Information Required");
        return;
    }
    // Each bound column's value read from the boxes is copied into m_truck before the save.
    if (const std::optional<forms::Row> row = forms::readOrReport(m_binding))
        for (qsizetype i = 0; i < row->columns().size(); ++i)
            m_truck.setValue(row->columns()[i], row->values()[i]);
    // Unsaved, the template would go under options the truck does not have: the panel stays.
    if (!forms::saveOrShowFailure([this] { return CustomerTrucks::save(m_truck); }, forms::Guarded::Truck,
                                  CustomerTrucks::saveErrorBox()))
        return;
    // Once saved, the list row is updated and the panels swap. Exit is enabled again, and every
    // option group is cleared, levels included, before the template is matched.
    keepTruckRow();
    fraOptions->hide();
    fraParts->show();
    cmdExit->setEnabled(true);
    for (const auto& group : {optLevel, QList<QRadioButton*>{optQtyLabor}, optFuel, optIgnition, optTrans})
        forms::clearOptions(group);
    MatchTemplate();
}

void frmBudgetPM::showOptionsPanel()
{
    fraOptions->show();
    fraParts->hide();
    // Exit stays disabled while the options panel is shown; Record Changes enables it again after
    // a save.
    cmdExit->setEnabled(false);
}

void frmBudgetPM::cmdDeleteJob_Click()
{
    try {
        // A database error is shown, and the panel closes whether or not the delete succeeded.
        PMStore::DeleteTruckBudget(Xwdeclr::DbConnection(), Xwdeclr::TruckSerial);
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}});
    }
    fraOperations->hide();
}

void frmBudgetPM::cmdOtherOps_Click()
{
    fraOperations->show();
    fraOperations->raise();
    // The window's help context changes while the operations panel is shown and is set back when
    // it closes.
    setProperty("helpContext", 4280);
}

void frmBudgetPM::cmdExitOperations_Click()
{
    fraOperations->hide();
    setProperty("helpContext", 3770);
}

void frmBudgetPM::cmdPriceJobs_Click()
{
    bool missing = false;
    // Every entry except the spare is checked. An empty serial leads to a question, and No stops
    // here.
    for (std::size_t i = 0; i + 1 < Xwdeclr::PMTrucks.size(); ++i)
        missing = missing || Xwdeclr::PMTrucks[i]->TruckSN.isEmpty();
    if (missing
        && platform::msgBox("Not all trucks in fleet were selected.\r\nCalculate Budget PM on selected units?",
                            platform::Buttons::YesNo, platform::Icon::Information, "Proposal Error?")
               == platform::Answer::No)
        return;
    XwWindows::show(XwWindows::Window::frmPMselect);
}

void frmBudgetPM::cmdExit_Click()
{
    closeWindow();
}
