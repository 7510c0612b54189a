/*
 * Seeds the PMagreement table with the standard agreement paragraphs, each stored as one row per
 * line under its paragraph number. paragraphs holds the fixed wording, built once.
 * seedAgreementParagraphs walks it and writes only the numbers the table has no row for, so a run
 * on a seeded table writes nothing. The numbers in the hundreds carry the balanced budget
 * agreement's wording beside the plain agreement's (103 against 3, 106 and 113).
 */
#include "AgreementParagraphs.h"

#include "db/PMagreementTable.h"
#include "db/Sql.h"

namespace Installer {

namespace {

// One numbered paragraph as the table keeps it: the number and the text lines under it.
struct Paragraph
{
    // The value stored in the paragraph column of every row of this paragraph.
    int number;
    // One table row per entry. An empty string is stored as a blank line, as in 17 and 18.
    QStringList lines;
};

// The dealer may reword them in the table; an upgrade leaves his wording alone.
const QList<Paragraph>& paragraphs()
{
    // A function-local static, built on the first call and shared by every later call through the
    // returned reference.
    static const QList<Paragraph> all = {
        {3,
         {"PLANNED MAINTENANCE AGREEMENT",
          "",
          "The dealer named above will service the customer's lift trucks listed below at regular intervals, at the",
          "rates shown for each unit and level of service. Each service is invoiced when it has been performed."}},
        {103,
         {"BALANCED BUDGET PLANNED MAINTENANCE AGREEMENT",
          "",
          "The dealer named above will service the customer's lift trucks listed below at regular intervals for one",
          "yearly charge, spread in equal monthly payments, so that the cost of planned maintenance is known in advance."}},
        {6,
         {"*~Basic + includes every operation of the Basic service.",
          "**~Comprehensive includes every operation of the Basic and Basic + services.",
          "Rates include parts, fluids and labor at the dealer's shop rate for planned maintenance."}},
        {106,
         {"The yearly charge for the planned maintenance of the units listed above, payable in twelve equal monthly",
          "payments, is"}},
        {7,
         {"SERVICE INTERVALS: Basic service every 250 hours of operation, Basic + every 1000 hours and Comprehensive",
          "every 2000 hours, or at the calendar intervals agreed below, whichever comes first. Please mark one:"}},
        {9,
         {"The dealer performs the services during his normal working hours at the customer's site. The customer makes",
          "the units available on the agreed dates and reports the hour meter readings when asked."}},
        {12,
         {"Repairs found necessary during a service are reported to the customer and performed only when authorized.",
          "Damage caused by accident, misuse, neglect or operation outside the maker's limits, tires, batteries and",
          "attachments are not covered by this agreement and are charged at the dealer's current rates."}},
        {13,
         {"Rates are held for the first twelve months of the agreement. Later changes in parts prices or labor rates",
          "are made known to the customer thirty days before they apply."}},
        {113,
         {"The budget is reviewed at the end of each year of the agreement against the hours the units actually ran;",
          "services beyond the budget are invoiced at the rates in force, and the following year's charge is adjusted."}},
        {15,
         {"TERM: This agreement runs for twelve months from the date of the first service and renews itself for",
          "further periods of twelve months unless either party cancels it in writing thirty days before renewal."}},
        {16,
         {"PAYMENT: Invoices are payable within thirty days of their date. The dealer may suspend services while",
          "invoices are overdue."}},
        {17,
         {"",
          "ACCEPTED FOR THE CUSTOMER:",
          "",
          "Signature ____________________________~Name _______________________~Date ___________"}},
        {18,
         {"",
          "ACCEPTED FOR THE DEALER:",
          "",
          "Signature ____________________________~Name _______________________~Date ___________"}},
    };
    return all;
}

} // namespace

// On a database without any of them this writes all 13 paragraphs and returns their 13 numbers in
// list order; run again, it returns an empty list.
QStringList seedAgreementParagraphs(const QSqlDatabase& conn)
{
    namespace a = db::pmagreement;
    QStringList added;
    for (const Paragraph& p : paragraphs()) {
        // Any one row with the number counts as present. A paragraph the dealer has shortened or
        // lengthened is therefore neither topped up nor written a second time.
        if (db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {PMagreement} WHERE {paragraph} = ?"), {p.number}).toInt() > 0)
            continue;
        // All lines of a paragraph go to insertRows together, as (paragraph, Information) pairs.
        QList<QVariantList> rows;
        for (const QString& line : p.lines)
            rows << QVariantList{p.number, line};
        db::insertRows(conn, a::table, {a::paragraph, a::Information}, rows);
        // Only numbers actually written are reported, so the caller can leave them out of its
        // summary when none are.
        added << QString::number(p.number);
    }
    return added;
}

} // namespace Installer
