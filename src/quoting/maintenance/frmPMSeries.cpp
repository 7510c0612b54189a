/*
 * Lets a person pick a truck's PM series code. A brand is chosen in an editable combo, and its
 * make code is looked up when the combo loses focus. Entering the series field loads that maker's
 * model designations and codes into a list, which typing completes against. One of the two Called…
 * entry points sets the mode, and the exit button relies on it: the truck-data window receives the
 * code label's text, while the budget chain writes a non-empty code onto the truck record it
 * passed in and saves it. When the maker has no series rows, a substitute code is drawn from a
 * counter kept in the settings.
 */
#include "frmPMSeries.h"
#include "PMLookups.h"

#include "XwSettings.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "clsBrandFetcher.h"
#include "CustomerTrucks.h"
#include "db/BrandTable.h"
#include "db/DbError.h"
#include "db/TruckTable.h"
#include "db/ZcodeTable.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "links/TruckDataLink.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QAbstractItemView>

namespace {

// The counter of substitute codes is a 16-bit number.
constexpr int kLastSubstitute = 32767;

// How the selector words a database error.
const forms::DbErrorBox kErrorBox{forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}};

QString modelPart(const QString& item)
{
    return item.section('\t', 0, 0);
}

QString codePart(const QString& item)
{
    // The code after the first tab; an item without a tab gives an empty code, e.g. "ABC\tXYZ"
    // gives "XYZ".
    const qsizetype tab = item.indexOf('\t');
    return tab < 0 ? QString() : item.mid(tab + 1);
}

} // namespace

frmPMSeries::frmPMSeries(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(" PM Series Code Selector ");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    cboMFR = new QComboBox(this);
    cboMFR->setObjectName("cboMFR");
    // Editable so a brand can be typed, but NoInsert keeps typed text from ever becoming a new
    // list entry; an unlisted brand is only ever shown as edit text.
    cboMFR->setEditable(true);
    cboMFR->setInsertPolicy(QComboBox::NoInsert);
    lblModel = new QLabel(this);
    lblModel->setObjectName("lblModel");
    lblSN = new QLabel(this);
    lblSN->setObjectName("lblSN");
    txtSeries = new QLineEdit(this);
    txtSeries->setObjectName("txtSeries");
    lstSeries = new QListWidget(this);
    lstSeries->setObjectName("lstSeries");
    forms::ListKeys::readOnly(lstSeries);
    // Hidden until the series field takes focus, when txtSeries_GotFocus fills and shows it.
    lstSeries->hide();
    lblZcode = new QLabel(this);
    lblZcode->setObjectName("lblZcode");
    lblZcode->setFrameShape(QFrame::Box);
    lblZcode->setMinimumWidth(90);
    cmdExit = new QPushButton("E&XIT", this);
    cmdExit->setObjectName("cmdExit");
    // Not auto-default, so the button never becomes the dialog's default when focused; Enter in
    // the brand box is taken by eventFilter instead.
    cmdExit->setAutoDefault(false);

    grid->addWidget(new QLabel("Brand", this), 0, 0);
    grid->addWidget(cboMFR, 0, 1);
    grid->addWidget(new QLabel("Model", this), 1, 0);
    grid->addWidget(lblModel, 1, 1);
    grid->addWidget(new QLabel("S/N", this), 2, 0);
    grid->addWidget(lblSN, 2, 1);
    grid->addWidget(new QLabel("Series Range", this), 3, 0);
    grid->addWidget(txtSeries, 3, 1);
    grid->addWidget(new QLabel("PM code", this), 3, 2);
    grid->addWidget(lblZcode, 3, 3);
    grid->addWidget(lstSeries, 4, 1, 1, 3);
    grid->addWidget(cmdExit, 5, 3);
    grid->setRowStretch(4, 1);

    cboMFR->installEventFilter(this);
    // The combo's line edit receives the typed keys, so it is filtered too; focus changes are
    // acted on only for the combo itself.
    cboMFR->lineEdit()->installEventFilter(this);
    XwSupprt::AttachTypeAhead(cboMFR, &m_remembered);
    txtSeries->installEventFilter(this);
    connect(cboMFR, &QComboBox::activated, this, [this] {
        // Remembered so that cboMFR_LostFocus writes the chosen brand back into the edit text
        // before looking up its make code.
        m_remembered = cboMFR->currentText();
        // On, as Tab would, once the list has closed and given the focus back.
        QTimer::singleShot(0, this, [this] { txtSeries->setFocus(Qt::TabFocusReason); });
    });
    // The row index is passed so that lstSeries_Click can also be called with a row that has no
    // item, which it ignores.
    connect(lstSeries, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { lstSeries_Click(lstSeries->row(item)); });
    connect(cmdExit, &QPushButton::clicked, this, &frmPMSeries::cmdExit_Click);
}

