// A started headless kit with the buttons, the system sounds and a temporary
// working folder, for tests of windows, gauges and sprite sets.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/sound.h"
#include "support/headless_fixture.h"
#include "support/test_dirs.h"

class WidgetTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One input poll with exactly these buttons down (default key bindings).
    void Poll(std::initializer_list<int> buttons);
    // The effect keys played since the last call, in the order asked for.
    std::vector<std::string> Sounds();
    // The logged calls of one operation since the log was last cleared.
    std::vector<kit::headless::Call> Calls(const std::string& op);
    // Writes a w x h PNG below the working folder.
    void WriteImage(const std::string& path, int w, int h);

    ScopedTempDir dir;
};
