/*
 * Finds, for each record of an import block, the database rows and the block records still to be
 * written that share its duplicate key, so that the import can delete them before writing. The
 * constructor builds the tests. For WOREC1 the key is WONbr, narrowed by CustNo and WODate. Other
 * tables use a column picked by a name fragment. Customers also get a test on their rates. The
 * expected call order is startPass, then for each block startBlock, probeAhead, then duplicatesOf,
 * remove and waitFor per record, and remember after the write. Tests whose table was empty when
 * the pass began are answered from written rows recorded by remember, not from the database.
 */
#include "ImportDuplicates.h"

#include "basAutoMappings.h"
#include "ImportValues.h"

#include "db/Sql.h"

#include <QSqlQuery>

using namespace importvalues;

namespace {
// Numeric probes put at most this many OR'd "= ?" conditions in one statement; 250 keys take three
// statements of 100, 100 and 50.
constexpr int kProbeKeys = 100;
} // namespace

ImportDuplicates::ImportDuplicates(const ImportTarget& target, const QStringList& layouts, ImportKind kind,
                                   std::function<const QSqlDatabase&()> conn)
    : m_target(target), m_conn(std::move(conn))
{
    // Returns the index of the layout whose field name matches, ignoring case, or -1 when none
    // does.
    auto layoutOf = [&](const QString& name) {
        for (int i = 0; i < layouts.size(); ++i)
            if (basAutoMappings::fieldName(layoutFieldName(layouts[i])).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    auto addTest = [&](int table, int field, int layout) {
        KeyTest t;
        t.table = table;
        t.field = field;
        t.layout = layout;
        // isText decides whether keys compare as normalized text or as numbers.
        t.text = CommaLineParser::isText(*m_target.fields()[field].column);
        m_tests.push_back(std::move(t));
    };

    const QString name = m_target.targetName();
    // For work orders, the test is added only when WONbr is a field; CustNo and WODate are kept
    // for narrowing in duplicatesOf.
    if (name == QLatin1String("WOREC1")) {
        m_woNbr = m_target.fieldOf(0, QStringLiteral("WONbr"));
        m_custNo = m_target.fieldOf(0, QStringLiteral("CustNo"));
        m_woDate = m_target.fieldOf(0, QStringLiteral("WODate"));
        if (m_woNbr >= 0)
            addTest(0, m_woNbr, layoutOf(m_target.fields()[m_woNbr].name));
    } else {
        // Maps a table name to a fragment of its key column's name. The first field whose
        // upper-cased name contains the fragment is the key. WARRANTYID and WARRANTYCODE are
        // skipped, since both contain "WARRANTY".
        static const QHash<QString, QString> keys = {
            {"LABOR", "WOID"},
            {"JOBCODE", "DESCRIPTION"},
            {"TBLCUSTOMER", "CUSTOMERNO"},
            {"TBLDEPARTMENTS", "DEPARTMENTNAME"},
            {"TBLAPPLICATIONS", "APPLICATIONNAME"},
            {"TBLTRUCK", "SERIALNUMBER"},
            {"TBLWARRANTY", "WARRANTY"},
            {"TBLATTACHMENT", "ATTACHSERIALNO"},
        };
        const QString key = keys.value(name);
        if (!key.isEmpty()) {
            // When no field matches, field 0 is used.
            int field = 0;
            for (int i = 0; i < m_target.fields().size(); ++i) {
                const QString f = m_target.fields()[i].name.toUpper();
                if (f != QLatin1String("WARRANTYID") && f != QLatin1String("WARRANTYCODE") && f.contains(key)) {
                    field = i;
                    break;
                }
            }
            addTest(m_target.fields()[field].table, field, layoutOf(m_target.fields()[field].name));
        }
    }
    // The rates test is added after the duplicate test, so testOf(Test::Rates) takes it from the
    // back of m_tests.
    if (kind == ImportKind::Customers) {
        const int rates = m_target.fieldOf(1, QStringLiteral("CustNo"));
        if (rates >= 0) {
            addTest(1, rates, layoutOf(QStringLiteral("CustomerNo")));
            m_deleteRates = true;
        }
    }
    // Holds one deleted-id set per target table, indexed by KeyTest::table.
    m_deleted.resize(int(m_target.tables().size()));
}

QString ImportDuplicates::normText(const QString& text)
{
    // Trailing spaces are chopped after folding, so "AB " and "AB" give one key.
    QString t = db::foldKey(text); // as the probes' keyEquals compares
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

QString ImportDuplicates::normNumber(double v)
{
    // Seventeen significant digits keep distinct doubles apart, while 1 and 1.0 both give "1".
    return QString::number(v, 'g', 17);
}

QList<CommaBlockReader::KeyField> ImportDuplicates::keyFields() const
{
    QList<CommaBlockReader::KeyField> out;
    // Only text tests name their layout; numeric tests pass -1.
    for (const KeyTest& t : m_tests)
        out.append({t.text ? t.layout : -1, t.field});
    return out;
}

void ImportDuplicates::startPass(const QSqlDatabase& db)
{
    QHash<int, bool> empty;
    for (KeyTest& t : m_tests) {
        t.written.clear();
        t.writtenAgain.clear();
        t.gone.clear();
        const db::Table& table = *m_target.tables()[size_t(t.table)];
        // A test can go by written rows only when it compares text, is not the work-order test
        // (written rows carry no CustNo or WODate), has the table's first (id) column as a field,
        // and its table was empty; emptiness is queried once per table.
        t.known = t.text && t.field != m_woNbr && m_target.fieldOf(t.table, table.columns.front().name) >= 0;
        if (t.known && !empty.contains(t.table))
            empty.insert(t.table, db::isEmptyTable(db, table.name));
        t.known = t.known && empty.value(t.table);
    }
}

bool ImportDuplicates::probes() const
{
    for (const KeyTest& t : m_tests)
        if (!t.known)
            return true;
    return false;
}

void ImportDuplicates::startBlock(std::vector<std::shared_ptr<const void>>& garbage)
{
    for (KeyTest& t : m_tests) {
        // The old hashes are moved into garbage and each test starts the block with empty ones.
        garbage.push_back(std::make_shared<QHash<QString, QVector<ProbeRow>>>(std::exchange(t.probed, {})));
        garbage.push_back(std::make_shared<QHash<QString, QVector<int>>>(std::exchange(t.waiting, {})));
    }
    // Deleted ids are kept per block only.
    for (QSet<qint64>& d : m_deleted)
        d.clear();
}

void ImportDuplicates::probeAhead(const std::vector<QList<QPair<QString, QVariant>>>& keys)
{
    // keys holds one list per test, in m_tests order; an empty list probes nothing.
    for (size_t i = 0; i < m_tests.size(); ++i)
        if (!keys[i].isEmpty())
            probe(m_tests[i], keys[i]);
}

void ImportDuplicates::remember(const ImportRecords& block)
{
    // Tests of one field share its key texts.
    const KeyTest* before = nullptr;
    QVector<QString> norms(block.size());
    for (KeyTest& t : m_tests) {
        if (!t.known)
            continue;
        const bool same = before && before->field == t.field && before->text == t.text;
        before = &t;
        // This block's deletions join gone, so known tests stop returning those rows from now on.
        t.gone.unite(m_deleted[t.table]);
        const int id = m_target.fieldOf(t.table, m_target.tables()[size_t(t.table)]->columns.front().name);
        for (qsizetype i = 0; i < block.size(); ++i) {
            const ImportRecord& r = block[i];
            QString& norm = norms[i];
            if (!r.write || !r.alive[t.table])
                continue;
            // A null norm means keyOf failed or the record was skipped for the earlier test, so
            // the key is computed anew.
            if (!same || norm.isNull()) {
                QVariant value;
                norm = QString();
                if (!keyOf(t, r.row, norm, value))
                    continue;
            }
            const qint64 rowId = r.row[id].toLongLong();
            // For example, key "X" written as rows 7, 9 and 12 gives written X→7 and writtenAgain
            // X→[9, 12].
            if (t.written.contains(norm))
                t.writtenAgain[norm].append(rowId);
            else
                t.written.insert(norm, rowId);
        }
    }
}

bool ImportDuplicates::keyOf(const KeyTest& test, const ImportRow& row, QString& norm, QVariant& value) const
{
    const QVariant& v = row[test.field];
    // An invalid or null value has no key, so such a record is never matched as a duplicate.
    if (!v.isValid() || v.isNull())
        return false;
    if (test.text) {
        value = v.toString();
        norm = normText(value.toString());
    } else {
        value = v.toDouble();
        norm = normNumber(v.toDouble());
    }
    return true;
}

void ImportDuplicates::probe(KeyTest& test, const QList<QPair<QString, QVariant>>& keys)
{
    // Known tests answer from written and writtenAgain without the database, skipping ids in gone.
    // A key never written still gets an empty probed entry and so counts as probed.
    if (test.known) {
        for (const auto& k : keys) {
            QVector<ProbeRow>& rows = test.probed[k.first];
            const auto first = test.written.constFind(k.first);
            if (first == test.written.cend())
                continue;
            QVector<qint64> ids{*first};
            ids += test.writtenAgain.value(k.first);
            for (qint64 id : std::as_const(ids))
                if (!test.gone.contains(id))
                    rows.append(ProbeRow{id, {}, {}});
        }
        return;
    }
    const QSqlDatabase& db = m_conn();
    const db::Table& table = *m_target.tables()[size_t(test.table)];
    const QString keyColumn = m_target.fields()[test.field].column->name;
    QStringList columns{table.columns.front().name, keyColumn};
    // The work-order test also fetches CustNo and WODate, which are read at indexes 2 and 3.
    const bool workOrders = test.field == m_woNbr;
    if (workOrders)
        columns << QStringLiteral("CustNo") << QStringLiteral("WODate");
    auto read = [&](QSqlQuery& q) {
        while (q.next()) {
            const QVariant key = q.value(1);
            // Database keys are normalized like the record keys; rows whose key was not asked for
            // are skipped.
            const QString norm = test.text ? normText(key.toString()) : normNumber(key.toDouble());
            auto found = test.probed.find(norm);
            if (found == test.probed.end())
                continue;
            ProbeRow r;
            r.id = q.value(0).toLongLong();
            if (workOrders) {
                r.custNo = q.value(2);
                r.woDate = q.value(3);
            }
            found->append(r);
        }
    };
    // Every key gets an entry first, so a key that finds no rows is still marked probed and is not
    // queried again.
    for (const auto& k : keys)
        test.probed.insert(k.first, {});
    if (test.text) {
        QStringList texts;
        for (const auto& k : keys)
            texts << k.second.toString();
        if (!texts.isEmpty()) {
            QSqlQuery q = db::selectByKeys(db, table.name, keyColumn, columns, texts);
            read(q);
        }
        return;
    }
    QStringList quoted;
    for (const QString& c : columns)
        quoted << db::quoteName(db, c);
    // Numeric keys are queried in slices of kProbeKeys.
    for (qsizetype at = 0; at < keys.size(); at += kProbeKeys) {
        const auto part = keys.mid(at, kProbeKeys);
        QVariantList params;
        QStringList conditions;
        for (const auto& k : part) {
            conditions << db::quoteName(db, keyColumn) + QStringLiteral(" = ?");
            params << k.second;
        }
        QSqlQuery q = db::exec(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(quoted.join(QStringLiteral(", ")), db::quoteName(db, table.name), conditions.join(QStringLiteral(" OR "))), params);
        read(q);
    }
}

void ImportDuplicates::duplicatesOf(Test which, const ImportRecords& block, int record, QVector<qint64>& ids, QVector<int>& waiting)
{
    KeyTest& test = testOf(which);
    ids.clear();
    waiting.clear();
    const ImportRow& row = block[record].row;
    QString norm;
    QVariant value;
    if (!keyOf(test, row, norm, value))
        return;
    // A key that was not probed ahead is probed alone here.
    if (!test.probed.contains(norm))
        probe(test, {{norm, value}});
    const bool workOrders = test.field == m_woNbr;
    QString custNo;
    QDateTime woDate;
    if (workOrders) {
        // A work-order duplicate must also have the same CustNo and, when the record has a WODate,
        // the same WODate.
        const QVariant c = m_custNo >= 0 ? row[m_custNo] : QVariant();
        if (!c.isValid() || c.isNull())
            return; // a Null test value matches no row
        custNo = normText(c.toString());
        if (m_woDate >= 0 && row[m_woDate].isValid() && !row[m_woDate].isNull())
            woDate = row[m_woDate].toDateTime();
    }
    auto sameWorkOrder = [&](const QVariant& c, const QVariant& d) {
        if (!workOrders)
            return true;
        if (c.isNull() || normText(c.toString()) != custNo)
            return false;
        return !woDate.isValid() || (!d.isNull() && d.toDateTime() == woDate);
    };
    // These are rows deleted earlier in this block; they may still sit in probed rows fetched
    // before the deletion.
    const QSet<qint64>& gone = m_deleted[test.table];
    for (const ProbeRow& r : test.probed.value(norm))
        if (!gone.contains(r.id) && sameWorkOrder(r.custNo, r.woDate))
            ids << r.id;
    // Earlier block records with the same key count only while they are still to be written and
    // alive for the table.
    for (int w : test.waiting.value(norm)) {
        const ImportRecord& other = block[w];
        if (other.write && other.alive[test.table]
            && sameWorkOrder(m_custNo >= 0 ? other.row[m_custNo] : QVariant(), m_woDate >= 0 ? other.row[m_woDate] : QVariant()))
            waiting << w;
    }
}

void ImportDuplicates::remove(Test which, ImportRecords& block, const QVector<qint64>& ids, const QVector<int>& waiting)
{
    const KeyTest& test = testOf(which);
    // Database ids are only marked here. The marks also hide those rows from later duplicatesOf
    // calls in the block and, through remember, from the known tests.
    for (qint64 id : ids)
        m_deleted[test.table].insert(id);
    for (int w : waiting)
        block[w].alive[test.table] = false;
}

void ImportDuplicates::waitFor(int record, const ImportRow& row)
{
    // Each test files the record under its own key; records without a key value are left out.
    for (KeyTest& t : m_tests) {
        QString norm;
        QVariant value;
        if (keyOf(t, row, norm, value))
            t.waiting[norm].append(record);
    }
}
