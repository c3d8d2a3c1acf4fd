// SPDX-License-Identifier: MIT
// wordtext.h: trimming and upper-casing of a word the user typed, byte by byte.
#pragma once

#include <string_view>

#include "words.h"

namespace zorvanta {

// Drops the leading and trailing bytes up to 0x20: spaces and control characters.
Word trimmed(std::string_view text);

// Latin a-z to A-Z, Cyrillic а-я to А-Я and ё to Ё; every other byte stays.
// Cyrillic counts too: the board holds only capitals, so a word typed in small
// letters would otherwise never match anything.
Word upperCase(std::string_view text);

} // namespace zorvanta
