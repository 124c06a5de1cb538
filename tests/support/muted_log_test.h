// MutedLogTest: a fixture for tests that read back what was logged: the console stays quiet and
// every test starts with an empty log.
#pragma once

#include <gtest/gtest.h>

#include "engine/log.h"

namespace test_support {

class MutedLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::set_stderr_enabled(false);
        engine::Log::clear_recent();
    }
    void TearDown() override { engine::Log::set_stderr_enabled(true); }
};

}  // namespace test_support