void frmPMSeries::Form_Load()
{
    // The window covers the frame exactly.
    if (QMdiArea* area = XwWindows::mdiArea())
        setGeometry(area->window()->geometry());
    // On a read error the error box is shown and the combo stays empty; otherwise brand names are
    // added in the order returned.
    if (const auto brands = forms::readOrShowDbError([] { return PMLookups::brandNames(Xwdeclr::DbConnection()); }, kErrorBox))
        for (int r = 0; r < brands->rowCount(); ++r)
            cboMFR->addItem(brands->value(r, db::tblbrand::BrandName).toString());
    // No brand is preselected: the box stays blank until a Called… method or the person sets one.
    cboMFR->setCurrentIndex(-1);
}

void frmPMSeries::CalledByTruckDataForm(const QString& brandName, const QString& model)
{
    // The truck-data window keeps its own record, so no truck pointer is held; cmdExit_Click hands
    // the code back through TruckDataLink.
    m_mode = TruckDataForm;
    m_truck = nullptr;
    // Remembered so that leaving the brand box restores this brand even if the type-ahead changed
    // the text.
    m_remembered = brandName;
    showBrand(brandName);
    lblModel->setText(model);
    lblSN->setText(Xwdeclr::TruckSerial);
    cboMFR->hidePopup();
}

void frmPMSeries::CalledByBudgetPMscan(db::RecordSet* truck)
{
    namespace t = db::tbltruck;
    m_mode = BudgetChain;
    // The pointer is stored and written through at exit, so the record must stay alive until
    // cmdExit_Click has run.
    m_truck = truck;
    // The brand used when the truck has no brand code or no brand row matches it.
    QString brand = QStringLiteral("TORVAN");
    const QVariant code = truck->value(t::BrandID);
    if (!code.isNull()) {
        const db::RecordSet rows = clsBrandFetcher(Xwdeclr::DbConnection()).GetByCode(code.toString());
        if (!rows.isEmpty())
            brand = rows.value(0, db::tblbrand::BrandName).toString();
    }
    m_remembered = brand;
    showBrand(brand);
    lblModel->setText(truck->text(t::ModelNo));
    lblSN->setText(truck->text(t::SerialNumber));
}

void frmPMSeries::showBrand(const QString& brand)
{
    // The list's own entry, so that the dropped list starts on it.
    const int i = cboMFR->findText(brand.trimmed(), Qt::MatchFixedString);
    if (i >= 0)
        cboMFR->setCurrentIndex(i);
    else
        cboMFR->setEditText(brand);
}

QString frmPMSeries::GenerateMissingZcode()
{
    // A missing or non-numeric setting reads as 0, so the first code drawn is number 1.
    const int last = XwSettings::get(XwSettings::MissingZcode).toInt();
    if (last >= kLastSubstitute) {
        // Past its last value the counter would hand out codes already given to other trucks.
        platform::msgBox("Every substitute PM code of this installation has been used.\n"
                         "Enter the truck's series code by hand.",
                         platform::Buttons::Ok, platform::Icon::Exclamation, "Missing Data");
        return {};
    }
    const int n = last + 1;
    // Saved before the code is returned, so the counter advances even when the code is never
    // stored on a truck.
    XwSettings::save(XwSettings::MissingZcode, QString::number(n));
    // The low three digits, zero-padded, are followed by a letter counted from 'A' by thousands: n
    // = 1 gives "001A", n = 1234 gives "234B".
    return QStringLiteral("%1").arg(n % 1000, 3, 10, QChar('0')) + QChar(65 + n / 1000);
}

