/*
 * Keeps a truck's part lines behind an unused entry 0. Additem fills the empty spare at the end
 * and appends a new spare.
 */
#include "TruckPM.h"

#include "Xwdeclr.h"

TruckPM::TruckPM()
{
    ResetPartsList();
}

QString TruckPM::ExtractSubString(QString& line)
{
    const qsizetype tab = line.indexOf('\t');
    if (tab < 0)
        return line;
    const QString field = line.left(tab);
    // "B\tTVN\t123" gives "B" and leaves "TVN\t123".
    line.remove(0, tab + 1);
    return field;
}

void TruckPM::Additem(const QString& line)
{
    QString rest = line;
    PMPartEntry& e = m_parts.back();
    e.PMtype = ExtractSubString(rest);
    e.Mfr = ExtractSubString(rest);
    e.PartNo = ExtractSubString(rest);
    e.Description = ExtractSubString(rest);
    e.PartType = ExtractSubString(rest);
    e.Qty = Xwdeclr::ParseAmount(ExtractSubString(rest));
    e.Price = Xwdeclr::ParseAmount(ExtractSubString(rest));
    m_parts.emplace_back();
}

void TruckPM::ResetPartsList()
{
    // Entry 0 and the spare, so lineCount is 0.
    m_parts.assign(2, PMPartEntry());
}

double TruckPM::GetPartsTotal(const QString& levels, const QString& partType) const
{
    double total = 0;
    for (std::size_t i = 1; i < m_parts.size(); ++i) {
        const PMPartEntry& e = m_parts[i];
        // levels.contains is true for an empty string, so without the emptiness test a line with
        // no level letter would count in every total.
        if (!e.PMtype.isEmpty() && levels.contains(e.PMtype) && e.PartType == partType)
            total += e.Qty * e.Price;
    }
    return total;
}
