/*
 * Looks up chains three ways, each on its own tab, and adds a chosen chain to the open special job
 * as a miscellaneous part priced by the foot. Form_Load opens the job and fills the three pick
 * lists, and picking a maker fills that maker's part numbers. Each Search clears the results grid,
 * runs one ChainStore query and shows its rows with the price marked up. Adding reads the current
 * grid row, asks for a number of feet and passes one tab-separated line to the job. m_searched and
 * m_dataRows keep the add from acting on a grid that was never filled or has been cleared.
 */
#include "frmChainSel.h"

#include "LookupGrids.h"
#include "PartHandOff.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "platform/Twips.h"
#include "XwFormat.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "ChainStore.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "platform/ColumnStretch.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Grid columns in the order of the constructor's headings: 1 is the maker's part number, 2 the
// bulk part number passed to the job, and 7 the price, the last column, which the search formats
// on its own.
constexpr int kMakerPartColumn = 1;
constexpr int kBulkColumn = 2;
constexpr int kPriceColumn = 7;

// Shown under the results and repeated in the quantity prompt, so the user sees the unit before
// typing a number.
const QString kDisclaimer =
    QStringLiteral("* ALL Prices shown are by the foot.  If you need 8 feet, you should order a quantity of 8.");

// Each pick list asks for room for at least 16 characters, so the lists on the three tabs start at
// the same width.
QComboBox* pickList(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumContentsLength(16);
    return c;
}

QPushButton* searchButton(QWidget* tab, const char* name)
{
    auto* b = new QPushButton("Search", tab);
    b->setObjectName(name);
    return b;
}

// A caption, its pick list and (where the row has one) the tab's Search button, in a row of the
// tab's grid.
void searchRow(QGridLayout* grid, int row, const QString& caption, QComboBox* list, QPushButton* search)
{
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, 0);
    grid->addWidget(list, row, 1);
    if (search)
        grid->addWidget(search, row, 2);
    // An empty fourth column takes the spare width, which keeps the caption, list and button
    // packed at the left.
    grid->setColumnStretch(3, 1);
}

// Fills the list with the first column of every row, formatted as field text; an empty record set
// leaves the list empty.
void fillCombo(QComboBox* combo, const db::RecordSet& rs)
{
    combo->clear();
    for (int r = 0; r < rs.rowCount(); ++r)
        combo->addItem(XwFormat::fieldText(rs.row(r).value(0)));
    combo->setCurrentIndex(-1); // nothing chosen yet
}

} // namespace

