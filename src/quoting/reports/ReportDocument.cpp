/*
 * Builds the SQL that fetches a report's rows from its definition and a selection, reads those
 * rows the ways the viewer needs, formats cells and prints. reportStatement returns texts that
 * share one FROM clause and one parameter list: the rows, a "shape" (the row count, or each row's
 * group value), and the "runs" of group values per value of the first order field. readFirstRows
 * fetches one page's worth quickly and pads the set to full length, so the row count and grouping
 * are known early; readAllRows later fetches everything. ReportDocument holds the rows, and print
 * draws them through ReportLayout.
 */
#include "ReportDocument.h"

#include "ReportLayout.h"

#include "XwFormat.h"
#include "db/Connection.h"
#include "db/BlockSelect.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "platform/PageCanvas.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <optional>

namespace reports {

Statement reportStatement(const QSqlDatabase& conn, const ReportDefinition& d, const Selection& selection)
{
    // The definition's SQL becomes a derived table r, and every field is written as r."Field".
    // Tests and ordering therefore work on the query's output names.
    auto column = [&conn](const QString& field) { return QStringLiteral("r.") + db::quoteName(conn, field); };
    // What the pages show, no more. A date column comes as its text: the report shows its day
    // alone, and making a local date and time of each row's value costs seconds on a large report.
    QStringList shown;
    QStringList names;
    // Each field is taken once, compared case-blind, with the group field first. A date column
    // that has a values map is not cast, since its codes are looked up rather than shown as days.
    auto take = [&](const QString& field, bool asText) {
        for (const QString& n : std::as_const(names))
            if (n.compare(field, Qt::CaseInsensitive) == 0)
                return;
        names << field;
        shown << (asText ? QStringLiteral("CAST(%1 AS VARCHAR(30)) AS %2").arg(column(field), db::quoteName(conn, field))
                         : column(field));
    };
    if (!d.groupField.isEmpty())
        take(d.groupField, false);
    for (const ReportColumn& c : d.columns)
        take(c.field, c.format == ReportColumn::Format::Date && c.values.isEmpty());
    QString from = QStringLiteral(" FROM (") + db::sqlText(conn, d.sql) + QStringLiteral(") r");
    QVariantList params = d.parameters;
    QStringList tests;
    for (const Condition& c : selection.conditions) {
        // Every condition must name this definition's query (case-blind) and a field the
        // definition lists as selectable.
        if (c.query.compare(d.queryName, Qt::CaseInsensitive) != 0)
            throw ReportError(ReportError::Invalid,
                              QStringLiteral("The report reads %1, not %2.").arg(d.queryName, c.query));
        const QString kind = d.selectableKind(c.field);
        if (kind.isEmpty())
            throw ReportError(ReportError::Invalid, QStringLiteral("The report cannot select by %1.").arg(c.field));
        const bool isDate = c.value.typeId() == QMetaType::QDate;
        // A date value fits only a date field with AtLeast or AtMost. Any other value fits only a
        // text field with any operator but AtMost, so Below on a date is refused.
        const bool fits = isDate ? kind == QLatin1String("date") && (c.op == Condition::Op::AtLeast || c.op == Condition::Op::AtMost)
                                 : kind == QLatin1String("text") && c.op != Condition::Op::AtMost;
        if (!fits)
            throw ReportError(ReportError::Invalid, QStringLiteral("The report cannot select %1 that way.").arg(c.field));
        QString comparison = QStringLiteral(" = ?");
        QVariant value = c.value;
        switch (c.op) {
        case Condition::Op::Equal:
            break;
        case Condition::Op::AtLeast:
            comparison = QStringLiteral(" >= ?");
            break;
        case Condition::Op::Below:
            comparison = QStringLiteral(" < ?");
            break;
        case Condition::Op::AtMost:
            // Through the end of the day: whatever time of day a row carries.
            comparison = QStringLiteral(" < ?");
            // A bound of the fifth keeps every row of the fifth, even late in the day, by testing
            // below the sixth.
            value = c.value.toDate().addDays(1);
            break;
        case Condition::Op::StartsWith: {
            QString pattern = c.value.toString();
            // The order matters: '!' is doubled first so the escapes added next are not doubled.
            // "50%_x" becomes "50!%!_x%", which matches text that starts with "50%_x" literally.
            pattern.replace(QLatin1Char('!'), QLatin1String("!!"))
                .replace(QLatin1Char('%'), QLatin1String("!%"))
                .replace(QLatin1Char('_'), QLatin1String("!_"));
            comparison = QStringLiteral(" LIKE ? ESCAPE '!'");
            value = pattern + QLatin1Char('%');
            break;
        }
        }
        tests << column(c.field) + comparison;
        params << value;
    }
    // The conditions' values follow the definition's own parameters, the same order in which their
    // "?" appear: the inner SQL's first, then the WHERE clause's.
    if (!tests.isEmpty())
        from += QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" AND "));
    QStringList order;
    for (const QString& f : d.order)
        order << column(f);
    const QString orderBy = order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    // Without a group field, the shape only counts the rows. With one, it lists every row's group
    // value in the report's order, so padded rows can still be grouped.
    const QString shape = d.groupField.isEmpty() ? QStringLiteral("SELECT count(*)") + from
                                                 : QStringLiteral("SELECT ") + column(d.groupField) + from + orderBy;
    QString runs;
    // Runs need an order because they group by its first field. Each run yields the min and max of
    // the exact text, the lowest group value, the count of non-null group values and the row
    // count.
    if (!d.groupField.isEmpty() && !order.isEmpty()) {
        // The exact text, not the column's case-blind comparison: rows that differ in it only
        // would still head groups of their own.
        const QString group = column(d.groupField);
        const QString exact = QStringLiteral("CAST(%1 AS VARCHAR(4000)) COLLATE %2")
                                  .arg(group, db::backendOf(conn) == db::Backend::PostgreSQL ? QStringLiteral("\"C\"")
                                                                                             : QStringLiteral("BINARY"));
        runs = QStringLiteral("SELECT min(%1), max(%1), min(%2), count(%2), count(*)").arg(exact, group) + from +
               QStringLiteral(" GROUP BY ") + order.first() + QStringLiteral(" ORDER BY ") + order.first();
    }
    // Every statement uses the same FROM clause and placeholders, so the shape and runs bind the
    // same parameter list as the rows.
    return {QStringLiteral("SELECT ") + shown.join(QStringLiteral(", ")) + from + orderBy, shape, runs, params};
}

