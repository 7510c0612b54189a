// Files written by the test writer, read back through the reader and through
// mdbtools, value for value.
#include "Jet4Writer.h"
#include "MdbFile.h"
#include "MdbTools.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

using mdb::MdbColumnInfo;
using mdb::MdbCurrency;
using mdb::MdbDecimal;
using mdb::MdbError;
using mdb::MdbFile;
using mdb::MdbRowReader;
using mdb::MdbType;
using T = Jet4Writer::Type;

// Lets QTest::addColumn and QFETCH carry the writer's format enum through the data tables.
Q_DECLARE_METATYPE(Jet4Writer::Format)

namespace {

// Day 0 of stored date values: the dates test maps 0.0 to midnight of this day and 1.5 to noon the
// day after.
const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    // Builds UTC times only, so comparisons never depend on the machine's time zone.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// What the reader should hand back for what the writer was given. Numeric
// values come as the text MdbDecimal::toString() gives, GUIDs as
// {8-4-4-4-12}.
QVariant expectedValue(T type, const QVariant& in)
{
    // Checked before the null test: a yes/no value has no null, so a null input is expected back
    // as false.
    if (type == T::Boolean)
        return in.toBool();
    if (!in.isValid() || in.isNull())
        return QVariant(MdbColumnInfo::valueType(MdbColumnInfo::fromJetType(int(type))));
    switch (type) {
    case T::Byte:
    case T::Integer:
    case T::Long: return in.toInt();
    case T::Currency:
        // A double is an amount and goes through fromDouble's rounding, e.g. 12345.6789 becomes
        // 123,456,789 units; an integer is taken as raw units, so qlonglong(1) means 0.0001.
        return QVariant::fromValue(in.metaType().id() == QMetaType::Double
                                       ? MdbCurrency::fromDouble(in.toDouble())
                                       : MdbCurrency::fromUnits(in.toLongLong()));
    case T::Single: return in.toFloat();
    case T::Double: return in.toDouble();
    case T::DateTime: {
        // A bare date means midnight; a date-time keeps its date and clock time but is relabelled
        // as UTC rather than converted.
        const QDateTime d = in.metaType().id() == QMetaType::QDate ? QDateTime(in.toDate(), QTime(0, 0), Qt::UTC)
                                                                    : in.toDateTime();
        return QDateTime(d.date(), d.time(), Qt::UTC);
    }
    case T::Text:
    case T::Memo: return in.toString();
    case T::Ole: return in.toByteArray();
    // Decimals are written as text and expected back as exactly that text, which sameValue
    // compares against MdbDecimal::toString().
    case T::Numeric: return in.toString();
    // Upper-case hex in braces, e.g. "{12345678-9abc-def0-1122-334455667788}" is expected as
    // "{12345678-9ABC-DEF0-1122-334455667788}".
    case T::Guid: return QLatin1Char('{') + in.toUuid().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('}');
    case T::Boolean: break;
    }
    return in;
}

// As C's printf has it (QString::asprintf drops the sign of -0).
QString printed(const char* format, double d)
{
    char buf[64];
    // The 64-byte buffer is far beyond what %.8g or %.16g produce, DBL_MAX included.
    std::snprintf(buf, sizeof buf, format, d);
    return QString::fromLatin1(buf);
}

// What mdb-export prints for the value (-T '%Y-%m-%d %H:%M:%S' -b hex).
QString exportText(T type, const QVariant& in)
{
    // Nulls print as empty cells, except yes/no, which goes on to print 0.
    if (type != T::Boolean && (!in.isValid() || in.isNull()))
        return QString();
    // Starts from the reader's expected value, so both paths share the currency rounding, the UTC
    // relabelling and the GUID form.
    const QVariant v = expectedValue(type, in);
    switch (type) {
    case T::Boolean: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case T::Byte:
    case T::Integer:
    case T::Long: return QString::number(v.toInt());
    case T::Currency: return v.value<MdbCurrency>().toString();
    // The float is widened to double before formatting with 8 significant digits, e.g. 0.1f prints
    // as 0.1.
    case T::Single: return printed("%.8g", double(v.toFloat()));
    case T::Double: return printed("%.16g", v.toDouble());
    case T::DateTime: {
        // libmdb 1.0 formats only stored values from 0 to 1e6 days.
        const double days = epoch.msecsTo(v.toDateTime()) / 86400000.0;
        return days >= 0 && days <= 1e6 ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                        : QStringLiteral("1900-01-00 00:00:00");
    }
    case T::Text:
    case T::Memo: {
        // libmdb converts through UCS-2: each half of a surrogate pair is a '?'.
        QString s = v.toString();
        for (QChar& c : s)
            if (c.isSurrogate())
                c = QLatin1Char('?');
        return s;
    }
    // Upper-case hex of the raw bytes; an empty blob prints as an empty cell, the same as a null.
    case T::Ole: return QString::fromLatin1(v.toByteArray().toHex().toUpper());
    case T::Numeric: return v.toString();
    case T::Guid: {
        // mdbtools joins the last two groups, {8-4-4-16}, and "-b hex"
        // prints that text as hex.
        QString s = v.toString();
        // Removes only the last hyphen, e.g. "{…-1122-334455667788}" becomes
        // "{…-1122334455667788}" before it is turned into hex.
        s.remove(s.lastIndexOf(QLatin1Char('-')), 1);
        return QString::fromLatin1(s.toLatin1().toHex().toUpper());
    }
    }
    return QString();
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // The reader gives decimals as MdbDecimal while expectedValue gives text, so this pair is
    // compared through toString: both null, or both non-null with equal text.
    if (a.metaType() == QMetaType::fromType<MdbDecimal>() && b.metaType().id() == QMetaType::QString)
        return a.isNull() ? b.isNull() : !b.isNull() && a.value<MdbDecimal>().toString() == b.toString();
    // Every other pair must have the same type and the same nullness; two nulls of one type match.
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    // Bit for bit: -0.0 and 0.0 differ, as the file does.
    if (a.metaType().id() == QMetaType::Float) {
        const float x = a.toFloat(), y = b.toFloat();
        return std::memcmp(&x, &y, 4) == 0;
    }
    if (a.metaType().id() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, 8) == 0;
    }
    if (a.metaType() == QMetaType::fromType<MdbCurrency>())
        return a.value<MdbCurrency>() == b.value<MdbCurrency>();
    return a == b;
}

