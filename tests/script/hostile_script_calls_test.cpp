// Script calls with values no script of ours would pass: numbers that do not
// fit the whole-number parameter they go to, jumps past the stage counter's
// range, radii at the top of int, endless movers. Each raises a Lua error
// naming the function, or does what it says, and never leaves a field with
// garbage in it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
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
#include "script/script_modules.h"
#include "script/stage_event_interpreter.h"
#include "script/stage_module.h"

namespace {

// The check's text for a number that does not fit an int.
constexpr char kNotAnInt[] = "number from -2147483648 to 2147483647";

class HostileScriptCalls : public EnemyModuleTest {
protected:
    void SetUp() override {
        EnemyModuleTest::SetUp();
        SetCommonScriptScene(&stageScene);
        SetStageScriptTargets(&stageScene);
        interpreter.LoadStage(1);  // a bare stage state: no scripts in the folder
    }
    void TearDown() override {
        SetStageScriptTargets(nullptr);
        SetCommonScriptScene(nullptr);
        EnemyModuleTest::TearDown();
    }
    // The error of running code in the stage state; "" when it ran.
    std::string TryInStage(const std::string& code) {
        lua_State* S = interpreter.ScriptState();
        const int base = lua_gettop(S);
        std::string error;
        if (luaL_dostring(S, code.c_str()) != 0) error = lua_tostring(S, -1);
        lua_settop(S, base);
        return error;
    }

