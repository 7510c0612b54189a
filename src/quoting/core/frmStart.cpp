/*
 * Builds the start window and runs its start-up sequence. The constructor lays out the pictures,
 * buttons and menus and routes every key and double-click through eventFilter. Form_Load, called
 * afterwards, places the window in the frame, checks the age of the price data, enables the menus
 * through PasswordsOK and reads the data version and the dealer's program entries; then a timer
 * pushes the window behind the others. The + and - keys drive the fork animation and the password
 * box, Esc asks to exit, and m_ackStep carries a three-picture double-click sequence that reveals
 * the acknowledgement.
 */
#include "frmStart.h"

#include "ContextIDs.h"
#include "Encoder.h"
#include "ForkAnimation.h"
#include "Pictures.h"
#include "StartStore.h"
#include "WaitCursor.h"
#include "XwFormat.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "XwVersion.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramTitle.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace {

// Window background colour, applied through the palette in the constructor; setAutoFillBackground
// is what makes the palette paint it.
const QColor kBackground(0x00, 0xFF, 0xFF);

// The acknowledgement, kept scrambled with the Encoder's step 10.
const char* const kAcknowledgement =
    "E,8$g!-8f-18f?,BBNW8Xg?8BrN81N?V,3N8?Nq?N1NWB-B,VN18gX8BrN8DN-CN?108*r-W218Bg8NVN?zgWN8frg8B?,ND8,B8gLB8X,?1B9";

} // namespace

frmStart::frmStart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("frmStart");
    setWindowTitle(" Quotavia Start-up Form ");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    // Controls and menus must exist before refreshWindowEntries, which finds them by object name
    // and reads cmdQuote, and before the filter loop below, which reaches only the children
    // present at that moment.
    buildControls();
    buildMenus();
    refreshWindowEntries();

    // Key preview: the window sees every key before its controls.
    installEventFilter(this);
    // The menus are children of this window too, so they get the filter as well; eventFilter hands
    // their events straight on.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

frmStart::~frmStart()
{
    // The menus live in the frame's menu bar while this window is active.
    for (QMenu* m : frameMenus())
        delete m;
}

QList<QMenu*> frmStart::frameMenus() const
{
    return {mnuDatabase, mnuProposal, mnuCalendar, mnuOptions, mnuLookup, mnuDlrPrograms, mnuHelp};
}

QWidget* frmStart::firstFocus() const
{
    // Null while New Quote is hidden or disabled, for example before the age test or when the
    // price data is over 120 days old.
    return cmdQuote->isVisible() && cmdQuote->isEnabled() ? cmdQuote : nullptr;
}

