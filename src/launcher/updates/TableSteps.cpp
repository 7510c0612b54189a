#include "TableSteps.h"
#include "UpdateError.h"
#include "UpdateLog.h"

#include "DatabaseValue.h"
#include "MdbFile.h"
#include "db/BrandTable.h"
#include "db/BulkInsert.h"
#include "db/ColumnValue.h"
#include "db/ModelRangeTable.h"
#include "db/ModelTable.h"
#include "db/Sql.h"
#include "db/TorvanModelsTable.h"

#include <QSet>
#include <QSqlRecord>
#include <QtDebug>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace TableSteps {

namespace {

// Rows per call of the multi-row insert; it splits them into statements of a few hundred.
constexpr int kBatchRows = 5000;

// Collects rows and writes them in bulk statements; idle runs after each.
class RowBatch
{
public:
    using Encoded = QList<db::BulkInsert::Statement>;

    RowBatch(const QSqlDatabase& db, const QString& table, const QStringList& columns, const Idle& idle)
        : m_bulk(db, table, columns), m_idle(idle)
    {
        m_rows.reserve(kBatchRows);
    }
    void add(QVariantList row)
    {
        m_rows.append(std::move(row));
        if (m_rows.size() >= kBatchRows)
            flush();
    }
    void flush()
    {
        write(encode(std::move(m_rows)));
        m_rows = {};
        m_rows.reserve(kBatchRows);
    }
    // Reads nothing but what the constructor set, so a reading thread may call it.
    Encoded encode(QList<QVariantList> rows) const { return m_bulk.encode(std::move(rows)); }
    void write(const Encoded& statements)
    {
        for (const db::BulkInsert::Statement& s : statements) {
            m_written += m_bulk.write(s);
            if (m_idle)
                m_idle();
        }
    }
    qint64 written() const { return m_written; }

private:
    db::BulkInsert m_bulk;
    const Idle& m_idle;
    QList<QVariantList> m_rows;
    qint64 m_written = 0;
};

// Puts each value of a row in the form its database column takes, the same on every backend; a
// value a column cannot take fails the step, naming it.
class ValueCheck
{
public:
    ValueCheck(const QString& table, const QStringList& columns) : m_table(table)
    {
        const db::Table* known = db::findTable(table);
        for (const QString& c : columns)
            m_columns << (known ? known->column(c) : nullptr);
    }
    void fit(QVariantList& row, qint64 sourceRow) const
    {
        for (int i = 0; i < row.size() && i < m_columns.size(); ++i) {
            if (!m_columns[i])
                continue;
            const QString why = db::fitToColumn(*m_columns[i], row[i]);
            if (!why.isEmpty())
                throw UpdateError(db::refusedValueText(m_table, QStringLiteral("%1 of the update table").arg(sourceRow),
                                                       m_columns[i]->name, row[i], why));
        }
    }

private:
    QString m_table;
    QList<const db::Column*> m_columns;
};

// Reads the rows of an update table on a thread of its own and prepares them for the writer's
// statements, a few batches ahead, so that reading the file and writing the database overlap.
class AheadReader
{
public:
    AheadReader(const mdb::MdbFile& source, const QString& table, const RowBatch& writer, const ValueCheck& check)
        : m_writer(writer), m_check(check), m_thread([this, &source, table] { read(source, table); })
    {
    }
    ~AheadReader()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    // The next batch of rows; empty after the last. Throws what reading threw, after the rows
    // read before it.
    RowBatch::Encoded next()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_batches.empty() || m_done; });
        if (m_batches.empty()) {
            if (m_error)
                std::rethrow_exception(m_error);
            return {};
        }
        RowBatch::Encoded batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_changed.notify_all();
        return batch;
    }

private:
    static constexpr size_t kAhead = 3;

    void read(const mdb::MdbFile& source, const QString& table)
    {
        try {
            mdb::MdbRowReader rows = source.readRows(table);
            QList<QVariantList> batch;
            batch.reserve(kBatchRows);
            bool more = true;
            qint64 read = 0;
            while (more) {
                more = rows.next();
                if (more) {
                    QVariantList values;
                    values.reserve(rows.values().size());
                    for (const QVariant& v : rows.values())
                        values << mdb::databaseValue(v);
                    m_check.fit(values, ++read);
                    batch.append(std::move(values));
                }
                if (batch.size() >= kBatchRows || (!more && !batch.isEmpty())) {
                    RowBatch::Encoded encoded = m_writer.encode(std::move(batch));
                    std::unique_lock lock(m_mutex);
                    m_changed.wait(lock, [this] { return m_batches.size() < kAhead || m_stop; });
                    if (m_stop)
                        return;
                    m_batches.push_back(std::move(encoded));
                    batch = {};
                    batch.reserve(kBatchRows);
                    m_changed.notify_all();
                }
            }
        } catch (...) {
            std::lock_guard lock(m_mutex);
            m_error = std::current_exception();
        }
        std::lock_guard lock(m_mutex);
        m_done = true;
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const RowBatch& m_writer;
    const ValueCheck& m_check;
    std::deque<RowBatch::Encoded> m_batches;
    std::exception_ptr m_error;
    bool m_done = false;
    bool m_stop = false;
    std::thread m_thread; // last: it starts once everything above is ready
};

