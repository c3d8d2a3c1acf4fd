// SPDX-License-Identifier: MIT
// cp1251.h: writing Windows-1251 test words as readable UTF-8 literals.
#pragma once

#include <string>
#include <string_view>

namespace zorvanta::test {

// Converts the Cyrillic letters А..Я, а..я, Ё and ё of a UTF-8 literal to
// Windows-1251; ASCII passes through. Enough for test fixtures, nothing more.
inline std::string cp(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            continue;
        }
        const auto b2 = static_cast<unsigned char>(utf8[++i]);
        const unsigned code = ((b & 0x1Fu) << 6) | (b2 & 0x3Fu);
        if (code >= 0x410 && code <= 0x44F)
            out.push_back(static_cast<char>(code - 0x410 + 0xC0));
        else if (code == 0x401)
            out.push_back(static_cast<char>(0xA8));
        else if (code == 0x451)
            out.push_back(static_cast<char>(0xB8));
        else
            out.push_back('?');
    }
    return out;
}

} // namespace zorvanta::test
