// SPDX-License-Identifier: MIT
// test_wordtext.cpp: trimming and upper-casing a typed word.
#include <gtest/gtest.h>

#include "cp1251.h"
#include "wordtext.h"

namespace zorvanta {
namespace {

using test::cp;

TEST(Trimmed, DropsSpacesAndControlBytesAtBothEndsOnly)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {" \t\r\n\x01 ", ""},
        {cp("  КОТ  "), cp("КОТ")},
        {cp("\tКОТ\r\n"), cp("КОТ")},
        {cp(" А Б "), cp("А Б")},
        {"\xA0" "x\xA0", "\xA0" "x\xA0"}, // a no-break space is above 0x20
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(trimmed(c.in), c.out);
    }
}

TEST(UpperCase, LatinAndCyrillicSmallLettersOnly)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"cat", "CAT"},
        {"azAZ09-_{}`@[", "AZAZ09-_{}`@["}, // the bytes just past a and z stay
        {cp("кот"), cp("КОТ")},
        {cp("абвгдежзийклмнопрстуфхцчшщъыьэюя"), cp("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")},
        {cp("ёж"), cp("ЕЖ")}, // the word list writes Е for Ё
        {cp("ЁЛОЧКА"), cp("ЕЛОЧКА")},
        {cp("КоТ"), cp("КОТ")},
        {"\xA2\xB3\xBA\xBF\xDF", "\xA2\xB3\xBA\xBF\xDF"}, // other small letters and capitals stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(upperCase(c.in), c.out);
    }
}

} // namespace
} // namespace zorvanta
