/*
 * Holds the quoting program's shared state as namespace globals: session values, the proposal, the
 * zone rates and PM trucks. It also runs start-up and shutdown. Main resets that state, checks the
 * command-line log-in against the Users table and verifies the password on a second thread while
 * the frame, splash and start windows are built. Only then does it load and show those windows.
 * The rest supplies helpers the windows share: a locale-independent amount parser, key masks for
 * text boxes, placement in twips, and filling of sheets, tables and tab-stopped lists from record
 * sets. It also tidies descriptions and phone numbers.
 */
#include "Xwdeclr.h"
#include "forms/RecordSetModel.h"
#include "links/TruckDataLink.h"

#include "TextBoxHabits.h"

#include "PasswordHash.h"
#include "Twips.h"
#include "XwFormat.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "frmAbout.h"
#include "frmDlrInfo.h"
#include "frmOptions.h"
#include "frmSplash.h"
#include "frmStart.h"
#include "frmXwMDI.h"
#include "Encoder.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/UsersTable.h"
#include "modDBFunctionsBrindlow.h"
#include "platform/Beeper.h"
#include "platform/InstallationSettings.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramTitle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include "platform/SheetView.h"
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <cmath>
#include <future>
#include <memory>

namespace Xwdeclr {

namespace {
// Set by EndProgram and cleared by reset. Main checks it after the start window loads, so a
// Form_Load that ends the program makes Main return false.
bool g_ended = false;
} // namespace

QSqlDatabase DbConnection()
{
    return db::programConnection();
}

// Built by Main as "DSN=" plus the command-line DSN plus ";UID=" plus the installation's database
// user.
QString ConnectString;
QString DsnName;
bool UserIsAdmin = false;
QString DataVersion;
qint16 CurrentRepID = 0;

ProposalState Proposal;
// Each of these names is a reference bound to a member of Proposal. Because resetProposal assigns
// a fresh ProposalState into the same object, the references stay valid and all read the reset
// values.
QString& AccountNumber = Proposal.AccountNumber;
QString& CustomerName = Proposal.CustomerName;
QString& CustomerAddress = Proposal.CustomerAddress;
QString& ContactName = Proposal.ContactName;
QString& AddressChoice = Proposal.AddressChoice;
QString& TruckSerial = Proposal.TruckSerial;
QString& TruckModelNo = Proposal.TruckModelNo;
QString& ProposalBrand = Proposal.ProposalBrand;
QString& ProposalModel = Proposal.ProposalModel;
QString& BrandCode = Proposal.BrandCode;
QString& ModelCode = Proposal.ModelCode;
QString& QuoteHeading = Proposal.QuoteHeading;
QString& JobAreaTitle = Proposal.JobAreaTitle;
QString& CurrentJobCode = Proposal.CurrentJobCode;
QString& CurrentQuoteNumber = Proposal.CurrentQuoteNumber;
QString& VktBrandCode = Proposal.VktBrandCode;
qint32& CurrentQuoteKey = Proposal.CurrentQuoteKey;
double& TravelCharge = Proposal.TravelCharge;
double& TransportCharge = Proposal.TransportCharge;
double& PriceFactor = Proposal.PriceFactor;

QString ContactID;
QString TruckFleetNo;
QStringList SelectedServiceOps;
std::vector<std::shared_ptr<ServiceJob>> ProposalJobs;
qint16 ProposalJobCount = 0;
qint16 CurrentJobIndex = 0;
qint16 ServiceZone = 0;
QString BackgroundText;

// Filled by LoadZoneRates from the dealer row for the current ServiceZone and set back to 0 by
// reset.
double ZoneLaborRate = 0;
double ZoneTravelRate = 0;
double ZoneTransportRate = 0;
double ZonePMRate = 0;
double MarkUpFactor = 0;

PickedPartRecord PickedPart;

std::vector<std::shared_ptr<TruckPM>> PMTrucks;
// The value PMJobCreationTime holds at start and after every reset: midnight on 1 January 1900.
static QDateTime noTime()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}
QDateTime PMJobCreationTime = noTime();

void resetProposal()
{
    Proposal = ProposalState();
}

