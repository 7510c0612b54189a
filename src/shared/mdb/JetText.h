#pragma once
#include <cstddef>
#include <string>

namespace mdb::jettext {

// Text as a Jet 4 file stores it: UTF-16LE, or "compressed" when it starts
// with FF FE. In compressed text every 00 byte switches between one byte per
// character (U+0001..U+00FF) and two; readers of the format treat a 00 byte
// as a switch even in two-byte mode, and so does this.
std::u16string decodeJet4(const unsigned char* data, std::size_t size);

} // namespace mdb::jettext
