/*
 * Shows and edits one lift truck's record on a grey data sheet that can also be printed. The
 * constructor builds the framed boxes and option buttons, and `bindBoxes` ties them to truck
 * columns through `m_binding`. `DisplayTruckData` reads the truck named by `Xwdeclr::TruckSerial`,
 * while `NewTruck` starts an empty record for an account; both first call `FormInit` to load the
 * brand list. Option choices and the brand go into `m_truck` as they are made, but typed boxes go
 * in only when `cmdAdd_Click` runs `writeBoxes`, checks the required columns, saves, refreshes the
 * customer's trucks and closes. `eventFilter` refills the drop-down lists on entry, moves the
 * highlight, remembers the serial number and capitalises keys.
 */
#include "frmTruckData.h"

#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "CustomerChanges.h"
#include "CustomerTrucks.h"
#include "clsBrandFetcher.h"
#include "clsTruckFetcher.h"
#include "db/BrandTable.h"
#include "db/TruckTable.h"
#include "db/DbError.h"
#include "forms/BadBoxReport.h"
#include "forms/DbErrorBox.h"
#include "forms/FieldList.h"
#include "forms/RecordBinding.h"
#include "frmLogo.h"
#include "links/PMSeriesLink.h"
#include "platform/MessageBoxes.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace t = db::tbltruck;
namespace b = db::tblbrand;

namespace {

// The captions are in the same order as `kPowerTypes`: index 4 is Electric, which `fuelChosen`
// treats specially.
const QStringList kFuels{"Gas", "Diesel", "LPG", "CNG", "Electric"};
// Power codes by fuel index. `fuelChosen` writes `kPowerTypes[index]`, and `fuelOption` maps
// stored text back to an index.
const QStringList kPowerTypes{"GAS", "DSL", "LPG", "CNG", "EL"};
const QStringList kTires{"Pneumatic", "Solid Pneum", "Cushion", "Radial", "Other"};
const QStringList kMasts{"Free Lift", "Standard", "3 stage", "4 Stage", "Other"};
// There are 11 captions laid out three to a row by `options`, which fills rows 0 to 3, so the
// side-shift box goes in row 4.
const QStringList kAttachments{"Clamp",  "Extend/Retract", "Fork Spread", "Load Stabilizer", "Push-Pull",   "Reach",
                               "Rotate", "Scoop",          "Swing",       "Upender",         "Std. Carriage"};
// The own brand's name and code. `NewTruck` preselects the row with this code, `writeBrand` falls
// back to the code, and `loadModels` reads every model when the name is shown.
const QString kOwnBrandName = QStringLiteral("TORVAN");
const QString kOwnBrandCode = QStringLiteral("TV");
// The window colour on screen; `imgPrint_Click` turns it white for the print and restores this
// value afterwards.
const QColor kGrey(0xC0, 0xC0, 0xC0);

const QString kSetUpProblem = QStringLiteral("A problem occured while setting up your truck.  Please go to Rigwell and "
                                             "Make sure a selection are made correctly.");

// Returns true only when the trimmed text parses as a whole number. `number` is set whenever it
// parses at all: "2" gives true and 2, "2.5" gives false but still sets 2, and "PS" gives false
// and leaves `number` untouched.
bool isNumber(const QVariant& v, int* number)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok)
        *number = int(d);
    return ok && d == double(int(d));
}

// Creates one radio button per caption, named name_i, and places them row by row, `columns` to a
// row, starting at `row`. For example, five tire captions in two columns from row 2 fill rows 2, 3
// and 4, which is why the tire frame puts its check box in row 5.
QList<QRadioButton*> options(QGroupBox* frame, const QStringList& captions, const QString& name, QGridLayout* grid,
                             int row, int columns)
{
    QList<QRadioButton*> list;
    for (int i = 0; i < captions.size(); ++i) {
        auto* o = new QRadioButton(captions[i], frame);
        o->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        grid->addWidget(o, row + i / columns, i % columns);
        list << o;
    }
    return list;
}

} // namespace

// A whole number in the fuel column goes through `forms::indexOption` over the five fuels. Other
// text is upper-cased and looked up in `kPowerTypes`: a null fuel with power "dsl" gives 1
// (Diesel), "EL" gives 4, and any unknown text such as "1.5" also gives 4. When both columns are
// empty, -1 is returned.
int frmTruckData::fuelOption(const QVariant& fuelType, const QVariant& powerType)
{
    int n = 0;
    if (!fuelType.isNull() && !fuelType.toString().isEmpty() && isNumber(fuelType, &n))
        return forms::indexOption(fuelType, 5);
    // Older rows: the fuel as text, in the fuel column or, without one, in the power column.
    const QString text = (fuelType.toString().isEmpty() ? powerType : fuelType).toString().toUpper();
    if (text.isEmpty())
        return -1;
    const int i = int(kPowerTypes.indexOf(text));
    return i >= 0 && i < 4 ? i : 4;
}

