#pragma once
#include "ReportDefinition.h"
#include "ReportSelection.h"
#include "db/RecordSet.h"

#include <QDate>
#include <QSqlDatabase>
#include <atomic>

namespace platform {
class PageCanvas;
}

namespace reports {

// A definition's query on a connection, narrowed by the selection, its values bound as
// parameters. A condition on another query or on a field the definition does not offer for
// selection is refused with ReportError.
struct Statement
{
    QString sql;   // the rows the pages show, in order; a grouped report's group field first
    QString shape; // grouped: the same rows' group field alone, in the same order; else their count
    // Grouped and ordered: per value of the first order field, in order, its rows' group value
    // (least and greatest exactly, as text, and one as read), how many carry one, and how many
    // rows. Empty when the report is not grouped or not ordered.
    QString runs;
    QVariantList params;
};
Statement reportStatement(const QSqlDatabase& conn, const ReportDefinition& definition, const Selection& selection);

// Runs the report's statement and reads every row; database failures come as db::DbError.
db::RecordSet runQuery(const QSqlDatabase& conn, const ReportDefinition& definition, const Selection& selection);

// Every row of the statement, but only the first `whole` rows with their values, the others with
// their group field alone (none when not grouped): enough to lay every page out and draw the
// first. The group field of the others comes from one row per value of the first order field
// when every row of such a value carries the same group value, else from every row.
db::RecordSet readFirstRows(const QSqlDatabase& conn, const Statement& statement, int whole, bool grouped);
// Every row of the statement on a connection of the calling thread (not through the program's
// kept statements), looking at stop between rows: empty when it was set.
db::RecordSet readAllRows(const QSqlDatabase& conn, const Statement& statement, const std::atomic<bool>& stop);

// A report with its rows, laid out on pages: page header (title and header lines), column
// headings, the rows with their group headings and subtotals, the grand total, page footer.
class ReportDocument
{
public:
    // complete: how many of the rows, from the first, hold every value; the others only their
    // group field (readFirstRows). -1: all of them.
    ReportDocument(ReportDefinition definition, QString title, db::RecordSet rows, QDate printed, int complete = -1);

    const ReportDefinition& definition() const { return m_definition; }
    const db::RecordSet& rows() const { return m_rows; }
    int completeRows() const { return m_complete; }
    bool isComplete() const { return m_complete == m_rows.rowCount(); }
    QString title() const { return m_title; }
    // The day the report says it was printed.
    QDate printed() const { return m_printed; }

    // Draws every page on the canvas in the report's orientation and ends the document. The
    // canvas keeps its own set-up afterwards. False when the canvas failed (its error says why).
    bool print(platform::PageCanvas& canvas) const;

    // A field's value as its column shows it.
    static QString cellText(const ReportColumn& column, const QVariant& value);

private:
    ReportDefinition m_definition;
    QString m_title;
    db::RecordSet m_rows;
    QDate m_printed;
    int m_complete = 0;
};

} // namespace reports
