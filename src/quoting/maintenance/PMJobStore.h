#pragma once
#include "PMTruckOptions.h"
#include "db/RecordSet.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <array>

// PM jobs: a truck's own job lines, the series templates (index row and definition lines) and the
// generic template a new job starts from.
namespace PMJobStore {

// A truck has one PM job, found by its serial alone whatever budget it was saved under: the budget
// window, the editor, pricing and the parts sheets all read it so, and saving replaces it whole.
// The truck's job lines, every column, the serial compared as a key.
db::RecordSet truckLines(const QSqlDatabase& conn, const QString& serial);
// PMtype, PartNo, Description, PartType, Qty and Price of the truck's lines, the serial compared
// as a key (letter case and blanks at the end do not count).
db::RecordSet pricedLines(const QSqlDatabase& conn, const QString& serial);
// The index rows of the series templates for these options, oldest first within a rep.
db::RecordSet templatesFor(const QSqlDatabase& conn, const QString& pmCode, const QString& engine, qint16 fuel,
                           qint16 ignition, qint16 transmission);
// A template's definition lines, every column.
db::RecordSet templateLines(const QSqlDatabase& conn, const QVariant& repId, const QVariant& creationTime);
// The generic template, every column.
db::RecordSet genericTemplate(const QSqlDatabase& conn);
// Description, PartType and Qty of the generic template's lines of one level.
db::RecordSet genericTemplateLevel(const QSqlDatabase& conn, const QString& level);

// A job as the editor saves it.
struct Job
{
    // The lines of Basic, Basic+ and Comprehensive, each as (MFR, Part #, Description, Part Type,
    // Qty) as typed.
    std::array<QList<QStringList>, 3> lines;
    // A job built on the generic template is saved as a series template too, under the options.
    bool newTemplate = false;
    PMTruckOptions options;
    qint16 repId = 0;
    QDateTime creationTime;
    // The truck whose job it is; none saves the template only. Its lines are stored under the
    // budget key, in place of its job under whichever key.
    qint32 budgetKey = 0;
    QString serial;
};

// Where a failed save stopped: at the template's lines, else at the truck's lines of a level.
struct SaveStep
{
    bool templateLines = false;
    int level = 0;
};

// Saves the template (index row, its definition lines replaced) and the truck's lines (replaced)
// in one transaction; a failure leaves both as they were, throws, and says in step where it
// stopped.
void Save(const QSqlDatabase& conn, const Job& job, SaveStep& step);

} // namespace PMJobStore
