#include "TableCopy.h"
#include "ChildStage.h"
#include "DuplicateLog.h"

#include "DatabaseValue.h"
#include "MdbFile.h"
#include "db/BulkInsert.h"
#include "db/ColumnValue.h"
#include "db/Schema.h"
#include "db/Sql.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace conversion {

namespace {

// Source rows per block: tested in a few probes, written in one bulk insert per table.
constexpr int kBlockRows = 4096;
// Test values per probe statement.
constexpr int kProbeKeys = 64;

QDate dateFromText(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return {};
    static const char* const formats[] = {"M/d/yyyy", "M-d-yyyy", "yyyy-M-d", "yyyy/M/d", "M/d/yy", "M-d-yy",
                                          "MMMM d, yyyy", "MMM d, yyyy", "MMMM d yyyy", "MMM d yyyy", "d MMMM yyyy",
                                          "d MMM yyyy", "d-MMM-yyyy", "d-MMM-yy"};
    // A time of day after the date does not change the date.
    const QString datePart = s.contains(QLatin1Char(':')) ? s.section(QLatin1Char(' '), 0, 0) : s;
    for (const QString& candidate : {s, datePart}) {
        for (const char* f : formats) {
            const QString format = QString::fromLatin1(f);
            QDate d = QDate::fromString(candidate, format);
            if (!d.isValid())
                continue;
            // Two-digit years: 00 to 29 are this century, 30 to 99 the last one.
            if (!format.contains(QLatin1String("yyyy")) && d.year() < 1930)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

// The date that the date text of a value names: the value's date in the years 1901 to 2049, else
// 1 January 1900.
QDate dateOfText(const QVariant& value)
{
    QDate d;
    if (!value.isNull()) {
        if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QString)
            d = dateFromText(value.toString());
    }
    if (!d.isValid() || d.year() < 1901 || d.year() > 2049)
        return QDate(1900, 1, 1);
    return d;
}

// A value's text as a log line or a text column shows it.
QString valueText(const QVariant& v)
{
    return v.isNull() ? QString() : db::valueText(v);
}

QVariant nullOf(db::ColumnType type)
{
    switch (type) {
    case db::ColumnType::AutoKey:
    case db::ColumnType::Integer:
    case db::ColumnType::SmallInt: return QVariant(QMetaType::fromType<int>());
    case db::ColumnType::BigInt: return QVariant(QMetaType::fromType<qlonglong>());
    case db::ColumnType::Real: return QVariant(QMetaType::fromType<double>());
    case db::ColumnType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    case db::ColumnType::Blob: return QVariant(QMetaType::fromType<QByteArray>());
    case db::ColumnType::Text:
    case db::ColumnType::Memo: break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

// A source value as the destination column takes it. What cannot be converted goes as it is, for
// db::fitToColumn to refuse.
QVariant toColumn(const QVariant& v, db::ColumnType type)
{
    if (v.isNull())
        return nullOf(type);
    const bool text = v.typeId() == QMetaType::QString;
    switch (type) {
    case db::ColumnType::AutoKey:
    case db::ColumnType::Integer:
    case db::ColumnType::SmallInt:
    case db::ColumnType::BigInt: {
        if (v.typeId() == QMetaType::Double) // whole numbers as the older programs rounded them
            return qRound64(v.toDouble());
        bool ok = false;
        const qlonglong n = text ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        if (ok)
            return n;
        if (text) {
            const double d = v.toString().trimmed().toDouble(&ok);
            if (ok)
                return qRound64(d);
        }
        return v;
    }
    case db::ColumnType::Real: {
        bool ok = false;
        const double d = text ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    case db::ColumnType::DateTime: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        // Its date and time fields are what the database stores; marked UTC, it needs no time-zone
        // look-up.
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
        const QDate d = text ? dateFromText(v.toString()) : QDate();
        return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0), Qt::UTC)) : v;
    }
    case db::ColumnType::Text:
    case db::ColumnType::Memo: return text ? v : QVariant(valueText(v));
    case db::ColumnType::Blob: return v;
    }
    return v;
}

bool isNullValue(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->isNull());
}

bool isText(db::ColumnType type)
{
    return type == db::ColumnType::Text || type == db::ColumnType::Memo;
}

// A test value as the database compares it: letter case and blanks at the end do not count, and a
// Null is the empty text.
QString keyPart(const QVariant& v, db::ColumnType type)
{
    QString k = v.isNull() ? QString() : valueText(isText(type) ? v : toColumn(v, type)).toCaseFolded();
    while (k.endsWith(QLatin1Char(' ')))
        k.chop(1);
    return k;
}

struct Dest
{
    QString name;
    db::ColumnType type;
    bool hasDefault = false;
    const db::Column* column = nullptr;
};

const db::Table& destTable(const QString& name)
{
    const db::Table* t = db::findTable(name);
    if (!t)
        throw std::runtime_error(QStringLiteral("The shared database has no table %1").arg(name).toStdString());
    return *t;
}

Dest destColumn(const db::Table& t, const QString& name)
{
    const db::Column* c = t.column(name);
    if (!c)
        throw std::runtime_error(QStringLiteral("The table %1 has no column %2").arg(t.name, name).toStdString());
    return {c->name, c->type, !c->defaultValue.isNull() || c->type == db::ColumnType::AutoKey, c};
}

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

