/*
 * Runs the periodic updates of the shared database from the update databases in one folder.
 * files() gives the fixed run order: each update file has a group and its ordered table steps.
 * run() skips files whose group is not ticked and opens each file it finds as SourceConnection.
 * runStep then sends each step to its TableSteps function, with m_dest and the idle callback. The
 * messages are gathered in the returned Outcome's boxes and not shown here. A step's error text
 * only adds a box, while a reader error ends the whole run with false.
 */
#include "PeriodicUpdateRun.h"

#include "MdbFile.h"
#include "platform/Folders.h"
#include "forms/DbErrorBox.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <optional>

const QList<PeriodicUpdateRun::UpdateFile>& PeriodicUpdateRun::files()
{
    using S = Step;
    // Builds a Replace step: the one name serves as the update table and as the database table
    // that runStep passes to ReplaceTable.
    auto replace = [](const char* table) { return TableStep{S::Replace, QString::fromLatin1(table)}; };
    // Built once, on the first call; its order is the run order. Group 0 has three files, group 1
    // ZARN.mdb and group 2 PMKits.mdb, which matches kGroups = 3. The MODEL update table is read
    // twice, into the model ranges and then into the models.
    static const QList<UpdateFile> all = {
        {0, "XwPlus.mdb",
         {replace("ChainsData"), replace("Fluids"), replace("Forkdata"), {S::AppendTorvanModels, "TorvanModels"},
          replace("jobarea"), replace("JobCodeReference"), replace("Jobs"), {S::AppendBrands, "MFR"},
          {S::AppendModelRanges, "MODEL"}, {S::AppendModels, "MODEL"}, replace("PartsType"), replace("PMCAP"),
          replace("PMJobTemplate"), replace("PMKits"), replace("PMTypes"), replace("XwFOU"), replace("XwTHR"),
          replace("XwTWO"), replace("REMAN"), replace("TireBrands"), replace("TireCode"), replace("TireData"),
          replace("ZCODE")}},
        {0, "VKT.mdb",
         {replace("vktbrand"), replace("vktchart"), replace("VKTcontents"), replace("VKTkey"), replace("VKTtypes")}},
        {0, "PriceOEM.mdb", {replace("PriceOEM"), replace("TempData")}},
        {1, "ZARN.mdb", {replace("ATTACH"), replace("COST"), replace("FAMILY"), {S::AppendZarnModels, "MODELS"}}},
        {2, "PMKits.mdb", {replace("make_codes"), replace("PM_KITS")}},
    };
    return all;
}

PeriodicUpdateRun::PeriodicUpdateRun(const QSqlDatabase& dest) : m_dest(dest) {}

PeriodicUpdateRun::~PeriodicUpdateRun() = default;

QString PeriodicUpdateRun::runStep(const TableStep& s)
{
    // run calls this only while a file's steps are going, so SourceConnection is set here.
    const mdb::MdbFile& src = *SourceConnection;
    switch (s.step) {
    case Step::Replace: return TableSteps::ReplaceTable(src, m_dest, s.table, s.table, idle);
    case Step::AppendTorvanModels: return TableSteps::AppendTorvanModels(src, m_dest, idle);
    case Step::AppendBrands: return TableSteps::AppendBrands(src, m_dest, idle);
    case Step::AppendModelRanges: return TableSteps::AppendModelRanges(src, m_dest, idle);
    case Step::AppendModels: return TableSteps::AppendModels(src, m_dest, idle);
    case Step::AppendZarnModels: return TableSteps::AppendZarnModels(src, m_dest, idle);
    }
    // Reached only for a value outside the enum; the empty text counts as a step that went
    // through.
    return {};
}

namespace {

// Why the folder cannot be searched for the update files (it is missing, no folder, or not ours to
// read), with the system's error number; nothing when it can.
std::optional<db::DbError> unsearchable(const QString& folder)
{
    // A probe only: the directory is opened to test it and closed at once. encodeName gives the
    // name in the system's file-name encoding.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir) {
        ::closedir(dir);
        return std::nullopt;
    }
    // errno is copied at once, before strerror or the QString work can change it.
    const int error = errno;
    return db::DbError(error, QStringLiteral("The folder %1 cannot be searched: %2").arg(folder, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

// For example, " C:/upd " becomes "C:/upd/", and an empty text becomes "/".
platform::Outcome<bool> PeriodicUpdateRun::run(const QString& folderText, const std::array<bool, kGroups>& ticked)
{
    platform::Outcome<bool> told;
    QString folder = folderText.trimmed();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    auto setStatus = [this](const QString& text) {
        if (status)
            status(text);
    };
    // Captures told by reference, so the boxes for missing files and failed steps stay ahead of
    // the error box in the returned copy.
    auto notComplete = [&told](const db::DbError& e, const QString& source) {
        told.boxes << forms::errorBox(e, {forms::DbErrorForm::NumberSourceDescriptionCrLf, QStringLiteral("Periodic Updates Not Complete"),
                                          platform::Icon::Critical, source});
        return told;
    };
    // Files are looked for only for a ticked group. A folder that cannot be searched stops the run
    // then: going on would load nothing and call that a success.
    if (std::find(ticked.begin(), ticked.end(), true) != ticked.end()) {
        if (const std::optional<db::DbError> why = unsearchable(folder)) {
            return notComplete(*why, QStringLiteral("Folder of the update files"));
        }
    }
    try {
        for (const UpdateFile& f : files()) {
            // f.group indexes ticked, so every group in files() must stay below kGroups.
            if (!ticked[size_t(f.group)])
                continue;
            // Update files are found whatever the letter case of their names.
            const QString path = platform::findFileNoCase(folder, f.fileName);
            // A missing file only adds a box, and the run goes on with the next file.
            if (path.isEmpty()) {
                told.boxes << platform::Box{f.fileName + QStringLiteral(" Not Found")};
                continue;
            }
            setStatus(QStringLiteral("Processing ") + f.fileName + QStringLiteral(" ..."));
            // The old reader is released before the new one is built; without the reset,
            // make_unique would open the new file while the old one was still open.
            SourceConnection.reset();
            // Opening may throw mdb::MdbError, which the catch below turns into the run's stopping
            // error.
            SourceConnection = std::make_unique<mdb::MdbFile>(path);
            for (const TableStep& s : f.steps)
                if (const QString failed = runStep(s); !failed.isEmpty())
                    told.boxes << platform::Box{failed};
            SourceConnection.reset();
        }
    } catch (const mdb::MdbError& e) {
        // Leaves no file open, so sourceConnection() returns null after the failed run.
        SourceConnection.reset();
        // The reader has no error numbers of its own: its kind stands for one.
        return notComplete(db::DbError(int(e.kind()) + 1, e.text()), QStringLiteral("Desktop database reader"));
    }
    // Reached even when files were missing or steps failed; true here means only that no reader
    // error stopped the run.
    setStatus(QStringLiteral("Finished"));
    told.boxes << platform::Box{QStringLiteral("Finished Periodic Updates Chosen"), platform::Buttons::Ok, platform::Icon::Information,
                                QStringLiteral("Success")};
    told.result = true;
    return told;
}
