// The signature index at the top of the modders' script reference,
// data/script/README.md, one line a function: "Name(arguments) → results".
// It lists every function a script calls in either state, and nothing else;
// what it says each returns is what the function returns; and for a bound
// function, its arguments are as many, and as many may be left out, as the
// binding declares in its .pkg file. A function written in Lua (common.lua,
// system.lua, stage.lua, the modules' embedded wrappers) is called once, as a
// script would call it, and its results are counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "script/common_module.h"
#include "script/enemy_module_fixture.h"
#include "script/fake_stage_scene.h"
#include "script/stage_event_interpreter.h"
#include "script/stage_module.h"
#include "support/source_tree.h"

namespace {

constexpr int kNeverReturns = -1;

// What a function takes and gives: the arguments that must be given and
// those that may be left out (-1: any number, a Lua function's "..."), and
// the count of its results.
struct Signature {
    int required = 0;
    int optional = 0;
    int results = 0;
};

// "a, b, [c, d]" → 2 required, 2 optional; "x, ..." → 1 required, any more.
void CountArguments(const std::string& text, Signature& s) {
    const size_t bracket = text.find('[');
    auto count = [](const std::string& part) {
        int n = 0;
        std::istringstream items(part);
        for (std::string item; std::getline(items, item, ',');)
            if (item.find_first_not_of(" []") != std::string::npos) ++n;
        return n;
    };
    if (text.find("...") != std::string::npos) {
        s.required = count(text.substr(0, text.find("...")));
        s.optional = -1;
        return;
    }
    s.required = count(text.substr(0, bracket));
    s.optional = bracket == std::string::npos ? 0 : count(text.substr(bracket));
}

// The index's lines, by function name.
std::map<std::string, Signature> ReadIndex() {
    const std::string reference = ReadSourceFile("data/script/README.md");
    const size_t start = reference.find("\n## Signature index\n");
    EXPECT_NE(start, std::string::npos) << "no signature index";
    const size_t end = reference.find("\n## ", start + 1);
    std::istringstream lines(reference.substr(start, end - start));
    static const std::regex kLine(R"(^(\w+)\((.*)\) → (.+)$)");
    std::map<std::string, Signature> index;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, kLine)) continue;
        Signature s;
        CountArguments(m[2], s);
        const std::string results = m[3];
        if (results == "nothing") {
            s.results = 0;
        } else if (results == "never returns") {
            s.results = kNeverReturns;
        } else {
            s.results = 1 + static_cast<int>(std::count(results.begin(), results.end(), ','));
        }
        EXPECT_TRUE(index.emplace(m[1], s).second) << m[1] << " is listed twice";
    }
    return index;
}

// The functions a .pkg file binds, by the name scripts know them by.
// In-out numbers (double* x = 0) are results, not arguments.
std::map<std::string, Signature> ReadBindings(const std::string& pkg) {
    std::string text = ReadSourceFile("src/script/" + pkg);
    // Embedded Lua chunks, generator lines and comments hold no declarations.
    text = std::regex_replace(text, std::regex(R"(\$\[[\s\S]*?\$\])"), "");
    text = std::regex_replace(text, std::regex(R"((^|\n)(\$|//)[^\n]*)"), "$1");
    text = std::regex_replace(text, std::regex(R"(module \w+ \{[^}]*\})"), "");
    static const std::regex kDeclaration(R"(^\s*[\w\s\*]*?\b(\w+)\s+\**(\w+)\s*(?:@\s*(\w+))?\s*\(([^)]*)\)\s*$)");
    std::map<std::string, Signature> bindings;
    std::istringstream statements(text);
    for (std::string statement; std::getline(statements, statement, ';');) {
        std::smatch m;
        if (!std::regex_match(statement, m, kDeclaration)) continue;
        Signature s;
        int inOut = 0;
        std::istringstream parameters(m[4].str());
        for (std::string p; std::getline(parameters, p, ',');) {
            if (p.find_first_not_of(" \n") == std::string::npos || p.find("lua_State") != std::string::npos) continue;
            const bool hasDefault = p.find('=') != std::string::npos;
            if (hasDefault && p.find('*') != std::string::npos) {
                ++inOut;
            } else if (hasDefault) {
                ++s.optional;
            } else {
                ++s.required;
            }
        }
        s.results = m[1] == "void" ? inOut : 1;
        bindings[m[3].matched ? m[3].str() : m[2].str()] = s;
    }
    return bindings;
}

