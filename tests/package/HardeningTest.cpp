// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

// Optimised builds of our own code carry Debian's hardening flags
// (cmake/Hardening.cmake). FORTIFY leaves no mark in a binary whose checked
// calls are all proven safe at compile time, so this sees it at work: a copy
// longer than its buffer, the length known only at run time, is stopped
// before it overwrites what follows.

#if defined(_FORTIFY_SOURCE) && _FORTIFY_SOURCE >= 2 && defined(__OPTIMIZE__)
#define QUADRIVEL_FORTIFY_ACTIVE 1
#else
#define QUADRIVEL_FORTIFY_ACTIVE 0
#endif

namespace {

#if QUADRIVEL_FORTIFY_ACTIVE
volatile std::size_t copyLength = 16;
volatile char kept = 0;

void copyPastTheBuffer() {
    const char source[32] = "sixteen or more characters";
    char buffer[8];
    std::memcpy(buffer, source, copyLength);
    kept = buffer[0];
}
#endif

TEST(Hardening, FortifiedCopyStopsAtTheEndOfItsBuffer) {
#if QUADRIVEL_FORTIFY_ACTIVE
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(copyPastTheBuffer(), "buffer overflow detected");
#elif QUADRIVEL_FORTIFIED
    FAIL() << "an optimised build with QUADRIVEL_HARDENING compiled this without FORTIFY";
#else
    GTEST_SKIP() << "built without FORTIFY (unoptimised or sanitized build)";
#endif
}

} // namespace