// A delete, never a truncation: a truncation locks the table against every reader until the step
// commits, so that the clerks' lookups would wait and fail as busy during a long table; after a
// delete they go on reading the old rows until then.
void emptyTable(const QSqlDatabase& dest, const QString& table)
{
    db::exec(dest, QStringLiteral("DELETE FROM ") + db::quoteName(dest, table));
}

// A value written and probed "as text": a null becomes the empty text.
QString asText(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("") : mdb::databaseValue(v).toString();
}

// Texts compare as the database compares them: letter case and blanks at the end do not count.
QString keyText(const QString& s)
{
    QString k = s.toCaseFolded();
    while (k.endsWith(QLatin1Char(' ')))
        k.chop(1);
    return k;
}

// The database's own names of its table's columns, one for each update column (letter case
// ignored). A missing one fails the step.
QStringList destColumns(const QSqlDatabase& dest, const QString& table, const QStringList& sourceColumns)
{
    QSqlQuery q = db::exec(dest, QStringLiteral("SELECT * FROM ") + db::quoteName(dest, table) + QStringLiteral(" WHERE 1 = 0"));
    const QSqlRecord record = q.record();
    QStringList out;
    for (const QString& name : sourceColumns) {
        QString found;
        for (int i = 0; i < record.count() && found.isEmpty(); ++i)
            if (record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
                found = record.fieldName(i);
        if (found.isEmpty())
            throw UpdateError(QStringLiteral("The table %1 has no column %2").arg(table, name));
        out << found;
    }
    return out;
}

QString failed(const QString& errorText, const std::exception& e)
{
    qWarning("%s: %s", qPrintable(errorText), e.what());
    return errorText;
}

void countLine(UpdateLog& log, const mdb::MdbFile& source, const QString& table)
{
    log.line(QStringLiteral("%1 rows in source table %2").arg(source.table(table).rowCount()).arg(table));
}

void endOfBlock(UpdateLog& log)
{
    log.emptyLine();
    log.emptyLine();
}

// What differs between the five appends.
struct Append
{
    enum Kind {
        KeyTexts,  // every source column written and probed as text
        Brands,    // KeyTexts behind a new BrandId
        OwnModels, // MODEL as it comes beside the maker's brand "TV" and code "TVN"
    };
    Kind kind;
    QString sourceTable;
    QString destTable;
    QStringList sourceColumns;
    QStringList destColumns;
    QString writtenSuffix; // after the table name in the rows-written line
    QString errorText;
};

QString runAppend(const mdb::MdbFile& source, const QSqlDatabase& dest, const Append& a, const Idle& idle)
{
    static const QString kOwnBrand = QStringLiteral("TV");
    static const QString kOwnCode = QStringLiteral("TVN");
    UpdateLog log;
    try {
        log.open();
        countLine(log, source, a.sourceTable);
        mdb::MdbRowReader rows = source.readRows(a.sourceTable);
        QList<int> at;
        for (const QString& c : a.sourceColumns)
            at << rows.columnIndex(c);

        db::Transaction tx(dest);
        QSet<QString> present;
        if (a.kind == Append::OwnModels) {
            // Never emptied: the maker's models already present count as duplicates.
            namespace tm = db::torvanmodels;
            const db::RecordSet rs = db::select(dest, db::sqlText(dest, QStringLiteral("SELECT {MODEL}, {BRAND}, {CODE} FROM {TorvanModels}")));
            for (int r = 0; r < rs.rowCount(); ++r) {
                if (keyText(rs.value(r, tm::BRAND).toString()) != keyText(kOwnBrand)
                    || keyText(rs.value(r, tm::CODE).toString()) != keyText(kOwnCode))
                    continue;
                const QVariant model = rs.value(r, tm::MODEL);
                present.insert(model.isNull() ? QStringLiteral("~") : QLatin1Char('=') + keyText(model.toString()));
            }
        } else {
            emptyTable(dest, a.destTable);
            log.line(a.destTable + QStringLiteral(" truncated"));
            log.emptyLine();
        }

        RowBatch batch(dest, a.destTable, a.destColumns, idle);
        // Brands get their number from the step itself.
        const ValueCheck check(a.destTable, a.kind == Append::Brands ? a.destColumns.mid(1) : a.destColumns);
        qint64 read = 0;
        while (rows.next()) {
            QString key;
            QVariantList values;
            if (a.kind == Append::OwnModels) {
                // A null model is written and probed as null, so a second run adds no row for it.
                const QVariant model = rows.value(at[0]);
                key = model.isNull() ? QStringLiteral("~") : QLatin1Char('=') + keyText(asText(model));
                values = {mdb::databaseValue(model), kOwnBrand, kOwnCode};
            } else {
                QStringList texts;
                for (int i : at)
                    texts << asText(rows.value(i));
                for (const QString& t : texts)
                    key += keyText(t) + QChar(0x1f);
                for (const QString& t : texts)
                    values << t;
            }
            check.fit(values, ++read);
            if (present.contains(key))
                continue;
            present.insert(key);
            // The table was emptied just before, so the next number is the count written plus 1.
            if (a.kind == Append::Brands)
                values.prepend(int(present.size()));
            batch.add(values);
        }
        batch.flush();
        tx.commit();
        log.line(QStringLiteral("%1 non-duplicate rows written to destination table %2%3")
                     .arg(batch.written())
                     .arg(a.destTable, a.writtenSuffix));
        endOfBlock(log);
    } catch (const std::exception& e) {
        return failed(a.errorText, e);
    }
    return {};
}

} // namespace

