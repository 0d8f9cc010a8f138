// The modders' script reference, data/script/README.md, names everything a
// script can reach that the Lua libraries do not give: every function and
// value the script modules bind, the hand-registered GetEnemyStorageElem,
// and every global that data/script/common.lua, system.lua and stage.lua
// define. The names are read from the states as the game opens them, so a
// function bound or defined later, under whatever name, is caught too.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "script/fake_stage_scene.h"
#include "script/stage_event_interpreter.h"
#include "support/our_scripts_fixture.h"
#include "support/source_tree.h"

namespace {

// The state's global names, one a line. A table counts under its own name
// and its entries as Table.Key, leaving out tolua's machinery (metamethods,
// "tolua_" fields, the ".get" and ".set" tables); the entries of the global
// ".get" table, tolua's read-only variables, count under their plain names.
// The tolua table is the binding library's own.
constexpr char kListNames[] = R"(
local names = {}
local function machinery(key) return key:find("^__") or key:find("^%.") or key:find("^tolua_") end
for k, v in pairs(_G) do
  if type(k) == "string" and v ~= _G and k ~= "tolua" then
    if k == ".get" then
      for key in pairs(v) do names[#names + 1] = key end
    elseif not machinery(k) or type(v) ~= "table" then
      names[#names + 1] = k
      if type(v) == "table" then
        for key in pairs(v) do
          if type(key) == "string" and not machinery(key) then names[#names + 1] = k .. "." .. key end
        end
      end
    end
  end
end
return table.concat(names, "\n")
)";

std::set<std::string> Names(lua_State* L) {
    EXPECT_EQ(luaL_dostring(L, kListNames), 0) << lua_tostring(L, -1);
    std::istringstream lines(lua_tostring(L, -1));
    lua_pop(L, 1);
    std::set<std::string> names;
    for (std::string line; std::getline(lines, line);) names.insert(line);
    return names;
}

// What the state has that the Lua libraries alone do not.
std::set<std::string> GameNames(lua_State* L) {
    lua_State* bare = luaL_newstate();
    luaL_openlibs(bare);
    const std::set<std::string> libraries = Names(bare);
    lua_close(bare);
    std::set<std::string> names;
    for (const std::string& name : Names(L))
        if (!libraries.count(name)) names.insert(name);
    return names;
}

// Whether the text shows the name as code: right after a backtick, and not
// as the start of a longer name.
bool ShowsAsCode(const std::string& text, const std::string& name) {
    const std::string quoted = "`" + name;
    for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
        const size_t end = at + quoted.size();
        if (end == text.size() || !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            return true;
    }
    return false;
}

// The names the reference does not show, one a line.
std::string Unreferenced(const std::set<std::string>& names) {
    const std::string reference = ReadSourceFile("data/script/README.md");
    std::string missing;
    for (const std::string& name : names)
        if (!ShowsAsCode(reference, name)) missing += name + "\n";
    return missing;
}

// The global state as start-up leaves it, the working directory at the
// source tree.
using ScriptReference = OurScriptsTest;

TEST_F(ScriptReference, NamesEverythingOfTheGlobalState) {
    const std::set<std::string> names = GameNames(L);
    ASSERT_TRUE(names.count("FireNWayShot") && names.count("SetHPCallback") && names.count("Mover.MoveTo") &&
                names.count("FIELD_WIDTH"));
    EXPECT_EQ(Unreferenced(names), "");
}

TEST_F(ScriptReference, NamesEverythingOfTheStageState) {
    FakeStageScene scene;
    StageEventInterpreter interpreter(scene);
    interpreter.LoadStage(0);  // no stage has files of its own under 0: the state as every stage starts it
    const std::set<std::string> names = GameNames(interpreter.ScriptState());
    ASSERT_TRUE(names.count("GetEnemyStorageElem") && names.count("SpawnBoss") && names.count("TALK") &&
                names.count("Player.Mikoto"));
    EXPECT_EQ(Unreferenced(names), "");
}

// A modder packing data for a shipped game needs the key it was built with:
// the reference gives the build's default, which must be the one CMake sets.
TEST(ScriptReferenceText, GivesTheArchiveKeyTheBuildDefaultsTo) {
    const std::string build = ReadSourceFile("CMakeLists.txt");
    std::smatch key;
    ASSERT_TRUE(std::regex_search(build, key, std::regex(R"re(set\(ORVENNA_ARCHIVE_KEY "([^"]*)")re")));
    const std::string reference = ReadSourceFile("data/script/README.md");
    EXPECT_NE(reference.find("`ORVENNA_ARCHIVE_KEY`, `" + key[1].str() + "` unless"), std::string::npos);
}

}  // namespace
