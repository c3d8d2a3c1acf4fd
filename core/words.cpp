// SPDX-License-Identifier: MIT
// words.cpp: the progress rule shared by every stage.
#include "words.h"

#include <cassert>
#include <cmath>

namespace zorvanta {

int Percentage(std::int64_t done, std::int64_t all)
{
    assert(all > 0);
    // long double carries the 64-bit significand the figures are defined in;
    // nearbyintl rounds to nearest with ties to even in the default mode.
    const long double quotient = static_cast<long double>(done) / static_cast<long double>(all);
    return static_cast<int>(std::nearbyintl(quotient * 100.0L));
}

} // namespace zorvanta
