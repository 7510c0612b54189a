/*
 * Parses a report definition's JSON into a ReportDefinition, checking each part in turn and
 * throwing ReportError at the first fault: FileMissing when the file cannot be opened, Invalid for
 * everything after that. Missing optional keys take defaults: portrait, text columns of width 1
 * headed by their field, a group header of "{value}" and a total label of "Total". Messages after
 * the read name the file alone, not its path.
 */
#include "ReportDefinition.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace reports {

ReportError::ReportError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

namespace {

// Takes either one string or an array, so "header": "x" and "header": ["x"] give the same list.
// Any other value gives an empty list, and a non-string item in an array gives an empty string.
QStringList strings(const QJsonValue& value)
{
    QStringList out;
    if (value.isString())
        out << value.toString();
    for (const QJsonValue& v : value.toArray())
        out << v.toString();
    return out;
}

// An absent or empty format means text. Any other name must be one of the five lower-case keys,
// matched case-sensitively, so "Money" is refused.
ReportColumn::Format formatOf(const QString& name, const QString& file)
{
    static const QMap<QString, ReportColumn::Format> formats = {
        {"text", ReportColumn::Format::Text},     {"date", ReportColumn::Format::Date},
        {"money", ReportColumn::Format::Money},   {"number", ReportColumn::Format::Number},
        {"integer", ReportColumn::Format::Integer},
    };
    if (name.isEmpty())
        return ReportColumn::Format::Text;
    if (!formats.contains(name))
        throw ReportError(ReportError::Invalid, QStringLiteral("%1: unknown column format \"%2\"").arg(file, name));
    return formats.value(name);
}

} // namespace

ReportDefinition ReportDefinition::load(const QString& path)
{
    const QString file = QFileInfo(path).fileName();
    QFile in(path);
    // Testing isFile first makes a folder at the path fail like a missing file.
    if (!QFileInfo(path).isFile() || !in.open(QIODevice::ReadOnly))
        throw ReportError(ReportError::FileMissing, QStringLiteral("The report file %1 cannot be read.").arg(path));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &parseError);
    // Anything but a JSON object is refused, a valid array included; the message carries the
    // parser's text and offset.
    if (!doc.isObject())
        throw ReportError(ReportError::Invalid, QStringLiteral("%1 is no report definition: %2 at character %3")
                                                    .arg(file, parseError.errorString())
                                                    .arg(parseError.offset));
    const QJsonObject root = doc.object();
    auto invalid = [&file](const QString& what) {
        return ReportError(ReportError::Invalid, QStringLiteral("%1: %2").arg(file, what));
    };

    ReportDefinition d;
    // Catalogue rows are copied as given. A missing key becomes an empty string, and nothing here
    // checks them.
    for (const QJsonValue& v : root.value("catalogue").toArray()) {
        const QJsonObject o = v.toObject();
        d.catalogue.append({o.value("Description").toString(), o.value("DatabaseName").toString(),
                            o.value("QueryName").toString(), o.value("CustomerFieldName").toString(),
                            o.value("DateFieldName").toString(), o.value("ReportSectionDesc").toString(),
                            o.value("CrystalSectionID").toString()});
    }

    const QJsonObject query = root.value("query").toObject();
    d.queryName = query.value("name").toString();
    d.sql = query.value("sql").toString();
    if (d.queryName.isEmpty() || d.sql.isEmpty())
        throw invalid(QStringLiteral("the query needs a name and its SQL"));
    // Only text that starts with SELECT (case-blind, after leading spaces) and holds no semicolon
    // passes, so a second statement cannot follow. A semicolon inside a string literal is refused
    // too.
    if (!d.sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) || d.sql.contains(QLatin1Char(';')))
        throw invalid(QStringLiteral("the query must be one SELECT"));
    d.parameters = query.value("parameters").toArray().toVariantList();
    const QJsonObject selectable = query.value("selectable").toObject();
    for (auto it = selectable.begin(); it != selectable.end(); ++it) {
        const QString kind = it.value().toString();
        if (kind != QLatin1String("text") && kind != QLatin1String("date"))
            throw invalid(QStringLiteral("field %1 is selectable as \"%2\"").arg(it.key(), kind));
        // Keys are stored lower-case so that selectableKind finds a field in any case: {"Name":
        // "text"} is found for "NAME".
        d.selectable.insert(it.key().toLower(), kind);
    }
    d.order = strings(query.value("order"));

    // An absent or non-string orientation means portrait; otherwise only the two exact lower-case
    // words pass.
    const QString orientation = root.value("orientation").toString("portrait");
    if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
        throw invalid(QStringLiteral("unknown orientation \"%1\"").arg(orientation));
    d.orientation = orientation == QLatin1String("landscape") ? platform::Orientation::Landscape
                                                              : platform::Orientation::Portrait;
    d.header = strings(root.value("header"));
    d.footer = root.value("footer").toString();

    for (const QJsonValue& v : root.value("columns").toArray()) {
        const QJsonObject o = v.toObject();
        ReportColumn c;
        c.field = o.value("field").toString();
        if (c.field.isEmpty())
            throw invalid(QStringLiteral("a column without a field"));
        // The heading defaults to the field's name. The width defaults to 1, and zero or a
        // negative width is refused.
        c.heading = o.value("heading").toString(c.field);
        c.width = o.value("width").toDouble(1);
        if (c.width <= 0)
            throw invalid(QStringLiteral("column %1 has no width").arg(c.field));
        c.format = formatOf(o.value("format").toString(), file);
        const bool numeric = c.format == ReportColumn::Format::Money || c.format == ReportColumn::Format::Number ||
                             c.format == ReportColumn::Format::Integer;
        // The default follows the format: money, number and integer go right, text and date go
        // left. Only the exact word "right" right-aligns, so any other word means left.
        c.alignRight = o.value("align").toString(numeric ? "right" : "left") == QLatin1String("right");
        const QJsonObject values = o.value("values").toObject();
        for (auto it = values.begin(); it != values.end(); ++it)
            c.values.insert(it.key(), it.value().toString());
        d.columns.append(c);
    }
    if (d.columns.isEmpty())
        throw invalid(QStringLiteral("the report has no columns"));

    const QJsonObject group = root.value("group").toObject();
    d.groupField = group.value("field").toString();
    d.groupHeader = group.value("header").toString(QStringLiteral("{value}"));
    d.groupFooter = group.value("footer").toString();
    const QJsonObject totals = root.value("totals").toObject();
    d.totalColumns = strings(totals.value("columns"));
    d.totalLabel = totals.value("label").toString(QStringLiteral("Total"));
    d.countText = totals.value("count").toString();
    // Each summed field must be a column, matched case-blind, so no total is taken of a field the
    // pages do not show.
    for (const QString& f : d.totalColumns) {
        const auto found = std::find_if(d.columns.begin(), d.columns.end(),
                                        [&f](const ReportColumn& c) { return c.field.compare(f, Qt::CaseInsensitive) == 0; });
        if (found == d.columns.end())
            throw invalid(QStringLiteral("total of %1, which is no column").arg(f));
    }
    return d;
}

} // namespace reports
