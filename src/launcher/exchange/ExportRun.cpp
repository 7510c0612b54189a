/*
 * Writes the export files. run works through the chosen groups and entry files. ExportFile writes
 * a mapped file of comma-separated fields built by FormatExportField, and ExportPipeTable writes a
 * whole table with '|' between values. Both read rows in pages through RowPages and turn each page
 * into Windows-1252 bytes with EncodedLines. They pass the bytes through writePages to
 * ExchangeFileOutput, which fills a ".part" file and puts it in place only at commit. A failed
 * file is logged and collected as an error box, the run goes on with the next file, and run
 * returns the boxes gathered.
 */
#include "ExportRun.h"

#include "ExportFormat.h"
#include "GetWoID.h"
#include "RowPages.h"

#include "db/Schema.h"
#include "db/Sql.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "forms/DbErrorBox.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <stdexcept>
#include <utility>

using namespace ExportFormat;

namespace {

// Carries its description through std::runtime_error so that describe can read it back from
// what().
class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString& description) : std::runtime_error(description.toStdString()) {}
};

// A DbError gives its own description; any other exception gives its what() text.
QString describe(const std::exception& e)
{
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
        return dbe->description();
    return QString::fromStdString(e.what());
}

// The lines of a page as the file holds them.
struct EncodedLines
{
    QByteArray bytes;
    qint64 replaced = 0; // characters written as "?"
    qint64 rows = 0;

    // Each line ends with CRLF; characters outside the code page are counted as they are encoded.
    void add(const QString& line)
    {
        qsizetype missing = 0;
        bytes += platform::windows1252::encode(line, &missing);
        bytes += "\r\n";
        replaced += missing;
        ++rows;
    }
};

// A file is written beside its place under another name and put in place only when every line
// went well: a file cut short by an error would be read by the other side as a whole export.
class ExchangeFileOutput
{
public:
    // Fails before anything is written when the folder is missing; an older ".part" file at the
    // same place is truncated.
    ExchangeFileOutput(const QString& path, ExportRun::Mode mode) : m_path(path), m_mode(mode)
    {
        const QFileInfo target(path);
        if (!target.dir().exists())
            throw ExportError(QStringLiteral("Path not found"));
        m_part.setFileName(path + QStringLiteral(".part"));
        if (!m_part.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ExportError(QStringLiteral("Permission denied"));
    }

    // The part file is still open only when commit was never reached, so after an error it is
    // deleted and the target stays as it was.
    ~ExchangeFileOutput()
    {
        if (m_part.isOpen()) {
            m_part.close();
            m_part.remove();
        }
    }

    void write(const EncodedLines& lines)
    {
        m_buffer += lines.bytes;
        m_replaced += lines.replaced;
        // Bytes collect up to 64 KiB (65,536) before each write to the part file.
        if (m_buffer.size() > (1 << 16))
            flush();
    }

    // Puts the file in place; returns the characters written as "?".
    qint64 commit()
    {
        flush();
        m_part.close();
        // Replace renames the part file onto the target; Append copies its bytes to the end of the
        // target in 1 MiB chunks and then deletes it.
        if (m_mode == ExportRun::Mode::Replace) {
            if (std::rename(QFile::encodeName(m_part.fileName()).constData(), QFile::encodeName(m_path).constData()) != 0)
                throw ExportError(QStringLiteral("Permission denied"));
        } else {
            QFile target(m_path);
            if (!target.open(QIODevice::WriteOnly | QIODevice::Append) || !m_part.open(QIODevice::ReadOnly))
                throw ExportError(QStringLiteral("Permission denied"));
            while (!m_part.atEnd()) {
                const QByteArray chunk = m_part.read(1 << 20);
                if (target.write(chunk) != chunk.size())
                    throw ExportError(target.errorString());
            }
            m_part.close();
            m_part.remove();
        }
        return m_replaced;
    }

private:
    void flush()
    {
        if (m_part.write(m_buffer) != m_buffer.size())
            throw ExportError(m_part.errorString());
        m_buffer.clear();
    }

    QString m_path;
    ExportRun::Mode m_mode;
    QFile m_part;
    QByteArray m_buffer;
    qint64 m_replaced = 0;
};

// Writes the lines of each page in order. Pages that need nothing of the database are formatted
// on other threads, a few at a time, while the next are read.
void writePages(RowPages& pages, ExchangeFileOutput& out, bool overlap,
                const std::function<EncodedLines(db::FetchedRows)>& format,
                const std::function<void(qint64 rows)>& written)
{
    // At most two pages are formatted at once; the oldest is waited for and written before a third
    // starts, so the file keeps page order.
    constexpr size_t kFormatting = 2;
    std::deque<std::future<EncodedLines>> pending;
    const auto finishFirst = [&] {
        // get() also rethrows here an exception raised on the formatting thread.
        const EncodedLines lines = pending.front().get();
        pending.pop_front();
        out.write(lines);
        written(lines.rows);
    };
    // An empty page marks the end of the rows.
    for (db::FetchedRows page = pages.next(); !page.isEmpty(); page = pages.next()) {
        if (overlap) {
            if (pending.size() == kFormatting)
                finishFirst();
            // The page is moved into the task, so the task alone holds its rows.
            pending.push_back(std::async(std::launch::async, format, std::move(page)));
        } else {
            const EncodedLines lines = format(std::move(page));
            out.write(lines);
            written(lines.rows);
        }
    }
    // Writes the pages still being formatted, oldest first.
    while (!pending.empty())
        finishFirst();
}

void logReplaced(const QString& path, qint64 replaced)
{
    // Written to the log only when at least one character was replaced.
    if (replaced > 0)
        ExportRun::WriteLog(QStringLiteral("%1 characters outside the code page of the exchange files were written as \"?\" in %2")
                                .arg(replaced).arg(path));
}

int fieldOf(const db::RecordSet& rows, const QString& column)
{
    return rows.fieldIndex(basAutoMappings::fieldName(column));
}

} // namespace

