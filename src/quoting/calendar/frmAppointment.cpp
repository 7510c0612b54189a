/*
 * Shows the personal appointment book as a grid over AppointmentsModel. Every edit there is
 * written to the database as it is made. AppointmentDelegate edits the time and type cells through
 * drop-down lists and refuses bad text on Enter or Tab. The menus switch between the Today and All
 * views, read the rows again, copy birthdays, delete old records and open the weekly scheduler. A
 * panel that replaces the grid deletes scheduled series. Failed writes come back through the
 * model's writeFailed signal. Timer1 and the list-open flag let a click or Tab on a time or type
 * cell open its list.
 */
#include "frmAppointment.h"

#include "AppointmentData.h"
#include "AppointmentLists.h"
#include "AppointmentsModel.h"
#include "ContextIDs.h"
#include "platform/Twips.h"
#include "WaitCursor.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "links/F1CalLink.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Help context while the grid is shown; EnableMenuBar switches to kHelpSeriesDeletion while the
// series deletion panel is shown.
constexpr int kHelpBook = 4380;

// What a cell cannot take, said at once.
void tellRefusal(const QString& why)
{
    // Shared by the delegate's check on Enter and Tab and by the model's refused signal, so both
    // kinds of refusal look the same.
    platform::msgBox(why, platform::Buttons::Ok, platform::Icon::Exclamation);
}
constexpr int kHelpSeriesDeletion = 4400;

// A drop-down list of the grid that tells when it opens and closes.
class DropList : public QComboBox
{
public:
    // opened receives true just before the popup shows, and false after it hides or when the list
    // is destroyed. This keeps the book's list-open flag from staying set after the editor goes
    // away with its popup still open.
    DropList(QWidget* parent, std::function<void(bool)> opened)
        : QComboBox(parent)
        , m_opened(std::move(opened))
    {
    }
    ~DropList() override { m_opened(false); }
    void showPopup() override
    {
        m_opened(true);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        m_opened(false);
    }

private:
    std::function<void(bool)> m_opened;
};

} // namespace

// The time and type columns edit through drop-down lists; the others as text.
class AppointmentDelegate : public QStyledItemDelegate
{
public:
    // Parented to the book, which it keeps so each drop-down list can report opening and closing
    // through setListOpen.
    explicit AppointmentDelegate(frmAppointment* book)
        : QStyledItemDelegate(book)
        , m_book(book)
    {
    }

