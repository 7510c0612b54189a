#include "ExportRun.h"

#include "ExportFormat.h"
#include "GetWoID.h"

#include "db/BlockSelect.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <cstdio>
#include <stdexcept>

using namespace ExportFormat;

namespace {

class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString& description) : std::runtime_error(description.toStdString()) {}
};

QString describe(const std::exception& e)
{
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
        return dbe->description();
    return QString::fromStdString(e.what());
}

// A file is written beside its place under another name and put in place only when every line
// went well: a file cut short by an error would be read by the other side as a whole export.
class ExchangeFileOutput
{
public:
    ExchangeFileOutput(const QString& path, ExportRun::Mode mode) : m_path(path), m_mode(mode)
    {
        const QFileInfo target(path);
        if (!target.dir().exists())
            throw ExportError(QStringLiteral("Path not found"));
        m_part.setFileName(path + QStringLiteral(".part"));
        if (!m_part.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ExportError(QStringLiteral("Permission denied"));
    }

    ~ExchangeFileOutput()
    {
        if (m_part.isOpen()) {
            m_part.close();
            m_part.remove();
        }
    }

    void writeLine(const QString& line)
    {
        qsizetype replaced = 0;
        m_buffer += platform::windows1252::encode(line, &replaced);
        m_buffer += "\r\n";
        m_replaced += replaced;
        if (m_buffer.size() > (1 << 16))
            flush();
    }

    // Puts the file in place; returns the characters written as "?".
    qint64 commit()
    {
        flush();
        m_part.close();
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

// "SELECT ... FROM ... ORDER BY ..." apart: the part before the order and the order's columns;
// nothing when the query does not end in an order of its own.
struct OrderedQuery
{
    QString head;
    QString order;
};

std::optional<OrderedQuery> splitOrder(const QString& sql)
{
    const qsizetype at = sql.lastIndexOf(QLatin1String("order by"), -1, Qt::CaseInsensitive);
    if (at <= 0 || sql.indexOf(QLatin1Char(')'), at) >= 0)
        return std::nullopt;
    return OrderedQuery{sql.left(at).trimmed(), sql.mid(at + 8).trimmed()};
}

bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0; // at least as wide as the engine's
    return a == b;
}

// The rows of one query in its order, a page at a time, all from one read transaction (the
// snapshot that the count was taken on). PostgreSQL reads through a cursor. SQLite's driver holds
// a statement's whole result in memory inside a transaction, so each page is a statement of its
// own: after the rows whose first order column is at most the last one read whole ("keyset"), or,
// for a query whose order gives no such column, after skipping the rows read before.
class RowPages
{
public:
    RowPages(const QSqlDatabase& db, const QString& sql)
        : m_db(db), m_tx(db), m_sql(sql), m_pg(db::backendOf(db) == db::Backend::PostgreSQL)
    {
        const std::optional<OrderedQuery> ordered = splitOrder(sql);
        // Without its order the count runs as a join or scan of its own, not as a sort.
        m_total = db::scalar(db, "SELECT COUNT(*) FROM (" + (ordered ? ordered->head : sql) + ") counted").toLongLong();
        if (m_pg) {
            db::exec(db, "DECLARE export_rows NO SCROLL CURSOR FOR " + sql);
            return;
        }
        static const QRegularExpression column(QStringLiteral(R"(^(?:(?:"[^"]+"|\w+)\.)?("[^"]+"|\w+)$)"));
        static const QRegularExpression clause(QStringLiteral(R"(\b(where|group|having|limit|union)\b|\()"),
                                               QRegularExpression::CaseInsensitiveOption);
        if (ordered && !ordered->head.contains(clause)) {
            const QString first = ordered->order.section(QLatin1Char(','), 0, 0).trimmed();
            const QRegularExpressionMatch m = column.match(first);
            if (m.hasMatch()) {
                m_keyed = ordered;
                m_key = first;
                m_keyNames << m.captured(1).remove(QLatin1Char('"'));
                if (first.contains(QLatin1Char('.')))
                    m_keyNames << basAutoMappings::fieldName(QString(first).remove(QLatin1Char('"'))); // aliased
            }
        }
    }

    qint64 total() const { return m_total; }

    db::RecordSet next()
    {
        if (m_done)
            return {};
        db::RecordSet page = m_pg ? db::selectInBlocks(m_db, "FETCH FORWARD " + QString::number(m_pageRows) + " FROM export_rows")
                             : m_keyed ? keyedPage()
                                       : db::selectInBlocks(m_db, m_sql + " LIMIT " + QString::number(m_pageRows)
                                                                      + " OFFSET " + QString::number(m_read));
        if (!m_keyed)
            m_done = page.rowCount() < m_pageRows;
        m_read += page.rowCount();
        // About the same number of values in every page, whatever the width of the rows.
        if (page.fieldCount() > 0)
            m_pageRows = std::clamp(ExportRun::kPageValues / page.fieldCount(), 500, 50000);
        return page;
    }

private:
    // The next rows after the last key read whole, up to the page size, ending with a whole key:
    // the rows of the last key, which may go on beyond the page, are read again with the next.
    db::RecordSet keyedPage()
    {
        QString where;
        QVariantList params;
        if (m_lastKey.isValid()) {
            if (m_lastKey.isNull()) {
                where = " WHERE " + m_key + " IS NOT NULL"; // nulls come first
            } else {
                where = " WHERE " + m_key + " > ?";
                params << m_lastKey;
            }
        }
        for (int limit = m_pageRows;; limit *= 2) {
            db::RecordSet rows = db::BlockReader(m_db, m_keyed->head + where + " ORDER BY " + m_keyed->order
                                                           + " LIMIT " + QString::number(limit), params)
                                     .next(limit);
            if (rows.rowCount() < limit) {
                m_done = true;
                return rows;
            }
            const int key = keyColumn(rows);
            if (key < 0)
                return offsetFrom(rows);
            const QVariant last = rows.row(rows.rowCount() - 1).at(key);
            int whole = rows.rowCount() - 1;
            while (whole >= 0 && sameKey(rows.row(whole).at(key), last))
                --whole;
            if (whole < 0)
                continue; // one key fills the page: a longer page
            const QVariant kept = rows.row(whole).at(key);
            const int type = kept.typeId();
            if (!kept.isNull() && type != QMetaType::QString && type != QMetaType::LongLong && type != QMetaType::Double)
                return offsetFrom(rows);
            m_lastKey = kept.isNull() ? QVariant(QMetaType::fromType<QString>()) : kept;
            QVector<QVariantList> page;
            page.reserve(whole + 1);
            for (int r = 0; r <= whole; ++r)
                page << rows.row(r);
            return db::RecordSet(rows.fieldNames(), std::move(page));
        }
    }

    // The rows' column of the first order column; -1 when none or two have its name.
    int keyColumn(const db::RecordSet& rows) const
    {
        for (const QString& name : m_keyNames) {
            int found = -1;
            for (int i = 0; i < rows.fieldCount(); ++i) {
                if (rows.fieldName(i).compare(name, Qt::CaseInsensitive) == 0) {
                    if (found >= 0)
                        return -1;
                    found = i;
                }
            }
            if (found >= 0)
                return found;
        }
        return -1;
    }

    // The rows go on by skipping those read before.
    db::RecordSet offsetFrom(db::RecordSet rows)
    {
        m_keyed.reset();
        m_done = false;
        return rows;
    }

    QSqlDatabase m_db;
    db::Transaction m_tx; // read only: rolled back when the pages go
    QString m_sql;
    bool m_pg;
    std::optional<OrderedQuery> m_keyed;
    QString m_key;     // as the query names it
    QStringList m_keyNames; // as the rows may name it
    QVariant m_lastKey;
    qint64 m_total = 0;
    qint64 m_read = 0;
    bool m_done = false;
    int m_pageRows = 1000;
};

void logReplaced(const QString& path, qint64 replaced)
{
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
    QDir().mkpath(platform::dataFolder());
    QFile log(logPath());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    log.write(platform::windows1252::encode(generalDate(platform::clock().now()) + QStringLiteral(" :   ") + message));
    log.write("\r\n");
}

void ExportRun::fail(const QString& built, const QString& description)
{
    WriteLog(built + QStringLiteral("\r\nError occured on above record\r\n") + description);
    platform::msgBox(QStringLiteral("An error had occured during Export. The error is as follows : ") + description);
}

void ExportRun::progress(qint64 row, qint64 rows, bool force)
{
    if (!m_view.record)
        return;
    if (force || !m_shown.isValid() || m_shown.elapsed() >= 200) {
        m_shown.restart();
        m_view.record(row, rows);
    }
}

void ExportRun::run(const std::array<bool, 5>& groups, const QStringList& entryFiles, Mode mode)
{
    const auto file = [&](const QString& name) {
        ExportFile(basAutoMappings::exchangeFile(name)->map(), name, mode);
    };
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
}

QString ExportRun::FormatExportField(const basAutoMappings::FieldLayout& layout, bool wonbrMatch, const db::RecordSet& page,
                                     int row, int column, int woIdColumn) const
{
    const char16_t type = layout.type.unicode();
    if (wonbrMatch) {
        if (column < 0)
            return {};
        return exchange::WorkOrderReference(m_db, valueText(page.row(row).at(column)));
    }
    if (column < 0) {
        // The rows have no such column: the type's empty value.
        return type == 'N' ? QStringLiteral("0") : type == 'B' ? QStringLiteral("False") : QString();
    }
    const QVariant& v = page.row(row).at(column);
    const bool null = !v.isValid() || v.isNull();
    switch (type) {
    case 'D':
        if (null)
            return QStringLiteral("1/1/00");
        return layout.width == QLatin1String("8") ? FormatExportDate(valueText(v)) : BlankSpecialChars(valueText(v));
    case 'N':
        if (!null)
            return valueText(v);
        if (layout.column.compare(basAutoMappings::kUnid, Qt::CaseInsensitive) == 0)
            return woIdColumn < 0 ? QStringLiteral("0") : BlankSpecialChars(valueText(page.row(row).at(woIdColumn)));
        return QStringLiteral("0");
    case 'B':
        if (null)
            return QStringLiteral("False");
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
        const int fields = list.Count() - 1;
        std::vector<basAutoMappings::FieldLayout> layouts;
        std::vector<bool> wonbrMatch;
        for (int i = 1; i <= fields; ++i) {
            const QString text = list.GetItem(i).toString();
            layouts.push_back(basAutoMappings::parseFieldLayout(text));
            wonbrMatch.push_back(text == QLatin1String("WONbr_Match,11,A"));
        }
        RowPages pages(m_db, basAutoMappings::sourceQuery(m_db, list));
        const qint64 total = pages.total();
        std::vector<int> columns;
        int woIdColumn = -1;
        qint64 n = 0;
        for (db::RecordSet page = pages.next(); !page.isEmpty(); page = pages.next()) {
            if (columns.empty()) {
                for (size_t i = 0; i < layouts.size(); ++i)
                    columns.push_back(fieldOf(page, wonbrMatch[i] ? QStringLiteral("WOId") : layouts[i].column));
                woIdColumn = fieldOf(page, QStringLiteral("worec1.WOId"));
            }
            for (int r = 0; r < page.rowCount(); ++r) {
                ++n;
                built.clear();
                progress(n, total, n == total);
                for (size_t i = 0; i < layouts.size(); ++i) {
                    built += CleanData2(FormatExportField(layouts[i], wonbrMatch[i], page, r, columns[i], woIdColumn));
                    built += QLatin1Char(',');
                }
                built.chop(1);
                out.writeLine(built);
            }
        }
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
    QString built;
    try {
        ExchangeFileOutput out(path, mode);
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
        if (table.compare(QLatin1String("QUOTE"), Qt::CaseInsensitive) == 0)
            order = QStringLiteral("QUOTEID");
        else if (table.compare(QLatin1String("QUOTES"), Qt::CaseInsensitive) == 0)
            order = QStringLiteral("XwQuoteID, LineItem");
        else
            order = QStringLiteral("XwQuoteID");
        RowPages pages(m_db, "SELECT " + columns.join(", ") + " FROM " + db::quoteName(m_db, t->name) + " ORDER BY " + order);
        const qint64 total = pages.total();
        qint64 n = 0;
        for (db::RecordSet page = pages.next(); !page.isEmpty(); page = pages.next()) {
            for (int r = 0; r < page.rowCount(); ++r) {
                ++n;
                built.clear();
                progress(n, total, n == total);
                const QVariantList& values = page.row(r);
                for (int i = 0; i < values.size(); ++i) {
                    if (i)
                        built += QLatin1Char('|');
                    built += valueText(values.at(i));
                }
                out.writeLine(built);
            }
        }
        built.clear();
        logReplaced(path, out.commit());
        return true;
    } catch (const std::exception& e) {
        fail(built, describe(e));
        return false;
    }
}
