/*
 * Reads and writes planned-maintenance jobs: a truck's own lines in CustPMdata, the series
 * templates in PMJobIndex and PMJobDefinition, and the generic PMJobTemplate. Each reader runs one
 * statement. Save writes everything in one transaction. It first writes the optional template
 * (index row, old definition lines deleted, three levels written), then the truck's lines (deleted
 * by serial and rewritten level by level). SaveStep records how far it got.
 */
#include "PMJobStore.h"

#include "Xwdeclr.h"
#include "db/CustPMdataTable.h"
#include "db/PMJobDefinitionTable.h"
#include "db/PMJobIndexTable.h"
#include "db/PMPartLineColumns.h"
#include "db/Sql.h"

namespace PMJobStore {

namespace {

// The PMtype codes follow the order of Job::lines: index 0 is "B", 1 is "P" and 2 is "C".
const QStringList kLevels{"B", "P", "C"};
// Column positions inside each typed line of Job::lines.
enum { Mfr = 0, PartNo, Description, PartType, Qty };

void writeTemplateLines(const QSqlDatabase& conn, const QList<QStringList>& lines, const QString& level,
                        const QVariantList& key)
{
    namespace d = db::pmjobdefinition;
    namespace l = db::pmpartline;
    QList<QVariantList> rows;
    for (const QStringList& c : lines) {
        // A template line needs only a manufacturer; any line with an empty Mfr is skipped.
        if (c[Mfr].isEmpty())
            continue;
        const bool hasPart = !c[PartNo].isEmpty();
        // Without a part number, PartNo is written as null and Qty as 0, whatever was typed. Text
        // is clipped to the column sizes, and PartType keeps only its first character.
        rows << QVariantList{key[0],
                             key[1],
                             level,
                             c[Mfr].left(l::MfrSize),
                             hasPart ? QVariant(c[PartNo].left(l::PartNoSize)) : QVariant(),
                             c[Description].left(l::DescriptionSize),
                             c[PartType].left(1),
                             hasPart ? Xwdeclr::ParseAmount(c[Qty]) : 0.0};
    }
    db::insertRows(conn, d::table,
                   {d::RepID, d::CreationTime, d::PMtype, d::Mfr, d::PartNo, d::Description, d::PartType, d::Qty}, rows);
}

void writeTruckLines(const QSqlDatabase& conn, const Job& job, const QList<QStringList>& lines, const QString& level)
{
    namespace c = db::custpmdata;
    namespace l = db::pmpartline;
    QList<QVariantList> rows;
    for (const QStringList& x : lines) {
        // Truck lines need more than template lines: Mfr, Description, PartType and Qty must all
        // be filled.
        if (x[Mfr].isEmpty() || x[Description].isEmpty() || x[PartType].isEmpty() || x[Qty].isEmpty())
            continue;
        const bool hasPart = !x[PartNo].isEmpty();
        // Every truck line starts with a Price of 0.0. The serial is clipped to the TruckSN column
        // size, matching the clipped serial that Save deletes by.
        rows << QVariantList{job.budgetKey,
                             job.serial.left(c::TruckSNSize),
                             job.repId,
                             job.creationTime,
                             level,
                             x[Mfr].left(l::MfrSize),
                             hasPart ? QVariant(x[PartNo].left(l::PartNoSize)) : QVariant(),
                             x[Description].left(l::DescriptionSize),
                             x[PartType].left(1),
                             hasPart ? Xwdeclr::ParseAmount(x[Qty]) : 0.0,
                             0.0};
    }
    db::insertRows(conn, c::table,
                   {c::XwCustID, c::TruckSN, c::RepID, c::CreationTime, c::PMtype, c::Mfr, c::PartNo, c::Description,
                    c::PartType, c::Qty, c::Price},
                   rows);
}

} // namespace

db::RecordSet truckLines(const QSqlDatabase& conn, const QString& serial)
{
    QVariantList params;
    // keyEquals appends its own parameters and returns the test text, so the serial is compared
    // the way the database compares keys.
    const QString test = db::keyEquals(conn, db::custpmdata::TruckSN, serial, params);
    return db::select(conn, db::sqlText(conn, "SELECT * FROM {CustPMdata} WHERE " + test), params);
}

db::RecordSet pricedLines(const QSqlDatabase& conn, const QString& serial)
{
    QVariantList params;
    const QString test = db::keyEquals(conn, db::custpmdata::TruckSN, serial, params);
    return db::select(conn,
                      db::sqlText(conn, "SELECT {PMtype}, {PartNo}, {Description}, {PartType}, {Qty}, {Price} "
                                        "FROM {CustPMdata} WHERE " + test),
                      params);
}

db::RecordSet templatesFor(const QSqlDatabase& conn, const QString& pmCode, const QString& engine, qint16 fuel,
                           qint16 ignition, qint16 transmission)
{
    return db::select(conn,
                      db::sqlText(conn, "SELECT * FROM {PMJobIndex} WHERE {PMcode} = ? AND {Engine} = ? AND {FuelType} = ? "
                                        "AND {IgnitionType} = ? AND {TransType} = ? ORDER BY {RepID}, {CreationTime}"),
                      {pmCode, engine, fuel, ignition, transmission});
}

db::RecordSet templateLines(const QSqlDatabase& conn, const QVariant& repId, const QVariant& creationTime)
{
    return db::select(conn, db::sqlText(conn, "SELECT * FROM {PMJobDefinition} WHERE {RepID} = ? AND {CreationTime} = ?"),
                      {repId, creationTime});
}

db::RecordSet genericTemplate(const QSqlDatabase& conn)
{
    return db::select(conn, db::sqlText(conn, "SELECT * FROM {PMJobTemplate}"));
}

db::RecordSet genericTemplateLevel(const QSqlDatabase& conn, const QString& level)
{
    return db::select(
        conn, db::sqlText(conn, "SELECT {Description}, {PartType}, {Qty} FROM {PMJobTemplate} WHERE {PMType} = ?"), {level});
}

void Save(const QSqlDatabase& conn, const Job& job, SaveStep& step)
{
    namespace x = db::pmjobindex;
    db::Transaction tx(conn);
    // Resets step first, so after a throw it shows only this call's progress.
    step = {};
    try {
        if (job.newTemplate) {
            // repId and creationTime together key the template in both PMJobIndex and
            // PMJobDefinition.
            const QVariantList key{job.repId, job.creationTime};
            step.templateLines = true;
            const PMTruckOptions& o = job.options;
            db::insertRows(conn, x::table,
                           {x::PMcode, x::Engine, x::FuelType, x::IgnitionType, x::TransType, x::RepID, x::CreationTime},
                           {{o.pmCode, o.engine, o.fuel, o.ignition, o.transmission, key[0], key[1]}});
            // Old definition lines under the same key are deleted before the three levels are
            // written.
            db::exec(conn, db::sqlText(conn, "DELETE FROM {PMJobDefinition} WHERE {RepID} = ? AND {CreationTime} = ?"),
                     key);
            // step.level is the loop counter itself: after a throw it names the level being
            // written, and after success it holds 3.
            for (step.level = 0; step.level < 3; ++step.level)
                writeTemplateLines(conn, job.lines[std::size_t(step.level)], kLevels[step.level], key);
        }
        // Cleared before the truck part, so a failure there is reported as a truck-lines step.
        step.templateLines = false;
        // An empty serial saves the template only.
        if (!job.serial.isEmpty()) {
            step.level = 0;
            QVariantList params;
            const QString serial = job.serial.left(db::custpmdata::TruckSNSize);
            const QString test = db::keyEquals(conn, db::custpmdata::TruckSN, serial, params);
            // Deletes the truck's lines under every budget key, so the job is replaced whole.
            db::exec(conn, db::sqlText(conn, "DELETE FROM {CustPMdata} WHERE " + test), params);
            for (step.level = 0; step.level < 3; ++step.level)
                writeTruckLines(conn, job, job.lines[std::size_t(step.level)], kLevels[step.level]);
        }
        tx.commit();
    } catch (...) {
        tx.rollback();
        throw;
    }
}

} // namespace PMJobStore
