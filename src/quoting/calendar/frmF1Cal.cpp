/*
 * Shows one month as a six-by-seven grid of day numbers, puts a small coloured box on each day for
 * each follow-up contact or personal appointment read from the database, and lists the chosen
 * day's proposals or appointments below. Three radio buttons choose open proposals, all proposals
 * or appointments. Each change of mode or month goes through RefreshCalendarDisplay, which clears
 * the grid, deletes the boxes and draws days, boxes and the day list again. The shown year, month
 * and day and the chosen cell live in members shared by drawing, clicking and the month buttons.
 * From the list a proposal goes to the quote selection window, and in appointments mode the book
 * opens on the chosen day.
 */
#include "frmF1Cal.h"

#include "AppointmentData.h"
#include "AppointmentLists.h"
#include "FollowUpData.h"
#include "WaitCursor.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/AppointmentsTable.h"
#include "db/DbError.h"
#include "db/QuoteIndexTable.h"
#include "db/RecordSet.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "links/QuoteSelLink.h"
#include "links/SelectedDateLink.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SheetView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace q = db::quoteindex;

namespace {

// Window titles for the two proposal modes and for appointments mode; optCalendar_Click swaps
// them.
const QString kProposalCaption = QStringLiteral(" Proposal Calendar ");
const QString kAppointmentCaption = QStringLiteral(" Personal Appointments ");

// Day numbers stand in the cell's top left corner, clear of the markers.
class DayNumberDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    }
};

} // namespace

