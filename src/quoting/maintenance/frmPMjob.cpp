#include "frmPMjob.h"
#include "PMTruckOptions.h"

#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "clsTruckFetcher.h"
#include "db/CustPMdataTable.h"
#include "db/DbError.h"
#include "db/BrandTable.h"
#include "db/FluidsTable.h"
#include "db/PartsTypeTable.h"
#include "db/PMCapTable.h"
#include "db/PMJobDefinitionTable.h"
#include "db/PMJobIndexTable.h"
#include "db/PMKitsTable.h"
#include "db/PMPartLineColumns.h"
#include "db/Sql.h"
#include "links/BudgetPMLink.h"
#include "links/VKTLink.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QStringList kCaptions{"Basic PM Parts", "Basic Plus PM Additional Parts", "Comprehensive PM Additional Parts"};
const QStringList kLevels{"B", "P", "C"};

// A cell chosen from a list of codes.
class CodeListDelegate : public QStyledItemDelegate
{
public:
    CodeListDelegate(const QStringList* codes, QObject* parent)
        : QStyledItemDelegate(parent), m_codes(codes)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItems(*m_codes);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        box->setCurrentIndex(int(m_codes->indexOf(index.data().toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    const QStringList* m_codes;
};

QString cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

QString quantityText(const QVariant& qty)
{
    return qty.isNull() ? QString() : QString::number(qty.toDouble());
}

void showError(const db::DbError& e)
{
    platform::msgBox(QStringLiteral("Error %1  %2").arg(e.number()).arg(e.description()));
}

QTableWidget* infoGrid(QWidget* parent, const QString& name, const QStringList& headings, const QList<int>& widths)
{
    auto* g = new QTableWidget(0, int(headings.size()), parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    for (int i = 0; i < headings.size(); ++i) {
        auto* h = new QTableWidgetItem(headings[i]);
        h->setTextAlignment(Qt::AlignCenter);
        g->setHorizontalHeaderItem(i, h);
        g->setColumnWidth(i, widths[i] * 96 / 1440);
    }
    g->hide();
    return g;
}

} // namespace

frmPMjob::frmPMjob(QWidget* parent)
    : XwChildWindow("frmPMjob", " PM Job Editor ", parent)
{
    auto* main = new QVBoxLayout(this);
    lblTrkSeries = new QLabel(this);
    lblTrkSeries->setObjectName("lblTrkSeries");
    main->addWidget(lblTrkSeries);

    const QList<QColor> colours{QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 0)};
    const QStringList names{"ssgBasicGrid", "ssgPlusGrid", "ssgCompGrid"};
    QList<QTableWidget*> grids;
    for (int g = 0; g < 3; ++g) {
        auto* shape = new QFrame(this);
        shape->setObjectName(names[g] + "Shape");
        shape->setAutoFillBackground(true);
        QPalette p = shape->palette();
        p.setColor(QPalette::Window, colours[g]);
        shape->setPalette(p);
        auto* sl = new QVBoxLayout(shape);
        auto* label = new QLabel(kCaptions[g], shape);
        if (g == Comp) {
            QPalette lp = label->palette();
            lp.setColor(QPalette::WindowText, Qt::white);
            label->setPalette(lp);
        }
        sl->addWidget(label);
        auto* grid = new QTableWidget(1, 6, shape);
        grid->setObjectName(names[g]);
        const QStringList headings{"MFR", "Part #", "Description", "Part Type", "Qty", "PM Type"};
        const QList<int> widths{700, 2900, 3650, 1000, 450, 400};
        for (int c = 0; c < 6; ++c) {
            grid->setHorizontalHeaderItem(c, new QTableWidgetItem(headings[c]));
            grid->setColumnWidth(c, qMax(40, widths[c] * 96 / 1440));
        }
        grid->setColumnHidden(ColPMType, true);
        grid->setItemDelegateForColumn(ColMfr, new CodeListDelegate(&m_makeCodes, grid));
        grid->setItemDelegateForColumn(ColPartType, new CodeListDelegate(&m_typeCodes, grid));
        grid->installEventFilter(this);
        connect(grid, &QTableWidget::currentCellChanged, this, [this, g](int, int column) { cellMoved(g, column); });
        connect(grid, &QTableWidget::itemChanged, this, [grid](QTableWidgetItem* item) {
            // Everything but the description is typed in capitals.
            if (item->column() != ColDescription && item->text() != item->text().toUpper())
                item->setText(item->text().toUpper());
            // Typing into the last row opens the next one.
            if (item->row() == grid->rowCount() - 1 && !item->text().isEmpty())
                grid->setRowCount(grid->rowCount() + 1);
        });
        sl->addWidget(grid);
        main->addWidget(shape, 1);
        m_shapes << shape;
        m_labels << label;
        grids << grid;
    }
    ssgBasicGrid = grids[Basic];
    ssgPlusGrid = grids[Plus];
    ssgCompGrid = grids[Comp];

    grdFluid = infoGrid(this, "grdFluid", {"Part#", "Description"}, {1500, 7000});
    grdCapacity = infoGrid(this, "grdCapacity", {"Fluid Description", "Qty", "Measure"}, {6500, 1000, 1000});
    main->addWidget(grdFluid, 1);
    main->addWidget(grdCapacity, 1);
    connect(grdFluid, &QTableWidget::cellClicked, this, [this](int row, int) { grdFluid_Click(row); });

    fraSelect = new QGroupBox("Select the proper truck specifications", this);
    fraSelect->setObjectName("fraSelect");
    auto* fs = new QVBoxLayout(fraSelect);
    grdPMselect = infoGrid(fraSelect, "grdPMselect", {"Engine", "Transmission", "S/N break", "Other"},
                           {1400, 1600, 2600, 2600});
    grdPMselect->show();
    fs->addWidget(grdPMselect);
    cmdUseSelection = new QPushButton("&Use Selection", fraSelect);
    cmdUseSelection->setObjectName("cmdUseSelection");
    cmdNotListed = new QPushButton("&Not Listed", fraSelect);
    cmdNotListed->setObjectName("cmdNotListed");
    auto* sb = new QHBoxLayout;
    sb->addWidget(cmdUseSelection);
    sb->addWidget(cmdNotListed);
    fs->addLayout(sb);
    fraSelect->hide();
    main->addWidget(fraSelect, 1);
    connect(grdPMselect, &QTableWidget::cellClicked, this, [this](int row, int) { grdPMselect_Click(row); });
    connect(cmdUseSelection, &QPushButton::clicked, this, &frmPMjob::cmdUseSelection_Click);
    connect(cmdNotListed, &QPushButton::clicked, this, &frmPMjob::cmdNotListed_Click);

    cmdVKT = namedButton("cmdVKT", "VK&T's");
    cmdFluids = namedButton("cmdFluids", "&Fluids");
    cmdCapacity = namedButton("cmdCapacity", "Ca&pacity");
    cmdBasicPM = namedButton("cmdBasicPM", "&Basic PM");
    cmdCompPM = namedButton("cmdCompPM", "&Comp. PM");
    cmdSave = namedButton("cmdSave", "&Save");
    cmdRemoveInfo = namedButton("cmdRemoveInfo", "&Remove informational grid");
    main->addLayout(buttonRow({cmdVKT, cmdFluids, cmdCapacity, cmdBasicPM, cmdCompPM, cmdSave, cmdRemoveInfo}));
    connect(cmdVKT, &QPushButton::clicked, this, &frmPMjob::cmdVKT_Click);
    connect(cmdFluids, &QPushButton::clicked, this, &frmPMjob::cmdFluids_Click);
    connect(cmdCapacity, &QPushButton::clicked, this, &frmPMjob::cmdCapacity_Click);
    connect(cmdBasicPM, &QPushButton::clicked, this, &frmPMjob::cmdBasicPM_Click);
    connect(cmdCompPM, &QPushButton::clicked, this, &frmPMjob::cmdCompPM_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmPMjob::cmdSave_Click);
    connect(cmdRemoveInfo, &QPushButton::clicked, this, &frmPMjob::cmdRemoveInfo_Click);
    cmdSave->setEnabled(false);
    cmdRemoveInfo->hide();
    PartHandOff::registerKitReceiver(this);
    watchBoxes();
}

frmPMjob::~frmPMjob()
{
    PartHandOff::unregisterKitReceiver(this);
}

void frmPMjob::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    m_serial.clear();
    m_newTemplate = false;
    // The two lists come through the program's own connection.
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet makes =
            db::select(conn, db::sqlText(conn, "SELECT {MakeCode}, {BrandName} FROM {tblBrand} WHERE {MakeCode} > '' "
                                               "ORDER BY {MakeCode}"));
        for (int r = 0; r < makes.rowCount(); ++r)
            m_makeCodes << makes.value(r, db::tblbrand::MakeCode).toString();
        const db::RecordSet types =
            db::select(conn, db::sqlText(conn, "SELECT {Type Code}, {Type Desc} FROM {PartsType}"));
        for (int r = 0; r < types.rowCount(); ++r)
            m_typeCodes << types.value(r, db::partstype::Type_Code).toString();
    } catch (const db::DbError& e) {
        showError(e);
    }
    m_shapes[Comp]->hide();
    cmdBasicPM->setEnabled(false);
}