// Returns every shared value to its starting state, including clearing the ended flag. Main calls
// it first so a second run starts from nothing.
void reset()
{
    g_ended = false;
    resetProposal();
    BackgroundText.clear();
    ConnectString.clear();
    DsnName.clear();
    UserIsAdmin = false;
    DataVersion.clear();
    CurrentRepID = 0;
    ContactID.clear();
    TruckFleetNo.clear();
    SelectedServiceOps.clear();
    ProposalJobs.clear();
    ProposalJobCount = 0;
    CurrentJobIndex = 0;
    ServiceZone = 0;
    ZoneLaborRate = ZoneTravelRate = ZoneTransportRate = ZonePMRate = 0;
    MarkUpFactor = 0;
    PriceFactor = 0;
    PickedPart = {};
    VktKeyStep = 0;
    PMTrucks.clear();
    PMJobCreationTime = noTime();
}

} // namespace Xwdeclr

namespace Xwdeclr {

qint16 VktKeyStep = 0;

// A function-local static, built on the first call and shared by every caller; AppendGridRows
// switches its encoding off.
Encoder& KitEncoder()
{
    static Encoder encoder;
    return encoder;
}

// ---- Start-up and end ----------------------------------------------------------------------------

namespace {
// Shown for every log-in refusal: a bad command line, an unknown user, a user without the right
// and a wrong password all give the same message.
void halt()
{
    platform::msgBox("You must login through the TorvanSuite application.", platform::Buttons::Ok,
                     platform::Icon::Critical, "HALT");
}

// The log-in of the command line must be a Users row with that password and the right to use
// this program; the launcher checked it, but the command line can come from anywhere.
struct LoginRow
{
    // Stays false when no Users row matches the login; the other fields then keep their defaults.
    bool found = false;
    QString storedPassword;
    // True only when the xwplus column is non-null and non-zero.
    bool right = false;
    bool admin = false;
};

// Runs one parameterised query on the program connection and reads the current row. Database
// errors are not caught here, so they reach Main's handler.
LoginRow readLogin(const QString& login)
{
    namespace u = db::users;
    const QSqlDatabase conn = DbConnection();
    const db::RecordSet rs = db::select(
        conn, db::sqlText(conn, "SELECT {password}, {admin}, {xwplus} FROM {Users} WHERE {login} = ?"), {login});
    LoginRow row;
    if (rs.isEmpty())
        return row;
    row.found = true;
    row.storedPassword = rs.text(u::password);
    const QVariant right = rs.value(u::xwplus);
    row.right = !right.isNull() && right.toInt() != 0;
    const QVariant admin = rs.value(u::admin);
    row.admin = !admin.isNull() && admin.toInt() != 0;
    return row;
}
} // namespace

// Registers a factory for each window by name. frmAbout is modal with the MDI frame as its parent;
// the other two are child windows.
void RegisterWindows()
{
    XwWindows::registerWindow("frmOptions", XwWindows::Kind::Child, [] { return new frmOptions; });
    // A dialog of the frame: no task-bar entry of its own.
    XwWindows::registerWindow("frmAbout", XwWindows::Kind::Modal, [] { return new frmAbout(frmXwMDI::instance()); });
    XwWindows::registerWindow("frmDlrInfo", XwWindows::Kind::Child, [] { return new frmDlrInfo; });
}

bool ProgramEnded()
{
    return g_ended;
}

// The flag is set before CloseAllAndExit runs, so ProgramEnded already reports true during
// shutdown.
void EndProgram()
{
    g_ended = true;
    modDBFunctionsBrindlow::CloseAllAndExit();
}

// Returns true only when the start window has loaded and taken focus. Every failure shows its own
// message or halt and returns false, closing the connection once it has been opened.
bool Main(const QStringList& arguments, const std::function<QString()>& password)
{
    reset();
    platform::setProgramTitle("Xwplus");
    RegisterWindows();

    // A running instance ends this one at once, with no message shown here.
    if (modDBFunctionsBrindlow::CheckPrevInstance("Xwplus"))
        return false;

    QStringList words;
    if (!modDBFunctionsBrindlow::SplitCommandLine(arguments.join(' '), words)) {
        halt();
        return false;
    }
    // Exactly four fields are expected: the login is the second and the DSN the fourth. Any other
    // count is fatal.
    if (words.size() != 4) {
        platform::msgBox("Fatal Error launching " + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                         platform::Buttons::Ok, platform::Icon::Critical);
        return false;
    }
    platform::showInstallationWarnings();
    // The second field only holds the place of the password, which comes from the launcher.
    const QString login = words[1];
    const QString dsn = words[3];
    const QString typed = password();

    ConnectString = "DSN=" + dsn + ";UID=" + platform::installation().dbUser();
    DsnName = dsn;
    // If the DSN cannot be opened, the database error's description is shown and start-up stops
    // before any log-in is read.
    try {
        db::openInstallationConnection(dsn);
    } catch (const db::DbError& e) {
        platform::msgBox("Unable to open the database " + dsn + ".\n\n" + e.description(), platform::Buttons::Ok,
                         platform::Icon::Critical);
        return false;
    }
    LoginRow row;
    try {
        row = readLogin(login);
    } catch (const db::DbError& e) {
        platform::msgBox(e.text(), platform::Buttons::Ok, platform::Icon::Critical);
        db::closeConnection();
        return false;
    }
    // Unknown logins and logins without the xwplus right get the same halt as a wrong password.
    if (!row.found || !row.right) {
        halt();
        db::closeConnection();
        return false;
    }
    // The password hash is slow by design: it is checked while the windows are built, and nothing
    // is shown or read for them before it has passed.
    std::future<bool> passwordOk = std::async(std::launch::async, [stored = row.storedPassword, typed] {
        try {
            return PasswordHash::verify(stored, typed);
        } catch (const std::exception&) {
            return false;
        }
    });
    // The windows are created while the hash runs. If the check fails, the unique_ptrs delete all
    // three before anything has been loaded.
    std::unique_ptr<frmXwMDI> frame(new frmXwMDI);
    std::unique_ptr<frmSplash> splash(new frmSplash);
    std::unique_ptr<frmStart> start(new frmStart);
    // get blocks until the hash is done; only a passed check lets the admin flag and the windows
    // go further.
    if (!passwordOk.get()) {
        halt();
        db::closeConnection();
        return false;
    }
    UserIsAdmin = row.admin;
    ProposalJobCount = 1;

    // With WA_DeleteOnClose the frame deletes itself when closed, so ownership is released before
    // its Form_Load runs.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame.release()->Form_Load();

    // The splash is registered under its name before ownership is released. A failed Form_Load
    // ends the program.
    XwWindows::adopt("frmSplash", splash.get());
    if (!splash.release()->Form_Load()) {
        EndProgram();
        return false;
    }
    auto* splashWindow = static_cast<frmSplash*>(XwWindows::loaded("frmSplash"));

    XwWindows::adopt("frmStart", start.get());
    frmStart* startWindow = start.release();
    // The splash goes once its pictures have faded in; until then it stays in front.
    splashWindow->unloadWhenDone();
    startWindow->Form_Load();
    // The start window's Form_Load can call EndProgram; the flag shows that here.
    if (g_ended)
        return false;
    startWindow->setFocus();
    return true;
}

// ---- Amounts -------------------------------------------------------------------------------------

double ParseAmount(const QString& text)
{
    // Drops everything up to the first '$', removes commas, and keeps text only up to the first
    // blank. It then reads the leading ASCII number with an optional sign, decimal part and
    // exponent. For example, "$1,250.00 each" becomes "1250.00 " and reads as 1250. Text with no
    // digit before any exponent, such as "", "$" or "N/A", gives 0.
    QString s = text;
    const qsizetype dollar = s.indexOf('$');
    if (dollar >= 0)
        s = s.mid(dollar + 1);
    s.remove(',');
    // Keeping text only up to the first blank drops any words after the number.
    const qsizetype blank = s.indexOf(' ');
    if (blank >= 0)
        s = s.left(blank + 1);

    // The leading number, read the same way in every locale.
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    // A sign or a lone '.' with no digit is not a number, so the result is 0.
    if (digits == 0)
        return 0;
    qsizetype end = i;
    // The exponent is taken only when a digit follows it: "2e-3" reads as 0.002, while "2e" reads
    // as 2.
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < n && s[j].isDigit()) {
            while (j < n && s[j].isDigit())
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double v = s.mid(start, end - start).toDouble(&ok);
    return ok ? v : 0.0;
}

// ---- Text boxes and keys -------------------------------------------------------------------------

void SelectActiveText()
{
    if (QWidget* w = QApplication::focusWidget())
        TextBoxHabits::selectAllText(w);
}

namespace {

// Turns each key press into a character code: 13 for Return or Enter, 8 for Backspace, otherwise
// the printable character. It passes that code through FilterKey. Keys the mask leaves unchanged
// go through; refused keys are eaten. A replacement is typed into the line edit in place of the
// key.
class KeyMask : public QObject
{
public:
    // The box is the filter's QObject parent, so the filter is deleted with the box.
    KeyMask(QWidget* box, QString mask) : QObject(box), m_box(box), m_mask(std::move(mask)) {}
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(ev);
        int code = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = 13;
        else if (key->key() == Qt::Key_Backspace)
            code = 8;
        else if (key->text().size() == 1 && key->text()[0].isPrint())
            code = key->text()[0].unicode();
        else
            return false; // keys without a character (arrows, Delete) are not filtered
        const int result = FilterKey(m_box, code, m_mask);
        if (result == code)
            return false;
        // A result of 0 means refused: the key press is swallowed with nothing inserted. Any other
        // result is a substitute, such as 'A' for 'a' under mask "1".
        if (result != 0) {
            QLineEdit* le = qobject_cast<QLineEdit*>(m_box);
            if (!le)
                if (auto* cb = qobject_cast<QComboBox*>(m_box))
                    le = cb->lineEdit();
            if (le)
                le->insert(QString(QChar(result)));
        }
        return true;
    }

private:
    QWidget* m_box;
    QString m_mask;
};

} // namespace

