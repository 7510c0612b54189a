#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The pricing of the budget's parts list without the list and without the database: the price
// list each line is looked up under, what is looked up a second time, and each line's price as
// the list shows it.
namespace PMPricing {

// A line of the parts list: its maker and part number as typed.
struct Line
{
    QString mfr;
    QString partNo;
};

// Prices by part number as the database compares it (PMBudgetRows::comparedKey).
using Prices = QHash<QString, double>;

// The maker code a line is looked up under: TVN and DLR keep theirs, every other maker is QPL.
QString listMaker(const QString& mfr);
// Per maker code, the part numbers of its lines (blanks around them cut), in the list's order.
QHash<QString, QStringList> wantedParts(const QList<Line>& lines);

// What the price list lacks, looked up a second time: DLR numbers in the dealer's own list, TVN
// numbers shorter than seven characters with zeros in front.
struct SecondLook
{
    QStringList dealerParts;
    QStringList padded;
};
SecondLook secondLook(const QList<Line>& lines, const QHash<QString, Prices>& byMaker);

struct Found
{
    QHash<QString, Prices> byMaker; // the price list, by maker code
    Prices dealer;                  // the dealer's own list
    Prices tvnPadded;               // the price list's TVN numbers, zeros in front
};

struct Priced
{
    QString price;        // the price cell's text; empty leaves the cell as it was
    bool flagged = false; // not priced (or priced 0 from the price list): to be typed
};

// Each line's price: the price list's times factor (the mark-up times the price factor), the
// dealer's own as it is.
QList<Priced> price(const QList<Line>& lines, const Found& found, double factor);

} // namespace PMPricing
