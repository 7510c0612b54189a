#pragma once
#include "StartStore.h"
#include "db/DbError.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

class QThread;

namespace Xwdeclr {

// Everything back to the values a new run starts with: program start and tests.
void reset();

// The connection, the log-in's check and the start-up's reads, made on a thread of their own while
// the thread that made this goes on (Qt's application object, the first windows). The connection
// and everything read through it pass to that thread once they are through.
class Opening
{
public:
    // The log-in of the command line must be a Users row with the right to use this program, and
    // the launcher's ticket for it must come with it: the command line can come from anywhere.
    struct LoginRow
    {
        bool found = false;
        int id = 0;
        bool right = false;
        bool admin = false;
    };
    struct Result
    {
        std::optional<db::DbError> openError;  // the connection could not be opened
        std::optional<db::DbError> loginError; // the log-in could not be read or its ticket redeemed
        LoginRow row;
        bool admitted = false;
    };

    Opening(const QString& dsn, const QString& login, const QString& ticket);
    ~Opening();
    Opening(const Opening&) = delete;
    Opening& operator=(const Opening&) = delete;

    // Once admitted, the thread reads ahead what the start-up windows show (StartStore): the
    // notices' cutoff comes from the user's settings, read once the application object is there.
    // Until then the admitted thread waits; without it (result() or the end first) it reads nothing.
    void read(const std::optional<QDate>& noticeCutoff, const QDate& today);
    // Waits for the thread.
    const Result& result();

private:
    struct Reads
    {
        std::optional<QDate> noticeCutoff;
        QDate today;
    };
    void run(const QString& dsn, const QString& login, const QString& ticket);
    void want(const std::optional<Reads>& reads);

    QThread* m_owner;
    std::promise<std::optional<Reads>> m_readsWanted;
    std::future<std::optional<Reads>> m_reads;
    bool m_readsSet = false;
    Result m_result;
    std::optional<StartStore::ReadAhead> m_readAhead;
    std::thread m_thread;
};

// An opening for the command line of main() (log-in, "-", data source) with the launcher's
// ticket (ticket() is called once the command line is right), started before Qt's application
// object: on a server the connection alone takes longer than Qt's start and the first windows
// together. Takes the single-instance lock first. None when another instance holds it or the
// command line is not one Main goes on with; Main then shows why.
std::unique_ptr<Opening> StartOpening(const QStringList& arguments, const std::function<QString()>& ticket);

// The program's start: arguments are the command-line words after the program's name (log-in,
// "-" in the place of the password, data source). Runs the single-instance test, the command-line
// check, reads the launcher's ticket (ticket() is called once the command line is right), opens
// the connection, checks the log-in and redeems the ticket, shows the frame, the splash and the
// start window. True when the start window is up (the caller then runs the event loop); false when
// start-up ended the program (the reason was shown).
// An opening that main() started is taken over (ticket() is then not called); otherwise Main starts
// one itself once the command line is right.
bool Main(const QStringList& arguments, const std::function<QString()>& ticket,
          std::unique_ptr<Opening> opening = nullptr);
// Registers the windows of the quoting core with XwWindows; Main does it.
void RegisterWindows();
// Ends the program as EXIT does: every window closes, then the connection.
void EndProgram();
// The test whether the proposal being built holds work that ending the program would lose; the
// proposals set it when they register their windows.
void SetUnsavedWorkTest(std::function<bool()> test);
// Every way that ends the program asks this first: while the proposal being built holds a job
// not saved with it, the clerk is asked (No the default); true when the program may end.
bool MayEndProgram();
// What replaces the proposal being built (New Quote, Recall Proposal) asks the same question,
// ending in its own words ("Start a new proposal"): true when the proposal may go.
bool MayDropProposal(const QString& instead);
// Set by EndProgram until the next Main (or reset).
bool ProgramEnded();

} // namespace Xwdeclr
