#include "DealerPartsEditor.h"

#include "platform/Twips.h"
#include "Xwdeclr.h"
#include "XwVersion.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "frmXwMDI.h"
#include "platform/ColumnStretch.h"
#include "platform/MessageBoxes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

// Editors of the grid: the maker codes as an editable drop-down list in the MFR column, text
// boxes of the column's length elsewhere; letters are upper case but in the description.
class ItemDelegate : public QStyledItemDelegate
{
public:
    ItemDelegate(const QStringList* makers, QObject* parent) : QStyledItemDelegate(parent), m_makers(makers) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int col = index.column();
        QLineEdit* edit = nullptr;
        QWidget* editor = nullptr;
        if (col == DealerPartsModel::Mfr) {
            auto* combo = new QComboBox(parent);
            combo->setObjectName("sslMFR");
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(*m_makers);
            edit = combo->lineEdit();
            editor = combo;
        } else {
            edit = new QLineEdit(parent);
            editor = edit;
        }
        if (const int longest = DealerPartsModel::maxLength(col); longest > 0)
            edit->setMaxLength(longest);
        if (col == DealerPartsModel::Price) {
            edit->setAlignment(Qt::AlignRight);
            Xwdeclr::InstallKeyFilter(edit, "G");
        } else if (col != DealerPartsModel::Descrip) {
            Xwdeclr::InstallKeyFilter(editor, "1");
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setEditText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentText());
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            model->setData(index, edit->text());
    }

private:
    const QStringList* m_makers;
};

// Tab from the last column goes on to the next row, as in a bound grid: the row left is written
// first, so that a new item gets the empty row below it to go on to.
class ItemGrid : public QTableView
{
public:
    using QTableView::QTableView;
    std::function<bool(int row)> leaveRow;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex current = currentIndex();
        if (action == MoveNext && current.isValid() && current.column() == DealerPartsModel::Price) {
            const int row = current.row();
            // A row the database refused keeps the cursor.
            if (leaveRow && !leaveRow(row))
                return currentIndex();
            return model()->index(std::min(row + 1, model()->rowCount() - 1), 0);
        }
        return QTableView::moveCursor(action, modifiers);
    }
};

} // namespace

DealerPartsEditor::DealerPartsEditor(Setup setup, QWidget* parent)
    : XwChildWindow(setup.name, setup.caption, parent), m_setup(std::move(setup))
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    for (int i = 0; i < 2; ++i) {
        lblInfo[size_t(i)] = new QLabel(this);
        lblInfo[size_t(i)]->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
    }
    QFont heading = lblInfo[0]->font();
    heading.setPointSizeF(13.5);
    heading.setBold(true);
    lblInfo[0]->setFont(heading);
    lblInfo[1]->setText("  Changes made on this display are written to the database");
    lblInfo[1]->setStyleSheet("background-color: yellow; border: 1px solid black; padding: 3px;");
    auto* grid = new ItemGrid(this);
    grid->leaveRow = [this](int row) { return LeaveRow(row); };
    ssgPMparts = grid;
    ssgPMparts->setObjectName("ssgPMparts");
    m_model = new DealerPartsModel(m_setup.table, this);
    ssgPMparts->setModel(m_model);
    ssgPMparts->setItemDelegate(new ItemDelegate(&m_makers, ssgPMparts));
    // Typing, F2 or a click on the marked cell edits; moving about does not.
    ssgPMparts->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    ssgPMparts->setSelectionMode(QAbstractItemView::SingleSelection);
    ssgPMparts->verticalHeader()->setDefaultSectionSize(ssgPMparts->fontMetrics().height() + 6);
    ssgPMparts->viewport()->installEventFilter(this);
    connect(ssgPMparts->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) {
                if (previous.isValid())
                    LeaveRow(previous.row());
            });
    cmdExit = namedButton("cmdExit", "E&XIT");
    connect(cmdExit, &QPushButton::clicked, this, &DealerPartsEditor::cmdExit_Click);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(30);
    connect(Timer1, &QTimer::timeout, this, &DealerPartsEditor::Timer1_Timer);
    connect(ssgPMparts, &QAbstractItemView::clicked, Timer1, qOverload<>(&QTimer::start));

    auto* main = new QVBoxLayout(this);
    main->addWidget(lblInfo[0], 0, Qt::AlignHCenter);
    main->addWidget(ssgPMparts, 1);
    main->addWidget(lblInfo[1], 0, Qt::AlignHCenter);
    main->addLayout(buttonRow({cmdExit}));
    watchBoxes();
}

void DealerPartsEditor::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    lblInfo[0]->setText(m_setup.heading);
    if (frmXwMDI* frame = frmXwMDI::instance()) {
        m_frameCaptionBefore = frame->windowTitle();
        frame->setWindowTitle(XwVersion::ProductName + " ( " + m_setup.frameCaption + " )");
    }
    SetupGrid();
}