void SelectTextOnEntry(QWidget* box)
{
    TextBoxHabits::selectTextOnEntry(box);
}

static bool isLetter(int k)
{
    return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z');
}

static bool isDigit(int k)
{
    return k >= '0' && k <= '9';
}

// The mask's first character, compared case-insensitively, picks the rule, and an empty mask acts
// as "0". The result is the key itself to accept it, another code to substitute, or 0 to refuse.
// Most restricting masks beep on refusal, while "7" refuses every key silently. For example, mask
// "6" accepts '5', refuses 'x' with a beep, and mask "9" turns 'b' into 'B'.
int FilterKey(QWidget*, int keyAscii, const QString& mask)
{
    const QString m = mask.toUpper();
    const QChar kind = m.isEmpty() ? QChar('0') : m[0];
    const int k = keyAscii;
    // Backspace and Enter pass under every restricting mask except "7", so editing and moving on
    // still work.
    const bool control = k == 8 || k == 13;
    auto upper = [](int c) { return int(QChar(c).toUpper().unicode()); };
    auto lower = [](int c) { return int(QChar(c).toLower().unicode()); };
    auto refuse = [] {
        platform::beep();
        return 0;
    };
    switch (kind.unicode()) {
    case '1':
        return upper(k);
    case '2':
        return lower(k);
    case '3':
        return (isDigit(k) || k == '-' || k == '.' || control) ? k : refuse();
    case '4':
        return (isDigit(k) || k == '.' || control) ? k : refuse();
    case '5':
        return (isDigit(k) || k == '-' || control) ? k : refuse();
    case '6':
        return (isDigit(k) || control) ? k : refuse();
    case '7':
        return 0;
    case '8':
        return (isLetter(k) || control) ? k : refuse();
    case '9':
        return isLetter(k) ? upper(k) : control ? k : refuse();
    case 'A':
        return isLetter(k) ? lower(k) : control ? k : refuse();
    case 'B':
        return (isDigit(k) || isLetter(k) || k == '_' || control) ? k : refuse();
    case 'C':
        return (isLetter(k) || k == '_' || control) ? k : refuse();
    case 'D':
        return (isDigit(k) || k == '/' || control) ? k : refuse();
    case 'E':
        return (isDigit(k) || isLetter(k) || k == '_' || k == ' ' || control) ? k : refuse();
    case 'F':
        return (isDigit(k) || k == '.' || k == ',' || control) ? k : refuse();
    case 'G':
        return (isDigit(k) || k == '.' || k == ',' || k == '$' || control) ? k : refuse();
    case 'H':
        return (isDigit(k) || isLetter(k) || k == '_' || k == ' ' || k == '.' || control) ? k : refuse();
    // Only the vertical bar is refused here, and without a beep.
    default: // "0" and any other mask: free text without the vertical bar
        return k == '|' ? 0 : k;
    }
}