db::RecordSet runQuery(const QSqlDatabase& conn, const ReportDefinition& definition, const Selection& selection)
{
    const Statement s = reportStatement(conn, definition, selection);
    return db::select(conn, s.sql, s.params);
}

namespace {

// The group value of every row after the first `skip`, from one row per value of the first order
// field (Statement::runs); false when the rows of such a value carry several group values, whose
// order then only the rows themselves tell.
bool readRuns(const QSqlDatabase& conn, const Statement& statement, int skip, QVector<QVariantList>& rows)
{
    // It reads every row while the clerk waits for the first page: the workers PostgreSQL would
    // start beside it take longer to start on a busy server than the reading itself takes.
    std::optional<db::Transaction> serial;
    // The transaction exists only so that SET LOCAL lasts for the one select; the commit ends the
    // setting with it.
    if (db::backendOf(conn) == db::Backend::PostgreSQL) {
        serial.emplace(conn);
        db::exec(conn, QStringLiteral("SET LOCAL max_parallel_workers_per_gather = 0"));
    }
    const db::RecordSet runs = db::select(conn, statement.runs, statement.params);
    if (serial)
        serial->commit();
    for (int r = 0; r < runs.rowCount(); ++r) {
        const QVariantList& run = runs.row(r);
        const qint64 valued = run.at(3).toLongLong();
        const qint64 count = run.at(4).toLongLong();
        // A run is usable only when its group values are all null or all set, and its min and max
        // agree as exact text. "Smith" and "SMITH" under one first-order value fail, and the
        // caller then reads row by row. Nothing is appended before this check.
        if ((valued != 0 && valued != count) || run.at(0).toString() != run.at(1).toString())
            return false;
    }
    // Runs come in the rows' own order, so counts laid end to end give positions. With skip 50 and
    // runs of 30 and 40 rows, the first adds nothing and the second adds positions 50 to 69, 20
    // rows.
    qint64 start = 0;
    for (int r = 0; r < runs.rowCount(); ++r) {
        const QVariant value = runs.row(r).at(2);
        const qint64 end = start + runs.row(r).at(4).toLongLong();
        for (qint64 row = qMax(start, qint64(skip)); row < end; ++row)
            rows << QVariantList{value};
        start = end;
    }
    return true;
}

// The group value of every row after the first `skip`, read row by row.
void readEveryGroup(const QSqlDatabase& conn, const Statement& statement, int skip, QVector<QVariantList>& rows)
{
    // The block reader reads a column several times as fast as a query does, but binds no date.
    const bool dated = std::any_of(statement.params.cbegin(), statement.params.cend(), [](const QVariant& v) {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    });
    // Params containing a date or date-time take the slower QSqlQuery path.
    if (!dated) {
        db::BlockReader reader(conn, statement.shape, statement.params);
        // Blocks of 4000 rows are read until one comes back empty. r counts across blocks, so skip
        // applies to the whole result.
        for (int r = 0;;) {
            const db::FetchedRows block = reader.next(4000);
            if (block.isEmpty())
                break;
            for (int i = 0; i < block.rowCount(); ++i, ++r)
                if (r >= skip)
                    rows << QVariantList{block.value(i, 0)};
        }
        return;
    }
    QSqlQuery& q = db::execKept(conn, statement.shape, statement.params);
    for (int r = 0; q.next(); ++r)
        if (r >= skip)
            rows << QVariantList{q.value(0)};
    // finish releases the kept query's result set once every row is read.
    q.finish();
}

} // namespace

