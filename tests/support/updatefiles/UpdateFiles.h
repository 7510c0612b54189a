#pragma once
#include "Jet4Writer.h"

#include <QList>
#include <QString>

namespace db {
struct Table;
}

// Update databases of the periodic updates, written with the Jet 4 writer: for tests, the demo
// database and the benchmark.
namespace updatefiles {

// The columns of an update table as the shared database describes its reference table: one Jet
// column of a matching type for each database column, in the same order. Numbers that the
// database keeps as reals become Double, except the listed ones that become Currency or Numeric
// (precision 10, scale 2: values as texts "158.00").
QList<Jet4Writer::Column> jetColumns(const db::Table& table, const QStringList& currencyColumns = {},
                                     const QStringList& numericColumns = {});
// The same for a reference table by name; throws std::runtime_error when it is not one.
QList<Jet4Writer::Column> jetColumns(const QString& table, const QStringList& currencyColumns = {},
                                     const QStringList& numericColumns = {});

// The source tables of the appends that have no database table of their own name.
QList<Jet4Writer::Column> mfrColumns();   // MFR: "MFR Code", "MFR NAME", "XwMfrCode"
QList<Jet4Writer::Column> modelColumns(); // MODEL: BRAND, CODE, MODEL
QList<Jet4Writer::Column> zarnModelsColumns(); // ZARN's MODELS: MODEL

// A price row of the shape of PriceOEM (Mfr, PartNo, Price as currency, Description), made from
// its number alone, so that a benchmark and a test can make as many as they like.
QVariantList priceRow(int i);

// Writes the five update databases with a little reference data of every table, as the maker
// ships them: brands, models, jobs with their parts, kits, tires, forks, chains, planned
// maintenance, and priceRows prices with the price data's version "U.S." and the given date.
void writeDemoFiles(const QString& folder, int priceRows, const QDateTime& priceDate);

} // namespace updatefiles