// An editable combo receives keys in its line edit, so the filter goes there. The KeyMask stays
// parented to the combo itself.
void InstallKeyFilter(QWidget* box, const QString& mask)
{
    QWidget* target = box;
    if (auto* cb = qobject_cast<QComboBox*>(box); cb && cb->lineEdit())
        target = cb->lineEdit();
    target->installEventFilter(new KeyMask(box, mask));
}

void EnterMovesOn(QWidget* window)
{
    TextBoxHabits::enterMovesOn(window);
}

// Opens the combo's list; the result is always 1.
int DropDownCombo(QComboBox* combo)
{
    combo->showPopup();
    return 1;
}

// ---- Placement -----------------------------------------------------------------------------------

void PlaceChildForm(QWidget* window, bool tall)
{
    const QRect r = Twips::rect(-80, -330, 9550, tall ? 7000 : 7100);
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(window))
        sub->setGeometry(r);
    else
        window->setGeometry(r);
}

// Half the free space is taken in twips and cut to a whole twip before converting back to pixels.
// Without a screen, the window is left where it is.
void CenterForm(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const QSize size = window->frameGeometry().size();
    const int left = Twips::toPixelsX(std::trunc(Twips::fromPixelsX(s.width() - size.width()) / 2));
    const int top = Twips::toPixelsY(std::trunc(Twips::fromPixelsY(s.height() - size.height()) / 2));
    window->move(s.left() + left, s.top() + top);
}