void frmPMSeries::Form_Activate()
{
    cboMFR->setFocus(Qt::OtherFocusReason);
}

void frmPMSeries::cboMFR_GotFocus()
{
    // Cleared so that a brand whose make code is not found does not keep the previous maker's code
    // for the series lookup.
    m_makeCode.clear();
    // Dropped once the focus has settled; a list opened while another closes keeps the mouse.
    QTimer::singleShot(0, this, [this] {
        if (cboMFR->hasFocus() && !cboMFR->view()->isVisible())
            Xwdeclr::DropDownCombo(cboMFR);
    });
}

void frmPMSeries::cboMFR_LostFocus()
{
    // The remembered brand overrides the edit text, then is cleared so that a later focus loss
    // without a new choice keeps the typed text.
    if (!m_remembered.isEmpty())
        cboMFR->setEditText(m_remembered);
    m_remembered.clear();
    const auto code = forms::readOrShowDbError(
        [&] { return PMLookups::makeCodeOf(Xwdeclr::DbConnection(), cboMFR->currentText().trimmed()); }, kErrorBox);
    // A failed or empty lookup leaves m_makeCode empty, as cboMFR_GotFocus cleared it.
    if (code && code->isValid())
        m_makeCode = code->toString();
}

void frmPMSeries::txtSeries_GotFocus()
{
    // Refilled on each entry, so a changed brand shows its own models.
    lstSeries->show();
    lstSeries->clear();
    const auto read =
        forms::readOrShowDbError([&] { return PMLookups::seriesCodes(Xwdeclr::DbConnection(), m_makeCode); }, kErrorBox);
    // On a read error the list is left empty and no substitute code is drawn.
    if (!read)
        return;
    const db::RecordSet& rows = *read;
    // Each such entry into the field with no series rows draws a new counter value.
    if (rows.isEmpty()) {
        platform::msgBox("A Zcode can not be located for a truck from this manufacturer\n"
                         "A generic number will be generated",
                         platform::Buttons::Ok, platform::Icon::Information, "Missing Data");
        lblZcode->setText(GenerateMissingZcode());
        return;
    }
    for (int r = 0; r < rows.rowCount(); ++r)
        lstSeries->addItem(rows.value(r, db::zcode::ModelDesignation).toString() + '\t'
                           + rows.value(r, db::zcode::PMcode).toString());
}

void frmPMSeries::txtSeries_KeyUp(int keyCode)
{
    // Only keys from Qt::Key_0 to Qt::Key_Z (digits, capitals and a few signs between) search;
    // Backspace, Delete and arrows fall outside, so removing characters does not complete the text
    // again.
    if (keyCode < 48 || keyCode > 90)
        return;
    // Painting is paused while the text and selection are rewritten, so the in-between text is
    // never shown.
    txtSeries->setUpdatesEnabled(false);
    // The typed prefix is the text before the selection, because a completion selects the part it
    // added; with no selection the whole text counts.
    const QString typed = txtSeries->text().left(txtSeries->hasSelectedText() ? txtSeries->selectionStart()
                                                                               : txtSeries->text().size());
    int found = -1;
    // An empty prefix matches nothing, so emptying the field also clears the code label.
    for (int i = 0; i < lstSeries->count() && !typed.isEmpty(); ++i)
        if (lstSeries->item(i)->text().startsWith(typed, Qt::CaseInsensitive)) {
            found = i;
            break;
        }
    if (found < 0) {
        lblZcode->clear();
    } else {
        QListWidgetItem* item = lstSeries->item(found);
        lstSeries->setCurrentItem(item);
        lstSeries->scrollToItem(item, QAbstractItemView::PositionAtTop);
        const QString model = modelPart(item->text());
        txtSeries->setText(model);
        lblZcode->setText(codePart(item->text()));
        // E.g. typing "h2" against "H25\tXYZ" matches case-insensitively, sets the text to "H25"
        // and the code to "XYZ", and selects from 2 for length 1, so the next key replaces the
        // completed part.
        txtSeries->setSelection(int(typed.size()), int(model.size() - typed.size()));
    }
    txtSeries->setUpdatesEnabled(true);
    // An emptied field drops the list's selection and scrolls it back to the start.
    if (txtSeries->text().isEmpty()) {
        lstSeries->clearSelection();
        lstSeries->scrollToTop();
    }
}