db::RecordSet readFirstRows(const QSqlDatabase& conn, const Statement& statement, int whole, bool grouped)
{
    // At least one row is asked for, so the LIMIT is never zero.
    whole = qMax(1, whole);
    const db::RecordSet first = db::select(conn, statement.sql + QStringLiteral(" LIMIT %1").arg(whole), statement.params);
    // Fewer rows than asked means there are no more, and the short set is complete as it stands.
    if (first.rowCount() < whole)
        return first;
    QVector<QVariantList> rows;
    for (int r = 0; r < first.rowCount(); ++r)
        rows << first.row(r);
    // Ungrouped, the count pads the set with empty rows to its full length: 50 fetched of 1200
    // adds 1150. qMax keeps the fetched rows if the count comes back smaller.
    if (!grouped)
        rows.resize(qMax(qsizetype(db::scalar(conn, statement.shape, statement.params).toInt()), rows.size()));
    else if (statement.runs.isEmpty() || !readRuns(conn, statement, whole, rows))
        readEveryGroup(conn, statement, whole, rows);
    return db::RecordSet(first.fieldNames(), std::move(rows));
}

// Reads the full row statement forward-only, binding the parameters by position, and hands the
// stop flag to RecordSet::fromQuery. A failed prepare or exec throws db::DbError.
db::RecordSet readAllRows(const QSqlDatabase& conn, const Statement& statement, const std::atomic<bool>& stop)
{
    QSqlQuery q(conn);
    q.setForwardOnly(true);
    bool ok = q.prepare(statement.sql);
    for (int i = 0; ok && i < statement.params.size(); ++i)
        q.bindValue(i, statement.params.at(i));
    if (!ok || !q.exec())
        throw db::DbError(q.lastError());
    return db::RecordSet::fromQuery(q, &stop);
}

// complete tells how many leading rows are real data. A negative value means all of them;
// otherwise it is capped at the row count, as for a padded set of 50 real rows among 1200.
ReportDocument::ReportDocument(ReportDefinition definition, QString title, db::RecordSet rows, QDate printed, int complete)
    : m_definition(std::move(definition)), m_title(std::move(title)), m_rows(std::move(rows)), m_printed(printed),
      m_complete(complete < 0 ? m_rows.rowCount() : qMin(complete, m_rows.rowCount()))
{
}

namespace {

QDate dayOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    // Text, such as the CAST that reportStatement applies to a date column, is read by its first
    // ten characters as an ISO date.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

} // namespace

QString ReportDocument::cellText(const ReportColumn& column, const QVariant& value)
{
    if (value.isNull())
        return {};
    // Whole numbers are keyed without decimals, so a stored 0 or 0.0 finds the "0" entry. Other
    // values use their trimmed text, and a key with no entry is shown as itself.
    if (!column.values.isEmpty()) {
        bool number = false;
        const double n = value.toDouble(&number);
        const QString key = number && n == std::floor(n) ? QString::number(qint64(n)) : value.toString().trimmed();
        return column.values.value(key, key);
    }
    switch (column.format) {
    case ReportColumn::Format::Text: return value.toString().trimmed();
    case ReportColumn::Format::Date: return XwFormat::shortDate(dayOf(value));
    case ReportColumn::Format::Money: return XwFormat::number(value.toDouble(), QStringLiteral("$#,##0.00"));
    case ReportColumn::Format::Number: return XwFormat::number(value.toDouble(), QStringLiteral("#,##0.00"));
    // Rounds to the nearest whole number, 2.5 to 3.
    case ReportColumn::Format::Integer: return QString::number(qRound64(value.toDouble()));
    }
    return value.toString();
}

bool ReportDocument::print(platform::PageCanvas& canvas) const
{
    // The setup is saved before the orientation changes and restored on both paths, so the canvas
    // keeps its earlier setup after the report. A failure kills the unfinished document and
    // rethrows.
    const platform::PrintSetup before = canvas.printSetup();
    canvas.setOrientation(m_definition.orientation);
    bool ok = false;
    try {
        ReportLayout layout(*this, canvas);
        layout.draw(canvas);
        ok = canvas.endDoc();
    } catch (...) {
        canvas.killDoc();
        canvas.setPrintSetup(before);
        throw;
    }
    canvas.setPrintSetup(before);
    return ok;
}

} // namespace reports