QTableWidget* frmPMjob::grid(int which) const
{
    return which == Plus ? ssgPlusGrid : which == Comp ? ssgCompGrid : ssgBasicGrid;
}

QList<QStringList> frmPMjob::lines(int which) const
{
    QList<QStringList> out;
    const QTableWidget* g = grid(which);
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        bool any = false;
        for (int c = ColMfr; c <= ColQty; ++c) {
            cells << cell(g, r, c);
            any = any || !cells.last().isEmpty();
        }
        if (any)
            out << cells;
    }
    return out;
}

void frmPMjob::addLine(int which, const QStringList& cells)
{
    QTableWidget* g = grid(which);
    const QSignalBlocker block(g);
    // The last row is the empty one for typing a new line: the line goes there and a new one follows.
    const int row = qMax(0, g->rowCount() - 1);
    g->setRowCount(row + 2);
    for (int c = 0; c < cells.size() && c <= ColQty; ++c)
        g->setItem(row, c, new QTableWidgetItem(cells[c]));
    g->setItem(row, ColPMType, new QTableWidgetItem(kLevels[which]));
}

void frmPMjob::clearGrids()
{
    for (int g = Basic; g <= Comp; ++g) {
        const QSignalBlocker block(grid(g));
        grid(g)->clearContents();
        grid(g)->setRowCount(1);
    }
}