frmChainSel::frmChainSel(QWidget* parent)
    : XwChildWindow("frmChainSel", "Chain Selection Form", parent)
{
    tabChainSel = new QTabWidget(this);
    tabChainSel->setObjectName("tabChainSel");
    auto* oemTab = new QWidget(tabChainSel);
    cboOEM = pickList(oemTab, "cboOEM");
    cboOEMPart = pickList(oemTab, "cboOEMPart");
    cmdOEMSearch = searchButton(oemTab, "cmdOEMSearch");
    auto* oem = new QGridLayout(oemTab);
    // The maker row has no button, because picking a maker only fills the part list below it.
    searchRow(oem, 0, "OEM : ", cboOEM, nullptr);
    searchRow(oem, 1, "OEM Part # : ", cboOEMPart, cmdOEMSearch);
    auto* bulkTab = new QWidget(tabChainSel);
    cboCorvix = pickList(bulkTab, "cboCorvix");
    cmdCorvixSearch = searchButton(bulkTab, "cmdCorvixSearch");
    searchRow(new QGridLayout(bulkTab), 0, "Torvan/Corvix Part # : ", cboCorvix, cmdCorvixSearch);
    auto* ansiTab = new QWidget(tabChainSel);
    cboANSI = pickList(ansiTab, "cboANSI");
    cmdANSISearch = searchButton(ansiTab, "cmdANSISearch");
    searchRow(new QGridLayout(ansiTab), 0, "ANSI Standard : ", cboANSI, cmdANSISearch);
    tabChainSel->addTab(oemTab, "OEM Part #");
    tabChainSel->addTab(bulkTab, "Torvan/Corvix Part #");
    tabChainSel->addTab(ansiTab, "ANSI Standard");

    fraResults = new QGroupBox("Query Results", this);
    fraResults->setObjectName("fraResults");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    flxChains = LookupGrids::textList(fraResults, "flxChains",
                                      {"OEM", "OEM Part #", "Torvan/Corvix Part #", "Cut Length (ft)", "App Length (inch)",
                                       "App Length (link)", "ANSI Standard", "Price($) Per Foot"},
                                      {1000, 1850, 1850, 1175, 1350, 1300, 1250, 1300},
                                      {left, left, left, left, left, left, left, Qt::AlignRight | Qt::AlignVCenter}, true);
    // The maker's part number gives way so that the ANSI standard and the price stay in view.
    platform::stretchColumn(flxChains, kMakerPartColumn);
    auto* results = new QVBoxLayout(fraResults);
    results->addWidget(flxChains);
    lblDisclaimer = new QLabel(kDisclaimer, this);
    lblDisclaimer->setObjectName("lblDisclaimer");
    lblNumChainsAdded = new QLabel("0", this);
    lblNumChainsAdded->setObjectName("lblNumChainsAdded");
    cmdAddToProposal = namedButton("cmdAddToProposal", "&Add to Proposal");
    cmdClose = namedButton("cmdClose", "&Return");

    // activated fires only on a user's pick, so filling cboOEM in Form_Load does not query part
    // numbers.
    connect(cboOEM, &QComboBox::activated, this, &frmChainSel::cboOEM_Click);
    // Changing tabs drops the results of the previous tab, so a row found by one search is never
    // added while another tab's criteria are showing.
    connect(tabChainSel, &QTabWidget::currentChanged, this, [this] {
        fraResults->setTitle("Query Results");
        ClearChainsGrid();
    });
    // The maker and its part are joined with a comma here and split again at the first comma in
    // SearchChains.
    connect(cmdOEMSearch, &QPushButton::clicked, this,
            [this] { SearchChains(ByOEM, cboOEM->currentText() + ',' + cboOEMPart->currentText()); });
    connect(cmdCorvixSearch, &QPushButton::clicked, this, [this] { SearchChains(ByBulkPartNo, cboCorvix->currentText()); });
    connect(cmdANSISearch, &QPushButton::clicked, this, [this] { SearchChains(ByANSI, cboANSI->currentText()); });
    // A double-click, and Enter through ListKeys, adds the current row just as the button does.
    connect(flxChains, &QTableView::doubleClicked, this, &frmChainSel::cmdAddToProposal_Click);
    forms::ListKeys::readOnly(flxChains, forms::ListKeys::Enter::AsDoubleClick);
    connect(cmdAddToProposal, &QPushButton::clicked, this, &frmChainSel::cmdAddToProposal_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmChainSel::cmdClose_Click);

    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel("Number of Chains added to proposal : ", this));
    count->addWidget(lblNumChainsAdded);
    count->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabChainSel);
    main->addWidget(fraResults, 1);
    main->addWidget(lblDisclaimer);
    main->addLayout(count);
    main->addLayout(buttonRow({cmdAddToProposal, cmdClose}));
    watchBoxes();
    // Starts with an empty grid, so m_dataRows is 0 before any search has run.
    ClearChainsGrid();
    // The list asks for the room of its other columns and the maker part's heading, so that the
    // frame grows for it where the screen lets it: otherwise the price is behind scrolling.
    const QString title = flxChains->model()->headerData(kMakerPartColumn, Qt::Horizontal).toString();
    const int headingWidth = QFontMetrics(LookupGrids::headingRowFont()).horizontalAdvance(title) + 12;
    flxChains->setMinimumWidth(platform::roomForColumns(flxChains, kMakerPartColumn, headingWidth));
}

void frmChainSel::Form_Load()
{
    // The lookup opens maximized when it sits in an MDI sub-window; otherwise its window state is
    // left alone.
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->setWindowState(Qt::WindowMaximized);
    Xwdeclr::MakeRoomOnceShown(this);
    // The job is opened before anything can be added, and m_searched is reset so that a reloaded
    // form refuses to add until a search has run.
    m_job.open({});
    m_searched = false;
    // If the read fails, the error box is shown and all three lists keep whatever they held.
    if (const auto lists = forms::readOrShowDbError([] { return ChainStore::lists(Xwdeclr::DbConnection()); })) {
        fillCombo(cboOEM, lists->makers);
        fillCombo(cboCorvix, lists->bulkPartNumbers);
        fillCombo(cboANSI, lists->ansiStandards);
    }
    // Moving to the first tab also fires currentChanged when another tab was current, which clears
    // the results.
    tabChainSel->setCurrentIndex(0);
}

void frmChainSel::cboOEM_Click()
{
    // Refills the part list for the maker now showing; if the read fails, the previous maker's
    // parts stay listed.
    if (const auto parts = forms::readOrShowDbError(
            [this] { return ChainStore::makerPartNumbers(Xwdeclr::DbConnection(), cboOEM->currentText()); }))
        fillCombo(cboOEMPart, *parts);
}

void frmChainSel::ClearChainsGrid()
{
    // The selection and current index are cleared along with the rows, and m_dataRows is set to 0,
    // so the add handler refuses until a search fills the grid again.
    flxChains->clearSelection();
    flxChains->setCurrentIndex({});
    LookupGrids::setRows(flxChains, {});
    m_dataRows = 0;
}

