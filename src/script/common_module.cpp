#include "script/common_module.h"

#include "core/trig.h"
#include "kit/kit.h"
#include "script/script_error.h"

namespace CommonModule {

const int kFieldWidth = 384;
const int kFieldHeight = 448;
bool g_easy = false;
bool g_normal = false;
bool g_zavrel = false;
int g_diffIndex = 2;
int g_player = 0;
int g_weapon = 0;

namespace {
Scene::StageScene* g_scene = nullptr;
}  // namespace

Scene::StageScene* CurrentScene() { return g_scene; }

int GetRand(int max) { return kit::Rand(max); }

// The sound manager's play-by-key comes with the sound issue.
void PlaySE(lua_State* L, const char*) { RaiseNotAvailable(L, "PlaySE"); }

// Effects and the player belong to the stage scene, which comes later.
void PlayEffect(lua_State* L, double, double, const char*, int, double, double, int, int, int, int, int) {
    RaiseNotAvailable(L, "PlayEffect");
}
double GetPlayerX(lua_State* L) { RaiseNotAvailable(L, "GetPlayerX"); }
double GetPlayerY(lua_State* L) { RaiseNotAvailable(L, "GetPlayerY"); }
void GetPlayerPos(lua_State* L, double*, double*) { RaiseNotAvailable(L, "GetPlayerPos"); }
// The play status comes with the scoring issue.
int GetStageNumber(lua_State* L) { RaiseNotAvailable(L, "GetStageNumber"); }

double Raw2Deg(double raw) { return RawToDeg(raw); }
double Deg2Raw(double deg) { return DegToRaw(deg); }
double Raw2Rad(double raw) { return RawToRad(raw); }
// The factor is the single-precision 325.9493, as the scripts were tuned with.
double Rad2Raw(double rad) { return rad * static_cast<double>(325.9493f); }
double RawSin(int raw) { return FastSin(raw); }
double RawCos(int raw) { return FastCos(raw); }
double RawATan2(double x, double y) { return FastATan2(x, y); }

}  // namespace CommonModule

void SetCommonScriptScene(Scene::StageScene* scene) { CommonModule::g_scene = scene; }

void SetScriptDifficulty(int difficulty) {
    using namespace CommonModule;
    g_easy = difficulty == 0;
    g_zavrel = difficulty == 2;
    g_normal = !g_easy && !g_zavrel;
    g_diffIndex = g_easy ? 1 : g_zavrel ? 3 : 2;
}

void SetScriptPlayer(int player, int weapon) {
    CommonModule::g_player = player;
    CommonModule::g_weapon = weapon;
}