// A null or empty value gives -1, and a whole number goes through `indexOption` over two options.
// Text "hei" in any case gives 0 (High Energy), and any other text gives 1. The binding writes
// text back, so a numeric value becomes "HEI" or "STD" once the user chooses.
int frmTruckData::ignitionOption(const QVariant& ignition)
{
    int n = 0;
    if (ignition.isNull() || ignition.toString().isEmpty())
        return -1;
    if (isNumber(ignition, &n))
        return forms::indexOption(ignition, 2);
    return ignition.toString().compare("HEI", Qt::CaseInsensitive) == 0 ? 0 : 1;
}

// For a numeric value, index 0 gives Standard and any other result of `indexOption` gives
// Powershift (1). For text, only "PS" gives 1, so "STD" and "ps" both give 0.
int frmTruckData::transmissionOption(const QVariant& transmission)
{
    int n = 0;
    if (transmission.isNull() || transmission.toString().isEmpty())
        return -1;
    if (isNumber(transmission, &n))
        return forms::indexOption(transmission, 2) == 0 ? 0 : 1;
    // The text is compared with its letter case.
    return transmission.toString() == QLatin1String("PS") ? 1 : 0;
}

// Brand, model and serial number start disabled, so an existing truck's identity is shown
// read-only; only `NewTruck` enables them.
frmTruckData::frmTruckData(QWidget* parent)
    : XwChildWindow("frmTruckData", " Lift Truck Data Sheet ", parent), m_binding(t::table)
{
    auto box = [this](QWidget* page, const QString& name) {
        auto* e = namedBox(name, page);
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
        return e;
    };
    auto frame = [this](const QString& title) {
        auto* g = new QGroupBox(title, this);
        return g;
    };

    // " Truck "
    auto* truck = frame(" Truck ");
    auto* tg = new QGridLayout(truck);
    fpcboTruckBrand = new QComboBox(truck);
    fpcboTruckBrand->setObjectName("fpcboTruckBrand");
    // A table view as the drop-down shows the brand list's several columns; `FormInit` sets their
    // widths.
    m_brandView = new QTableView(fpcboTruckBrand);
    m_brandView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_brandView->verticalHeader()->hide();
    fpcboTruckBrand->setView(m_brandView);
    cboTruckModel = new QComboBox(truck);
    cboTruckModel->setObjectName("cboTruckModel");
    // Editable with `NoInsert`, so typed models are kept as text and never added to the list.
    cboTruckModel->setEditable(true);
    cboTruckModel->setInsertPolicy(QComboBox::NoInsert);
    txtTruckSN = box(truck, "txtTruckSN");
    txtFleetID = box(truck, "txtFleetID");
    cmdSeriesCode = namedButton("cmdSeriesCode", "Series Code -->", truck);
    // The series window can be opened only when it is registered; `cmdSeriesCode_Click` also
    // checks that it loads.
    cmdSeriesCode->setEnabled(XwWindows::isRegistered(XwWindows::Window::frmPMSeries));
    lblSeriesCode = new QLabel(truck);
    lblSeriesCode->setObjectName("lblSeriesCode");
    lblSeriesCode->setFrameShape(QFrame::Box);
    lblSeriesCode->setAlignment(Qt::AlignCenter);
    for (QWidget* w : {static_cast<QWidget*>(fpcboTruckBrand), static_cast<QWidget*>(cboTruckModel),
                       static_cast<QWidget*>(txtTruckSN)})
        w->setEnabled(false);
    captionedBoxes(tg, {{"Brand", fpcboTruckBrand, 0}, {"Model #", cboTruckModel, 0, 2},
                        {"s/n", txtTruckSN, 1}, {"Fleet #", txtFleetID, 1, 2}});
    tg->addWidget(cmdSeriesCode, 2, 0, 1, 2);
    tg->addWidget(lblSeriesCode, 2, 2, 1, 2);

    // " Engine "
    auto* engine = frame(" Engine ");
    auto* eg = new QGridLayout(engine);
    txtEngineee = box(engine, "txtEngineee");
    txtEngineSN = box(engine, "txtEngineSN");
    txtVolts = box(engine, "txtVolts");
    captionedBoxes(eg, {{"Brand", txtEngineee, 0}, {"s/n", txtEngineSN, 0, 2}, {"Volts", txtVolts, 2}});
    // The fuels sit in their own grid of one row of five, spanning the engine grid's four columns
    // in row 1 between the caption rows; the ignition buttons take row 3.
    auto* fuelBox = new QWidget(engine);
    auto* fg = new QGridLayout(fuelBox);
    fg->setContentsMargins(0, 0, 0, 0);
    optFuel = options(engine, kFuels, "optFuel", fg, 0, 5);
    eg->addWidget(fuelBox, 1, 0, 1, 4);
    auto* ignitionBox = new QWidget(engine);
    auto* ig = new QGridLayout(ignitionBox);
    ig->setContentsMargins(0, 0, 0, 0);
    optIgnition = options(engine, {"High Energy Ignition", "Standard Ignition"}, "optIgnition", ig, 0, 2);
    eg->addWidget(ignitionBox, 3, 0, 1, 4);

    // " Transmission "
    auto* trans = frame(" Transmission ");
    auto* trg = new QGridLayout(trans);
    txtTransSN = box(trans, "txtTransSN");
    captionedBoxes(trg, {{"s/n", txtTransSN, 0}});
    optTrans = options(trans, {"Standard", "Powershift"}, "optTrans", trg, 1, 2);

    // " Directional Control "
    auto* control = frame(" Directional Control ");
    auto* cg = new QGridLayout(control);
    // A single column puts the two control buttons one above the other.
    optControl = options(control, {"Monotrol pedal", "Column Lever"}, "optControl", cg, 0, 1);

    // " Drive Tires ", " Steer Tires "
    auto tires = [&](const QString& title, QComboBox*& brand, QLineEdit*& size, QList<QRadioButton*>& kinds,
                     QCheckBox*& marking, const QString& prefix) {
        auto* g = frame(title);
        auto* l = new QGridLayout(g);
        brand = new QComboBox(g);
        brand->setObjectName("cbo" + prefix + "Brand");
        brand->setEditable(true);
        brand->setInsertPolicy(QComboBox::NoInsert);
        size = box(g, "txt" + prefix + "Size");
        marking = new QCheckBox("Non Marking", g);
        marking->setObjectName("chk" + prefix + "Tire");
        captionedBoxes(l, {{"Brand", brand, 0}, {"Size", size, 1}});
        kinds = options(g, kTires, prefix == "Drv" ? "optDrive" : "optSteer", l, 2, 2);
        l->addWidget(marking, 5, 0, 1, 2);
        return g;
    };
    // Both tire frames come from one builder. The prefix gives the widget names (`cboDrvBrand`,
    // `chkStrTire` and so on), and "Drv" chooses the optDrive button names.
    QGroupBox* drive = tires(" Drive Tires ", cboDrvBrand, txtDrvSize, optDrive, chkDrvTire, "Drv");
    QGroupBox* steer = tires(" Steer Tires ", cboStrBrand, txtStrSize, optSteer, chkStrTire, "Str");

    // " Mast "
    auto* mast = frame(" Mast ");
    auto* mg = new QGridLayout(mast);
    txtMastLift = box(mast, "txtMastLift");
    txtMastPartNo = box(mast, "txtMastPartNo");
    txtMastSN = box(mast, "txtMastSN");
    captionedBoxes(mg, {{"Lift Height", txtMastLift, 0}, {"Part #", txtMastPartNo, 1}, {"s/n", txtMastSN, 2}});
    optMast = options(mast, kMasts, "optMast", mg, 3, 2);

    // " Cylinders "
    auto* cyl = frame(" Cylinders ");
    auto* cyg = new QGridLayout(cyl);
    txtMainLt = box(cyl, "txtMainLt");
    txtMainRt = box(cyl, "txtMainRt");
    txtFreeLift = box(cyl, "txtFreeLift");
    txtTilt = box(cyl, "txtTilt");
    txtSteering = box(cyl, "txtSteering");
    captionedBoxes(cyg, {{"Main (L)", txtMainLt, 0}, {"Main (R)", txtMainRt, 1}, {"Free Lift", txtFreeLift, 2},
                         {"Tilt", txtTilt, 3}, {"Steering", txtSteering, 4}});

    // " Chain "
    auto* chain = frame(" Chain ");
    auto* chg = new QGridLayout(chain);
    txtMainChain = box(chain, "txtMainChain");
    txtLiftChain = box(chain, "txtLiftChain");
    captionedBoxes(chg, {{"Main", txtMainChain, 0}, {"Free Lift", txtLiftChain, 1}});

    // " Attachments"
    auto* attach = frame(" Attachments");
    auto* ag = new QGridLayout(attach);
    optAttach = options(attach, kAttachments, "optAttach", ag, 0, 3);
    chkAttach = new QCheckBox("Side Shift", attach);
    chkAttach->setObjectName("chkAttach");
    ag->addWidget(chkAttach, 4, 0);

    // The caption starts as "&Update"; `NewTruck` changes it, and `cmdAdd_Click` tells a new truck
    // from an existing one by this text.
    cmdAdd = namedButton("cmdAdd", "&Update");
    cmdExit = namedButton("cmdExit", "&Return");
    imgPrint = new QToolButton(this);
    imgPrint->setObjectName("imgPrint");
    imgPrint->setIcon(QIcon::fromTheme("document-print", QIcon(":/images/wrench.svg")));
    imgPrint->setToolTip("Print");
    // The hidden box holds the account number. It is bound for display only, stamped on a new
    // truck at the save, and used to refresh that customer's trucks.
    txtCustomerN = box(this, "txtCustomerN");
    txtCustomerN->hide();
    connect(cmdAdd, &QPushButton::clicked, this, &frmTruckData::cmdAdd_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmTruckData::cmdExit_Click);
    connect(cmdSeriesCode, &QPushButton::clicked, this, &frmTruckData::cmdSeriesCode_Click);
    connect(imgPrint, &QToolButton::clicked, this, &frmTruckData::imgPrint_Click);

    // The sheet prints whole; on screen it scrolls as every placed window does.
    m_sheet = new QWidget;
    m_sheet->setObjectName("sheet");
    auto* grid = new QGridLayout(m_sheet);
    // Four columns: truck and engine share the top row, two columns each, and the button row spans
    // the sheet under the three rows of frames.
    grid->addWidget(truck, 0, 0, 1, 2);
    grid->addWidget(engine, 0, 2, 1, 2);
    grid->addWidget(trans, 1, 0);
    grid->addWidget(control, 1, 1);
    grid->addWidget(drive, 1, 2);
    grid->addWidget(steer, 1, 3);
    grid->addWidget(mast, 2, 0);
    grid->addWidget(cyl, 2, 1);
    grid->addWidget(chain, 2, 2);
    grid->addWidget(attach, 2, 3);
    grid->addLayout(buttonRow({cmdAdd, cmdExit, imgPrint}), 3, 0, 1, 4);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(m_sheet);

    bindBoxes();
    // The brand is written when the user picks one; `setCurrentIndex` calls in code emit no
    // `activated`, so those brands reach the record through `writeBrand` in `cmdAdd_Click`.
    connect(fpcboTruckBrand, &QComboBox::activated, this, &frmTruckData::writeBrand);

    // Grey window, white boxes; after a print everything is grey.
    setAutoFillBackground(true);
    // The palette is set before the highlight takes its colours from the serial box, so they match
    // the grey window; `setBackground` repeats this after each change.
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kGrey);
    setPalette(grey);
    m_highlight.setOwnColours(txtTruckSN->palette());
    watchBoxes();
    // Each editable list has its own type-ahead state. `eventFilter` clears entries 1 and 2
    // whenever it refills the tire brand lists.
    XwSupprt::AttachTypeAhead(cboTruckModel, &m_typeAhead[0]);
    XwSupprt::AttachTypeAhead(cboDrvBrand, &m_typeAhead[1]);
    XwSupprt::AttachTypeAhead(cboStrBrand, &m_typeAhead[2]);
}

