// A world for the enemy module's tests: the global Lua state opened as the game
// opens it (modules and our start-up scripts), the controlee stack empty, and
// Lua snippets run as a script of the object on top.
#pragma once

#include <gtest/gtest.h>

#include <string>

extern "C" {
#include <lauxlib.h>
}

#include "core/script_host.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"
#include "world/controlee_stack.h"
#include "world/object_has_lua_thread.h"
#include "world/world_fixture.h"

// A scripted object whose coroutine runs the main of an enemy type of system.lua.
class ScriptedObject : public Object_HasLuaThread {
public:
    explicit ScriptedObject(int32_t type) : type_(type) { SetDead(false); }
    void Update() override {
        ResumeThread();
        UpdateMovers();
        SetPos(GetX() + GetVX(), GetY() + GetVY());
    }

protected:
    int PushMainFunction() override { return PushGlobalCall(ScriptHook::kCallMain, ScriptNumberOfId(type_)); }

private:
    int32_t type_;
};

class EnemyModuleTest : public WorldTest {
protected:
    void SetUp() override {
        kit::headless::Install();
        ASSERT_EQ(kit::Init(), 0);
        kit::SeedRandom(1);
        WorldTest::SetUp();
        ClearControleeStack();
        OpenScriptState();
        L = GetScriptState();
        for (const char* file : {"/data/script/common.lua", "/data/script/system.lua"})
            ASSERT_TRUE(RunScriptFile(std::string(ORVENNA_SOURCE_DIR) + file, L)) << GetLastScriptError();
    }
    void TearDown() override {
        CloseScriptState();
        ClearControleeStack();
        WorldTest::TearDown();
        kit::End();
    }

    // Runs the code with the object on top of the controlee stack (none: an empty
    // stack); the error text, or "" when it ran.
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
    // The value of a Lua expression evaluated with the object on top.
    double Number(const std::string& expression, Object* top = nullptr) {
        Run("result = " + expression, top);
        lua_getglobal(L, "result");
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }

    // Registers an enemy type of system.lua from code that defines main and the rest.
    void DefineType(int id, const std::string& code) {
        Run("setting = {name = 'type" + std::to_string(id) + "'}\n" + code);
        Run("__registEnemy(" + std::to_string(id) + ")");
    }

    lua_State* L = nullptr;
};
