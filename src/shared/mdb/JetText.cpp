/*
 * Decodes Jet 4 text to UTF-16: two-byte units unless it starts with FF FE, after which each zero
 * byte toggles between one-byte and two-byte characters.
 */
#include "JetText.h"

namespace mdb::jettext {

std::u16string decodeJet4(const unsigned char* data, std::size_t size)
{
    std::u16string s;
    if (size < 2 || data[0] != 0xFF || data[1] != 0xFE) {
        const std::size_t units = size / 2; // an odd last byte is no character
        s.resize(units);
        for (std::size_t i = 0; i < units; ++i)
            s[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        return s;
    }
    s.reserve(size);
    bool compressed = true;
    std::size_t i = 2;
    while (i < size) {
        if (data[i] == 0) {
            compressed = !compressed;
            ++i;
        } else if (compressed) {
            s.push_back(static_cast<char16_t>(data[i]));
            ++i;
        } else if (i + 1 < size) {
            s.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
            i += 2;
        } else {
            // A lone trailing byte in two-byte mode is dropped.
            break;
        }
    }
    return s;
}

} // namespace mdb::jettext