// In the order the boxes are shown: the volts before the fuel, whose rules may clear them, and
// the ignition after it, which shows the stored ignition even where the fuel has none.
void frmTruckData::bindBoxes()
{
    const std::pair<QWidget*, QString> boxes[] = {
        {txtTruckSN, t::SerialNumber},    {txtFleetID, t::CustomerSerialNo},      {txtEngineee, t::Engine},
        {txtEngineSN, t::EngineSerialNo}, {txtTransSN, t::TransmissionSerialNo}, {txtDrvSize, t::DriveTireSize},
        {txtStrSize, t::SteerTireSize},   {txtMastLift, t::MastLiftHeight},       {txtMastPartNo, t::MastPartNo},
        {txtMastSN, t::MastSerialNo},     {txtMainLt, t::MainCylLeft},            {txtMainRt, t::MainCylRight},
        {txtFreeLift, t::FreeCylLift},    {txtTilt, t::TiltCyl},                  {txtSteering, t::SteerCyl},
        {txtMainChain, t::MainChain},     {txtLiftChain, t::LiftChain},           {cboTruckModel, t::ModelNo},
        {cboDrvBrand, t::DriveTireMfg},   {cboStrBrand, t::SteerTireMfg},         {lblSeriesCode, t::SeriesCode},
        {txtVolts, t::Voltage}};
    // Each plain box is bound to its truck column; the combo boxes and the series label bind their
    // text.
    for (const auto& [box, column] : boxes)
        m_binding.bind(box, column);
    // The account is the customer window's; a new truck takes it at the save.
    m_binding.bindShown(txtCustomerN, t::CustNo);
    m_binding.bind(chkDrvTire, t::DriveTireMarking, forms::checkBox());
    m_binding.bind(chkStrTire, t::SteerTireMarking, forms::checkBox());
    m_binding.bind(chkAttach, t::SideShift, forms::checkBox(forms::NullShows::AsBefore));

    // `byIndex` reads a stored value as an option index over `count` buttons, and `index` writes
    // back the chosen button's index as the value.
    const auto byIndex = [](int count) {
        return [count](const QVariant& v, const db::RecordSet&) { return forms::indexOption(v, count); };
    };
    const auto index = [](int i) { return QVariant(i); };
    m_binding.bindOptions(optAttach, t::AttachmentCode, {byIndex(int(optAttach.size())), index, {}});
    m_binding.bindOptions(optControl, t::ControlType, {byIndex(int(optControl.size())), index, {}});
    m_binding.bindOptions(optDrive, t::DriveTireType, {byIndex(int(optDrive.size())), index, {}});
    // Older rows keep the fuel as text, in the fuel column or in the power column.
    m_binding.bindOptions(optFuel, t::FuelType,
                          {[](const QVariant& v, const db::RecordSet& row) { return fuelOption(v, row.value(t::PowerType)); },
                           {}, [this](int i) { fuelChosen(i); }});
    // Ignition is read from a number or from text but written as text: button 0 gives "HEI", any
    // other gives "STD".
    m_binding.bindOptions(optIgnition, t::IgnitionType,
                          {[](const QVariant& v, const db::RecordSet&) { return ignitionOption(v); },
                           [](int i) { return QVariant(i == 0 ? "HEI" : "STD"); }, {}});
    m_binding.bindOptions(optMast, t::MastType, {byIndex(int(optMast.size())), index, {}});
    m_binding.bindOptions(optSteer, t::SteerTireType, {byIndex(int(optSteer.size())), index, {}});
    // Transmission is written as "PS" for Powershift and "STD" for Standard.
    m_binding.bindOptions(optTrans, t::Transmission,
                          {[](const QVariant& v, const db::RecordSet&) { return transmissionOption(v); },
                           [](int i) { return QVariant(i == 1 ? "PS" : "STD"); }, {}});
    // Every choice goes into the truck as it is made.
    m_binding.writeChoicesAtOnce();
}

