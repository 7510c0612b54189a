#pragma once
#include "clsArrayList.h"

#include <QSqlDatabase>
#include <QString>
#include <vector>

// The mapping lists of the thirteen comma-delimited exchange files, shared by the export and the
// import. Each function returns a new list: element 0 the source query, then one field
// layout "column,width,type" per field of a line, in line order.
//
// The query is a statement template: names that need quoting on some backend are written {Name};
// run it through sourceQuery(), which quotes them for the connected backend.
namespace basAutoMappings {

clsArrayList MapCustomers();
clsArrayList MapContacts();
clsArrayList MapDepartments();
clsArrayList MapDeptHours();
clsArrayList MapApplications();
clsArrayList MapTechnicians();
clsArrayList MapTrucks();
clsArrayList MapAttachments();
clsArrayList MapWarranties();
clsArrayList MapWorkOrders();
clsArrayList MapLabor();
clsArrayList MapWOParts();
clsArrayList MapJobCodes();

// A file of the exchange folder and the function that builds its list.
struct ExchangeFile
{
    QString fileName;
    clsArrayList (*map)();
};
// The thirteen, in the order above.
const std::vector<ExchangeFile>& exchangeFiles();
// Case-blind; nullptr for another name.
const ExchangeFile* exchangeFile(const QString& fileName);

// The sub-tables the windows list while their group's box is ticked, in list order.
struct SubTable
{
    int group; // 0 Customer, 1 Truck - Fleet, 2 Work Order
    QString entry;
    QString fileName;
};
const std::vector<SubTable>& subTables();

// A field layout taken apart: the column is the text before the first comma, the width
// the text between the first and second comma, the type the last character.
struct FieldLayout
{
    QString column;
    QString width;
    QChar type;
};
FieldLayout parseFieldLayout(const QString& layout);

// The field of the query's rows that a layout's column names. "worec1.WOId" and the
// like are aliased "worec1_WOId": the SQLite driver keeps only what follows the last dot of a
// result column's name.
QString fieldName(const QString& column);

// Element 0 of a list, ready to run on db.
QString sourceQuery(const QSqlDatabase& db, clsArrayList& list);

// Field names that stand for no column of the query.
inline const QString kWONbrMatch = QStringLiteral("WONbr_Match");
inline const QString kUnid = QStringLiteral("UNID");

} // namespace basAutoMappings
