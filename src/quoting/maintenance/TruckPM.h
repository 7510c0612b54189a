#pragma once
#include <QDateTime>
#include <QString>
#include <vector>

// One part line of a truck's PM job.
struct PMPartEntry
{
    QString PMtype; // level letter B, P or C
    QString Mfr;
    QString PartNo;
    QString Description;
    QString PartType; // P part, F fluid
    double Qty = 0;
    double Price = 0;
};

// One truck of the budget being put together: who it is, its services per year and their hours,
// the labour rate and its PM part lines. Part lines sit in entries 1 to n of the list; entry 0 is
// never used and one empty spare follows the last line.
class TruckPM
{
public:
    TruckPM();

    QString TruckBrand;
    QString TruckModel;
    QString TruckSN;
    QString TruckID;
    QString PMcode;
    qint16 RepID = 0;
    QDateTime CreationTime;
    qint16 BjobCount = 0;
    qint16 CjobCount = 0;
    qint16 DjobCount = 0;
    double BJobTime = 0;
    double CJobTime = 0;
    double DJobTime = 0;
    double PMLaborRate = 0;

    // Adds one line: level, maker code, part number, description, part type, quantity and price
    // separated by tabs; quantity and price are read as amounts. A line of fewer fields repeats
    // its last field in the missing ones.
    void Additem(const QString& line);
    // The text up to the first tab, which it takes off the line with the tab; the whole rest when
    // no tab is left (the line then stays as it is).
    static QString ExtractSubString(QString& line);
    void ResetPartsList();
    // Sum of quantity times price over the lines whose level letter is one of levels and whose
    // part type is exactly partType.
    double GetPartsTotal(const QString& levels, const QString& partType) const;

    const std::vector<PMPartEntry>& parts() const { return m_parts; }
    int upperBound() const { return int(m_parts.size()) - 1; }
    int lineCount() const { return int(m_parts.size()) - 2; }

    // One service of each level; Basic+ includes the Basic lines, Comprehensive all three.
    double BpartsCost() const { return GetPartsTotal("B", "P"); }
    double BfluidCost() const { return GetPartsTotal("B", "F"); }
    double CpartsCost() const { return GetPartsTotal("BP", "P"); }
    double CfluidCost() const { return GetPartsTotal("BP", "F"); }
    double DpartsCost() const { return GetPartsTotal("BPC", "P"); }
    double DfluidCost() const { return GetPartsTotal("BPC", "F"); }
    double BlaborCost() const { return BJobTime * PMLaborRate; }
    double ClaborCost() const { return CJobTime * PMLaborRate; }
    double DlaborCost() const { return DJobTime * PMLaborRate; }

private:
    std::vector<PMPartEntry> m_parts;
};
