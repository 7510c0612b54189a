/*
 * Builds the proposal's plain-text cover letter from the program-wide state in Xwdeclr and from
 * database rows, then writes it to the data folder and starts the program that shows it.
 * ComposeCoverLetter clears and refills the truck's model and fleet number, then appends the
 * header, body and closing. The header must run before the body: it stores the proposal's account
 * in Xwdeclr::AccountNumber, and the body's discounts read the customer through that account. The
 * remaining functions save the letter as Windows-1252, copy it into the "letters" folder under a
 * sanitised name, and start either the user's word processor or the letter editor on it.
 */
#include "CoverLetter.h"

#include "CustomJobStore.h"
#include "DealerStore.h"
#include "JobDescriptionStore.h"
#include "ProposalIndex.h"
#include "ProposalJobs.h"
#include "ProposalTruck.h"
#include "ServiceJob.h"
#include "XwFormat.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "Xwdeclr.h"
#include "clsContactFetcher.h"
#include "clsCustomerFetcher.h"
#include "clsTruckFetcher.h"
#include "db/ContactsTable.h"
#include "db/CustJobIndexTable.h"
#include "db/CustomerTable.h"
#include "db/DbError.h"
#include "db/DlrDataTable.h"
#include "db/QuoteIndexTable.h"
#include "db/ServJobsTable.h"
#include "db/TruckTable.h"
#include "forms/DbErrorBox.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/Folders.h"
#include "platform/ProgramStarter.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace XwSupprt {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString Tab = QStringLiteral("\t");
const QString CoverLetterFile = QStringLiteral("CVRLTR.TXT");

QSqlDatabase conn()
{
    return Xwdeclr::DbConnection();
}

bool quickProposal(const QString& account)
{
    return account == Xwdeclr::QuickProposalMarker;
}

// The dealer's texts are typed in a window that ends lines with LF alone; the letter's lines end
// in CR LF throughout.
QString withCrLf(QString text)
{
    // First every CR LF becomes LF, then any lone CR becomes LF, and only then every LF becomes CR
    // LF. For example, "a\r\nb\rc\nd" comes out with three CR LFs; replacing LF first would turn
    // an existing CR LF into CR CR LF.
    text.replace(CrLf, QStringLiteral("\n")).replace('\r', '\n');
    return text.replace('\n', CrLf);
}

db::RecordSet dealerRecord()
{
    return DealerStore::Record(conn());
}

db::RecordSet indexRow(const QString& number)
{
    return ProposalIndex::ByNumber(conn(), number);
}

db::RecordSet customerOf(const QString& account)
{
    if (quickProposal(account))
        return {};
    return clsCustomerFetcher(conn()).GetByNo(account);
}

db::RecordSet contactOf(const QString& contactId)
{
    bool numeric = false;
    const qint32 id = contactId.trimmed().toInt(&numeric);
    if (!numeric)
        return {};
    return clsContactFetcher(conn()).GetById(id);
}

// The labour rate of the proposal's own zone (its index row's), not of whichever zone the program
// loaded last; a proposal not saved yet prices at the zone being built.
double proposalLaborRate()
{
    const db::RecordSet row = indexRow(Xwdeclr::CurrentQuoteNumber);
    // An index row that is not there means the proposal is unsaved, so the zone being built is
    // used instead.
    int zone = row.isEmpty() ? Xwdeclr::ServiceZone : row.value(db::quoteindex::ServZone).toInt();
    // Any zone outside 2 to 4, including 0 or a missing value, prices at zone 1.
    if (zone < 2 || zone > 4)
        zone = 1;
    const db::RecordSet dealer = dealerRecord();
    // With no dealer row there is no zone rate to read, so the program's loaded zone rate is used.
    if (dealer.isEmpty())
        return Xwdeclr::ZoneLaborRate;
    return Xwdeclr::ParseAmount(dealer.text(db::dlrdata::ServRate(zone)));
}

