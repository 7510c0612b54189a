/*
 * Turns the proposal being built into numbered rows of Quotes and back. proposalLines walks the
 * proposal's slots and a LineWriter collects one row per marker word or part, each carrying the
 * key and a running LineItem. WriteProposalLines replaces the key's rows with them, and
 * MarkProposalLinesSaved keeps a copy in g_savedLines, which ProposalJobsUnsaved compares against
 * a fresh build. LoadProposalLines reads the rows in LineItem order and dispatches on the word in
 * Part # to rebuild the truck, the jobs, their charges and their part lists.
 */
#include "ProposalLines.h"

#include "PartsGrids.h"
#include "ProposalIndex.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "Xwdeclr.h"
#include "db/QuoteIndexTable.h"
#include "db/QuotesTable.h"
#include "db/Sql.h"

#include <functional>

namespace XwSupprt {

namespace q = db::quotes;

// For "A\tB\tC" the field is "A" and work becomes "B\tC". With no tab left, work is not cleared,
// so a further call returns the same last field again.
QString NextTabField(QString& work)
{
    const qsizetype tab = work.indexOf('\t');
    if (tab < 0)
        return work;
    const QString field = work.left(tab);
    work = work.mid(tab + 1);
    return field;
}

namespace {

// A job is custom when its code (the text before the first blank, or its first seven characters)
// holds a "*": every special and library job code starts with one, and the writer puts one in
// front of a custom job's text that has none. A "*" in a standard job's description does not make
// it custom.
bool customText(const QString& servOpText)
{
    // "*AB123 Brake kit" has a blank, so its code is "*AB123" and it is custom. "AB12345X" has no
    // blank, so only "AB12345" is checked.
    const qsizetype blank = servOpText.indexOf(' ');
    return (blank >= 0 ? servOpText.left(blank) : servOpText.left(7)).contains('*');
}

QString withoutLeadingStar(const QString& code)
{
    // Only one leading star is removed; "**X" gives "*X".
    return code.startsWith('*') ? code.mid(1) : code;
}

// Gathers rows in the order they are written. A row's LineItem is its index in m_rows, so the
// numbers run from 0 with no gaps.
class LineWriter
{
public:
    explicit LineWriter(qint32 key) : m_key(key) {}