frmF1Cal::frmF1Cal(QWidget* parent)
    : XwChildWindow("frmF1Cal", kProposalCaption, parent)
{
    cmdPrev = namedButton("cmdPrev", QString::fromUtf8("\u00AB &Prev"));
    cmdMonth = namedButton("cmdMonth", QString());
    cmdNext = namedButton("cmdNext", QString::fromUtf8("&Next \u00BB"));

    vaSpread1 = new platform::SheetView(nullptr, this);
    vaSpread1->setObjectName("vaSpread1");
    platform::Sheet& sheet = vaSpread1->sheet();
    // Six rows of seven columns hold any month, since a month's days touch at most six weeks.
    sheet.setRowCount(6);
    sheet.setColumnCount(7);
    sheet.setHeadings({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
    for (int c = 1; c <= 7; ++c) {
        sheet.setColumnWidth(c, 7.4);
        // Locked columns keep the day numbers from being edited in the grid.
        sheet.setColumnLocked(c, true);
    }
    for (int r = 1; r <= 6; ++r)
        sheet.setRowHeight(r, 25);
    vaSpread1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vaSpread1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vaSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    vaSpread1->setItemDelegate(new DayNumberDelegate(vaSpread1));
    // The weeks fill the grid: no row numbers, no scrolling.
    vaSpread1->verticalHeader()->hide();
    vaSpread1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    vaSpread1->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* modes = new QGroupBox(this);
    modes->setObjectName("fraMode");
    auto* modeLayout = new QVBoxLayout(modes);
    auto* group = new QButtonGroup(this);
    const QStringList modeTexts = {"&Open Proposals", "&All Proposals", "A&ppointments"};
    for (int i = 0; i < modeTexts.size(); ++i) {
        auto* b = new QRadioButton(modeTexts[i], modes);
        b->setObjectName("optCalendar");
        // The index matches the button's id in the group: 0 open proposals, 1 all proposals, 2
        // appointments.
        b->setProperty("index", i);
        group->addButton(b, i);
        modeLayout->addWidget(b);
        optCalendar << b;
    }
    // idClicked comes only from a click, so code that checks a button with setChecked must call
    // optCalendar_Click or redraw itself, as Form_Load and setOpenStatus do.
    connect(group, &QButtonGroup::idClicked, this, &frmF1Cal::optCalendar_Click);

    QStringList proposalTypes = {" Follow-up Call", " Follow-up Visit", " Meeting", " Presentation", " Other", " Quick Quote"};
    fraProposal = legend("fraProposal", "Proposal Contacts", proposalTypes);
    fraUser = legend("fraUser", "Appointments", AppointmentLists::schedulerTypes());
    fraUser->hide();
    // The grid keeps its width whichever legend shows.
    const int legendWidth = qMax(fraProposal->sizeHint().width(), fraUser->sizeHint().width());
    for (QWidget* w : {static_cast<QWidget*>(modes), static_cast<QWidget*>(fraProposal), static_cast<QWidget*>(fraUser)})
        w->setFixedWidth(legendWidth);

    lstFollowUps = new QListWidget(this);
    lstFollowUps->setObjectName("lstFollowUps");
    forms::ListKeys::readOnly(lstFollowUps);
    cmdSelect = namedButton("cmdSelect", "&Select Proposal");
    // Select stays off until lstFollowUps_Click finds a proposal row chosen.
    cmdSelect->setEnabled(false);
    cmdAppointment = namedButton("cmdAppointment", "Appointment &Book");
    cmdAppointment->hide();
    cmdExit = namedButton("cmdExit", "E&XIT");

    auto* monthRow = new QHBoxLayout;
    monthRow->addWidget(cmdPrev);
    monthRow->addWidget(cmdMonth, 1);
    monthRow->addWidget(cmdNext);
    auto* left = new QVBoxLayout;
    left->addLayout(monthRow);
    left->addWidget(vaSpread1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(modes);
    right->addWidget(fraProposal);
    right->addWidget(fraUser);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 3);
    top->addLayout(right, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdAppointment);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lstFollowUps, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 3);
    layout->addLayout(bottom, 1);

    connect(cmdPrev, &QPushButton::clicked, this, &frmF1Cal::cmdPrev_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmF1Cal::cmdNext_Click);
    connect(cmdMonth, &QPushButton::clicked, this, &frmF1Cal::cmdMonth_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmF1Cal::cmdSelect_Click);
    connect(cmdAppointment, &QPushButton::clicked, this, &frmF1Cal::cmdAppointment_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmF1Cal::cmdExit_Click);
    connect(lstFollowUps, &QListWidget::itemSelectionChanged, this, &frmF1Cal::lstFollowUps_Click);
    // The sheet reports the row first, while vaSpread1_Click takes the column first; a row or
    // column of 0 is ignored here.
    connect(vaSpread1, &platform::SheetView::activeCellChanged, this, [this](int row, int col) {
        if (row > 0 && col > 0)
            vaSpread1_Click(col, row);
    });
    // A weekday heading arrives as row 0, which vaSpread1_Click answers by moving to the top left
    // cell without listing a day.
    connect(vaSpread1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { vaSpread1_Click(section + 1, 0); });

    watchBoxes();
    // Resizes and paints of the viewport move the marker boxes along with their cells, in
    // eventFilter.
    vaSpread1->viewport()->installEventFilter(this);
}

// A text's position is the type number whose marker colour its square shows, so the order of the
// texts sets which colour each label explains.
QGroupBox* frmF1Cal::legend(const QString& name, const QString& title, const QStringList& texts)
{
    auto* box = new QGroupBox(title, this);
    box->setObjectName(name);
    auto* grid = new QGridLayout(box);
    for (int t = 0; t < texts.size(); ++t) {
        auto* pic = new QFrame(box);
        pic->setObjectName("picInfo");
        pic->setProperty("index", t);
        pic->setFixedSize(14, 14);
        pic->setAutoFillBackground(true);
        QPalette p = pic->palette();
        p.setColor(QPalette::Window, CalendarMarkers::colour(t));
        pic->setPalette(p);
        pic->setFrameShape(QFrame::Box);
        auto* label = new QLabel(texts[t], box);
        label->setObjectName("lblInfo");
        label->setProperty("index", t);
        grid->addWidget(pic, t, 0);
        grid->addWidget(label, t, 1);
    }
    return box;
}

// The heading row placed above a day's proposals, its columns parted by tabs.
QString frmF1Cal::proposalHeading()
{
    return QStringLiteral("Quote #\tCustomer\tModel\tS/N");
}

QString frmF1Cal::appointmentHeading()
{
    return QStringLiteral("Time\tType\tAppointment Description");
}

// Appointments mode is the third radio button.
bool frmF1Cal::appointmentsMode() const
{
    return optCalendar[2]->isChecked();
}

void frmF1Cal::setOpenStatus(bool open)
{
    // The status is stored even in appointments mode, so returning to a proposal mode uses it.
    m_openStatus = open;
    if (appointmentsMode())
        return;
    // setChecked sends no idClicked, so the redraw that a click would cause is done here.
    optCalendar[open ? 0 : 1]->setChecked(true);
    // The start window sets it after loading the window: the month drawn at load is drawn again.
    if (m_year != 0)
        RefreshCalendarDisplay();
}

void frmF1Cal::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    // The window opens on today's month with today's day chosen.
    const QDate today = platform::clock().today();
    m_year = today.year();
    m_month = today.month();
    m_day = today.day();
    optCalendar[m_openStatus ? 0 : 1]->setChecked(true);
    // Called directly because setChecked sends no click; it sets the legend, buttons and title but
    // draws nothing, as the window is not yet visible.
    optCalendar_Click(m_openStatus ? 0 : 1);
    // The drawing optCalendar_Click skipped is done here, followed by the list of the chosen day.
    DisplayCalendarData();
    DisplayQuoteMarkers();
    vaSpread1_Click(m_selCol, m_selRow);
    // Every later activation of this subwindow runs Form_Activate, which refocuses the grid and
    // reads the chosen day's list again from the database.
    if (QMdiArea* area = XwWindows::mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub->widget() == this)
                Form_Activate();
        });
}

