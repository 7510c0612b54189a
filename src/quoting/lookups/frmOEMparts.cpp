/*
 * Looks up one OEM price-list entry by maker and part number and, when asked, hands it to the
 * window that opened the lookup. Form_Load checks the price data's load date and fills the maker
 * box. The user then types a part number and Tabs or presses Enter into the read-only description
 * box; eventFilter catches that focus-in and queues Search4Part. A find sets m_found, m_foundMfr,
 * m_foundPart and the marked-up m_price, and enables Copy. Editing either box afterwards clears
 * m_found through searchedBoxChanged, and cmdCopy_Click fills the shared picked-part record from
 * the boxes and m_price, hands it over, then resets the window.
 */
#include "frmOEMparts.h"

#include "JobPicks.h"
#include "LookupGrids.h"
#include "OemPriceStore.h"
#include "PartHandOff.h"
#include "XwFormat.h"
#include "XwSupprt.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/PriceOEMTable.h"
#include "forms/DbErrorBox.h"
#include "db/TempDataTable.h"
#include "platform/ColumnStretch.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace p = db::priceoem;

namespace {
// Grid column of the description cell that txtDescrip covers; it must match the position of
// "Description" in the headings given to textList.
constexpr int kDescriptionColumn = 2;
}

frmOEMparts::frmOEMparts(QWidget* parent)
    : XwChildWindow("frmOEMparts", " OEM Parts ", parent)
{
    cboMfr = new QComboBox(this);
    cboMfr->setObjectName("cboMfr");
    cboMfr->setEditable(true);
    cboMfr->setInsertPolicy(QComboBox::NoInsert);
    // The type-ahead writes the text it settles on into m_mfrText, which eventFilter puts back
    // into the box when the user leaves it.
    XwSupprt::AttachTypeAhead(cboMfr, &m_mfrText);
    txtPartNum = new QLineEdit(this);
    txtPartNum->setObjectName("txtPartNum");
    txtPartNum->setMaxLength(30);
    Xwdeclr::SelectTextOnEntry(txtPartNum);

    grdOEM = LookupGrids::textList(this, "grdOEM", {"MFR.", "Part #", "Description", "Price *"}, {1000, 3700, 3300, 1100},
                                   {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                    Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter});
    // The grid only displays results and never takes selection or focus, so it cannot hold the
    // keyboard away from the boxes.
    grdOEM->setSelectionMode(QAbstractItemView::NoSelection);
    grdOEM->setFocusPolicy(Qt::NoFocus);
    // One blank row exists from the start, so row 0 has a height to size the grid by and a cell
    // for txtDescrip to cover.
    LookupGrids::setRows(grdOEM, {QStringList(4, QString())});
    grdOEM->horizontalHeader()->setStretchLastSection(true);
    platform::stretchColumn(grdOEM, 2);
    // The height fits the header and exactly one row, plus 4 pixels; each result replaces that
    // single row.
    grdOEM->setFixedHeight(grdOEM->horizontalHeader()->sizeHint().height() + grdOEM->rowHeight(0) + 4);
    // The description box lies over its cell (the row is set anew with each result).
    txtDescrip = new QLineEdit(grdOEM->viewport());
    txtDescrip->setObjectName("txtDescrip");
    txtDescrip->setReadOnly(true);
    txtDescrip->setFrame(false);
    // The cell's rectangle moves when columns resize or the header's geometry changes, so the box
    // is placed again on both signals.
    auto placeDescription = [this] {
        txtDescrip->setGeometry(grdOEM->visualRect(grdOEM->model()->index(0, kDescriptionColumn)));
    };
    connect(grdOEM->horizontalHeader(), &QHeaderView::sectionResized, txtDescrip, placeDescription);
    connect(grdOEM->horizontalHeader(), &QHeaderView::geometriesChanged, txtDescrip, placeDescription);

    lblInfo_2 = new QLabel(" * US price", this);
    lblInfo_2->setObjectName("lblInfo_2");
    // Copy stays disabled until a search finds a part.
    cmdCopy = namedButton("cmdCopy", "&Copy to Order");
    cmdCopy->setEnabled(false);
    cmdReset = namedButton("cmdReset", "&Reset");
    cmdExit = namedButton("cmdExit", "E&XIT");
    // Hidden holder of the opener's word; cmdCopy_Click reads its text at copy time.
    txtSourceForm = new QLineEdit(this);
    txtSourceForm->setObjectName("txtSourceForm");
    txtSourceForm->hide();

    // Picking from the list records the choice in m_mfrText, and focus moves on to the part number
    // only when LookupGrids::choiceAtCombo accepts it.
    connect(cboMfr, &QComboBox::activated, this, [this](int index) {
        m_mfrText = cboMfr->itemText(index);
        if (LookupGrids::choiceAtCombo(cboMfr))
            LookupGrids::moveOnAfterChoice(cboMfr, [this] { txtPartNum->setFocus(Qt::TabFocusReason); });
    });
    // A change to either search box may make the found part stale; searchedBoxChanged decides.
    connect(cboMfr, &QComboBox::editTextChanged, this, &frmOEMparts::searchedBoxChanged);
    connect(txtPartNum, &QLineEdit::textChanged, this, &frmOEMparts::searchedBoxChanged);
    connect(cmdCopy, &QPushButton::clicked, this, &frmOEMparts::cmdCopy_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmOEMparts::cmdReset_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmOEMparts::cmdExit_Click);

    auto* boxes = new QHBoxLayout;
    auto* mfr = new QVBoxLayout;
    mfr->addWidget(new QLabel("Manufacturer", this));
    mfr->addWidget(cboMfr);
    auto* part = new QVBoxLayout;
    part->addWidget(new QLabel("Part Number", this));
    part->addWidget(txtPartNum);
    boxes->addLayout(mfr);
    boxes->addLayout(part, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(boxes);
    main->addWidget(grdOEM);
    main->addWidget(lblInfo_2);
    main->addStretch();
    main->addLayout(buttonRow({cmdCopy, cmdReset, cmdExit}));
    // Tab and Enter go from the maker to the part number and on into the description (a search).
    setTabOrder(cboMfr->lineEdit(), txtPartNum);
    setTabOrder(txtPartNum, txtDescrip);
    watchBoxes();
}

// Keeps the word in the hidden box and also resolves it once into m_target; both are passed to
// PartHandOff::follow at copy time.
void frmOEMparts::setSourceForm(const QString& word)
{
    txtSourceForm->setText(word);
    m_target = PartHandOff::target(word);
}

// Only visibility changes here; whether Copy is enabled still follows m_found.
void frmOEMparts::showCopy(bool shown)
{
    cmdCopy->setVisible(shown);
}

void frmOEMparts::Form_Load()
{

    Xwdeclr::PlaceChildForm(this, false);
    try {
        // A missing load date closes the window before the maker list is read.
        if (!TestDatabaseAge()) {
            closeWindow();
            return;
        }
        const db::RecordSet makers = OemPriceStore::makers(Xwdeclr::DbConnection());
        // One combo item per row of the makers record set, in the order the store returns them.
        for (int r = 0; r < makers.rowCount(); ++r)
            cboMfr->addItem(makers.value(r, p::Mfr).toString());
    } catch (const db::DbError&) {
        // The lookup cannot work without its tables; it simply does not open.
        closeWindow();
        return;
    }
    // No maker starts chosen, so the user must pick or type one.
    cboMfr->setCurrentIndex(-1);
    cboMfr->setEditText(QString());
    // Deferred to the event loop so the drop-down opens after the window is shown; the check skips
    // it if the window was hidden or the box disabled in the meantime.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && cboMfr->isEnabled())
            Xwdeclr::DropDownCombo(cboMfr);
    });
}