    // Text columns get the default editor, limited to 255 characters for notes and 10 for the
    // other text columns. Time and type get a DropList.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int col = index.column();
        if (col != AppointmentsModel::TimeColumn && col != AppointmentsModel::TypeColumn) {
            QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto* line = qobject_cast<QLineEdit*>(editor))
                line->setMaxLength(col == AppointmentsModel::NotesColumn ? 255 : 10);
            // The event filter sees only the editor widget, so the column is stored on the editor
            // to tell refusal() which rules apply.
            editor->setProperty(kColumn, col);
            return editor;
        }
        frmAppointment* book = m_book;
        auto* list = new DropList(parent, [book](bool open) { book->setListOpen(open); });
        if (col == AppointmentsModel::TimeColumn) {
            list->setObjectName("sslTime2");
            list->addItems(AppointmentLists::times());
            // A scrolling list of a dozen times rather than all 96 at once.
            list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
            list->setMaxVisibleItems(12);
        } else {
            list->setObjectName("sslType2");
            // Each row pairs a type's code (its index t) with its name. The combo shows model
            // column 0, so the text it commits is the code, not the name.
            auto* types = new QStandardItemModel(0, 2, list);
            types->setHorizontalHeaderLabels({"Code", "Description"});
            const QStringList names = AppointmentLists::typeNames();
            for (int t = 0; t < names.size(); ++t)
                types->appendRow({new QStandardItem(QString::number(t)), new QStandardItem(names[t])});
            // A table view as the popup shows both code and description, while the closed combo
            // shows only the code.
            auto* view = new QTableView(list);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->verticalHeader()->hide();
            list->setModel(types);
            list->setView(view);
            view->setWordWrap(false);
            view->setColumnWidth(0, Twips::columnWidthTwips(view, 600));
            view->setColumnWidth(1, Twips::columnWidthTwips(view, 2200));
            view->setMinimumWidth(Twips::toPixelsX(3100));
        }
        // Choosing an item commits it and closes the editor at once. createEditor is const, but
        // the delegate's signals are not, hence the const_cast.
        QObject::connect(list, &QComboBox::activated, list, [this, list] {
            auto* self = const_cast<AppointmentDelegate*>(this);
            emit self->commitData(list);
            emit self->closeEditor(list);
        });
        return list;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // An empty cell chooses nothing, so that leaving the list writes nothing.
            list->setCurrentIndex(list->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // Writes only when the choice differs from the cell, so opening and closing a list
            // without changing it sends nothing to the database.
            if (list->currentText() != index.data(Qt::EditRole).toString())
                model->setData(index, list->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    // A text the cell cannot take is refused as it is handed over (Enter, Tab): the book says what
    // is wrong and the cell stays in editing with the text as typed.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Only text editors are checked; drop-down lists pass straight to the base filter.
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (!editor)
            return QStyledItemDelegate::eventFilter(object, event);
        // The message box takes the editor's focus: that hands nothing over.
        if (m_telling && event->type() == QEvent::FocusOut)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // These keys hand the text over. The text is checked before the base filter commits
            // it, and returning true swallows the key, so the editor stays open.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                const QString why = AppointmentsModel::refusal(editor->property(kColumn).toInt(), editor->text());
                if (!why.isEmpty()) {
                    // The flag covers the message box's stay, so the FocusOut it causes is
                    // ignored. Afterwards focus and a full selection go back to the editor so the
                    // text can be typed again.
                    m_telling = true;
                    tellRefusal(why);
                    m_telling = false;
                    editor->setFocus(Qt::OtherFocusReason);
                    editor->selectAll();
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    static constexpr const char* kColumn = "appointmentColumn";
    frmAppointment* m_book;
    bool m_telling = false;
};

// Builds the heading, the grid, the hidden series deletion panel, the exit button, Timer1 and the
// menus, then connects them. The model is created before the grid that shows it.
frmAppointment::frmAppointment(QWidget* parent)
    : XwChildWindow("frmAppointment", " Personal Appointments ", parent)
{

    auto* heading = new QLabel(" Personal Appointments", this);
    heading->setObjectName("lblInfo");
    heading->setProperty("index", 0);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    lblDate = new QLabel(this);
    lblDate->setObjectName("lblDate");
    lblDate->setFont(big);
    auto* note = new QLabel("  Changes made on this display are written to the database", this);
    note->setObjectName("lblInfo");
    note->setProperty("index", 1);
    lblInfo << heading << note;

    m_model = new AppointmentsModel(this);
    ssgAppointments2 = new QTableView(this);
    ssgAppointments2->setObjectName("ssgAppointments2");
    ssgAppointments2->setModel(m_model);
    ssgAppointments2->setItemDelegate(new AppointmentDelegate(this));
    // Any key typed on a cell starts editing it, as a double-click or the edit key does.
    ssgAppointments2->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed);
    ssgAppointments2->verticalHeader()->setDefaultSectionSize(ssgAppointments2->fontMetrics().height() + 8);
    ssgAppointments2->horizontalHeader()->setStretchLastSection(true);

    // The deletion panel shares the layout with the grid; DisplayScheduleDeleteWindow and
    // cmdCancel_Click show one and hide the other.
    picSchedDelete = new QFrame(this);
    picSchedDelete->setObjectName("picSchedDelete");
    picSchedDelete->setFrameShape(QFrame::Box);
    auto* panelHeading = new QLabel("Select the Appointment Description to Delete", picSchedDelete);
    lstAppt = new QListWidget(picSchedDelete);
    lstAppt->setObjectName("lstAppt");
    forms::ListKeys::readOnly(lstAppt);
    cmdDelAll = namedButton("cmdDelAll", "&Delete All", picSchedDelete);
    cmdDelNew = namedButton("cmdDelNew", "Delete &Newer", picSchedDelete);
    cmdCancel = namedButton("cmdCancel", "&Cancel", picSchedDelete);
    // The delete buttons stay off until an entry is selected in lstAppt.
    cmdDelAll->setEnabled(false);
    cmdDelNew->setEnabled(false);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addWidget(cmdDelAll);
    panelButtons->addWidget(cmdDelNew);
    panelButtons->addStretch(1);
    panelButtons->addWidget(cmdCancel);
    auto* panel = new QVBoxLayout(picSchedDelete);
    panel->addWidget(panelHeading);
    panel->addWidget(lstAppt, 1);
    panel->addLayout(panelButtons);
    picSchedDelete->hide();

    cmdExit = namedButton("cmdExit", "E&XIT");
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Started by each click on the grid and by Tab. It fires once 30 ms later, after the click or
    // key has moved the current cell, and opens the list of a time or type cell.
    Timer1->setInterval(30);
    Timer1->setSingleShot(true);

    auto* top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch(1);
    top->addWidget(lblDate);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ssgAppointments2, 1);
    layout->addWidget(picSchedDelete, 1);
    layout->addLayout(bottom);

    mnuToday = commandMenu("mnuToday", "&Today    ", &frmAppointment::mnuToday_Click);
    mnuAll = commandMenu("mnuAll", "&All    ", &frmAppointment::mnuAll_Click);
    mnuSort = commandMenu("mnuSort", "&Sort Data     ", &frmAppointment::mnuSort_Click);
    mnuMaintenance = new QMenu("&Maintenance", this);
    mnuMaintenance->setObjectName("mnuMaintenance");
    mnuCopy = mnuMaintenance->addMenu("&Copy Records");
    mnuCopy->setObjectName("mnuCopy");
    mnuBirthday = mnuCopy->addAction("&Birthday/Anniv. into next year");
    mnuBirthday->setObjectName("mnuBirthday");
    mnuDelete = mnuMaintenance->addMenu("&Delete Records Older Than ");
    mnuDelete->setObjectName("mnuDelete");
    const QStringList entries = AppointmentLists::deletionEntries();
    // One action per deletion entry. Its position t is passed as the type to
    // DeleteDatabaseEntries, where type 0 asks an extra question.
    for (int t = 0; t < entries.size(); ++t) {
        QAction* a = mnuDelete->addAction(entries[t]);
        a->setObjectName("mnuDelType");
        a->setProperty("index", t);
        connect(a, &QAction::triggered, this, [this, t] { DeleteDatabaseEntries(t); });
        mnuDelType << a;
    }
    mnuMaintenance->addSeparator();
    mnuScheduler = mnuMaintenance->addAction("&Weekly Appointment Scheduler");
    mnuScheduler->setObjectName("mnuScheduler");
    mnuDelSched = mnuMaintenance->addAction("Delete &Scheduled Appointments");
    mnuDelSched->setObjectName("mnuDelSched");

    connect(mnuBirthday, &QAction::triggered, this, &frmAppointment::CopyBirthdayData);
    connect(mnuScheduler, &QAction::triggered, this, &frmAppointment::mnuScheduler_Click);
    connect(mnuDelSched, &QAction::triggered, this, &frmAppointment::DisplayScheduleDeleteWindow);
    connect(lstAppt, &QListWidget::itemSelectionChanged, this, &frmAppointment::lstAppt_Click);
    connect(cmdDelAll, &QPushButton::clicked, this, &frmAppointment::cmdDelAll_Click);
    connect(cmdDelNew, &QPushButton::clicked, this, &frmAppointment::cmdDelNew_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAppointment::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmAppointment::cmdExit_Click);
    connect(Timer1, &QTimer::timeout, this, &frmAppointment::Timer1_Timer);
    // A click only starts the timer; Timer1_Timer decides whether the clicked cell's list opens.
    connect(ssgAppointments2, &QTableView::clicked, Timer1, qOverload<>(&QTimer::start));
    connect(m_model, &AppointmentsModel::refused, this, &tellRefusal);
    connect(m_model, &AppointmentsModel::writeFailed, this, &frmAppointment::writeFailed);

    watchBoxes();
}