double jobParts(const ServiceJob& job)
{
    return job.ReCpartsCost() + job.AdDpartsCost() + job.MisCpartsCost();
}

// The description lines of a job by its code.
QString jobText(const ServiceJob& job)
{
    const QString& code = job.JobCode;
    // Codes with '*' print their own code and upper-cased description; "*C" codes also append the
    // library job's long text.
    if (code.contains('*')) {
        QString text = code + ' ' + job.JobDesc.toUpper() + CrLf;
        if (code.startsWith(QLatin1String("*C")))
            text += GetCustomJobText(code);
        return text;
    }
    if (code.contains(QLatin1String("PM")))
        return code + ' ' + job.JobDesc.toUpper() + CrLf;
    namespace s = db::servjobs;
    // Any other code selects its description rows by its fifth and sixth characters; "AB-C07"
    // gives "07". Each row adds its title, its description and a blank line.
    const db::RecordSet rs = JobDescriptionStore::OfCode(conn(), code.mid(4, 2));
    QString text;
    for (int r = 0; r < rs.rowCount(); ++r)
        text += withCrLf(rs.value(r, s::jobtitle).toString()) + CrLf + withCrLf(rs.value(r, s::JobDescription).toString())
                + CrLf + CrLf;
    return text;
}

QString chargeLine(const QString& label, double amount)
{
    // Four tabs push the label to the charges column; the amount is padded so that the figures
    // line up.
    return Tab.repeated(4) + label + Tab + PadAmount(LetterAmount(amount)) + CrLf;
}

// A customer's discount as a fraction; anything outside (0, 1) gives none.
double discountOf(const db::RecordSet& customer, const QString& column)
{
    if (customer.isEmpty())
        return 0;
    const double d = customer.value(column).toDouble();
    // A value such as 0.15 is kept, while 15 (typed as a percent), 0 or a negative value gives no
    // discount.
    return d > 0 && d < 1 ? d : 0;
}

} // namespace

QString LetterAmount(double amount)
{
    return XwFormat::number(amount, QStringLiteral("$##,###.00"));
}

QString PadAmount(const QString& amount)
{
    const QString text = amount.trimmed();
    // "$1,234.50" (9 characters) gets (12 − 9) × 2 = 6 blanks plus one for the comma, 7 in all;
    // "$5.00" gets 14. A text of 12 or more characters gets no blanks from the count.
    QString pad(std::max<qsizetype>(0, 12 - text.size()) * 2, ' ');
    if (text.contains(','))
        pad += ' ';
    return pad + text;
}

QString GetCustomJobText(const QString& jobCode)
{
    bool numeric = false;
    // The number follows the first two characters: "*C 17" gives 17. A code without a number
    // returns empty and does no query.
    const qint32 number = jobCode.mid(2).trimmed().toInt(&numeric);
    if (!numeric)
        return {};
    const db::RecordSet rs = CustomJobStore::Index(conn(), number);
    if (rs.isEmpty())
        return {};
    return withCrLf(rs.text(db::custjobindex::JobLongDesc)) + CrLf + CrLf;
}

