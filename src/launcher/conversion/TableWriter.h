#pragma once
#include "Converters.h"
#include "CopyValues.h"

#include "db/BulkInsert.h"
#include "db/ColumnValue.h"
#include "db/Sql.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace conversion {

// One destination table as the copy writes it: its key, its columns and the source column of each.
struct Writer
{
    const db::Table* table = nullptr;
    std::optional<Dest> key;
    std::optional<Dest> link; // children: the column of the parent's key
    QList<Dest> columns;
    QList<ColumnCopy> copies;
    qint64 nextKey = 0;
    qint64 firstKey = 0;
    QSqlDatabase db;
    // By the columns written (a '1' for each column that is): the inserts of those columns.
    std::map<QString, std::unique_ptr<db::BulkInsert>> bulks;

    Writer(const QSqlDatabase& dest, const QString& tableName, const QString& keyName, const QString& linkName,
           const QList<ColumnCopy>& columnCopies)
        : table(&destTable(tableName)), copies(columnCopies), db(dest)
    {
        if (!keyName.isEmpty())
            key = destColumn(*table, keyName);
        if (!linkName.isEmpty())
            link = destColumn(*table, linkName);
        for (const ColumnCopy& c : copies)
            columns << destColumn(*table, c.dest);
        if (key) {
            // One MAX per table: the run is the only writer, so the keys are counted on from it.
            nextKey = db::scalar(dest, QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2")
                                           .arg(db::quoteName(dest, key->name), db::quoteName(dest, table->name)))
                          .toLongLong();
            firstKey = nextKey;
        }
    }

    QList<Dest> all() const
    {
        QList<Dest> out;
        if (key)
            out << *key;
        if (link)
            out << *link;
        return out + columns;
    }

    // A block's rows as its statements will carry them. A column Null in every row of a block is
    // left out of its insert when it has no default, as it then gets Null all the same: wide tables
    // of sparse rows go much faster so.
    struct Prepared
    {
        QString shape; // a '1' for each column written
        QStringList names;
        QList<QVariantList> rows;       // still to encode: no insert of this shape yet
        QList<db::BulkInsert::Statement> statements;
    };

    // Touches no connection and changes nothing, so a thread may run it while another writes
    // (with no insert made at the same time).
    Prepared prepare(QList<QVariantList> rows) const
    {
        Prepared p;
        if (rows.isEmpty())
            return p;
        const QList<Dest> dests = all();
        QList<int> kept;
        for (int c = 0; c < dests.size(); ++c) {
            bool leaveOut = !dests[c].hasDefault;
            for (qsizetype r = 0; leaveOut && r < rows.size(); ++r)
                leaveOut = isNullValue(rows[r].at(c));
            if (!leaveOut || (c == dests.size() - 1 && kept.isEmpty()))
                kept << c;
            p.shape += QLatin1Char(kept.endsWith(c) ? '1' : '0');
        }
        for (int c : kept)
            p.names << dests[c].name;
        if (kept.size() < dests.size())
            for (QVariantList& row : rows) {
                QVariantList some;
                some.reserve(kept.size());
                for (int c : kept)
                    some << row.at(c);
                row = std::move(some);
            }
        const auto bulk = bulks.find(p.shape);
        if (bulk == bulks.end())
            p.rows = std::move(rows);
        else
            p.statements = bulk->second->encode(std::move(rows));
        return p;
    }

    // Whether ready() makes an insert (which reads the table's columns on the connection).
    bool needsInsert(const Prepared& p) const { return !p.shape.isEmpty() && bulks.find(p.shape) == bulks.end(); }

    // Makes the insert of the rows' shape and encodes them if they still need it.
    void ready(Prepared& p)
    {
        if (p.shape.isEmpty())
            return;
        std::unique_ptr<db::BulkInsert>& bulk = bulks[p.shape];
        if (!bulk)
            bulk = std::make_unique<db::BulkInsert>(db, table->name, p.names);
        if (!p.rows.isEmpty())
            p.statements = bulk->encode(std::move(p.rows));
        p.rows.clear();
    }

    // Writes rows made ready.
    void write(const Prepared& p) const
    {
        if (p.shape.isEmpty())
            return;
        const db::BulkInsert& bulk = *bulks.at(p.shape);
        for (const db::BulkInsert::Statement& s : p.statements)
            bulk.write(s);
    }

    // The row to write from the source values (in the order of the column copies), keyed ownKey
    // or else the next key. A value its column cannot take ends the copy with a message naming it
    // and the source row (rowKey).
    QVariantList row(const QVariantList& source, std::optional<qint64> parent, const std::function<QString()>& rowKey,
                     std::optional<qint64> ownKey = std::nullopt)
    {
        QVariantList out;
        out.reserve(columns.size() + 2);
        if (key)
            out << (ownKey ? *ownKey : nextKey++);
        if (link)
            out << (parent ? QVariant(*parent) : db::nullOf(link->type));
        for (int i = 0; i < columns.size(); ++i) {
            QVariant v = source.at(i);
            switch (copies[i].change) {
            case ColumnCopy::Change::None: break;
            case ColumnCopy::Change::First16:
                if (!v.isNull())
                    v = valueText(v).left(16);
                break;
            case ColumnCopy::Change::DateText:
                v = dateOfText(v);
                break;
            }
            QVariant value = toColumn(v, columns[i].type);
            const QString why = db::fitToColumn(*columns[i].column, value);
            if (!why.isEmpty())
                throw std::runtime_error(db::refusedValueText(table->name, rowKey(), columns[i].name, v, why).toStdString());
            out << std::move(value);
        }
        return out;
    }

    // A key column the database would fill keeps its sequence past the keys written here, so
    // that the next row a window saves does not collide with one of them.
    void moveSequence(const QSqlDatabase& dest) const
    {
        if (!key || nextKey == firstKey || key->type != db::ColumnType::AutoKey
            || db::backendOf(dest) != db::Backend::PostgreSQL)
            return;
        db::exec(dest, QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?)"),
                 {db::quoteName(dest, table->name), key->name.toLower(), nextKey - 1});
    }
};

} // namespace conversion
