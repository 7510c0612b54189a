#pragma once
#include "db/RecordSet.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The launcher's statements on the Users table: the log-in check and the user maintenance. Rows are
// guarded by their version (the bytes of concur_ts); all throw db::DbError.
namespace UserStore {

// The user's whole row (every right by its column), or an empty set.
db::RecordSet byLogin(const QSqlDatabase& conn, const QString& login);
// The columns of every user but the administrator, by name and ID.
db::RecordSet listed(const QSqlDatabase& conn, const QStringList& columns);
// Whether a user other than exceptId has the log-in.
bool loginTaken(const QSqlDatabase& conn, const QString& login, int exceptId);
// Whether the row is still there with that version.
bool unchanged(const QSqlDatabase& conn, int id, const QByteArray& version);
// Writes the columns unless the row changed since (then nothing); returns the new version.
std::optional<QByteArray> update(const QSqlDatabase& conn, int id, const QByteArray& version, const QStringList& columns,
                                 const QVariantList& values);
void insert(const QSqlDatabase& conn, const QStringList& columns, const QVariantList& values);
// Deletes the row unless it changed since; false when it did (or is gone).
bool remove(const QSqlDatabase& conn, int id, const QByteArray& version);

} // namespace UserStore
