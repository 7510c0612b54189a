#pragma once
#include "Wire.h"
#include <cstdint>
#include <string>
#include <vector>

namespace mdb::wire {

// Buffered writer of the helper's side of the stream. A failed write means
// the library stopped listening; the helper then just ends.
class WireWriter
{
public:
    explicit WireWriter(int fd);
    ~WireWriter();
    WireWriter(const WireWriter&) = delete;
    WireWriter& operator=(const WireWriter&) = delete;

    void tag(Tag t) { u8(static_cast<std::uint8_t>(t)); }
    void u8(std::uint8_t v) { put(&v, 1); }
    void i16(std::int16_t v) { put(&v, 2); }
    void u16(std::uint16_t v) { put(&v, 2); }
    void i32(std::int32_t v) { put(&v, 4); }
    void u32(std::uint32_t v) { put(&v, 4); }
    void i64(std::int64_t v) { put(&v, 8); }
    void u64(std::uint64_t v) { put(&v, 8); }
    void f32(float v) { put(&v, 4); }
    void f64(double v) { put(&v, 8); }
    void str(const std::string& utf8);
    void utf16(const char16_t* units, std::size_t count);
    void bytes(const void* data, std::size_t count);
    void flush();

    // A record reaches the reader whole or not at all: until commit() it is
    // kept back, and rollback() drops it (the helper found damage half way).
    void begin();
    void commit();
    void rollback();

private:
    void put(const void* data, std::size_t n);

    int m_fd;
    std::vector<char> m_buf;
    std::size_t m_used = 0;
    std::size_t m_recordStart = noRecord;
    static constexpr std::size_t noRecord = ~std::size_t(0);
};

} // namespace mdb::wire
