// Checks shared by the end-to-end suites.
#pragma once

#include "tests/ui/driver.h"

#include <gtest/gtest.h>

// The run ended through its own steps, every one of them ran, and WinMain gave 0.
inline void expectCleanEnd(const Session& s) {
    EXPECT_FALSE(s.timedOut) << "the dialog had to be closed by the test's watchdog";
    EXPECT_EQ(s.stepsRun, s.steps.size());
    EXPECT_EQ(s.result, 0);
}
