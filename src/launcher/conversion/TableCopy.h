#pragma once
#include "Converters.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <future>
#include <map>
#include <memory>

namespace mdb {
class MdbFile;
}

// The copy of one table of an older desktop database into the shared database, with its
// duplicate test, duplicate log, new keys and the lines of each copied row.
//
// A source row is skipped and logged when exactly one destination row holds its test values
// (with none, or with two or more, it is copied). Texts compare as the database compares keys:
// letter case and blanks at the end do not count, and a Null or empty test value finds a Null or
// empty destination value.
//
// The table and its child tables are written in one transaction: a failure leaves them as they
// were before the copy, and the exception goes to the caller (mdb::MdbError, db::DbError or
// std::runtime_error). Other workstations cannot write to these tables until then, so the keys
// follow on from one MAX per table. Rows are tested and written in blocks: one statement probes a
// block's test values, counting the rows of the block copied before them as well, and those of
// the block before, which is not written yet; a table that was empty holds only the rows copied,
// which are counted without a probe. Reading the source and making the rows of a block run on
// threads of their own, beside the probes and writes on the caller's thread, the connection's.
// A block's skipped rows are logged once its rows are made (up to a row whose value is refused,
// when one is), and the log keeps its lines when the copy fails.
namespace conversion {

class ChildStage;
// A converter's child tables read into files of their own, by table name.
using ChildStages = std::map<QString, std::unique_ptr<ChildStage>>;
// Touches no connection: may run while another table is copied.
ChildStages stageChildren(const mdb::MdbFile& source, const Converter& converter);

struct CopyContext
{
    const mdb::MdbFile& source;
    QSqlDatabase dest;
    QString runStamp;
    // Called after each block with the number of source rows read since the last call.
    std::function<void(qint64)> rowsRead;
    // Called before the commit: waits for what must be committed first. What either throws
    // ends the copy, which leaves the tables as they were.
    std::function<void()> beforeCommit;
};

// staged: the converter's children as stageChildren() reads them; read here when not given.
void copyTable(const Converter& converter, const CopyContext& context, std::future<ChildStages> staged = {});

// The date text of a value: "mm/dd/yyyy" for a date, or text that reads as one, of the years
// 1901 to 2049; "01/01/1900" for anything else (Null, empty, not a date, another year).
QString FormatDateField(const QVariant& value);

} // namespace conversion
