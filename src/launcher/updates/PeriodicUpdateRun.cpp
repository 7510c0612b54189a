#include "PeriodicUpdateRun.h"

#include "MdbFile.h"
#include "platform/Folders.h"
#include "forms/DbErrorBox.h"
#include "platform/MessageBoxes.h"

const QList<PeriodicUpdateRun::UpdateFile>& PeriodicUpdateRun::files()
{
    using S = Step;
    auto replace = [](const char* table) { return TableStep{S::Replace, QString::fromLatin1(table)}; };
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

void PeriodicUpdateRun::runStep(const TableStep& s)
{
    const mdb::MdbFile& src = *SourceConnection;
    switch (s.step) {
    case Step::Replace: TableSteps::ReplaceTable(src, m_dest, s.table, s.table, idle); break;
    case Step::AppendTorvanModels: TableSteps::AppendTorvanModels(src, m_dest, idle); break;
    case Step::AppendBrands: TableSteps::AppendBrands(src, m_dest, idle); break;
    case Step::AppendModelRanges: TableSteps::AppendModelRanges(src, m_dest, idle); break;
    case Step::AppendModels: TableSteps::AppendModels(src, m_dest, idle); break;
    case Step::AppendZarnModels: TableSteps::AppendZarnModels(src, m_dest, idle); break;
    }
}

bool PeriodicUpdateRun::run(const QString& folderText, const std::array<bool, kGroups>& ticked)
{
    QString folder = folderText.trimmed();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    auto setStatus = [this](const QString& text) {
        if (status)
            status(text);
    };
    try {
        for (const UpdateFile& f : files()) {
            if (!ticked[size_t(f.group)])
                continue;
            // Update files are found whatever the letter case of their names.
            const QString path = platform::findFileNoCase(folder, f.fileName);
            if (path.isEmpty()) {
                platform::msgBox(f.fileName + QStringLiteral(" Not Found"));
                continue;
            }
            setStatus(QStringLiteral("Processing ") + f.fileName + QStringLiteral(" ..."));
            SourceConnection.reset();
            SourceConnection = std::make_unique<mdb::MdbFile>(path);
            for (const TableStep& s : f.steps)
                runStep(s);
            SourceConnection.reset();
        }
    } catch (const mdb::MdbError& e) {
        SourceConnection.reset();
        // The reader has no error numbers of its own: its kind stands for one.
        forms::showDbError(db::DbError(int(e.kind()) + 1, e.text()),
                           {forms::DbErrorForm::NumberSourceDescriptionCrLf, QStringLiteral("Periodic Updates Not Complete"), platform::Icon::Critical,
                            QStringLiteral("Desktop database reader")});
        return false;
    }
    setStatus(QStringLiteral("Finished"));
    platform::msgBox(QStringLiteral("Finished Periodic Updates Chosen"), platform::Buttons::Ok, platform::Icon::Information,
                     QStringLiteral("Success"));
    return true;
}
