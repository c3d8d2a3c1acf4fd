// SPDX-License-Identifier: MIT
// check.h: how the fuzz targets report a failed check.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zorvanta::fuzz {

// Prints what failed, with the word's bytes in hex, and aborts so that
// libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what, std::string_view word = {})
{
    std::fprintf(stderr, "check failed: %s", what);
    if (!word.empty()) {
        std::fprintf(stderr, " (");
        for (const char c : word)
            std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
        std::fprintf(stderr, " )");
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

} // namespace zorvanta::fuzz
