// The operations behind the common script module (open in the global state
// and in every stage state), and the script globals the stage scene sets.
#pragma once

extern "C" {
#include <lua.h>
}

class StageSceneApi;

// Set by the stage scene at its start (and cleared with null at its end).
// PlayEffect and the player's position act on it; with none set they raise a
// script error naming themselves.
void SetCommonScriptScene(StageSceneApi* scene);
// 0 Easy, 2 Zavrel; any other value is Normal.
void SetScriptDifficulty(int difficulty);
void SetScriptPlayer(int player, int weapon);

namespace CommonModule {

// The values behind the read-only script variables; scripts read them through
// getters, so they always see the current value.
extern const int kFieldWidth;
extern const int kFieldHeight;
extern bool g_easy;
extern bool g_normal;
extern bool g_zavrel;
extern int g_diffIndex;
extern int g_player;
extern int g_weapon;

StageSceneApi* CurrentScene();

// 0..max inclusive; 0 for a negative max.
int GetRand(int max);
void PlaySE(lua_State* L, const char* key);
void PlayEffect(lua_State* L, double x, double y, const char* name, int z, double angle, double zoom, int blend,
                int blendParam, int r, int g, int b);
double Raw2Deg(double raw);
double Deg2Raw(double deg);
double Raw2Rad(double raw);
double Rad2Raw(double rad);
double RawSin(int raw);
double RawCos(int raw);
double RawATan2(double x, double y);
double GetPlayerX(lua_State* L);
double GetPlayerY(lua_State* L);
void GetPlayerPos(lua_State* L, double* x, double* y);
int GetStageNumber(lua_State* L);

}  // namespace CommonModule
