/*
 * Holds the state behind the common script module (the field size, the difficulty flags and index,
 * the player and weapon, and the current stage scene) and the functions scripts call. The stage
 * scene sets these through SetCommonScriptScene, SetScriptDifficulty and SetScriptPlayer. Calls
 * that need the scene get it through Scene, which raises a script error naming the calling
 * function when no scene is set. Angle helpers convert between the scripts' raw units, degrees and
 * radians.
 */
#include "script/common_module.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <lauxlib.h>
}

#include "core/play_status.h"
#include "core/sound.h"
#include "core/trig.h"
#include "kit/kit.h"
#include "script/script_error.h"
#include "script/script_place.h"
#include "script/stage_scene_api.h"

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

StageSceneApi* g_scene = nullptr;

StageSceneApi& Scene(lua_State* L, const char* function) {
    if (!g_scene) RaiseNoStage(L, function);
    return *g_scene;
}

// Clamps a script's colour channel into a byte: 300 gives 255 and -4 gives 0.
uint8_t ColorByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

StageSceneApi* CurrentScene() { return g_scene; }

int GetRand(int max) { return kit::Rand(max); }

void PlaySE(lua_State* L, const char* key) { PlaySEByName(TextOrEmpty(key), ScriptPlace(L)); }

void PlayEffect(lua_State* L, double x, double y, const char* name, int z, double angle, double zoom, int blend,
                int blendParam, int r, int g, int b) {
    StageSceneApi& scene = Scene(L, "PlayEffect");
    // The scene is looked up first, so a missing scene is reported before a bad number.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(angle) || !std::isfinite(zoom))
        luaL_error(L, "PlayEffect: the position, angle and zoom must be finite numbers");
    ObjectLook look;
    look.z = z;
    look.blendMode = blend;
    look.blendValue = blendParam;
    look.zoom = zoom;
    look.brightness = RGBColor{ColorByte(r), ColorByte(g), ColorByte(b)};
    // The script's angle is in raw units and is turned into radians here; TextOrEmpty stands in
    // for a null name.
    scene.PlayEffect(x, y, NameId(TextOrEmpty(name)), look, RawToRad(angle));
}

double GetPlayerX(lua_State* L) { return Scene(L, "GetPlayerX").GetPlayerPosition().x; }
double GetPlayerY(lua_State* L) { return Scene(L, "GetPlayerY").GetPlayerPosition().y; }
void GetPlayerPos(lua_State* L, double* x, double* y) {
    const Vec2 position = Scene(L, "GetPlayerPos").GetPlayerPosition();
    *x = position.x;
    *y = position.y;
}

int GetStageNumber(lua_State*) { return GetPlayStatus().stage; }

double Raw2Deg(double raw) { return RawToDeg(raw); }
double Deg2Raw(double deg) { return DegToRaw(deg); }
double Raw2Rad(double raw) { return RawToRad(raw); }
// The factor is the single-precision 325.9493, as the scripts were tuned with.
double Rad2Raw(double rad) { return rad * static_cast<double>(325.9493f); }
double RawSin(int raw) { return FastSin(raw); }
double RawCos(int raw) { return FastCos(raw); }
double RawATan2(double x, double y) { return FastATan2(x, y); }

}  // namespace CommonModule

void SetCommonScriptScene(StageSceneApi* scene) { CommonModule::g_scene = scene; }

void SetScriptDifficulty(int difficulty) {
    using namespace CommonModule;
    // Each flag and the index are set together: 0 gives Easy with index 1, 2 gives Zavrel with
    // index 3, and 1 or 7 give Normal with index 2.
    g_easy = difficulty == 0;
    g_zavrel = difficulty == 2;
    g_normal = !g_easy && !g_zavrel;
    g_diffIndex = g_easy ? 1 : g_zavrel ? 3 : 2;
}

void SetScriptPlayer(int player, int weapon) {
    CommonModule::g_player = player;
    CommonModule::g_weapon = weapon;
}