// An empty result refuses the window, while an old date only warns. For example, a load on day 0
// checked on day 91 gives daysTo 91, which is over 90, so the warning shows and true is still
// returned. An invalid date skips the age check.
bool frmOEMparts::TestDatabaseAge()
{
    const db::RecordSet rs = OemPriceStore::loadDate(Xwdeclr::DbConnection());
    if (rs.isEmpty()) {
        platform::msgBox("Pricing database has been altered\nRe-load PriceOEM table");
        return false;
    }
    const QDate loaded = rs.value(0, db::tempdata::Date).toDateTime().date();
    if (loaded.isValid() && loaded.daysTo(platform::clock().today()) > 90)
        platform::msgBox("OEM price database is out of date\n\nParts prices may be subject to change");
    return true;
}

// The box is normalised to trimmed upper case first, so the searched text, the box and m_foundPart
// agree exactly; that text change runs searchedBoxChanged, which here can only clear an earlier
// find.
void frmOEMparts::Search4Part()
{
    txtPartNum->setText(txtPartNum->text().trimmed().toUpper());
    QString part = txtPartNum->text();
    // The maker's own part numbers have seven characters.
    if (cboMfr->currentText() == QLatin1String("TVN") && part.size() < 7) {
        // Left-pads with zeros, so "4512" becomes "0004512"; answering No searches the number as
        // typed.
        const QString padded = QString(7 - part.size(), '0') + part;
        if (platform::msgBox("Search for 7 digit number " + padded, platform::Buttons::YesNo, platform::Icon::Question,
                             "Torvan code must be 7 digits")
            == platform::Answer::Yes) {
            txtPartNum->setText(padded);
            part = padded;
        }
    }
    const QString mfr = cboMfr->currentText();
    // readOrShowDbError shows a database error itself and yields nothing; the window then keeps
    // its previous result.
    const auto read = forms::readOrShowDbError([&] { return OemPriceStore::price(Xwdeclr::DbConnection(), mfr, part); });
    if (!read)
        return;
    const db::RecordSet& rs = *read;
    // On a miss the found state is cleared and the cursor goes back to the end of the part number
    // for correction.
    if (rs.isEmpty()) {
        m_found = false;
        cmdCopy->setEnabled(false);
        platform::msgBox("Part not located in database");
        if (txtPartNum->isVisible() && txtPartNum->isEnabled()) {
            txtPartNum->setFocus();
            txtPartNum->setCursorPosition(int(txtPartNum->text().size()));
        }
        return;
    }
    // The stored price is scaled by both global factors: for example, 100 with MarkUpFactor 1.2
    // and PriceFactor 1.0 gives 120, shown as "120.00".
    m_price = rs.value(0, p::Price).toDouble() * Xwdeclr::MarkUpFactor * Xwdeclr::PriceFactor;
    // The grid's description cell stays blank because txtDescrip lies over it and shows the full
    // text, scrolled to its start.
    showResult({mfr, part, QString(), XwFormat::number(m_price, "##,###.00")});
    txtDescrip->setText(rs.value(0, p::Description).toString());
    txtDescrip->setCursorPosition(0);
    m_found = true;
    // Remembering what the find was made for lets searchedBoxChanged tell when the boxes move away
    // from it.
    m_foundMfr = mfr;
    m_foundPart = part;
    cmdCopy->setEnabled(true);
}

