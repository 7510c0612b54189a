/*
 * Runs a three-step cascade of editable boxes (brand, then model range, then kit type), each
 * filled from the kit tables with names unscrambled for display and scrambled again for searching,
 * ending in a grid of matching kits. Focus events that a person caused drive the cascade. Entering
 * a box clears the grid and the contents; leaving it restores the remembered text and empties
 * every box below when that text changed. Xwdeclr::VktBrandCode carries the chosen brand's code
 * from the models step to the type and kit reads. A chosen kit can be viewed, printed, or added to
 * the PM job editor or passed with the source word to handKitToJob.
 */
#include "frmVKT.h"
#include "GetEncodeRate.h"
#include "KitTables.h"
#include "LookupGrids.h"

#include "PartHandOff.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "platform/MessageBoxes.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The box's text is mostly proposed or typed, not chosen from the list: its list opens on the
// entry the box reads, so that Enter keeps it and Down goes on from it.
class KitBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

    // The list opens first so its view is up; then the row whose text matches the box ignoring
    // case becomes current and is scrolled to. With no match, or no popup shown, the list keeps
    // Qt's own current row.
    void showPopup() override
    {
        QComboBox::showPopup();
        const int row = findText(currentText(), Qt::MatchFixedString);
        if (row < 0 || !view()->isVisible())
            return;
        const QModelIndex entry = model()->index(row, modelColumn(), rootModelIndex());
        view()->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view()->scrollTo(entry);
    }
};

QComboBox* kitBox(const QString& name, QWidget* parent)
{
    auto* box = new KitBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // NoInsert keeps typed text out of the list, so the list holds only names read from the
    // tables.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr); // the type-ahead completes
    box->setMinimumWidth(180);
    return box;
}

// Unscrambles one column of every row in row order; an empty record set gives an empty list.
QStringList unscrambledColumn(const db::RecordSet& rs, int column = 0)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << KitTables::unscrambled(rs.row(r).value(column).toString());
    return out;
}

// Leaving a box of the cascade shows what it remembered; true when that is not what it held on entry.
bool leftChanged(QComboBox* box, const QString& remembered, const QString& atEntry)
{
    // The comparison uses the restored text: a box entered on A and left remembering B gives true,
    // while one where A was retyped gives false.
    box->hidePopup();
    box->setEditText(remembered);
    return box->currentText() != atEntry;
}

// A box below a changed one starts empty and forgets its choice.
void emptyBox(QComboBox* box, QString& remembered)
{
    box->clear();
    box->setEditText(QString());
    remembered.clear();
}

} // namespace

