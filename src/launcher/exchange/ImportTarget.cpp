/*
 * Reads an exchange file's select text into its target: the table after FROM, an optional joined
 * table, and one field per selected column, or one per column of a table for *, each resolved
 * against the schema registry. The pattern reads only the start of the query, so nothing after the
 * joined table's name, such as an ON clause, is looked at. Unknown tables, unknown prefixes and
 * unknown columns throw DbError while the target is built.
 */
#include "ImportTarget.h"

#include "db/DbError.h"

#include <QRegularExpression>

namespace {

// Strips the outer blanks and one pair of enclosing [], '', "" or {}: "[Cust No]" becomes "Cust
// No", and a lone "[" stays as it is.
QString bare(QString name)
{
    name = name.trimmed();
    if (name.size() >= 2 && ((name.front() == '[' && name.back() == ']') || (name.front() == '\'' && name.back() == '\'')
                             || (name.front() == '"' && name.back() == '"') || (name.front() == '{' && name.back() == '}')))
        name = name.mid(1, name.size() - 2);
    return name;
}

} // namespace

const db::Table& ImportTarget::tableNamed(const QString& name)
{
    const db::Table* t = db::findTable(name);
    if (!t)
        throw db::DbError(-1, QStringLiteral("Invalid object name '%1'.").arg(name));
    return *t;
}

ImportTarget::ImportTarget(const QString& select) : m_select(select)
{
    static const QRegularExpression shape(QStringLiteral(R"(^\s*select\s+(.*?)\s+from\s+(\w+)(?:\s+(?:inner|left|right)?\s*(?:outer\s+)?join\s+(\w+))?)"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = shape.match(select);
    if (!m.hasMatch())
        throw db::DbError(-1, QStringLiteral("Syntax error in the query of the file: ") + select);
    // Index 0 is always the main table; a join adds index 1, which fields refer to through their
    // table number.
    m_tables.push_back(&tableNamed(m.captured(2)));
    if (m.hasCaptured(3))
        m_tables.push_back(&tableNamed(m.captured(3)));

    auto tableIndex = [this](const QString& name) {
        for (size_t i = 0; i < m_tables.size(); ++i)
            if (m_tables[i]->name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        throw db::DbError(-1, QStringLiteral("The multi-part identifier \"%1\" could not be bound.").arg(name));
    };
    auto addAll = [this](int t) {
        for (const db::Column& c : m_tables[size_t(t)]->columns)
            m_fields.push_back({c.name, t, &c});
    };

    static const QRegularExpression alias(QStringLiteral(R"(^(.*?)\s+as\s+(.+)$)"), QRegularExpression::CaseInsensitiveOption);
    // Items are split at every comma. For "c.CustNo as [No]", the alias pattern gives the item
    // "c.CustNo" and the name "No". A prefix before the dot must name one of the tables, and an
    // item without a prefix belongs to the main table.
    for (const QString& rawItem : m.captured(1).split(QLatin1Char(','))) {
        QString item = rawItem.trimmed();
        QString name;
        const QRegularExpressionMatch a = alias.match(item);
        if (a.hasMatch()) {
            item = a.captured(1).trimmed();
            name = bare(a.captured(2));
        }
        int t = 0;
        QString column = item;
        const qsizetype dot = item.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            t = tableIndex(item.left(dot).trimmed());
            column = item.mid(dot + 1);
        }
        column = bare(column);
        // A star adds every column of its table under the column's own name, and any alias on it
        // is dropped.
        if (column == QLatin1String("*")) {
            addAll(t);
            continue;
        }
        const db::Column* c = m_tables[size_t(t)]->column(column);
        if (!c)
            throw db::DbError(-1, QStringLiteral("Invalid column name '%1'.").arg(column));
        // Without an alias, the field takes the registry's spelling of the column, not the
        // query's.
        m_fields.push_back({name.isEmpty() ? c->name : name, t, c});
    }
}

int ImportTarget::fieldIndex(const QString& name) const
{
    // The first match wins when two fields share a name.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ImportTarget::fieldOf(int table, const QString& column) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].table == table && m_fields[i].column->name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