// Deferring by one event-loop turn lets the menu finish opening before it is hidden and the
// command runs. Otherwise an empty menu would stay open over the command's output.
QMenu* frmAppointment::commandMenu(const char* name, const QString& caption, void (frmAppointment::*slot)())
{
    // A menu-bar entry that acts at once: its menu stays empty and runs the command as it opens.
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(name);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, slot] {
        QTimer::singleShot(0, this, [this, menu, slot] {
            menu->hide();
            (this->*slot)();
        });
    });
    return menu;
}

QList<QMenu*> frmAppointment::frameMenus() const
{
    return {mnuToday, mnuAll, mnuSort, mnuMaintenance};
}

// Besides the label and the deletion menu's caption, the rows are read again only in the Today
// view. The model's date is invalid until the first read, so nothing is read before Form_Load.
// Database errors are shown here rather than thrown to the caller.
void frmAppointment::setSelectedDate(const QDate& day)
{
    m_selected = day;
    lblDate->setText(AppointmentLists::dateText(day));
    mnuDelete->setTitle("&Delete Records Older Than " + AppointmentLists::dateText(day));
    if (m_model->selectedDate().isValid() && !m_model->allView()) {
        try {
            AssignDataControl(false);
        } catch (const db::DbError& e) {
            forms::showDbError(e);
        }
    }
}