    // A column Null in every row of a block is left out of its insert when it has no default, as
    // it then gets Null all the same: wide tables of sparse rows go much faster so.
    void write(QList<QVariantList> rows)
    {
        if (rows.isEmpty())
            return;
        const QList<Dest> dests = all();
        QList<int> kept;
        QString shape;
        for (int c = 0; c < dests.size(); ++c) {
            bool leaveOut = !dests[c].hasDefault;
            for (qsizetype r = 0; leaveOut && r < rows.size(); ++r)
                leaveOut = isNullValue(rows[r].at(c));
            if (!leaveOut || (c == dests.size() - 1 && kept.isEmpty()))
                kept << c;
            shape += QLatin1Char(kept.endsWith(c) ? '1' : '0');
        }
        std::unique_ptr<db::BulkInsert>& bulk = bulks[shape];
        if (!bulk) {
            QStringList names;
            for (int c : kept)
                names << dests[c].name;
            bulk = std::make_unique<db::BulkInsert>(db, table->name, names);
        }
        if (kept.size() < dests.size())
            for (QVariantList& row : rows) {
                QVariantList some;
                some.reserve(kept.size());
                for (int c : kept)
                    some << row.at(c);
                row = std::move(some);
            }
        bulk->insert(std::move(rows));
    }

