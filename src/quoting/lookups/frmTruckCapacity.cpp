/*
 * Shows the fluid capacities of one truck model. On load, the model box is filled from the
 * capacity store. Picking a model from its list, or leaving the box by Tab, Backtab or the mouse,
 * reads that model's rows into the grid. The grid stays hidden, but keeps its space, until a model
 * with rows is shown. The event filter drops the box's list open whenever the box gains focus
 * other than back from its own popup, and both display paths end with the focus on EXIT.
 */
#include "frmTruckCapacity.h"

#include "LookupGrids.h"
#include "XwFormat.h"
#include "XwSupprt.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/PMCapTable.h"
#include "FluidCapacityStore.h"
#include "forms/DbErrorBox.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QAbstractItemView>
#include <QVBoxLayout>

namespace c = db::pmcap;

frmTruckCapacity::frmTruckCapacity(QWidget* parent)
    : XwChildWindow("frmTruckCapacity", " Torvan Lift Truck Fluid Capacities ", parent)
{
    lblTorvan = new QLabel(" TORVAN", this);
    lblTorvan->setObjectName("lblTorvan");
    QFont big = lblTorvan->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    lblTorvan->setFont(big);
    cboModel = new QComboBox(this);
    cboModel->setObjectName("cboModel");
    cboModel->setEditable(true);
    cboModel->setInsertPolicy(QComboBox::NoInsert);
    XwSupprt::AttachTypeAhead(cboModel, &m_typeAhead);
    cboModel->setMinimumContentsLength(16);
    const Qt::Alignment centred = Qt::AlignCenter;
    // Widths and alignments pair by position with the four captions, and DisplayTorvanCapacities
    // fills them from fields 0 to 3 of each capacity row in that same order.
    grdCapacity = LookupGrids::textList(this, "grdCapacity", {"Series", "Fluid Description", "Qty", "Measure"},
                                        {1000, 5800, 1000, 1000},
                                        {centred, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter, centred});
    grdCapacity->hide();
    QSizePolicy keep = grdCapacity->sizePolicy();
    keep.setRetainSizeWhenHidden(true); // the window keeps its shape until a model is shown
    grdCapacity->setSizePolicy(keep);
    cmdExit = namedButton("cmdExit", "E&XIT");
    connect(cmdExit, &QPushButton::clicked, this, &frmTruckCapacity::closeWindow);
    // m_typeAhead, which the box's type-ahead was attached to, is set to the entry picked, so the
    // two do not disagree.
    connect(cboModel, &QComboBox::activated, this, [this](int index) {
        m_typeAhead = cboModel->itemText(index);
        // A choice moves on, out of the box: that shows the capacities.
        if (LookupGrids::choiceAtCombo(cboModel))
            DisplayTorvanCapacities();
    });
    // A click only marks the row and sends the focus to EXIT; nothing is read again.
    connect(grdCapacity, &QTableView::clicked, this, [this](const QModelIndex& index) {
        LookupGrids::markRow(grdCapacity, index.row());
        cmdExit->setFocus();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(lblTorvan);
    top->addWidget(new QLabel("Model:", this));
    top->addWidget(cboModel);
    top->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(grdCapacity, 1);
    main->addLayout(buttonRow({cmdExit}));
    watchBoxes();
}

void frmTruckCapacity::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    GetTorvanTruckModels();
}

void frmTruckCapacity::GetTorvanTruckModels()
{
    const auto read = forms::readOrShowDbError([] { return FluidCapacityStore::models(Xwdeclr::DbConnection()); });
    if (!read)
        return;
    const db::RecordSet& rs = *read;
    // An empty model list is reported and leaves the box as it was.
    if (rs.isEmpty()) {
        platform::msgBox("Torvan truck models not located in PM Capacity database", platform::Buttons::Ok,
                         platform::Icon::Critical, "Database Error");
        return;
    }
    // Clearing first keeps a second load from doubling the list; index -1 and an empty edit text
    // leave no model chosen, so nothing is displayed until the clerk picks one.
    cboModel->clear();
    for (int r = 0; r < rs.rowCount(); ++r)
        cboModel->addItem(rs.value(r, c::Model).toString());
    cboModel->setCurrentIndex(-1);
    cboModel->setEditText(QString());
}

void frmTruckCapacity::DisplayTorvanCapacities()
{
    // The rows are read for whatever text the box holds, typed or chosen, so a name not in the
    // list simply gives no rows.
    const auto read = forms::readOrShowDbError(
        [&] { return FluidCapacityStore::capacities(Xwdeclr::DbConnection(), cboModel->currentText()); });
    if (!read)
        return;
    const db::RecordSet& rs = *read;
    // No rows leave the grid as it was, hidden or still showing the previous model, but the focus
    // still moves to EXIT.
    if (!rs.isEmpty()) {
        QList<QStringList> rows;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < 4; ++f)
                cells << XwFormat::fieldText(rs.row(r).value(f));
            rows << cells;
        }
        LookupGrids::setRows(grdCapacity, rows);
        grdCapacity->show();
        grdCapacity->raise();
    }
    cmdExit->setFocus();
}

bool frmTruckCapacity::eventFilter(QObject* watched, QEvent* event)
{
    // A focus gained back from the box's own popup is skipped, or else closing the list would open
    // it again.
    if (watched == cboModel && event->type() == QEvent::FocusIn
               && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        Xwdeclr::DropDownCombo(cboModel);
    } else if (watched == cboModel && event->type() == QEvent::FocusOut && !cboModel->view()->isVisible()) {
        // Leaving the box by Tab, Enter (which moves on as Tab) or the mouse shows the model's
        // capacities; its own list opening or another window coming up does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            DisplayTorvanCapacities();
    }
    // The base filter still sees every event after this one has acted on it.
    return XwChildWindow::eventFilter(watched, event);
}
