#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <stdexcept>
#include <typeinfo>

class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The windows of both programs by their original names (frmCustFind, frmPerUpdates): the one
// window registry of the suite. In the quoting application, as in the original
// there is one instance per window, created on first use ("loaded") and kept until it is closed;
// child windows go into the frame's MDI area, modal dialogs run on their own. Windows of the
// subsystems register a factory here, so that a window opens another without including its header;
// the start window enables an entry only once the window behind it is registered.
//
// A window is named by an enumerator, not by its class: the subsystems are libraries that depend
// on each other one way only, and a window must be able to open one whose header it cannot see.
// A misspelt name then fails to compile all the same.
//
// What a caller needs of a window beyond showing it goes through a small interface of its own in
// links/ (the window implements it): loadAs<QuoteSelLink>(Window::frmQuoteSel)->ShowExpiredProposals().
// A window that is Loadable has its Form_Load() run after it was created and placed in the frame
// and before it is shown (the original's load event).
namespace XwWindows {

// Every window the registry knows, named as its class.
enum class Window {
    frmAbout,
    frmAppointment,
    frmApptSchd,
    frmBudgetPM,
    frmCJupdate,
    frmChainSel,
    frmContactData,
    frmConversion,
    frmCustConfid,
    frmCustData,
    frmCustFind,
    frmCustmJob,
    frmDescEdit,
    frmDlrInfo,
    frmDlrLineItem,
    frmDlrPMparts,
    frmF1Cal,
    frmForkInspection,
    frmForkSel,
    frmGetAddress,
    frmItemRpt,
    frmJobCust,
    frmJobDescrip,
    frmJobForm,
    frmLineItem,
    frmNbrSearch,
    frmOEMparts,
    frmObjViewr,
    frmOptions,
    frmPMPartList,
    frmPMSeries,
    frmPMjob,
    frmPMselect,
    frmPerUpdates,
    frmQuoteSel,
    frmReman,
    frmReportWizard,
    frmServOp,
    frmSplash,
    frmStart,
    frmStatusGraph,
    frmTireSel,
    frmTruckCapacity,
    frmTruckData,
    frmTrvlTran,
    frmTxControl,
    frmVKT,
    frmallexp,
    frmallimp,
};
// The window's name as the program gives it (its objectName, what shownLog() lists).
QString nameOf(Window window);

// A window with a load handling of its own.
class Loadable
{
public:
    virtual ~Loadable() = default;
    virtual void Form_Load() = 0;
};

// A window that names the control that has the focus when it opens; a window that names none
// opens with the focus in its first control.
class FirstFocus
{
public:
    virtual ~FirstFocus() = default;
    // nullptr: none (or none that can take the focus now).
    virtual QWidget* firstFocus() const = 0;
};

enum class Kind {
    Child, // a child window of the frame
    Modal, // a QDialog shown modally; the caller waits until it closes
    Window, // a window of its own beside the frame, not in its area
};
using Factory = std::function<QWidget*()>;

void registerWindow(Window window, Kind kind, Factory factory);
void unregisterWindow(Window window);
bool isRegistered(Window window);

// The frame's MDI area that takes the child windows. Without one (tests) children are top-level.
void setMdiArea(QMdiArea* area);
QMdiArea* mdiArea();

// The loaded window, or nullptr.
QWidget* loaded(Window window);
// Loads the window when it is not loaded yet (creates it, puts a child into the frame hidden,
// runs its Form_Load); nullptr when that window is not registered.
QWidget* load(Window window);
// A window that does not offer what its caller needs of it: a fault of the program, never of the
// user, so it is not passed over in silence.
class LinkMissing : public std::logic_error
{
public:
    LinkMissing(Window window, const char* link);
};

// Loads the window and returns it as the link the caller needs; nullptr when no window of that
// window is registered (its entry is disabled). Throws LinkMissing when the window lacks the link.
template <class Link>
Link* loadAs(Window window)
{
    QWidget* w = load(window);
    if (!w)
        return nullptr;
    auto* link = dynamic_cast<Link*>(w);
    if (!link)
        throw LinkMissing(window, typeid(Link).name());
    return link;
}

// Loads the window and shows it (a loaded one comes to the front, with the focus in it). Not for
// modal dialogs.
QWidget* show(Window window);
// Loads the window, lets prepare set it up through its link, then shows it; nothing when no
// window of that window is registered.
template <class Link, class Prepare>
void showPrepared(Window window, Prepare&& prepare)
{
    if (auto* link = loadAs<Link>(window)) {
        prepare(*link);
        show(window);
    }
}
// Puts the focus into a child window of the frame that is in front. Opening, it goes to the control
// the window names (FirstFocus); otherwise it stays where it is in the window, or goes back to the
// control that had it when the window last was in front; else to the window's first control. The
// frame's area does this for every child that comes to the front.
void focusInto(QWidget* window, bool opening = false);
// Loads a modal dialog and runs it through the modal runner; returns the dialog's result, or -1
// when the window is not registered or is no dialog.
int showModal(Window window);
// A new window that is not loaded: the caller owns it (the launcher's windows, which live only
// while they run). nullptr when none is registered.
QWidget* create(Window window);
// Runs a dialog modally through the modal runner and returns its result.
int runModal(QDialog& dialog);

// Closes the window (its close handling runs); it is then no longer loaded.
void unload(Window window);
// The loaded windows, and their names (objectNames).
QList<Window> loadedWindows();
QStringList loadedNames();

// Makes a widget that window of this program, for windows that start-up creates itself; a child
// goes into the frame like a loaded one.
QMdiSubWindow* adopt(Window window, QWidget* widget, Kind kind = Kind::Child);
// The MDI subwindow that holds a window, or nullptr for a top-level one.
QMdiSubWindow* subWindowOf(const QWidget* window);

// How modal dialogs run: QDialog::exec() unless a test installed another runner (which may
// open() the dialog and return at once). nullptr restores exec().
using ModalRunner = std::function<int(QDialog&)>;
void setModalRunner(ModalRunner runner);

// Names of the windows shown or run modally, in order: what tests read to see what opened.
QStringList shownLog();
void clearShownLog();

} // namespace XwWindows