// Does nothing when frmTruckData cannot be loaded as a TruckDataLink.
void ShowTruckData()
{
    auto* w = XwWindows::loadAs<TruckDataLink>("frmTruckData");
    if (!w)
        return;
    w->DisplayTruckData();
    XwWindows::show("frmTruckData");
}

// ---- Grids ---------------------------------------------------------------------------------------

namespace {

// The Batch groups the sheet updates for the whole fill. Sheet cells are 1-based, so record r
// field f lands at row r+1, column f+1. Texts are tidied only when noTidy is empty; any non-empty
// value turns tidying off. moneyColumn is 1-based too: 4 formats the fourth field as "#,###.00".
// The record set is left on its first row.
void fillSpread(platform::Sheet& grid, db::RecordSet& rs, const QString& noTidy, int moneyColumn, bool stopAtRowVersion)
{
    platform::Sheet::Batch batch(grid);
    grid.setRowCount(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        for (int f = 0; f < rs.fieldCount(); ++f) {
            // With stopAtRowVersion, the "concur_ts" field and every field after it are left out
            // of the row.
            if (stopAtRowVersion && rs.fieldName(f) == QLatin1String("concur_ts"))
                break;
            QString text = XwFormat::fieldText(rs.row(r).value(f));
            if (noTidy.isEmpty())
                FormatDescription(text);
            if (f + 1 == moneyColumn)
                text = XwFormat::text(text, "#,###.00");
            grid.setText(r + 1, f + 1, text);
        }
    }
    rs.moveFirst();
}

// The column count follows the tab-separated headings. Widths given in twips are applied to as
// many columns as both lists cover.
void setSimpleHeader(QTableWidget* grid, const QString& tabbed, const QList<int>& widthsTwips)
{
    const QStringList headings = tabbed.split('\t');
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    for (int i = 0; i < widthsTwips.size() && i < headings.size(); ++i)
        grid->setColumnWidth(i, Twips::toPixelsX(widthsTwips[i]));
}

} // namespace

void FillSpreadFromRecordset(platform::Sheet& grid, db::RecordSet& rs, const QString& noTidy, int moneyColumn)
{
    fillSpread(grid, rs, noTidy, moneyColumn, true);
}

void FillBookFromRecordset(platform::Sheet& grid, db::RecordSet& rs, const QString& noTidy, int moneyColumn)
{
    fillSpread(grid, rs, noTidy, moneyColumn, false);
}