void frmPMjob::setHeading(const QString& first, const QString& make, const QString& model, const QString& serial,
                          const QString& engine)
{
    lblTrkSeries->setText(first + "Make: " + make + "   Model: " + model + "   s/n: " + serial + "  engine: " + engine);
}

void frmPMjob::loadGrids(const db::RecordSet& rows)
{
    namespace c = db::custpmdata;
    clearGrids();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int which = int(kLevels.indexOf(rows.value(r, c::PMtype).toString().trimmed().toUpper()));
        if (which < 0)
            continue;
        addLine(which, {rows.value(r, c::Mfr).toString(), rows.value(r, c::PartNo).toString(),
                        rows.value(r, c::Description).toString(), rows.value(r, c::PartType).toString(),
                        quantityText(rows.value(r, c::Qty))});
    }
    for (int g = Basic; g <= Comp; ++g)
        grid(g)->setCurrentCell(0, ColPartNo);
    ssgBasicGrid->setFocus();
    m_currentGrid = Basic;
}

void frmPMjob::LoadCustPMJob(const QString& make, const QString& model, const QString& serial, const QString& pmCode,
                             const QString& engine)
{
    m_serial = serial;
    m_pmCode = pmCode;
    // The truck's own job: saving it writes no template, whatever the editor showed before.
    m_newTemplate = false;
    setHeading("Customer Truck  - Series Code " + pmCode + "\n", make, model, serial, engine);
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        loadGrids(db::select(conn, db::sqlText(conn, "SELECT * FROM {CustPMdata} WHERE {XwCustID} = ? AND {TruckSN} = ?"),
                             {Xwdeclr::CurrentQuoteKey, serial}));
    } catch (const db::DbError& e) {
        showError(e);
    }
}

void frmPMjob::LoadZcodeDefinitions(const QString& make, const QString& model, const QString& serial,
                                    const QString& pmCode, const db::RecordSet& indexRow, qint16, qint16,
                                    const QString& engine)
{
    namespace x = db::pmjobindex;
    m_serial = serial;
    m_pmCode = pmCode;
    m_newTemplate = false;
    setHeading("PM Template for Series Code " + pmCode + "\nexample - ", make, model, serial, engine);
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        loadGrids(db::select(conn,
                             db::sqlText(conn, "SELECT * FROM {PMJobDefinition} WHERE {RepID} = ? AND {CreationTime} = ?"),
                             {indexRow.value(0, x::RepID), indexRow.value(0, x::CreationTime)}));
    } catch (const db::DbError& e) {
        showError(e);
    }
}