// The global functions of the state that the Lua libraries do not give, with
// whether each is a C function.
std::map<std::string, bool> GameFunctions(lua_State* L) {
    constexpr char kList[] = R"(
        local out = {}
        for k, v in pairs(_G) do
          if type(k) == 'string' and type(v) == 'function' then
            out[#out + 1] = k .. ' ' .. debug.getinfo(v, 'S').what
          end
        end
        return table.concat(out, '\n'))";
    auto list = [&](lua_State* state) {
        EXPECT_EQ(luaL_dostring(state, kList), 0) << lua_tostring(state, -1);
        std::map<std::string, bool> functions;
        std::istringstream lines(lua_tostring(state, -1));
        for (std::string line; std::getline(lines, line);) {
            const size_t blank = line.find(' ');
            functions[line.substr(0, blank)] = line.substr(blank + 1) == "C";
        }
        lua_pop(state, 1);
        return functions;
    };
    lua_State* bare = luaL_newstate();
    luaL_openlibs(bare);
    const std::map<std::string, bool> libraries = list(bare);
    lua_close(bare);
    std::map<std::string, bool> functions;
    for (const auto& [name, isC] : list(L))
        if (!libraries.count(name)) functions[name] = isC;
    return functions;
}

// The functions a script calls: not those the game calls by name, nor those
// only the game's own wrappers call (named with an underscore, and
// registObject, which pops the controlee stack under WithObject's feet).
bool CalledByScripts(const std::string& name) {
    return name[0] != '_' && name != "registObject" && name != "getStorageElem" &&
           name != "storageNeverHeld";
}

// Counts the results of code run as a call of a script: in a coroutine that
// is resumed until it ends, as an enemy's main is (a Wait yields once); -1
// when it is still running after many resumes.
constexpr char kCountResults[] = R"(
    function countResults(code)
      local call = assert(loadstring('return ' .. code))
      local co = coroutine.create(function() return select('#', call()) end)
      for i = 1, 50 do
        local ok, n = coroutine.resume(co)
        assert(ok, n)
        if coroutine.status(co) == 'dead' then return n end
      end
      return -1
    end)";

class ScriptReferenceIndex : public EnemyModuleTest {
protected:
    void SetUp() override {
        EnemyModuleTest::SetUp();
        dir.Write("data/script/stage.lua", ReadSourceFile("data/script/stage.lua"));
        SetCommonScriptScene(&stage);
        SetStageScriptTargets(&stage);
        timeline.LoadStage(1);
        S = timeline.ScriptState();
    }
    void TearDown() override {
        SetCommonScriptScene(nullptr);
        SetStageScriptTargets(nullptr);
        EnemyModuleTest::TearDown();
    }
    // The results of the call in the stage state.
    int StageResults(const std::string& call) {
        const std::string code = "return countResults([[" + call + "]])";
        EXPECT_EQ(luaL_dostring(S, code.c_str()), 0) << lua_tostring(S, -1);
        const int n = static_cast<int>(lua_tonumber(S, -1));
        lua_settop(S, 0);
        return n;
    }

    FakeStageScene stage{{"drone", "spinner", "lancer", "boss_warden"}};
    StageEventInterpreter timeline{stage};
    lua_State* S = nullptr;
};

