// A small world for the enemy module's tests: a Stage with its pools, our
// start-up scripts in the global state (the modules open as the game opens
// them), an enemy script scene over the stage, and Lua snippets run with an
// object of that world on top of the controlee stack.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
}

#include "script/enemy_module.h"
#include "world/stage_fixture.h"

// The stage scene's side of the module, less the sprites and gauges: enemies come
// from the stage's pool, a jump sets the stage's frame, gauges are recorded.
class StageScriptScene : public IEnemyScriptScene {
public:
    struct Gauge {
        Object_Enemy* enemy;
        int32_t min, max;
        std::string label;
        bool ring;
    };

    Object_Enemy* CreateEnemy(double x, double y, NameId type, std::span<const double> arguments) override {
        return world->NewEnemy(x, y, type, arguments);
    }
    void Goto(int32_t frame) override {
        world->frame = frame;
        world->eventJump = true;
    }
    void AttachBossHPGauge(Object_Enemy& enemy, int32_t min, int32_t max, std::string_view label) override {
        gauges.push_back({&enemy, min, max, std::string(label), false});
    }
    void AttachRingHPGauge(Object_Enemy& enemy, int32_t min, int32_t max) override {
        gauges.push_back({&enemy, min, max, "", true});
    }

    Stage* world = nullptr;
    std::vector<Gauge> gauges;
};

class EnemyModuleTest : public StageEnemyTest {
protected:
    void SetUp() override {
        StageEnemyTest::SetUp();
        L = GetScriptState();
        scene.world = world.get();
        SetEnemyScriptScene(&scene);
    }
    void TearDown() override {
        SetEnemyScriptScene(nullptr);
        ClearControleeStack();
        StageEnemyTest::TearDown();
    }

    // A new world with these pool sizes.
    void Remake(const StagePoolSizes& sizes) {
        MakeStage(sizes);
        scene.world = world.get();
    }

    // Registers an enemy type: code sets the functions (initialize, main, finalize).
    void DefineType(const std::string& name, const std::string& code, int hp = 100, int r = 8) {
        const std::string file = "data/enemy/" + name + ".lua";
        dir.Write(file, "setting = { name = '" + name + "', hp = " + std::to_string(hp) + ", r = " +
                            std::to_string(r) + ", item = { 1, 2, 0, 0 } }\n" + code);
        LoadEnemyDefinition(file);
        ASSERT_TRUE(EnemyTypeExists(NameId(name.c_str()))) << name;
    }
    Object_Enemy* Spawn(const std::string& type, double x, double y, std::vector<double> arguments = {}) {
        return world->NewEnemy(x, y, NameId(type.c_str()), arguments);
    }

    // Runs the code with the object on top of the controlee stack (none: with the
    // stack empty); the error text, or "" when it ran. The stack is put back after.
    std::string Try(const std::string& code, Object* top = nullptr) {
        const size_t height = GetControleeStackSize();
        if (top) RegistObject(top);
        const int base = lua_gettop(L);
        std::string error;
        if (luaL_dostring(L, code.c_str()) != 0) error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no text)";
        lua_settop(L, base);
        while (GetControleeStackSize() > height) PopControlee();
        return error;
    }
    void Run(const std::string& code, Object* top = nullptr) { ASSERT_EQ(Try(code, top), "") << code; }
    double Number(const std::string& expression, Object* top = nullptr) {
        Run("result = " + expression, top);
        lua_getglobal(L, "result");
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }
    // Whether the error names the function and says what is wrong.
    static bool Names(const std::string& error, const std::string& function, const std::string& what) {
        return error.find(function + ": ") != std::string::npos && error.find(what) != std::string::npos;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    std::vector<Object_Bullet*> LiveBullets() {
        auto& live = world->GetEnemyBullets().GetLive();
        return {live.begin(), live.end()};
    }

    lua_State* L = nullptr;
    StageScriptScene scene;
};