frmVKT::frmVKT(QWidget* parent)
    : KitWindow(QStringLiteral("frmVKT"), QStringLiteral(" VKT Selection Form "), parent)
{
    auto* main = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    const QStringList captions{"Brand", "Model Range", "VKT Type"};
    // lblInfo keeps the three captions in box order, named lblInfo_0 to lblInfo_2.
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(captions[i], this);
        l->setObjectName("lblInfo_" + QString::number(i));
        lblInfo << l;
        boxes->addWidget(l, 0, i);
    }
    cboBrand = kitBox("cboBrand", this);
    cboModels = kitBox("cboModels", this);
    cboVKT = kitBox("cboVKT", this);
    // Each box's type-ahead is tied to its remembered text, which the focus handlers also set and
    // restore.
    XwSupprt::AttachTypeAhead(cboBrand, &m_rememberedBrand);
    XwSupprt::AttachTypeAhead(cboModels, &m_rememberedModel);
    XwSupprt::AttachTypeAhead(cboVKT, &m_rememberedType);
    boxes->addWidget(cboBrand, 1, 0);
    boxes->addWidget(cboModels, 1, 1);
    boxes->addWidget(cboVKT, 1, 2);
    imgTruckInfo = new QToolButton(this);
    imgTruckInfo->setObjectName("imgTruckInfo");
    imgTruckInfo->setText("Truck");
    imgTruckInfo->hide();
    boxes->addWidget(imgTruckInfo, 1, 3);
    main->addLayout(boxes);

    addKitPanes(main, 4);

    // The hidden field holds the source word given by setSourceForm; cmdAdd_Click and
    // cmdPNsearch_Click read it back.
    txtSourceForm = new QLineEdit("Text1", this);
    txtSourceForm->setObjectName("txtSourceForm");
    txtSourceForm->hide();

    cmdAdd = namedButton("cmdAdd", "&Add Kit to Job");
    cmdView = namedButton("cmdView", "&View Contents");
    cmdPrint = namedButton("cmdPrint", "&Print Contents");
    cmdPNsearch = namedButton("cmdPNsearch", "&Search by Part Number");
    cmdExit = namedButton("cmdExit", "&Return");
    main->addLayout(buttonRow({cmdAdd, cmdView, cmdPrint, cmdPNsearch, cmdExit}));
    // Add stays hidden unless Form_Load finds an account number and stays disabled until kits are
    // loaded or one is clicked; Print appears only while contents are showing.
    cmdAdd->hide();
    cmdAdd->setEnabled(false);
    cmdView->setEnabled(false);
    cmdPrint->hide();

    // Qt also reports a box left with a text that names an entry as activated: only a choice
    // from the list moves on, else the focus would skip the box it was sent to.
    connect(cboBrand, &QComboBox::activated, this, [this] {
        m_rememberedBrand = cboBrand->currentText();
        if (chosenFromList(cboBrand))
            moveOnFrom(cboBrand, cboModels, &frmVKT::cboBrand_LostFocus);
    });
    connect(cboModels, &QComboBox::activated, this, [this] {
        m_rememberedModel = cboModels->currentText();
        if (chosenFromList(cboModels))
            moveOnFrom(cboModels, cboVKT, &frmVKT::cboModels_LostFocus);
    });
    // The type box has no guard here: cboVKT_Click checks for a choice from the list itself.
    connect(cboVKT, &QComboBox::activated, this, &frmVKT::cboVKT_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmVKT::cmdAdd_Click);
    connect(cmdView, &QPushButton::clicked, this, &frmVKT::cmdView_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmVKT::cmdPrint_Click);
    connect(cmdPNsearch, &QPushButton::clicked, this, &frmVKT::cmdPNsearch_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmVKT::cmdExit_Click);
    connect(imgTruckInfo, &QToolButton::clicked, this, &frmVKT::imgTruckInfo_Click);
    watchBoxes();
}

// The word is kept as text for the hand-off checks and as m_target from PartHandOff::target.
void frmVKT::setSourceForm(const QString& word)
{
    txtSourceForm->setText(word);
    m_target = PartHandOff::target(word);
}

void frmVKT::SetupKitGrid()
{
    // The sheet counts rows and columns from 1, so column 3 is Kit #, the column read by
    // LoadKitGrid, grdKits_Click and cmdAdd_Click.
    setUpKitGrids({"Series", "Type", "Kit #", "Comments"}, {7.5, 14, 8.375, 41.5});
}

// Duplicates are removed matching case exactly, and the names are then ordered ignoring case: b,
// A, b becomes A, b.
void frmVKT::addNamesSorted(QComboBox* box, QStringList names)
{
    names.removeDuplicates();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    box->addItems(names);
}

void frmVKT::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, true);
    // The brand code goes back to blanks of its three-character width until LoadModelsCombo finds
    // the chosen brand's code.
    Xwdeclr::VktBrandCode = QStringLiteral("   ");
    SetupKitGrid();
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        lookups::GetEncodeRate(conn);
        const db::RecordSet makers = KitTables::kitMakers(conn);
        // With no kit makers, the window closes rather than showing empty boxes.
        if (makers.isEmpty()) {
            platform::msgBox("error encountered with the VKT database - exiting form");
            closeWindow();
            return;
        }
        // Only brands that have kits; codes compare as stored.
        QStringList names;
        const db::RecordSet brands = KitTables::brands(conn);
        QStringList codes;
        // Maker codes are collected first; only a brand whose code is among them adds its
        // unscrambled name.
        for (int r = 0; r < makers.rowCount(); ++r)
            codes << makers.row(r).value(0).toString();
        for (int r = 0; r < brands.rowCount(); ++r)
            if (codes.contains(brands.row(r).value(0).toString(), Qt::CaseSensitive))
                names << KitTables::unscrambled(brands.row(r).value(1).toString());
        addNamesSorted(cboBrand, names);
    } catch (const db::DbError& e) {
        // On a database error, the boxes keep what was filled so far, and the focus setup below is
        // skipped.
        forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}});
        return;
    }
    cboBrand->setCurrentIndex(-1);
    // The truck button shows only for a truck serial that is not the quick-proposal marker.
    if (!Xwdeclr::TruckSerial.isEmpty() && Xwdeclr::TruckSerial != Xwdeclr::QuickProposalMarker)
        imgTruckInfo->show();
    if (!Xwdeclr::AccountNumber.isEmpty())
        cmdAdd->show();
    cboBrand->setFocus(Qt::OtherFocusReason);
    // The maker's own brand is proposed first.
    cboBrand->setEditText("T");
    XwSupprt::ComboTypeAhead(cboBrand, Qt::Key_T, m_rememberedBrand);
    // The clerk typed none of it: what the clerk types replaces the whole proposal.
    cboBrand->lineEdit()->selectAll();
}

