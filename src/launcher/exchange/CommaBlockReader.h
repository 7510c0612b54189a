#pragma once
#include "CommaLineParser.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <vector>

class ExchangeLineReader;

// The read step of a comma-file import: the next block of a file's lines, split, each line read
// into its row where that needs neither the connection nor an answer, and the block's keys for
// the duplicate probes. Touches neither the connection nor what the tests and writes change, so
// it runs beside them.
class CommaBlockReader
{
public:
    // What a block goes by, as it stood when its reading began.
    struct Rules
    {
        int amountMode = 0, amountAnswer = 0; // the amounts rule its lines are read under
        qint64 slowFrom = -1, slowTo = -1;    // the lines read one at a time
    };
    // A text field whose keys a block gathers: the layout whose piece carries it (-1: none).
    struct KeyField
    {
        int layout = -1;
        int field = -1;
    };
    struct Block
    {
        qint64 first = 1; // the number of its first line
        Rules rules;
        QStringList lines;
        QList<QStringList> pieces;
        std::vector<QList<QPair<QString, QVariant>>> keys; // per key field: normalized key, value
        // Per line: what reading it gave, or nothing where it needs the connection or an answer.
        QVector<std::optional<CommaLineParser::Result>> read;
    };

    CommaBlockReader(const CommaLineParser& parser, const ImportTarget& target, QList<KeyField> keyFields);

    Block read(ExchangeLineReader& reader, qint64 first, Rules rules) const;

private:
    const CommaLineParser& m_parser;
    const ImportTarget& m_target;
    QList<KeyField> m_keyFields;
};
