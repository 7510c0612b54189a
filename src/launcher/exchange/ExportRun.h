#pragma once
#include "basAutoMappings.h"
#include "platform/MessageBoxes.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace db { class RecordSet; }

// The export of the exchange files into one folder: the comma-delimited files from their mapping
// lists and the pipe-delimited copies of the quote tables. A failing file is logged to
// "export.log" and left as it was, its error kept for the window to show; the run goes on with
// the next file.
class ExportRun
{
public:
    enum class Mode { Append, Replace };

    // What the window shows while a run goes. The run calls record() a few times a second.
    struct View
    {
        std::function<void(const QString& text)> message;
        std::function<void(qint64 row, qint64 rows)> record;
    };

    ExportRun(const QSqlDatabase& db, const QString& folder, View view = {});

    // The groups in box order (Customer, Truck - Fleet, Work Order, ZARN Quotes, Xw Quotes),
    // then the files of the selected sub-table entries in list order. Returns the errors of the
    // files that failed, in run order.
    platform::Boxes run(const std::array<bool, 5>& groups, const QStringList& entryFiles, Mode mode);

    // One comma-delimited file; false when it failed (logged, and its error kept for run()).
    bool ExportFile(clsArrayList list, const QString& fileName, Mode mode);
    // "<table>.txt": every column of the table but the row version and QUOTEID, joined by "|".
    bool ExportPipeTable(const QString& table, Mode mode);

    // The text of one field of the current row of page; column is the field's index in the page,
    // -1 when the rows have no such field.
    QString FormatExportField(const basAutoMappings::FieldLayout& layout, bool wonbrMatch, const db::RecordSet& page,
                              int row, int column, int woIdColumn) const;

    // One entry of "export.log" in the data folder: the date and time, " :   " and the message.
    static void WriteLog(const QString& message);
    static QString logPath();

    // Values read from the database at a time: the memory a file takes does not grow with it.
    static constexpr int kPageValues = 200000;

private:
    void fail(const QString& built, const QString& description);
    void progress(qint64 row, qint64 rows, bool force);

    QSqlDatabase m_db;
    QString m_folder;
    View m_view;
    QElapsedTimer m_shown;
    platform::Boxes m_failed;
    mutable QString m_lastWorkOrder; // null: none yet
    mutable QString m_lastReference;
};