// The shared KitEncoder's encoding is switched off here and left off. Appended texts are written
// as read, with no tidying or money format.
void AppendGridRows(platform::Sheet& grid, db::RecordSet& rs)
{
    platform::Sheet::Batch batch(grid);
    int row = std::max(1, grid.rowCount());
    grid.setRowCount(grid.rowCount() + rs.rowCount());
    KitEncoder().setEncode(false);
    for (int r = 0; r < rs.rowCount(); ++r, ++row)
        for (int f = 0; f < rs.fieldCount(); ++f)
            grid.setText(row, f + 1, XwFormat::fieldText(rs.row(r).value(f)));
    rs.moveFirst();
}

// With tidy set, only texts that read as zero are tidied, so "12.50" keeps its form while
// "BRAKE-PADS" becomes "Brake Pads".
void FillDescGrid(QWidget*, platform::Sheet& grid, db::RecordSet& rs, bool tidy)
{
    platform::Sheet::Batch batch(grid);
    grid.setRowCount(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        for (int f = 0; f < rs.fieldCount(); ++f) {
            QString text = XwFormat::fieldText(rs.row(r).value(f));
            if (tidy && ParseAmount(text) == 0)
                FormatDescription(text);
            grid.setText(r + 1, f + 1, text);
        }
    }
    rs.moveFirst();
}

// Replaces the view's model with a RecordSetModel whose cells are tidied like FillDescGrid's. The
// old model is deleted later only when the view owned it. Each column is then aligned and widened
// to fit its cells, and the first column is fixed and shaded.
void FillQuotesGrid(QWidget* window, QTableView* grid, db::RecordSet& rs)
{
    grid->setProperty("FixedCols", 0);
    auto* model = new forms::RecordSetModel(rs, QString(), [](const QVariant& v, const QString&) {
        QString text = XwFormat::fieldText(v);
        if (ParseAmount(text) == 0)
            FormatDescription(text);
        return text;
    }, grid);
    QAbstractItemModel* old = grid->model();
    grid->setModel(model);
    if (old && old->parent() == grid)
        old->deleteLater();

    const QFontMetrics fm(window ? window->font() : grid->font());
    const int margin = Twips::toPixelsX(60);
    const int rows = model->rowCount();
    for (int j = 0; j < model->columnCount(); ++j) {
        // The column's alignment follows its cells: the last record decides.
        if (rows > 0) {
            const QString last = model->text(rows - 1, j);
            // Right alignment needs the last cell to read as a positive amount or be exactly "0":
            // "1,250.00" goes right, while "-5" and "Oil" go left.
            const bool right = ParseAmount(last) > 0 || last == QLatin1String("0");
            model->setColumnAlignment(j, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        // A column widens whenever a text, in turn, is wider than it.
        int width = grid->columnWidth(j);
        for (int i = 0; i < rows; ++i) {
            const int w = fm.horizontalAdvance(model->text(i, j));
            // Width only grows. When a text is wider than the current width, the width becomes
            // that text's width plus a 60-twip margin.
            if (w > width)
                width = w + margin;
        }
        grid->setColumnWidth(j, width);
    }
    // The first column stays in place as the fixed column.
    grid->setProperty("FixedCols", 1);
    if (model->columnCount() > 0)
        model->setColumnBackground(0, grid->palette().button());
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rs.moveFirst();
}

void InitSpreadLook(platform::SheetView* grid)
{
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, Qt::white);
    grid->setPalette(pal);
    grid->setFrameShape(QFrame::Box);
    grid->setEnabled(true);
    grid->setVisible(true);
    // Solid grid lines; no word wrap inside cells.
    grid->setShowGrid(true);
    grid->setGridStyle(Qt::SolidLine);
    grid->setWordWrap(false);
}

void SetPartsGridHeader(platform::Sheet& grid, int)
{
    grid.setHeadingFont("Arial", 9);
    grid.setHeadings({"Part #", "Description", "Qty", "Price", "Total"});
}

void SpreadCellNoOp(platform::Sheet&, int, int)
{
}

void SetKitGridHeader(platform::Sheet& grid)
{
    grid.setHeadingFont("Arial", 9);
    grid.setHeadings({"Part #", "Description", "Comment", "Xw", "Qty", "Price", "Total"});
}

void SetContactsGridHeader(QTableWidget* grid)
{
    setSimpleHeader(grid, "Last Name\tFirstName\tTitle\tPosition\tPhone #\tFax #", {1600, 1500, 600, 2100, 1500, 1500});
}

void SetTrucksGridHeader(QTableWidget* grid)
{
    setSimpleHeader(grid, "Brand\tModel #\tSerial #\tFleet #\tEngine #\tTrans\tVolts\tLift Height",
                    {1230, 1030, 1430, 830, 1230, 1230, 630, 1030});
}

// ---- Tabbed lists ----------------------------------------------------------------------------------

namespace {

// Only one font is kept. A second MeasureListFont before RestoreFormFont replaces the saved font.
struct SavedFont
{
    QFont font;
    bool saved = false;
} g_savedFont;

// Draws a list line with its tab stops, which FillTabbedList keeps on the list.
class TabbedDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Stops are kept in quarter-character units, so each is multiplied by the average character
    // width and divided by 4. For example, a stop of 40 with a 7-pixel average lands at 70 pixels.
    static QList<qreal> stops(const QWidget* list)
    {
        QList<qreal> px;
        const double avg = list->property("xwAverageCharWidth").toDouble();
        for (const QVariant& v : list->property("xwTabStops").toList())
            px << v.toInt() * avg / 4.0;
        return px;
    }

    // The style draws the background and selection with the text removed. The text is then drawn
    // separately, unwrapped, 2 pixels in, using the list's tab stops and the selected or normal
    // text color.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        QTextOption to;
        to.setWrapMode(QTextOption::NoWrap);
        to.setTabArray(w ? stops(w) : QList<qreal>());
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(opt.rect).adjusted(2, 0, 0, 0), text, to);
        painter->restore();
    }

    // Lines are at least xwHorizontalExtent wide, so the horizontal scroll bar reaches the widest
    // line.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (option.widget)
            s.setWidth(qMax(s.width(), option.widget->property("xwHorizontalExtent").toInt()));
        return s;
    }
};

} // namespace