void frmOEMparts::searchedBoxChanged()
{
    // A copy takes maker and part number from the boxes: once they differ from what was found,
    // the found description and price no longer belong to them.
    if (m_found && (cboMfr->currentText() != m_foundMfr || txtPartNum->text() != m_foundPart)) {
        m_found = false;
        cmdCopy->setEnabled(false);
    }
}

void frmOEMparts::showResult(const QStringList& cells)
{
    LookupGrids::setRows(grdOEM, {cells});
}

void frmOEMparts::cmdCopy_Click()
{
    // Nothing is handed over unless the boxes still hold the part that was found.
    if (!m_found)
        return;
    // Fills the shared picked-part record that JobPicks::handOver passes on; quantity is always 1,
    // and the price is the marked-up one from the search.
    PickedPartRecord& picked = Xwdeclr::PickedPart;
    picked.Mfr = cboMfr->currentText();
    picked.PartNum = txtPartNum->text();
    picked.Descrip = txtDescrip->text().trimmed();
    picked.Qty = 1;
    picked.Price = m_price;
    // The word is read now: a job window may have set it after showing the lookup.
    JobPicks::handOver(PartHandOff::follow(m_target, txtSourceForm->text()), *this);
    // Resetting clears m_found and the part number, so copying the same part again needs a new
    // search.
    cmdReset_Click();
}

// Clears the part and its result but keeps the chosen maker. Its text is selected and its list
// opened, so the next search starts from the maker.
void frmOEMparts::cmdReset_Click()
{
    m_found = false;
    txtPartNum->clear();
    txtDescrip->clear();
    cmdCopy->setEnabled(false);
    showResult({QString(), QString(), QString(), QString()});
    if (cboMfr->isVisible() && cboMfr->isEnabled()) {
        cboMfr->setFocus();
        // The next maker typed replaces this one.
        cboMfr->lineEdit()->selectAll();
        Xwdeclr::DropDownCombo(cboMfr);
    }
}

void frmOEMparts::cmdExit_Click()
{
    closeWindow();
}

bool frmOEMparts::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtDescrip && event->type() == QEvent::FocusIn && Xwdeclr::FocusMovedByPerson(event)) {
        // Entering the description box (Enter or Tab from the part number) searches; the focus
        // that the search's own message box hands back does not search again.
        QTimer::singleShot(0, this, &frmOEMparts::Search4Part);
    } else if (watched == cboMfr && event->type() == QEvent::FocusOut && Xwdeclr::FocusMovedByPerson(event)) {
        // When the user leaves the maker box, the list closes and the box shows the type-ahead's
        // text, or keeps its own when the type-ahead has none; if both are empty the box is left
        // empty.
        cboMfr->hidePopup();
        if (!m_mfrText.isEmpty() || !cboMfr->currentText().isEmpty())
            cboMfr->setEditText(m_mfrText.isEmpty() ? cboMfr->currentText() : m_mfrText);
    }
    // Events are always passed on, so the base class still sees each focus change.
    return XwChildWindow::eventFilter(watched, event);
}
