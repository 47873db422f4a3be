// SPDX-License-Identifier: MIT
// A pattern that few names match is solved at once. A test of how a long
// search shows its progress, leaves the window working and stops needs one
// that takes its time: while this lives, every new matcher seeks page by
// page, as any pattern many names match is sought.
#pragma once

#include "engine/name_pattern.h"

namespace ludrin::testing {

class ScopedPatternScanning {
  public:
    ScopedPatternScanning() { SetPatternSolving(false); }
    ~ScopedPatternScanning() { SetPatternSolving(true); }
    ScopedPatternScanning(const ScopedPatternScanning&) = delete;
    ScopedPatternScanning& operator=(const ScopedPatternScanning&) = delete;
};

}  // namespace ludrin::testing