QString show(const QVariant& v)
{
    // Shows the type beside the value, so a failure message tells a typed null, or a QString "12"
    // from an int 12.
    if (v.isNull())
        return QStringLiteral("NULL(%1)").arg(QLatin1String(v.metaType().name()));
    QString s = v.metaType() == QMetaType::fromType<MdbCurrency>()  ? v.value<MdbCurrency>().toString()
                : v.metaType() == QMetaType::fromType<MdbDecimal>() ? v.value<MdbDecimal>().toString()
                : v.metaType().id() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                          : v.toString();
    // Long values are cut to 60 characters with the full length noted, e.g. a 12,000-character
    // memo shows its first 60 characters and "...(12000 chars)".
    if (s.size() > 60)
        s = s.left(60) + QStringLiteral("...(%1 chars)").arg(s.size());
    return QStringLiteral("%1(%2)").arg(QLatin1String(v.metaType().name()), s);
}

// One table both to write and to expect back: each row lists one value per column in column order,
// with an invalid QVariant for null.
struct TableData
{
    QString name;
    QList<Jet4Writer::Column> columns;
    QList<QVariantList> rows;
};

// Reads the whole table back both ways and compares every value.
void compareBothWays(const QString& file, const TableData& table, bool withExport = true)
{
    // The reader is checked first, row by row, then mdb-export on the same file; withExport false
    // skips the export for values it cannot print in full.
    MdbFile f(file);
    MdbRowReader r = f.readRows(table.name);
    QCOMPARE(r.table().name(), table.name);
    QCOMPARE(r.table().columns().size(), table.columns.size());
    // The row count the file itself declares, checked before any row is read.
    QCOMPARE(r.table().rowCount(), table.rows.size());
    int n = 0;
    while (r.next()) {
        // Guards the table.rows[n] lookup below against a reader that yields extra rows.
        QVERIFY2(n < table.rows.size(), "more rows than written");
        for (int c = 0; c < table.columns.size(); ++c) {
            const QVariant want = expectedValue(table.columns[c].type, table.rows[n][c]);
            const QVariant got = r.value(c);
            QVERIFY2(sameValue(got, want), qPrintable(QStringLiteral("row %1 column %2: got %3, want %4")
                                                          .arg(n)
                                                          .arg(table.columns[c].name, show(got), show(want))));
        }
        ++n;
    }
    QCOMPARE(n, table.rows.size());
    if (!withExport)
        return;

    const QList<QStringList> exported = MdbTools::exportTable(file, table.name);
    // A header line plus one line per row.
    QCOMPARE(exported.size(), table.rows.size() + 1);
    QStringList header;
    for (const auto& c : table.columns)
        header << c.name;
    QCOMPARE(exported.first(), header);
    for (int i = 0; i < table.rows.size(); ++i)
        for (int c = 0; c < table.columns.size(); ++c) {
            const QString want = exportText(table.columns[c].type, table.rows[i][c]);
            // value(c) gives an empty string for a missing cell, so a short line fails as a
            // mismatch instead of reading out of range.
            const QString got = exported[i + 1].value(c);
            // Both sides are cut to 80 characters so long memos keep the message readable.
            QVERIFY2(got == want, qPrintable(QStringLiteral("mdb-export row %1 column %2: got '%3', want '%4'")
                                                 .arg(i)
                                                 .arg(table.columns[c].name, got.left(80), want.left(80))));
        }
}

void write(const QString& file, const QList<TableData>& tables,
           Jet4Writer::Format format = Jet4Writer::Format::Jet4, bool compress = true)
{
    Jet4Writer w(file, format);
    w.setCompressText(compress);
    for (const TableData& s : tables) {
        const int t = w.addTable(s.name, s.columns);
        for (const QVariantList& row : s.rows)
            w.addRow(t, row);
    }
    w.finish();
}

QString repeat(const QString& unit, int chars)
{
    // Whole units are appended until long enough, then the tail is cut, e.g. repeat("ab", 5) gives
    // "ababa"; 0 chars gives an empty string.
    QString s;
    while (s.size() < chars)
        s += unit;
    return s.left(chars);
}

QByteArray bytePattern(int n)
{
    QByteArray b(n, 0);
    // Byte i is (7i + 3) mod 256, starting 3, 10, 17; since 7 is odd, every run of 256 bytes holds
    // each byte value once, 0 and 0xFF included.
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + 3) & 0xFF);
    return b;
}

// Column 8, Name, is the Text column of size 255 that tablesAndColumns checks by index.
const QList<Jet4Writer::Column> allTypeColumns = {
    {QStringLiteral("Id"), T::Long},         {QStringLiteral("Flag"), T::Boolean},
    {QStringLiteral("Small"), T::Byte},      {QStringLiteral("Count"), T::Integer},
    {QStringLiteral("Amount"), T::Currency}, {QStringLiteral("Ratio"), T::Single},
    {QStringLiteral("Value"), T::Double},    {QStringLiteral("Stamp"), T::DateTime},
    {QStringLiteral("Name"), T::Text, 255},  {QStringLiteral("Notes"), T::Memo},
    {QStringLiteral("Blob"), T::Ole},
};

