// The limits on a script call as Script.tsv sets them: only 0 turns one off.
// A negative limit is a data error naming its row; a positive one too small
// to count is the smallest limit there is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "core/script_call_limit.h"
#include "core/script_limit_settings.h"
#include "core/setting_tables.h"
#include "support/test_dirs.h"

namespace {

using ::testing::HasSubstr;

class ScriptLimitSettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetScriptCallLimit(instructionsBefore_);
        GetSettingTables().clear();
    }

    void Load(const std::string& instructions, const std::string& seconds) {
        dir_.Write("data/setting/Script.tsv",
                   "/ the limits\nCallInstructionLimit\t" + instructions + "\nCallSecondsLimit\t" + seconds + "\n");
        LoadSettingTable(kSettingDirectory, "Script.tsv");
    }

    ScopedTempDir dir_;
    int64_t instructionsBefore_ = GetScriptCallLimit();
};

TEST_F(ScriptLimitSettingsTest, InstructionsAreCountedWhole) {
    const std::pair<const char*, int64_t> cases[] = {
        {"0", 0}, {"250", 250}, {"0.25", 1}, {"1e-30", 1}, {"1e30", INT64_C(1) << 62}};
    for (const auto& [cell, limit] : cases) {
        SCOPED_TRACE(cell);
        Load(cell, "0");
        SetScriptCallLimitsFromSettings();
        EXPECT_EQ(GetScriptCallLimit(), limit);
    }
}

TEST_F(ScriptLimitSettingsTest, ANegativeLimitIsADataErrorNamingTheRow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Load("-1", "5");
    EXPECT_EXIT(SetScriptCallLimitsFromSettings(), ::testing::ExitedWithCode(1),
                HasSubstr("data/setting/Script.tsv:2: CallInstructionLimit is negative; 0 turns the limit off"));
    Load("100", "-0.5");
    EXPECT_EXIT(SetScriptCallLimitsFromSettings(), ::testing::ExitedWithCode(1),
                HasSubstr("data/setting/Script.tsv:3: CallSecondsLimit is negative; 0 turns the limit off"));
}

// A stuck call under a limit far below a nanosecond: the watchdog is on, and
// ends it at once.
[[noreturn]] void RunStuck() {
    alarm(5);
    SetScriptCallLimitsFromSettings();
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    ScriptCallBudget budget("stuck");
    luaL_dostring(L, "string.rep('a', 40):find(string.rep('a*', 40) .. 'b')");
    std::exit(0);
}

TEST_F(ScriptLimitSettingsTest, ATinyTimeLimitIsStillALimit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Load("0", "1e-12");
    EXPECT_EXIT(RunStuck(), ::testing::ExitedWithCode(1), HasSubstr("has not returned to the game"));
}

}  // namespace
