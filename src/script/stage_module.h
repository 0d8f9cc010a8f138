// The operations behind the stage script module (stage states only). A text
// argument is null when the script passed nil, which means the empty text.
// Each operation acts on the stage scene set by SetStageScriptTargets; with
// none set it raises a script error naming itself.
#pragma once

extern "C" {
#include <lua.h>
}

class StageSceneApi;

// Set by the stage scene at its start (and cleared with null at its end). The
// scene also stands for its stage: frame jumps go through it.
void SetStageScriptTargets(StageSceneApi* scene);

namespace StageModule {

StageSceneApi* CurrentScene();

// Spawns return the new object's id, or 0 when nothing spawned.
int CreateEnemy(lua_State* L, double x, double y, const char* name);
// params holds count numbers (the spawn arguments of the new enemy).
int CreateEnemyWithParams(lua_State* L, double x, double y, const char* name, int count, const double* params);
int CreateBoss(lua_State* L, double x, double y, const char* name);
void DeleteAllEnemy(lua_State* L, bool explode, bool dropItems, bool finalize, bool addScore);
// A frame outside 0..kMaxJumpTarget raises a script error.
void Goto(lua_State* L, int frame);
// A stage below 1, other than -1 (the game ends after this stage), raises a
// script error.
void SetNextStage(lua_State* L, int stage);
void SetClearFlag(lua_State* L);
void StartTalkEvent(lua_State* L, const char* name);
// The talk's jump moves the stage counter too: the same range as Goto.
void AddGotoCommandToTalk(lua_State* L, int frame);
void ShowPicture(lua_State* L, const char* file, int x, int y, int fadeIn, int hold, int fadeOut);
// args holds count texts. A malformed number raises a script error naming
// the command.
void PushTalkCommand(lua_State* L, const char* keyword, int count, const char* const* args);
void LoadTalkEvent(lua_State* L, const char* name);
void ResetTalk(lua_State* L);
void StartTalk(lua_State* L);

}  // namespace StageModule