void frmPMjob::LoadDefaultDefinitions(const QString& make, const QString& model, const QString& serial,
                                      const QString& pmCode, qint16 fuel, qint16 ignition, const QString& engine)
{
    m_serial = serial;
    m_pmCode = pmCode;
    setHeading("Default Template for Series Code " + pmCode + "\nexample - ", make, model, serial, engine);
    clearGrids();
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        m_kits = db::select(conn,
                            db::sqlText(conn, "SELECT * FROM {PMKits} WHERE {Series} = ? AND {Fuel_Type} = ? AND {Ignition} = ?"),
                            {pmCode, fuel, ignition});
    } catch (const db::DbError& e) {
        showError(e);
        return;
    }
    if (m_kits.rowCount() == 1) {
        m_newTemplate = false;
        m_kits.moveFirst();
        LoadTorvanTemplate(m_kits);
    } else if (m_kits.rowCount() > 1) {
        m_newTemplate = false;
        PromptUser4Record();
    } else {
        loadGenericTemplate();
    }
}

void frmPMjob::loadGenericTemplate()
{
    m_newTemplate = true;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        loadGrids(db::select(conn, db::sqlText(conn, "SELECT * FROM {PMJobTemplate}")));
    } catch (const db::DbError& e) {
        showError(e);
    }
}

void frmPMjob::PromptUser4Record()
{
    namespace k = db::pmkits;
    m_shapes[Basic]->hide();
    m_shapes[Plus]->hide();
    grdPMselect->setRowCount(m_kits.rowCount());
    for (int r = 0; r < m_kits.rowCount(); ++r) {
        int c = 0;
        for (const QString& f : {k::Engine, k::Trans_code, k::S_N_break, k::Other}) {
            auto* item = new QTableWidgetItem(m_kits.value(r, f).toString());
            item->setTextAlignment(Qt::AlignCenter);
            grdPMselect->setItem(r, c++, item);
        }
    }
    m_kits.moveFirst();
    cmdUseSelection->setEnabled(false);
    fraSelect->show();
}

void frmPMjob::grdPMselect_Click(int row)
{
    if (row < 0)
        return;
    grdPMselect->selectRow(row);
    cmdUseSelection->setEnabled(true);
    cmdUseSelection->setFocus();
}

void frmPMjob::cmdUseSelection_Click()
{
    const int row = grdPMselect->currentRow();
    if (row < 0 || row >= m_kits.rowCount())
        return;
    m_kits.setPosition(row);
    fraSelect->hide();
    m_shapes[Basic]->show();
    m_shapes[Plus]->show();
    m_newTemplate = false;
    LoadTorvanTemplate(m_kits);
}

void frmPMjob::cmdNotListed_Click()
{
    fraSelect->hide();
    m_shapes[Basic]->show();
    m_shapes[Plus]->show();
    loadGenericTemplate();
}

void frmPMjob::LoadTorvanTemplate(const db::RecordSet& kit)
{
    namespace k = db::pmkits;
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    auto fluidText = [&](const QString& partNo) {
        try {
            const db::RecordSet f = db::select(
                conn, db::sqlText(conn, "SELECT {Description} FROM {Fluids} WHERE {PartNo} = ?"), {partNo});
            if (!f.isEmpty())
                return f.value(0, db::fluids::Description).toString();
        } catch (const db::DbError& e) {
            showError(e);
        }
        return QStringLiteral("unknown fluid");
    };
    auto quantity = [&](const QString& column) {
        return QString::number(std::lround(kit.value(column).toDouble()));
    };
    auto fluid = [&](int which, const QString& level, const QString& name) {
        const QString partNo = kit.value(k::fluidPartNo(level, name)).toString();
        addLine(which, {"TVN", partNo, fluidText(partNo), "F", quantity(k::fluidQty(level, name))});
    };
    addLine(Basic, {"TVN", kit.value(k::B_Service).toString(), "Basic Service Kit", "P", "1"});
    fluid(Basic, "B", "Eng Oil");
    fluid(Basic, "B", "Chain Lubricant");
    addLine(Plus, {"TVN", kit.value(k::C_Service).toString(), "Basic Plus Service Kit", "P", "1"});
    addLine(Comp, {"TVN", kit.value(k::D_Service).toString(), "Comprehensive Service Kit", "P", "1"});
    for (const QString& name : QStringList{"Hyd/Xmsn Oil", "Antifreeze", "Gear Lube", "Mast Grease", "Whl Brg Grease"})
        fluid(Comp, "D", name);
}