// One row per interesting case; texts that code page 1252 can hold when
// the file is Jet 3.
TableData allTypesTable(bool jet3)
{
    // An invalid QVariant, the form that both the writer calls and expectedValue treat as null.
    const QVariant null;
    // The Jet 3 text keeps to characters of code page 1252, while the Jet 4 text mixes scripts.
    const QString unicode = jet3 ? QStringLiteral("Grüße, café – „quoted“ € 1½")
                                 : QStringLiteral("Grüße Ελληνικά Кириллица 中文 한국어 €");
    // Quotes, a comma, CR LF and a tab, which mdb-export's CSV output has to quote or escape.
    const QString special = QStringLiteral("a \"quoted\" word, a comma\r\nnew line\ttab; 'single'");
    TableData t{QStringLiteral("All Types"), allTypeColumns, {}};
    // Rows are known by their Id: row 2 is null in every column but Id, Flag included, which must
    // come back false; row 7 gives Amount as a double, so it goes through currency rounding, and
    // both floating columns carry a minus zero whose sign must survive.
    t.rows = {
        // zeros and empty values, as opposed to the nulls of the next row
        {1, true, 0, 0, qlonglong(0), 0.0f, 0.0, epoch, QString(""), QString(""), QByteArray("")},
        {2, false, null, null, null, null, null, null, null, null, null},
        // largest values
        {INT_MAX, true, 255, 32767, qlonglong(LLONG_MAX), FLT_MAX, DBL_MAX, utc(9999, 12, 31, 23, 59, 59),
         repeat(QStringLiteral("x"), 255), repeat(QStringLiteral("inline memo "), 1000), bytePattern(200)},
        // smallest values
        {INT_MIN, false, 1, -32768, qlonglong(LLONG_MIN), -FLT_MAX, -DBL_MAX, utc(100, 1, 1),
         QStringLiteral("y"), QStringLiteral("z"), QByteArray(1, '\0')},
        // before 1900 with a time of day; tiniest numbers and amounts
        {5, true, 128, -1, qlonglong(-1), std::numeric_limits<float>::denorm_min(),
         std::numeric_limits<double>::denorm_min(), utc(1899, 12, 29, 6, 0, 0), special,
         repeat(QStringLiteral("single page memo "), 3000), bytePattern(5000)},
        {6, false, 2, 1, qlonglong(1), 0.1f, 0.1, utc(1850, 6, 15, 12, 30, 45), unicode,
         repeat(unicode + QLatin1Char(' '), 60000), bytePattern(10000)},
        {7, true, 3, 1234, 12345.6789, -0.0f, -0.0, utc(1000, 1, 1, 0, 0, 1),
         jet3 ? QStringLiteral("ÿ þ ß") : QStringLiteral("\uFEFFstarts with a byte order mark"),
         QStringLiteral("m"), null},
        {8, false, 4, -1234, -9876543.21, 3.4028e30f, -1.2345678901234567e-300, utc(2024, 2, 29, 13, 14, 15),
         jet3 ? QStringLiteral("Œuvre Šárka ‰") : QStringLiteral("Ā U+0100 and 一 U+4E00 and 😀 emoji"),
         null, QByteArray("\x00\xFF\x00", 3)},
    };
    return t;
}

} // namespace