void frmStart::buildControls()
{
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    imgXw = label("imgXw");
    imgXw->setPixmap(Pictures::draw(":/images/xwplus-product.svg", {300, 120}));
    imgTruck = label("imgTruck");
    imgTruck->setPixmap(Pictures::draw(":/images/truck.svg", {260, 170}));

    imgFork = label("imgFork");
    // The animation draws the fork picture, converted to a QImage, into imgFork. The label's fixed
    // 140 by 430 size is what ShowPasswordBox shrinks to make room for txtPSWD in the same column.
    m_forks = new ForkAnimation(imgFork, Pictures::draw(":/images/forks.svg", {140, 430}).toImage(), this);
    imgFork->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgFork->setFixedSize(140, 430);

    txtPSWD = new QLineEdit(this);
    txtPSWD->setObjectName("txtPSWD");
    txtPSWD->setEchoMode(QLineEdit::Password);
    txtPSWD->setFixedWidth(140);
    txtPSWD->hide();

    lblVers = label("lblVers");
    lblVers->setText("32 Bit Version");
    lblInfo = label("lblInfo");
    QFont big = lblInfo->font();
    big.setBold(true);
    lblInfo->setFont(big);

    cmdQuote = new QPushButton("New &Quote", this);
    cmdQuote->setObjectName("cmdQuote");
    // Hidden until TestDatabaseAge finishes its age check or Form_Load finds passwords switched
    // off.
    cmdQuote->hide();
    connect(cmdQuote, &QPushButton::clicked, this, &frmStart::cmdQuote_Click);
    cmdExit = new QPushButton("E&XIT", this);
    cmdExit->setObjectName("cmdExit");
    connect(cmdExit, &QPushButton::clicked, this, &frmStart::cmdExit_Click);
    for (QPushButton* b : {cmdQuote, cmdExit})
        b->setMinimumSize(120, 36);

    Picture1 = label("Picture1");
    Picture1->setPixmap(Pictures::draw(":/images/wrench.svg", {48, 48}));
    Picture2 = label("Picture2");
    Picture2->setPixmap(Pictures::draw(":/images/xwplus.svg", {48, 48}));
    lblStatus = label("lblStatus");
    lblStatus->hide();
    cmdNumLock = label("cmdNumLock");
    cmdNumLock->hide();

    tmrWP = new QTimer(this);
    tmrWP->setObjectName("tmrWP");
    // Started only at the end of Form_Load and stopped by tmrWP_Timer on its first tick, so it
    // fires once, about 25 ms later.
    tmrWP->setInterval(25);
    connect(tmrWP, &QTimer::timeout, this, &frmStart::tmrWP_Timer);

    auto* forkColumn = new QVBoxLayout;
    forkColumn->addWidget(imgFork);
    forkColumn->addWidget(txtPSWD);
    forkColumn->addStretch();

    auto* middle = new QVBoxLayout;
    middle->addWidget(imgXw, 0, Qt::AlignHCenter);
    middle->addWidget(imgTruck, 0, Qt::AlignHCenter);
    middle->addStretch();
    auto* deco = new QHBoxLayout;
    deco->addStretch();
    deco->addWidget(Picture1);
    deco->addWidget(Picture2);
    deco->addStretch();
    middle->addLayout(deco);

    auto* right = new QVBoxLayout;
    right->addSpacing(20);
    right->addWidget(cmdQuote);
    right->addSpacing(12);
    right->addWidget(cmdExit);
    right->addStretch();
    right->addWidget(lblInfo, 0, Qt::AlignRight);
    right->addWidget(lblVers, 0, Qt::AlignRight);
    right->addWidget(lblStatus);
    right->addWidget(cmdNumLock);

    auto* main = new QHBoxLayout(this);
    main->addLayout(forkColumn);
    main->addLayout(middle, 1);
    main->addLayout(right);
}

// ---- Load ----------------------------------------------------------------------------------------

void frmStart::Form_Load()
{
    ContextIDs::InitHelp(this);
    Xwdeclr::PlaceChildForm(this, true);
    // The window and the six working menus stay off until the steps below turn them on; Help is
    // never disabled.
    setEnabled(false);
    for (QMenu* m : {mnuDatabase, mnuProposal, mnuCalendar, mnuOptions, mnuLookup, mnuDlrPrograms})
        m->menuAction()->setEnabled(false);
    WaitCursor wait;
    lblInfo->setText(XwFormat::number(XwVersion::Revision, "00"));

    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->show();
    show();
    if (frmXwMDI* frame = frmXwMDI::instance()) {
        frame->showMenusOf(this);
        frame->makeRoomFor(this);
    }
    repaint();
    setEnabled(true);

    // TestDatabaseAge ends the program when the price row is missing; returning here keeps the
    // rest of the start-up from running on a closing program.
    TestDatabaseAge();
    if (Xwdeclr::ProgramEnded())
        return;
    setEnabled(true);

    // With passwords switched off, the button is shown and the menus enabled here whatever
    // TestDatabaseAge found, so they come on even after its database error.
    if (XwSettings::get(XwSettings::Pswd) == QLatin1String("No")) {
        cmdQuote->setVisible(true);
        PasswordsOK();
    }
    // A database error in either of these reads is shown and start-up carries on.
    GetDBversionCode();
    GetUserPrograms();
    tmrWP->start();
    show();
}

