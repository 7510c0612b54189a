/*
 * Test helpers for the conversion. source builds a source table from the schema's definition of a
 * table, and writeSource writes such tables into a file for the conversion to read. convert ticks
 * the box of each named table and runs ConversionRun against the destination. rows and logLines
 * read the results back as sorted text and log lines. TestPlace fixes the fake clock and sets a
 * data folder of its own; log names match the logs the run writes to that folder.
 */
#include "ConversionFixture.h"

#include "ConversionRun.h"
#include "frmConversion.h"
#include "Converters.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "platform/Folders.h"
#include "platform/Windows1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace conversionfixture {

namespace {

// Three integer types share Long. Text, and any value the switch does not list, falls through to
// Text.
Jet4Writer::Type jetType(db::ColumnType t)
{
    switch (t) {
    case db::ColumnType::AutoKey:
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt: return Jet4Writer::Type::Long;
    case db::ColumnType::SmallInt: return Jet4Writer::Type::Integer;
    case db::ColumnType::Real: return Jet4Writer::Type::Double;
    case db::ColumnType::Memo: return Jet4Writer::Type::Memo;
    case db::ColumnType::DateTime: return Jet4Writer::Type::DateTime;
    case db::ColumnType::Blob: return Jet4Writer::Type::Ole;
    case db::ColumnType::Text: break;
    }
    return Jet4Writer::Type::Text;
}

// A linear search that ignores letter case; a column not in the row gives a null QVariant.
QVariant named(const QVariantMap& row, const QString& column)
{
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

} // namespace

SourceTable source(const QString& table, const QList<QVariantMap>& rows, const QStringList& without,
                   const QStringList& asText)
{
    const db::Table* t = db::findTable(table);
    if (!t)
        qFatal("no table %s", qPrintable(table));
    SourceTable out{table, {}, {}};
    QStringList names;
    for (const db::Column& c : t->columns) {
        QString name = c.name;
        // In the source, Quote's BEGIN_HOURS column is named BEGIN. without and asText therefore
        // match BEGIN.
        if (table.compare("Quote", Qt::CaseInsensitive) == 0 && name.compare("BEGIN_HOURS", Qt::CaseInsensitive) == 0)
            name = "BEGIN";
        if (without.contains(name, Qt::CaseInsensitive))
            continue;
        const Jet4Writer::Type type = asText.contains(name, Qt::CaseInsensitive) ? Jet4Writer::Type::Text : jetType(c.type);
        // Every column is declared with length 255, whatever its type.
        out.columns.append({name, type, 255});
        names << name;
    }
    for (const QVariantMap& r : rows) {
        QVariantList values;
        // Values follow the column order; a column the row does not give stays null.
        for (const QString& n : names)
            values << named(r, n);
        out.rows << values;
    }
    return out;
}

QString writeSource(const QString& path, const QList<SourceTable>& tables)
{
    return updatesfixture::writeUpdateFile(path, tables);
}

// Returns the frame and box index of the first converter for the table, searching frames in order.
std::pair<int, int> boxOf(const QString& table)
{
    const QList<conversion::Frame>& frames = conversion::frames();
    for (int f = 0; f < frames.size(); ++f)
        for (int b = 0; b < frames[f].boxes.size(); ++b)
            if (frames[f].boxes[b].converter.table.compare(table, Qt::CaseInsensitive) == 0)
                return {f, b};
    qFatal("no converter for %s", qPrintable(table));
}

bool convert(const QSqlDatabase& dest, const QStringList& tables, const QMap<int, QString>& paths, QString* status,
             QStringList* statuses)
{
    // One flag list per frame, all false, and one empty path per frame. paths then fills in only
    // the frames it names, by frame index.
    QList<QList<bool>> ticked;
    QStringList allPaths;
    for (const conversion::Frame& f : conversion::frames()) {
        ticked << QList<bool>(f.boxes.size(), false);
        allPaths << QString();
    }
    for (auto it = paths.begin(); it != paths.end(); ++it)
        allPaths[it.key()] = it.value();
    for (const QString& t : tables) {
        const auto [f, b] = boxOf(t);
        ticked[f][b] = true;
    }
    ConversionRun run(dest);
    // status keeps only the latest message; statuses collects every message in order.
    run.status = [status, statuses](const QString& s) {
        if (status)
            *status = s;
        if (statuses)
            *statuses << s;
    };
    const bool done = run.run(allPaths, ticked);
    if (!done)
        frmConversion::showFailure(*run.failure());
    return done;
}

QStringList rows(const QSqlDatabase& conn, const QString& table, const QStringList& columns)
{
    QStringList names;
    for (const QString& c : columns)
        names << db::quoteName(conn, c);
    const db::Table* t = db::findTable(table);
    // No ORDER BY is given; the sort at the end makes the result independent of the backend's row
    // order.
    const db::RecordSet rs = db::select(conn, "SELECT " + names.join(", ") + " FROM " + db::quoteName(conn, table));
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList values;
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant v = rs.row(r).at(c);
            const db::Column* col = t ? t->column(columns[c]) : nullptr;
            // Each value is turned into text by the schema type of its column. For example, a null
            // gives NULL, a DateTime gives yyyy-MM-dd hh:mm without seconds, and a Real of 2.5
            // gives 2.5. Other non-text types give whole numbers. A row of those three values
            // reads "NULL|…|2.5".
            if (v.isNull())
                values << "NULL";
            else if (col && col->type == db::ColumnType::DateTime)
                values << v.toDateTime().toString("yyyy-MM-dd hh:mm");
            else if (col && col->type == db::ColumnType::Real)
                values << QString::number(v.toDouble(), 'g', 12);
            else if (col && col->type != db::ColumnType::Text && col->type != db::ColumnType::Memo)
                values << QString::number(v.toLongLong());
            else
                values << v.toString();
        }
        out << values.join('|');
    }
    out.sort();
    return out;
}

QStringList logLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {"<no log>"};
    // Logs are code-page text with CRLF line ends. The final CRLF leaves an empty last piece,
    // which is removed.
    QStringList lines = platform::windows1252::decode(f.readAll()).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TestPlace::TestPlace()
{
    // A fixed clock makes the time stamp in log file names known in advance.
    fakes.clock.set(QDateTime(QDate(2024, 1, 31), QTime(9, 45, 0)));
    QDir(dir.path()).mkpath("data");
    platform::setDataFolder(dir.filePath("data"));
}

TestPlace::~TestPlace()
{
    platform::setDataFolder({});
}

QString TestPlace::log(const QString& table) const
{
    // The name is the fake clock's time to the second as fourteen digits, then the table, then
    // .log.
    return QDir(platform::dataFolder()).filePath("20240131094500" + table + ".log");
}

QString TestPlace::message() const
{
    // The text of the most recent message box, or empty when none was shown.
    return fakes.messages.boxes().isEmpty() ? QString() : fakes.messages.last().text;
}

} // namespace conversionfixture
