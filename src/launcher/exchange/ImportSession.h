#pragma once
#include "platform/MessageBoxes.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// What every step of an import shares: the connection, the folder, the window's three answers
// (kept while the window stays open), the log and the window's status boxes.
struct ImportSession
{
    explicit ImportSession(QSqlDatabase db) : db(std::move(db)) {}

    QSqlDatabase db;
    QString folder; // the exchange folder as typed

    // The amounts rule of the current file: 0 may ask, 1 divide by 100, 2 neither.
    int FileAmountMode = 0;
    // The answer to the amounts question: 0 not asked, 1 Yes, 2 No.
    int AmountAnswer = 0;
    // The answer to the duplicate question: 0 not asked, 3 skip, 4 overwrite.
    int DuplicateChoice = 0;

    // The window's boxes; the defaults do nothing.
    std::function<void(const QString&)> message = [](const QString&) {};   // lblMessage
    std::function<void(const QString&)> records = [](const QString&) {};   // txtRecords
    std::function<void(int)> progress = [](int) {};                        // ProgressGauge, 0 to 100
    std::function<void(const QString&)> lastError = [](const QString&) {}; // LBLERR
    std::function<void()> repaint = [] {};
    // The window's question; the default answers with the box's default button.
    std::function<platform::Answer(const platform::Box&)> question = [](const platform::Box& box) {
        return platform::MessageBoxes::defaultAnswer(box.buttons, box.defaultButton);
    };
    // The window's telling of a line the import left out: not read (message), or refused by the
    // database. Without a window nobody is told.
    std::function<void(const QString& message, bool refused)> tellLine = [](const QString&, bool) {};

    // The path of a file of the folder, its name matched without regard to case; empty when missing.
    QString findFile(const QString& name) const;
    // The path of the file a step imports, with "Now Importing" shown and logged and the bar at 0;
    // empty, with "Not Found" shown and logged and the bar at its end, when the file is missing.
    QString startFile(const QString& fileName);

    // Asks the window's question, with the count of the lines done on show while it waits.
    platform::Answer ask(const platform::Box& box);
    // The duplicate question, asked at most once per window: Yes sets DuplicateChoice to 3 (skip)
    // and returns true, No sets 4 (overwrite).
    static QString duplicateQuestion();
    static QString duplicateTitle() { return QStringLiteral("DUPLICATE FOUND"); }
    bool askDuplicate();

    // Appends one entry to "import.log" in the data folder.
    void WriteLog(const QString& text) const;
    // The current date and time as the log and messages write it.
    static QString now();

    // Shows "<done> out of <total>" and the bar, at most a few times a second (and always at 0
    // and at the end, and before a question).
    void showCount(qint64 done, qint64 total);

private:
    void showCountNow(qint64 done, qint64 total);

    QElapsedTimer m_shown;
    // The last count given and whether it is on show.
    qint64 m_done = 0;
    qint64 m_total = 0;
    bool m_countShown = true;
};