// Clears the contents pane and puts View back in Print's place: the state that entering any box or
// the grid returns to.
void frmVKT::hideContents()
{
    eraseContents();
    cmdPrint->hide();
    cmdView->show();
}

bool frmVKT::chosenFromList(const QComboBox* box) const
{
    // A box also loses its focus when another program comes in front; no one chose then, and
    // moving on would leave the box behind the clerk's back.
    return isActiveWindow() && LookupGrids::choiceAtCombo(box);
}

void frmVKT::moveOnFrom(QComboBox* box, QWidget* next, void (frmVKT::*leave)())
{
    LookupGrids::moveOnAfterChoice(box, [this, box, next, leave] {
        // A click in the open list chooses from the list, which took the box's focus as it
        // opened: the box sees no leaving of its own then.
        const bool inBox = box->hasFocus();
        // Tab in the open list has moved on already, and the box has seen itself left.
        if (!inBox && next->hasFocus())
            return;
        // The next control is entered as by Tab.
        next->setFocus(Qt::TabFocusReason);
        // When the box still held the focus, moving it away gave the box its own FocusOut and so
        // its leave handler; only otherwise is the handler called here, so it runs once.
        if (!inBox)
            (this->*leave)();
    });
}

void frmVKT::dropDownLater(QComboBox* box)
{
    // Deferred to the event loop so the list opens after the focus change has finished; if the
    // focus has moved on meanwhile or the list is already open, nothing happens.
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus() && !box->view()->isVisible())
            Xwdeclr::DropDownCombo(box);
    });
}

void frmVKT::cboBrand_GotFocus()
{
    XwSupprt::ClearSpread(kitSheet());
    hideContents();
    // The text on entry is what leaving compares against to decide whether the boxes below must be
    // emptied.
    m_textAtEntry = cboBrand->currentText();
    m_rememberedBrand = m_textAtEntry;
    dropDownLater(cboBrand);
}

void frmVKT::cboBrand_LostFocus()
{
    // Entered on brand A and left on B, both lower boxes are emptied so no model or type of A
    // stays under B.
    if (leftChanged(cboBrand, m_rememberedBrand, m_textAtEntry)) {
        emptyBox(cboModels, m_rememberedModel);
        emptyBox(cboVKT, m_rememberedType);
    }
    // Cancel lets an empty brand stand; Ok sends the focus back once the current focus change has
    // completed.
    if (cboBrand->currentText().isEmpty()) {
        const platform::Answer a = platform::msgBox("Manufacturer Brand must be selected", platform::Buttons::OkCancel,
                                                    platform::Icon::Information, "Manufacturer Name Needed");
        if (a == platform::Answer::Ok)
            QTimer::singleShot(0, cboBrand, [this] { cboBrand->setFocus(Qt::OtherFocusReason); });
    }
}

void frmVKT::LoadModelsCombo()
{
    cboModels->clear();
    const QString brand = cboBrand->currentText();
    // With no brand the models box stays empty, and VktBrandCode keeps its previous value.
    if (brand.isEmpty())
        return;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet code = KitTables::brandCode(conn, KitTables::scrambled(brand));
        if (code.isEmpty())
            return;
        const QString stored = code.row(0).value(0).toString();
        // The code is padded or cut to exactly three characters ("AB" becomes "AB "), and it is
        // trimmed again wherever it is searched for.
        Xwdeclr::VktBrandCode = KitTables::unscrambled(stored).leftJustified(3, QLatin1Char(' '), true);
        const db::RecordSet models = KitTables::models(conn, stored);
        // Model names come back scrambled; they are unscrambled, deduplicated and sorted before
        // display.
        addNamesSorted(cboModels, unscrambledColumn(models));
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}});
    }
}

