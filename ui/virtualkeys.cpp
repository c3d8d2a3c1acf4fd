// SPDX-License-Identifier: MIT
// virtualkeys.cpp: Qt keys, Cyrillic letters and X keycodes to Windows virtual keys.
#include "virtualkeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <array>
#include <utility>

namespace {

// Virtual keys that are no letter or digit.
constexpr int VkBack = 0x08, VkTab = 0x09, VkReturn = 0x0D, VkShift = 0x10, VkControl = 0x11, VkMenu = 0x12,
              VkPause = 0x13, VkCapital = 0x14, VkEscape = 0x1B, VkSpace = 0x20, VkPrior = 0x21, VkNext = 0x22,
              VkEnd = 0x23, VkHome = 0x24, VkLeft = 0x25, VkUp = 0x26, VkRight = 0x27, VkDown = 0x28,
              VkInsert = 0x2D, VkDelete = 0x2E, VkNumpad0 = 0x60, VkMultiply = 0x6A, VkAdd = 0x6B,
              VkSeparator = 0x6C, VkSubtract = 0x6D, VkDecimal = 0x6E, VkDivide = 0x6F, VkF1 = 0x70;
// The punctuation keys, named by what a US keyboard prints on them.
constexpr int VkSemicolon = 0xBA, VkEquals = 0xBB, VkComma = 0xBC, VkMinus = 0xBD, VkPeriod = 0xBE,
              VkSlash = 0xBF, VkGrave = 0xC0, VkBracketLeft = 0xDB, VkBackslash = 0xDC, VkBracketRight = 0xDD,
              VkApostrophe = 0xDE, VkOem102 = 0xE2;

// The Russian layout's capitals in Unicode order from А (U+0410) to Я, each
// as the virtual key of the key that carries it.
constexpr int CyrillicCapitalA = 0x410;
constexpr int CyrillicCapitalYo = 0x401;
constexpr std::array<int, 32> cyrillicKeys = {
    'F', VkComma, 'D', 'U', 'L', 'T', VkSemicolon, 'P',         // А Б В Г Д Е Ж З
    'B', 'Q', 'R', 'K', 'V', 'Y', 'J', 'G',                     // И Й К Л М Н О П
    'H', 'C', 'N', 'E', 'A', VkBracketLeft, 'W', 'X',           // Р С Т У Ф Х Ц Ч
    'I', 'O', VkBracketRight, 'S', 'M', VkApostrophe, VkPeriod, // Ш Щ Ъ Ы Ь Э Ю
    'Z',                                                        // Я
};

// The main block's printable keys by X keycode (evdev code + 8).
constexpr std::array<std::pair<quint32, int>, 49> physicalKeys = {{
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'}, {18, '9'}, {19, '0'},
    {20, VkMinus}, {21, VkEquals},
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'}, {32, 'O'}, {33, 'P'},
    {34, VkBracketLeft}, {35, VkBracketRight},
    {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'},
    {47, VkSemicolon}, {48, VkApostrophe}, {49, VkGrave}, {51, VkBackslash},
    {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
    {59, VkComma}, {60, VkPeriod}, {61, VkSlash}, {65, VkSpace}, {94, VkOem102},
}};

// US-layout punctuation, unshifted and shifted, by the key that carries it.
constexpr std::array<std::pair<int, int>, 32> punctuationKeys = {{
    {Qt::Key_Semicolon, VkSemicolon}, {Qt::Key_Colon, VkSemicolon},
    {Qt::Key_Equal, VkEquals}, {Qt::Key_Plus, VkEquals},
    {Qt::Key_Comma, VkComma}, {Qt::Key_Less, VkComma},
    {Qt::Key_Minus, VkMinus}, {Qt::Key_Underscore, VkMinus},
    {Qt::Key_Period, VkPeriod}, {Qt::Key_Greater, VkPeriod},
    {Qt::Key_Slash, VkSlash}, {Qt::Key_Question, VkSlash},
    {Qt::Key_QuoteLeft, VkGrave}, {Qt::Key_AsciiTilde, VkGrave},
    {Qt::Key_BracketLeft, VkBracketLeft}, {Qt::Key_BraceLeft, VkBracketLeft},
    {Qt::Key_Backslash, VkBackslash}, {Qt::Key_Bar, VkBackslash},
    {Qt::Key_BracketRight, VkBracketRight}, {Qt::Key_BraceRight, VkBracketRight},
    {Qt::Key_Apostrophe, VkApostrophe}, {Qt::Key_QuoteDbl, VkApostrophe},
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
}};

constexpr std::array<std::pair<int, int>, 25> otherKeys = {{
    {Qt::Key_Space, VkSpace}, {Qt::Key_Backspace, VkBack}, {Qt::Key_Tab, VkTab}, {Qt::Key_Backtab, VkTab},
    {Qt::Key_Return, VkReturn}, {Qt::Key_Enter, VkReturn}, {Qt::Key_Escape, VkEscape},
    {Qt::Key_Shift, VkShift}, {Qt::Key_Control, VkControl}, {Qt::Key_Alt, VkMenu},
    {Qt::Key_Pause, VkPause}, {Qt::Key_CapsLock, VkCapital},
    {Qt::Key_PageUp, VkPrior}, {Qt::Key_PageDown, VkNext}, {Qt::Key_End, VkEnd}, {Qt::Key_Home, VkHome},
    {Qt::Key_Left, VkLeft}, {Qt::Key_Up, VkUp}, {Qt::Key_Right, VkRight}, {Qt::Key_Down, VkDown},
    {Qt::Key_Insert, VkInsert}, {Qt::Key_Delete, VkDelete},
    {Qt::Key_Clear, 0x0C}, {Qt::Key_Print, 0x2C}, {Qt::Key_Menu, 0x5D},
}};

// The number pad keeps codes of its own, so its "." or "," is never the key of Ю or Б.
constexpr std::array<std::pair<int, int>, 7> keypadKeys = {{
    {Qt::Key_Asterisk, VkMultiply}, {Qt::Key_Plus, VkAdd}, {Qt::Key_Comma, VkSeparator},
    {Qt::Key_Minus, VkSubtract}, {Qt::Key_Period, VkDecimal}, {Qt::Key_Slash, VkDivide},
    {Qt::Key_Enter, VkReturn},
}};

template <typename Table, typename Key>
int lookUp(const Table& table, Key key)
{
    for (const auto& [from, to] : table)
        if (from == key)
            return to;
    return 0;
}

bool isCyrillicCapital(int key)
{
    return key == CyrillicCapitalYo || (key >= CyrillicCapitalA && key < CyrillicCapitalA + 32);
}

int cyrillicKey(int key)
{
    return key == CyrillicCapitalYo ? VkGrave : cyrillicKeys[static_cast<std::size_t>(key - CyrillicCapitalA)];
}

} // namespace

int windowsVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, quint32 keycode)
{
    // An input method may deliver a letter with no key code: the text then says which.
    if ((qtKey == 0 || qtKey == Qt::Key_unknown) && text.size() == 1)
        qtKey = text.at(0).toUpper().unicode();

    if (isCyrillicCapital(qtKey))
        return cyrillicKey(qtKey);
    if (const int physical = lookUp(physicalKeys, keycode))
        return physical;
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return VkNumpad0 + (qtKey - Qt::Key_0);
        if (const int keypad = lookUp(keypadKeys, qtKey))
            return keypad;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // the virtual keys of letters and digits are their ASCII capitals
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VkF1 + (qtKey - Qt::Key_F1);
    if (const int punctuation = lookUp(punctuationKeys, qtKey))
        return punctuation;
    return lookUp(otherKeys, qtKey);
}

int windowsVirtualKey(const QKeyEvent& event)
{
    const QString platform = QGuiApplication::platformName();
    const bool xKeycodes = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    return windowsVirtualKey(event.key(), event.modifiers(), event.text(), xKeycodes ? event.nativeScanCode() : 0);
}
