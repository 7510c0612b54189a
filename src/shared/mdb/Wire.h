#pragma once
#include <cstdint>

// The stream xwmdbread writes to the library (file descriptor 3). Both ends
// are the same build on the same machine, so numbers travel in host order.
//
//   'H' u8 jetVersion                      first message
//   'T' str name, u32 rowCount, u16 n,     one table; a damaged definition has
//       n x (str name, u8 jetType, u16 size,   a non-empty problem
//            u8 precision, u8 scale),
//       str problem
//   'R' per column: u8 present, then if present the value by type:
//       bool/byte u8, int i16, long i32, single f32, double f64,
//       currency i64 (1/10000), datetime f64 (raw),
//       numeric u8 negative + u64 high + u64 low (unscaled),
//       text/memo/guid u32 n + n UTF-16 code units, binary/ole u32 n + n bytes
//   'E' u8 ErrorKind, str message          the helper gives up
//   'Z'                                    all sent
// str = u32 byte count + UTF-8.
namespace mdb::wire {

constexpr int dataFd = 3;

enum Tag : char {
    Hello = 'H',
    Table = 'T',
    Row = 'R',
    Error = 'E',
    End = 'Z',
};

enum class ErrorKind : std::uint8_t {
    NotADatabase = 1,
    Damaged = 2,
    NoSuchTable = 3,
    CannotOpen = 4,
    Usage = 5,
};

// Column type codes as the file stores them.
enum JetType : std::uint8_t {
    Bool = 0x01,
    Byte = 0x02,
    Int = 0x03,
    Long = 0x04,
    Money = 0x05,
    Float = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C,
    Guid = 0x0F,
    Numeric = 0x10,
    Complex = 0x12,
};

// Exit codes of the helper besides 0.
constexpr int exitReported = 2; // an 'E' message was sent
constexpr int exitUsage = 3;

} // namespace mdb::wire
