// Whether this build runs under AddressSanitizer: set by the compiler
// (__SANITIZE_ADDRESS__ in gcc, __has_feature in clang) or by the build
// (PENDULUM_SANITIZED, which scripts/ci-asan.sh defines). A test that cannot
// work there skips itself with GTEST_SKIP and says why.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PENDULUM_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(PENDULUM_SANITIZED)
#define PENDULUM_ADDRESS_SANITIZER 1
#endif

#if defined(PENDULUM_ADDRESS_SANITIZER)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
