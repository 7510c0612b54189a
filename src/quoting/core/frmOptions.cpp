/*
 * Builds the program-options child window with three tabs, fills its boxes from XwSettings when it
 * loads, and writes them back only after Save passes the number checks. The window filters events
 * of several of its own controls. Focus entering a dealer-program line moves the single Browse
 * button beside that line and makes it the line the browse appends to. Leaving the
 * backup-frequency box checks it, and releasing the mouse on the screen-print label asks about
 * screen printouts. The backup frequency is shown one less than it is stored, and saved one more.
 */
#include "frmOptions.h"

#include "ContextIDs.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The yes/no combos save their current text, so settings hold these exact words.
const QStringList kYesNo{"Yes", "No"};

// Shows a stored value: a combo that takes typed text shows any value; the others only one of
// their choices, and nothing for anything else.
void showValue(QComboBox* combo, const QString& value)
{
    // Typed text in an editable combo is shown as it stands, even when it matches none of the
    // choices.
    if (combo->isEditable()) {
        combo->setEditText(value);
        return;
    }
    // findText gives -1 for a value that is not a choice, and index -1 leaves the combo empty; a
    // later save then stores an empty text for it.
    combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The day counts are read as 16-bit whole numbers.
constexpr double kMostDays = 32767;

// What the dealer-program browse offers: programs first (they carry no ".exe" here), then the
// old list.
const QString kDealerProgramFilter =
    QStringLiteral("Executable Files|") + platform::FileDialogs::ExecutablePattern +
    QStringLiteral("|Program Files (*.exe)|*.exe|Excell Files (*.xls)|*.xls|Word Documents (*.doc)|*.doc|"
                   "Batch Files (*.bat)|*.bat|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

} // namespace

frmOptions::frmOptions(QWidget* parent)
    : XwChildWindow("frmOptions", " Program Options ", parent)
{
    // The window's grey comes from filling its own background with the palette's Window colour.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(pal);

    // NoInsert keeps text typed into an editable combo from being added to its list of choices.
    auto combo = [this](const char* name, const QStringList& items, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(editable);
        c->addItems(items);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        Xwdeclr::SelectTextOnEntry(e);
        return e;
    };

    lblHeading = new QLabel("Vi Doza Program Options", this);
    lblHeading->setObjectName("lblHeading");
    QFont hf = lblHeading->font();
    // The heading is four points larger than the default font, and bold.
    hf.setPointSize(hf.pointSize() + 4);
    hf.setBold(true);
    lblHeading->setFont(hf);
    lblHeading->setAlignment(Qt::AlignCenter);

    tabOptions = new QTabWidget(this);
    tabOptions->setObjectName("tabOptions");

    // General
    auto* general = new QWidget;
    txtFollowup = edit("txtFollowup");
    cboFollowupNotify = combo("cboFollowupNotify", {"ON", "OFF"}, false);
    txtDays = edit("txtDays");
    txtBkUpFreq = edit("txtBkUpFreq");
    // The event filter checks this box when the focus leaves it.
    txtBkUpFreq->installEventFilter(this);
    lblScreenPrint = new QLabel("Xw+ Executions", this);
    lblScreenPrint->setObjectName("lblScreenPrint");
    // A label sends no click signal, so the filter turns a mouse release on it into
    // lblScreenPrint_Click.
    lblScreenPrint->installEventFilter(this);
    cboNumLock = combo("cboNumLock", kYesNo, false);
    cboQproposal = combo("cboQproposal", kYesNo, false);
    {
        auto* g = new QGridLayout(general);
        int r = 0;
        // A unit widget takes column 2 in place of a unit label; the backup row puts
        // lblScreenPrint there.
        auto row = [&](const QString& caption, QWidget* w, const QString& unit = {}, QWidget* unitWidget = nullptr) {
            g->addWidget(new QLabel(caption, general), r, 0);
            g->addWidget(w, r, 1);
            if (unitWidget)
                g->addWidget(unitWidget, r, 2);
            else if (!unit.isEmpty())
                g->addWidget(new QLabel(unit, general), r, 2);
            ++r;
        };
        row("Proposal Follow-up in ", txtFollowup, "days");
        row("Follow-up Notification", cboFollowupNotify);
        row("Proposal Notification in ", txtDays, "days");
        row("Backup Frequency", txtBkUpFreq, {}, lblScreenPrint);
        row("Force NumLock on?", cboNumLock);
        row("Enable Quick Proposals?", cboQproposal);
        // The stretch row after the last one and the empty column 3 keep the rows packed at the
        // top left.
        g->setRowStretch(r, 1);
        g->setColumnStretch(3, 1);
    }
    tabOptions->addTab(general, "&General");

    // Printing
    auto* printing = new QWidget;
    // These three combos are editable, so they also accept and save text that is not among their
    // choices.
    cboCvrLtr = combo("cboCvrLtr", kYesNo, true);
    cboItemize = combo("cboItemize", kYesNo, true);
    cboCopies = combo("cboCopies", {"1", "2", "3", "4", "5"}, false);
    cboColor = combo("cboColor", {"Color", "Mono"}, false);
    cboSpool = combo("cboSpool", {"Printer", "Fax"}, true);
    cboPMlogo = combo("cboPMlogo", kYesNo, false);
    cboXwWP = combo("cboXwWP", kYesNo, false);
    // The hidden combo is still loaded and saved, and its text still enables or greys the
    // word-processor path.
    cboXwWP->hide();
    connect(cboXwWP, &QComboBox::currentTextChanged, this, &frmOptions::cboXwWP_Change);
    lblWPpath = new QLabel("Location of WordProcessor:", this);
    lblWPpath->setObjectName("lblWPpath");
    txtWPpath = edit("txtWPpath");
    cmdBrowse = new QPushButton("&Browse", this);
    cmdBrowse->setObjectName("cmdBrowse");
    connect(cmdBrowse, &QPushButton::clicked, this, &frmOptions::cmdBrowse_Click);
    {
        auto* g = new QGridLayout(printing);
        int r = 0;
        auto row = [&](const QString& caption, QWidget* w) {
            g->addWidget(new QLabel(caption, printing), r, 0);
            g->addWidget(w, r, 1);
            ++r;
        };
        row("Skip Cover Letter", cboCvrLtr);
        row("Itemize Parts/Labor", cboItemize);
        row("Default # of Copies (1-5)", cboCopies);
        row("Color / Monochrome output", cboColor);
        row("Preferred Print Device", cboSpool);
        row("Logo on PM agreements", cboPMlogo);
        // The caption spans all three columns; the path spans two, with Browse in the third.
        g->addWidget(lblWPpath, r++, 0, 1, 3);
        g->addWidget(txtWPpath, r, 0, 1, 2);
        g->addWidget(cmdBrowse, r++, 2);
        g->setRowStretch(r, 1);
        g->setColumnStretch(1, 1);
    }
    tabOptions->addTab(printing, "&Printing");

    // Dealer programs
    auto* programs = new QWidget;
    {
        auto* g = new QGridLayout(programs);
        // Line i sits in grid row i, which programLineEntered relies on when it moves the Browse
        // button to that row.
        for (int i = 0; i < XwSettings::ProgramCount; ++i) {
            QLineEdit* e = edit(qPrintable(QString("txtDlrPrg_%1").arg(i)));
            e->setParent(programs);
            // Focus entering this line makes it the target of the Browse button.
            e->installEventFilter(this);
            txtDlrPrg << e;
            g->addWidget(new QLabel(QString::number(i + 1), programs), i, 0);
            g->addWidget(e, i, 1);
        }
        cmdDlrHelp = new QPushButton("About &Help", programs);
        cmdDlrHelp->setObjectName("cmdDlrHelp");
        g->addWidget(cmdDlrHelp, XwSettings::ProgramCount, 1, Qt::AlignLeft);
        g->setColumnStretch(1, 1);
        // Beside the line being edited: the first one until another gets the focus.
        cmdDlrPrg = new QPushButton("&Browse", programs);
        cmdDlrPrg->setObjectName("cmdDlrPrg");
        // Clicking Browse does not take the focus, so the program line being edited keeps it.
        cmdDlrPrg->setFocusPolicy(Qt::TabFocus);
        g->addWidget(cmdDlrPrg, 0, 2);
    }
    tabOptions->addTab(programs, " &Dealer Programs");
    connect(cmdDlrPrg, &QPushButton::clicked, this, &frmOptions::cmdDlrPrg_Click);
    connect(cmdDlrHelp, &QPushButton::clicked, this, [] { ContextIDs::HelpContext(ContextIDs::SetupHelp); });

    cmdSave = namedButton("cmdSave", "&Save Settings");
    connect(cmdSave, &QPushButton::clicked, this, &frmOptions::cmdSave_Click);
    cmdExit = namedButton("cmdExit", "E&XIT");
    connect(cmdExit, &QPushButton::clicked, this, &frmOptions::cmdExit_Click);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeading);
    main->addWidget(tabOptions, 1);
    main->addLayout(buttonRow({cmdSave, cmdExit}));

    watchBoxes();
}

