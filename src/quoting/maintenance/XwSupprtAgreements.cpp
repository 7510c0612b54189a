/*
 * Builds the plain text of the two agreements. It joins fixed strings, the numbered paragraphs of
 * PMagreement, the customer and dealer address, and the budget's summary rows, kept only when
 * their serial belongs to a budget truck. Each agreement runs: address, opening paragraph, table
 * title and headings, unit lines, then the closing paragraphs. tableHeadings counts the CR LF
 * already written to record the table's line numbers in the AgreementTable, so stops can later be
 * set on those lines. Every query goes through the connection that Xwdeclr supplies.
 */
#include "XwSupprtAgreements.h"

#include "TruckPM.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/CustPMsummaryTable.h"
#include "db/CustomerTable.h"
#include "db/DlrDataTable.h"
#include "db/PMagreementTable.h"
#include "db/Sql.h"

namespace XwSupprt {

namespace {

// Every line ends in CR LF. B21 is the 21-space indent under the address headings.
const QString CrLf = QStringLiteral("\r\n");
const QString Tab = QStringLiteral("\t");
const QString B21 = QString(21, ' ');

const QString Warranty = "Torvan Company and CORVIX parts installed under this agreement are subject to Torvan Company's "
                         "current parts warranties. (6 months from date of installation)"
                         + CrLf + CrLf;
const QString Contact = "______Customer will contact dealer one week prior to service date." + CrLf
                        + "______Dealer will contact customer one week prior to service date." + CrLf
                        + "______Dealer will automatically perform maintenance." + CrLf + CrLf;
const QString AuthLine = QStringLiteral("____________________________  TITLE _________________________");
const QString Authorisation = "ADDITIONAL REPAIRS MAY BE AUTHORIZED BY: " + CrLf + AuthLine + CrLf + AuthLine + CrLf + CrLf;

QSqlDatabase conn()
{
    return Xwdeclr::DbConnection();
}

// Serials compare as the database compares them: letter case and blanks at the end aside.
QString serialKey(QString serial)
{
    // Trailing spaces are removed and the case is raised, so "ab12  " and "AB12" give the same
    // key.
    while (serial.endsWith(' '))
        serial.chop(1);
    return serial.toUpper();
}

// The summary rows of the budget, in the order the database returns them.
db::RecordSet summaryRows()
{
    namespace s = db::custpmsummary;
    const QSqlDatabase c = conn();
    // All summary rows of the current quote key are read. Only those whose serial matches a budget
    // truck are kept.
    db::RecordSet all = db::select(c, db::sqlText(c, "SELECT * FROM {CustPMsummary} WHERE {CustID} = ?"), {Xwdeclr::CurrentQuoteKey});
    QStringList serials;
    for (const QString& serial : BudgetSerials())
        serials << serialKey(serial);
    // The filtered set keeps the same field names, so callers read it by name.
    db::RecordSet rows(all.fieldNames());
    for (int r = 0; r < all.rowCount(); ++r)
        if (serials.contains(serialKey(all.value(r, s::TruckSN).toString())))
            rows.appendRow(all.row(r));
    return rows;
}

QString text(const db::RecordSet& rs, int row, const QString& field)
{
    return rs.value(row, field).toString();
}

double amount(const db::RecordSet& rs, int row, const QString& field)
{
    return rs.value(row, field).toDouble();
}

} // namespace

QStringList BudgetSerials()
{
    QStringList out;
    const auto& trucks = Xwdeclr::PMTrucks;
    // The last entry is the spare and is left out. A list of one or no entries gives no serials.
    for (std::size_t i = 0; i + 1 < trucks.size(); ++i)
        out << trucks[i]->TruckSN;
    return out;
}

QString GetAgreementParagraph(int paragraph)
{
    const QSqlDatabase c = conn();
    const db::RecordSet rs = db::select(
        c, db::sqlText(c, "SELECT {Information} FROM {PMagreement} WHERE {paragraph} = ? ORDER BY {LineSeq}"), {paragraph});
    QString out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out += rs.value(r, db::pmagreement::Information).toString() + CrLf;
    out += CrLf;
    return out.replace('~', '\t');
}

QString AgreementAddressText()
{
    namespace cu = db::tblcustomer;
    namespace d = db::dlrdata;
    const QSqlDatabase c = conn();
    // The text opens with eight empty lines.
    QString out = CrLf.repeated(8);
    const db::RecordSet customer = db::select(
        c, db::sqlText(c, "SELECT {CustomerName}, {CusAddr1}, {CusCity}, {CusState}, {CusZipCode} FROM {tblCustomer} WHERE {CustomerNo} = ?"),
        {Xwdeclr::AccountNumber});
    // When the customer is not found, its fields are empty but its three lines stay, so the dealer
    // block keeps its place.
    const bool known = !customer.isEmpty();
    auto field = [&](const QString& name) { return known ? text(customer, 0, name) : QString(); };
    out += "Customer:    " + Tab + field(cu::CustomerName) + CrLf;
    out += Tab + B21 + field(cu::CusAddr1) + CrLf;
    out += Tab + B21 + field(cu::CusCity) + ", " + field(cu::CusState) + "  " + field(cu::CusZipCode) + CrLf + CrLf;
    const db::RecordSet dealer =
        db::select(c, db::sqlText(c, "SELECT {DEALERSHIP_NAME}, {Address}, {CITY}, {State}, {ZIP} FROM {DLRDATA} ORDER BY {ID}"));
    if (!dealer.isEmpty()) {
        out += "Dealer:         " + Tab + text(dealer, 0, d::DEALERSHIP_NAME) + CrLf;
        out += B21 + Tab + text(dealer, 0, d::Address) + CrLf;
        out += B21 + Tab + text(dealer, 0, d::CITY) + ", " + text(dealer, 0, d::State) + "  " + text(dealer, 0, d::ZIP) + CrLf;
    }
    return out + CrLf;
}

QString GetPMSummaryTrucks()
{
    namespace s = db::custpmsummary;
    const db::RecordSet rs = summaryRows();
    QString out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out += Tab + text(rs, r, s::TruckID) + Tab + text(rs, r, s::TruckModel) + Tab + text(rs, r, s::TruckSN) + CrLf;
    return out + CrLf;
}

QString GetPMSummaryCosts()
{
    namespace s = db::custpmsummary;
    const db::RecordSet rs = summaryRows();
    QString out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // Each price is rate × labour hours + parts + fluids. For example, 60 × 2.5 + 40 + 10
        // gives 200, written with the "$#,###.00" pattern.
        const double rate = amount(rs, r, s::PMLaborRate);
        auto price = [&](const QString& labor, const QString& parts, const QString& fluids) {
            return XwFormat::number(rate * amount(rs, r, labor) + amount(rs, r, parts) + amount(rs, r, fluids), "$#,###.00");
        };
        // The two tabs after the serial step over the empty stop, so Basic lands on its own stop.
        out += Tab + text(rs, r, s::TruckID) + Tab + text(rs, r, s::TruckModel) + Tab + text(rs, r, s::TruckSN) + Tab + Tab
               + price(s::BjobLaborTime, s::BjobPartsCost, s::BjobFluidsCost) + Tab
               + price(s::CjobLaborTime, s::CjobPartsCost, s::CjobFluidsCost) + Tab
               + price(s::DjobLaborTime, s::DjobPartsCost, s::DjobFluidsCost) + CrLf;
    }
    return out + CrLf;
}