void frmStart::TestDatabaseAge()
{
    try {
        // A missing row ends the program. A row whose date is null or unreadable raises DbError
        // 94, and the catch below shows it, which leaves New Quote hidden and the menus off.
        const std::optional<StartStore::PriceData> data = StartStore::priceData(Xwdeclr::DbConnection());
        if (!data) {
            platform::msgBox("Cannot find Pricing information in table TempData", platform::Buttons::Ok,
                             platform::Icon::Critical);
            Xwdeclr::EndProgram();
            return;
        }
        const QVariant date = data->date;
        if (date.isNull() || !date.toDate().isValid())
            throw db::DbError(94, "Invalid use of Null");
        // Age in days from the price date to today. Over 120 blocks new quotes; from 90 to 120 the
        // message tells the days left, so age 100 gives 20. A price date in the future gives a
        // negative age and no message.
        const qint64 age = date.toDate().daysTo(platform::clock().today());
        if (age > 120) {
            // Marking the button unwanted keeps refreshWindowEntries from turning it back on when
            // frmCustFind registers.
            cmdQuote->setProperty("xwWanted", false);
            cmdQuote->setEnabled(false);
            platform::msgBox("Vi Doza database is out of date\n\nNew Quotes can not be generated");
        } else if (age >= 90) {
            platform::msgBox(QString("Vi Doza database is out of date\n\nParts prices subject to change\n"
                                     "Quotes can be generated for the next %1 days")
                                 .arg(120 - age));
            QFile::remove(platform::dataFile("Update.log"));
        }
        // Reached for every valid age, so an out-of-date database still shows the button,
        // disabled, and still enables the menus.
        cmdQuote->setVisible(true);
        PasswordsOK();
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::NumberDescriptionSourceInLine, {}, platform::Icon::None, platform::programTitle()});
    }
}

void frmStart::PasswordsOK()
{
    ShowMenu();
    // Dealer rates and the Options menu are for administrators only. setEntryEnabled also keeps
    // the dealer entry off while its window is unregistered.
    const bool admin = Xwdeclr::UserIsAdmin;
    setEntryEnabled(mnuDealer, admin);
    mnuOptions->menuAction()->setEnabled(admin);
    show();
    if (cmdQuote->isVisible() && cmdQuote->isEnabled())
        cmdQuote->setFocus();
    // The day's notices come last, after the menus are on and the window is shown.
    CheckProposalAge();
}

void frmStart::ShowMenu()
{
    // Options is not in this list: PasswordsOK enables it for administrators only, while Generate
    // Reports inside it is wanted for everyone.
    for (QMenu* m : {mnuDatabase, mnuProposal, mnuLookup, mnuDlrPrograms, mnuCalendar})
        m->menuAction()->setEnabled(true);
    setEntryEnabled(mnuReports, true);
}

std::optional<int> frmStart::noticeDays()
{
    // The notice is on only when the setting is exactly ON. qRound turns the parsed day count into
    // whole days, so 30.6 becomes 31.
    if (XwSettings::get(XwSettings::FollowupNotify) != QLatin1String("ON"))
        return std::nullopt;
    return qRound(Xwdeclr::ParseAmount(XwSettings::get(XwSettings::OpenDays)));
}

void frmStart::CheckProposalAge()
{
    const std::optional<int> days = noticeDays();
    if (!days)
        return;
    const int openDays = *days;
    const QDate today = platform::clock().today();
    QString notice;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        // Counts proposals still open that were started before today minus openDays, for example
        // 30 days back when the setting is 30.
        const int old = StartStore::openProposalsBefore(conn, today.addDays(-openDays));
        if (old > 0) {
            notice += QString("You have %1 open proposals over %2 days old\n\n").arg(old).arg(openDays);
            // Read by mnuRecall_Click, which then has the selection window list the expired
            // proposals.
            m_oldProposals = true;
        }
        const int followUps = StartStore::followUpsOn(conn, today);
        if (followUps > 0)
            notice += QString("You have %1 follow-ups due today\n\n").arg(followUps);
        const int appointments = StartStore::appointmentsOn(conn, today);
        if (appointments > 0)
            notice += QString("You have %1 personal appointments today\n\n").arg(appointments);
    } catch (const db::DbError& e) {
        // Any error drops the whole notice, including the counts already gathered.
        forms::showDbError(e);
        return;
    }
    // On a day with nothing to report, no message appears.
    if (!notice.isEmpty())
        platform::msgBox(notice, platform::Buttons::Ok, platform::Icon::Information, "Appointments located");
}