    void add(const QString& partNo, const QString& description, double qty = 0, double price = 0)
    {
        // The column order here must match the column list that WriteProposalLines passes to
        // insertRows: key, LineItem, Part #, Description, Qty, Price.
        m_rows.push_back({m_key, int(m_rows.size()), partNo, description, qty, price});
    }
    void marker(const QString& word, const QString& composed, double qty = 0, double price = 0)
    {
        add(word, composed.left(q::DescriptionSize), qty, price);
    }
    // Reads entries 1 to count through the member pointer, matching ServiceJob's numbering, where
    // entry 0 is always empty. The formatted quantity and price are parsed back into numbers.
    // skipIncomplete drops a line that lacks a part number or a description.
    void parts(const ServiceJob& job, int count, QString (ServiceJob::*item)(int) const, bool skipIncomplete)
    {
        for (int i = 1; i <= count; ++i) {
            QString work = (job.*item)(i);
            const QString partNo = NextTabField(work);
            const QString desc = NextTabField(work);
            const QString qty = NextTabField(work);
            const QString price = NextTabField(work);
            if (skipIncomplete && (partNo.isEmpty() || desc.isEmpty()))
                continue;
            add(partNo, desc, Xwdeclr::ParseAmount(qty), Xwdeclr::ParseAmount(price));
        }
    }
    const QList<QVariantList>& rows() const { return m_rows; }

private:
    qint32 m_key;
    QList<QVariantList> m_rows;
};

// The line order is what LoadProposalLines expects. First comes ServOp, then for a standard job
// the Recommended and Additional titles with their lists. After that come the misc title and list,
// Envrn and Mnting when they are above 0, Supply always, Labor, and finally the notes.
void writeJob(LineWriter& w, const ServiceJob& job)
{
    using namespace QuoteLine;
    const bool custom = job.CustomJob != 0;
    QString text = job.JobCode + ' ' + job.JobDesc;
    // The star keeps a custom job custom when it is read back. If the text already holds a star
    // anywhere, including in the description, none is added.
    if (custom && !text.contains('*'))
        text.prepend('*');
    w.marker(ServOp, text);
    if (!custom) {
        w.marker(Title, job.JobCode + " Recommended Parts");
        w.parts(job, job.RecItemCount(), &ServiceJob::GetItemRecParts, false);
        w.marker(Title, job.JobCode + " Additional Parts");
        w.parts(job, job.AddItemCount(), &ServiceJob::GetItemAddParts, false);
    }
    // On reading, a title is matched by the words "Recommended" and "Additional"; any other title,
    // such as these, selects the miscellaneous list.
    w.marker(Title, custom ? withoutLeadingStar(job.JobCode) + " proposal" : job.JobCode + " Miscellaneous Parts");
    w.parts(job, job.MiscItemCount(), &ServiceJob::GetItemMiscParts, true);
    if (job.EnviroCharge > 0)
        w.marker(Envrn, "Environmental Charges", 1, job.EnviroCharge);
    if (job.TireMount > 0)
        w.marker(Mnting, "Tire Mounting charges", 1, job.TireMount);
    // Written even at 0, so every job has a Supply line.
    w.marker(Supply, "Miscellaneous shop supplies", 1, job.MiscSupply);
    // A job whose code holds "*Tire" gets no Labor line; its charge travels in the Mnting line.
    if (!job.JobCode.contains("*Tire"))
        w.marker(Labor, withoutLeadingStar(job.JobCode) + " Labor", job.ServTime, job.ServRate);
    // Notes are cut into DescriptionSize pieces. For example, notes 2.5 times that long give three
    // Notes lines, and loading joins them back in order.
    for (qsizetype at = 0; at < job.ServiceNotes.size(); at += q::DescriptionSize)
        w.add(Notes, job.ServiceNotes.mid(at, q::DescriptionSize));
}

// Parses the Truck line: serial up to the first blank, brand up to the next, and the model keeps
// any further blanks. "123 Acme Big Lift" gives serial 123, brand Acme and model "Big Lift". An
// empty brand was written as "123  Lift", so rest is " Lift", second is 0, the brand is empty and
// the model is "Lift".
void readTruck(const QString& text)
{
    using namespace Xwdeclr;
    const qsizetype blank = text.indexOf(' ');
    if (blank < 0) {
        TruckSerial = text;
        ProposalBrand.clear();
        ProposalModel.clear();
        return;
    }
    TruckSerial = text.left(blank);
    const QString rest = text.mid(blank + 1);
    const qsizetype second = rest.indexOf(' ');
    if (second >= 0) {
        ProposalBrand = rest.left(second);
        ProposalModel = rest.mid(second + 1);
        // The heading is only set when a brand and a model were both found.
        QuoteHeading = ProposalBrand + " \r\n" + ProposalModel;
    } else {
        ProposalBrand.clear();
        ProposalModel = rest;
    }
}

// ProposalJobCount starts at 1 during a load, so count - 1 is the new job's slot, and the resize
// keeps a spare behind it. For example, count 1 resizes to 2 and fills slot 0; count 2 resizes to
// 3 and fills slot 1.
void readServOp(const QString& text)
{
    using namespace Xwdeclr;
    ProposalJobs.resize(size_t(ProposalJobCount) + 1);
    CurrentJobIndex = qint16(ProposalJobCount - 1);
    auto job = std::make_shared<ServiceJob>();
    // CustomJob is -1 for custom and 0 for standard; writeJob tests it against 0.
    job->CustomJob = customText(text) ? -1 : 0;
    const qsizetype blank = text.indexOf(' ');
    if (blank >= 0) {
        job->JobCode = text.left(blank);
        job->JobDesc = text.mid(blank + 1);
    } else {
        // With no blank, the code is the first seven characters and the whole text serves as the
        // description.
        job->JobCode = text.left(7);
        job->JobDesc = text;
    }
    ProposalJobs[size_t(CurrentJobIndex)] = job;
    ++ProposalJobCount;
}

// Builds every row from program-wide state, with the Truck line first and each job that has a code
// after it, all under the given key.
LineWriter proposalLines(qint32 key)
{
    LineWriter w(key);
    w.marker(QuoteLine::Truck, Xwdeclr::TruckSerial + ' ' + Xwdeclr::ProposalBrand + ' ' + Xwdeclr::ProposalModel);
    for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot) {
        const ServiceJob& job = Xwdeclr::ProposalJob(slot);
        // A freed slot holds no job.
        if (!job.JobCode.isEmpty())
            writeJob(w, job);
    }
    return w;
}

// The lines of the proposal as last saved or recalled, under its key.
QList<QVariantList> g_savedLines;

} // namespace

// Deletes before inserting, so the key ends up with exactly the new rows. It also sets
// CurrentQuoteKey, which callers rely on afterwards.
void WriteProposalLines(const QSqlDatabase& conn, qint32 key)
{
    db::exec(conn, db::sqlText(conn, "DELETE FROM {Quotes} WHERE {XwQuoteID} = ?"), {key});
    Xwdeclr::CurrentQuoteKey = key;
    db::insertRows(conn, q::table, {q::XwQuoteID, q::LineItem, q::PartNo, q::Description, q::Qty, q::Price},
                   proposalLines(key).rows());
}