void DealerPartsEditor::SetupGrid()
{
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    try {
        m_makers.clear();
        m_makers = DealerPartsModel::makerCodes(conn);
        m_model->reload(conn);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
    for (int c = 0; c < 4; ++c)
        ssgPMparts->setColumnWidth(c, Twips::columnWidthTwips(ssgPMparts, m_setup.widths[size_t(c)]));
    ssgPMparts->setColumnHidden(DealerPartsModel::Version, true);
    platform::stretchColumn(ssgPMparts, DealerPartsModel::Descrip);
}

bool DealerPartsEditor::LeaveRow(int row)
{
    if (!m_model->isDirty(row))
        return true;
    // Writing may read the rows again; the view must not go on from a row that moved.
    const QModelIndex current = ssgPMparts->currentIndex();
    int column = current.isValid() ? current.column() : 0;
    const int currentRow = current.isValid() ? current.row() : -1;
    const int rowsBefore = m_model->rowCount();
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    bool ok = false;
    try {
        const DealerPartsModel::Commit commit = m_model->commitRow(conn, row);
        ok = commit == DealerPartsModel::Commit::Written;
        if (commit == DealerPartsModel::Commit::ChangedMeanwhile) {
            rowsChangedMeanwhile(conn);
        } else if (commit == DealerPartsModel::Commit::PriceRefused) {
            // As the job windows' grids tell of a cell their SAVE refuses; the cell keeps the text.
            platform::msgBox(QStringLiteral("%1, row %2: the price \"%3\" is not a number.")
                                 .arg(m_setup.heading)
                                 .arg(row + 1)
                                 .arg(m_model->refusedPrice(row).trimmed()),
                             platform::Buttons::Ok, platform::Icon::Exclamation);
            column = DealerPartsModel::Price;
        }
    } catch (const db::DbError& e) {
        // Refused: the row stays as typed, to be corrected or written again.
        forms::showDbError(e);
    }
    if (ok)
        m_closeRefused = false;
    if (!ok && m_model->isDirty(row))
        // Refused: back to the row as typed, for the clerk to correct or leave again.
        ssgPMparts->setCurrentIndex(m_model->index(row, column));
    else if (!ok || m_model->rowCount() < rowsBefore)
        ssgPMparts->setCurrentIndex(m_model->index(std::min(std::max(currentRow, 0), m_model->rowCount() - 1), column));
    return ok;
}

void DealerPartsEditor::DeleteRow(int row)
{
    if (row < 0 || row >= m_model->storedCount())
        return;
    const QString part = m_model->index(row, DealerPartsModel::PartNum).data().toString();
    if (platform::msgBox(m_setup.deleteQuestion + part + "?", platform::Buttons::YesNo, platform::Icon::Question, {}, 1)
        != platform::Answer::Yes)
        return;
    // An edit still open on the grid ends first, with the row it belongs to.
    const int column = std::max(0, ssgPMparts->currentIndex().column());
    ssgPMparts->setCurrentIndex(QModelIndex());
    if (row < m_model->storedCount() && m_model->index(row, DealerPartsModel::PartNum).data().toString() == part) {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        try {
            if (!m_model->deleteRow(conn, row))
                rowsChangedMeanwhile(conn);
        } catch (const db::DbError& e) {
            forms::showDbError(e);
            m_model->reload(conn);
        }
    }
    ssgPMparts->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), column));
}

void DealerPartsEditor::rowsChangedMeanwhile(const QSqlDatabase& conn)
{
    forms::showConflict(forms::Guarded::DealerParts);
    m_model->reload(conn);
}

QComboBox* DealerPartsEditor::openMfrList() const
{
    auto* combo = ssgPMparts->findChild<QComboBox*>("sslMFR");
    return combo && combo->view()->isVisible() ? combo : nullptr;
}

void DealerPartsEditor::Timer1_Timer()
{
    Timer1->stop();
    const QModelIndex current = ssgPMparts->currentIndex();
    if (!current.isValid() || current.column() != DealerPartsModel::Mfr || openMfrList())
        return;
    ssgPMparts->edit(current);
    if (auto* combo = ssgPMparts->findChild<QComboBox*>("sslMFR"))
        Xwdeclr::DropDownCombo(combo);
}

void DealerPartsEditor::cmdExit_Click()
{
    closeWindow();
}

void DealerPartsEditor::escapePressed()
{
    if (QComboBox* list = openMfrList()) {
        list->hidePopup();
        return;
    }
    cmdExit_Click();
}

bool DealerPartsEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab && (watched == ssgPMparts || ssgPMparts->isAncestorOf(qobject_cast<QWidget*>(watched))))
            Timer1->start();
        // Keys of an open editor go to the editor: one that reaches the grid deletes its row.
        if (key == Qt::Key_Delete && watched == ssgPMparts) {
            DeleteRow(ssgPMparts->currentIndex().row());
            return true;
        }
    }
    return XwChildWindow::eventFilter(watched, event);
}

void DealerPartsEditor::closeEvent(QCloseEvent* event)
{
    // Leaving the window leaves the row too, with what is still being typed. A row the database
    // refused keeps the window open once, for the clerk to see it; closing again lets it go.
    const int row = ssgPMparts->currentIndex().row();
    ssgPMparts->setCurrentIndex(QModelIndex());
    if (m_model->isDirty(row) && !m_closeRefused) {
        m_closeRefused = true;
        event->ignore();
        return;
    }
    XwChildWindow::closeEvent(event);
    // The editor's name in the frame's caption goes with it, unless another window has put its
    // own there since.
    frmXwMDI* frame = frmXwMDI::instance();
    if (event->isAccepted() && frame && !m_frameCaptionBefore.isNull()
        && frame->windowTitle() == XwVersion::ProductName + " ( " + m_setup.frameCaption + " )")
        frame->setWindowTitle(m_frameCaptionBefore);
}
