// A started kit on the headless back end, for tests of the game logic.
#pragma once

#include <gtest/gtest.h>

#include "core/trig.h"
#include "kit/headless/headless.h"

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit_ = &kit::headless::Install();
        ASSERT_EQ(kit::Init(), 0);
        kit::SeedRandom(1);
        InitTrigTables();
    }
    void TearDown() override { kit::End(); }

    kit::headless::HeadlessBackend& kit() { return *kit_; }

private:
    kit::headless::HeadlessBackend* kit_ = nullptr;
};
