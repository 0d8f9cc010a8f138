// The stage module's operations act on the stage scene and its Stage, which
// later work adds. Until then each one raises a script error naming itself.
#include "script/stage_module.h"

#include "script/script_error.h"

namespace {
Scene::StageScene* g_scene = nullptr;
Stage* g_stage = nullptr;
}  // namespace

void SetStageScriptTargets(Scene::StageScene* scene, Stage* stage) {
    g_scene = scene;
    g_stage = stage;
}

namespace StageModule {

Scene::StageScene* CurrentScene() { return g_scene; }
Stage* CurrentStage() { return g_stage; }

// clang-format off
int CreateEnemy(lua_State* L, double, double, const char*) { RaiseNotAvailable(L, "CreateEnemy"); }
int CreateEnemyWithParams(lua_State* L, double, double, const char*, int, const double*) { RaiseNotAvailable(L, "_CreateEnemyWithParams"); }
int CreateBoss(lua_State* L, double, double, const char*) { RaiseNotAvailable(L, "CreateBoss"); }
void DeleteAllEnemy(lua_State* L, bool, bool, bool, bool) { RaiseNotAvailable(L, "DeleteAllEnemy"); }
void Goto(lua_State* L, int) { RaiseNotAvailable(L, "Goto"); }
void SetNextStage(lua_State* L, int) { RaiseNotAvailable(L, "SetNextStage"); }
void SetClearFlag(lua_State* L) { RaiseNotAvailable(L, "SetClearFlag"); }
void StartTalkEvent(lua_State* L, const char*) { RaiseNotAvailable(L, "StartTalkEvent"); }
void AddGotoCommandToTalk(lua_State* L, int) { RaiseNotAvailable(L, "AddGotoCommandToTalk"); }
void ShowPicture(lua_State* L, const char*, int, int, int, int, int) { RaiseNotAvailable(L, "ShowPicture"); }
void PushTalkCommand(lua_State* L, const char*, int, const char* const*) { RaiseNotAvailable(L, "_PushTalkCommand"); }
void LoadTalkEvent(lua_State* L, const char*) { RaiseNotAvailable(L, "LOAD"); }
void ResetTalk(lua_State* L) { RaiseNotAvailable(L, "_ResetTalk"); }
void StartTalk(lua_State* L) { RaiseNotAvailable(L, "_StartTalk"); }
// clang-format on

}  // namespace StageModule