void frmF1Cal::Form_Activate()
{
    if (vaSpread1->isVisible() && vaSpread1->isEnabled())
        vaSpread1->setFocus();
    vaSpread1_Click(m_selCol, m_selRow);
}

void frmF1Cal::optCalendar_Click(int index)
{
    // Only the two proposal modes change the open status; appointments mode keeps the last one.
    if (index == 0 || index == 1)
        m_openStatus = index == 0;
    const bool appointments = index == 2;
    fraProposal->setVisible(!appointments);
    fraUser->setVisible(appointments);
    cmdSelect->setVisible(!appointments);
    cmdAppointment->setVisible(appointments);
    setWindowTitle(appointments ? kAppointmentCaption : kProposalCaption);
    // While hidden, as during Form_Load, nothing is drawn; Form_Load draws afterwards.
    if (isVisible())
        RefreshCalendarDisplay();
}

void frmF1Cal::RefreshCalendarDisplay()
{
    vaSpread1->sheet().clearData();
    // The old boxes are deleted before new ones are made, or both sets would sit on the viewport
    // together.
    UnloadMarkers();
    DisplayCalendarData();
    DisplayQuoteMarkers();
    // The grid was redrawn, so the chosen cell is selected and its day listed again.
    vaSpread1_Click(m_selCol, m_selRow);
    if (vaSpread1->isVisible() && vaSpread1->isEnabled())
        vaSpread1->setFocus();
}

void frmF1Cal::DisplayCalendarData()
{
    const CalendarMonth month(m_year, m_month);
    platform::Sheet& sheet = vaSpread1->sheet();
    {
        // The batch covers only the braces, so the sheet's edits are finished before the cell is
        // selected below.
        platform::Sheet::Batch batch(sheet);
        sheet.clearData();
        // Each day's cell comes from CalendarMonth::cellOf; the cell holding m_day becomes the
        // chosen one.
        for (int d = 1; d <= month.daysInMonth(); ++d) {
            const CalendarMonth::Cell cell = month.cellOf(d);
            sheet.setText(cell.row, cell.col, QString::number(d));
            if (d == m_day) {
                m_selRow = cell.row;
                m_selCol = cell.col;
            }
        }
    }
    // A displayed day the month lacks (the 31st of a 30-day month) keeps the previous cell.
    if (m_selRow == 0 || m_selCol == 0) {
        // A row or column of zero, with no cell chosen yet, falls back to the bottom right cell.
        m_selRow = 6;
        m_selCol = 7;
    }
    selectCell(m_selRow, m_selCol);
    cmdMonth->setText(month.caption());
}

void frmF1Cal::selectCell(int row, int col)
{
    // Signals are blocked so that selecting from code does not fire activeCellChanged and list the
    // day a second time.
    const QSignalBlocker block(vaSpread1);
    vaSpread1->setActiveCell(row, col);
}

