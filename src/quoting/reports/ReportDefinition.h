#pragma once
#include "platform/PageCanvas.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <stdexcept>

namespace reports {

// A report that cannot be opened or run, as the viewer reports it: a number and a description.
class ReportError : public std::runtime_error
{
public:
    static constexpr int FileMissing = 53; // no such file, or one that cannot be read
    static constexpr int Invalid = 5;      // a definition that is no report, or a selection it cannot make

    ReportError(int number, const QString& description);
    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

struct ReportColumn
{
    enum class Format { Text, Date, Money, Number, Integer };
    QString field;
    QString heading;
    double width = 1;           // a share of the page's width
    Format format = Format::Text;
    bool alignRight = false;    // numbers and money are right-aligned unless said otherwise
    QMap<QString, QString> values; // shown instead of a stored code ("0" -> "Follow-up Call")
};

// One row of the report catalogue that installing the report writes.
struct CatalogueEntry
{
    QString description;
    QString databaseName;
    QString queryName;
    QString customerField;
    QString dateField;
    QString sectionDescription;
    QString sectionId;
};

// A report definition file of the "reports" folder, a JSON object:
//
//   "catalogue": [ { "Description", "DatabaseName", "QueryName", "CustomerFieldName",
//                    "DateFieldName", "ReportSectionDesc", "CrystalSectionID" }, ... ]
//       the rows the installation writes into the report catalogue (one per section);
//   "query": { "name": the query name the selection names,
//              "sql": one SELECT of the program's own, tables and columns written {Name},
//              "parameters": values bound to its "?" in order,
//              "selectable": { field: "text" | "date" } the fields a selection may test,
//              "order": [ fields ] the order of the rows (group field first) },
//   "orientation": "portrait" | "landscape",
//   "header": [ lines under the title ], "footer": the line at the foot of each page,
//   "columns": [ { "field", "heading", "width", "format": "text" | "date" | "money" | "number"
//                  | "integer", "align": "left" | "right", "values": { code: text } } ],
//   "group": { "field", "header", "footer" }: a heading where the field's value changes and
//       a line of subtotals after its last row,
//   "totals": { "columns": [ fields summed ], "label", "count" }.
// Texts may hold {title}, {date} (the day printed), {page}, {pages}, {value} (the group's
// value) and {count} (its rows).
struct ReportDefinition
{
    // Reads and checks a definition; throws ReportError.
    static ReportDefinition load(const QString& path);

    QList<CatalogueEntry> catalogue;
    QString queryName;
    QString sql;
    QVariantList parameters;
    QMap<QString, QString> selectable; // lower-case field name -> "text" or "date"
    QStringList order;
    platform::Orientation orientation = platform::Orientation::Portrait;
    QStringList header;
    QString footer;
    QList<ReportColumn> columns;
    QString groupField;
    QString groupHeader;
    QString groupFooter;
    QStringList totalColumns;
    QString totalLabel;
    QString countText;

    // The field as the query names it when a selection may test it; empty when it may not.
    QString selectableKind(const QString& field) const { return selectable.value(field.toLower()); }
};

} // namespace reports