QString ReplaceTable(const mdb::MdbFile& source, const QSqlDatabase& dest, const QString& sourceTable,
                     const QString& destTable, const Idle& idle)
{
    UpdateLog log;
    try {
        log.open();
        db::Transaction tx(dest);
        emptyTable(dest, destTable);
        countLine(log, source, sourceTable);
        const QStringList columns = destColumns(dest, destTable, source.table(sourceTable).columnNames());
        RowBatch batch(dest, destTable, columns, idle);
        const ValueCheck check(destTable, columns);
        AheadReader rows(source, sourceTable, batch, check);
        for (RowBatch::Encoded b = rows.next(); !b.isEmpty(); b = rows.next())
            batch.write(b);
        batch.flush();
        tx.commit();
        log.line(QStringLiteral("%1 rows written to destination table %2").arg(batch.written()).arg(destTable));
        endOfBlock(log);
    } catch (const std::exception& e) {
        return failed(QStringLiteral("Error doing a full replace of source table ") + sourceTable, e);
    }
    return {};
}

QString AppendModelRanges(const mdb::MdbFile& source, const QSqlDatabase& dest, const Idle& idle)
{
    namespace mr = db::tblmodelrange;
    return runAppend(source, dest,
              {Append::KeyTexts, QStringLiteral("MODEL"), mr::table, {"BRAND", "CODE", "MODEL"},
               {mr::BrandId, mr::CODE, mr::ModelRange}, {}, QStringLiteral("Error appending table tblModelRange")},
              idle);
}

QString AppendModels(const mdb::MdbFile& source, const QSqlDatabase& dest, const Idle& idle)
{
    namespace m = db::model;
    return runAppend(source, dest,
              {Append::KeyTexts, QStringLiteral("MODEL"), m::table, {"BRAND", "CODE", "MODEL"},
               {m::BRAND, m::CODE, m::MODEL}, {}, QStringLiteral("Error appending table MODEL")},
              idle);
}

QString AppendTorvanModels(const mdb::MdbFile& source, const QSqlDatabase& dest, const Idle& idle)
{
    namespace tm = db::torvanmodels;
    return runAppend(source, dest,
              {Append::OwnModels, QStringLiteral("TorvanModels"), tm::table, {"MODEL"}, {tm::MODEL, tm::BRAND, tm::CODE},
               {}, QStringLiteral("Error appending table TorvanModels")},
              idle);
}

QString AppendBrands(const mdb::MdbFile& source, const QSqlDatabase& dest, const Idle& idle)
{
    namespace b = db::tblbrand;
    return runAppend(source, dest,
              {Append::Brands, QStringLiteral("MFR"), b::table, {"MFR Code", "MFR NAME", "XwMfrCode"},
               {b::BrandId, b::MakeCode, b::BrandName, b::Brand}, QStringLiteral(" from MFR"),
               QStringLiteral("Error appending table tblBrand from MFR")},
              idle);
}

QString AppendZarnModels(const mdb::MdbFile& source, const QSqlDatabase& dest, const Idle& idle)
{
    namespace tm = db::torvanmodels;
    return runAppend(source, dest,
              {Append::OwnModels, QStringLiteral("MODELS"), tm::table, {"MODEL"}, {tm::MODEL, tm::BRAND, tm::CODE},
               QStringLiteral(" from ZARN MODELS table"),
               QStringLiteral("Error appending table TorvanModels from ZARN MODELS table")},
              idle);
}

} // namespace TableSteps
