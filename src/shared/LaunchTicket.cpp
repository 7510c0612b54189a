/*
 * Issues, redeems and withdraws one-time tickets in LaunchTickets. issue turns 32 random bytes
 * into base64url text, prunes expired rows and stores only the ticket's SHA-256 hex. redeem
 * deletes the matching row and succeeds only when exactly one row went, so a second redeem of the
 * same ticket fails.
 */
#include "LaunchTicket.h"

#include "db/LaunchTicketsTable.h"
#include "db/Sql.h"
#include "platform/Clock.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace LaunchTicket {

namespace t = db::launchtickets;

namespace {

QString digest(const QString& ticket)
{
    // Latin-1 suffices because the ticket text is base64url.
    return QString::fromLatin1(QCryptographicHash::hash(ticket.toLatin1(), QCryptographicHash::Sha256).toHex());
}

} // namespace

QString issue(const QSqlDatabase& conn, int userId)
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    const QString ticket = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    const QDateTime issued = platform::nowInWholeSeconds();
    db::execAffected(conn, db::sqlText(conn, "DELETE FROM {LaunchTickets} WHERE {issued} < ?"),
                     {issued.addSecs(-kLifeSeconds)});
    db::insertRows(conn, t::table, {t::ticket, t::UserID, t::issued}, {{digest(ticket), userId, issued}});
    return ticket;
}

bool redeem(const QSqlDatabase& conn, int userId, const QString& ticket)
{
    if (ticket.isEmpty())
        return false;
    const QDateTime at = platform::nowInWholeSeconds();
    // A clock set back a little between the two programs still lets the ticket through.
    return db::execAffected(conn,
                            db::sqlText(conn, "DELETE FROM {LaunchTickets} WHERE {ticket} = ? AND {UserID} = ? "
                                              "AND {issued} >= ? AND {issued} <= ?"),
                            {digest(ticket), userId, at.addSecs(-kLifeSeconds), at.addSecs(60)})
           == 1;
}

void withdraw(const QSqlDatabase& conn, const QString& ticket)
{
    db::execAffected(conn, db::sqlText(conn, "DELETE FROM {LaunchTickets} WHERE {ticket} = ?"), {digest(ticket)});
}

} // namespace LaunchTicket