void frmF1Cal::DisplayQuoteMarkers()
{
    WaitCursor wait;
    const CalendarMonth month(m_year, m_month);
    QList<QPair<QDate, QVariant>> pairs;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        if (appointmentsMode()) {
            pairs = AppointmentData::typesByDay(conn, month.first(), month.end());
        } else {
            // In the proposal modes a pair of the same day and type is kept once, so a day shows
            // one box per contact type.
            const db::RecordSet rs = FollowUpData::contactsOf(conn, month.first(), month.end(), m_openStatus);
            for (int r = 0; r < rs.rowCount(); ++r) {
                const QPair<QDate, QVariant> p(AppointmentLists::dayOf(rs.value(r, q::ContactDate)), rs.value(r, q::ContactType));
                if (!pairs.contains(p))
                    pairs.append(p);
            }
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e);
        return;
    }
    QDate previous;
    int place = 0;
    for (const auto& [day, type] : pairs) {
        // Pairs outside the shown month are skipped; the month's end is exclusive.
        if (!day.isValid() || day < month.first() || day >= month.end())
            continue;
        // place counts consecutive pairs of the same day: days 3, 3, 5 give places 0, 1, 0.
        place = day == previous ? place + 1 : 0;
        previous = day;
        const CalendarMonth::Cell cell = month.cellOf(day.day());
        Marker m;
        m.day = day;
        m.row = cell.row;
        m.col = cell.col;
        m.place = place;
        m.type = CalendarMarkers::drawnType(type);
        // The place picks the box's offset inside the cell, so the boxes of one day stand apart.
        m.offset = CalendarMarkers::offset(place);
        m.colour = CalendarMarkers::colour(m.type);
        // A child of the grid's viewport that UnloadMarkers deletes when the month or mode is
        // redrawn.
        m.box = new QFrame(vaSpread1->viewport());
        m.box->setObjectName("picMarker");
        m.box->setProperty("index", int(m_markers.size()) + 1);
        // Clicks pass through the box to the cell beneath.
        m.box->setAttribute(Qt::WA_TransparentForMouseEvents);
        m.box->setStyleSheet(QStringLiteral("background-color: %1;").arg(m.colour.name()));
        m_markers.append(m);
    }
    placeMarkerBoxes();
}

void frmF1Cal::placeMarkerBoxes()
{
    for (const Marker& m : m_markers) {
        // The sheet counts rows and columns from 1, the model from 0.
        const QRect cell = vaSpread1->visualRect(vaSpread1->model()->index(m.row - 1, m.col - 1));
        // Offsets and size are given for a cell of CellWidth by CellHeight and scaled to the real
        // cell: a cell twice as wide doubles the x offset and the width. A box is never under 4
        // pixels.
        const double sx = cell.width() / double(CalendarMarkers::CellWidth);
        const double sy = cell.height() / double(CalendarMarkers::CellHeight);
        const QRect r(cell.x() + int(m.offset.x() * sx), cell.y() + int(m.offset.y() * sy),
                      qMax(4, int(CalendarMarkers::Size * sx)), qMax(4, int(CalendarMarkers::Size * sy)));
        // Geometry and visibility change only when they differ, as this runs on every paint of the
        // viewport and each change asks for more painting.
        if (m.box->geometry() != r)
            m.box->setGeometry(r);
        if (m.box->isHidden())
            m.box->show();
    }
}

void frmF1Cal::UnloadMarkers()
{
    vaSpread1->sheet().clearData();
    for (Marker& m : m_markers)
        delete m.box;
    m_markers.clear();
}

void frmF1Cal::vaSpread1_Click(int col, int row)
{
    // A row or column of 0, from a heading click, moves to the first cell and lists nothing.
    if (row <= 0 || col <= 0) {
        selectCell(1, 1);
        return;
    }
    WaitCursor wait;
    selectCell(row, col);
    // The cell's text is its day number; a blank cell before the 1st or after the month's end
    // lists nothing and leaves Select off.
    m_dayText = vaSpread1->sheet().text(row, col);
    lstFollowUps->clear();
    cmdSelect->setEnabled(false);
    const int day = m_dayText.toInt();
    if (!m_dayText.isEmpty() && day > 0)
        listDay(QDate(m_year, m_month, day));
    // Remembered so that a redraw and each activation return to this cell.
    m_selRow = row;
    m_selCol = col;
}

