#pragma once
#include <QSqlDatabase>
#include <QString>

// A program that the launcher starts proves its log-in with a one-time ticket rather than the
// password: the launcher has checked the password, and checking it again would put the slow hash
// into the program's start-up. The ticket goes where the password went (the program's standard
// input); the database keeps only its SHA-256, for a short while, and redeeming it deletes it.
// All throw db::DbError.
namespace LaunchTicket {

// How long a ticket waits for its program.
inline constexpr int kLifeSeconds = 120;

// Stores a new ticket for the Users row and returns its text; drops every ticket past its life.
QString issue(const QSqlDatabase& conn, int userId);
// True once for a ticket issued for the Users row within its life; the ticket is gone after.
bool redeem(const QSqlDatabase& conn, int userId, const QString& ticket);
// Drops a ticket whose program could not be started.
void withdraw(const QSqlDatabase& conn, const QString& ticket);

} // namespace LaunchTicket