// `CustomizeWindowHint` with only `WindowTitleHint` leaves the sub-window a title bar without
// minimise, maximise or close buttons, so the window is left through its own buttons.
void frmTruckData::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
}

// Runs on every `NewTruck` and `DisplayTruckData`. A failed brand read shows its error and leaves
// an empty list. The box shows column 1, the brand name.
void frmTruckData::FormInit()
{
    m_brands = forms::readOrShowDbError([] { return clsBrandFetcher(Xwdeclr::DbConnection()).GetList(); })
                   .value_or(db::RecordSet());
    // The box deletes its old list.
    auto* list = new forms::FieldListModel({{b::BrandId, "ID.", 4}, {b::BrandName, "Name", 20}, {b::Brand, "Brand", 5}},
                                           {}, fpcboTruckBrand);
    list->setRows(m_brands);
    fpcboTruckBrand->setModel(list);
    fpcboTruckBrand->setModelColumn(1);
    forms::showColumns(m_brandView, *list);
    // The maker's name as wide as the widest one in the list, at least 20 characters; room for
    // the list's scroll bar.
    int names = m_brandView->columnWidth(1);
    const QFontMetrics metrics(m_brandView->font());
    for (int r = 0; r < list->rowCount(); ++r)
        names = std::max(names, metrics.horizontalAdvance(list->text(r, 1)) + Twips::columnWidth(m_brandView, 1));
    m_brandView->setColumnWidth(1, names);
    int total = m_brandView->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * m_brandView->frameWidth();
    for (int c = 0; c < list->columnCount(); ++c)
        total += m_brandView->columnWidth(c);
    m_brandView->setMinimumWidth(total);
}

