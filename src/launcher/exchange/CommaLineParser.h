#pragma once
#include "ImportTarget.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

// One line of a comma-delimited exchange file read into a new row of the file's query by its
// field layouts. It touches no database, file or box: what reading needs from outside comes
// through the context.
class CommaLineParser
{
public:
    // target: the file's query (kept by reference); layouts: its field layouts, in file order.
    CommaLineParser(const ImportTarget& target, const QStringList& layouts);

    struct Context
    {
        // The division of amounts without a decimal point, kept for the whole file.
        int& fileAmountMode;
        int& amountAnswer;
        // Asked once, when an amount has no decimal point: true to divide the amounts by 100.
        std::function<bool(const QString& question)> divideAmounts;
        // A work order's key by its number (exchange::kMissingWorkOrder when none); may throw
        // db::DbError.
        std::function<qint64(const QString& woNbr)> workOrderId;
    };

    struct Result
    {
        std::optional<ImportRow> row; // nothing: the line is skipped (see error)
        QString error;                // not empty: the line is refused, with this description
    };

    // The line split at its commas into pieces.
    Result read(const QString& line, const QStringList& pieces, const Context& context) const;

    // A piece for a column: blanks at its ends gone, a text cut to the column's width.
    static QString cutText(const db::Column& column, const QString& piece);
    static bool isText(const db::Column& column);
    // A value as the logs and messages write it.
    static QString valueText(const QVariant& value);

    int layoutCount() const { return int(m_read.size()); }

private:
    // A field layout as the reading uses it.
    struct ReadField
    {
        QString name;
        QChar type;
        int field = -1;  // the row's field of the column
        int second = -1; // the field it also fills (for WONbr_Match: WOId)
        bool undivided = false, tolerated = false;
    };

    const ImportTarget& m_target;
    QVector<ReadField> m_read;
};
