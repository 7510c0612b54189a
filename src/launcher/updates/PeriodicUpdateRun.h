#pragma once
#include "TableSteps.h"
#include "platform/MessageBoxes.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace mdb {
class MdbFile;
}

// The periodic updates: for each ticked group, each of its update databases found in the folder
// is opened and its table steps run in a fixed order. The run opens no box: it hands its messages
// back, and the window shows them and the status texts.
class PeriodicUpdateRun
{
public:
    enum class Step { Replace, AppendTorvanModels, AppendBrands, AppendModelRanges, AppendModels, AppendZarnModels };
    struct TableStep
    {
        Step step;
        QString table; // the update table; a replacement writes the database table of that name
    };
    struct UpdateFile
    {
        int group;
        QString fileName;
        QList<TableStep> steps;
    };
    // Every update database in run order, with its steps in order.
    static const QList<UpdateFile>& files();
    static constexpr int kGroups = 3;

    explicit PeriodicUpdateRun(const QSqlDatabase& dest);
    ~PeriodicUpdateRun();

    // Called with "Processing <file> ..." and "Finished".
    std::function<void(const QString&)> status;
    // Called after every multi-row statement.
    TableSteps::Idle idle;

    // Runs the ticked groups from the update databases in the folder typed (blanks around it
    // trimmed; an empty text is the root folder). The result is false when an error stopped the
    // run; the boxes are every missing file and failed step in run order, then the error that
    // stopped the run or the closing "Finished Periodic Updates Chosen".
    platform::Outcome<bool> run(const QString& folderText, const std::array<bool, kGroups>& ticked);

    // The update database being read; open only while its file's steps run.
    const mdb::MdbFile* sourceConnection() const { return SourceConnection.get(); }

private:
    // The step's error text; empty when it went through.
    QString runStep(const TableStep& s);

    QSqlDatabase m_dest;
    std::unique_ptr<mdb::MdbFile> SourceConnection;
};