// The loop does not stop at the first match, so the last row with the own brand code is chosen;
// with no match the box stays blank. If the empty record cannot be read, `m_truck` keeps its old
// value.
void frmTruckData::NewTruck(const QString& accountNo)
{
    for (QWidget* w : {static_cast<QWidget*>(fpcboTruckBrand), static_cast<QWidget*>(cboTruckModel),
                       static_cast<QWidget*>(txtFleetID), static_cast<QWidget*>(txtTruckSN)})
        w->setEnabled(true);
    fpcboTruckBrand->setFocus();
    cmdAdd->setText("&Add Truck");
    FormInit();
    fpcboTruckBrand->setCurrentIndex(-1);
    for (int r = 0; r < m_brands.rowCount(); ++r)
        if (m_brands.value(r, b::Brand).toString() == kOwnBrandCode)
            fpcboTruckBrand->setCurrentIndex(r);
    if (std::optional<db::RecordSet> empty = forms::readOrShowDbError([] { return clsTruckFetcher(Xwdeclr::DbConnection()).GetEmpty(); }))
        m_truck = std::move(*empty);
    txtCustomerN->setText(accountNo);
}

// A read error also yields an empty set, so it too ends in the not-found message. `m_failed` keeps
// `closeEvent` from bringing the customer window back.
void frmTruckData::DisplayTruckData()
{
    m_failed = false;
    FormInit();
    const db::RecordSet found = forms::readOrShowDbError([] {
                                    return clsTruckFetcher(Xwdeclr::DbConnection())
                                        .GetById(Xwdeclr::TruckSerial, clsTruckFetcher::BySerialNumber);
                                }).value_or(db::RecordSet());
    if (found.isEmpty()) {
        platform::msgBox("Couldn't find truck with s/n " + Xwdeclr::TruckSerial);
        m_failed = true;
        closeWindow();
        return;
    }
    m_truck = found;
    try {
        showRecord();
    } catch (const std::exception&) {
        platform::msgBox(kSetUpProblem, platform::Buttons::Ok, platform::Icon::Critical, "Data Error Occured");
        m_truck = db::RecordSet();
        m_failed = true;
        closeWindow();
    }
}