class tst_MdbRoundTrip : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Every file lands in the one temporary directory, which outlives the individual tests.
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        try {
            // Any exception from running mdb-ver counts as mdbtools being absent, and a skip in
            // initTestCase skips every test of the class.
            MdbTools::run(QStringLiteral("mdb-ver"), {QStringLiteral("--version")});
        } catch (const std::exception&) {
            QSKIP("mdbtools programs are not installed");
        }
    }

    void allTypes_data()
    {
        QTest::addColumn<Jet4Writer::Format>("format");
        QTest::addColumn<bool>("compress");
        // One table written three ways: Jet 4 with and without text compression, and Jet 3
        // without.
        QTest::newRow("jet4, compressed text") << Jet4Writer::Format::Jet4 << true;
        QTest::newRow("jet4, plain text") << Jet4Writer::Format::Jet4 << false;
        QTest::newRow("jet3") << Jet4Writer::Format::Jet3 << false;
    }

    // Every type, with nulls, empties, extremes, pre-1900 dates, long memos:
    // the reader and mdb-export agree with what was written.
    void allTypes()
    {
        QFETCH(Jet4Writer::Format, format);
        QFETCH(bool, compress);
        const bool jet3 = format == Jet4Writer::Format::Jet3;
        // The data tag names the file, with spaces turned into underscores, e.g.
        // "types-jet4,_plain_text.mdb", so each format gets its own file.
        const QString file = path(QStringLiteral("types-%1.mdb").arg(QTest::currentDataTag()).replace(' ', '_'));
        const TableData table = allTypesTable(jet3);
        write(file, {table}, format, compress);
        // The reader must tell the format from the file itself.
        QCOMPARE(MdbFile(file).format(), jet3 ? MdbFile::Format::Jet3 : MdbFile::Format::Jet4);
        compareBothWays(file, table);
    }

    // Names, types and counts as the file describes them, against mdb-schema,
    // mdb-tables and mdb-count; names with blanks, "/" and "#"; letter case
    // ignored in lookups; system tables left out.
    void tablesAndColumns()
    {
        const QString file = path(QStringLiteral("names.mdb"));
        // Column names with a slash, a hash and blanks, which mdbtools must list unchanged too.
        const QList<Jet4Writer::Column> odd = {{QStringLiteral("Lift chain P/N"), T::Text, 20},
                                               {QStringLiteral("Unit #"), T::Integer},
                                               {QStringLiteral("Qty on hand"), T::Double}};
        {
            Jet4Writer w(file);
            const int a = w.addTable(QStringLiteral("All Types"), allTypeColumns);
            // The first row of allTypesTable: zeros and empty values.
            w.addRow(a, allTypesTable(false).rows.first());
            const int b = w.addTable(QStringLiteral("Parts / Prices #2"), odd);
            w.addRow(b, {QStringLiteral("LC-100/A"), 3, 2.5});
            w.addRow(b, {QStringLiteral("LC-200#B"), 4, 0.25});
            // The last argument marks a system table, which tableNames, mdb-tables and hasTable
            // leave out, as they do MSysObjects.
            w.addTable(QStringLiteral("MSysHidden"), {{QStringLiteral("X"), T::Long}}, true);
            w.addTable(QStringLiteral("empty"), {{QStringLiteral("X"), T::Long}});
            w.finish();
        }
        const MdbFile f(file);
        const QStringList expected = {QStringLiteral("All Types"), QStringLiteral("Parts / Prices #2"),
                                      QStringLiteral("empty")};
        // Listed in the order written, and mdb-tables must give the same list.
        QCOMPARE(f.tableNames(), expected);
        QCOMPARE(MdbTools::tables(file), expected);

        QVERIFY(f.hasTable(QStringLiteral("PARTS / prices #2")));
        QVERIFY(!f.hasTable(QStringLiteral("MSysHidden")));
        QVERIFY(!f.hasTable(QStringLiteral("MSysObjects")));
        QCOMPARE(f.table(QStringLiteral("all types")).name(), QStringLiteral("All Types"));

        for (const QString& name : expected) {
            const mdb::MdbTableInfo t = f.table(name);
            QCOMPARE(t.rowCount(), MdbTools::count(file, name));
            const auto schema = MdbTools::schemaColumns(file, name);
            QCOMPARE(schema.size(), t.columns().size());
            // Builds the text mdb-schema prints for each type: Text with its size, Memo and OLE as
            // (255), yes/no with NOT NULL.
            for (int i = 0; i < schema.size(); ++i) {
                const MdbColumnInfo& c = t.columns()[i];
                QString type = MdbColumnInfo::typeName(c.type);
                if (c.type == MdbType::Text)
                    type += QStringLiteral(" (%1)").arg(c.size);
                else if (c.type == MdbType::Memo || c.type == MdbType::Ole)
                    type += QStringLiteral(" (255)");
                else if (c.type == MdbType::Boolean)
                    type += QStringLiteral(" NOT NULL");
                QCOMPARE(c.name, schema[i].first);
                QCOMPARE(type, schema[i].second);
            }
        }
        QCOMPARE(f.table(QStringLiteral("All Types")).columns()[8].size, 255);

        MdbRowReader r = f.readRows(QStringLiteral("parts / PRICES #2"));
        // Column names match regardless of case; the index found once serves both rows.
        const int pn = r.columnIndex(QStringLiteral("lift CHAIN p/n"));
        QVERIFY(r.next());
        QCOMPARE(r.value(pn).toString(), QStringLiteral("LC-100/A"));
        QCOMPARE(r.value(QStringLiteral("UNIT #")).toInt(), 3);
        QCOMPARE(r.value(QStringLiteral("qty on hand")).toDouble(), 2.5);
        QVERIFY(r.next());
        QCOMPARE(r.value(pn).toString(), QStringLiteral("LC-200#B"));
        QVERIFY(!r.next());
        // next() keeps returning false after the end.
        QVERIFY(!r.next());

        MdbRowReader e = f.readRows(QStringLiteral("EMPTY"));
        QVERIFY(!e.next());
        // A table with no rows yields none and counts none.
        QCOMPARE(e.rowsRead(), 0);
    }

    void longMemos_data()
    {
        QTest::addColumn<Jet4Writer::Format>("format");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("chars");
        QTest::addColumn<bool>("withExport");
        const auto j4 = Jet4Writer::Format::Jet4;
        const auto j3 = Jet4Writer::Format::Jet3;
        const QString ascii = QStringLiteral("abcdefghij");
        const QString cjk = QStringLiteral("中文字");
        // Stored sizes pick the form: in the row up to 1 KB, one row of a
        // long-value page up to a page, else a chain of pages.
        QTest::newRow("empty") << j4 << ascii << 0 << true;
        // Neighbouring rows are one character apart, putting a value on each side of a boundary:
        // 1022 ASCII characters are stored in 1024 bytes and 1023 in 1025, and 2040 CJK characters
        // fill a page while 2041 spill onto a second.
        QTest::newRow("in the row, 1024 bytes") << j4 << ascii << 1022 << true;
        QTest::newRow("one long-value row, 1025 bytes") << j4 << ascii << 1023 << true;
        QTest::newRow("one long-value row, a full page") << j4 << cjk << 2040 << true;
        QTest::newRow("chain of two pages") << j4 << cjk << 2041 << true;
        QTest::newRow("chain, 60000 characters") << j4 << ascii << 60000 << true;
        // past what mdb-export prints (199,999 bytes of UTF-8) and libmdb's
        // default bind size (16,383)
        QTest::newRow("chain, 100000 CJK characters") << j4 << cjk << 100000 << false;
        QTest::newRow("chain, 250000 characters") << j4 << ascii << 250000 << false;
        // The Jet 3 chain cases use accented units, characters that code page 1252 holds in one
        // byte.
        QTest::newRow("jet3 in the row") << j3 << ascii << 1000 << true;
        QTest::newRow("jet3 one long-value row") << j3 << QStringLiteral("é") << 2000 << true;
        QTest::newRow("jet3 chain") << j3 << QStringLiteral("àé") << 50000 << true;
    }

    void longMemos()
    {
        QFETCH(Jet4Writer::Format, format);
        QFETCH(QString, unit);
        QFETCH(int, chars);
        QFETCH(bool, withExport);
        // Rows 1 and 3 hold the same long memo, with a short one between, and row 3 has a null in
        // the column after it.
        TableData table{QStringLiteral("Memos"),
                       {{QStringLiteral("Id"), T::Long}, {QStringLiteral("Body"), T::Memo},
                        {QStringLiteral("After"), T::Text, 10}},
                       {{1, repeat(unit, chars), QStringLiteral("one")},
                        {2, QStringLiteral("short"), QStringLiteral("two")},
                        {3, repeat(unit, chars), QVariant()}}};
        // Every data row writes over the same file name.
        const QString file = path(QStringLiteral("memo.mdb"));
        write(file, {table}, format);
        compareBothWays(file, table, withExport);
    }

    void dates_data()
    {
        QTest::addColumn<double>("raw");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("the day 0") << 0.0 << utc(1899, 12, 30);
        // The fraction of a day is the time: 0.75 is 18:00, and 1.5 is noon on day 1.
        QTest::newRow("day 0, 18:00") << 0.75 << utc(1899, 12, 30, 18);
        QTest::newRow("day 1, noon") << 1.5 << utc(1899, 12, 31, 12);
        QTest::newRow("day -1") << -1.0 << utc(1899, 12, 29);
        // The fraction counts forward from the start of the day whatever the sign, so -1.25 is day
        // -1 at 06:00, not 1899-12-28 18:00.
        QTest::newRow("day -1, the time carries the sign") << -1.25 << utc(1899, 12, 29, 6);
        // Between -1 and 0 the day is 0: -0.5 is noon on 1899-12-30.
        QTest::newRow("minus zero days, noon") << -0.5 << utc(1899, 12, 30, 12);
        QTest::newRow("year 100") << -657434.0 << utc(100, 1, 1);
        QTest::newRow("last second of 9999") << 2958465.0 + 86399.0 / 86400 << utc(9999, 12, 31, 23, 59, 59);
        QTest::newRow("milliseconds kept") << 36526.0 + 45296.789 / 86400 << utc(2000, 1, 1, 12, 34, 56, 789);
        // The missing 1e-10 day is under 9 microseconds, which rounds to whole milliseconds and so
        // to midnight of 2024-03-01.
        QTest::newRow("rounds up into the next day") << 45351.9999999999 << utc(2024, 3, 1);
        // The same rounding with a negative day count: a time of nearly a whole day carries into
        // the following day, 1800-01-02.
        QTest::newRow("before 1900, rounds into the next day") << -36522.9999999999 << utc(1800, 1, 2);
    }

    // Stored date values converted without libmdb, which misdates everything
    // before 1900: the sign and rounding rules at their edges.
    void dates()
    {
        QFETCH(double, raw);
        QFETCH(QDateTime, expected);
        const QString file = path(QStringLiteral("dates.mdb"));
        // A one-column table with one row; the double is given to the writer as the stored value.
        write(file, {{QStringLiteral("D"), {{QStringLiteral("At"), T::DateTime}}, {{raw}}}});
        MdbRowReader r = MdbFile(file).readRows(QStringLiteral("D"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDateTime(), expected);
        // The value must be labelled UTC, not local time.
        QCOMPARE(r.value(0).toDateTime().timeSpec(), Qt::UTC);
    }

    void impossibleDate_data()
    {
        QTest::addColumn<double>("raw");
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("infinite") << HUGE_VAL;
        QTest::newRow("minus infinite") << -HUGE_VAL;
        QTest::newRow("far out") << 1e300;
        // One day past 2,958,465, the last day of 9999 in the dates test.
        QTest::newRow("year 10000") << 2958466.0;
        QTest::newRow("rounds into year 10000") << 2958465.99999999999;
        // A day in year 0, below year 100, which the dates test still accepts.
        QTest::newRow("year 0") << -693594.0;
    }

    // A stored value that is no date is damage, named with its row and
    // column; the rows before it are handed out.
    void impossibleDate()
    {
        QFETCH(double, raw);
        const QString file = path(QStringLiteral("nan.mdb"));
        // The bad value sits between two good rows: the row before it is delivered, and the row
        // after it never is.
        write(file, {{QStringLiteral("D"), {{QStringLiteral("At"), T::DateTime}}, {{1.5}, {raw}, {2.5}}}});
        MdbRowReader r = MdbFile(file).readRows(QStringLiteral("D"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDateTime(), utc(1899, 12, 31, 12));
        try {
            r.next();
            QFAIL("no error");
        } catch (const MdbError& e) {
            QCOMPARE(e.kind(), MdbError::Damaged);
            // Rows are counted from 1 in the message, so the second row is "row 2".
            QVERIFY2(e.text().contains(QStringLiteral("table \"D\", row 2, column \"At\"")), qPrintable(e.text()));
        }
        // After the error the reader stays finished, and no helper process is left running.
        QVERIFY(!r.next());
        QCOMPARE(MdbTools::helpers().size(), 0);
    }

    // A definition longer than a page continues on further pages.
    void manyColumns()
    {
        // Two rows start empty and gain one value per column in the loop.
        TableData table{QStringLiteral("Wide"), {}, {{}, {}}};
        for (int c = 0; c < 200; ++c) {
            // Odd columns are Long, even ones Text of size 8.
            table.columns << Jet4Writer::Column{QStringLiteral("Column number %1").arg(c),
                                               c % 2 ? T::Long : T::Text, 8};
            table.rows[0] << (c % 2 ? QVariant(c * 1000) : QVariant(QStringLiteral("v%1").arg(c)));
            // In the second row, columns not divisible by 3 are null, and the rest hold -c when
            // odd and an empty string when even: c = 3 gives -3, c = 6 gives "", c = 1 gives null.
            table.rows[1] << (c % 3 ? QVariant() : (c % 2 ? QVariant(-c) : QVariant(QString())));
        }
        const QString file = path(QStringLiteral("wide.mdb"));
        write(file, {table});
        QCOMPARE(MdbFile(file).table(QStringLiteral("Wide")).columns().size(), 200);
        compareBothWays(file, table);
    }

    // Names with characters beyond the basic plane (mdbtools shows them as
    // "??"), in a definition that continues over several pages.
    void namesBeyondTheBasicPlane()
    {
        QList<Jet4Writer::Column> columns;
        QVariantList row;
        for (int c = 0; c < 150; ++c) {
            // Each name holds ß, an emoji outside the basic plane and a CJK character; 150 of them
            // make the definition span several pages.
            columns << Jet4Writer::Column{QStringLiteral("Größe 😀 %1 一").arg(c), T::Long};
            row << c;
        }
        const QString name = QStringLiteral("Teile 🚜");
        const QString file = path(QStringLiteral("names-beyond.mdb"));
        write(file, {{name, columns, {row}}});
        const MdbFile f(file);
        QCOMPARE(f.tableNames(), QStringList{name});
        const mdb::MdbTableInfo t = f.table(name);
        QCOMPARE(t.columns().size(), columns.size());
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(t.columns()[c].name, columns[c].name);
        MdbRowReader r = f.readRows(name);
        QVERIFY(r.next());
        // Found with the first letter lowered, emoji and all.
        QCOMPARE(r.value(QStringLiteral("größe 😀 149 一")).toInt(), 149);
    }

    // Large tables keep their page list in separate map pages; tables whose
    // pages interleave share the page range.
    void indirectPageMapsAndInterleavedTables()
    {
        TableData a{QStringLiteral("A"), {{QStringLiteral("N"), T::Long}, {QStringLiteral("S"), T::Text, 40}}, {}};
        TableData b{QStringLiteral("B"), {{QStringLiteral("N"), T::Long}, {QStringLiteral("M"), T::Memo}}, {}};
        const QString file = path(QStringLiteral("maps.mdb"));
        {
            Jet4Writer w(file);
            // Turned on before either table is added.
            w.setIndirectPageMaps(true);
            const int ta = w.addTable(a.name, a.columns);
            const int tb = w.addTable(b.name, b.columns);
            // A gets 3000 rows and B one for every tenth, 300 in all, added alternately so their
            // pages interleave; B's memo grows to 2990 characters.
            for (int i = 0; i < 3000; ++i) {
                a.rows << QVariantList{i, QStringLiteral("row %1 of A").arg(i)};
                w.addRow(ta, a.rows.last());
                if (i % 10 == 0) {
                    b.rows << QVariantList{i, repeat(QStringLiteral("b"), i)};
                    w.addRow(tb, b.rows.last());
                }
            }
            w.finish();
        }
        compareBothWays(file, a);
        compareBothWays(file, b);
    }

    // Rows deleted, and rows that moved to another page when they grew:
    // the reader skips the first and follows the second to where they are.
    // (libmdb 1.0 has the two row flags swapped and gets both wrong.)
    void deletedAndMovedRows()
    {
        const QString file = path(QStringLiteral("moved.mdb"));
        QList<int> live;
        {
            Jet4Writer w(file);
            const int t = w.addTable(QStringLiteral("T"), {{QStringLiteral("N"), T::Long},
                                                           {QStringLiteral("S"), T::Memo}});
            // Of the 600 rows, the 86 with i % 7 == 3 are written deleted and those with i % 7 ==
            // 5 moved; live holds the Ids the reader should yield, in written order.
            for (int i = 0; i < 600; ++i) {
                const QVariantList row{i, repeat(QStringLiteral("s"), i % 50)};
                switch (i % 7) {
                case 3: w.addDeletedRow(t, row); break;
                case 5: w.addMovedRow(t, row); live << i; break;
                default: w.addRow(t, row); live << i; break;
                }
            }
            w.finish();
        }
        const MdbFile f(file);
        // The declared row count leaves out the deleted rows: 600 - 86 = 514.
        QCOMPARE(f.table(QStringLiteral("T")).rowCount(), live.size());
        MdbRowReader r = f.readRows(QStringLiteral("T"));
        QList<int> got;
        while (r.next()) {
            got << r.value(0).toInt();
            // Memo lengths run from 0 to 49, so the moved rows' memos are checked along with their
            // Ids.
            QCOMPARE(r.value(1).toString(), repeat(QStringLiteral("s"), got.last() % 50));
        }
        QCOMPARE(got, live);
    }

    // Jet 3 rows over 256 bytes address their variable values through a jump
    // table.
    void jet3LongRows()
    {
        TableData table{QStringLiteral("Long rows"),
                       {{QStringLiteral("A"), T::Text, 255}, {QStringLiteral("B"), T::Text, 255},
                        {QStringLiteral("N"), T::Long}, {QStringLiteral("C"), T::Text, 255},
                        {QStringLiteral("M"), T::Memo}},
                       {}};
        // Each length gives two rows: one with three texts of that length and a memo four times as
        // long, one with nulls, an empty text and the negated number. At one byte per character,
        // from length 100 up the three texts alone pass 256 bytes, while length 0 stays under.
        for (int len : {0, 100, 200, 250, 255}) {
            // E.g. length 100 repeats "ä100" 25 times.
            const QString s = repeat(QStringLiteral("ä%1").arg(len), len);
            table.rows << QVariantList{s, s, len, s, repeat(QStringLiteral("m"), len * 4)};
            table.rows << QVariantList{QVariant(), s, -len, QString(), QVariant()};
        }
        const QString file = path(QStringLiteral("jet3rows.mdb"));
        write(file, {table}, Jet4Writer::Format::Jet3);
        compareBothWays(file, table);
    }

    // Nulls carry their column's type; yes/no is never null; currency
    // converts like a number.
    void valueTypes()
    {
        const QString file = path(QStringLiteral("nulls.mdb"));
        const TableData table = allTypesTable(false);
        write(file, {table});
        MdbRowReader r = MdbFile(file).readRows(QStringLiteral("All Types"));
        QVERIFY(r.next());
        // Row 1 of allTypesTable has an empty text, which must not read as null.
        QCOMPARE(r.value(QStringLiteral("Name")).isNull(), false); // empty, not null
        QCOMPARE(r.value(QStringLiteral("Name")).toString(), QString(""));
        QVERIFY(r.next());
        // Row 2 is null in every column but Id; each null carries its column's value type, and
        // Flag reads as non-null.
        for (int c = 1; c < r.table().columns().size(); ++c) { // all but the Id
            const MdbColumnInfo& col = r.table().columns()[c];
            QCOMPARE(r.value(c).metaType(), MdbColumnInfo::valueType(col.type));
            QCOMPARE(r.value(c).isNull(), col.type != MdbType::Boolean);
        }
        QVERIFY(r.next());
        const QVariant amount = r.value(QStringLiteral("Amount"));
        QCOMPARE(amount.value<MdbCurrency>().units(), LLONG_MAX);
        QCOMPARE(amount.toString(), QStringLiteral("922337203685477.5807"));
        QCOMPARE(amount.toDouble(), 922337203685477.5807);
        // An index past the last column gives an invalid QVariant rather than an error, unlike an
        // unknown name below.
        QVERIFY(!r.value(99).isValid());
        try {
            r.value(QStringLiteral("No such column"));
            QFAIL("no error");
        } catch (const MdbError& e) {
            QCOMPARE(e.kind(), MdbError::NoSuchColumn);
            // The message names the column, the table and the file.
            QVERIFY(e.text().contains(QStringLiteral("\"No such column\"")));
            QVERIFY(e.text().contains(QStringLiteral("\"All Types\"")));
            QVERIFY(e.text().contains(file));
        }
    }

    void currency_data()
    {
        QTest::addColumn<qlonglong>("units");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        // Units are ten-thousandths, e.g. 1,234,500 units print as 123.4500, always with four
        // decimals.
        QTest::newRow("zero") << 0LL << "0.0000" << 0.0;
        QTest::newRow("smallest step") << 1LL << "0.0001" << 0.0001;
        QTest::newRow("minus smallest step") << -1LL << "-0.0001" << -0.0001;
        QTest::newRow("minus under one") << -9999LL << "-0.9999" << -0.9999;
        QTest::newRow("cents") << 1234500LL << "123.4500" << 123.45;
        QTest::newRow("largest") << LLONG_MAX << "922337203685477.5807" << 922337203685477.5807;
        QTest::newRow("smallest") << LLONG_MIN << "-922337203685477.5808" << -922337203685477.5808;
    }

    void currency()
    {
        QFETCH(qlonglong, units);
        QFETCH(QString, text);
        QFETCH(double, number);
        const MdbCurrency c = MdbCurrency::fromUnits(units);
        QCOMPARE(c.toString(), text);
        QCOMPARE(c.toDouble(), number);
        if (std::fabs(number) < 1e12) // doubles hold these to the unit
            QCOMPARE(MdbCurrency::fromDouble(number), c);
    }

    void currencyRounding()
    {
        // Half a unit goes away from zero on both sides, and 1.23456 rounds from 12345.6 units up
        // to 12346.
        QCOMPARE(MdbCurrency::fromDouble(0.00005).units(), 1);
        QCOMPARE(MdbCurrency::fromDouble(-0.00005).units(), -1);
        QCOMPARE(MdbCurrency::fromDouble(1.23456).units(), 12346);
        QCOMPARE(MdbCurrency::fromDouble(-2.5).units(), -25000);
    }

    // Decimal columns come back exact, scaled by their scale (not their
    // precision: the two sit side by side in the column's description), and
    // GUIDs in the usual form; beside mdb-export and mdb-schema.
    void numericAndGuid()
    {
        // After the type come the size, 0 here, then precision and scale.
        const QList<Jet4Writer::Column> columns = {
            {QStringLiteral("Id"), T::Long},
            {QStringLiteral("Price"), T::Numeric, 0, 18, 2},
            {QStringLiteral("Widest"), T::Numeric, 0, 28, 0},
            {QStringLiteral("Rate"), T::Numeric, 0, 10, 4},
            {QStringLiteral("Fraction"), T::Numeric, 0, 5, 5},
            {QStringLiteral("Key"), T::Guid},
        };
        const QVariant null;
        // Expected texts carry exactly as many decimals as the column's scale, e.g. "-1.0000" at
        // scale 4 and "0.00000" at scale 5, since they are compared as text with
        // MdbDecimal::toString(); row 4 is null but for Id.
        TableData table{QStringLiteral("Decimals"), columns, {
            {1, QStringLiteral("12345.67"), QStringLiteral("9999999999999999999999999999"),
             QStringLiteral("-0.0001"), QStringLiteral("0.12345"),
             QUuid(QStringLiteral("{12345678-9abc-def0-1122-334455667788}"))},
            {2, QStringLiteral("-12345.67"), QStringLiteral("-9999999999999999999999999999"),
             QStringLiteral("123456.7890"), QStringLiteral("0.00000"),
             QUuid(QStringLiteral("{00000000-0000-0000-0000-000000000001}"))},
            {3, QStringLiteral("0.05"), QStringLiteral("0"), QStringLiteral("-1.0000"),
             QStringLiteral("0.00001"), QUuid(QStringLiteral("{ffffffff-ffff-ffff-ffff-ffffffffffff}"))},
            {4, null, null, null, null, null},
        }};
        const QString file = path(QStringLiteral("decimal.mdb"));
        write(file, {table});
        compareBothWays(file, table);

        const MdbFile f(file);
        const auto schema = MdbTools::schemaColumns(file, table.name);
        const QList<MdbColumnInfo> info = f.table(table.name).columns();
        // Columns 1 to 4 are the decimals: precision and scale must come back in their own places
        // and match mdb-schema's "Numeric (p, s)".
        for (int c = 1; c <= 4; ++c) {
            QCOMPARE(info[c].type, MdbType::Numeric);
            QCOMPARE(info[c].precision, columns[c].precision);
            QCOMPARE(info[c].scale, columns[c].scale);
            QCOMPARE(schema[c].second, QStringLiteral("Numeric (%1, %2)").arg(columns[c].precision).arg(columns[c].scale));
        }
        QCOMPARE(info[5].type, MdbType::Guid);

        MdbRowReader r = f.readRows(table.name);
        QVERIFY(r.next());
        const QVariant price = r.value(QStringLiteral("Price"));
        QCOMPARE(price.metaType(), QMetaType::fromType<MdbDecimal>());
        QCOMPARE(price.toDouble(), 12345.67);
        QCOMPARE(price.toString(), QStringLiteral("12345.67"));
        // Twenty-eight nines come out as the double 1e28.
        QCOMPARE(r.value(QStringLiteral("Widest")).toDouble(), 1e28);
        QCOMPARE(r.value(QStringLiteral("Key")).toString(), QStringLiteral("{12345678-9ABC-DEF0-1122-334455667788}"));
        // The text form parses back to the GUID written, so only the letter case differs.
        QCOMPARE(QUuid(r.value(QStringLiteral("Key")).toString()), table.rows[0][5].toUuid());
        QVERIFY(r.next());
        QCOMPARE(r.value(QStringLiteral("Price")).toDouble(), -12345.67);
        QVERIFY(r.next());
        QVERIFY(r.next());
        // A null decimal keeps the MdbDecimal type.
        QCOMPARE(r.value(QStringLiteral("Price")).metaType(), QMetaType::fromType<MdbDecimal>());
        QVERIFY(r.value(QStringLiteral("Price")).isNull());
        QVERIFY(!r.next());
    }

    // Several readers at once on one file, one closed early with rows
    // unread: each stream stays its own and no helper is left behind.
    void readersAtOnce()
    {
        TableData a{QStringLiteral("A"), {{QStringLiteral("N"), T::Long}}, {}};
        TableData b{QStringLiteral("B"), {{QStringLiteral("S"), T::Text, 20}}, {}};
        for (int i = 0; i < 20000; ++i) {
            a.rows << QVariantList{i};
            b.rows << QVariantList{QStringLiteral("b%1").arg(i)};
        }
        const QString file = path(QStringLiteral("two.mdb"));
        write(file, {a, b});
        const MdbFile f(file);
        // Three readers on one MdbFile at once: two kept, one dropped after two rows.
        MdbRowReader ra = f.readRows(QStringLiteral("A"));
        MdbRowReader rb = f.readRows(QStringLiteral("B"));
        {
            MdbRowReader early = f.readRows(QStringLiteral("A"));
            QVERIFY(early.next());
            QVERIFY(early.next());
        } // destroyed with most of the table unread
        for (int i = 0; i < 20000; ++i) {
            QVERIFY(ra.next());
            QVERIFY(rb.next());
            QCOMPARE(ra.value(0).toInt(), i);
            QCOMPARE(rb.value(0).toString(), QStringLiteral("b%1").arg(i));
            // B is closed right after its row 100 is checked, and the loop stops after that row
            // for both readers.
            if (i == 100)
                rb.close();
            if (i >= 100)
                break;
        }
        // A closed reader gives no more rows.
        QVERIFY(!rb.next());
        // The reader moved into carries on where ra stopped, at row 101.
        MdbRowReader moved = std::move(ra);
        QVERIFY(moved.next());
        QCOMPARE(moved.value(0).toInt(), 101);
        moved.close();
        QVERIFY(!moved.next());
        // With early destroyed, rb and moved closed and ra moved from, no helper process remains.
        QCOMPARE(MdbTools::helpers().size(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_MdbRoundTrip)
#include "tst_MdbRoundTrip.moc"