bool frmAppointment::allView() const
{
    return m_model->allView();
}

void frmAppointment::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, true);
    // A date set by the caller before loading is kept; otherwise the book opens on today.
    if (!m_selected.isValid())
        setSelectedDate(platform::clock().today());
    AssignDataControl(false);
}

// Throws db::DbError from setView; callers show it. The date label and date column appear only in
// the All view. Because the date column is hidden in the Today view, the first cell there is the
// time.
void frmAppointment::AssignDataControl(bool all)
{
    lblDate->setVisible(!all);
    m_model->setView(all, m_selected);
    SetupAppointmentGrid();
    if (ssgAppointments2->isVisible() && ssgAppointments2->isEnabled())
        ssgAppointments2->setFocus();
    ssgAppointments2->setCurrentIndex(m_model->index(0, all ? AppointmentsModel::DateColumn : AppointmentsModel::TimeColumn));
}

void frmAppointment::writeFailed(const AppointmentsModel::WriteFailure& failure)
{
    // A database error gives its numbered text; otherwise the row was changed or deleted
    // elsewhere, and the conflict text is used.
    const QString message = failure.error
                                ? forms::dbErrorText(*failure.error, forms::DbErrorForm::NumberDashDescription)
                                : forms::conflictText(forms::Guarded::Appointments);
    // The grid's editor is still handing over its text: neither a message box, which takes its
    // focus and makes it hand over again, nor a reset of its rows may come before it has let go.
    QTimer::singleShot(0, this, [this, message] {
        platform::msgBox(message);
        // Reading the rows again shows what the database holds after the refused write.
        reloadShowingFailure();
        backToTheGrid();
    });
}

