#pragma once
#include "Connection.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {

// One change of the database's layout that adding what is missing cannot make: a column renamed,
// data moved. Steps run in the order of their versions, once each, before anything missing is
// added, so a step sees the layout of the version before it.
struct UpgradeStep
{
    int version = 0; // from 2 on; version 1 is the first layout
    QString description;
    std::function<void(const QSqlDatabase& db, Backend backend)> apply;
};

// The upgrade steps of the shared database, in order.
const std::vector<UpgradeStep>& upgradeSteps();

// The layout version the database is at: 0 before the first installation.
int schemaVersion(const QSqlDatabase& db);

// Creates the shared database's tables on an open connection, or brings an older database up to
// the current description: the upgrade steps it has not had run, then missing tables, columns,
// indexes and row-version triggers (found by name) are added; nothing present is dropped. All of
// it in one transaction: a failure leaves the database as it was. Returns what it did (empty when
// nothing was missing). Throws DbError.
QStringList installSchema(QSqlDatabase& db);
QStringList installSchema(QSqlDatabase& db, const std::vector<UpgradeStep>& steps);

} // namespace db
