/*
 * Checks the Lua script modules the way the game opens them: a global state with the common and
 * enemy modules, and a stage state with the common and stage modules. ModuleState builds one such
 * state and runs code in it, returning either the bare error text or a value read back through the
 * global `result`. The ScriptModules tests cover registered names, argument checks and their
 * message texts, conversions, enumerations, and read-only variables that follow C++ setters. They
 * also cover the embedded Lua wrapper chunks. The WrapperBindings tests drive the hand-written
 * binding helpers with recording operations that write into the shared `g_rec`, which SetUp resets
 * before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "core/trig.h"
#include "kit/headless/headless.h"
#include "script/common_module.h"
#include "script/wrapper_bindings.h"
#include "script/script_modules.h"

namespace {

// A Lua state opened the way the game opens its global state (common then
// enemy module) or a stage state (common then stage module).
class ModuleState {
public:
    // Standard libraries are opened first, so the module code and the checks can use `debug`,
    // `table` and `tostring`; the common module always goes in before the state-specific one.
    explicit ModuleState(bool stage) {
        luaL_openlibs(L);
        OpenCommonScriptModule(L);
        if (stage) {
            OpenStageScriptModule(L);
        } else {
            OpenEnemyScriptModule(L);
        }
    }
    ~ModuleState() { lua_close(L); }
    // The error text of running code without the place where it was raised
    // ("[string "..."]:1: "), or "" when it ran.
    std::string Error(const std::string& code) {
        // The stack height is saved so that the error value, or anything a chunk leaves behind,
        // can be dropped afterwards.
        const int top = lua_gettop(L);
        std::string text;
        if (luaL_dostring(L, code.c_str()) != 0) {
            // An error raised with a non-text value, such as `error({})`, is reported as "(not a
            // text)" rather than read through a null pointer.
            text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(not a text)";
            // Example: `[string "SetX()"]:1: error in ...` loses everything up to `"]:`, leaving
            // `1: error in ...`.
            if (text.rfind("[string \"", 0) == 0) text.erase(0, text.find("\"]:") + 3);
            // Only a colon within the first six characters is taken as the line number left over
            // from the previous step, so `1: ` through `12345: ` are removed, while a later `SetX:
            // no object` keeps its function name.
            if (const size_t colon = text.find(": "); colon != std::string::npos && colon < 6) text.erase(0, colon + 2);
        }
        // Without this, each failed call would leave its message on the stack and the stack would
        // grow across the many calls a test makes.
        lua_settop(L, top);
        return text;
    }
    // The expression must evaluate without error; a non-number result reads as 0 through
    // lua_tonumber.
    double Number(const std::string& expression) {
        EXPECT_EQ(Error("result = " + expression), "") << expression;
        lua_getglobal(L, "result");
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }
    // Wrapping the expression in Lua's tostring turns nil into "nil" and booleans into "true" or
    // "false", so lua_tostring below always has a string to return.
    std::string Text(const std::string& expression) {
        EXPECT_EQ(Error("result = tostring(" + expression + ")"), "") << expression;
        lua_getglobal(L, "result");
        std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        return value;
    }
    // The default member initializer runs before the constructor body, even though it is declared
    // last, so the constructor can open libraries into this state.
    lua_State* L = luaL_newstate();
};

// gtest builds a new fixture for each test, so each test gets fresh Lua states, while C++-side
// script globals such as difficulty and player carry over between tests.
class ScriptModules : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless backend records every backend operation in `calls`; the printDx check reads
        // them back from this pointer.
        backend = &kit::headless::Install();
        InitTrigTables();
    }
    kit::headless::HeadlessBackend* backend = nullptr;
    // The two states are built when the fixture is constructed, which happens before SetUp runs.
    ModuleState global{false};
    ModuleState stage{true};
};

// The error of an enemy-module call that passed its argument checks and found
// no object on top of the controlee stack.
std::string NoObject(const std::string& function) {
    // Reached only after every argument check has passed; in the global state with nothing pushed,
    // this is where an enemy call stops.
    return function + ": no object to act on (the controlee stack is empty)";
}

// Mirrors the binding error format. "[no object]" as `given` means the argument was missing; as
// `expected` it means an extra argument was passed. Example: ArgumentError("SetX", 2, "number",
// "[no object]") gives "error in function 'SetX'.\n     argument #2 is 'number'; '[no object]'
// expected.\n".
std::string ArgumentError(const std::string& function, int argument, const std::string& given,
                          const std::string& expected) {
    return "error in function '" + function + "'.\n     argument #" + std::to_string(argument) + " is '" + given +
           "'; '" + expected + "' expected.\n";
}

TEST_F(ScriptModules, NamesAreRegisteredInTheirStates) {
    // Every one of these must be a C function in the global state.
    const char* enemy[] = {
        "printDx", "debugOut", "registObject", "__Wait", "SetStageCount", "Disappear", "Die", "Argv", "Argc",
        "GetObjectID", "GetSummonerID", "__PushControleeStack", "__PopControleeStack", "setFollowee", "setMother",
        "AttachBossHPGauge", "AttachRingHPGauge", "__SetHPCallback", "GetX", "SetX", "GetY", "SetY", "GetPos",
        "SetPos", "GetAbsoluteX", "GetAbsoluteY", "GetAbsolutePos", "GetVX", "SetVX", "GetVY", "SetVY",
        "GetVelocity", "SetVelocity", "GetVelocityAngle", "GetSpeed", "SetVelocityAngle", "SetSpeed",
        "SetVelocityPoler", "GetAngle", "GetAbsoluteAngle", "SetAngle", "GetAngleToPlayer", "GetHitR", "SetHitR",
        "_SetHitRAfter", "_PlaceError",
        "SetAntiBullet", "SetAntiBomb", "SetLargeEnemy", "SetDamageTransRate", "UseRelativeAngle",
        "UseSyncSpriteAngle", "GetItemNum", "SetItemNum", "GetHP", "SetHP", "SetMinimumHP", "CreateCannon",
        "CopyCannon", "SetCannonPos", "SetCannonVector", "SetCannonDeflection", "SetCannonWayOption",
        "SetCannonLaserWL", "SetCannonSpeed", "SetCannonBulletType", "SetCannonBulletLife",
        "SetCannonBulletFollowFlag", "SetCannonBulletProofFlag", "SetCannonBulletExpandDuration",
        "SetCannonShotSound", "SetCannonBulletZ", "SetCannonHomingOption", "CannonAimToPlayer", "FireSingleShot",
        "FireStraightShot", "FireNWayShot", "FireSprinkleShot", "FireSuperLaser", "AddMover", "ClearMover",
        "CreateBullet", "_CreateEnemy", "_CreateEnemyWithParams", "SetSpriteZoom", "SetSpriteAngle", "SetSpriteZ",
        "SetSpriteBright", "SetSpriteTrun", "SetSpriteBlendMode", "SetSpriteAlpha"};
    // Common names must be C functions in both states.
    const char* common[] = {"println", "GetRand", "PlaySE", "PlayEffect", "Raw2Deg", "Deg2Raw", "Raw2Rad",
                            "Rad2Raw", "RawSin", "RawCos", "RawATan2", "GetPlayerX", "GetPlayerY",
                            "GetPlayerPos", "GetStageNumber"};
    // `_CreateEnemyWithParams` also appears in the enemy list, because each state registers its
    // own binding under that name.
    const char* stageOnly[] = {"CreateEnemy", "_CreateEnemyWithParams", "CreateBoss", "DeleteAllEnemy", "Goto",
                               "SetNextStage", "SetClearFlag", "StartTalkEvent", "AddGotoCommandToTalk",
                               "ShowPicture", "_PushTalkCommand", "LOAD", "_ResetTalk", "_StartTalk"};
    // debug.getinfo(f).what is "C" for a function implemented in C and "Lua" for one defined in a
    // chunk.
    auto isC = [](ModuleState& s, const char* name) { return s.Text("debug.getinfo(" + std::string(name) + ").what"); };
    // The count pins the list, so adding or removing an enemy binding means updating both the list
    // and this number.
    EXPECT_EQ(std::size(enemy), 91u);
    for (const char* name : enemy) EXPECT_EQ(isC(global, name), "C") << name;
    for (const char* name : common) {
        EXPECT_EQ(isC(global, name), "C") << name;
        EXPECT_EQ(isC(stage, name), "C") << name;
    }
    for (const char* name : stageOnly) EXPECT_EQ(isC(stage, name), "C") << name;
    // Enemy-only names stay out of the stage state, and the other way round.
    EXPECT_EQ(stage.Text("GetX"), "nil");
    EXPECT_EQ(global.Text("LOAD"), "nil");
    // The embedded chunks, under their chunk names.
    for (const char* name : {"CreateEnemy", "CreateEnemyWithParams", "CreateEnemyAsChild",
                             "CreateEnemyAsChildWithParams"})
        EXPECT_EQ(global.Text("debug.getinfo(" + std::string(name) + ").source"), "tolua: embedded Lua code 1");
    EXPECT_EQ(stage.Text("debug.getinfo(CreateEnemyWithParams).source"), "tolua: embedded Lua code 1");
    // CMD and TALK come from the stage module's second embedded chunk, while the params wrapper
    // comes from its first.
    EXPECT_EQ(stage.Text("debug.getinfo(CMD).source"), "tolua: embedded Lua code 2");
    EXPECT_EQ(stage.Text("debug.getinfo(TALK).source"), "tolua: embedded Lua code 2");
}

TEST_F(ScriptModules, ArgumentChecksAndTheirTexts) {
    struct Case {
        const char* code;
        std::string error;  // "" when the call runs
    };
    // These cases show the order of checks: argument types first, then extra arguments, and only
    // then the search for an object. Wrapped bindings are reported under the name of the wrapper a
    // script calls. A numeric text passes a number check.
    const Case cases[] = {
        {"SetX(1, 2)", ArgumentError("SetX", 2, "number", "[no object]")},
        {"SetX()", ArgumentError("SetX", 1, "[no object]", "number")},
        {"SetX('abc')", ArgumentError("SetX", 1, "string", "number")},
        {"SetX('12')", NoObject("SetX")},  // a numeric text passes the check
        {"SetAntiBomb(1)", ArgumentError("SetAntiBomb", 1, "number", "boolean")},
        {"SetAntiBomb(nil)", NoObject("SetAntiBomb")},
        {"Die()", NoObject("Die")},
        {"Die(nil)", NoObject("Die")},
        {"Die(true, 0)", ArgumentError("Die", 2, "number", "boolean")},
        {"AddMover(0, 10, nil)", ArgumentError("AddMover", 3, "nil", "number")},
        {"AddMover(0, 10)", NoObject("AddMover")},
        {"AddMover(0, 10, 1, 2, 3, 4, 5, 6, 7)", ArgumentError("AddMover", 9, "number", "[no object]")},
        {"GetPos(100, 200)", NoObject("GetPos")},
        {"GetPos(1, 2, 3)", ArgumentError("GetPos", 3, "number", "[no object]")},
        {"GetItemNum(1, 2, 3, 4)", NoObject("GetItemNum")},
        {"registObject(nil)", ""},
        {"registObject(5)", ArgumentError("registObject", 1, "number", "Object_HasLuaThread")},
        // The functions that common.lua and the enemy chunk wrap are named as the wrapper a script calls.
        {"__Wait(3)", NoObject("Wait")},
        {"__PushControleeStack('x')", ArgumentError("WithObject", 1, "string", "number")},
        {"__SetHPCallback(0/0)", "error in function 'SetHPCallback'.\n     argument #1 is NaN, not a number; "
                                 "'number from -2147483648 to 2147483647' expected.\n"},
        {"__SetHPCallback('nan')", "error in function 'SetHPCallback'.\n     argument #1 is NaN, not a number; "
                                   "'number from -2147483648 to 2147483647' expected.\n"},
        {"__SetHPCallback(1/0)", ArgumentError("SetHPCallback", 1, "number", "number from -2147483648 to 2147483647")},
        {"__SetHPCallback(5, 'x')", ArgumentError("SetHPCallback", 2, "string", "function")},
        {"__SetHPCallback(5, print)", NoObject("SetHPCallback")},
        {"__PushControleeStack(0, nil)", ArgumentError("WithObject", 2, "nil", "function")},
        {"SetCannonSpeed(0/0, 1)", "error in function 'SetCannonSpeed'.\n     argument #1 is NaN, not a number; "
                                   "'number from -2147483648 to 2147483647' expected.\n"},
        {"SetCannonShotSound(0, {})", ArgumentError("SetCannonShotSound", 2, "table", "string")},
        {"SetCannonShotSound(0, nil)", NoObject("SetCannonShotSound")},
        {"FireSuperLaser(0)", NoObject("FireSuperLaser")},
        {"_CreateEnemy(0, 0, 'a')", ArgumentError("_CreateEnemy", 4, "[no object]", "boolean")},
        {"_CreateEnemy(0, 0, 'a', false)", NoObject("CreateEnemy")},
        {"_CreateEnemy(0, 0, {}, true)", ArgumentError("CreateEnemyAsChild", 3, "table", "string")},
        {"CreateEnemyAsChild('left', 0, 'a')", ArgumentError("CreateEnemyAsChild", 1, "string", "number")},
        {"CreateEnemy(0, 0, 'a', 'extra')", NoObject("CreateEnemy")},  // the wrapper takes three
        {"CreateEnemyAsChildWithParams(0, 0, 'a', 1, 'x')",
         ArgumentError("CreateEnemyAsChildWithParams", 5, "string", "number")},
        {"setMother(1, true, 0/0)", "setMother: argument #3 is not a finite number"},
        {"PlayEffect(0, 0, 'x', nil)", ArgumentError("PlayEffect", 4, "nil", "number")},
        {"PlayEffect(0, 0, 'x')", "PlayEffect: no stage is running"},
        {"PlaySE('')", ""},
        {"GetPlayerPos()", "GetPlayerPos: no stage is running"},
        {"GetStageNumber(1)", ArgumentError("GetStageNumber", 1, "number", "[no object]")},
        {"GetRand()", ArgumentError("GetRand", 1, "[no object]", "number")},
        {"printDx({})", ArgumentError("printDx", 1, "table", "string")},
        {"debugOut('anything'); println(nil)", ""},
    };
    // All of these run in the global state with an empty controlee stack and no stage, so every
    // call that passes its checks ends in NoObject or "no stage is running".
    for (const Case& c : cases) EXPECT_EQ(global.Error(c.code), c.error) << c.code;

    // The stage-only functions fail with "no stage is running" once their arguments pass, because
    // no stage is set here.
    const Case stageCases[] = {
        {"CreateEnemy(0, 0)", ArgumentError("CreateEnemy", 3, "[no object]", "string")},
        {"CreateEnemy(0, 0, nil)", "CreateEnemy: no stage is running"},
        {"DeleteAllEnemy()", "DeleteAllEnemy: no stage is running"},
        {"DeleteAllEnemy(1)", ArgumentError("DeleteAllEnemy", 1, "number", "boolean")},
        {"ShowPicture('a.png', 1, 2, 3, 4)", ArgumentError("ShowPicture", 6, "[no object]", "number")},
        {"LOAD('talk')", "LOAD: no stage is running"},
        {"_StartTalk(1)", ArgumentError("_StartTalk", 1, "number", "[no object]")},
        {"CMD({})", ArgumentError("CMD", 1, "table", "string")},
        {"CMD('LINE1', 'a', {})", ArgumentError("CMD", 3, "table", "string")},
        {"CMD('LINE1', 'a')", "CMD: no stage is running"},
        {"TALK(function() end)", "TALK: no stage is running"},
        {"CreateEnemyWithParams(0, 0, 'a', {})", ArgumentError("CreateEnemyWithParams", 4, "table", "number")},
        {"CreateEnemyWithParams(0, 0, 'a', 1)", "CreateEnemyWithParams: no stage is running"},
        {"CreateEnemyWithParams(0, 0, 'a', 1, 0/0)", "error in function 'CreateEnemyWithParams'.\n     argument #5 is "
                                                     "NaN, not a number; 'number' expected.\n"},
        {"Goto(10)", "Goto: no stage is running"},
    };
    for (const Case& c : stageCases) EXPECT_EQ(stage.Error(c.code), c.error) << c.code;
}

TEST_F(ScriptModules, CommonFunctionsConvertTheirArguments) {
    // A number is printed as its text, nil as an empty line, and format specifiers are passed
    // through unformatted.
    EXPECT_EQ(global.Error("printDx(5) printDx(nil) printDx('%d%s')"), "");
    std::vector<std::string> printed;
    for (const auto& call : backend->calls)
        if (call.op == "DebugPrint") printed.push_back(call.text);
    EXPECT_EQ(printed, (std::vector<std::string>{"5", "", "%d%s"}));

    // From these values a full turn is 2048 raw units: 512 is a quarter turn (90°), and 2048 / 2π
    // ≈ 325.949 raw units per radian.
    EXPECT_EQ(global.Number("Raw2Deg(512)"), 90);
    EXPECT_EQ(global.Number("Rad2Raw(1)"), 325.9493103027344);
    EXPECT_EQ(global.Number("RawSin(512.9)"), 1);  // truncated to 512
    // A numeric text is accepted; 1024 is half a turn, whose cosine is -1.
    EXPECT_EQ(global.Number("RawCos('1024')"), -1);
    // (1, 0) gives 0 and (0, 1) gives about a quarter turn, so the first argument acts as x and
    // the second as y.
    EXPECT_EQ(global.Number("RawATan2(1, 0)"), 0);
    // The result falls just short of exactly 512, so it is checked within a tolerance.
    EXPECT_NEAR(global.Number("RawATan2(0, 1)"), 511.9999999965, 1e-9);
    EXPECT_EQ(global.Number("GetRand(0)"), 0);
    // The bounds are inclusive, and the result is always a whole number; 50 draws make it likely
    // that any out-of-range value would show up.
    for (int i = 0; i < 50; ++i) {
        const double r = global.Number("GetRand(3)");
        EXPECT_TRUE(r >= 0 && r <= 3 && r == static_cast<int>(r)) << r;
    }
    // The comparison is exact, so this factor must match the module's own constant digit for
    // digit.
    EXPECT_EQ(stage.Number("Deg2Raw(90)"), 90 * 5.68888889);
}

TEST_F(ScriptModules, Enumerations) {
    const std::pair<const char*, double> values[] = {
        {"Mover.Accelerate", 0}, {"Mover.AddVelocity", 1}, {"Mover.SetVelocity", 2}, {"Mover.SetLazerLength", 3},
        {"Mover.SetHitRadius", 4}, {"Mover.Move", 5}, {"Mover.MoveTo", 6}, {"Bullet.Normal", 0},
        {"Bullet.Laser", 1}, {"Bullet.Homing", 2}, {"Blend.None", 0}, {"Blend.Alpha", 1}, {"Blend.Add", 2},
        {"Blend.Sub", 3}, {"Blend.Mul", 11}, {"Player.Vireth", 0}, {"Player.Mikoto", 1}, {"Weapon.Shield", 0},
        {"Weapon.Laser", 1}, {"Weapon.Galm", 2}, {"Weapon.El", 3}, {"Weapon.Kongou", 4},
    };
    for (const auto& [name, value] : values) EXPECT_EQ(global.Number(name), value) << name;
    EXPECT_EQ(stage.Number("Blend.Mul"), 11);
    // The enumeration tables exist only in the global state, apart from Blend, which the stage
    // state also has.
    EXPECT_EQ(stage.Text("Mover"), "nil");
}

TEST_F(ScriptModules, ReadOnlyVariablesFollowTheScriptGlobals) {
    // Before any stage start.
    EXPECT_EQ(global.Text("EASY") + global.Text("NORMAL") + global.Text("ZAVREL"), "falsefalsefalse");
    EXPECT_EQ(global.Number("DIFFINDEX"), 2);
    EXPECT_EQ(global.Number("FIELD_WIDTH"), 384);
    EXPECT_EQ(global.Number("FIELD_HEIGHT"), 448);
    EXPECT_EQ(global.Number("PLAYER") + global.Number("WEAPON"), 0);

    struct Case { int difficulty; const char* flags; double index; };
    // The mapping traced here is: 0 → EASY with index 1, 2 → ZAVREL with index 3, and any other
    // value, 7 or 1 → NORMAL with index 2. The last case leaves the difficulty at 1, which the
    // final DIFFINDEX check depends on.
    for (Case c : {Case{0, "truefalsefalse", 1}, Case{2, "falsefalsetrue", 3}, Case{7, "falsetruefalse", 2},
                   Case{1, "falsetruefalse", 2}}) {
        SetScriptDifficulty(c.difficulty);
        // Both states read the same C++ value, so one setter call shows up in each.
        for (ModuleState* s : {&global, &stage}) {
            EXPECT_EQ(s->Text("EASY") + s->Text("NORMAL") + s->Text("ZAVREL"), c.flags) << c.difficulty;
            EXPECT_EQ(s->Number("DIFFINDEX"), c.index) << c.difficulty;
        }
    }
    SetScriptPlayer(1, 4);
    EXPECT_EQ(stage.Number("PLAYER"), 1);
    EXPECT_EQ(stage.Number("WEAPON"), 4);
    // Restores the player and weapon to zero, since this C++ state outlives the fixture.
    SetScriptPlayer(0, 0);
    // No setter: the value behind the name does not change.
    global.Error("DIFFINDEX = 9");
    EXPECT_EQ(CommonModule::g_diffIndex, 2);
}

TEST_F(ScriptModules, EnemyChunkKeepsStorageAndLeavesAryAlone) {
    // Stub Lua functions replace the bindings and overwrite Storage to 'child'. The results show
    // that each wrapper restores the caller's Storage and leaves `ary` alone. With params, the
    // wrapper passes n followed by a table: (10, 20) becomes 2,10,20, and none becomes 0.
    ASSERT_EQ(global.Error(R"(
        _CreateEnemy = function(x, y, name, asChild)
          Storage = 'child'; got = table.concat({x, y, name, tostring(asChild)}, ',') return 5
        end
        _CreateEnemyWithParams = function(x, y, name, asChild, n, t)
          Storage = 'child'; got = table.concat({x, y, name, tostring(asChild), n, unpack(t)}, ',') return 7
        end
        Storage = 'mine'; ary = 'untouched'
        results = {}
        results[1] = CreateEnemy(1, 2, 'a') .. '|' .. got .. '|' .. Storage
        results[2] = CreateEnemyAsChild(1, 2, 'b') .. '|' .. got .. '|' .. Storage
        results[3] = CreateEnemyWithParams(1, 2, 'c', 10, 20) .. '|' .. got .. '|' .. Storage
        results[4] = CreateEnemyAsChildWithParams(1, 2, 'd') .. '|' .. got .. '|' .. Storage
        result = table.concat(results, ' ') .. ' ' .. ary)"),
              "");
    EXPECT_EQ(global.Text("result"),
              "5|1,2,a,false|mine 5|1,2,b,true|mine 7|1,2,c,false,2,10,20|mine 7|1,2,d,true,0|mine untouched");
}

TEST_F(ScriptModules, StageChunksSetAryAndBuildTalks) {
    // The stubs record call order. CreateEnemyWithParams(4, 5, 'e', 1.5) calls the binding with n
    // = 1 and {1.5}, and it sets `ary` to that table. TALK then resets, runs the body, where each
    // CMD pushes its name, count and text table, and starts. `ary` ends up holding the last CMD's
    // texts, so ary[2] is 'x'.
    ASSERT_EQ(stage.Error(R"(
        calls = {}
        _CreateEnemyWithParams = function(x, y, name, n, t)
          calls[#calls + 1] = table.concat({'spawn', x, y, name, n, unpack(t)}, ',') return 3
        end
        _PushTalkCommand = function(name, n, t) calls[#calls + 1] = table.concat({name, n, unpack(t)}, ',') end
        _ResetTalk = function() calls[#calls + 1] = 'reset' end
        _StartTalk = function() calls[#calls + 1] = 'start' end
        Storage = 'kept'
        id = CreateEnemyWithParams(4, 5, 'e', 1.5)
        spawnAry = ary[1]
        TALK(function() CMD('WAIT', 60) CMD('TEXT', 'hello', 'x') end)
        result = id .. ' ' .. spawnAry .. ' ' .. ary[2] .. ' ' .. Storage .. ' ' .. table.concat(calls, ' '))"),
              "");
    EXPECT_EQ(stage.Text("result"), "3 1.5 x kept spawn,4,5,e,1,1.5 reset WAIT,1,60 TEXT,2,hello,x start");
}

// --- the hand-written bindings behind the wrappers, with recording operations

struct Recorded {
    int calls = 0;
    double x = 0, y = 0;
    std::string name;
    bool nameWasNull = false;
    bool asChild = false;
    int n = 0;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    // When set, each operation records its call first and then raises a Lua error.
    bool raise = false;
} g_rec;

// A null name is kept apart from an empty one, so a nil passed from Lua can be checked.
void RecordName(const char* name) {
    g_rec.nameWasNull = name == nullptr;
    g_rec.name = name ? name : "";
}

int RecordEnemySpawn(lua_State* L, double x, double y, const char* name, bool asChild, int n, const double* p) {
    ++g_rec.calls;
    g_rec.x = x;
    g_rec.y = y;
    RecordName(name);
    g_rec.asChild = asChild;
    g_rec.n = n;
    // `p` must point to `n` doubles; with n = 0 the vector ends up empty.
    g_rec.numbers.assign(p, p + n);
    // luaL_error does not return, so 9 is returned only when raise is off.
    if (g_rec.raise) luaL_error(L, "spawn failed");
    return 9;
}

int RecordStageSpawn(lua_State* L, double x, double y, const char* name, int n, const double* p) {
    // Adapts the stage form, which has no asChild, to the enemy recorder with asChild false.
    return RecordEnemySpawn(L, x, y, name, false, n, p);
}

void RecordTalk(lua_State* L, const char* keyword, int n, const char* const* args) {
    ++g_rec.calls;
    RecordName(keyword);
    g_rec.n = n;
    // The texts are copied into owned strings before the collection below, so they can be compared
    // against the binding's pointers afterwards.
    g_rec.texts.assign(args, args + n);
    // Whatever the collector does meanwhile, the texts stay readable.
    lua_gc(L, LUA_GCCOLLECT, 0);
    for (int i = 0; i < n; ++i) EXPECT_EQ(g_rec.texts[i], args[i]);
    if (g_rec.raise) luaL_error(L, "talk failed");
}

class WrapperBindings : public ::testing::Test {
protected:
    void SetUp() override {
        g_rec = Recorded{};
        // Short names E, S and T call the binding helpers with the recorders; capture-free lambdas
        // convert to lua_CFunction.
        lua_register(state.L, "E", [](lua_State* L) { return BindCreateEnemyWithParams(L, RecordEnemySpawn); });
        lua_register(state.L, "S", [](lua_State* L) { return BindCreateEnemyWithParams(L, RecordStageSpawn); });
        lua_register(state.L, "T", [](lua_State* L) { return BindPushTalkCommand(L, RecordTalk); });
    }
    // A stage state, so the module's own bindings and wrappers also exist alongside E, S and T.
    ModuleState state{true};
};

TEST_F(WrapperBindings, SpawnsGetTheNumbersAndWriteThemBack) {
    // y is given as text and converted. With n = 2, only the first two elements are read, '4.5'
    // becomes 4.5, and 'extra' is ignored.
    ASSERT_EQ(state.Error("t = {3, '4.5', 'extra'} id = E(1, '2', 'fairy', true, 2, t)"), "");
    EXPECT_EQ(g_rec.calls, 1);
    EXPECT_EQ(g_rec.x, 1);
    EXPECT_EQ(g_rec.y, 2);
    EXPECT_EQ(g_rec.name, "fairy");
    EXPECT_TRUE(g_rec.asChild);
    EXPECT_EQ(g_rec.numbers, (std::vector<double>{3, 4.5}));
    EXPECT_EQ(state.Number("id"), 9);
    // Elements 1 through n are converted in place, while t[3] stays a string.
    EXPECT_EQ(state.Text("type(t[2]) .. type(t[3])"), "numberstring");  // 1..n written back as numbers

    // A nil name reaches the operation as a null pointer.
    ASSERT_EQ(state.Error("S(1, 2, nil, 0, {})"), "");
    EXPECT_EQ(g_rec.calls, 2);
    EXPECT_TRUE(g_rec.nameWasNull);
    EXPECT_EQ(g_rec.n, 0);
}

TEST_F(WrapperBindings, BadCountsAndElementsFailBeforeTheOperation) {
    // What the script gave is refused under the wrapper's name and number (a
    // parameter is the wrapper's argument from #4 on, a text of CMD from #2
    // on); what only a wrapper passes, under the binding's own.
    const std::string kE = "_CreateEnemyWithParams";
    const std::string kNegative = "'; 'non-negative count' expected.\n";
    struct Case { const char* code; std::string error; };
    // Element k of E's table is reported as wrapper argument 3 + k (element 3 → #6), and element k
    // of T's table as CMD argument k + 1. Setting asChild switches the reported name to the
    // AsChild wrapper. A count of 1e9 fails at the first missing element, #5. A negative count, an
    // extra argument, or a wrongly typed flag or table is reported under the binding's own name
    // and position.
    const Case cases[] = {
        {"E(0, 0, 'a', false, 3, {1, 2})", ArgumentError("CreateEnemyWithParams", 6, "nil", "number")},
        {"E(0, 0, 'a', false, 2, {1, 'x'})", ArgumentError("CreateEnemyWithParams", 5, "string", "number")},
        {"E(0, 0, 'a', true, 1, {{}})", ArgumentError("CreateEnemyAsChildWithParams", 4, "table", "number")},
        {"E(0, 0, 'a', false, 1e9, {1})", ArgumentError("CreateEnemyWithParams", 5, "nil", "number")},
        {"E(0, 'y', 'a', true, 0, {})", ArgumentError("CreateEnemyAsChildWithParams", 2, "string", "number")},
        {"E(0, 0, 'a', false, -1, {1})", "error in function '" + kE + "'.\n     argument #5 is 'number" + kNegative},
        {"E(0, 0, 'a', false, 1, {1}, 5)", ArgumentError(kE, 7, "number", "[no object]")},
        {"E(0, 0, 'a', 1, 1, {1})", ArgumentError(kE, 4, "number", "boolean")},
        {"E(0, 0, 'a', false, 1, 5)", ArgumentError(kE, 6, "number", "table")},
        {"S(0, 0, 'a', 3, {1, 2})", ArgumentError("CreateEnemyWithParams", 6, "nil", "number")},
        {"S({}, 0, 'a', 0, {})", ArgumentError("CreateEnemyWithParams", 1, "table", "number")},
        {"S(0, 0, 'a', -2, {})", "error in function '" + kE + "'.\n     argument #4 is 'number" + kNegative},
        {"T('TEXT', 2, {'a'})", ArgumentError("CMD", 3, "nil", "string")},
        {"T('TEXT', 2, {'a', {}})", ArgumentError("CMD", 3, "table", "string")},
        {"T({}, 0, {})", ArgumentError("CMD", 1, "table", "string")},
        {"T('TEXT', -1, {})", "error in function '_PushTalkCommand'.\n     argument #2 is 'number" + kNegative},
        {"T('TEXT', 0)", ArgumentError("_PushTalkCommand", 3, "[no object]", "table")},
    };
    for (const Case& c : cases) EXPECT_EQ(state.Error(c.code), c.error) << c.code;
    // No operation ran for any case: every check runs before the operation is called.
    EXPECT_EQ(g_rec.calls, 0);
}

TEST_F(WrapperBindings, TalkCommandsGetTextsThatOutliveTheCollector) {
    // Numbers in a talk table are converted to text (1.5 → "1.5") and written back into the table
    // as strings.
    ASSERT_EQ(state.Error("t = {60, 'x', 1.5} T('WAIT', 3, t)"), "");
    EXPECT_EQ(g_rec.name, "WAIT");
    EXPECT_EQ(g_rec.texts, (std::vector<std::string>{"60", "x", "1.5"}));
    EXPECT_EQ(state.Text("type(t[1]) .. t[1]"), "string60");  // written back as texts
    ASSERT_EQ(state.Error("T(nil, 0, {})"), "");
    EXPECT_TRUE(g_rec.nameWasNull);
}

// An operation that raises a script error leaves nothing behind (the
// sanitizer build checks for leaks at exit).
TEST_F(WrapperBindings, AnErrorInTheOperationLeaksNothing) {
    // Each pass makes one spawn and one talk call, each recording before it raises, so three
    // passes give six calls. The long text is there because it does not fit a short string buffer.
    g_rec.raise = true;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(state.Error("E(0, 0, 'a', false, 3, {1, 2, 3})").find("spawn failed"), std::string::npos);
        EXPECT_NE(state.Error("T('TEXT', 2, {1, 'long text that does not fit a short string buffer'})")
                      .find("talk failed"),
                  std::string::npos);
    }
    EXPECT_EQ(g_rec.calls, 6);
}

TEST_F(WrapperBindings, RegisteredBindingsReachTheModules) {
    // A fresh global state, to show that the enemy module registers the same params binding as the
    // stage module, and that its errors carry the wrapper's name.
    ModuleState global{false};
    EXPECT_EQ(global.Error("_CreateEnemyWithParams(0, 0, 'a', false, 3, {1, 2})"),
              ArgumentError("CreateEnemyWithParams", 6, "nil", "number"));
    EXPECT_EQ(global.Error("CreateEnemyWithParams(0, 0, 'a', 1)"), NoObject("CreateEnemyWithParams"));
    EXPECT_EQ(global.Error("CreateEnemyAsChildWithParams(0, 0, 'a', 1)"), NoObject("CreateEnemyAsChildWithParams"));
    EXPECT_EQ(state.Error("CMD('WAIT', 60)"), "CMD: no stage is running");
    // rfind with position 0 is a prefix check: the negative count is refused under the binding's
    // own name.
    EXPECT_EQ(state.Error("_PushTalkCommand('WAIT', -1, {})").rfind("error in function '_PushTalkCommand'.", 0), 0u);
    EXPECT_EQ(state.Error("CreateEnemyWithParams(0, 0, 'a', 1)"), "CreateEnemyWithParams: no stage is running");
}

}  // namespace
