// The operations behind the stage script module (stage states only). A text
// argument is null when the script passed nil.
#pragma once

extern "C" {
#include <lua.h>
}

class Stage;
namespace Scene {
class StageScene;
}

// Set by the stage scene at its start (and cleared with nulls at its end).
void SetStageScriptTargets(Scene::StageScene* scene, Stage* stage);

namespace StageModule {

Scene::StageScene* CurrentScene();
Stage* CurrentStage();

int CreateEnemy(lua_State* L, double x, double y, const char* name);
// params holds count numbers (the spawn arguments of the new enemy).
int CreateEnemyWithParams(lua_State* L, double x, double y, const char* name, int count, const double* params);
int CreateBoss(lua_State* L, double x, double y, const char* name);
void DeleteAllEnemy(lua_State* L, bool explode, bool dropItems, bool finalize, bool addScore);
void Goto(lua_State* L, int frame);
void SetNextStage(lua_State* L, int stage);
void SetClearFlag(lua_State* L);
void StartTalkEvent(lua_State* L, const char* name);
void AddGotoCommandToTalk(lua_State* L, int frame);
void ShowPicture(lua_State* L, const char* file, int x, int y, int fadeIn, int hold, int fadeOut);
// args holds count texts.
void PushTalkCommand(lua_State* L, const char* keyword, int count, const char* const* args);
void LoadTalkEvent(lua_State* L, const char* name);
void ResetTalk(lua_State* L);
void StartTalk(lua_State* L);

}  // namespace StageModule
