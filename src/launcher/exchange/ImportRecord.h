#pragma once
#include "ImportTarget.h"

#include <QString>
#include <QVector>

// A line of an import read into its row, and what the duplicate test decided for it.
struct ImportRecord
{
    qint64 lineNo = 0;
    QString line;
    ImportRow row;
    bool write = false;
    QVector<bool> alive; // per target table: its row still to be inserted
};
using ImportRecords = QVector<ImportRecord>;

// The imports whose keys and tests go their own way: work orders with their summaries, customers
// with their rates, and every other file.
enum class ImportKind { WorkOrders, Customers, Other };