void frmStart::GetDBversionCode()
{
    try {
        // When there is no price row, DataVersion keeps whatever it already held.
        if (const std::optional<StartStore::PriceData> data = StartStore::priceData(Xwdeclr::DbConnection()))
            Xwdeclr::DataVersion = data->version;
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmStart::tmrWP_Timer()
{
    // Stopping the timer before anything else makes it fire only once.
    tmrWP->stop();
    // Behind the other child windows, so the window the user opens next stays in front.
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->lower();
    else
        lower();
}

// ---- Buttons ----------------------------------------------------------------------------------

void frmStart::cmdExit_Click()
{
    // Esc also comes here through eventFilter. The program ends only when MayEndProgram agrees.
    if (Xwdeclr::MayEndProgram())
        Xwdeclr::EndProgram();
}

// ---- Fork animation and acknowledgement ---------------------------------------------------------

bool frmStart::forksMoving() const
{
    return m_forks->moving();
}

QString frmStart::forkPosition() const
{
    return m_forks->position();
}

void frmStart::MoveForks(const QString& direction)
{
    m_forks->move(direction);
}

void frmStart::ShowPasswordBox()
{
    txtPSWD->show();
    // The fork picture gives up 80 of its 430 pixels so the password box fits beneath it;
    // HidePasswordBox gives them back.
    imgFork->setFixedHeight(350);
    txtPSWD->repaint();
    txtPSWD->setFocus();
}

void frmStart::HidePasswordBox()
{
    txtPSWD->hide();
    imgFork->setFixedHeight(430);
}

QString frmStart::acknowledgementText()
{
    // Reverses the scrambling by running the Encoder in decode mode at the same step that was used
    // to scramble the text.
    Encoder enc;
    qint16 step = 10;
    enc.setRate(step);
    enc.setEncode(false);
    enc.setInpString(QString::fromLatin1(kAcknowledgement));
    return enc.OutString();
}

void frmStart::DisplayAcknowledgement()
{
    platform::msgBox(acknowledgementText());
}

void frmStart::lblInfo_DblClick()
{
    // First of three double-clicks that must come in order. The info label sets step 2, the
    // product picture turns 2 into 4 and any other step into 0, and the forks at step 4 show the
    // text and start over. A double-click on the forks at any other step changes nothing.
    m_ackStep = 2;
}

void frmStart::imgXw_DblClick()
{
    m_ackStep = m_ackStep == 2 ? 4 : 0;
}

void frmStart::imgFork_DblClick()
{
    if (m_ackStep == 4) {
        DisplayAcknowledgement();
        m_ackStep = 0;
    }
}

// ---- Events ------------------------------------------------------------------------------------

void frmStart::closeEvent(QCloseEvent* event)
{
    ContextIDs::HelpQuit();
    event->accept();
}

bool frmStart::eventFilter(QObject* watched, QEvent* event)
{
    // An open menu keeps its own keys: Esc closes the menu, not the program.
    if (qobject_cast<QMenu*>(watched))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // Escape is consumed, so no control acts on it as well.
            cmdExit_Click();
            return true;
        }
        const QString t = key->text();
        // These keys are not consumed, so they still reach the focused control. That includes
        // txtPSWD once it is shown: typing a minus sign there also hides the box.
        if (t == QLatin1String("+") || t == QLatin1String("=")) {
            MoveForks("UP");
            ShowPasswordBox();
        } else if (t == QLatin1String("-")) {
            HidePasswordBox();
            MoveForks("DOWN");
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // These pictures answer their double-clicks themselves: no screen-print offer for them.
        if (watched == lblInfo) {
            lblInfo_DblClick();
            return true;
        }
        if (watched == imgXw) {
            imgXw_DblClick();
            return true;
        }
        if (watched == imgFork) {
            imgFork_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmStart::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double-clicks that the filter does not take, on the window itself or passed up to it, offer
    // a screen print.
    XwSupprt::OfferScreenPrint(this, event);
}
