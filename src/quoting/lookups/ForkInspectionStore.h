#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The fork inspection's rows: one per truck, found by its serial number. Database errors pass on.
namespace ForkInspectionStore {

// The truck's inspection (the first, should there be several).
db::RecordSet forTruck(const QSqlDatabase& conn, const QString& serial);
// Writes the named columns of the truck's inspection: a new row, or the first one there is.
void save(const QSqlDatabase& conn, const QString& serial, const QStringList& columns, QVariantList values);
// Every inspection of a customer, in the order they were made.
db::RecordSet forCustomer(const QSqlDatabase& conn, const QString& account);
// Deletes the inspections of a truck that is gone.
void remove(const QSqlDatabase& conn, const QVariant& model, const QVariant& serial);

} // namespace ForkInspectionStore