namespace {

// The table's title and column headings, each heading on the stop of its column as the unit lines
// have it (the prices' headings end at their point), and the table's place in the text.
QString tableHeadings(const QString& text, const QString& title, const QString& headings, int units,
                      AgreementTable* table)
{
    if (table) {
        table->title = int(text.count(CrLf));
        table->first = table->title + 1;
        table->count = 1 + units;
    }
    return title + CrLf + headings + CrLf;
}

} // namespace

QString BudgetAgreementText(AgreementTable* table)
{
    QString out = AgreementAddressText() + GetAgreementParagraph(103);
    const QString units = GetPMSummaryTrucks();
    // One tab between the headings, as between the columns of the unit lines.
    out += tableHeadings(out, Tab + Tab + Tab + "Units Serviced",
                         Tab + "   Unit #" + Tab + "  Model" + Tab + "   Serial Number", int(units.count(CrLf)) - 1, table);
    out += units;
    // The paragraph ends in the two line ends every paragraph has; the charge's blank takes
    // their place. A shorter text is no paragraph at all.
    const QString charge = GetAgreementParagraph(106);
    out += (charge.size() < 4 ? QString() : charge.left(charge.size() - 4)) + " " + "_________." + CrLf + CrLf;
    out += GetAgreementParagraph(7) + Contact + GetAgreementParagraph(9) + Authorisation + GetAgreementParagraph(12)
           + GetAgreementParagraph(113) + Warranty;
    // Both agreements close with paragraphs 15 to 18, in order.
    for (int p : {15, 16, 17, 18})
        out += GetAgreementParagraph(p);
    return out;
}

QString StandardAgreementText(AgreementTable* table)
{
    QString out = AgreementAddressText() + GetAgreementParagraph(3);
    const QString costs = GetPMSummaryCosts();
    // The headings take the cost lines' tabs: the unit number centred on its stop, the empty stop
    // after the serial, one tab between the prices.
    out += tableHeadings(out, Tab + "Units Serviced" + Tab + Tab + Tab + Tab + Tab + "Service Type/Rate",
                         Tab + "   Unit #" + Tab + "  Model" + Tab + "   Serial Number" + Tab + Tab + "Basic" + Tab + "*Basic +"
                             + Tab + "**Comprehensive",
                         int(costs.count(CrLf)) - 1, table);
    // Paragraph 6 follows the cost lines directly.
    out += costs + GetAgreementParagraph(6);
    out += GetAgreementParagraph(7) + Contact + GetAgreementParagraph(9) + Authorisation + GetAgreementParagraph(12)
           + GetAgreementParagraph(13) + Warranty;
    for (int p : {15, 16, 17, 18})
        out += GetAgreementParagraph(p);
    return out;
}

} // namespace XwSupprt