void frmPMjob::AddVKTNumber(const QString& kitNumber)
{
    QTableWidget* g = grid(m_currentGrid);
    const int row = qMax(0, g->currentRow());
    g->setItem(row, ColPartNo, new QTableWidgetItem(kitNumber));
    g->setFocus();
}

void frmPMjob::cellMoved(int which, int column)
{
    m_currentGrid = which;
    cmdVKT->setEnabled(column == ColPartNo);
    cmdFluids->setEnabled(column == ColPartNo);
    cmdCapacity->setEnabled(column == ColQty);
}

void frmPMjob::cmdBasicPM_Click()
{
    cmdRemoveInfo_Click();
    m_shapes[Basic]->show();
    m_shapes[Plus]->show();
    m_shapes[Comp]->hide();
    cmdCompPM->setEnabled(true);
    for (QPushButton* b : {cmdBasicPM, cmdVKT, cmdFluids, cmdCapacity, cmdSave})
        b->setEnabled(false);
    ssgBasicGrid->setFocus();
    m_currentGrid = Basic;
}

void frmPMjob::cmdCompPM_Click()
{
    m_shapes[Comp]->show();
    m_shapes[Basic]->hide();
    m_shapes[Plus]->hide();
    for (QPushButton* b : {cmdCompPM, cmdVKT, cmdFluids, cmdCapacity})
        b->setEnabled(false);
    cmdBasicPM->setEnabled(true);
    cmdSave->setEnabled(true);
    ssgCompGrid->setFocus();
    m_currentGrid = Comp;
}

void frmPMjob::cmdVKT_Click()
{
    const QString brandCode = Xwdeclr::VktBrandCode;
    const QString brand = Xwdeclr::ProposalBrand;
    auto restore = [this, brandCode, brand] {
        Xwdeclr::VktBrandCode = brandCode;
        Xwdeclr::ProposalBrand = brand;
        cmdVKT->setEnabled(true);
        focusNextChild();
        focusNextChild();
    };
    QWidget* lookup = XwWindows::show(XwWindows::Window::frmVKT);
    if (!lookup)
        return;
    if (auto* link = dynamic_cast<VKTLink*>(lookup))
        link->setSourceForm(PartHandOff::PMJob);
    // Wait for the lookup to close, whatever other windows open or close meanwhile.
    cmdVKT->setEnabled(false);
    const QPointer<frmPMjob> self(this);
    connect(lookup, &QObject::destroyed, this, [self, restore] {
        if (self)
            restore();
    });
}

void frmPMjob::cmdFluids_Click()
{
    namespace f = db::fluids;
    db::RecordSet rows;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        rows = db::select(conn, db::sqlText(conn, "SELECT {PartNo}, {Description} FROM {Fluids}"));
    } catch (const db::DbError& e) {
        showError(e);
        return;
    }
    if (rows.isEmpty())
        return;
    grdFluid->setRowCount(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        auto* part = new QTableWidgetItem(rows.value(r, f::PartNo).toString());
        part->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdFluid->setItem(r, 0, part);
        grdFluid->setItem(r, 1, new QTableWidgetItem(rows.value(r, f::Description).toString()));
    }
    grdFluid->show();
    grdFluid->raise();
    cmdRemoveInfo->show();
}

void frmPMjob::grdFluid_Click(int row)
{
    if (row < 0 || row >= grdFluid->rowCount())
        return;
    QTableWidget* g = grid(m_currentGrid);
    const int at = qMax(0, g->currentRow());
    g->setItem(at, ColMfr, new QTableWidgetItem("TVN"));
    g->setItem(at, ColPartNo, new QTableWidgetItem(cell(grdFluid, row, 0)));
    g->setItem(at, ColDescription, new QTableWidgetItem(cell(grdFluid, row, 1)));
    g->setItem(at, ColPartType, new QTableWidgetItem("F"));
    g->setCurrentCell(at, ColQty);
    g->setFocus();
    grdFluid->hide();
    grdCapacity->hide();
}