void frmOptions::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    LoadOptions();
}

void frmOptions::LoadOptions()
{
    using namespace XwSettings;
    showValue(cboFollowupNotify, get(FollowupNotify));
    showValue(cboNumLock, get(NumLock));
    showValue(cboQproposal, get(QikQuote));
    showValue(cboCvrLtr, get(SkipLetter));
    showValue(cboItemize, get(Itemize));
    showValue(cboCopies, get(Copies));
    showValue(cboColor, get(Color));
    showValue(cboSpool, get(PrnType));
    showValue(cboPMlogo, get(PMlogo));
    txtFollowup->setText(get(FollowupDays));
    txtDays->setText(get(OpenDays));
    // The stored frequency is one more than the number shown: a stored 8 shows as 7. SaveOptions
    // adds the one back.
    txtBkUpFreq->setText(QString::number(Xwdeclr::ParseAmount(get(BkupFreq)) - 1));
    txtWPpath->setText(get(WPLoc));
    for (int i = 0; i < ProgramCount; ++i)
        txtDlrPrg[i]->setText(get(Program(i)));
    // The XwWP combo is filled last, and its change handler is called directly because the combo
    // sends no signal when its text stays the same.
    showValue(cboXwWP, get(XwWP));
    cboXwWP_Change();
}