QString LetterHeaderText()
{
    namespace cu = db::tblcustomer;
    namespace co = db::tblcontacts;
    const db::RecordSet row = indexRow(Xwdeclr::CurrentQuoteNumber);
    // This write is what the body's discounts later read. A proposal with no index row takes the
    // quick-proposal marker, which leaves the letter with no customer, no contact and a bare "Dear
    // ".
    Xwdeclr::AccountNumber =
        row.isEmpty() ? Xwdeclr::QuickProposalMarker : row.text(db::quoteindex::ACCOUNT).trimmed();
    const QString account = Xwdeclr::AccountNumber;
    const db::RecordSet customer = customerOf(account);
    const db::RecordSet contact = quickProposal(account) ? db::RecordSet() : contactOf(Xwdeclr::ContactID);
    const bool withCustomer = !customer.isEmpty();
    const bool withContact = !contact.isEmpty();

    QStringList lines;
    lines << platform::longDate(platform::clock().today())
          << "Proposal # " + Xwdeclr::CurrentQuoteNumber << QString();
    if (withCustomer) {
        Xwdeclr::CustomerName = customer.text(cu::CustomerName);
        lines << Xwdeclr::CustomerName << "Account  #  " + account;
        if (withContact)
            lines << QStringList{contact.text(co::ContactTitle), contact.text(co::ContactFirst), contact.text(co::ContactLast)}
                         .join(' ')
                         .trimmed();
        // A chosen address picks the billing block; an empty choice picks the ship-to block.
        const bool billing = !Xwdeclr::AddressChoice.isEmpty();
        if (billing) {
            lines << customer.text(cu::CusAddr1);
            // A billing line 2 that is there, even empty, keeps its place in the block.
            if (!customer.value(cu::CusAddr2).isNull())
                lines << customer.text(cu::CusAddr2);
            lines << customer.text(cu::CusCity) + ", " + customer.text(cu::CusState) + ' ' + customer.text(cu::CusZipCode);
        } else {
            lines << customer.text(cu::ShipToAddr1);
            if (!customer.text(cu::ShipToAddr2).trimmed().isEmpty())
                lines << customer.text(cu::ShipToAddr2);
            lines << customer.text(cu::ShipToCity) + ", " + customer.text(cu::ShipToState) + ' ' + customer.text(cu::ShipToZip);
        }
        if (withContact) {
            if (!contact.text(co::ContactPhone).isEmpty())
                lines << "Ph. " + contact.text(co::ContactPhone);
            if (!contact.text(co::ContactFax).isEmpty())
                lines << "Fax " + contact.text(co::ContactFax);
        }
    }
    lines << QString() << QString();
    if (withContact) {
        const QString title = contact.text(co::ContactTitle).trimmed();
        // The title is used only when it is not blank, so the salutation never gets a doubled
        // space.
        lines << "Dear " + (title.isEmpty() ? QString() : contact.text(co::ContactTitle) + ' ') + contact.text(co::ContactLast) + ':';
    } else {
        lines << QStringLiteral("Dear ");
    }
    const db::RecordSet dealer = dealerRecord();
    lines << QString() << withCrLf(dealer.isEmpty() ? QString() : dealer.text(db::dlrdata::OPENING_TEXT)) << QString();
    // The model on the truck record wins; the proposal's model is used when the serial found no
    // truck.
    const QString model = Xwdeclr::TruckModelNo.isEmpty() ? Xwdeclr::ProposalModel : Xwdeclr::TruckModelNo;
    lines << "Model " + Xwdeclr::ProposalBrand.toUpper() + ' ' + model.toUpper() + Tab + Tab + "Serial Number "
                 + Xwdeclr::TruckSerial.toUpper() + Tab + Tab + "Fleet #  " + GetCustomerSerialNo(Xwdeclr::TruckSerial)
          << QString();
    // The final CR LF makes every header line, the last one included, end in CR LF.
    return lines.join(CrLf) + CrLf;
}