void frmPMjob::cmdCapacity_Click()
{
    namespace p = db::pmcap;
    db::RecordSet rows;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        rows = db::select(conn, db::sqlText(conn, "SELECT {Fluid}, {Qty}, {Measure} FROM {PMCAP} WHERE {Series} = ?"),
                          {m_pmCode});
    } catch (const db::DbError& e) {
        showError(e);
        return;
    }
    if (rows.isEmpty()) {
        platform::msgBox("Capacity information not available\r\n\r\nfor PM series code " + m_pmCode,
                         platform::Buttons::Ok, platform::Icon::Information, "Data unavailable");
        grdCapacity->hide();
        cmdRemoveInfo->hide();
        return;
    }
    grdCapacity->setRowCount(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        grdCapacity->setItem(r, 0, new QTableWidgetItem(rows.value(r, p::Fluid).toString()));
        auto* qty = new QTableWidgetItem(rows.value(r, p::Qty).toString());
        qty->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdCapacity->setItem(r, 1, qty);
        auto* measure = new QTableWidgetItem(rows.value(r, p::Measure).toString());
        measure->setTextAlignment(Qt::AlignCenter);
        grdCapacity->setItem(r, 2, measure);
    }
    grdCapacity->show();
    grdCapacity->raise();
    cmdRemoveInfo->show();
}

void frmPMjob::cmdRemoveInfo_Click()
{
    grdFluid->hide();
    grdCapacity->hide();
    cmdRemoveInfo->hide();
}

void frmPMjob::DeleteRow(int which)
{
    QTableWidget* g = grid(which);
    const int row = g->currentRow();
    m_currentGrid = which;
    // The last row is the one for typing a new line: it stays.
    if (row < 0 || row >= g->rowCount() - 1)
        return;
    g->removeRow(row);
}

void frmPMjob::writeTemplateLines(int which, const QString& level, const QVariantList& key)
{
    namespace d = db::pmjobdefinition;
    namespace l = db::pmpartline;
    QList<QVariantList> rows;
    for (const QStringList& c : lines(which)) {
        if (c[ColMfr].isEmpty())
            continue;
        const bool hasPart = !c[ColPartNo].isEmpty();
        rows << QVariantList{key[0],
                             key[1],
                             level,
                             c[ColMfr].left(l::MfrSize),
                             hasPart ? QVariant(c[ColPartNo].left(l::PartNoSize)) : QVariant(),
                             c[ColDescription].left(l::DescriptionSize),
                             c[ColPartType].left(1),
                             hasPart ? Xwdeclr::ParseAmount(c[ColQty]) : 0.0};
    }
    db::insertRows(Xwdeclr::DbConnection(), d::table,
                   {d::RepID, d::CreationTime, d::PMtype, d::Mfr, d::PartNo, d::Description, d::PartType, d::Qty}, rows);
}

void frmPMjob::writeTruckLines(int which, const QString& level)
{
    namespace c = db::custpmdata;
    namespace l = db::pmpartline;
    QList<QVariantList> rows;
    for (const QStringList& x : lines(which)) {
        if (x[ColMfr].isEmpty() || x[ColDescription].isEmpty() || x[ColPartType].isEmpty() || x[ColQty].isEmpty())
            continue;
        const bool hasPart = !x[ColPartNo].isEmpty();
        rows << QVariantList{Xwdeclr::CurrentQuoteKey,
                             m_serial.left(c::TruckSNSize),
                             Xwdeclr::CurrentRepID,
                             Xwdeclr::PMJobCreationTime,
                             level,
                             x[ColMfr].left(l::MfrSize),
                             hasPart ? QVariant(x[ColPartNo].left(l::PartNoSize)) : QVariant(),
                             x[ColDescription].left(l::DescriptionSize),
                             x[ColPartType].left(1),
                             hasPart ? Xwdeclr::ParseAmount(x[ColQty]) : 0.0,
                             0.0};
    }
    db::insertRows(Xwdeclr::DbConnection(), c::table,
                   {c::XwCustID, c::TruckSN, c::RepID, c::CreationTime, c::PMtype, c::Mfr, c::PartNo, c::Description,
                    c::PartType, c::Qty, c::Price},
                   rows);
}

