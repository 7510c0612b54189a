#include "DuplicateProbe.h"

#include "db/Sql.h"

#include <QSqlQuery>

namespace conversion {

namespace {

// Test values per probe statement.
constexpr int kProbeKeys = 64;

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

} // namespace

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

} // namespace conversion