// The brand is matched by exact code, then by the first code starting with the same first letter,
// then by row 5 when there are more than five brands; otherwise the box is cleared. For example,
// stored "TX" against codes "TV" and "YL" picks "TV".
void frmTruckData::showRecord()
{
    m_binding.show();
    const QString brand = m_truck.text(t::BrandID);
    if (!brand.isEmpty()) {
        int row = -1;
        for (int r = 0; r < m_brands.rowCount() && row < 0; ++r)
            if (m_brands.value(r, b::Brand).toString() == brand)
                row = r;
        for (int r = 0; r < m_brands.rowCount() && row < 0; ++r)
            if (m_brands.value(r, b::Brand).toString().startsWith(brand.left(1)))
                row = r;
        if (row < 0 && m_brands.rowCount() > 5)
            row = 5;
        fpcboTruckBrand->setCurrentIndex(row);
    }
    // An empty fleet number takes the customer serial number. This happens in the record only,
    // after the boxes are shown, and is saved with it.
    if (m_truck.text(t::FleetNo).isEmpty() && !m_truck.text(t::CustomerSerialNo).isEmpty())
        m_truck.setValue(t::FleetNo, m_truck.value(t::CustomerSerialNo));
}

// Choosing Diesel (1) writes FuelType "1" and PowerType "DSL", but only when a record is loaded.
// Any non-electric fuel clears the volts. Electric or Diesel clears and disables the ignition
// buttons. Electric unchecks Standard and disables Powershift, and any other fuel re-enables
// Powershift.
void frmTruckData::fuelChosen(int index)
{
    if (!m_truck.isEmpty()) {
        m_truck.setValue(t::FuelType, QString::number(index));
        m_truck.setValue(t::PowerType, kPowerTypes[index]);
    }
    const bool electric = index == 4;
    if (!electric)
        txtVolts->clear();
    // Clearing an option writes nothing: the stored values stay until another one is chosen.
    if (electric || index == 1)
        forms::clearOptions(optIgnition);
    for (QRadioButton* o : optIgnition)
        o->setEnabled(!electric && index != 1);
    if (electric)
        forms::clearOptions({optTrans[0]});
    optTrans[1]->setEnabled(!electric);
}

// With no row chosen, a row outside the list or a row with an empty code, the truck gets the own
// brand's code.
void frmTruckData::writeBrand()
{
    if (m_truck.isEmpty())
        return;
    const int row = fpcboTruckBrand->currentIndex();
    const QString code = row >= 0 && row < m_brands.rowCount() ? m_brands.value(row, b::Brand).toString() : QString();
    m_truck.setValue(t::BrandID, code.isEmpty() ? kOwnBrandCode : code);
}

// The boxes into the record; a column whose box says what it holds keeps its value (a null stays null).
void frmTruckData::writeBoxes()
{
    // When the binding cannot read its boxes, `readOrReport` yields nothing and the record is left
    // as it was. Only columns whose text differs are set.
    const std::optional<forms::Row> row = forms::readOrReport(m_binding);
    for (qsizetype i = 0; row && i < row->columns().size(); ++i)
        if (row->values()[i].toString() != m_truck.text(row->columns()[i]))
            m_truck.setValue(row->columns()[i], row->values()[i]);
}