ExportRun::ExportRun(const QSqlDatabase& db, const QString& folder, View view)
    : m_db(db), m_folder(folder), m_view(std::move(view))
{
}

QString ExportRun::logPath()
{
    return QDir(platform::dataFolder()).filePath(QStringLiteral("export.log"));
}

void ExportRun::WriteLog(const QString& message)
{
    // Creates the folder first; if the log cannot be opened, the message is dropped without an
    // error.
    QDir().mkpath(platform::dataFolder());
    QFile log(logPath());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Each entry is the current time in general date form, " :   ", then the message, ended by
    // CRLF.
    log.write(platform::windows1252::encode(generalDate(platform::clock().now()) + QStringLiteral(" :   ") + message));
    log.write("\r\n");
}

void ExportRun::fail(const QString& built, const QString& description)
{
    // The log shows the line being built when the failure happened, followed by the description.
    WriteLog(built + QStringLiteral("\r\nError occured on above record\r\n") + description);
    m_failed << forms::errorBox(db::DbError(-1, description), {forms::DbErrorForm::SourceDescription, {}, platform::Icon::None,
                                                               QStringLiteral("An error had occured during Export. The error is as follows : ")});
}

void ExportRun::progress(qint64 row, qint64 rows, bool force)
{
    if (!m_view.record)
        return;
    // Shown at most every 200 ms unless forced; the first call always shows, because the timer
    // starts invalid.
    if (force || !m_shown.isValid() || m_shown.elapsed() >= 200) {
        m_shown.restart();
        m_view.record(row, rows);
    }
}

platform::Boxes ExportRun::run(const std::array<bool, 5>& groups, const QStringList& entryFiles, Mode mode)
{
    m_failed.clear();
    const auto file = [&](const QString& name) {
        ExportFile(basAutoMappings::exchangeFile(name)->map(), name, mode);
    };
    // Group 0 is customers, 1 trucks, 2 both work order files, 3 QUOTE, and 4 QUOTEINDEX and
    // QUOTES.
    if (groups[0])
        file(QStringLiteral("Cust.txt"));
    if (groups[1])
        file(QStringLiteral("Truck.txt"));
    if (groups[2]) {
        file(QStringLiteral("WO.txt"));
        file(QStringLiteral("WORate.txt"));
    }
    if (groups[3])
        ExportPipeTable(QStringLiteral("QUOTE"), mode);
    if (groups[4]) {
        ExportPipeTable(QStringLiteral("QUOTEINDEX"), mode);
        ExportPipeTable(QStringLiteral("QUOTES"), mode);
    }
    for (const QString& name : entryFiles)
        file(name);
    if (m_view.message)
        m_view.message(QStringLiteral("Export Complete"));
    // Hands over the boxes and leaves the list empty for the next run.
    return std::exchange(m_failed, {});
}

