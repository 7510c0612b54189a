/*
 * Runs one import click against the session: for each ticked group it checks that the group's main
 * files exist, sets the session's amounts rule and imports them. It then imports the chosen
 * sub-table files of the ticked groups. Last, in one transaction, it removes duplicate contacts,
 * department hours and technicians, and duplicate summaries when the test finds any. Comma files
 * go through the mapping found for their name, and the quote groups go through the pipe import.
 * Problems come back as boxes in the outcome, and the result is set only when every stage
 * finished.
 */
#include "ImportRun.h"

#include "AutoTransfer.h"
#include "CommaFileImport.h"
#include "basAutoMappings.h"
#include "PipeFileImport.h"

#include "db/Sql.h"
#include "forms/DbErrorBox.h"

#include <QApplication>
#include <QCursor>

namespace {

struct SubTable
{
    const char* item;
    const char* file;
    int group;
    bool setsAmounts; // sets the amounts rule to "neither" before the file
};

// Kept in the order subTables lists them; group is the index into Groups that offers the file, so
// a group-2 file imports only when group 2 is ticked.
const SubTable kSubTables[] = {
    {"Contact", "Contact.txt", 0, true},     {"Department", "Deptment.txt", 0, true}, {"Applications", "App.txt", 0, true},
    {"Technicians", "Tech.txt", 0, true},    {"DeptHours", "Dept.txt", 0, true},      {"Attachment", "Att.txt", 1, true},
    {"Warranty", "Warr.txt", 1, true},       {"WO parts", "WOparts.txt", 2, false},   {"Job Code", "JobCode.txt", 2, true},
};

} // namespace

QStringList ImportRun::subTables(const Groups& groups)
{
    QStringList items;
    for (const SubTable& t : kSubTables)
        if (groups[size_t(t.group)])
            items << QString::fromLatin1(t.item);
    return items;
}

bool ImportRun::importComma(const QString& fileName, bool replace)
{
    clsArrayList mapping = basAutoMappings::exchangeFile(fileName)->map();
    CommaFileImport file(s, mapping);
    return file.ImportFile(fileName, replace);
}

platform::Outcome<bool> ImportRun::run(const Groups& groups, const QStringList& selected, bool replace)
{
    platform::Outcome<bool> told;
    // Both helpers append a box and return the outcome with its result still false, so returning
    // through them ends the run early.
    auto missing = [&told](const QString& text) {
        told.boxes << platform::Box{text + QStringLiteral(" Not Found, Please select another path."), platform::Buttons::Ok,
                                    platform::Icon::Critical, QStringLiteral("KVO")};
        return told;
    };
    auto failed = [&told](const db::DbError& e) {
        told.boxes << forms::errorBox(e, {forms::DbErrorForm::Description, {}, platform::Icon::None, {}});
        return told;
    };
    auto present = [this](const char* name) { return !s.findFile(QString::fromLatin1(name)).isEmpty(); };
    try {
        static const char* const mainFiles[] = {"Cust.txt", "Truck.txt", "WO.txt", "QUOTE.txt"};
        // Group g's main file is mainFiles[g] for the first four groups; group 4 needs both quote
        // files. A missing file stops the run before that group imports anything, while earlier
        // groups stay imported.
        for (int g = 0; g < kGroups; ++g) {
            if (!groups[size_t(g)])
                continue;
            if (g < 4 && !present(mainFiles[g]))
                return missing(QString::fromLatin1(mainFiles[g]));
            if (g == 4 && (!present("QUOTEINDEX.txt") || !present("QUOTES.txt")))
                return missing(QStringLiteral("QUOTEINDEX.txt or QUOTES.txt"));
            switch (g) {
            case 0:
            case 1:
                importComma(QString::fromLatin1(mainFiles[g]), replace);
                s.FileAmountMode = 2;
                break;
            case 2:
                // The amounts rule is set to 0 before each work-order file, so each file starts on
                // the rule that may ask, whatever the file before left.
                s.FileAmountMode = 0;
                importComma(QStringLiteral("WO.txt"), replace);
                s.FileAmountMode = 0;
                importComma(QStringLiteral("WORate.txt"), replace);
                break;
            case 3:
                s.FileAmountMode = 0;
                PipeFileImport(s).ImportPipeTable(QStringLiteral("QUOTE.txt"), replace, QStringLiteral("QUOTE"));
                break;
            case 4:
                s.FileAmountMode = 0;
                PipeFileImport(s).ImportXwQuotes(replace);
                break;
            }
        }
        // A sub-table imports only when its group is ticked and its item text is among the
        // selected names, matched with case. Files whose setsAmounts is false keep whatever rule
        // the previous file left.
        for (const SubTable& t : kSubTables) {
            if (!groups[size_t(t.group)] || !selected.contains(QString::fromLatin1(t.item)))
                continue;
            if (t.setsAmounts)
                s.FileAmountMode = 2;
            importComma(QString::fromLatin1(t.file), replace);
        }
    } catch (const db::DbError& e) {
        return failed(e);
    }

    s.message(QStringLiteral("Checking for Duplicates..."));
    s.repaint();
    // The wait cursor is restored on both the failing path and the finishing path below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The removals and the summary test share one transaction, so a DbError from any removal
        // leaves the commit unreached.
        db::Transaction tx(s.db);
        AutoTransfer::RemoveDuplicateContacts(s.db);
        AutoTransfer::RemoveDuplicateDeptHours(s.db);
        AutoTransfer::RemoveDuplicateTechnicians(s.db);
        bool summaries = false;
        // A failing duplicate test becomes a box while the clean-up still commits; summaries stays
        // false, so no summary duplicates are removed then.
        try {
            summaries = AutoTransfer::HasDuplicates(s.db, QStringLiteral("summary"), QStringLiteral("Wonbr"));
        } catch (const db::DbError& e) {
            // Told after the clean-up: no box waits while it holds its tables.
            told.boxes << forms::errorBox(e, AutoTransfer::checkErrorBox());
        }
        if (summaries)
            AutoTransfer::RemoveDuplicateSummaries(s.db);
        tx.commit();
    } catch (const db::DbError& e) {
        QApplication::restoreOverrideCursor();
        return failed(e);
    }
    QApplication::restoreOverrideCursor();
    s.message(QStringLiteral("Import Execution Completed"));
    told.result = true;
    return told;
}
