// A started headless kit with the game's own global script state, as start-up
// leaves it: the working directory at the source tree, data/script/common.lua
// and system.lua run, and every data/enemy/*.lua loaded.
#pragma once

#include <filesystem>
#include <string>

extern "C" {
#include <lauxlib.h>
}

#include "core/script_host.h"
#include "script/enemy_definitions.h"
#include "script/script_modules.h"
#include "support/headless_fixture.h"

class OurScriptsTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(ORVENNA_SOURCE_DIR);
        ClearEnemyDefinitions();
        OpenScriptState();
        L = GetScriptState();
        for (const char* file : {"data/script/common.lua", "data/script/system.lua"})
            ASSERT_TRUE(RunScriptFile(file, L)) << GetLastScriptError();
        LoadEnemyDefinitions();
    }
    void TearDown() override {
        CloseScriptState();
        ClearEnemyDefinitions();
        std::filesystem::current_path(previous_);
        HeadlessTest::TearDown();
    }
    // Runs code in the global state; a failure fails the test.
    void Run(const std::string& code) { ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1); }

    lua_State* L = nullptr;

private:
    std::filesystem::path previous_;
};