QString LetterBodyText(platform::Boxes* told)
{
    // Itemising happens only when the setting is exactly "Yes".
    const bool itemize = XwSettings::get(XwSettings::Itemize) == QLatin1String("Yes");
    const double rate = proposalLaborRate();
    QString body;
    double labor = 0;
    double parts = 0;
    for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot) {
        const ServiceJob& job = Xwdeclr::ProposalJob(slot);
        // A slot given up in the job window is free: it is no job of the proposal.
        if (job.JobCode.isEmpty())
            continue;
        // Labour is hours times the zone rate plus tire mounting: 2.5 h × 80 + 15 = 215.
        const double jobLabor = job.ServTime * rate + job.TireMount;
        const double partsCost = jobParts(job);
        labor += jobLabor;
        parts += partsCost;
        body += jobText(job);
        if (itemize)
            body += "Labor Total" + Tab + LetterAmount(jobLabor) + Tab + "Parts Total" + Tab + Tab + LetterAmount(partsCost) + CrLf;
        body += CrLf;
    }
    const double supplies = TotalEnviroCharges() + TotalMiscSupplies();
    if (itemize)
        body += "Total Environmental and Misc. Supplies" + Tab + LetterAmount(supplies) + CrLf + CrLf;
    // Labour and parts go in by reference and come back discounted, so the repair total below uses
    // the discounted figures.
    body = ApplyCustomerDiscounts(body, labor, parts, told);
    body += chargeLine(QStringLiteral("Env./Supplies"), supplies);
    body += chargeLine(QStringLiteral("Travel Charges"), Xwdeclr::TravelCharge);
    body += chargeLine(QStringLiteral("Pickup & Delivery"), Xwdeclr::TransportCharge);
    // For example, labour 193.50, travel 40, transport 0, parts 300 and supplies 12 give a total
    // of 545.50.
    const double total = labor + Xwdeclr::TravelCharge + Xwdeclr::TransportCharge + parts + supplies;
    body += CrLf + chargeLine(QStringLiteral("Repair Total"), total) + CrLf;
    return body;
}

QString ApplyCustomerDiscounts(const QString& body, double& labor, double& parts, platform::Boxes* told)
{
    namespace cu = db::tblcustomer;
    db::RecordSet customer;
    // A read failure leaves the customer empty, so both discounts below are 0 and the letter still
    // lists Labor and Parts.
    try {
        customer = customerOf(Xwdeclr::AccountNumber);
    } catch (const db::DbError& e) {
        // The letter still goes out, undiscounted: the user sees why.
        if (!told)
            throw;
        *told << forms::errorBox(e);
    }
    const double service = discountOf(customer, cu::CusServiceDiscount);
    const double partsOff = discountOf(customer, cu::CusPartsDiscount);
    QString text = body;
    if (service > 0) {
        // The discount goes through its printed form, so the amount subtracted from labour is
        // exactly the amount the letter shows.
        const double amount = Xwdeclr::ParseAmount(LetterAmount(labor * service));
        text += "Service Discount" + Tab + '-' + LetterAmount(amount);
        labor -= amount;
    }
    if (partsOff > 0) {
        const double amount = Xwdeclr::ParseAmount(LetterAmount(parts * partsOff));
        // With both discounts present, this continues the service discount's line after a tab.
        text += Tab + "Parts Discount" + Tab + Tab + LetterAmount(-amount);
        parts -= amount;
    }
    if (service > 0 || partsOff > 0)
        text += CrLf + CrLf;
    // With a parts discount, Parts is listed before Labor; otherwise Labor comes first. Either way
    // each line appears once.
    const QString partsLine = Tab.repeated(4) + "Parts" + Tab + Tab + PadAmount(LetterAmount(parts)) + CrLf;
    if (partsOff > 0)
        text += partsLine;
    text += Tab.repeated(4) + "Labor" + Tab + Tab + PadAmount(LetterAmount(labor)) + CrLf;
    if (partsOff <= 0)
        text += partsLine;
    return text;
}

QString LetterClosingText()
{
    namespace d = db::dlrdata;
    const db::RecordSet dealer = dealerRecord();
    // Every line is kept even when the dealer row is missing, so the signature block keeps its
    // shape.
    auto field = [&dealer](const QString& column) { return dealer.isEmpty() ? QString() : withCrLf(dealer.text(column)); };
    QStringList lines{field(d::CLOSING_LINE),
                      QString(),
                      QString(),
                      field(d::REP),
                      "Approved by " + QString(30, '_'),
                      field(d::Title),
                      field(d::PHONE),
                      "PO #  " + QString(35, '_'),
                      QString(),
                      field(d::LAST_TEXT)};
    // The closing has no final line end; WriteCoverLetterFile adds one.
    return lines.join(CrLf);
}

