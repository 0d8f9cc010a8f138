/*
 * Implements the stage module's operations against one scene pointer, set by
 * SetStageScriptTargets. Each operation first gets the scene through Scene, which raises a script
 * error naming the operation when none is set. It then checks its arguments and forwards them to
 * StageSceneApi. Bad arguments raise Lua errors, and the talk builder's C++ exception is turned
 * into one.
 */
#include "script/stage_module.h"

#include <cmath>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
}

#include "core/name_id.h"
#include "script/script_error.h"
#include "script/script_place.h"
#include "script/stage_scene_api.h"

namespace {

// Null until SetStageScriptTargets sets it. Only that function writes it.
StageSceneApi* g_scene = nullptr;

StageSceneApi& Scene(lua_State* L, const char* function) {
    if (!g_scene) RaiseNoStage(L, function);
    return *g_scene;
}

// A non-finite position would reach the spawned object's movement and drawing.
void CheckPosition(lua_State* L, const char* function, double x, double y) {
    // isfinite rejects NaN and both infinities. luaL_error does not return, so the spawn never
    // sees such a position.
    if (!std::isfinite(x) || !std::isfinite(y)) luaL_error(L, "%s: the position must be finite numbers", function);
}

int Spawn(lua_State* L, const char* function, double x, double y, const char* name, int count,
          const double* params) {
    StageSceneApi& scene = Scene(L, function);
    CheckPosition(L, function, x, y);
    // A nil name arrives as null and becomes the empty text. With count 0 and null params the span
    // is empty, so the enemy gets no arguments.
    const int id = scene.CreateEnemy(x, y, NameId(TextOrEmpty(name)),
                                     std::span<const double>(params, static_cast<size_t>(count)));
    // The scene returns 0 for an unknown type or an empty enemy pool. Either way, the name as
    // passed, possibly null, goes to SayUnknownSpawnType.
    if (id == 0) SayUnknownSpawnType(L, name);
    return id;
}

// The talk's complaint about the command, "" when it took it.
std::string TalkCommandProblem(lua_State* L, StageSceneApi& scene, const char* keyword, int count,
                               const char* const* args) {
    try {
        scene.PushTalkCommand(TextOrEmpty(keyword), std::vector<std::string>(args, args + count), ScriptPlace(L));
    } catch (const std::invalid_argument& error) {
        // Only std::invalid_argument becomes the complaint. Any other exception leaves this
        // function unchanged.
        return error.what();
    }
    return {};
}

}  // namespace

void SetStageScriptTargets(StageSceneApi* scene) { g_scene = scene; }

namespace StageModule {

StageSceneApi* CurrentScene() { return g_scene; }

int CreateEnemy(lua_State* L, double x, double y, const char* name) {
    // No parameters: a count of 0 with null params.
    return Spawn(L, "CreateEnemy", x, y, name, 0, nullptr);
}

int CreateEnemyWithParams(lua_State* L, double x, double y, const char* name, int count, const double* params) {
    return Spawn(L, "CreateEnemyWithParams", x, y, name, count, params);
}

int CreateBoss(lua_State* L, double x, double y, const char* name) {
    StageSceneApi& scene = Scene(L, "CreateBoss");
    CheckPosition(L, "CreateBoss", x, y);
    // Same checks as Spawn, but the boss call takes no arguments.
    const int id = scene.CreateBoss(x, y, NameId(TextOrEmpty(name)));
    if (id == 0) SayUnknownSpawnType(L, name);
    return id;
}

void DeleteAllEnemy(lua_State* L, bool explode, bool dropItems, bool finalize, bool addScore) {
    Scene(L, "DeleteAllEnemy").DeleteAllEnemy(explode, dropItems, finalize, addScore);
}

void Goto(lua_State* L, int frame) {
    StageSceneApi& scene = Scene(L, "Goto");
    // The frame is checked before scene.Goto, so an out-of-range target never reaches the counter
    // or the jump flag.
    CheckJumpTarget(L, "Goto", frame);
    scene.Goto(frame);
}

void SetNextStage(lua_State* L, int stage) {
    StageSceneApi& scene = Scene(L, "SetNextStage");
    // For example, -1 and 3 pass, while 0 and -2 raise.
    if (!IsNextStageNumber(stage)) luaL_error(L, "SetNextStage: the stage %d is neither -1 nor 1 or more", stage);
    scene.SetNextStage(stage);
}

void SetClearFlag(lua_State* L) { Scene(L, "SetClearFlag").SetClearFlag(); }

void StartTalkEvent(lua_State* L, const char* name) {
    Scene(L, "StartTalkEvent").StartTalkEvent(TextOrEmpty(name));
}

void AddGotoCommandToTalk(lua_State* L, int frame) {
    StageSceneApi& scene = Scene(L, "AddGotoCommandToTalk");
    CheckJumpTarget(L, "AddGotoCommandToTalk", frame);
    scene.AddTalkGoto(frame);
}

void ShowPicture(lua_State* L, const char* file, int x, int y, int fadeIn, int hold, int fadeOut) {
    Scene(L, "ShowPicture").ShowPicture(TextOrEmpty(file), x, y, fadeIn, hold, fadeOut);
}

// The talk builder's operations are named in their errors as the wrappers
// that scripts call, CMD and TALK.
void PushTalkCommand(lua_State* L, const char* keyword, int count, const char* const* args) {
    // The no-scene error names CMD, the wrapper that scripts call.
    StageSceneApi& scene = Scene(L, "CMD");
    {
        // Gone before the error leaves by longjmp, which runs no destructor.
        const std::string problem = TalkCommandProblem(L, scene, keyword, count, args);
        if (problem.empty()) return;
        luaL_where(L, 1);  // CMD's line, which the error then names as the line that called CMD
        lua_pushstring(L, ("CMD: " + problem).c_str());
        // The location and the message become one string on top of the stack, which lua_error
        // raises.
        lua_concat(L, 2);
    }
    // lua_error does not return.
    lua_error(L);
}

void LoadTalkEvent(lua_State* L, const char* name) { Scene(L, "LOAD").LoadTalkEvent(TextOrEmpty(name)); }
// ResetTalk and StartTalk both name TALK in the no-scene error, the wrapper that calls them.
void ResetTalk(lua_State* L) { Scene(L, "TALK").ResetTalk(); }
void StartTalk(lua_State* L) { Scene(L, "TALK").StartTalk(); }

}  // namespace StageModule