void frmVKT::cboModels_GotFocus()
{
    XwSupprt::ClearSpread(kitSheet());
    hideContents();
    m_textAtEntry = cboModels->currentText();
    m_rememberedModel = m_textAtEntry;
    // The list is reloaded on each entry because the brand may have changed; clearing it also
    // blanks the edit text, which is then restored from the remembered model.
    LoadModelsCombo();
    cboModels->setEditText(m_rememberedModel);
    dropDownLater(cboModels);
    cboModels->lineEdit()->selectAll();
}

void frmVKT::cboModels_LostFocus()
{
    if (leftChanged(cboModels, m_rememberedModel, m_textAtEntry))
        emptyBox(cboVKT, m_rememberedType);
}

void frmVKT::LoadVKTtypeCombo()
{
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        // Type codes for the brand and model are read first, then the type names for those codes;
        // when there are no codes the box keeps whatever entries it had.
        const db::RecordSet codes = KitTables::typeCodes(conn, KitTables::scrambled(Xwdeclr::VktBrandCode.trimmed()),
                                                         KitTables::scrambled(cboModels->currentText()));
        if (codes.isEmpty())
            return;
        cboVKT->clear();
        QVariantList params;
        for (int r = 0; r < codes.rowCount(); ++r)
            params << codes.row(r).value(0);
        const db::RecordSet types = KitTables::typesOfCodes(conn, params);
        QStringList names = unscrambledColumn(types);
        // This sort is case-sensitive and keeps duplicates, unlike the brand and model lists.
        std::sort(names.begin(), names.end());
        cboVKT->addItems(names);
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}});
    }
}

void frmVKT::cboVKT_GotFocus()
{
    // Entering the type box with no model asks for one; on Ok the focus goes back to the model box
    // once this entry has finished.
    if (cboModels->currentText().isEmpty()) {
        const platform::Answer a = platform::msgBox("Truck Model must be selected", platform::Buttons::OkCancel,
                                                    platform::Icon::Information, "Truck Model Needed");
        if (a == platform::Answer::Ok)
            QTimer::singleShot(0, cboModels, [this] { cboModels->setFocus(Qt::OtherFocusReason); });
    } else {
        grdKits->setEnabled(true);
        XwSupprt::ClearSpread(kitSheet());
        hideContents();
        LoadVKTtypeCombo();
        dropDownLater(cboVKT);
    }
    // Both branches put back the remembered type and select it, so typing replaces it.
    cboVKT->setEditText(m_rememberedType);
    cboVKT->lineEdit()->selectAll();
}

void frmVKT::cboVKT_Click()
{
    m_rememberedType = cboVKT->currentText();
    // The description is refreshed even when the activation is not a choice from the list.
    m_description = cboModels->currentText() + " " + m_rememberedType;
    // Leaving the box for the grid loads the kits.
    if (chosenFromList(cboVKT))
        moveOnFrom(cboVKT, grdKits, &frmVKT::cboVKT_LostFocus);
}

void frmVKT::cboVKT_LostFocus()
{
    // With no model there is nothing to load; entering the type box has already asked for one.
    if (cboModels->currentText().isEmpty())
        return;
    cboVKT->hidePopup();
    // The edit text is reset before LoadKitGrid reads it, so the kits are looked up for the
    // remembered type.
    cboVKT->setEditText(m_rememberedType);
    LoadKitGrid();
}

void frmVKT::LoadKitGrid()
{
    const QString type = cboVKT->currentText();
    // A missing type disables the grid, then offers to return to the type box.
    if (type.isEmpty()) {
        grdKits->setEnabled(false);
        const platform::Answer a = platform::msgBox("VKT kit type must be selected", platform::Buttons::OkCancel,
                                                    platform::Icon::Information, "VKT Type Needed");
        if (a == platform::Answer::Ok)
            QTimer::singleShot(0, cboVKT, [this] { cboVKT->setFocus(Qt::OtherFocusReason); });
        return;
    }
    grdKits->setEnabled(true); // it was disabled when the type was asked for
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet code = KitTables::typeCode(conn, KitTables::scrambled(type));
        if (code.isEmpty())
            return;
        // The type's code is read as a 16-bit number for the kits query.
        const qint16 vktCode = qint16(code.row(0).value(0).toInt());
        db::RecordSet kits = KitTables::kits(conn, KitTables::scrambled(Xwdeclr::VktBrandCode.trimmed()),
                                             KitTables::scrambled(cboModels->currentText()), vktCode);
        if (kits.isEmpty())
            return;
        XwSupprt::ClearSpread(kitSheet());
        // Rows are appended to the cleared sheet and the row count is then set to the record
        // count; the first row's kit number becomes the default for View and Add.
        Xwdeclr::AppendGridRows(kitSheet(), kits);
        kitSheet().setRowCount(kits.rowCount());
        m_kit = kitSheet().text(1, 3);
        m_description = cboModels->currentText() + " " + type;
        cmdAdd->setEnabled(true);
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}});
    }
}

