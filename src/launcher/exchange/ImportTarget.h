#pragma once
#include "db/Schema.h"

#include <QDateTime>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

// The new row of an exchange file: the result columns of the file's query, each tied to the
// table and column it comes from, with their types and widths from the schema registry. One
// target row of a query that joins two tables stands for one row in each.
class ImportTarget
{
public:
    struct Field
    {
        QString name;        // as the query's row set names it ("worec1.WOId", "CustNo")
        int table = 0;       // index into tables()
        const db::Column* column = nullptr;
    };

    // The registry's table of that name; throws DbError when it knows none.
    static const db::Table& tableNamed(const QString& name);

    // Throws DbError when the query names a table or column the registry does not know.
    explicit ImportTarget(const QString& select);

    const QString& select() const { return m_select; }
    // The table after "FROM " and, for a join, the joined one.
    const std::vector<const db::Table*>& tables() const { return m_tables; }
    const db::Table& mainTable() const { return *m_tables.front(); }
    // The main table's name upper-cased, as the duplicate rules name it.
    QString targetName() const { return mainTable().name.toUpper(); }
    const QVector<Field>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // case-blind; -1 when absent
    // The field that writes a table's column; -1 when the query leaves it out.
    int fieldOf(int table, const QString& column) const;

private:
    QString m_select;
    std::vector<const db::Table*> m_tables;
    QVector<Field> m_fields;
};

// One filled row: a value per field, an invalid QVariant for a field left unset.
using ImportRow = QVector<QVariant>;