QString ComposeCoverLetter(platform::Boxes& told)
{
    // These are cleared first so that a serial with no truck row does not keep the previous
    // truck's values.
    Xwdeclr::TruckModelNo.clear();
    Xwdeclr::TruckFleetNo.clear();
    const db::RecordSet truck = clsTruckFetcher(conn()).GetById(Xwdeclr::TruckSerial, clsTruckFetcher::BySerialNumber);
    if (!truck.isEmpty()) {
        Xwdeclr::TruckModelNo = truck.text(db::tbltruck::ModelNo);
        Xwdeclr::TruckFleetNo = truck.text(db::tbltruck::FleetNo);
    }
    // The header reads the account that the body's discounts need: one after the other.
    QString letter = LetterHeaderText();
    // Passing told lets a discount read error be reported without stopping the letter.
    letter += LetterBodyText(&told);
    letter += LetterClosingText();
    return letter;
}

QString WriteCoverLetterFile(const QString& letter)
{
    // QSaveFile writes to a temporary file and replaces "CVRLTR.TXT" only on commit, so a failed
    // write leaves the old letter whole.
    QSaveFile file(platform::dataFile(CoverLetterFile));
    if (!file.open(QIODevice::WriteOnly) || file.write(platform::windows1252::encode(letter + CrLf)) < 0 || !file.commit())
        return file.errorString() + " - " + file.fileName();
    return {};
}

QString LetterFileName(const QString& quoteNumber)
{
    QString name = quoteNumber.trimmed();
    for (QChar& c : name) {
        // "Q 12/3" becomes "Q_12_3" and "../x" becomes "___x". Letters outside A–Z, such as
        // accented ones, are replaced too.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain)
            c = '_';
    }
    return name.isEmpty() ? QStringLiteral("_") : name;
}

QString LetterFilePath(const QString& quoteNumber)
{
    const QString folder = LettersFolder();
    const QString file = LetterFileName(quoteNumber) + ".txt";
    // An existing file that differs from the built name only in letter case is reused, not
    // duplicated.
    const QString found = platform::findFileNoCase(folder, file);
    return found.isEmpty() ? folder + '/' + file : found;
}

OwnWordProcessor StartOwnWordProcessor()
{
    // Only the exact value "No" lets the user's own word processor be started.
    if (XwSettings::get(XwSettings::XwWP) != QLatin1String("No"))
        return OwnWordProcessor::NotChosen;
    QStringList words = CommandWords(XwSettings::get(XwSettings::WPLoc));
    if (words.isEmpty())
        return OwnWordProcessor::NotChosen;
    const QString program = words.takeFirst();
    // The first word is the program; the other words are its arguments, and the letter's path is
    // added as the last one.
    const platform::StartResult r = platform::programStarter().startPath(program, words << platform::dataFile(CoverLetterFile));
    if (r)
        return OwnWordProcessor::Started;
    // Only an error starting with "File not found" counts as Missing; every other failure is
    // Failed.
    return r.error.startsWith(QLatin1String("File not found")) ? OwnWordProcessor::Missing : OwnWordProcessor::Failed;
}

bool LetterCopyExists()
{
    const QString copy = LetterFilePath(Xwdeclr::CurrentQuoteNumber);
    // As a side effect, the "letters" folder is created so that a later copy into it can succeed.
    QDir().mkpath(QFileInfo(copy).absolutePath());
    return QFile::exists(copy);
}

QString CopyLetterForEditor(bool keep)
{
    if (keep)
        return {};
    const QString cover = platform::dataFile(CoverLetterFile);
    const QString copy = LetterFilePath(Xwdeclr::CurrentQuoteNumber);
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(copy);
    if (!QFile::copy(cover, copy))
        return "Unable to copy " + cover + " to " + copy;
    return {};
}

platform::StartResult StartLetterEditor()
{
    // The editor gets one argument: the DSN name and the letter's path joined by '|'.
    return platform::programStarter().startByName(QStringLiteral("Xweditor.exe"),
                                                  {Xwdeclr::DsnName + '|' + LetterFilePath(Xwdeclr::CurrentQuoteNumber)});
}

} // namespace XwSupprt
