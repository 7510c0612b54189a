#pragma once
#include "ReportDefinition.h"
#include "ReportSelection.h"
#include "db/RecordSet.h"

#include <QDate>
#include <QSqlDatabase>

namespace platform {
class PageCanvas;
}

namespace reports {

// Runs a definition's query on a connection, narrowed by the selection, its values bound as
// parameters. A condition on another query or on a field the definition does not offer for
// selection is refused with ReportError; database failures come as db::DbError.
db::RecordSet runQuery(const QSqlDatabase& conn, const ReportDefinition& definition, const Selection& selection);

// A report with its rows, laid out on pages: page header (title and header lines), column
// headings, the rows with their group headings and subtotals, the grand total, page footer.
class ReportDocument
{
public:
    ReportDocument(ReportDefinition definition, QString title, db::RecordSet rows, QDate printed);

    const ReportDefinition& definition() const { return m_definition; }
    const db::RecordSet& rows() const { return m_rows; }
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
};

} // namespace reports