    // The row to write from the source values (in the order of the column copies). A value its
    // column cannot take ends the copy with a message naming it and the source row (rowKey).
    QVariantList row(const QVariantList& source, std::optional<qint64> parent, const std::function<QString()>& rowKey)
    {
        QVariantList out;
        out.reserve(columns.size() + 2);
        if (key)
            out << nextKey++;
        if (link)
            out << (parent ? QVariant(*parent) : nullOf(link->type));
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

QString keyOf(const QVariantList& testValues, const QList<Dest>& test);

// Counts the rows of one probe's result by their test values (keyed by keyOf()).
void countFound(QSqlQuery& q, const QList<Dest>& test, QHash<QString, int>& found)
{
    while (q.next()) {
        QString key;
        for (int c = 0; c < test.size(); ++c)
            key += keyPart(q.value(c), test[c].type) + QChar(0x1f);
        ++found[key];
    }
}

// A test value as the probe looks for it: its text without the blanks at its end.
QString probeText(const QVariant& v)
{
    QString k = v.isNull() ? QString() : valueText(v);
    while (k.endsWith(QLatin1Char(' ')))
        k.chop(1);
    return k;
}

// Test values that are all texts and none blank: probed in one statement, each looked up in the
// table's index.
void probeTexts(const QSqlDatabase& dest, const db::Table& table, const QList<Dest>& test,
                const QList<QVariantList>& values, QHash<QString, int>& found)
{
    QStringList names;
    for (const Dest& d : test)
        names << d.name;
    QList<QStringList> keys;
    keys.reserve(values.size());
    for (const QVariantList& v : values) {
        QStringList key;
        for (int c = 0; c < test.size(); ++c)
            key << probeText(v.at(c));
        keys << key;
    }
    QSqlQuery q = db::selectByKeys(dest, table.name, names, names, keys);
    countFound(q, test, found);
}

// Counts the destination rows holding each of the test values given (keyed by keyOf()).
QHash<QString, int> probe(const QSqlDatabase& dest, const db::Table& table, const QList<Dest>& test,
                          const QList<QVariantList>& allValues)
{
    QHash<QString, int> found;
    QList<QVariantList> texts, values;
    bool allText = true;
    for (const Dest& d : test)
        allText = allText && isText(d.type);
    for (const QVariantList& v : allValues) {
        bool blank = false;
        for (const QVariant& part : v)
            blank = blank || probeText(part).isEmpty();
        (allText && !blank ? texts : values) << v;
    }
    if (!texts.isEmpty())
        probeTexts(dest, table, test, texts, found);

    // The rest one condition per value: blank texts also find a Null, other types their own value.
    QStringList names;
    for (const Dest& d : test)
        names << db::quoteName(dest, d.name);
    for (qsizetype start = 0; start < values.size(); start += kProbeKeys) {
        QStringList any;
        QVariantList params;
        for (qsizetype i = start; i < std::min(values.size(), start + kProbeKeys); ++i) {
            QStringList all;
            for (int c = 0; c < test.size(); ++c) {
                const QVariant& v = values[i].at(c);
                const QString column = db::quoteName(dest, test[c].name);
                if (isText(test[c].type)) {
                    const QString k = v.isNull() ? QStringLiteral("") : valueText(v);
                    QString cond = db::keyEquals(dest, test[c].name, k, params);
                    if (k.trimmed().isEmpty())
                        cond = QStringLiteral("(%1 IS NULL OR %2)").arg(column, cond);
                    all << cond;
                } else {
                    const QVariant typed = toColumn(v, test[c].type);
                    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
                        all << column + QStringLiteral(" IS NULL");
                    else if (typed.typeId() == QMetaType::QString)
                        all << QStringLiteral("1 = 0"); // no value of the column's type
                    else {
                        all << column + QStringLiteral(" = ?");
                        params << typed;
                    }
                }
            }
            any << QLatin1Char('(') + all.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        QSqlQuery q = db::exec(dest, QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                         .arg(names.join(QStringLiteral(", ")), db::quoteName(dest, table.name),
                                              any.join(QStringLiteral(" OR "))),
                               params);
        countFound(q, test, found);
    }
    return found;
}

QString keyOf(const QVariantList& testValues, const QList<Dest>& test)
{
    QString key;
    for (int c = 0; c < test.size(); ++c)
        key += keyPart(testValues.at(c), test[c].type) + QChar(0x1f);
    return key;
}

// Positions of source columns in a source row; throws mdb::MdbError for a missing one.
QList<int> positions(const mdb::MdbRowReader& reader, const QStringList& names)
{
    QList<int> out;
    for (const QString& n : names)
        out << reader.columnIndex(n);
    return out;
}

QVariantList pick(const QVariantList& row, const QList<int>& at)
{
    QVariantList out;
    out.reserve(at.size());
    for (int i : at)
        out << sourceValue(row.at(i));
    return out;
}

QStringList sourceNames(const QList<ColumnCopy>& copies)
{
    QStringList out;
    for (const ColumnCopy& c : copies)
        out << c.sourceName();
    return out;
}

} // namespace

QString FormatDateField(const QVariant& value)
{
    return dateOfText(value).toString(QStringLiteral("MM/dd/yyyy"));
}

void copyTable(const Converter& c, const CopyContext& ctx)
{
    const QSqlDatabase& dest = ctx.dest;
    mdb::MdbRowReader reader = ctx.source.readRows(c.table);
    const QList<int> columnsAt = positions(reader, sourceNames(c.columns));
    const QList<int> testAt = positions(reader, c.test);
    const QList<int> logAt = positions(reader, c.logColumns());
    const int notNullAt = c.notNull.isEmpty() ? -1 : reader.columnIndex(c.notNull);
    const int parentAt = c.parentKey.isEmpty() ? -1 : reader.columnIndex(c.parentKey);

    // Child tables are read once, before the parents, into files of their own.
    std::map<QString, std::unique_ptr<ChildStage>> stages;
    for (const ChildCopy& child : c.children)
        stages[child.table] = std::make_unique<ChildStage>(ctx.source, child.table, child.link, sourceNames(child.columns));
    ChildStage* joined = c.joinedChild.isEmpty() ? nullptr : stages.at(c.joinedChild).get();

    db::Transaction tx(dest);
    Writer parent(dest, c.table, c.key, {}, c.columns);
    QList<Dest> test;
    for (const QString& t : c.test)
        test << destColumn(*parent.table, t);
    std::deque<Writer> children; // not moved once made
    for (const ChildCopy& child : c.children)
        children.emplace_back(dest, child.table, child.key, child.link, child.columns);
    DuplicateLog log(ctx.runStamp, c.logTable);

    bool more = true;
    qint64 sourceRow = 0;
    while (more) {
        QList<QVariantList> block;
        QList<qint64> rowNumbers; // in the source table, for a message about the row
        qint64 read = 0;
        while (block.size() < kBlockRows && (more = reader.next())) {
            ++read;
            ++sourceRow;
            const QVariantList& row = reader.values();
            if (notNullAt >= 0 && row.at(notNullAt).isNull())
                continue;
            // Taken once for each row of the joined table.
            const int times = joined ? (row.at(parentAt).isNull() ? 0 : joined->count(row.at(parentAt).toLongLong())) : 1;
            for (int i = 0; i < times; ++i) {
                block.append(row);
                rowNumbers.append(sourceRow);
            }
        }

        QList<QString> keys;
        QHash<QString, int> present;
        if (!test.isEmpty()) {
            QHash<QString, QVariantList> distinct;
            for (const QVariantList& row : std::as_const(block)) {
                const QVariantList values = pick(row, testAt);
                const QString k = keyOf(values, test);
                keys << k;
                distinct.insert(k, values);
            }
            present = probe(dest, *parent.table, test, distinct.values());
        }

        QList<QVariantList> parentRows;
        QList<std::pair<std::optional<qint64>, qint64>> links; // old parent key, new parent key
        for (int r = 0; r < block.size(); ++r) {
            const QVariantList& row = block[r];
            if (!test.isEmpty()) {
                int& count = present[keys[r]];
                if (count == 1) {
                    QStringList values;
                    for (const QVariant& v : pick(row, logAt))
                        values << valueText(v);
                    log.LogDuplicateKey(c.logKeyNames, values.join(QLatin1Char(',')));
                    continue;
                }
                ++count; // rows of this block copied before count as present
            }
            const qint64 newKey = parent.nextKey;
            parentRows << parent.row(pick(row, columnsAt), std::nullopt, [&]() -> QString {
                // The source row as the dealer finds it: by its duplicate test, else by its key.
                QStringList values;
                for (const QVariant& v : pick(row, logAt))
                    values << valueText(v);
                if (!values.isEmpty())
                    return c.logKeyNames + QLatin1Char(' ') + values.join(QLatin1Char(','));
                if (parentAt >= 0)
                    return c.parentKey + QLatin1Char(' ') + valueText(row.at(parentAt));
                return QStringLiteral("%1 of the source table").arg(rowNumbers[r]);
            });
            if (!children.empty()) {
                const QVariant old = row.at(parentAt);
                links.append({old.isNull() ? std::nullopt : std::optional<qint64>(old.toInt()), newKey});
            }
        }
        parent.write(std::move(parentRows));

        for (size_t i = 0; i < children.size(); ++i) {
            Writer& w = children[i];
            ChildStage& stage = *stages.at(c.children[int(i)].table);
            QList<QVariantList> rows;
            for (const auto& [old, newKey] : std::as_const(links))
                if (old)
                    for (const QVariantList& line : stage.rows(*old))
                        rows << w.row(line, newKey, [&]() -> QString { return c.children[int(i)].link + QLatin1Char(' ') + QString::number(*old); });
            w.write(std::move(rows));
        }
        log.flush();
        if (ctx.rowsRead && read > 0)
            ctx.rowsRead(read);
    }

    parent.moveSequence(dest);
    for (const Writer& w : children)
        w.moveSequence(dest);
    tx.commit();
}

} // namespace conversion
