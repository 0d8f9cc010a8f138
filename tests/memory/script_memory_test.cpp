// Running out of memory where a script calls the game: a binding whose C++
// allocation fails raises the script's memory error, as Lua's own running
// out does, and the state goes on working; an error value of any size is
// reported without being copied whole.
#include <gtest/gtest.h>

#include <string>

extern "C" {
#include <lauxlib.h>
}

#include "core/dropped_script_errors.h"
#include "core/script_host.h"
#include "memory/allocation_limit.h"
#include "script/enemy_module_fixture.h"

namespace {

constexpr size_t kLimit = 1 << 20;

// Calls the global function f under the limit; its status and error text.
std::pair<int, std::string> CallLimited(lua_State* L) {
    lua_getglobal(L, "f");
    int status;
    {
        AllocationLimit limit(kLimit);
        status = lua_pcall(L, 0, 0, 0);
    }
    std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_settop(L, 0);
    return {status, text};
}

class ScriptMemory : public EnemyModuleTest {};

// printDx copies its text, four times the limit, in C++.
TEST_F(ScriptMemory, AFailedAllocationInABindingIsTheScriptsMemoryError) {
    Run("text = ('x'):rep(4 * 2^20) function f() printDx(text) end");
    const auto [status, text] = CallLimited(L);
    EXPECT_EQ(status, LUA_ERRMEM);
    EXPECT_EQ(text, "not enough memory");
    EXPECT_TRUE(AllocationLimit::Reached());
    // Caught inside the script like Lua's own.
    {
        AllocationLimit limit(kLimit);
        Run("ok, message = pcall(printDx, ('x'):rep(4 * 2^20))");
    }
    EXPECT_EQ(Number("ok and 1 or 0"), 0);
    Run("assert(message == 'not enough memory')");
    // The state goes on as before.
    Run("printDx('still here')");
}

// An enemy adding movers without end, as a frame of a runaway script would.
TEST_F(ScriptMemory, AnEnemyAddingMoversPastTheMemoryFailsItsCall) {
    DefineType("hoarder", "function main() end");
    Object_Enemy* enemy = Spawn("hoarder", 100, 100);
    ASSERT_NE(enemy, nullptr);
    std::string error;
    {
        AllocationLimit limit(8 * kLimit);
        error = Try("for i = 1, 300000 do AddMover(Mover.SetVelocity, 40, 0, 0.5) end", enemy);
    }
    EXPECT_EQ(error, "not enough memory");
    Frames(2);
    EXPECT_EQ(Try("AddMover(Mover.SetVelocity, 40, 0, 0.5)", enemy), "");
}

// A script's error value of many megabytes, where the game writes it out
// and keeps its text: cut, and said how much was left off.
TEST_F(ScriptMemory, AHugeErrorValueIsReportedCut) {
    Run("function f() error(('E'):rep(4 * 2^20), 0) end");
    const std::string cut = std::string(kScriptErrorTextLimit, 'E') + "... (" +
                            std::to_string((4 << 20) - kScriptErrorTextLimit) + " more bytes)";

    testing::internal::CaptureStderr();
    {
        lua_getglobal(L, "f");
        AllocationLimit limit(kLimit);
        CallDroppingErrors(L, 0, 0);
    }
    lua_State* thread = lua_newthread(L);
    lua_getglobal(thread, "f");
    {
        AllocationLimit limit(kLimit);
        ASSERT_EQ(lua_resume(thread, 0), LUA_ERRRUN);
        ReportFailedResume(thread);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    lua_settop(L, 0);
    // Both reports, each cut.
    const std::string report = "script error (dropped): " + cut + "\nstack traceback:";
    const size_t first = log.find(report);
    ASSERT_NE(first, std::string::npos) << log.substr(0, 300);
    EXPECT_NE(log.find(report, first + 1), std::string::npos);
    EXPECT_LT(log.size(), 2 * kScriptErrorTextLimit + 1000);

    ScriptHost host(L);
    {
        AllocationLimit limit(kLimit);
        EXPECT_FALSE(host.CallFunction("f", nullptr, 0, nullptr));
    }
    EXPECT_EQ(host.GetErrorText().rfind("calling function<f> : SCRIPT RUNTIME ERROR : EEEE", 0), 0u);

    dir.Write("huge_error.lua", "error(('E'):rep(4 * 2^20), 0)\n");
    {
        AllocationLimit limit(kLimit);
        EXPECT_FALSE(RunScriptFile("huge_error.lua", L));
    }
    EXPECT_EQ(GetLastScriptError(), "SCRIPT RUNTIME ERROR: " + cut);
}

}  // namespace