void frmPMSeries::lstSeries_Click(int row)
{
    // A row without an item, such as -1, does nothing.
    QListWidgetItem* item = lstSeries->item(row);
    if (!item)
        return;
    txtSeries->setText(modelPart(item->text()));
    lblZcode->setText(codePart(item->text()));
}

void frmPMSeries::cmdExit_Click()
{
    // The truck window receives the label text even when it is empty, and only if that window is
    // loaded.
    if (m_mode == TruckDataForm) {
        if (auto* truckWindow = dynamic_cast<TruckDataLink*>(XwWindows::loaded(XwWindows::Window::frmTruckData)))
            truckWindow->SetSeriesCode(lblZcode->text());
    } else if (m_mode == BudgetChain && m_truck && !lblZcode->text().isEmpty()) {
        // The budget chain takes a code only when one is shown; an empty label leaves the truck's
        // series code untouched.
        m_truck->setValue(db::tbltruck::PMSeriesCode, lblZcode->text());
        // A failed save returns before accept(), so the selector stays open for another try.
        if (!forms::saveOrShowFailure([this] { return CustomerTrucks::save(*m_truck); }, forms::Guarded::Truck,
                                      CustomerTrucks::saveErrorBox()))
            return;
        // The chain that called goes on with the saved record; it picks the truck again itself.
    }
    // In NotCalled mode Exit just closes.
    accept();
}

bool frmPMSeries::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are handled for both the combo and its line edit, whichever has the keyboard.
    const bool combo = watched == cboMFR || watched == cboMFR->lineEdit();
    if (event->type() == QEvent::FocusIn) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Focus returning from the combo's own popup is not a new entry; reacting to it would drop
        // the list again as it closes.
        if (watched == cboMFR && fe->reason() != Qt::PopupFocusReason)
            cboMFR_GotFocus();
        // Its message box hands the focus back: no new search and message then.
        else if (watched == txtSeries && Xwdeclr::FocusMovedByPerson(event))
            txtSeries_GotFocus();
    } else if (event->type() == QEvent::FocusOut) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Losing focus to the popup or to another window is not leaving the box, so no make-code
        // lookup happens then.
        if (watched == cboMFR && fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason)
            cboMFR_LostFocus();
    } else if (event->type() == QEvent::KeyPress && combo) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            // Enter moves to the series field as Tab would, and is swallowed so the dialog does
            // not act on it.
            txtSeries->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Brands are typed in capitals.
        const QString text = ke->text();
        if (!text.isEmpty() && text.at(0).isLetter() && text != text.toUpper()) {
            // A lower-case key is resent as the same key with upper-case text and the original is
            // consumed; capitals, digits and other keys pass unchanged.
            QKeyEvent upper(QEvent::KeyPress, ke->key(), ke->modifiers(), text.toUpper());
            QCoreApplication::sendEvent(watched, &upper);
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == txtSeries) {
        // Key release, not press, drives completion, so the field already holds the typed
        // character.
        txtSeries_KeyUp(static_cast<QKeyEvent*>(event)->key());
    }
    return QDialog::eventFilter(watched, event);
}

void frmPMSeries::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the Exit path, so the shown code is still handed back rather than the
        // dialog being rejected.
        cmdExit_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPMSeries::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the brand box each time the dialog is shown, which runs cboMFR_GotFocus
    // through the filter.
    Form_Activate();
}

void frmPMSeries::mouseDoubleClickEvent(QMouseEvent* event)
{
    XwSupprt::OfferScreenPrint(this, event);
}
