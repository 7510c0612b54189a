#pragma once
#include "XwWindows.h"
#include "forms/WindowControls.h"
#include "frmXwMDI.h"

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <optional>

class QAction;
class QMenu;
class QTimer;
class ForkAnimation;

// The quoting application's main window: tests the age of the price data, enables the menus
// (some for administrators only), tells the day's notices, and opens every other window.
class frmStart : public QWidget, public XwMenuOwner, public XwWindows::FirstFocus
{
    Q_OBJECT
public:
    explicit frmStart(QWidget* parent = nullptr);
    ~frmStart() override;

    QList<QMenu*> frameMenus() const override;
    // New Quote, when it is there to be pressed.
    QWidget* firstFocus() const override;

    // Controls
    QPushButton* cmdQuote = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* imgXw = nullptr;
    QLabel* imgTruck = nullptr;
    QLabel* imgFork = nullptr;
    QLineEdit* txtPSWD = nullptr;
    QLabel* lblVers = nullptr;
    QLabel* lblInfo = nullptr;
    QTimer* tmrWP = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* cmdNumLock = nullptr;

    // Menus and their entries
    QMenu* mnuDatabase = nullptr;
    QAction* mnuMaintCustomers = nullptr;
    QAction* mnuMaintTrucks = nullptr;
    QAction* mnuEditJobs = nullptr;
    QAction* mnuDealer = nullptr;
    QAction* mnuCustJob = nullptr;
    QAction* mnuLineItems = nullptr;
    QAction* mnuDlrPMparts = nullptr;
    QMenu* mnuProposal = nullptr;
    QAction* mnuRecall = nullptr;
    QAction* mnuQuoteGraph = nullptr;
    QAction* mnuWordProc = nullptr;
    QAction* mnuPMparts = nullptr;
    QMenu* mnuCalendar = nullptr;
    QAction* mnuCalProposals = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuPrgSettings = nullptr;
    QAction* mnuReports = nullptr;
    QMenu* mnuLookup = nullptr;
    QAction* mnuOEM = nullptr;
    QAction* mnuVKT = nullptr;
    QAction* mnuReman = nullptr;
    QAction* mnuFluid = nullptr;
    QMenu* mnuDlrPrograms = nullptr;
    QAction* mnuUsrHelp = nullptr;
    QList<QAction*> mnuUsrPrg; // 0 to 19: separators at even indexes, program entries at odd ones
    QMenu* mnuHelp = nullptr;
    QAction* mnuContents = nullptr;
    QAction* cmdSearch = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuDBversion = nullptr;
    QAction* mnuPrinter = nullptr;
    QAction* MnuPropRpt = nullptr;

    // The entries that open another window, with that window's name. Such an entry stays
    // disabled while its window is not registered (XwWindows); refreshWindowEntries() applies
    // registrations made after the window was built.
    struct WindowEntry
    {
        const char* action;
        XwWindows::Window window;
    };
    static const QList<WindowEntry>& windowEntries();
    void refreshWindowEntries();

    // Window state
    bool oldProposals() const { return m_oldProposals; }
    int acknowledgementStep() const { return m_ackStep; }
    QString forkPosition() const;
    bool forksMoving() const;
    // The command lines of the dealer's program entries (index 0 to 9).
    QString dealerProgramCommand(int i) const { return m_programCommands.value(i); }
    // The acknowledgement text, deciphered.
    static QString acknowledgementText();
    // The age in days above which open proposals are old for the start-up notice; none when the
    // notice is switched off.
    static std::optional<int> noticeDays();

public slots:
    void Form_Load();
    void PasswordsOK();
    void ShowMenu();
    void TestDatabaseAge();
    void CheckProposalAge();
    void GetDBversionCode();
    void GetUserPrograms();
    void EnableMenuLine(const QString& text, int index);
    void MoveForks(const QString& direction);
    void ShowPasswordBox();
    void HidePasswordBox();
    void DisplayAcknowledgement();
    void tmrWP_Timer();

    void cmdQuote_Click();
    void cmdExit_Click();
    void mnuProposal_Open();
    void mnuRecall_Click();
    void mnuQuoteGraph_Click();
    void mnuWordProc_Click();
    void mnuCalProposals_Click();
    void mnuOEM_Click();
    void mnuVKT_Click();
    void mnuReman_Click();
    void mnuDBversion_Click();
    void mnuPrinter_Click();
    void mnuUsrPrg_Click(int index);
    void lblInfo_DblClick();
    void imgXw_DblClick();
    void imgFork_DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    QAction* entry(QMenu* menu, const char* name, const QString& caption);
    // Enables an entry as asked, but never one whose window is missing.
    void setEntryEnabled(QAction* action, bool on);
    void showWindow(XwWindows::Window window);
    void startCommandLine(const QString& commandLine);

    bool m_oldProposals = false;
    int m_ackStep = 0;
    QStringList m_programCommands;
    ForkAnimation* m_forks = nullptr;
};
