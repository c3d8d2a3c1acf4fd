// SPDX-License-Identifier: MIT
// wordtext.h: trimming and upper-casing of a word the user typed, byte by byte.
#pragma once

#include <string_view>

#include "words.h"

namespace zorvanta {

// Drops the leading and trailing bytes up to 0x20: spaces and control characters.
Word trimmed(std::string_view text);

// Latin a-z to A-Z, Cyrillic а-я to А-Я, and ё and Ё to Е; every other byte
// stays. The board holds only capitals and the word list writes Е for Ё, so a
// word typed otherwise would never match anything.
Word upperCase(std::string_view text);

} // namespace zorvanta