QString ExportRun::FormatExportField(const basAutoMappings::FieldLayout& layout, bool wonbrMatch, const db::RecordSet& page,
                                     int row, int column, int woIdColumn) const
{
    const char16_t type = layout.type.unicode();
    // The page column here holds the WOId; its reference is cached by the id's text in
    // m_lastWorkOrder and m_lastReference.
    if (wonbrMatch) {
        if (column < 0)
            return {};
        // The lines of one work order mostly follow each other: its reference is looked up once.
        const QString woId = valueText(page.row(row).at(column));
        if (m_lastWorkOrder.isNull() || woId != m_lastWorkOrder) {
            m_lastReference = exchange::WorkOrderReference(m_db, woId);
            // A null id is stored as an empty, non-null text. isNull then keeps meaning "nothing
            // cached", while a later null id still compares equal and is not looked up again.
            m_lastWorkOrder = woId.isNull() ? QStringLiteral("") : woId;
        }
        return m_lastReference;
    }
    if (column < 0) {
        // The rows have no such column: the type's empty value.
        return type == 'N' ? QStringLiteral("0") : type == 'B' ? QStringLiteral("False") : QString();
    }
    const QVariant& v = page.row(row).at(column);
    const bool null = !v.isValid() || v.isNull();
    switch (type) {
    case 'D':
        // A null date gives "1/1/00"; a layout of width "8" takes the short form from
        // FormatExportDate.
        if (null)
            return QStringLiteral("1/1/00");
        return layout.width == QLatin1String("8") ? FormatExportDate(valueText(v)) : BlankSpecialChars(valueText(v));
    case 'N':
        if (!null)
            return valueText(v);
        // A null number in the basAutoMappings::kUnid column takes the row's worec1.WOId instead,
        // or "0" when the page has no such column.
        if (layout.column.compare(basAutoMappings::kUnid, Qt::CaseInsensitive) == 0)
            return woIdColumn < 0 ? QStringLiteral("0") : BlankSpecialChars(valueText(page.row(row).at(woIdColumn)));
        return QStringLiteral("0");
    case 'B':
        if (null)
            return QStringLiteral("False");
        // A text counts as true when its trimmed form reads as a non-zero number or it equals
        // "True" in any case: " 1 " gives True and "yes" gives False.
        if (v.typeId() == QMetaType::QString)
            return v.toString().trimmed().toDouble() != 0 || v.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                       ? QStringLiteral("True") : QStringLiteral("False");
        return v.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return null ? QString() : BlankSpecialChars(valueText(v));
    }
}

