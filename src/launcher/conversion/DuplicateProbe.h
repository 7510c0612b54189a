#pragma once
#include "CopyValues.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QVariantList>

// The conversion's duplicate test: the destination rows holding a block's test values, counted
// in few statements.
namespace conversion {

// The key of a row's test values, as probe() counts them.
QString keyOf(const QVariantList& testValues, const QList<Dest>& test);

// Counts the destination rows holding each of the test values given (keyed by keyOf()).
QHash<QString, int> probe(const QSqlDatabase& dest, const db::Table& table, const QList<Dest>& test,
                          const QList<QVariantList>& allValues);

} // namespace conversion
