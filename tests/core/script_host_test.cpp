#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "core/dropped_script_errors.h"
#include "core/script_call_limit.h"
#include "core/script_host.h"
#include "script/script_modules.h"
#include "support/test_dirs.h"

namespace {

// A bare state with the standard libraries, closed at the end.
class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override { luaL_openlibs(L); }
    void TearDown() override { lua_close(L); }
    void Run(const char* code) { ASSERT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1); }
    lua_State* L = luaL_newstate();
    ScopedTempDir dir;
};

TEST_F(ScriptHostTest, RunScriptFileErrorTexts) {
    dir.Write("ok.lua", "ran = 'ok'");
    dir.Write("syntax.lua", "ran = 'syntax' x = = 1");
    dir.Write("runtime.lua", "ran = 'runtime'\nerror('boom')");
    dir.Write("empty.lua", "");
    struct Case {
        const char* path;
        bool result;
        std::string text;  // the start of the text, or "" for exactly empty
        const char* contains;
        const char* ran;
    };
    const Case cases[] = {
        {"missing.lua", false, "SCRIPT FILE ERROR: cannot open missing.lua", "", nullptr},
        {"syntax.lua", false, "SCRIPT SYNTAX ERROR: ", "syntax.lua:1:", nullptr},
        {"runtime.lua", false, "SCRIPT RUNTIME ERROR: ", "runtime.lua:2: boom", "runtime"},
        {"ok.lua", true, "", "", "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Run("ran = nil");
        const int top = lua_gettop(L);
        EXPECT_EQ(RunScriptFile(c.path, L), c.result);
        EXPECT_EQ(lua_gettop(L), top);
        const std::string& text = GetLastScriptError();
        if (c.text.empty()) {
            EXPECT_EQ(text, "");
        } else {
            EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
            EXPECT_NE(text.find(c.contains), std::string::npos) << text;
        }
        lua_getglobal(L, "ran");
        EXPECT_STREQ(lua_tostring(L, -1), c.ran);
        lua_pop(L, 1);
        // The stack stays as it was, traceback included: no traceback in file errors.
        EXPECT_EQ(text.find("stack traceback"), std::string::npos);
    }
    // An empty file fails with a text of its own, not the last run's.
    ASSERT_FALSE(RunScriptFile("runtime.lua", L));
    EXPECT_FALSE(RunScriptFile("empty.lua", L));
    EXPECT_EQ(GetLastScriptError(), "SCRIPT FILE ERROR: empty.lua is empty");
}

// Editors that write a UTF-8 byte-order mark first: the mark is skipped, as
// Lua's own file loader does from 5.2 on, and the lines keep their numbers.
TEST_F(ScriptHostTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";
    dir.Write("marked.lua", mark + "ran = 'marked'\nerror('on line two')");
    Run("ran = nil");
    EXPECT_FALSE(RunScriptFile("marked.lua", L));
    EXPECT_THAT(GetLastScriptError(), ::testing::HasSubstr("marked.lua:2: on line two"));
    lua_getglobal(L, "ran");
    EXPECT_STREQ(lua_tostring(L, -1), "marked");
    lua_pop(L, 1);
    // Only one mark, and only at the start: a second one is an error in the text.
    dir.Write("twice.lua", mark + mark + "ran = 'twice'");
    EXPECT_FALSE(RunScriptFile("twice.lua", L));
    EXPECT_THAT(GetLastScriptError(), ::testing::HasSubstr("twice.lua:1:"));
}

// Lua 5.1 would run a precompiled chunk unchecked, and a damaged one can
// crash the game: one is a data error naming the file, whatever follows its
// signature, and is never run.
TEST_F(ScriptHostTest, APrecompiledScriptIsADataError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Run("ran = nil");
    std::string compiled;
    luaL_loadstring(L, "ran = 'compiled'");
    lua_dump(
        L,
        [](lua_State*, const void* bytes, size_t size, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
            return 0;
        },
        &compiled);
    lua_pop(L, 1);
    std::string damaged = compiled;
    damaged[damaged.size() / 2] ^= 0x55;
    // A byte-order mark before it hides nothing.
    for (const std::string& bytes : {compiled, damaged, std::string(LUA_SIGNATURE), "\xEF\xBB\xBF" + compiled}) {
        dir.Write("enemy.luac", bytes);
        EXPECT_EXIT(RunScriptFile("enemy.luac", L), ::testing::ExitedWithCode(1),
                    ::testing::HasSubstr("enemy.luac: precompiled (binary) Lua, but the game reads its scripts as "
                                         "text only"));
    }
    lua_getglobal(L, "ran");
    EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(ScriptHostTest, SetScriptErrorTextByStatus) {
    lua_pushstring(L, "msg");
    const std::pair<int, std::string> cases[] = {{0, ""},
                                                  {LUA_YIELD, ""},
                                                  {LUA_ERRRUN, "SCRIPT RUNTIME ERROR: msg"},
                                                  {LUA_ERRSYNTAX, "SCRIPT SYNTAX ERROR: msg"},
                                                  {LUA_ERRMEM, "SCRIPT MEMORY ERROR: msg"},
                                                  {LUA_ERRERR, "SCRIPT UNKNOWN ERROR: msg"}};
    for (const auto& [status, text] : cases) {
        SetScriptErrorText(L, status);
        EXPECT_EQ(GetLastScriptError(), text) << status;
    }
    lua_pushboolean(L, 1);  // not a text: the prefix alone
    SetScriptErrorText(L, LUA_ERRRUN);
    EXPECT_EQ(GetLastScriptError(), "SCRIPT RUNTIME ERROR: ");
}

TEST_F(ScriptHostTest, CallFunctionByNameWithValuesInAndOut) {
    Run("function f(a, b, c, d) return a + 1, b .. '!', not c, d, {}, false end");
    ScriptHost host(L);
    ScriptValueList args, results;
    args.AddNumber(41);
    args.AddString("hi");
    args.AddBoolean(false);
    args.AddNil();
    const int top = lua_gettop(L);
    ASSERT_TRUE(host.CallFunction("f", &results, 6, &args)) << host.GetErrorText();
    EXPECT_EQ(lua_gettop(L), top);
    ASSERT_EQ(results.Count(), 6);
    EXPECT_EQ(results.GetNumber(0), 42);
    ASSERT_NE(results.GetString(1), nullptr);
    EXPECT_EQ(*results.GetString(1), "hi!");
    EXPECT_EQ(results.At(2).tag, ScriptValue::kBoolean);
    EXPECT_TRUE(results.At(2).boolean);
    EXPECT_EQ(results.At(3).tag, ScriptValue::kNil);
    EXPECT_EQ(results.At(4).tag, ScriptValue::kNil);  // a table arrives as nil
    EXPECT_EQ(results.At(5).tag, ScriptValue::kBoolean);
    EXPECT_FALSE(results.At(5).boolean);
    EXPECT_EQ(results.GetNumber(1), 0);  // a string is no number
    EXPECT_EQ(results.GetNumber(6), 0);  // past the count
    EXPECT_EQ(results.GetNumber(-1), 0);
    EXPECT_EQ(results.GetString(0), nullptr);
    // Results are cleared before the next call, also when it fails.
    EXPECT_FALSE(host.CallFunction("nothing", &results, 1, nullptr));
    EXPECT_EQ(results.Count(), 0);
}

TEST_F(ScriptHostTest, CallFunctionErrorTexts) {
    Run("notfn = 5\nfunction fails() local x = nil; return x.y end");
    ScriptHost host(L);
    const int top = lua_gettop(L);
    for (const char* name : {"missing", "notfn"}) {
        EXPECT_FALSE(host.CallFunction(name, nullptr, 0, nullptr));
        EXPECT_EQ(host.GetErrorText(), std::string("calling function<") + name + "> : the function not found.");
        EXPECT_EQ(lua_gettop(L), top);
    }
    EXPECT_FALSE(host.CallFunction("fails", nullptr, 0, nullptr));
    const std::string& text = host.GetErrorText();
    EXPECT_EQ(text.rfind("calling function<fails> : SCRIPT RUNTIME ERROR : [string ", 0), 0u) << text;
    EXPECT_NE(text.find("attempt to index local 'x'"), std::string::npos) << text;
    EXPECT_NE(text.find("stack traceback:"), std::string::npos) << text;
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptHostTest, LongErrorTextIsCut) {
    Run("function long() error(string.rep('x', 5000)) end");
    ScriptHost host(L);
    EXPECT_FALSE(host.CallFunction("long", nullptr, 0, nullptr));
    EXPECT_EQ(host.GetErrorText().size(), 999u);
}

// A script that replaced debug gives a host without a handler, not a crash.
TEST_F(ScriptHostTest, ReplacedDebugGivesNoHandler) {
    for (const char* code : {"debug = 5", "debug = nil", "debug = {traceback = function() return 'lua' end}"}) {
        SCOPED_TRACE(code);
        Run(code);
        Run("function fails() error('plain', 0) end");
        ScriptHost host(L);
        EXPECT_FALSE(host.CallFunction("fails", nullptr, 0, nullptr));
        EXPECT_EQ(host.GetErrorText(), "calling function<fails> : SCRIPT RUNTIME ERROR : plain");
    }
}

// A strict globals table: reading a global it does not know raises. The host
// reads globals only in protected calls, so that is the call's script error.
TEST_F(ScriptHostTest, AStrictGlobalsTableRaisesIntoTheErrorText) {
    Run("function seven() return 7 end\n"
        "debug = nil\n"
        "setmetatable(_G, {__index = function(_, name) error('undeclared ' .. name, 0) end})");
    ScriptHost host(L);  // its look-up of debug raises: no handler
    const int top = lua_gettop(L);
    EXPECT_FALSE(host.CallFunction("missing", nullptr, 0, nullptr));
    EXPECT_EQ(host.GetErrorText(), "calling function<missing> : SCRIPT RUNTIME ERROR : undeclared missing");
    ScriptValueList results;
    EXPECT_TRUE(host.CallFunction("seven", &results, 1, nullptr));
    EXPECT_EQ(results.GetNumber(0), 7);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptHostTest, ListLimits) {
    ScriptValueList list;
    for (int i = 0; i < ScriptValueList::kCapacity; ++i) list.AddNumber(i);
    EXPECT_THROW(list.AddNumber(20), std::length_error);
    Run("function count(...) return select('#', ...) end");
    ScriptHost host(L);
    ScriptValueList results;
    ASSERT_TRUE(host.CallFunction("count", &results, 1, &list));
    EXPECT_EQ(results.GetNumber(0), 20);
    EXPECT_THROW(host.CallFunction("count", &results, 21, &list), std::length_error);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ScriptHostTest, StackGuardRestoresOnlyAGrownStack) {
    lua_pushnil(L);
    {
        LuaStackGuard guard(L);
        lua_pushnil(L);
        lua_pushnil(L);
    }
    EXPECT_EQ(lua_gettop(L), 1);
    {
        LuaStackGuard guard(L);
        lua_pop(L, 1);
    }
    EXPECT_EQ(lua_gettop(L), 0);
    LuaStackGuard none(nullptr);  // no state: nothing to do
}

// The count hook looks in once every 1000 instructions, so a call that runs on
// is stopped past its limit but within one such interval of it.
TEST_F(ScriptHostTest, TheCallLimitStopsALoopWithinOneHookIntervalPastIt) {
    constexpr int64_t kLimit = 50000;
    constexpr int64_t kHookInterval = 1000;
    const int64_t before = GetScriptCallLimit();
    SetScriptCallLimit(kLimit);
    WatchScriptCalls(L);
    int status;
    {
        ScriptCallBudget budget;
        // Each turn is four instructions: get n, add, set n, jump back.
        status = luaL_dostring(L, "n = 0 while true do n = n + 1 end");
    }
    SetScriptCallLimit(before);
    ASSERT_NE(status, 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("it is stopped"), std::string::npos) << lua_tostring(L, -1);
    lua_getglobal(L, "n");
    const int64_t ran = 4 * static_cast<int64_t>(lua_tonumber(L, -1));
    // Give or take the two instructions before the loop and the turn cut short.
    EXPECT_GE(ran + 8, kLimit);
    EXPECT_LE(ran, kLimit + kHookInterval);
}

TEST(GlobalScriptState, OpensOnceAndCloses) {
    EXPECT_EQ(GetScriptState(), nullptr);
    OpenScriptState();
    lua_State* L = GetScriptState();
    ASSERT_NE(L, nullptr);
    OpenScriptState();
    EXPECT_EQ(GetScriptState(), L);
    // The standard libraries, then the common module, then the enemy module.
    EXPECT_EQ(luaL_dostring(L, "assert(string and io and debug.traceback and GetRand and GetX and CreateEnemy)"), 0)
        << lua_tostring(L, -1);
    CloseScriptState();
    EXPECT_EQ(GetScriptState(), nullptr);
    CloseScriptState();
}

TEST_F(ScriptHostTest, DroppedErrorsAreWrittenWithTraceback) {
    Run("function inner() error('deep trouble') end\nfunction outer() inner() end");
    lua_getglobal(L, "outer");
    const int top = lua_gettop(L) - 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(CallDroppingErrors(L, 0, 0), LUA_ERRRUN);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("deep trouble"), std::string::npos) << written;
    EXPECT_NE(written.find("in function 'inner'"), std::string::npos) << written;
    EXPECT_NE(written.find("]:2: in function <"), std::string::npos) << written;  // outer, called from C
    // The error value is where lua_pcall leaves it.
    EXPECT_EQ(lua_gettop(L), top + 1);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("deep trouble"), std::string::npos);
    lua_settop(L, top);

    // Success: the results, nothing written.
    Run("function two() return 1, 2 end");
    lua_getglobal(L, "two");
    testing::internal::CaptureStderr();
    EXPECT_EQ(CallDroppingErrors(L, 0, 2), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(lua_gettop(L), top + 2);
    EXPECT_EQ(lua_tonumber(L, -1), 2);
    lua_settop(L, top);
}

TEST_F(ScriptHostTest, FailedResumeIsWrittenWithTheCoroutinesFrames) {
    Run("function body() coroutine.yield() ; local t = nil; return t.field end");
    lua_State* thread = lua_newthread(L);
    lua_getglobal(thread, "body");
    ASSERT_EQ(lua_resume(thread, 0), LUA_YIELD);
    ASSERT_EQ(lua_resume(thread, 0), LUA_ERRRUN);
    testing::internal::CaptureStderr();
    ReportFailedResume(thread);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("attempt to index local 't'"), std::string::npos) << written;
    EXPECT_NE(written.find("stack traceback:"), std::string::npos) << written;
    EXPECT_NE(written.find("[string \"function body()"), std::string::npos) << written;
}

}  // namespace