void frmChainSel::SearchChains(int kind, const QString& value)
{
    // m_searched stays true after a later empty or failed search, and then m_dataRows alone blocks
    // the add.
    m_searched = true;
    ClearChainsGrid();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::RecordSet rs;
    QString caption;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        if (kind == ByOEM) {
            // For ByOEM the value is a maker and a part joined by a comma: "ABC,123" gives maker
            // ABC and part 123. With no comma, left(-1) keeps the whole text as the maker and the
            // part is empty.
            const qsizetype comma = value.indexOf(',');
            const QString maker = value.left(comma);
            const QString part = comma < 0 ? QString() : value.mid(comma + 1);
            rs = ChainStore::byMakerPart(conn, maker, part);
            caption = "Query Results where OEM = " + maker + " and OEM Part # = " + part;
        } else if (kind == ByBulkPartNo) {
            rs = ChainStore::byBulkPartNumber(conn, value);
            caption = "Query Results where Torvan/Corvix Part # = " + value;
        } else {
            rs = ChainStore::byAnsiStandard(conn, value);
            caption = "Query Results where ANSI Standard = " + value;
        }
    } catch (const db::DbError& e) {
        QApplication::restoreOverrideCursor();
        forms::showDbError(e);
        return;
    }
    fraResults->setTitle(caption);
    QApplication::restoreOverrideCursor();
    // The grid was cleared above, so an empty result leaves nothing to add, while the title still
    // names the query.
    if (rs.isEmpty()) {
        platform::msgBox("There are no records that match your query!", platform::Buttons::Ok, platform::Icon::Information,
                         "No Records");
        return;
    }
    // Both factors multiply the stored price: 2.00 with a markup of 1.25 and a price factor of 1.2
    // shows as 3.00. The first seven columns are copied as field text.
    const double factor = Xwdeclr::MarkUpFactor * Xwdeclr::PriceFactor;
    QList<QStringList> rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < kPriceColumn; ++c)
            cells << XwFormat::fieldText(rs.row(r).value(c));
        cells << XwFormat::number(rs.row(r).value(kPriceColumn).toDouble() * factor, "0.00");
        rows << cells;
    }
    LookupGrids::setRows(flxChains, rows);
    // m_dataRows records how many found rows the grid now holds, and row 1 is marked as the
    // starting row.
    m_dataRows = rs.rowCount();
    LookupGrids::markRow(flxChains, 1);
}

// " 8 " gives 8, while "8.5", "-3", "0" and "40000" give 0. The pattern rejects any sign or point
// before toInt runs, and toInt also reports failure on digits too long for an int.
int frmChainSel::ChainQuantity(const QString& answer)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*\\d+\\s*$"));
    if (!whole.match(answer).hasMatch())
        return 0;
    bool ok = false;
    const int n = answer.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 32767 ? n : 0;
}

void frmChainSel::cmdAddToProposal_Click()
{
    // Adds nothing unless a search has run, its rows are still shown and the current row is 1 or
    // more.
    const int row = flxChains->currentIndex().row();
    if (!m_searched || m_dataRows == 0 || row < 1)
        return;
    // Nothing is asked for a job that is gone.
    if (!m_job.write())
        return;
    const QString bulk = LookupGrids::text(flxChains, row, kBulkColumn);
    // The prompt names the bulk part number and repeats the disclaimer, offering "1" as the
    // default answer.
    const std::optional<QString> answer =
        platform::inputBox("Enter Quantity for Torvan/Corvix Part # " + bulk + " :\n\n" + lblDisclaimer->text(),
                           "Chain Quantity", "1");
    // Cancelling or clearing the answer adds nothing and shows no error; any other text that is
    // not a valid quantity gets the Invalid Quantity box.
    if (answer && !answer->isEmpty()) {
        if (const int feet = ChainQuantity(*answer)) {
            // The job takes one tab-separated line: part number, description, feet and the
            // marked-up price text from the grid. For part X at 8 feet and 3.00, the line is X,
            // the description, 8 and 3.00, joined by tabs.
            m_job.read()->AddItemMiscParts(bulk + "\tChain - Torvan/Corvix Part # " + bulk + " by the foot\t"
                                                   + QString::number(feet) + '\t'
                                                   + LookupGrids::text(flxChains, row, kPriceColumn));
            // After each add, the count label shows the job's count.
            ShowChainCount();
        } else {
            platform::msgBox("Invalid Quantity value!", platform::Buttons::Ok, platform::Icon::Critical, "Invalid Quantity");
        }
    }
    // The row is marked again whatever the answer was, which keeps the user's place in the list.
    LookupGrids::markRow(flxChains, row);
}

void frmChainSel::ShowChainCount()
{
    lblNumChainsAdded->setText(QString::number(m_job.count()));
}

void frmChainSel::cmdClose_Click()
{
    // If the receiving window is still there, it reloads its parts so that the added chains show
    // there before this form closes.
    if (CustomJobReceiver* window = m_job.window())
        window->ReloadCustPartsData();
    closeWindow();
}
