// SPDX-License-Identifier: MIT
// sanitizers.h: which sanitizer, if any, the build runs under.
#pragma once

// GCC says so by macros, clang by __has_feature.
#if defined(__has_feature)
#define ZORVANTA_HAS_FEATURE(feature) __has_feature(feature)
#else
#define ZORVANTA_HAS_FEATURE(feature) 0
#endif

#if defined(__SANITIZE_ADDRESS__) || ZORVANTA_HAS_FEATURE(address_sanitizer)
#define ZORVANTA_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__) || ZORVANTA_HAS_FEATURE(thread_sanitizer)
#define ZORVANTA_THREAD_SANITIZER 1
#endif