void frmF1Cal::listDay(const QDate& day)
{
    db::RecordSet rs;
    // The gap handed to FillTabbedList: 2 for proposals, 5 for appointments.
    int gap = 2;
    QString heading;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        if (appointmentsMode()) {
            namespace a = db::appointments;
            // Appointments are put into a record set of time, type and notes, so both modes fill
            // the list through FillTabbedList.
            rs = db::RecordSet({a::AppointTime, a::AppointType, a::AppointNotes});
            for (const AppointmentData::Appointment& ap : AppointmentData::read(conn, day))
                rs.appendRow({ap.time, ap.type, ap.notes});
            gap = 5;
            heading = appointmentHeading();
        } else {
            rs = FollowUpData::proposalsDue(conn, day, m_openStatus);
            heading = proposalHeading();
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e);
        return;
    }
    // A day with no rows leaves the list empty, without a heading.
    if (rs.isEmpty())
        return;
    Xwdeclr::FillTabbedList(this, lstFollowUps, rs, gap);
    // The heading is row 0, which is why lstFollowUps_Click and cmdSelect_Click never treat row 0
    // as a proposal.
    lstFollowUps->insertItem(0, heading);
}

void frmF1Cal::lstFollowUps_Click()
{
    const int row = lstFollowUps->currentRow();
    const bool chosen = row > 0 && lstFollowUps->currentItem() && lstFollowUps->currentItem()->isSelected();
    // Select needs a selected data row and a registered quote selection window to hand the quote
    // to.
    cmdSelect->setEnabled(chosen && XwWindows::isRegistered(XwWindows::Window::frmQuoteSel));
}

void frmF1Cal::cmdSelect_Click()
{
    const QListWidgetItem* item = lstFollowUps->currentItem();
    if (!item || lstFollowUps->currentRow() <= 0)
        return;
    // The quote number is the text before the first tab, trimmed: "12345\t…" gives "12345"; a row
    // with no tab does nothing.
    const int tab = item->text().indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return;
    const QString number = item->text().left(tab).trimmed();
    // Off until lstFollowUps_Click sees another row chosen.
    cmdSelect->setEnabled(false);
    XwWindows::showPrepared<QuoteSelLink>(XwWindows::Window::frmQuoteSel,
                                          [&](QuoteSelLink& recall) { recall.setRequestedQuote(number); });
}

void frmF1Cal::cmdAppointment_Click()
{
    WaitCursor wait;
    // With no cell text, m_day, set at load and by the month button, gives the day.
    if (m_dayText.isEmpty())
        m_dayText = QString::number(m_day);
    const QDate day(m_year, m_month, m_dayText.toInt());
    try {
        XwWindows::showPrepared<SelectedDateLink>(XwWindows::Window::frmAppointment,
                                                  [&](SelectedDateLink& book) { book.setSelectedDate(day); });
    } catch (const db::DbError& e) {
        // A database error while opening the book is shown, and this window stays as it was.
        forms::showDbError(e);
    }
}

void frmF1Cal::showMonth(const CalendarMonth& month)
{
    m_year = month.year();
    m_month = month.month();
    RefreshCalendarDisplay();
}

void frmF1Cal::cmdPrev_Click()
{
    // Prev and Next keep m_day, so the same day number is chosen in the new month when it has one.
    showMonth(displayedMonth().previous());
}

void frmF1Cal::cmdNext_Click()
{
    showMonth(displayedMonth().next());
}

void frmF1Cal::cmdMonth_Click()
{
    const QDate today = platform::clock().today();
    // The month button goes back to today's month and makes today the chosen day.
    m_day = today.day();
    showMonth(CalendarMonth(today.year(), today.month()));
}

void frmF1Cal::cmdExit_Click()
{
    closeWindow();
}

bool frmF1Cal::eventFilter(QObject* watched, QEvent* event)
{
    // The cells settle their sizes late (stretched sections): the boxes follow before each paint.
    if (watched == vaSpread1->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Paint))
        placeMarkerBoxes();
    // The arrows move between the days; Tab leaves the month for the day list and the buttons.
    if (watched == vaSpread1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab moves forward, Shift+Tab or Backtab moves back; Ctrl+Tab goes on to the default
        // handling.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !(key->modifiers() & Qt::ControlModifier)) {
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            // Consuming the key keeps the grid from using Tab to move between cells.
            return true;
        }
    }
    // Every other event, including the viewport's resizes and paints, still reaches
    // XwChildWindow's filter.
    return XwChildWindow::eventFilter(watched, event);
}
