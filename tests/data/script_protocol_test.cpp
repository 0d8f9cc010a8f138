#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
}

#include "core/script_host.h"
#include "kit/headless/headless.h"
#include "script/script_modules.h"

namespace {

// Our common.lua and system.lua in the global state, with the world's side
// of the object protocol played by small Lua stand-ins.
class ScriptProtocol : public ::testing::Test {
protected:
    void SetUp() override {
        kit::headless::Install();
        OpenScriptState();
        L = GetScriptState();
        for (const char* file : {"/data/script/common.lua", "/data/script/system.lua"})
            ASSERT_TRUE(RunScriptFile(std::string(ORVENNA_SOURCE_DIR) + file, L)) << GetLastScriptError();
        Run(R"(
            log = {}
            current = 0
            function __Wait(n) log[#log + 1] = 'wait ' .. n end
            function GetObjectID() return current end
            function __SetHPCallback(hp) log[#log + 1] = 'threshold ' .. hp end
            function __PushControleeStack(id) log[#log + 1] = 'push ' .. id return id ~= 99 end
            function __PopControleeStack() log[#log + 1] = 'pop' end)");
    }
    void TearDown() override { CloseScriptState(); }
    void Run(const std::string& code) {
        ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
    }
    std::string Text(const std::string& expression) {
        Run("result = tostring(" + expression + ")");
        lua_getglobal(L, "result");
        std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        return value;
    }
    lua_State* L = nullptr;
};

TEST_F(ScriptProtocol, EnemyDefinitionsAreReadAndTheFileGlobalsCleared) {
    ScriptHost host(L);
    ScriptValueList args, results;
    EXPECT_FALSE(host.CallFunction("__enemy_preregist_get_name", &results, 1, nullptr));  // no setting yet
    Run(R"(setting = {name = "fairy", graph = "enemy_fairy", hp = 12.9, r = 8, item = {1, 2}}
           function initialize() log[#log + 1] = 'init ' .. tostring(Storage.n) end
           function main() Storage.n = 1 Wait(3) log[#log + 1] = 'main after wait' end
           function finalize() log[#log + 1] = 'finalize' end)");
    ASSERT_TRUE(host.CallFunction("__enemy_preregist_get_name", &results, 1, nullptr)) << host.GetErrorText();
    EXPECT_EQ(*results.GetString(0), "fairy");
    args.AddNumber(1);
    ASSERT_TRUE(host.CallFunction("__registEnemy", nullptr, 0, &args)) << host.GetErrorText();
    EXPECT_EQ(Text("setting") + Text("initialize") + Text("main") + Text("finalize"), "nilnilnilnil");
    ASSERT_TRUE(host.CallFunction("__enemy_get_graph", &results, 1, &args));
    EXPECT_EQ(*results.GetString(0), "enemy_fairy");
    ASSERT_TRUE(host.CallFunction("__enemy_get_hp", &results, 1, &args));
    EXPECT_EQ(results.GetNumber(0), 12.9);
    ASSERT_TRUE(host.CallFunction("__enemy_get_r", &results, 1, &args));
    EXPECT_EQ(results.GetNumber(0), 8);
    ASSERT_TRUE(host.CallFunction("__enemy_get_item", &results, 4, &args));
    EXPECT_EQ(results.GetNumber(0) * 1000 + results.GetNumber(1) * 100 + results.GetNumber(2) * 10 +
                  results.GetNumber(3), 1200);
    // A name that is not a text fails, as a missing one does.
    Run("setting = {name = 5}");
    EXPECT_FALSE(host.CallFunction("__enemy_preregist_get_name", &results, 1, nullptr));
    // An unknown definition id fails the queries, so the loader keeps its defaults.
    args.Clear();
    args.AddNumber(7);
    EXPECT_FALSE(host.CallFunction("__enemy_get_hp", &results, 1, &args));

    // The life of one object of the type: spawn, run, die.
    Run(R"(__init_storage(40) __pop_storage(40) __call_initialize(1)
           co = coroutine.create(__call_main)
           assert(coroutine.resume(co, 1))
           __pop_storage(40) assert(coroutine.resume(co, true))
           __pop_storage(40) __call_finalize(1))");
    EXPECT_EQ(Text("table.concat(log, ', ')"), "init nil, wait 3, main after wait, finalize");
    EXPECT_EQ(Text("coroutine.status(co)"), "dead");
}

TEST_F(ScriptProtocol, StoragesFollowTheObjects) {
    Run(R"(__init_storage(1) __init_storage(2)
           __pop_storage(1) Storage.hp = 12.5 Storage.kids = {}
           __pop_storage(2) Storage.hp = 3
           __pop_storage(1))");
    EXPECT_EQ(Text("Storage.hp"), "12.5");
    EXPECT_EQ(Text("getStorageElem(2, 'hp')"), "3");
    EXPECT_EQ(Text("type(getStorageElem(1, 'kids'))"), "table");
    EXPECT_EQ(Text("getStorageElem(1, 'none')"), "nil");
    EXPECT_EQ(Text("getStorageElem(3, 'hp')"), "nil");
    // Finalizing twice, or an id that never had a storage, is fine.
    Run("__finalize_storage(2) __finalize_storage(2) __finalize_storage(77) __pop_storage(2)");
    EXPECT_EQ(Text("Storage"), "nil");
    EXPECT_EQ(Text("getStorageElem(2, 'hp')"), "nil");
}

TEST_F(ScriptProtocol, HPCallbacksRunOnceWithTheirObjectsStorage) {
    Run(R"(__init_storage(5) __init_storage(6)
           current = 5 __pop_storage(5) Storage.name = 'five'
           SetHPCallback(100, function() log[#log + 1] = 'callback ' .. Storage.name end)
           SetHPCallback(50, function() error('callback failed') end)
           __pop_storage(6) Storage.name = 'six'
           __callHPCallback(5, 100) __callHPCallback(5, 100) __callHPCallback(5, 75)
           ok = pcall(__callHPCallback, 5, 50))");
    EXPECT_EQ(Text("table.concat(log, ', ')"), "threshold 100, threshold 50, callback five");
    EXPECT_EQ(Text("Storage.name"), "six");  // switched back, also after the failing callback
    EXPECT_EQ(Text("ok"), "false");
}

TEST_F(ScriptProtocol, WithObjectActsOnAnotherObject) {
    Run(R"(__init_storage(8) __pop_storage(8) Storage.v = 'eight' __init_storage(9) __pop_storage(9)
           seen = nil
           found = WithObject(8, function(a) seen = Storage.v .. a end, '!')
           missing = WithObject(99, function() seen = 'wrong' end)
           ok = pcall(WithObject, 8, function() error('inner') end))");
    EXPECT_EQ(Text("seen"), "eight!");
    EXPECT_EQ(Text("found") + Text("missing") + Text("ok"), "truefalsefalse");
    EXPECT_EQ(Text("table.concat(log, ', ')"), "push 8, pop, push 99, push 8, pop");
    EXPECT_EQ(Text("type(Storage)"), "table");
    EXPECT_EQ(Text("Storage.v"), "nil");  // the object's own storage is current again
}

// A hook runs outside the enemy's coroutine: Wait there fails at once, naming its
// caller's place, and sets no wait. A failure passed on from a hook that tells no
// place of its own comes out naming the enemy; one that tells its place keeps it.
TEST_F(ScriptProtocol, HookFailuresTellTheirPlaceOrTheirEnemy) {
    Run(R"(setting = { name = 'wasp' } __registEnemy(1)
           __init_storage(5) current = 5 __pop_storage(5) __call_initialize(1)
           SetHPCallback(90, function() Wait(3) end)
           SetHPCallback(80, function() coroutine.yield() end)
           SetHPCallback(70, function() error({}) end)
           SetHPCallback(60, function() error('placed') end)
           errors = {}
           for _, hp in ipairs({ 90, 80, 70, 60 }) do
             local ok, err = pcall(__callHPCallback, 5, hp)
             errors[#errors + 1] = tostring(err)
           end
           local ok, err = pcall(WithObject, 5, function() error({}) end)
           errors[#errors + 1] = tostring(err))");
    const std::string wait = Text("errors[1]");
    EXPECT_NE(wait.find("]:3: Wait: called outside the enemy's coroutine"), std::string::npos) << wait;
    // No "wait 3": the refused Wait asked the game for nothing.
    EXPECT_EQ(Text("table.concat(log, ', ')"),
              "threshold 90, threshold 80, threshold 70, threshold 60, push 5, pop");
    EXPECT_EQ(Text("errors[2]"), "enemy wasp: attempt to yield across metamethod/C-call boundary");
    EXPECT_EQ(Text("errors[3]:match('^enemy wasp: table: ') ~= nil"), "true") << Text("errors[3]");
    EXPECT_EQ(Text("errors[4]:match('^%[string .*%]:6: placed$') ~= nil"), "true") << Text("errors[4]");
    EXPECT_EQ(Text("errors[5]:match('^enemy wasp: table: ') ~= nil"), "true") << Text("errors[5]");
}

// A strict _G in the manner of Lua's own etc/strict.lua, set once our scripts
// are loaded: a name is declared by an assignment in a main chunk (or from C),
// and any other read or write of an undeclared name raises. The protocol's names
// pass it, so a type that leaves some of its functions unset registers and lives
// its life, and a boss gets its radius back; a misspelt name fails its call.
TEST_F(ScriptProtocol, AStrictGlobalsTableMeetsOnlyTheScriptsOwnNames) {
    Run(R"(function SetLargeEnemy() end
           function GetHitR() return 20 end
           function SetHitR(r) log[#log + 1] = 'radius ' .. r end
           function _AttachBossHPGauge() log[#log + 1] = 'gauge' end
           function _SetHitRAfter(steps, r) log[#log + 1] = 'radius ' .. r .. ' after ' .. steps end
           local declared = {}
           local function outside()
             local w = debug.getinfo(3, 'S')
             return not w or w.what == 'main' or w.what == 'C'
           end
           setmetatable(_G, {
             __newindex = function(t, name, value)
               if not declared[name] then
                 if not outside() then error('assigning undeclared ' .. name, 2) end
                 declared[name] = true
               end
               rawset(t, name, value)
             end,
             __index = function(_, name)
               if not declared[name] and not outside() then error('undeclared ' .. name, 2) end
             end }))");
    Run(R"(setting = { name = 'guard', hp = 10 }
           initialize = InitializeBoss
           function main() Storage.n = 1 Wait(2) log[#log + 1] = 'main ' .. Storage.n end)");
    ScriptHost host(L);
    ScriptValueList args, results;
    ASSERT_TRUE(host.CallFunction("__enemy_preregist_get_name", &results, 1, nullptr)) << host.GetErrorText();
    args.AddNumber(1);
    ASSERT_TRUE(host.CallFunction("__registEnemy", nullptr, 0, &args)) << host.GetErrorText();
    Run(R"(__init_storage(40) __pop_storage(40) __call_initialize(1) AttachBossHPGauge(0, 10, 'GUARD')
           co = coroutine.create(__call_main)
           assert(coroutine.resume(co, 1))
           __pop_storage(40) assert(coroutine.resume(co, true))
           __pop_storage(40) __call_finalize(1) __finalize_storage(40)
           misspelt = { pcall(function() return Stroage end) })");
    EXPECT_EQ(Text("table.concat(log, ', ')"), "radius 0, gauge, radius 20 after 2, wait 2, main 1");
    EXPECT_EQ(Text("coroutine.status(co)"), "dead");
    EXPECT_EQ(Text("misspelt[2]:match('undeclared Stroage$') ~= nil"), "true") << Text("misspelt[2]");
}

}  // namespace
