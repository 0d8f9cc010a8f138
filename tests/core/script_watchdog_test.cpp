// The watchdog of the script call budgets: a call stuck where the count hook
// cannot stop it ends the process with a message naming the call and the
// last line seen; time spent outside calls, or across many short ones, never
// counts. Each case runs in a child process, since the watchdog ends the
// process it is in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "core/script_call_limit.h"

namespace {

using ::testing::HasSubstr;

// A backstop for a watchdog that never fires: the case fails, killed by the alarm.
constexpr unsigned kAlarmSeconds = 60;
constexpr char kStuck[] = "string.rep('a', 40):find(string.rep('a*', 40) .. 'b')";

lua_State* WatchedState() {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    WatchScriptCalls(L);
    return L;
}

void RunChunk(lua_State* L, const std::string& code) {
    luaL_loadbuffer(L, code.data(), code.size(), "=watched");
    lua_pcall(L, 0, 0, 0);
}

// A call of the budget's own, run by a script: the game's nested calls.
int InnerCall(lua_State* L) {
    const bool named = lua_toboolean(L, 2);
    ScriptCallBudget budget(named ? "inner" : nullptr, named ? "the inner owner" : nullptr);
    lua_pushvalue(L, 1);
    lua_pcall(L, 0, 0, 0);
    return 0;
}

[[noreturn]] void RunStuck(const std::string& code, double seconds) {
    alarm(kAlarmSeconds);
    SetScriptCallTimeLimit(seconds);
    lua_State* L = WatchedState();
    lua_register(L, "inner", InnerCall);
    {
        ScriptCallBudget budget("outer", "the outer owner");
        RunChunk(L, code);
    }
    std::exit(0);
}

TEST(ScriptWatchdog, NamesTheCallAndTheLastLineSeen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        std::string code;
        std::string call;
        std::string line;
    };
    const Case cases[] = {
        // Stuck at once: no line seen yet.
        {kStuck, "The call: outer of 'the outer owner'", "none"},
        // The hook saw the loop on line 1 before the match on line 2.
        {std::string("for i = 1, 5000 do end\n") + kStuck, "The call: outer of 'the outer owner'", "watched:1\n"},
        // An inner call names itself; one without a name is its outer one's.
        {std::string("inner(function() ") + kStuck + " end, true)", "The call: inner of 'the inner owner'", "none"},
        {std::string("inner(function() ") + kStuck + " end, false)", "The call: outer of 'the outer owner'", "none"},
        {std::string("inner(function() end, true) ") + kStuck, "The call: outer of 'the outer owner'", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EXIT(RunStuck(c.code, 0.3), ::testing::ExitedWithCode(1),
                    ::testing::AllOf(HasSubstr("orvenna: A script call has not returned to the game within 0.3 "
                                               "seconds, so the game ends.\n"),
                                     HasSubstr(c.call + "\n"), HasSubstr("The last line seen running: " + c.line)));
    }
}

// Many calls, each short, over several times the limit, and a long wait
// outside any call: the process lives on to its own end.
[[noreturn]] void RunManyShortCalls() {
    alarm(kAlarmSeconds);
    SetScriptCallTimeLimit(0.2);
    lua_State* L = WatchedState();
    for (int i = 0; i < 60; ++i) {
        {
            ScriptCallBudget budget("short");
            RunChunk(L, "for i = 1, 3000 do end");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    lua_close(L);
    std::exit(0);
}

TEST(ScriptWatchdog, CountsOnlyTheTimeOfOneCall) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunManyShortCalls(), ::testing::ExitedWithCode(0), ::testing::Not(HasSubstr("not returned")));
}

// The limit can be turned off again: a stuck call then stays stuck, and only
// the alarm ends it.
[[noreturn]] void RunWithTheLimitOff() {
    SetScriptCallTimeLimit(0.2);
    SetScriptCallTimeLimit(0);
    alarm(1);
    lua_State* L = WatchedState();
    ScriptCallBudget budget("off");
    RunChunk(L, kStuck);
    std::exit(0);
}

TEST(ScriptWatchdog, OffWhenTheLimitIsZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunWithTheLimitOff(), ::testing::KilledBySignal(SIGALRM), ::testing::Not(HasSubstr("not returned")));
}

}  // namespace