void frmAppointment::reloadShowingFailure()
{
    try {
        m_model->reload();
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

// The model does not reread after deleting, so the rows are read again in every case, including a
// conflict or an error.
void frmAppointment::deleteRow(int row)
{
    try {
        if (!m_model->deleteAppointment(row))
            forms::showConflict(forms::Guarded::Appointments);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
    reloadShowingFailure();
}

void frmAppointment::backToTheGrid()
{
    // While the deletion panel replaces the grid, focus is left where it is.
    if (!ssgAppointments2->isVisible())
        return;
    ssgAppointments2->setFocus(Qt::OtherFocusReason);
    if (!ssgAppointments2->currentIndex().isValid())
        ssgAppointments2->setCurrentIndex(
            m_model->index(0, m_model->allView() ? AppointmentsModel::DateColumn : AppointmentsModel::TimeColumn));
}

void frmAppointment::SetupAppointmentGrid()
{
    const bool all = m_model->allView();
    ssgAppointments2->setColumnHidden(AppointmentsModel::DateColumn, !all);
    // The version column is never shown; the date column appears only in the All view.
    ssgAppointments2->setColumnHidden(AppointmentsModel::VersionColumn, true);
    ssgAppointments2->setColumnWidth(AppointmentsModel::DateColumn, Twips::columnWidthTwips(ssgAppointments2, 1600));
    ssgAppointments2->setColumnWidth(AppointmentsModel::TimeColumn, Twips::columnWidthTwips(ssgAppointments2, 1600));
    ssgAppointments2->setColumnWidth(AppointmentsModel::TypeColumn, Twips::columnWidthTwips(ssgAppointments2, 900));
    // The description takes the rest of the grid's width.
}

void frmAppointment::mnuToday_Click()
{
    try {
        AssignDataControl(false);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmAppointment::mnuAll_Click()
{
    try {
        AssignDataControl(true);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmAppointment::mnuSort_Click()
{
    try {
        m_model->reload();
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

// Passes this year from the program clock. Any database error gives one general message.
// Afterwards the All view is shown so the copies can be seen.
void frmAppointment::CopyBirthdayData()
{
    WaitCursor wait;
    try {
        AppointmentData::copyBirthdays(Xwdeclr::DbConnection(), platform::clock().today().year());
    } catch (const db::DbError&) {
        platform::msgBox("Unable to copy Birthday/Anniversary records");
    }
    mnuAll_Click();
}

void frmAppointment::DeleteDatabaseEntries(int type)
{
    // Type 0 (birthdays and anniversaries) asks an extra question before the general confirmation.
    if (type == 0
        && platform::msgBox("Birthdays and Anniversaries reoccur each year.\r\n\r\nAre you sure you want to delete the old entries?",
                            platform::Buttons::OkCancel, platform::Icon::Information, "Confirm Delete", 1)
               != platform::Answer::Ok)
        return;
    // Asked before the deletion starts, so that no rows stay locked while the user decides.
    if (platform::msgBox("Permanently delete these records?", platform::Buttons::OkCancel, platform::Icon::Information,
                         "Delete Records")
        != platform::Answer::Ok)
        return;
    try {
        // Deletes the chosen type's records older than the selected date, then rereads the current
        // view.
        AppointmentData::deleteOlder(Xwdeclr::DbConnection(), type, m_selected);
    } catch (const db::DbError&) {
        platform::msgBox("Unable to delete requested records");
    }
    mnuSort_Click();
}

void frmAppointment::mnuScheduler_Click()
{
    // Nothing is shown if the scheduler cannot be loaded as a SelectedDateLink. Either way the
    // book switches to the All view to show any new appointments.
    if (auto* scheduler = XwWindows::loadAs<SelectedDateLink>(XwWindows::Window::frmApptSchd)) {
        scheduler->setSelectedDate(m_selected);
        XwWindows::showModal(XwWindows::Window::frmApptSchd);
    }
    mnuAll_Click();
}

// Swaps the grid for the deletion panel and disables the menus and exit until Cancel. The list is
// cleared before filling, and the delete buttons wait for a selection.
void frmAppointment::DisplayScheduleDeleteWindow()
{
    picSchedDelete->show();
    ssgAppointments2->hide();
    EnableMenuBar(false);
    lstAppt->clear();
    cmdDelAll->setEnabled(false);
    cmdDelNew->setEnabled(false);
    try {
        lstAppt->addItems(AppointmentData::scheduledSeries(Xwdeclr::DbConnection()));
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmAppointment::EnableMenuBar(bool on)
{
    cmdExit->setEnabled(on);
    for (QMenu* m : {mnuToday, mnuAll, mnuSort, mnuMaintenance})
        m->menuAction()->setEnabled(on);
    // F1 follows the mode: book help with the menus on, series deletion help with them off.
    m_helpContext = on ? kHelpBook : kHelpSeriesDeletion;
}

void frmAppointment::lstAppt_Click()
{
    // itemSelectionChanged also fires when the selection is cleared, so the current item must
    // still be selected.
    const bool chosen = lstAppt->currentItem() && lstAppt->currentItem()->isSelected();
    cmdDelAll->setEnabled(chosen);
    cmdDelNew->setEnabled(chosen);
}

void frmAppointment::deleteSeries(bool newerOnly)
{
    const QListWidgetItem* item = lstAppt->currentItem();
    if (!item)
        return;
    cmdDelAll->setEnabled(false);
    cmdDelNew->setEnabled(false);
    try {
        // An invalid date deletes the whole series; Delete Newer passes the selected date.
        AppointmentData::deleteSeries(Xwdeclr::DbConnection(), item->text(), newerOnly ? m_selected : QDate());
    } catch (const db::DbError& e) {
        // On error the entry stays listed and both buttons stay off until the selection changes
        // again.
        forms::showDbError(e);
        return;
    }
    RemoveEntryFromListbox();
}

void frmAppointment::cmdDelAll_Click()
{
    deleteSeries(false);
}

void frmAppointment::cmdDelNew_Click()
{
    deleteSeries(true);
}

void frmAppointment::RemoveEntryFromListbox()
{
    // takeItem hands the item over, so it is deleted here. The current row is then cleared, so the
    // buttons wait for a new selection.
    delete lstAppt->takeItem(lstAppt->currentRow());
    lstAppt->setCurrentRow(-1);
    cmdDelAll->setEnabled(false);
    cmdDelNew->setEnabled(false);
}

void frmAppointment::cmdCancel_Click()
{
    // Restores the grid and menus, then shows the All view, where the deletions can be seen.
    picSchedDelete->hide();
    ssgAppointments2->show();
    EnableMenuBar(true);
    mnuAll_Click();
}

void frmAppointment::cmdExit_Click()
{
    closeWindow();
    // Back to the calendar the book was opened from, showing what changed.
    if (auto* calendar = dynamic_cast<F1CalLink*>(XwWindows::loaded(XwWindows::Window::frmF1Cal))) {
        calendar->RefreshCalendarDisplay();
        XwWindows::show(XwWindows::Window::frmF1Cal);
    }
}

QComboBox* frmAppointment::openList() const
{
    // The flag comes from DropList's callback. Among the grid's combo boxes, the open one is the
    // one whose popup view is visible.
    if (!m_listOpen)
        return nullptr;
    for (auto* list : ssgAppointments2->findChildren<QComboBox*>())
        if (list->view()->isVisible())
            return list;
    return nullptr;
}

void frmAppointment::Timer1_Timer()
{
    Timer1->stop();
    // A list already open is left alone, and only the time and type cells open lists.
    if (m_listOpen)
        return;
    const QModelIndex current = ssgAppointments2->currentIndex();
    if (!current.isValid()
        || (current.column() != AppointmentsModel::TimeColumn && current.column() != AppointmentsModel::TypeColumn))
        return;
    // edit() creates the delegate's DropList; it is found again by the object name createEditor
    // gave it and opened.
    ssgAppointments2->edit(current);
    for (auto* list : ssgAppointments2->findChildren<QComboBox*>())
        if (list->objectName() == QLatin1String(current.column() == AppointmentsModel::TimeColumn ? "sslTime2" : "sslType2"))
            list->showPopup();
}

bool frmAppointment::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            // F1 on any watched widget opens the help for the current mode and goes no further.
            ContextIDs::HelpContext(m_helpContext);
            return true;
        }
        if (watched == ssgAppointments2) {
            // Tab is not consumed: the grid still moves to the next cell before the timer fires.
            if (key->key() == Qt::Key_Tab)
                Timer1->start();
            if (key->key() == Qt::Key_Delete) {
                const int row = ssgAppointments2->currentIndex().row();
                // Delete removes a row only when it is a stored appointment, not the empty row for
                // new entries, and the whole row is selected. Any other Delete passes on to the
                // grid.
                if (row >= 0 && row < m_model->storedCount()
                    && ssgAppointments2->selectionModel()->isRowSelected(row, {})) {
                    deleteRow(row);
                    return true;
                }
            }
        }
    }
    return XwChildWindow::eventFilter(watched, event);
}

void frmAppointment::escapePressed()
{
    // Escape first closes an open list. If the flag says a list is open but none is visible, it
    // does nothing. Otherwise it exits, unless the deletion panel has disabled exit.
    if (QComboBox* list = openList())
        list->hidePopup();
    else if (!m_listOpen && cmdExit->isEnabled())
        cmdExit_Click();
}