// Returns the average width of the 52 ASCII letters in the list's font. It leaves the window in
// the list's font until RestoreFormFont puts the saved font back.
double MeasureListFont(QWidget* window, QListWidget* list)
{
    g_savedFont.font = window->font();
    g_savedFont.saved = true;
    window->setFont(list->font());
    const QFontMetricsF fm(list->font());
    return fm.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 52.0;
}

void RestoreFormFont(QWidget* window)
{
    if (g_savedFont.saved)
        window->setFont(g_savedFont.font);
}

// Each field's width need is rounded to quarter-character units, and the largest need per field
// across all rows becomes that column's width. Tab stops are the running sums of these widths. For
// example, with an average of 7 pixels and a gap of 2, a 56-pixel text needs (56+14)/7×4 = 40. A
// second column needing 28 then gives stops 40 and 68. The gap is raised to at least 2 and written
// back to the caller.
void FillTabbedList(QWidget* window, QListWidget* list, db::RecordSet& rs, int& gap)
{
    if (gap < 2)
        gap = 2;
    const double avg = MeasureListFont(window, list);
    list->clear();
    const int gapPixels = int(std::lround(avg * gap));
    const QFontMetricsF fm(window->font());
    QList<int> widths(rs.fieldCount(), 0);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QString line;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.row(r).value(i);
            // Double and float values are shown as "#,###.00"; other values use their plain field
            // text.
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
            const QString text = number && !v.isNull() ? XwFormat::number(v.toDouble(), "#,###.00") : XwFormat::fieldText(v);
            const double width = fm.horizontalAdvance(text);
            const qint16 need = qint16(std::lround((width + gapPixels) / double(qMax(1L, std::lround(avg)))) * 4);
            widths[i] = qMax(widths[i], int(need));
            line += text + '\t';
        }
        // A line whose first field is empty starts with a tab and is not added.
        if (!line.startsWith('\t'))
            list->addItem(line);
    }
    QVariantList stops;
    int sum = 0;
    for (int w : widths) {
        sum += w;
        stops << sum;
    }
    list->setProperty("xwTabStops", stops);
    list->setProperty("xwAverageCharWidth", avg);
    // For example, stops summing to 68 with a 7-pixel average give 68/4×8 = 136 pixels.
    list->setProperty("xwHorizontalExtent", int(std::lround(sum / 4.0 * (avg + 1))));
    if (!dynamic_cast<TabbedDelegate*>(list->itemDelegate()))
        list->setItemDelegate(new TabbedDelegate(list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RestoreFormFont(window);
    rs.moveFirst();
}

// ---- Phone numbers and descriptions --------------------------------------------------------------

void FormatPhoneBox(QLineEdit* box)
{
    QString digits;
    for (QChar c : box->text())
        if (c >= '0' && c <= '9' && digits.size() < 10)
            digits += c;
    const int count = int(digits.size());
    const QString d = digits.leftJustified(10, ' ');
    box->setText("(" + d.mid(0, 3) + ") " + d.mid(3, 3) + "-" + d.mid(6, 4));
    static const int caret[11] = {1, 2, 3, 4, 7, 8, 9, 11, 12, 13, 14};
    box->setCursorPosition(caret[count]);
}

// Changes the text in place and also returns it.
QString DashesToBlanks(QString& text)
{
    text.replace('-', ' ');
    return text;
}

// Does nothing unless both strings have the same non-zero length. Matching is case-sensitive and
// done in place.
QString ReplaceSameLength(QString& text, const QString& searched, const QString& replacement)
{
    if (searched.size() != replacement.size() || searched.isEmpty())
        return text;
    qsizetype at = text.indexOf(searched, 0, Qt::CaseSensitive);
    while (at >= 0) {
        text.replace(at, searched.size(), replacement);
        at = text.indexOf(searched, at, Qt::CaseSensitive);
    }
    return text;
}

// Positions are 1-based in i. When a run of digits starts after the first character, the character
// before it is uppercased. From the run's second digit on, the character after each digit is
// uppercased unless it is one of the last two. For example, "3x5 Card" becomes "3X5 Card".
QString CapitalizeAroundDigits(QString& text)
{
    bool inDigits = false;
    const qsizetype len = text.size();
    for (qsizetype i = 1; i <= len; ++i) {
        if (!text[i - 1].isDigit()) {
            inDigits = false;
        } else if (i == 1) {
            // a leading digit has nothing before it
        } else if (!inDigits) {
            text[i - 2] = text[i - 2].toUpper();
            inDigits = true;
        } else if (i < len - 1) {
            text[i] = text[i].toUpper();
        }
    }
    return text;
}

// A single character with the separator on both sides is uppercased, so "x/o/y" with '/' becomes
// "x/O/y". Texts of two characters or fewer are returned unchanged.
QString CapitalizeBetween(QString& text, QChar separator)
{
    const qsizetype len = text.size();
    if (len <= 2)
        return text;
    for (qsizetype i = 1; i <= len - 2; ++i) {
        if (text[i - 1] == separator && text[i + 1] == separator) {
            text[i] = text[i].toUpper();
            i += 2; // on at i + 3
        }
    }
    return text;
}

// A character after whitespace, or at the start, is uppercased and every other character
// lowercased, so "BRAKE PADS" becomes "Brake Pads".
static QString properCase(const QString& text)
{
    QString out = text;
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isSpace() || c.isNull()) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

// Trims the text, then tidies it only when it is non-empty and contains '&' or does not read as a
// positive amount; "125.00" is left as it is. Dashes become blanks before proper casing, so the
// dashed parts start words. Proper casing turns "S/N 1234" into "S/n 1234", and the next step
// lowers it to "s/n 1234".
QString FormatDescription(QString& text)
{
    text = text.trimmed();
    if (!text.isEmpty() && (text.contains('&') || !(ParseAmount(text) > 0))) {
        DashesToBlanks(text);
        text = properCase(text);
        ReplaceSameLength(text, "S/n", "s/n");
        ReplaceSameLength(text, "S\\n", "s/n");
        ReplaceSameLength(text, "P/n", "p/n");
        ReplaceSameLength(text, "*", " ");
        CapitalizeAroundDigits(text);
        CapitalizeBetween(text, '/');
        CapitalizeBetween(text, ',');
    }
    return text;
}

// A count below 1 is raised to 1 and written back; each tab then becomes that many blanks.
QString TabsToBlanks(QString& text, int& n)
{
    if (n <= 0)
        n = 1;
    text.replace('\t', QString(n, ' '));
    return text;
}

} // namespace Xwdeclr
