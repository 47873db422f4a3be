// SPDX-License-Identifier: MIT
// Qt Test's waits for what must come, given one patience: a guard against a
// hang, far longer than any machine takes (a loaded two-core machine, a
// sanitizer build), so that no verdict depends on how fast the machine is.
// QTRY_VERIFY and QTRY_COMPARE give up after five seconds of their own.
// Include it after <QTest>.
#pragma once
#include <QTest>

namespace ludrin::testing {
inline constexpr int kPatienceMs = 120000;
}  // namespace ludrin::testing

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::ludrin::testing::kPatienceMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) \
    QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::ludrin::testing::kPatienceMs)
