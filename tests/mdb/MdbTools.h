#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Runs the mdbtools programs on a file: the independent reader the tests
// compare against.
class MdbTools
{
public:
    // stdout of the program; throws std::runtime_error when it cannot run or
    // fails.
    static QByteArray run(const QString& program, const QStringList& arguments);
    // mdb-tables -1
    static QStringList tables(const QString& file);
    // mdb-count
    static qint64 count(const QString& file, const QString& table);
    // mdb-export with ISO dates and binary as hex; the header row first.
    static QList<QStringList> exportTable(const QString& file, const QString& table);
    // mdb-schema's column types of one table, e.g. "Text (255)", in order.
    static QList<QPair<QString, QString>> schemaColumns(const QString& file, const QString& table);
    // CSV as mdb-export writes it: ',' between fields, '"' around text with
    // quotes doubled, line ends inside quotes kept.
    static QList<QStringList> parseCsv(const QByteArray& csv);
};