TEST_F(ScriptReferenceIndex, ListsEveryFunctionAScriptCallsWithWhatItTakesAndReturns) {
    const std::map<std::string, Signature> index = ReadIndex();
    ASSERT_GT(index.size(), 100u);

    // A call of each function written in Lua, as a script makes it: in the
    // global state with an enemy on top, or in a stage state.
    const std::map<std::string, std::string> globalCalls = {
        {"Wait", "Wait(0)"},
        {"WithObject", "WithObject(GetObjectID(), function() end)"},
        {"SetHPCallback", "SetHPCallback(1, function() end)"},
        {"Hardness", "Hardness()"},
        {"FlashSprite", "FlashSprite()"},
        {"WaitFlashing", "WaitFlashing(1)"},
        {"FireRing", "FireRing(0, 0, 4)"},
        {"CreateSuperLaserCannon", "CreateSuperLaserCannon(4, 100)"},
        {"InitializeBoss", "InitializeBoss()"},
        {"AttachBossHPGauge", "AttachBossHPGauge(0, 10, 'B')"},
        {"EnterAsBoss", "EnterAsBoss(1, 100, 100, 'B', {50})"},
        {"SplitPhases", "SplitPhases({10, 20})"},
        {"RunPhases", "RunPhases({function() Wait(0) end})"},
        {"CreateEnemy", "CreateEnemy(0, 0, 'blob')"},
        {"CreateEnemyWithParams", "CreateEnemyWithParams(0, 0, 'blob', 1)"},
        {"CreateEnemyAsChild", "CreateEnemyAsChild(0, 0, 'blob')"},
        {"CreateEnemyAsChildWithParams", "CreateEnemyAsChildWithParams(0, 0, 'blob', 1)"},
    };
    const std::map<std::string, std::string> stageCalls = {
        {"CreateEnemyWithParams", "CreateEnemyWithParams(0, 0, 'drone', 1)"},
        {"GetEnemyStorageElem", "GetEnemyStorageElem(1, 'k')"},  // registered by hand, in no .pkg
        {"TALK", "TALK(function() end)"},
        {"CMD", "CMD('WAIT', 1)"},
        {"EnemyAlive", "EnemyAlive(1, 'k')"},
        {"SpawnBoss", "SpawnBoss('boss_warden', 0, 0, 'phase')"},
        {"SpawnGuard", "SpawnGuard('drone', 0, 0, 'k')"},
        {"WatchBoss", "WatchBoss(10)"},
        {"WatchGuard", "WatchGuard(10)"},
        {"SpawnFrom", "SpawnFrom(1, 'drone', 0, 0)"},
        {"SpawnRow", "SpawnRow('drone', 0, 0, 10, 2)"},
        {"SpinnerPair", "SpinnerPair(100)"},
        {"Current", "Current(100, 1)"},
        {"EventTalk", "EventTalk('intro', 5)"},
        {"PlayerName", "PlayerName()"},
    };
    std::map<std::string, Signature> globalBindings = ReadBindings("common.pkg");
    globalBindings.merge(ReadBindings("enemy.pkg"));
    std::map<std::string, Signature> stageBindings = ReadBindings("common.pkg");
    stageBindings.merge(ReadBindings("stage.pkg"));
    ASSERT_TRUE(globalBindings.count("GetPos") && globalBindings.count("PlayEffect") && stageBindings.count("LOAD"));

    Object_Enemy* enemy = Enemy(100, 100);
    ASSERT_NE(enemy, nullptr);
    struct State {
        const char* name;
        lua_State* L;
        const std::map<std::string, std::string>& calls;
        const std::map<std::string, Signature>& bindings;
    };
    const State states[] = {{"global", L, globalCalls, globalBindings}, {"stage", S, stageCalls, stageBindings}};
    std::map<std::string, bool> functions[std::size(states)];
    for (size_t i = 0; i < std::size(states); ++i) {
        functions[i] = GameFunctions(states[i].L);
        ASSERT_EQ(luaL_dostring(states[i].L, kCountResults), 0) << lua_tostring(states[i].L, -1);
    }
    // The calls name sounds that the test's world does not have.
    testing::internal::CaptureStderr();
    std::set<std::string> called;
    for (size_t i = 0; i < std::size(states); ++i) {
        const State& state = states[i];
        for (const auto& [name, isC] : functions[i]) {
            if (!CalledByScripts(name)) continue;
            SCOPED_TRACE(std::string(state.name) + " state: " + name);
            called.insert(name);
            const auto listed = index.find(name);
            if (listed == index.end()) {
                ADD_FAILURE() << "not in the index";
                continue;
            }
            const Signature& said = listed->second;
            const auto sample = state.calls.find(name);
            const auto bound = state.bindings.find(name);
            if (sample != state.calls.end()) {
                const int results = state.L == L ? static_cast<int>(Number("countResults([[" + sample->second + "]])",
                                                                           enemy))
                                                 : StageResults(sample->second);
                EXPECT_EQ(said.results, results) << sample->second;
            } else if (isC && bound != state.bindings.end()) {
                EXPECT_EQ(said.results, bound->second.results);
                EXPECT_EQ(said.required, bound->second.required);
                EXPECT_EQ(said.optional, bound->second.optional);
            } else {
                ADD_FAILURE() << "no call of it here and no declaration in a .pkg file: the test cannot check it";
            }
        }
    }
    testing::internal::GetCapturedStderr();
    for (const auto& [name, signature] : index) EXPECT_TRUE(called.count(name)) << name << " is no script's function";
}

}  // namespace