// Asks again until the typed serial number is not found, checking each answer against the
// database. A `DbError` from the lookup reaches the catch in `cmdAdd_Click`.
std::optional<QString> frmTruckData::CheckForDuplicateSerialNumbers(QString serial)
{
    const clsTruckFetcher trucks(Xwdeclr::DbConnection());
    while (!trucks.GetById(serial, clsTruckFetcher::BySerialNumber).isEmpty()) {
        const std::optional<QString> answer =
            platform::inputBox("The Serial Number " + serial + " already exists in your records.\n"
                               "Please type in another Serial Number.",
                               "Duplicate Found");
        // Cancel or nothing typed: no truck without a serial number.
        if (!answer || answer->isEmpty())
            return std::nullopt;
        serial = *answer;
    }
    return serial;
}

// The brand goes in first, so a brand-only record from `NewTruck` is complete before the required
// check. An empty record, from a failed read, saves nothing and leaves the window open.
void frmTruckData::cmdAdd_Click()
{
    writeBrand();
    if (m_truck.isEmpty())
        return;
    writeBoxes();
    const QStringList required{t::SerialNumber, t::ModelNo, t::BrandID};
    const QStringList titles{"SerialNumber", "ModelNo", "Brand"};
    // The first empty required column stops the save, and its name becomes the message's title.
    for (int i = 0; i < required.size(); ++i)
        if (m_truck.text(required[i]).isEmpty()) {
            platform::msgBox("Required Field Empty: Serial Number, Brand, and Model are required Fields.",
                             platform::Buttons::Ok, platform::Icon::Critical, titles[i]);
            return;
        }
    try {
        // Only a new truck is checked for a duplicate serial number and given the starting values
        // of 250, 1000 and 2000 and its account.
        if (cmdAdd->text() != QLatin1String("&Update")) {
            const std::optional<QString> serial = CheckForDuplicateSerialNumbers(m_truck.text(t::SerialNumber));
            if (!serial) {
                txtTruckSN->setFocus();
                return;
            }
            m_truck.setValue(t::SerialNumber, *serial);
            m_truck.setValue(t::Basic, 250);
            m_truck.setValue(t::Basicplus, 1000);
            m_truck.setValue(t::Comprehensive, 2000);
            m_truck.setValue(t::CustNo, txtCustomerN->text());
        }
        // A false return from `save` is shown as a conflict on the truck rather than an error.
        if (!CustomerTrucks::save(m_truck))
            forms::showConflict(forms::Guarded::Truck);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
    // Whatever came of it, the customer's list shows what the database now holds.
    CustomerChanges::trucksOf(txtCustomerN->text());
    closeWindow();
}

// This sets only the label; `cmdSeriesCode_Click` copies it into the record after the series
// window closes.
void frmTruckData::SetSeriesCode(const QString& code)
{
    lblSeriesCode->setText(code);
}

// The series window gets the shown brand name and model text. Any code it sets through
// `SetSeriesCode` while modal goes into the record only if it differs from the stored one.
void frmTruckData::cmdSeriesCode_Click()
{
    auto* series = XwWindows::loadAs<PMSeriesLink>(XwWindows::Window::frmPMSeries);
    if (!series)
        return;
    series->CalledByTruckDataForm(fpcboTruckBrand->currentText(), cboTruckModel->currentText());
    XwWindows::showModal(XwWindows::Window::frmPMSeries);
    if (!m_truck.isEmpty() && lblSeriesCode->text() != m_truck.text(db::tbltruck::SeriesCode))
        m_truck.setValue(db::tbltruck::SeriesCode, lblSeriesCode->text());
}

void frmTruckData::cmdExit_Click()
{
    closeWindow();
}

void frmTruckData::closeEvent(QCloseEvent* event)
{
    // The base class handles the close first; the customer window is then shown only after a
    // normal close, while the program is running and when that window is loaded.
    XwChildWindow::closeEvent(event);
    // Back to the customer the truck belongs to, not to whichever window was active before.
    if (!m_failed && !Xwdeclr::ProgramEnded() && XwWindows::loaded(XwWindows::Window::frmCustData))
        XwWindows::show(XwWindows::Window::frmCustData);
}

// Every descendant gets the colour for its window and buttons, and edit and combo boxes also for
// their fields. The highlight then takes the new colours so it can restore them.
void frmTruckData::setBackground(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    for (QWidget* w : findChildren<QWidget*>()) {
        QPalette wp = w->palette();
        wp.setColor(QPalette::Window, colour);
        wp.setColor(QPalette::Button, colour);
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
            wp.setColor(QPalette::Base, colour);
        w->setPalette(wp);
    }
    m_highlight.setOwnColours(txtTruckSN->palette());
}

void frmTruckData::imgPrint_Click()
{
    // The highlight is removed first so the focused box prints like the others.
    m_highlight.moveTo(nullptr);
    setBackground(Qt::white);
    frmLogo::get().PrintCapturedForm(m_sheet);
    setBackground(kGrey);
    frmLogo::unload();
}

// The typed text survives the refill. Each tire brand is the first column of its row, and a failed
// read leaves the list empty.
void frmTruckData::loadTireBrands(QComboBox* box)
{
    const QString remembered = box->currentText();
    box->clear();
    const db::RecordSet rows =
        forms::readOrShowDbError([] { return clsBrandFetcher(Xwdeclr::DbConnection()).GetTireBrands(); })
            .value_or(db::RecordSet());
    for (int r = 0; r < rows.rowCount(); ++r)
        box->addItem(rows.row(r).value(0).toString());
    box->setEditText(remembered);
}

// The own brand's name reads every model, without a brand. Any other brand reads models by the
// code of its row, and no row gives an empty list.
void frmTruckData::loadModels()
{
    const QString typed = cboTruckModel->currentText();
    cboTruckModel->clear();
    const int row = fpcboTruckBrand->currentIndex();
    const db::RecordSet rows = forms::readOrShowDbError([&] {
                                   const clsBrandFetcher brands(Xwdeclr::DbConnection());
                                   if (fpcboTruckBrand->currentText() == kOwnBrandName)
                                       return brands.GetModels();
                                   // Models are kept under the brand's two-letter code.
                                   if (row >= 0 && row < m_brands.rowCount())
                                       return brands.GetModels(m_brands.value(row, b::Brand));
                                   return db::RecordSet();
                               }).value_or(db::RecordSet());
    for (int r = 0; r < rows.rowCount(); ++r)
        cboTruckModel->addItem(rows.row(r).value(0).toString());
    cboTruckModel->setEditText(typed);
}

bool frmTruckData::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // The filter sees the window's watched widgets; what `watchBoxes` installs it on decides which
    // events arrive here.
    if (event->type() == QEvent::FocusIn && w) {
        // Refilled and dropped down as the clerk enters the box; not again when a message box (a
        // failed read's own) or the box's list hands the focus back.
        if (Xwdeclr::FocusMovedByPerson(event) && (w == cboTruckModel || w == cboDrvBrand || w == cboStrBrand)) {
            auto* combo = static_cast<QComboBox*>(w);
            if (w == cboTruckModel) {
                loadModels();
            } else {
                m_typeAhead[w == cboDrvBrand ? 1 : 2].clear();
                loadTireBrands(combo);
            }
            // Filled anew, the box selects its text again, as a box entered does.
            combo->lineEdit()->selectAll();
            // Once the focus has settled: a click on the box's arrow opens the list itself.
            QTimer::singleShot(0, combo, [combo] {
                if (combo->hasFocus() && !combo->view()->isVisible())
                    Xwdeclr::DropDownCombo(combo);
            });
        }
        // The highlight follows the focus to edit boxes, combos, option buttons and check boxes,
        // but not the engine brand. A combo's own edit field is skipped because the combo has the
        // highlight; the Update button takes it away.
        if (w != txtEngineee && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                                 || qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w) || w == cmdAdd)
            && w->parentWidget() && !qobject_cast<QComboBox*>(w->parentWidget()))
            m_highlight.moveTo(qobject_cast<QPushButton*>(w) ? nullptr : w);
    } else if (event->type() == QEvent::FocusOut && w == txtTruckSN) {
        // Leaving the serial box stores its text in the global that `DisplayTruckData` looks a
        // truck up by.
        Xwdeclr::TruckSerial = txtTruckSN->text();
    } else if (event->type() == QEvent::KeyPress) {
        // Serial numbers and the model in capitals; a blank in the truck's serial number is "_".
        // An editable combo box passes its keys on to its edit field.
        auto* box = w == cboTruckModel ? cboTruckModel->lineEdit() : qobject_cast<QLineEdit*>(w);
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        const bool upper = box == txtTruckSN || box == txtEngineSN || box == txtTransSN || box == txtMastSN
                           || (box && box == cboTruckModel->lineEdit());
        // Only a single printable character is handled. When upper-casing or the blank rule
        // changes it ("a" to "A", " " to "_"), the new text is inserted and the key is consumed;
        // "7" or a blank elsewhere passes through unchanged.
        if (upper && typed.size() == 1 && typed[0].isPrint()) {
            const QString replaced = box == txtTruckSN && typed == " " ? QStringLiteral("_") : typed.toUpper();
            if (replaced != typed) {
                box->insert(replaced);
                return true;
            }
        }
    }
    // Every other event, and any key left unchanged, goes to the base window's filter.
    return XwChildWindow::eventFilter(watched, event);
}
