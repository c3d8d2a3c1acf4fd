// SPDX-License-Identifier: MIT
// cp1251text.h: the one place where Qt text and core bytes meet.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// Core bytes (Windows-1251) to window text.
QString fromCp1251(std::string_view bytes);

// Window text to core bytes; nothing when a character has no Windows-1251 code.
std::optional<std::string> toCp1251(const QString& text);