bool ExportRun::ExportFile(clsArrayList list, const QString& fileName, Mode mode)
{
    const QString path = AddSlash(m_folder) + fileName;
    if (m_view.message)
        m_view.message(QStringLiteral("Now Writing To File ") + path);
    progress(0, 0, true);
    QString built;
    try {
        ExchangeFileOutput out(path, mode);
        // Item 0 of the list is not read as a layout; items 1 to Count() - 1 are.
        const int fields = list.Count() - 1;
        std::vector<basAutoMappings::FieldLayout> layouts;
        std::vector<bool> wonbrMatch;
        for (int i = 1; i <= fields; ++i) {
            const QString text = list.GetItem(i).toString();
            layouts.push_back(basAutoMappings::parseFieldLayout(text));
            // A WONbr_Match layout is recognized only by this exact text.
            wonbrMatch.push_back(text == QLatin1String("WONbr_Match,11,A"));
        }
        RowPages pages(m_db, basAutoMappings::sourceQuery(m_db, list), kPageValues);
        // Clearing the cache makes the first work order of this file be looked up again.
        m_lastWorkOrder.clear(); // read again in this file's snapshot
        const qint64 total = pages.total();
        // Work order numbers are looked up in the database while the lines are made.
        const bool asksDatabase = std::find(wonbrMatch.begin(), wonbrMatch.end(), true) != wonbrMatch.end();
        // The page is made into values and let go of on the formatting thread.
        qint64 n = 0;
        // Runs on worker threads when there are no look-ups. n is read only when asksDatabase, and
        // in that case the format runs on this thread.
        const auto format = [&](db::FetchedRows fetched) {
            const db::RecordSet page = fetched.toRecordSet();
            fetched = {};
            std::vector<int> columns; // of each field in the page
            for (size_t i = 0; i < layouts.size(); ++i)
                columns.push_back(fieldOf(page, wonbrMatch[i] ? QStringLiteral("WOId") : layouts[i].column));
            const int woIdColumn = fieldOf(page, QStringLiteral("worec1.WOId"));
            EncodedLines lines;
            QString own;
            // Only when the format runs on this thread does the line alias built, so a failed
            // look-up leaves that line for the log; worker threads each use their own.
            QString& line = asksDatabase ? built : own; // the line the log shows when a look-up fails
            for (int r = 0; r < page.rowCount(); ++r) {
                if (asksDatabase)
                    progress(n + r, total, false); // look-ups make a page long
                line.resize(0); // keeps its room for the next line
                for (size_t i = 0; i < layouts.size(); ++i) {
                    line += CleanData2(FormatExportField(layouts[i], wonbrMatch[i], page, r, columns[i], woIdColumn));
                    line += QLatin1Char(',');
                }
                // Drops the comma after the last field.
                line.chop(1);
                lines.add(line);
            }
            line.clear();
            return lines;
        };
        // Pages are formatted on other threads only when no field asks the database.
        writePages(pages, out, !asksDatabase, format, [&](qint64 rows) {
            n += rows;
            progress(n, total, n == total);
        });
        // Cleared before commit, so an error while committing logs no stale line.
        built.clear();
        logReplaced(path, out.commit());
        return true;
    } catch (const std::exception& e) {
        fail(built, describe(e));
        return false;
    }
}

bool ExportRun::ExportPipeTable(const QString& table, Mode mode)
{
    const QString path = AddSlash(m_folder) + table + QStringLiteral(".txt");
    if (m_view.message)
        m_view.message(QStringLiteral("Now Writing To File ") + path);
    progress(0, 0, true);
    try {
        ExchangeFileOutput out(path, mode);
        // The table is looked up in the schema registry; an unknown name fails the file.
        const db::Table* t = db::findTable(table);
        if (!t)
            throw ExportError(table + QStringLiteral(" is no table of the database"));
        // Columns by the registry's order, which both installations share; the row version and
        // the database's own fleet-quote key stay behind.
        QStringList columns;
        for (const db::Column& c : t->columns)
            if (c.name.compare(QLatin1String("QUOTEID"), Qt::CaseInsensitive) != 0)
                columns << db::quoteName(m_db, c.name);
        QString order;
        // QUOTE rows follow QUOTEID, QUOTES rows follow XwQuoteID and then LineItem, and the other
        // table follows XwQuoteID.
        if (table.compare(QLatin1String("QUOTE"), Qt::CaseInsensitive) == 0)
            order = QStringLiteral("QUOTEID");
        else if (table.compare(QLatin1String("QUOTES"), Qt::CaseInsensitive) == 0)
            order = QStringLiteral("XwQuoteID, LineItem");
        else
            order = QStringLiteral("XwQuoteID");
        RowPages pages(m_db, "SELECT " + columns.join(", ") + " FROM " + db::quoteName(m_db, t->name) + " ORDER BY " + order,
                       kPageValues);
        const qint64 total = pages.total();
        // Needs nothing of the database, so its pages are always formatted on other threads.
        // Values go as valueText gives them, without BlankSpecialChars.
        const auto format = [](db::FetchedRows fetched) {
            const db::RecordSet page = fetched.toRecordSet();
            fetched = {};
            EncodedLines lines;
            QString line;
            for (int r = 0; r < page.rowCount(); ++r) {
                line.resize(0);
                const QVariantList& values = page.row(r);
                for (int i = 0; i < values.size(); ++i) {
                    if (i)
                        line += QLatin1Char('|');
                    line += valueText(values.at(i));
                }
                lines.add(line);
            }
            return lines;
        };
        qint64 n = 0;
        writePages(pages, out, true, format, [&](qint64 rows) {
            n += rows;
            progress(n, total, n == total);
        });
        logReplaced(path, out.commit());
        return true;
    } catch (const std::exception& e) {
        // A table line is not kept while it is being built, so the log shows only the description.
        fail({}, describe(e));
        return false;
    }
}
