/*
 * Prices the budget's parts list from lookups done elsewhere. wantedParts gives, per maker code,
 * the numbers to find in the price list. secondLook takes what that returned and names what to
 * look up again. price then reads all three results, held in Found, line by line. Every hash is
 * keyed by PMBudgetRows::comparedKey, so the results must be keyed the same way.
 */
#include "PMPricing.h"
#include "PMBudgetRows.h"

#include "XwFormat.h"

namespace PMPricing {

namespace {

const QString Money = QStringLiteral("#,###.00");
const QString TVN = QStringLiteral("TVN");
const QString DLR = QStringLiteral("DLR");

QString partOf(const Line& line)
{
    return line.partNo.trimmed();
}

QString paddedNumber(const QString& part)
{
    // Zeros in front up to seven characters: "123" becomes "0000123".
    return part.rightJustified(7, QLatin1Char('0'));
}

// A maker's number short enough to be written with zeros in front.
bool isShortTvn(const QString& maker, const QString& part)
{
    return maker == TVN && !part.isEmpty() && part.size() < 7;
}

} // namespace

QString listMaker(const QString& mfr)
{
    // " tvn " gives TVN; any other code, a blank one included, gives QPL.
    const QString maker = mfr.trimmed().toUpper();
    return maker == TVN || maker == DLR ? maker : QStringLiteral("QPL");
}

QHash<QString, QStringList> wantedParts(const QList<Line>& lines)
{
    QHash<QString, QStringList> wanted;
    for (const Line& line : lines)
        wanted[listMaker(line.mfr)] << partOf(line);
    return wanted;
}

SecondLook secondLook(const QList<Line>& lines, const QHash<QString, Prices>& byMaker)
{
    SecondLook second;
    for (const Line& line : lines) {
        const QString maker = listMaker(line.mfr), part = partOf(line);
        // A maker code with no result yields an empty hash, so all its lines miss here.
        if (byMaker.value(maker).contains(PMBudgetRows::comparedKey(part)))
            continue;
        if (maker == DLR && !part.isEmpty())
            second.dealerParts << part;
        else if (isShortTvn(maker, part))
            second.padded << paddedNumber(part);
    }
    return second;
}

QList<Priced> price(const QList<Line>& lines, const Found& found, double factor)
{
    QList<Priced> out;
    for (const Line& line : lines) {
        const QString maker = listMaker(line.mfr), part = partOf(line);
        const QString key = PMBudgetRows::comparedKey(part);
        const Prices list = found.byMaker.value(maker);
        Priced priced;
        if (const auto hit = list.constFind(key); hit != list.constEnd()) {
            const double amount = hit.value() * factor;
            priced.price = XwFormat::number(amount, Money);
            // A hit whose amount comes to 0 is both written and flagged.
            priced.flagged = amount == 0;
        } else if (maker == DLR && !part.isEmpty()) {
            // The dealer's own price takes no factor.
            if (const auto own = found.dealer.constFind(key); own != found.dealer.constEnd())
                priced.price = XwFormat::number(own.value(), Money);
            else
                priced.flagged = true;
        } else if (isShortTvn(maker, part)) {
            const auto hit7 = found.tvnPadded.constFind(PMBudgetRows::comparedKey(paddedNumber(part)));
            if (hit7 != found.tvnPadded.constEnd())
                priced.price = XwFormat::number(hit7.value() * factor, Money);
            else
                priced.flagged = true;
        } else if (!part.isEmpty()) {
            // Any other maker, or a TVN number of seven characters or more, gets no second look:
            // it is flagged and its price left empty. A blank part number is neither priced nor
            // flagged.
            priced.flagged = true;
        }
        out << priced;
    }
    return out;
}

} // namespace PMPricing
