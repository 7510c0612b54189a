#pragma once
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace mdb {
class MdbFile;
}

// The table steps of the periodic updates: each loads one reference table of the shared database
// from a table of an update database and writes its block of the daily update log.
//
// Each step runs in one transaction: a step that fails (a damaged file, a missing table, a column
// the database table lacks, a refused value) leaves its table as it was and returns its error text
// for the window to show; the run goes on with its next step. A step that went through returns an
// empty text. Its log block then ends with the last line
// written before the failure and has no rows-written line.
//
// Rows are written in multi-row statements; idle is called after each of them so that the window
// can repaint during a long table.
namespace TableSteps {

using Idle = std::function<void()>;

// Empties the database table and copies every row of the update table into it, each update column
// into the database column of the same name.
QString ReplaceTable(const mdb::MdbFile& source, const QSqlDatabase& dest, const QString& sourceTable,
                     const QString& destTable, const Idle& idle = {});

// The de-duplicating appends: a source row is written only when no row with its key is present.
// Update table MODEL into tblModelRange and into MODEL, MFR into tblBrand (each emptied first,
// brands numbered from 1 in the order they are written), and the maker's own models of
// TorvanModels and of ZARN's MODELS into TorvanModels (never emptied).
QString AppendModelRanges(const mdb::MdbFile& source, const QSqlDatabase& dest, const Idle& idle = {});
QString AppendModels(const mdb::MdbFile& source, const QSqlDatabase& dest, const Idle& idle = {});
QString AppendTorvanModels(const mdb::MdbFile& source, const QSqlDatabase& dest, const Idle& idle = {});
QString AppendBrands(const mdb::MdbFile& source, const QSqlDatabase& dest, const Idle& idle = {});
QString AppendZarnModels(const mdb::MdbFile& source, const QSqlDatabase& dest, const Idle& idle = {});

} // namespace TableSteps