void frmVKT::grdKits_GotFocus()
{
    cmdView->setEnabled(true);
    hideContents();
}

void frmVKT::grdKits_Click(int row, int col)
{
    // Clicks outside rows 1 to rowCount change nothing, so m_kit keeps the last kit picked.
    if (row < 1 || row > kitSheet().rowCount())
        return;
    m_kit = kitSheet().text(row, 3);
    // The cell is remembered so that leaving the contents view can click it again.
    m_lastRow = row;
    m_lastCol = col;
    grdKits->setActiveCell(row, col);
    if (!Xwdeclr::AccountNumber.isEmpty())
        cmdAdd->setEnabled(true);
    m_description = cboModels->currentText() + " " + cboVKT->currentText();
}

void frmVKT::cmdView_Click()
{
    // ParseAmount must see a positive number: an empty or zero kit number means no kit has been
    // loaded or clicked.
    if (!(Xwdeclr::ParseAmount(m_kit) > 0)) {
        platform::msgBox("Kit Number must be selected", platform::Buttons::Ok, platform::Icon::Information);
        return;
    }
    // If the contents cannot be shown, View stays and Print stays hidden.
    if (!showContents())
        return;
    cmdView->hide();
    cmdPrint->show();
}

void frmVKT::cmdPrint_Click()
{
    printContents();
    // Exit from here first leaves the contents view if it is still showing, rather than closing
    // the lookup.
    cmdExit_Click();
}

void frmVKT::cmdExit_Click()
{
    // Return has two stages: with contents showing, it only hides them and clicks the remembered
    // cell again; otherwise it closes the window.
    if (picContents->isVisibleTo(this)) {
        hideContents();
        grdKits->setFocus(Qt::OtherFocusReason);
        grdKits_Click(m_lastRow, m_lastCol);
        return;
    }
    closeWindow();
}

void frmVKT::cmdAdd_Click()
{
    // The grid's active row takes precedence over the remembered kit; a row below 1 keeps m_kit.
    const int row = grdKits->activeRow();
    if (row >= 1)
        m_kit = kitSheet().text(row, 3);
    const QString kit = KitTables::paddedKitNumber(m_kit);
    const QString word = txtSourceForm->text();
    // A PM job caller gets the padded number through its kit receiver; with no receiver nothing is
    // added, and the lookup closes either way.
    if (word == PartHandOff::PMJob) {
        if (KitNumberReceiver* editor = PartHandOff::kitReceiver())
            editor->AddVKTNumber(kit);
        cmdExit_Click();
        return;
    }
    handKitToJob(kit, word);
}

void frmVKT::cmdPNsearch_Click()
{
    const QString word = txtSourceForm->text();
    // The part-number search is prepared with the same source word as this lookup.
    XwWindows::showPrepared<PartLookupLink>(XwWindows::Window::frmNbrSearch,
                                            [&word](PartLookupLink& search) { search.setSourceForm(word); });
}

void frmVKT::imgTruckInfo_Click()
{
    Xwdeclr::ShowTruckData();
}

bool frmVKT::eventFilter(QObject* watched, QEvent* event)
{
    auto owner = [&](QComboBox* box) { return watched == box; };
    // Only focus events are routed here, and every event still reaches KitWindow's filter
    // afterwards.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The frame is active while the lookup loads unseen: focus that comes and goes then
        // (another window of the frame takes it back) is no person entering or leaving a box.
        if (isVisible() && Xwdeclr::FocusMovedByPerson(event)) {
            const bool in = event->type() == QEvent::FocusIn;
            // The grid gets only the entry handler; leaving the grid does nothing here.
            if (owner(cboBrand))
                in ? cboBrand_GotFocus() : cboBrand_LostFocus();
            else if (owner(cboModels))
                in ? cboModels_GotFocus() : cboModels_LostFocus();
            else if (owner(cboVKT))
                in ? cboVKT_GotFocus() : cboVKT_LostFocus();
            else if (watched == grdKits && in)
                grdKits_GotFocus();
        }
    }
    return KitWindow::eventFilter(watched, event);
}
