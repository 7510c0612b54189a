#pragma once
#include <QByteArray>
#include <QString>
#include <cstring>

namespace mdb {

class HelperProcess;

// The library's side of the stream (Wire.h): typed reads over a buffer that
// is refilled from the helper as needed.
class WireReader
{
public:
    // Thrown when the stream stops before the helper said it was done.
    struct Stopped
    {
        bool timedOut;
    };
    // Thrown when the bytes make no sense.
    struct Garbled
    {
    };

    explicit WireReader(HelperProcess& process);

    quint8 u8() { return get<quint8>(); }
    qint16 i16() { return get<qint16>(); }
    quint16 u16() { return get<quint16>(); }
    qint32 i32() { return get<qint32>(); }
    quint32 u32() { return get<quint32>(); }
    qint64 i64() { return get<qint64>(); }
    quint64 u64() { return get<quint64>(); }
    float f32() { return get<float>(); }
    double f64() { return get<double>(); }
    QString str();
    QString utf16();
    QByteArray bytes();

private:
    template<typename T> T get()
    {
        need(sizeof(T));
        T v;
        std::memcpy(&v, m_buf.constData() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return v;
    }
    void need(qsizetype n);
    quint32 length();

    HelperProcess& m_process;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
};

} // namespace mdb
