/*
 * Keeps a job's three part lists (Rec, Add and Misc) and its charges. Parts arrive as
 * tab-separated lines, are parsed through the shared m_parse buffer, and are given back as
 * formatted lines, extended costs, lookups and sums. Entries are numbered from 1; entry 0 and
 * entry 1 of an empty list read as an empty entry. The constructor clears everything through
 * RestartPartLists(-1).
 */
#include "ServiceJob.h"

#include "ProposalLines.h"

#include "XwFormat.h"
#include "Xwdeclr.h"
#include "platform/Rounding.h"

#include <cmath>
#include <limits>
#include <stdexcept>

ServiceJob::ServiceJob()
{
    RestartPartLists(-1);
}

qint16 ServiceJob::LineQuantity(const QString& text)
{
    // The default rounding mode takes halves to the even number: 2.5 gives 2, 3.5 gives 4.
    const double q = std::nearbyint(Xwdeclr::ParseAmount(text));
    // A quantity outside -32768 to 32767, for example "40000", throws.
    if (q < std::numeric_limits<qint16>::min() || q > std::numeric_limits<qint16>::max())
        throw std::overflow_error("The quantity " + text.trimmed().toStdString() + " is too large for a part.");
    return qint16(q);
}

// "P1\tBolt\t2" leaves "2" in m_parse after the quantity, so the price is also 2. If the quantity
// throws, nothing is added.
void ServiceJob::add(List list, const QString& partLine)
{
    m_parse = partLine;
    Entry e;
    e.partNo = ExtractSubString();
    e.desc = ExtractSubString();
    const QString qty = ExtractSubString();
    // Everything after the third tab is the price; a short line repeats its last field.
    e.qty = LineQuantity(qty);
    e.price = Xwdeclr::ParseAmount(m_parse);
    m_lists[list].push_back(e);
}

void ServiceJob::AddItemRecParts(const QString& partLine) { add(Rec, partLine); }
void ServiceJob::AddItemAddParts(const QString& partLine) { add(Add, partLine); }
void ServiceJob::AddItemMiscParts(const QString& partLine) { add(Misc, partLine); }

// The valid range is 0 to max(1, size). With three entries, 0 is empty, 1 to 3 are entries and 4
// throws. An empty list accepts 0 and 1 and throws at 2.
const ServiceJob::Entry& ServiceJob::entry(List list, int i) const
{
    static const Entry empty;
    const std::vector<Entry>& l = m_lists[list];
    // Slots 0 and 1 always exist, as in a list that starts with room for one entry.
    if (i < 0 || i > std::max<int>(1, int(l.size())))
        throw std::out_of_range("Subscript out of range: part entry " + std::to_string(i));
    return i == 0 || i > int(l.size()) ? empty : l[size_t(i) - 1];
}

// Produces the same four-field tab form that add reads.
QString ServiceJob::line(List list, int i) const
{
    const Entry& e = entry(list, i);
    return e.partNo + '\t' + e.desc + '\t' + XwFormat::number(e.qty, "##.#") + '\t'
           + XwFormat::number(e.price, "#,###.00");
}

QString ServiceJob::GetItemRecParts(int i) const { return line(Rec, i); }
QString ServiceJob::GetItemAddParts(int i) const { return line(Add, i); }
QString ServiceJob::GetItemMiscParts(int i) const { return line(Misc, i); }

double ServiceJob::extendedCost(List list, int i) const
{
    const Entry& e = entry(list, i);
    // Each product is rounded to two decimals, while cost sums unrounded products, so a sum of
    // extended costs can differ from cost by rounding.
    return platform::roundHalfAway(e.qty * e.price, 2);
}

double ServiceJob::GetRecPartsExtendedCost(int i) const { return extendedCost(Rec, i); }
double ServiceJob::GetAddPartsExtendedCost(int i) const { return extendedCost(Add, i); }
double ServiceJob::GetMiscPartsExtendedCost(int i) const { return extendedCost(Misc, i); }

// Returns the 1-based position of the first match, in the same numbering as entry, or 0 when there
// is none.
int ServiceJob::find(List list, const QString& partNo) const
{
    const std::vector<Entry>& l = m_lists[list];
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].partNo == partNo)
            return int(i) + 1;
    return 0;
}

int ServiceJob::FindRecPN(const QString& partNo) const { return find(Rec, partNo); }
int ServiceJob::FindAddPN(const QString& partNo) const { return find(Add, partNo); }
int ServiceJob::FindMiscPN(const QString& partNo) const { return find(Misc, partNo); }

qint16 ServiceJob::MiscItemQtyCount() const
{
    // Summed in int, so each qint16 quantity fits, and only the total is range-checked.
    int sum = 0;
    for (const Entry& e : m_lists[Misc])
        sum += e.qty;
    if (sum < std::numeric_limits<qint16>::min() || sum > std::numeric_limits<qint16>::max())
        throw std::overflow_error("The parts of the job add up to more than a count can hold.");
    return qint16(sum);
}

double ServiceJob::cost(List list) const
{
    double sum = 0;
    for (const Entry& e : m_lists[list])
        sum += e.qty * e.price;
    return sum;
}

double ServiceJob::ReCpartsCost() const { return cost(Rec); }
double ServiceJob::AdDpartsCost() const { return cost(Add); }
double ServiceJob::MisCpartsCost() const { return cost(Misc); }

QString ServiceJob::ExtractSubString()
{
    return XwSupprt::NextTabField(m_parse);
}

void ServiceJob::RestartPartLists(qint16 flag)
{
    // 0 leaves everything as it is; any other value clears the lists, charges, notes and parse
    // buffer. JobCode, JobDesc and CustomJob are kept.
    if (flag == 0)
        return;
    for (auto& l : m_lists)
        l.clear();
    ServRate = ServTime = EnviroCharge = MiscSupply = TireMount = 0;
    ServiceNotes.clear();
    m_parse.clear();
}