bool frmPMjob::cmdSave_Click()
{
    namespace x = db::pmjobindex;
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    PMTruckOptions options;
    options.pmCode = m_pmCode;
    try {
        const db::RecordSet truck = clsTruckFetcher(conn).GetById(m_serial, clsTruckFetcher::BySerialNumber);
        if (!truck.isEmpty())
            options = PMTruckOptions::fromTruck(truck).asMatched();
    } catch (const db::DbError& e) {
        showError(e);
        return false;
    }
    // One transaction: a failed write leaves the job and the template as they were.
    db::Transaction tx(conn);
    int grid = Basic;
    bool templateLines = false;
    try {
        if (m_newTemplate) {
            const QDateTime unset = Xwdeclr::NoPMJobTime;
            if (!Xwdeclr::PMJobCreationTime.isValid() || Xwdeclr::PMJobCreationTime == unset
                || Xwdeclr::PMJobCreationTime.date() == QDate(1899, 12, 30)) {
                // Whole seconds, so that the key compares equal wherever it is read back.
                QDateTime now = platform::clock().now();
                now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
                Xwdeclr::PMJobCreationTime = now;
            }
            const QVariantList key{Xwdeclr::CurrentRepID, Xwdeclr::PMJobCreationTime};
            templateLines = true;
            db::insertRows(conn, x::table,
                           {x::PMcode, x::Engine, x::FuelType, x::IgnitionType, x::TransType, x::RepID, x::CreationTime},
                           {{options.pmCode, options.engine, options.fuel, options.ignition, options.transmission,
                             key[0], key[1]}});
            db::exec(conn, db::sqlText(conn, "DELETE FROM {PMJobDefinition} WHERE {RepID} = ? AND {CreationTime} = ?"),
                     key);
            for (grid = Basic; grid <= Comp; ++grid)
                writeTemplateLines(grid, kLevels[grid], key);
        }
        templateLines = false;
        if (!m_serial.isEmpty()) {
            grid = Basic;
            db::exec(conn, db::sqlText(conn, "DELETE FROM {CustPMdata} WHERE {XwCustID} = ? AND {TruckSN} = ?"),
                     {Xwdeclr::CurrentQuoteKey, m_serial.left(db::custpmdata::TruckSNSize)});
            for (grid = Basic; grid <= Comp; ++grid)
                writeTruckLines(grid, kLevels[grid]);
        }
        tx.commit();
    } catch (const db::DbError& e) {
        tx.rollback();
        if (templateLines)
            platform::msgBox(QString::number(e.number()) + "\r\n" + e.description(), platform::Buttons::Ok,
                             platform::Icon::Exclamation, "SaveJobDefinition");
        else
            platform::msgBox("error code " + QString::number(e.number()) + "\r\n" + e.description() + "\r\noccured saving "
                                 + kCaptions.value(qBound(0, grid, 2)) + " information",
                             platform::Buttons::Ok);
        return false;
    }
    if (auto* budget = dynamic_cast<BudgetPMLink*>(XwWindows::loaded(XwWindows::Window::frmBudgetPM)))
        budget->TripTruckTimer();
    closeWindow();
    return true;
}

void frmPMjob::escapePressed()
{
    if (cmdSave->isEnabled())
        cmdSave_Click();
}

void frmPMjob::closeEvent(QCloseEvent* event)
{
    PartHandOff::unregisterKitReceiver(this);
    XwChildWindow::closeEvent(event);
}

bool frmPMjob::eventFilter(QObject* watched, QEvent* event)
{
    for (int g = Basic; g <= Comp; ++g) {
        if (watched != grid(g))
            continue;
        if (event->type() == QEvent::FocusIn) {
            m_currentGrid = g;
            const int column = grid(g)->currentColumn();
            if (column == ColPartNo) {
                cmdVKT->setEnabled(true);
                cmdFluids->setEnabled(true);
            }
            if (column == ColQty)
                cmdCapacity->setEnabled(true);
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            // While a cell is being edited its editor has the keys, so this is a row delete.
            DeleteRow(g);
            return true;
        }
    }
    return XwChildWindow::eventFilter(watched, event);
}