    FakeStageScene stageScene;
    StageEventInterpreter interpreter{stageScene};
};

TEST_F(HostileScriptCalls, RaiseAnErrorNamingTheFunctionOrDoWhatTheySay) {
    enum Where { kEnemyScript, kStageScript };
    struct Case {
        Where where;
        const char* code;  // run with an enemy far from the player on top (enemy scripts)
        // Texts the error must hold; none when the call must run.
        std::vector<std::string> error;
        bool touchesPlayer = false;  // the enemy's body reaches the player after the call
    };
    const Case cases[] = {
        // Whole-number arguments that no int holds: NaN, infinities, past either end.
        {kEnemyScript, "SetHitR(1e10)", {"'SetHitR'", "argument #1", kNotAnInt}},
        {kEnemyScript, "SetHitR(0/0)", {"'SetHitR'", "argument #1", kNotAnInt}},
        {kEnemyScript, "SetHitR(-1/0)", {"'SetHitR'", "argument #1", kNotAnInt}},
        {kEnemyScript, "SetHitR(2147483648)", {"'SetHitR'", "argument #1", kNotAnInt}},
        {kEnemyScript, "SetHP(-2147483649)", {"'SetHP'", "argument #1", kNotAnInt}},
        {kEnemyScript, "AddMover(Mover.Accelerate, 3e9, 0, 1)", {"'AddMover'", "argument #2", kNotAnInt}},
        {kEnemyScript, "AddMover(Mover.Move, 1e10, 0, 10)", {"'AddMover'", "argument #2", kNotAnInt}},
        {kEnemyScript, "AddMover(0/0, 10, 0, 10)", {"'AddMover'", "argument #1", kNotAnInt}},
        {kEnemyScript, "CopyCannon(CreateCannon(), 1/0)", {"'CopyCannon'", "argument #2", kNotAnInt}},
        {kEnemyScript, "GetRand(0/0)", {"'GetRand'", "argument #1", kNotAnInt}},
        {kEnemyScript, "PlayEffect(0, 0, 'effect_spark', 0, 0, 1, 1e300)", {"'PlayEffect'", "argument #7", kNotAnInt}},
        // List counts: a count past int once read as a huge allocation.
        {kEnemyScript, "_CreateEnemyWithParams(0, 0, 'blob', false, 4294967297, {})",
         {"'_CreateEnemyWithParams'", "argument #5", kNotAnInt}},
        {kStageScript, "_CreateEnemyWithParams(0, 0, 'drone', 4294967297, {})",
         {"'_CreateEnemyWithParams'", "argument #4", kNotAnInt}},
        {kStageScript, "_PushTalkCommand('LINE1', 0/0, {})", {"'_PushTalkCommand'", "argument #2", kNotAnInt}},
        {kStageScript, "Goto(-1/0)", {"'Goto'", "argument #1", kNotAnInt}},
        // The enemy's jump has the range of the stage's own jumps.
        {kEnemyScript, "SetStageCount(2147483647)", {"SetStageCount: the frame 2147483647 is outside 0..2147483646"}},
        {kEnemyScript, "SetStageCount(-1)", {"SetStageCount: the frame -1 is outside 0..2147483646"}},
        {kEnemyScript, "SetStageCount(0)", {}},
        // The bottom of int passes the whole-number check, and a fraction is cut toward zero.
        {kEnemyScript, "SetStageCount(-2147483648)", {"SetStageCount: the frame -2147483648 is outside"}},
        {kEnemyScript, "SetStageCount(-512.9)", {"SetStageCount: the frame -512 is outside"}},
        // The largest radius a script can set reaches across the field.
        {kEnemyScript, "SetHitR(2147483647)", {}, true},
        {kEnemyScript, "SetHitR(2147483647.9)", {}, true},
        // Endless movers, for the kinds that spread a change over their duration too.
        {kEnemyScript, "AddMover(Mover.AddVelocity, -1, 5, 0)", {}},
        {kEnemyScript, "AddMover(Mover.SetVelocity, -1, 5, 0)", {}},
        {kEnemyScript, "AddMover(Mover.Move, -1, 0, 10, 0.5)", {}},
        {kEnemyScript, "AddMover(Mover.MoveTo, -1, 0, 10)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Object_Enemy* enemy = Spawn("blob", 10, 10);  // the player starts near the bottom
        ASSERT_NE(enemy, nullptr);
        const int32_t frameBefore = world->frame;
        const std::string error = c.where == kEnemyScript ? Try(c.code, enemy) : TryInStage(c.code);
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
        } else {
            for (const std::string& text : c.error) EXPECT_NE(error.find(text), std::string::npos) << error;
            EXPECT_EQ(enemy->GetHitRadius(), 8);
            EXPECT_EQ(world->frame, frameBefore);
        }
        EXPECT_EQ(world->TestEnemyBody(*enemy), c.touchesPlayer);
        enemy->SetDead(true);
        Frame();
    }
}

// Every whole-number parameter of every generated binding, found in the
// generated code itself (the declarations the generator writes for them), is
// checked: a value no int holds in any one of them raises the binding's error
// before anything runs, naming the function and the argument.
struct Binding {
    std::string function;             // the name scripts call
    std::map<int, std::string> args;  // argument index to the type the binding checks
    std::vector<int> ints;            // the indices of the int parameters
};

std::vector<Binding> ReadBindings(const std::string& module) {
    std::ifstream in(std::string(ORVENNA_BINARY_DIR) + "/generated/script/" + module + "_bind.cpp");
    std::stringstream text;
    text << in.rdbuf();
    const std::string code = text.str();
    std::map<std::string, std::string> names;  // C function to Lua name
    const std::regex registration(R"re(tolua_function\(tolua_S,"(\w+)",(\w+)\);)re");
    for (std::sregex_iterator m(code.begin(), code.end(), registration), end; m != end; ++m)
        names[(*m)[2]] = (*m)[1];
    std::vector<Binding> bindings;
    const std::regex header(R"(static int (\w+)\(lua_State\* tolua_S\))");
    const std::regex check(R"(!tolua_is(\w+)\(tolua_S,(\d+),)");
    const std::regex intParameter(R"(\n\s*(?:const )?int \w+ = .*\(tolua_S,(\d+),)");
    std::sregex_iterator m(code.begin(), code.end(), header), end;
    while (m != end) {
        const auto bodyBegin = (*m)[0].second;
        const std::string cName = (*m)[1];
        ++m;
        const std::string body(bodyBegin, m == end ? code.cend() : (*m)[0].first);
        if (!names.count(cName)) continue;
        Binding b{names[cName], {}, {}};
        for (std::sregex_iterator c(body.begin(), body.end(), check); c != end; ++c)
            b.args[std::stoi((*c)[2])] = (*c)[1];
        for (std::sregex_iterator c(body.begin(), body.end(), intParameter); c != end; ++c)
            b.ints.push_back(std::stoi((*c)[1]));
        if (!b.ints.empty()) bindings.push_back(b);
    }
    return bindings;
}

// The name an error of the binding gives: its own, but for the bindings that
// a wrapper of common.lua hands its own arguments to, which are named as the
// wrapper a script calls.
std::string CalledName(const std::string& binding) {
    static const std::map<std::string, std::string> kWrappers = {
        {"__Wait", "Wait"}, {"__SetHPCallback", "SetHPCallback"}, {"__PushControleeStack", "WithObject"}};
    const auto wrapper = kWrappers.find(binding);
    return wrapper == kWrappers.end() ? binding : wrapper->second;
}

// The arguments of a call that passes every check but the one at index.
bool CallArguments(const Binding& b, int index, const std::string& bad, std::string* out) {
    static const std::map<std::string, std::string> kFits = {
        {"number", "0"}, {"int", "0"}, {"string", "''"}, {"boolean", "false"}, {"table", "{}"}, {"value", "print"}};
    std::string args;
    for (const auto& [i, type] : b.args) {
        if (type == "noobj") break;
        const auto fits = kFits.find(type);
        if (fits == kFits.end()) return false;  // a user type: no such binding takes an int
        args += (args.empty() ? "" : ", ") + (i == index ? bad : fits->second);
    }
    *out = args;
    return true;
}

TEST(GeneratedScriptBindings, EveryIntParameterRefusesNumbersNoIntHolds) {
    using Opener = int (*)(lua_State*);
    const std::pair<const char*, Opener> modules[] = {
        {"common", OpenCommonScriptModule}, {"enemy", OpenEnemyScriptModule}, {"stage", OpenStageScriptModule}};
    for (const auto& [module, open] : modules) {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        open(L);
        const std::vector<Binding> bindings = ReadBindings(module);
        EXPECT_FALSE(bindings.empty()) << module;
        for (const Binding& b : bindings) {
            for (int index : b.ints) {
                for (const char* bad : {"0/0", "1/0", "-1/0", "2147483648", "-2147483649"}) {
                    std::string args;
                    if (!CallArguments(b, index, bad, &args)) continue;
                    const std::string call = b.function + "(" + args + ")";
                    ASSERT_NE(luaL_dostring(L, call.c_str()), 0) << module << ": " << call;
                    const std::string error = lua_tostring(L, -1);
                    lua_pop(L, 1);
                    EXPECT_NE(error.find("'" + CalledName(b.function) + "'"), std::string::npos)
                        << call << ": " << error;
                    EXPECT_NE(error.find("argument #" + std::to_string(index)), std::string::npos)
                        << call << ": " << error;
                    EXPECT_NE(error.find(kNotAnInt), std::string::npos) << call << ": " << error;
                }
            }
        }
        lua_close(L);
    }
}

}  // namespace
