#pragma once
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace exchangefixture {

// A small database of every group of the exchange files: customers with 0, 1 and 2 rate rows,
// work orders with 0, 1 and 2 summary rows, lines of missing work orders, accented and special
// characters, dates with and without a time, Null values of each kind.
void fillExchangeData(const QSqlDatabase& conn);
// Empties every table that fillExchangeData writes.
void clearExchangeData(const QSqlDatabase& conn);

QByteArray readBytes(const QString& path);

} // namespace exchangefixture
