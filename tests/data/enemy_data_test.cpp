#include <gtest/gtest.h>

#include <set>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "core/script_host.h"
#include "script/enemy_definitions.h"
#include "support/our_scripts_fixture.h"

namespace {

// Our enemy files, loaded from the source tree as start-up loads them.
using EnemyData = OurScriptsTest;

TEST_F(EnemyData, OurTypesLoadWithoutAMessage) {
    for (const auto& box : kit().boxes) ADD_FAILURE() << box.text;
    const struct {
        const char* name;
        const char* graphic;
        int id;
    } types[] = {{"boss_gardener", "boss3", 1}, {"boss_leviathan", "boss2", 2}, {"boss_warden", "boss1", 3},
                 {"carrier", "enemy5", 4},      {"drone", "enemy1", 5},           {"lancer", "enemy4", 6},
                 {"pod", "enemy6", 7},          {"sentinel", "enemy7", 8},        {"spinner", "enemy2", 9},
                 {"turret", "enemy3", 10}};
    EXPECT_EQ(GetEnemyDefinitionList().size(), std::size(types));
    for (const auto& t : types) {
        const EnemyDefinition* d = FindEnemyDefinition(NameId(t.name));
        ASSERT_NE(d, nullptr) << t.name;
        EXPECT_EQ(d->id, t.id) << t.name;
        EXPECT_EQ(d->graphicKey, NameId(t.graphic)) << t.name;
        EXPECT_GT(d->hp, 0) << t.name;
        EXPECT_GT(d->r, 0) << t.name;
    }
}

// Every script runs its initialize and a long stretch of its main with the game's
// functions answered by stand-ins: a misspelt function or constant, a wait in a hook or a plain
// Lua error shows up here rather than in play.
TEST_F(EnemyData, OurScriptsCallOnlyFunctionsThatExistAndRunClean) {
    // The C functions of a bare Lua are the standard ones; every other global C
    // function is the game's, and gets a stand-in that answers 0.
    std::set<std::string> standard;
    lua_State* bare = luaL_newstate();
    luaL_openlibs(bare);
    lua_pushnil(bare);
    while (lua_next(bare, LUA_GLOBALSINDEX)) {
        if (lua_iscfunction(bare, -1)) standard.insert(lua_tostring(bare, -2));
        lua_pop(bare, 1);
    }
    lua_close(bare);
    lua_newtable(L);
    for (const auto& name : standard) {
        lua_pushboolean(L, 1);
        lua_setfield(L, -2, name.c_str());
    }
    lua_setglobal(L, "standard");
    Run(R"(
        calls = {}
        local game = {}
        for name, value in pairs(_G) do
          if type(value) == 'function' and not standard[name] and pcall(string.dump, value) == false then
            game[#game + 1] = name
          end
        end
        for _, name in ipairs(game) do
          _G[name] = function(...)
            for i = 1, select('#', ...) do
              assert(select(i, ...) ~= nil, name .. ' got nil as argument ' .. i)
            end
            calls[name] = true
            return 0, 0, 0, 0
          end
        end
        thresholds = {}
        __SetHPCallback = function(hp) thresholds[#thresholds + 1] = hp end
        GetObjectID = function() return 1 end)");

    for (const auto& d : GetEnemyDefinitionList()) {
        const std::string id = std::to_string(d.id);
        Run("thresholds = {} __init_storage(1) __pop_storage(1) __call_initialize(" + id + ")\n"
            "local co = coroutine.create(__call_main)\n"
            "local ok, err = coroutine.resume(co, " + id + ")\n"
            "for frame = 1, 600 do\n"
            "  assert(ok, err)\n"
            "  if coroutine.status(co) == 'dead' then break end\n"
            // Past each threshold the script set, one after another.
            "  local k = frame / 150\n"
            "  if thresholds[k] then __callHPCallback(1, thresholds[k]) end\n"
            "  __pop_storage(1) ok, err = coroutine.resume(co, true)\n"
            "end\n"
            "assert(ok, err)\n"
            "__finalize_storage(1)");
    }
    Run("assert(calls.FireSingleShot and calls.FireNWayShot and calls.FireSprinkleShot and calls.FireSuperLaser)");
}

}  // namespace
