#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
}

#include "core/script_host.h"
#include "script/script_modules.h"
#include "world/controlee_stack.h"
#include "world/object_has_lua_thread.h"
#include "world/world_fixture.h"

namespace {

// An object run by an enemy type's script, spawned and updated as the enemy
// classes and the spawn services do it.
class ScriptedEnemy : public Object_HasLuaThread {
public:
    void Spawn(int32_t type) {
        CallScriptFunction(ScriptHook::kFinalizeStorage, ScriptNumberOfId(GetId()));
        RenewId();
        ResetThread();
        definition_ = type;
        SetDead(false);
        const double id = ScriptNumberOfId(GetId());
        CallScriptFunction(ScriptHook::kInitStorage, id);
        CallScriptFunction(ScriptHook::kPopStorage, id);
        CallScriptFunction(ScriptHook::kCallInitialize, ScriptNumberOfId(definition_));
    }
    void Update() override {
        ResumeThread();
        UpdateMovers();
        SetPos(GetX() + GetVX(), GetY() + GetVY());
    }

protected:
    int PushMainFunction() override { return PushGlobalCall(ScriptHook::kCallMain, ScriptNumberOfId(definition_)); }
    void BeforeResume() override { CallScriptFunction(ScriptHook::kPopStorage, ScriptNumberOfId(GetId())); }

private:
    int32_t definition_ = 0;
};

// Stand-ins for the enemy module's bindings of the object protocol.
int WaitOnTop(lua_State* L) {
    if (auto* object = dynamic_cast<Object_HasLuaThread*>(GetControleeTop())) object->Wait(luaL_checkint(L, 1));
    return 0;
}
int PushById(lua_State* L) {
    lua_pushboolean(L, PushControlee(luaL_checkint(L, 1)));
    return 1;
}
int Pop(lua_State*) {
    PopControlee();
    return 0;
}
// The id of the object on top of the controlee stack, -1 for none.
int TopId(lua_State* L) {
    const Object* top = GetControleeTop();
    lua_pushnumber(L, top ? top->GetId() : -1);
    return 1;
}

// Our start-up scripts in a fresh global state; note(text) records "text@frame".
class LuaThreadTest : public WorldTest {
public:
    void SetUp() override {
        WorldTest::SetUp();
        ClearControleeStack();
        OpenScriptState();
        L = GetScriptState();
        for (const char* file : {"/data/script/common.lua", "/data/script/system.lua"})
            ASSERT_TRUE(RunScriptFile(std::string(ORVENNA_SOURCE_DIR) + file, L)) << GetLastScriptError();
        lua_register(L, "__Wait", WaitOnTop);
        lua_register(L, "__PushControleeStack", PushById);
        lua_register(L, "__PopControleeStack", Pop);
        lua_register(L, "top", TopId);
        Run(R"(log = {}
               frame = 0
               function note(text) log[#log + 1] = text .. '@' .. frame end)");
    }
    void TearDown() override {
        enemies.clear();
        CloseScriptState();
        ClearControleeStack();
        WorldTest::TearDown();
    }

    void Run(const std::string& code) { ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1); }
    // Registers the enemy type that the code defines (setting, initialize, main, finalize).
    void DefineType(int id, const std::string& code) {
        Run("setting = {name = 'type" + std::to_string(id) + "'}\n" + code);
        Run("__registEnemy(" + std::to_string(id) + ")");
    }
    ScriptedEnemy& Spawn(int type) {
        enemies.push_back(std::make_unique<ScriptedEnemy>());
        enemies.back()->Spawn(type);
        return *enemies.back();
    }
    // One frame: every enemy updated in spawn order.
    void Frame() {
        ++frameNumber;
        Run("frame = " + std::to_string(frameNumber));
        for (auto& e : enemies) e->Update();
        EXPECT_EQ(GetControleeStackSize(), 0u) << "after frame " << frameNumber;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    std::string Log() {
        Run("result = table.concat(log, ' ') log = {}");
        lua_getglobal(L, "result");
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
    }

    lua_State* L = nullptr;
    int frameNumber = 0;
    std::vector<std::unique_ptr<ScriptedEnemy>> enemies;
};

TEST_F(LuaThreadTest, WaitsSleepExactlyTheirFramesAndShortWaitsDoNot) {
    DefineType(1, R"(function main()
        note('a') Wait(3)
        note('b') Wait(0)
        note('c') coroutine.yield()
        note('d') Wait(-5)
        note('e')
    end)");
    ScriptedEnemy& e = Spawn(1);
    Frames(2);
    EXPECT_EQ(e.GetWaitCount(), 2);
    Frames(8);
    // Waited 3 in frame 1: sleeps 2, 3, 4; a wait of 0 or less is a plain yield.
    EXPECT_EQ(Log(), "a@1 b@5 c@6 d@7 e@8");
    EXPECT_TRUE(e.IsThreadFinished());
}

TEST_F(LuaThreadTest, AFinishedOrFailedBodyIsNeverResumedButTheObjectMoves) {
    DefineType(1, "function main() note('ran') end");
    DefineType(2, "function main() note('ran') error('boom') end");
    DefineType(3, "function main() note('ran') local t = nil; return t.field end");
    for (int type : {1, 2, 3}) Spawn(type).SetVelocity(2, 0);

    testing::internal::CaptureStderr();
    Frames(3);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Log(), "ran@1 ran@1 ran@1");
    for (auto& e : enemies) {
        EXPECT_TRUE(e->IsThreadFinished());
        EXPECT_DOUBLE_EQ(e->GetX(), 6);
        EXPECT_EQ(lua_gettop(e->GetThread()), 0) << "the error value is not left on the thread";
    }
    // Failures are dropped, yet written out with their traceback for whoever wrote the script.
    EXPECT_NE(errors.find("boom"), std::string::npos) << errors;
    EXPECT_NE(errors.find("attempt to index local 't'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("stack traceback:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("system.lua:"), std::string::npos) << "the trace reaches down to the hook";
}

TEST_F(LuaThreadTest, YieldedValuesAreNotLeftOnTheThread) {
    DefineType(1, "function main() while true do coroutine.yield(1, 2, 3) end end");
    ScriptedEnemy& e = Spawn(1);
    Frames(3);
    EXPECT_EQ(lua_gettop(e.GetThread()), 0);
    EXPECT_FALSE(e.IsThreadFinished());
}

TEST_F(LuaThreadTest, ReuseStartsAFreshCoroutineEvenFromTheMiddleOfTheOldOne) {
    DefineType(1, "function main() note('start') Wait(100) note('never') end");
    DefineType(2, "function main() note('other') end");
    ScriptedEnemy& e = Spawn(1);
    Frames(2);
    lua_State* old = e.GetThread();
    EXPECT_EQ(lua_status(old), LUA_YIELD);
    e.Spawn(1);
    EXPECT_NE(e.GetThread(), old);
    EXPECT_EQ(lua_status(e.GetThread()), 0);
    EXPECT_EQ(e.GetWaitCount(), 0) << "the old wait goes with the old coroutine";
    Frame();
    e.Spawn(2);
    Frame();
    EXPECT_EQ(Log(), "start@1 start@3 other@4");
}

TEST_F(LuaThreadTest, StorageHooksRunInTheirOrderAndKeepEachObjectsStorage) {
    // Each hook is wrapped to record its name, argument and the top of the controlee stack.
    Run(R"(for _, name in ipairs({'__init_storage', '__pop_storage', '__call_initialize', '__call_main',
                                 '__call_finalize', '__finalize_storage', '__callHPCallback'}) do
             local hook = _G[name]
             _G[name] = function(...)
               log[#log + 1] = name .. '(' .. table.concat({...}, ',') .. ')^' .. top()
               return hook(...)
             end
           end)");
    DefineType(7, R"(function initialize() Storage.n = 10 end
                     function main() while true do Storage.n = Storage.n + 1 note('n=' .. Storage.n) Wait(0) end end
                     function finalize() note('final n=' .. Storage.n) end)");
    ScriptedEnemy& a = Spawn(7);
    ScriptedEnemy& b = Spawn(7);
    const std::string ida = std::to_string(a.GetId()), idb = std::to_string(b.GetId());
    EXPECT_EQ(Log(), "__finalize_storage(" + std::to_string(a.GetId() - 1) + ")^" + std::to_string(a.GetId() - 1) +
                         " __init_storage(" + ida + ")^" + ida + " __pop_storage(" + ida + ")^" + ida +
                         " __call_initialize(7)^" + ida + " __finalize_storage(" + std::to_string(b.GetId() - 1) +
                         ")^" + std::to_string(b.GetId() - 1) + " __init_storage(" + idb + ")^" + idb +
                         " __pop_storage(" + idb + ")^" + idb + " __call_initialize(7)^" + idb);
    Frame();
    EXPECT_EQ(Log(), "__pop_storage(" + ida + ")^" + ida + " __call_main(7)^" + ida + " n=11@1 __pop_storage(" + idb +
                         ")^" + idb + " __call_main(7)^" + idb + " n=11@1");
    Frame();
    EXPECT_EQ(Log(), "__pop_storage(" + ida + ")^" + ida + " n=12@2 __pop_storage(" + idb + ")^" + idb + " n=12@2");

    // A death with finalize, then the pool return: the storage goes and a second
    // finalize of the same id does no harm.
    a.CallScriptFunction(ScriptHook::kPopStorage, a.GetId());
    a.CallScriptFunction(ScriptHook::kCallFinalize, 7);
    a.CallScriptFunction(ScriptHook::kFinalizeStorage, a.GetId());
    a.CallScriptFunction(ScriptHook::kFinalizeStorage, a.GetId());
    EXPECT_EQ(Log(), "__pop_storage(" + ida + ")^" + ida + " __call_finalize(7)^" + ida + " final n=12@2" +
                         " __finalize_storage(" + ida + ")^" + ida + " __finalize_storage(" + ida + ")^" + ida);
    Run("result = getStorageElem(" + ida + ", 'n') == nil and getStorageElem(" + idb + ", 'n') == 12");
    lua_getglobal(L, "result");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
}

TEST_F(LuaThreadTest, HooksOfSuspendedAndFailedCoroutinesRunOnTheMainThreadAndDropTheirErrors) {
    DefineType(1, "function main() Wait(50) end");
    DefineType(2, "function main() error('dead') end");
    Run(R"(function probe(id) note('probe ' .. id .. ' top ' .. top() .. ' on ' .. tostring(coroutine.running())) end
           function failing(id) note('failing') error('hook failed') end)");
    ScriptedEnemy& waiting = Spawn(1);
    ScriptedEnemy& failed = Spawn(2);
    testing::internal::CaptureStderr();
    Frame();
    ASSERT_EQ(lua_status(waiting.GetThread()), LUA_YIELD);
    ASSERT_TRUE(failed.IsThreadFinished());

    RegistObject(&failed);  // an outer push, as a running script's own entry
    for (ScriptedEnemy* e : {&waiting, &failed}) {
        e->CallScriptFunction("probe", e->GetId());
        e->CallScriptFunction("failing", e->GetId());
        e->CallScriptFunction("no_such_hook", e->GetId());
        EXPECT_EQ(GetControleeStackSize(), 1u);
        EXPECT_EQ(GetControleeTop(), &failed);
    }
    PopControlee();
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string w = std::to_string(waiting.GetId()), f = std::to_string(failed.GetId());
    // Each runs on the main thread (no coroutine), with its object on top.
    EXPECT_EQ(Log(), "probe " + w + " top " + w + " on nil@1 failing@1 probe " + f + " top " + f +
                         " on nil@1 failing@1");
    EXPECT_NE(errors.find("hook failed"), std::string::npos) << errors;
    EXPECT_EQ(lua_gettop(waiting.GetThread()), 0);
    EXPECT_EQ(lua_gettop(L), 0);

    Frames(50);
    EXPECT_FALSE(waiting.IsThreadFinished()) << "hook calls do not resume the coroutine";
    Frame();
    EXPECT_TRUE(waiting.IsThreadFinished());
}

// Every thread counts its instructions for the count hook; a hook call made
// while the coroutine waits must never be where that count runs out, or Lua
// drops the call halfway. The storage switch before each resume is the call
// that runs most: over an hour of frames, each tick lands in it now and then.
TEST_F(LuaThreadTest, EveryResumeSeesItsOwnStorageOverAnHourOfFrames) {
    DefineType(1, R"(function initialize() Storage.id = top() end
                     function main() while true do if Storage.id ~= top() then note('wrong') end Wait(0) end end)");
    for (int i = 0; i < 5; ++i) Spawn(1);
    Frames(3600);
    EXPECT_EQ(Log(), "");
}

// A storage switch longer than the hook's interval runs to its end at every frame.
TEST_F(LuaThreadTest, ALongStorageSwitchRunsToItsEnd) {
    Run(R"(pops = 0
           local pop = __pop_storage
           function __pop_storage(id)
             local sum = 0
             for i = 1, 2000 do sum = sum + i end
             pop(id)
             pops = pops + 1
           end)");
    DefineType(1, R"(function initialize() Storage.frames = 0 end
                     function main() while true do Storage.frames = Storage.frames + 1 Wait(0) end end)");
    ScriptedEnemy& a = Spawn(1);
    ScriptedEnemy& b = Spawn(1);
    testing::internal::CaptureStderr();
    Frames(20);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    Run("result = pops .. ' ' .. getStorageElem(" + std::to_string(a.GetId()) + ", 'frames') .. ' ' .. " +
        "getStorageElem(" + std::to_string(b.GetId()) + ", 'frames')");
    lua_getglobal(L, "result");
    // Two at the spawns, then one before each resume.
    EXPECT_STREQ(lua_tostring(L, -1), "42 20 20");
    lua_pop(L, 1);
}

// A strict globals table (an __index that raises on a name it does not know,
// the usual guard against typos) turns a missing hook into an error of that
// call, reported as any other; the game reads no global unprotected.
TEST_F(LuaThreadTest, AStrictGlobalsTableMakesAMissingHookAReportedError) {
    DefineType(1, "function main() note('never') end");
    ScriptedEnemy& e = Spawn(1);
    Run(R"(__call_main = nil
           setmetatable(_G, {__index = function(_, name) error('undeclared ' .. name, 2) end}))");
    testing::internal::CaptureStderr();
    e.CallScriptFunction("no_such_hook", e.GetId());
    Frames(3);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("undeclared no_such_hook"), std::string::npos) << errors;
    // The body cannot start: the coroutine ends there, reported once.
    const size_t main = errors.find("undeclared __call_main");
    EXPECT_NE(main, std::string::npos) << errors;
    EXPECT_EQ(errors.find("undeclared __call_main", main + 1), std::string::npos) << errors;
    EXPECT_TRUE(e.IsThreadFinished());
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaThreadTest, ACollectionInsideOneCoroutineKeepsTheOthersAlive) {
    DefineType(1, "function main() for i = 1, 5 do collectgarbage('collect') Wait(0) end end");
    DefineType(2, R"(function main()
        local mine = {}
        for i = 1, 5 do mine[i] = string.rep('x', 100) .. i coroutine.yield() end
        note('kept ' .. mine[1]:sub(-1) .. mine[5]:sub(-1))
    end)");
    Spawn(1);
    Spawn(2);
    Spawn(2);
    Frames(7);
    EXPECT_EQ(Log(), "kept 15@6 kept 15@6");
}

TEST_F(LuaThreadTest, ASpawnFromAScriptRunsTheChildsHooksOnTopAndGivesTheSpawnerBack) {
    // The spawn service, as the enemy module's spawn will call it.
    static LuaThreadTest* test;
    test = this;
    lua_register(L, "spawn", [](lua_State* L) -> int {
        const int spawner = GetControleeTop()->GetId();
        ScriptedEnemy& child = test->Spawn(luaL_checkint(L, 1));
        static_cast<ScriptedEnemy*>(FindObjectById(spawner))
            ->CallScriptFunction(ScriptHook::kPopStorage, ScriptNumberOfId(spawner));
        lua_pushnumber(L, child.GetId());
        return 1;
    });
    DefineType(1, R"(function main()
        Storage.name = 'parent'
        local child = spawn(2)
        note('parent sees ' .. Storage.name .. ' top ' .. top())
        WithObject(child, function() note('child storage ' .. Storage.name .. ' top ' .. top()) end)
        note('after ' .. Storage.name .. ' top ' .. top())
    end)");
    DefineType(2, "function initialize() Storage.name = 'child' note('init top ' .. top()) end");
    ScriptedEnemy& parent = Spawn(1);
    parent.Update();
    const std::string p = std::to_string(parent.GetId()), c = std::to_string(enemies.back()->GetId());
    EXPECT_EQ(Log(), "init top " + c + "@0 parent sees parent top " + p + "@0 child storage child top " + c +
                         "@0 after parent top " + p + "@0");
    EXPECT_EQ(GetControleeStackSize(), 0u);
}

TEST_F(LuaThreadTest, AForgottenPopInsideAScriptIsUndoneWithTheResume) {
    DefineType(1, "function main() while true do __PushControleeStack(GetObjectIdOf()) Wait(0) end end");
    ScriptedEnemy& other = Spawn(2);
    Run("function GetObjectIdOf() return " + std::to_string(other.GetId()) + " end");
    Spawn(1);
    Frames(3);  // Frame checks the stack is empty after each
}

TEST_F(LuaThreadTest, AnObjectWithoutAScriptDoesNothingAtResume) {
    class Plain : public Object_HasLuaThread {};
    Plain plain;
    plain.ResumeThread();
    EXPECT_FALSE(plain.IsThreadFinished());
    EXPECT_EQ(lua_gettop(plain.GetThread()), 0);
    EXPECT_EQ(GetControleeStackSize(), 0u);
}

}  // namespace
