/*
 * Streams one table's rows from a helper session started with "rows", the path and the table name.
 * The constructor expects the table definition as the first message, refuses a damaged one, and
 * records each column's type, scale and typed null. Each call to next() then reads one tag,
 * decodes a row into a value list reused across rows, and finishes on the end tag. Any exception
 * in next() stops the helper and marks the reader done, so later calls return false.
 */
#include "MdbRowReader.h"
#include "HelperSession.h"
#include "JetDate.h"
#include "MdbCurrency.h"
#include "MdbDecimal.h"
#include "MdbError.h"
#include "Wire.h"

namespace mdb {

struct MdbRowReader::Private
{
    Private(const QString& file, const QStringList& args) : fileName(file), session(file, args) {}

    QString fileName;
    HelperSession session;
    MdbTableInfo table;
    QList<MdbType> types;
    QList<int> scales;
    QVariantList nulls; // one typed null per column
    QVariantList values;
    qint64 rows = 0;
    bool done = false;

    void readRow();
};

MdbRowReader::MdbRowReader(const QString& fileName, const QString& path, const QString& table)
{
    MdbCurrency::registerConverters();
    MdbDecimal::registerConverters();
    d = std::make_unique<Private>(fileName, QStringList{QStringLiteral("rows"), path, table});
    if (d->session.nextTag() != wire::Table)
        d->session.streamFailed(false, true);
    QString problem;
    d->table = d->session.readTable(problem);
    if (!problem.isEmpty()) {
        d->session.stop();
        throw MdbError(MdbError::Damaged, fileName,
                       QStringLiteral("table \"%1\": %2").arg(d->table.name(), problem));
    }
    for (const MdbColumnInfo& c : d->table.columns()) {
        d->types << c.type;
        d->scales << c.scale;
        // The typed null keeps the column's QVariant type, so a null currency still reports
        // MdbCurrency.
        d->nulls << QVariant(MdbColumnInfo::valueType(c.type));
    }
}

MdbRowReader::~MdbRowReader() = default;
MdbRowReader::MdbRowReader(MdbRowReader&&) noexcept = default;
MdbRowReader& MdbRowReader::operator=(MdbRowReader&&) noexcept = default;

const MdbTableInfo& MdbRowReader::table() const
{
    return d->table;
}

void MdbRowReader::Private::readRow()
{
    WireReader& w = session.wire();
    const qsizetype n = types.size();
    // Sizes the list on the first row and after a clear; later rows overwrite it in place.
    if (values.size() != n)
        values = nulls;
    for (qsizetype i = 0; i < n; ++i) {
        // Each value starts with a presence byte; zero means null and no value bytes follow.
        if (!w.u8()) {
            values[i] = nulls[i];
            continue;
        }
        switch (types[i]) {
        case MdbType::Boolean: values[i] = QVariant(w.u8() != 0); break;
        case MdbType::Byte: values[i] = QVariant(int(w.u8())); break;
        case MdbType::Integer: values[i] = QVariant(int(w.i16())); break;
        case MdbType::Long: values[i] = QVariant(int(w.i32())); break;
        case MdbType::Currency:
            values[i] = QVariant::fromValue(MdbCurrency::fromUnits(w.i64()));
            break;
        case MdbType::Single: values[i] = QVariant(w.f32()); break;
        case MdbType::Double: values[i] = QVariant(w.f64()); break;
        case MdbType::Numeric: {
            // Sign and high half are read in their own statements so the stream order sign, high,
            // low holds; the evaluation order of a call's arguments is unspecified.
            const bool negative = w.u8() != 0;
            const quint64 high = w.u64();
            values[i] = QVariant::fromValue(MdbDecimal::fromParts(negative, high, w.u64(), scales[i]));
            break;
        }
        case MdbType::DateTime: {
            const double raw = w.f64();
            const QDateTime at = jetdate::toDateTime(raw);
            if (!at.isValid())
                throw MdbError(MdbError::Damaged, fileName,
                               QStringLiteral("table \"%1\", row %2, column \"%3\": the stored date %4 "
                                              "is not a date of the years 1 to 9999")
                                   .arg(table.name())
                                   .arg(rows + 1)
                                   .arg(table.columns().at(i).name)
                                   .arg(raw));
            values[i] = QVariant(at);
            break;
        }
        case MdbType::Text:
        case MdbType::Memo:
        case MdbType::Guid: values[i] = QVariant(w.utf16()); break;
        case MdbType::Ole:
        case MdbType::Binary:
        case MdbType::Other: values[i] = QVariant(w.bytes()); break;
        }
    }
}

bool MdbRowReader::next()
{
    // A moved-from reader has no Private and reads as finished.
    if (!d || d->done)
        return false;
    try {
        const char tag = d->session.nextTag();
        if (tag == wire::Row) {
            try {
                d->readRow();
            } catch (const WireReader::Stopped& s) {
                d->session.streamFailed(s.timedOut, false);
            } catch (const WireReader::Garbled&) {
                d->session.streamFailed(false, true);
            }
            ++d->rows;
            return true;
        }
        // Any tag other than a row or the end counts as a garbled stream.
        if (tag != wire::End)
            d->session.streamFailed(false, true);
        d->session.end();
    } catch (...) {
        d->session.stop();
        d->done = true;
        d->values.clear();
        throw;
    }
    d->done = true;
    d->values.clear();
    return false;
}

const QVariantList& MdbRowReader::values() const
{
    return d->values;
}

QVariant MdbRowReader::value(int column) const
{
    // After the last row the list is empty, so every position gives an invalid QVariant.
    return column >= 0 && column < d->values.size() ? d->values.at(column) : QVariant();
}

int MdbRowReader::columnIndex(const QString& column) const
{
    const int i = d->table.columnIndex(column);
    if (i < 0)
        throw MdbError(MdbError::NoSuchColumn, d->fileName, column, d->table.name());
    return i;
}

QVariant MdbRowReader::value(const QString& column) const
{
    return value(columnIndex(column));
}

qint64 MdbRowReader::rowsRead() const
{
    return d->rows;
}

void MdbRowReader::close()
{
    if (d && !d->done) {
        d->session.stop();
        d->done = true;
        d->values.clear();
    }
}

} // namespace mdb