void frmOptions::cboXwWP_Change()
{
    // "No" means the dealer's own word processor is used: the path and Browse are enabled and the
    // box is white; any other text greys them out.
    const bool own = cboXwWP->currentText() == QLatin1String("No");
    lblWPpath->setEnabled(own);
    txtWPpath->setEnabled(own);
    cmdBrowse->setEnabled(own);
    QPalette pal = txtWPpath->palette();
    pal.setColor(QPalette::Base, own ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
    txtWPpath->setPalette(pal);
}

void frmOptions::SaveOptions()
{
    using namespace XwSettings;
    auto number = [](double v) { return QString::number(v); };
    // The saved text is the parsed number, not what was typed; for example "7.0" is saved as "7".
    save(FollowupDays, number(Xwdeclr::ParseAmount(txtFollowup->text())));
    save(OpenDays, number(Xwdeclr::ParseAmount(txtDays->text())));
    // A shown 7 is stored as 8.
    save(BkupFreq, number(Xwdeclr::ParseAmount(txtBkUpFreq->text()) + 1));
    save(NumLock, cboNumLock->currentText());
    save(QikQuote, cboQproposal->currentText());
    save(FollowupNotify, cboFollowupNotify->currentText());
    save(SkipLetter, cboCvrLtr->currentText());
    save(Itemize, cboItemize->currentText());
    save(XwWP, cboXwWP->currentText());
    save(WPLoc, txtWPpath->text());
    save(Copies, cboCopies->currentText());
    save(Color, cboColor->currentText());
    save(PrnType, cboSpool->currentText());
    save(PMlogo, cboPMlogo->currentText());
    for (int i = 0; i < ProgramCount; ++i)
        save(Program(i), txtDlrPrg[i]->text());
}

// For example, 40000 is above 32767 and shows `Proposal Follow-up in: "40000" is out of range.` A
// value that is not finite gets the same message; -3 gets "cannot be negative." After a message
// the first tab is shown, since both day boxes are on it, and the box gets the focus with its text
// selected.
bool frmOptions::dayCountOK(QLineEdit* box, const QString& caption)
{
    // Text that is no number is saved as 0, as it always was; a count no one means is refused.
    const float v = Xwdeclr::ParseAmount(box->text());
    QString problem;
    if (!std::isfinite(v) || v > kMostDays)
        problem = QStringLiteral("is out of range.");
    else if (v < 0)
        problem = QStringLiteral("cannot be negative.");
    if (problem.isEmpty())
        return true;
    platform::msgBox(QStringLiteral("%1: \"%2\" %3").arg(caption, box->text(), problem), platform::Buttons::Ok,
                     platform::Icon::Information, "Value Error");
    tabOptions->setCurrentIndex(0);
    box->setFocus();
    box->selectAll();
    return false;
}

bool frmOptions::numbersOK()
{
    // && stops at the first box that is refused, so only one message appears and the focus goes to
    // that box.
    return dayCountOK(txtFollowup, "Proposal Follow-up in") && dayCountOK(txtDays, "Proposal Notification in") &&
           txtBkUpFreq_Validate();
}

void frmOptions::cmdSave_Click()
{
    // Every number box is checked before anything is written.
    if (!numbersOK())
        return;
    SaveOptions();
    closeWindow();
}

void frmOptions::cmdExit_Click()
{
    closeWindow();
}

bool frmOptions::txtBkUpFreq_Validate()
{
    const double v = Xwdeclr::ParseAmount(txtBkUpFreq->text());
    // Both bounds are included, so 1 and 99 pass and 0 and 100 are refused. A shown 99 is stored
    // as 100.
    if (v >= 1 && v <= 99)
        return true;
    platform::msgBox("The Database Backup Frequency\nmust be between 1 -> 99", platform::Buttons::Ok,
                     platform::Icon::Information, "Value Error");
    tabOptions->setCurrentIndex(0);
    // The focus is set once the event loop runs again. When the check comes from leaving the box,
    // this puts it after the focus move that was under way.
    QTimer::singleShot(0, txtBkUpFreq, [box = txtBkUpFreq] { box->setFocus(); });
    return false;
}

void frmOptions::lblScreenPrint_Click()
{
    // Any answer other than Yes stores "disabled". The setting is written at once, without waiting
    // for Save.
    const platform::Answer a =
        platform::msgBox("Enable screen printouts", platform::Buttons::YesNo, platform::Icon::Information);
    XwSettings::save(XwSettings::ScreenPrint, a == platform::Answer::Yes ? "enabled" : "disabled");
}

void frmOptions::cmdBrowse_Click()
{
    // Programs here carry no ".exe": all files are offered as well.
    const QString path = platform::fileDialogs().openFile("Locate Word Processor", platform::programFolder(),
                                                          "Program Files (*.exe)|*.exe|All Files (*.*)|*.*");
    if (!path.isEmpty())
        txtWPpath->setText(path);
}

void frmOptions::programLineEntered(int index)
{
    m_programLine = index;
    // The dealer-programs page was given a QGridLayout in the constructor, so the cast holds.
    auto* grid = static_cast<QGridLayout*>(cmdDlrPrg->parentWidget()->layout());
    grid->removeWidget(cmdDlrPrg);
    grid->addWidget(cmdDlrPrg, index, 2);
}

void frmOptions::cmdDlrPrg_Click()
{
    const QString path = platform::fileDialogs().openFile("Locate Dealer Programs", QDir::homePath(), kDealerProgramFilter);
    if (path.isEmpty())
        return;
    QLineEdit* line = txtDlrPrg[m_programLine];
    // Each chosen path is appended with a trailing space, so repeated browses build a list: "a.exe
    // " becomes "a.exe b.exe ".
    line->setText(line->text() + path + " ");
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Only the dealer-program lines move the Browse button; focus entering any other watched
        // widget changes nothing.
        for (int i = 0; i < txtDlrPrg.size(); ++i)
            if (watched == txtDlrPrg[i])
                programLineEntered(i);
        break;
    case QEvent::FocusOut: {
        // Moving to another field is checked; switching to another window is not.
        // Save checks every number box itself.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        // Moving the focus to Save is not checked here, since Save checks every box itself and two
        // messages would result.
        if (watched == txtBkUpFreq && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason &&
            QApplication::focusWidget() != cmdSave)
            txtBkUpFreq_Validate();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == lblScreenPrint)
            lblScreenPrint_Click();
        break;
    default:
        break;
    }
    // Every event goes on to the base filter; none is consumed here.
    return XwChildWindow::eventFilter(watched, event);
}