// Builds the rows under CurrentQuoteKey, so it has to run after the key is set, or the copy will
// never match.
void MarkProposalLinesSaved()
{
    g_savedLines = proposalLines(Xwdeclr::CurrentQuoteKey).rows();
}

// The loop stops at the first slot with a code. A proposal without jobs is never reported as
// unsaved, whatever was saved before.
bool ProposalJobsUnsaved()
{
    bool holdsJob = false;
    for (int slot = 0; slot < Xwdeclr::ProposalSlots() && !holdsJob; ++slot)
        holdsJob = !Xwdeclr::ProposalJob(slot).JobCode.isEmpty();
    // The key is in every line: a new proposal (key 0) never matches what was saved under another.
    return holdsJob && (Xwdeclr::CurrentQuoteKey == 0 || proposalLines(Xwdeclr::CurrentQuoteKey).rows() != g_savedLines);
}

void SaveProposalLines(qint32 key)
{
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    db::Transaction tx(conn);
    WriteProposalLines(conn, key);
    tx.commit();
    // Marked only after the commit; if the commit throws, the previous copy stays and the proposal
    // still counts as unsaved.
    MarkProposalLinesSaved();
}

void LoadProposalLines(qint32 key)
{
    using namespace Xwdeclr;
    using namespace QuoteLine;
    const QSqlDatabase conn = DbConnection();
    // The select runs before any state is reset, so if it throws, the proposal being built is left
    // as it was.
    const db::RecordSet rs = db::select(
        conn, db::sqlText(conn, "SELECT {Part #}, {Description}, {Qty}, {Price} FROM {Quotes} WHERE {XwQuoteID} = ? ORDER BY {LineItem}"),
        {key});
    // Another proposal: windows opened for the one before write nothing into it.
    Xwdeclr::beginProposal();
    XwSupprt::NewProposalJobs();
    // 1 here means "no job read yet"; readServOp relies on this starting value.
    ProposalJobCount = 1;
    // Parts that come before any Title go to the recommended list.
    int list = Recommended;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString marker = rs.value(r, q::PartNo).toString();
        const QString desc = rs.value(r, q::Description).toString();
        const double qty = rs.value(r, q::Qty).toDouble();
        const double price = rs.value(r, q::Price).toDouble();
        if (marker == Truck) {
            readTruck(desc);
            continue;
        }
        if (marker == ServOp) {
            readServOp(desc);
            continue;
        }
        // Lines before the first job belong to none.
        if (ProposalJobCount == 1)
            continue;
        ServiceJob& job = CurrentJob();
        if (marker == Title) {
            // For example, "AB1 Additional Parts" selects Additional, and "AB1 proposal" selects
            // Miscellaneous.
            list = desc.contains("Recommended") ? Recommended : desc.contains("Additional") ? Additional : Miscellaneous;
        } else if (marker == Supply) {
            job.MiscSupply = price;
        } else if (marker == Envrn) {
            job.EnviroCharge = price;
        } else if (marker == Mnting) {
            // A tire mount charge replaces labour, so the job carries no hours.
            job.TireMount = price;
            job.ServTime = job.ServRate = 0;
        } else if (marker == Labor) {
            // A Labor line mentioning TIRE in any case counts as a mount charge when its price is
            // above 0; otherwise it is ignored.
            if (!desc.toUpper().contains("TIRE")) {
                job.ServTime = qty;
                job.ServRate = price;
            } else if (price > 0) {
                job.TireMount = price;
                job.ServTime = job.ServRate = 0;
            }
        } else if (marker == Notes) {
            // Rejoins the chunks that writeJob cut.
            job.ServiceNotes += desc;
        } else {
            // Rebuilds the tab-separated part line, using the Qty and Price as the record's own
            // text rather than the doubles read above.
            AddToPartsList(job, list, marker + '\t' + desc + '\t' + rs.value(r, q::Qty).toString() + '\t'
                                          + rs.value(r, q::Price).toString());
        }
    }
    // Undoes the starting value of 1, so the count equals the number of ServOp lines read.
    --ProposalJobCount;
    MarkProposalLinesSaved();
    // The proposal's own account, kept for its next save: that save re-creates the index row
    // when another workstation deleted it meanwhile.
    const db::RecordSet index = ProposalIndex::PrintRow(conn, key);
    // With no index row left, AccountNumber keeps its previous value.
    if (!index.isEmpty())
        AccountNumber = index.text(db::quoteindex::ACCOUNT);
}

} // namespace XwSupprt
