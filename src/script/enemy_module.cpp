// The enemy module's operations. Each acts on the object on top of the
// controlee stack, and only through the class that holds the fields it needs:
// a call made with no object on top, or with an object of another kind, raises
// a script error naming the function rather than reading it as what it is not.
// The operations whose game-world side is not in the program yet raise a
// script error naming themselves instead of pretending.
#include "script/enemy_module.h"

extern "C" {
#include <lauxlib.h>
}

#include "script/script_error.h"
#include "world/controlee_stack.h"
#include "world/object_has_lua_thread.h"

namespace {

Scene::StageScene* g_scene = nullptr;

// The top object as a T; kind names T in the error text.
template <class T>
T& Top(lua_State* L, const char* function, const char* kind) {
    Object* top = GetControleeTop();
    if (!top) {
        luaL_error(L, "%s: no object to act on (the controlee stack is empty)", function);
        __builtin_unreachable();  // luaL_error leaves by longjmp
    }
    T* object = dynamic_cast<T*>(top);
    if (!object) {
        luaL_error(L, "%s: object %d is not %s", function, static_cast<int>(top->GetId()), kind);
        __builtin_unreachable();
    }
    return *object;
}

}  // namespace

void SetEnemyScriptScene(Scene::StageScene* scene) { g_scene = scene; }

namespace EnemyModule {

Scene::StageScene* CurrentScene() { return g_scene; }

void registObject(lua_State*, Object_HasLuaThread* object) { RegistObject(object); }

void Wait(lua_State* L, int frames) {
    Top<Object_HasLuaThread>(L, "__Wait", "a scripted object").Wait(frames);
}

bool PushControleeStack(lua_State*, int id) { return PushControlee(id); }

void PopControleeStack(lua_State*) { PopControlee(); }

int GetObjectID(lua_State* L) { return Top<Object>(L, "GetObjectID", "an object").GetId(); }

// clang-format off
void SetHPCallback(lua_State* L, int) { RaiseNotAvailable(L, "__SetHPCallback"); }
double Argv(lua_State* L, int) { RaiseNotAvailable(L, "Argv"); }
int Argc(lua_State* L) { RaiseNotAvailable(L, "Argc"); }
int GetSummonerID(lua_State* L) { RaiseNotAvailable(L, "GetSummonerID"); }
void SetStageCount(lua_State* L, int) { RaiseNotAvailable(L, "SetStageCount"); }
void Disappear(lua_State* L) { RaiseNotAvailable(L, "Disappear"); }
void Die(lua_State* L, bool, bool, bool, bool) { RaiseNotAvailable(L, "Die"); }
bool setFollowee(lua_State* L, int, bool) { RaiseNotAvailable(L, "setFollowee"); }
bool setMother(lua_State* L, int, bool, double) { RaiseNotAvailable(L, "setMother"); }
void AttachBossHPGauge(lua_State* L, int, int, const char*) { RaiseNotAvailable(L, "AttachBossHPGauge"); }
void AttachRingHPGauge(lua_State* L, int, int) { RaiseNotAvailable(L, "AttachRingHPGauge"); }
double GetX(lua_State* L) { RaiseNotAvailable(L, "GetX"); }
void SetX(lua_State* L, double) { RaiseNotAvailable(L, "SetX"); }
double GetY(lua_State* L) { RaiseNotAvailable(L, "GetY"); }
void SetY(lua_State* L, double) { RaiseNotAvailable(L, "SetY"); }
void GetPos(lua_State* L, double*, double*) { RaiseNotAvailable(L, "GetPos"); }
void SetPos(lua_State* L, double, double) { RaiseNotAvailable(L, "SetPos"); }
double GetAbsoluteX(lua_State* L) { RaiseNotAvailable(L, "GetAbsoluteX"); }
double GetAbsoluteY(lua_State* L) { RaiseNotAvailable(L, "GetAbsoluteY"); }
void GetAbsolutePos(lua_State* L, double*, double*) { RaiseNotAvailable(L, "GetAbsolutePos"); }
double GetVX(lua_State* L) { RaiseNotAvailable(L, "GetVX"); }
void SetVX(lua_State* L, double) { RaiseNotAvailable(L, "SetVX"); }
double GetVY(lua_State* L) { RaiseNotAvailable(L, "GetVY"); }
void SetVY(lua_State* L, double) { RaiseNotAvailable(L, "SetVY"); }
void GetVelocity(lua_State* L, double*, double*) { RaiseNotAvailable(L, "GetVelocity"); }
void SetVelocity(lua_State* L, double, double) { RaiseNotAvailable(L, "SetVelocity"); }
double GetVelocityAngle(lua_State* L) { RaiseNotAvailable(L, "GetVelocityAngle"); }
double GetSpeed(lua_State* L) { RaiseNotAvailable(L, "GetSpeed"); }
void SetVelocityAngle(lua_State* L, int) { RaiseNotAvailable(L, "SetVelocityAngle"); }
void SetSpeed(lua_State* L, double) { RaiseNotAvailable(L, "SetSpeed"); }
void SetVelocityPoler(lua_State* L, double, int) { RaiseNotAvailable(L, "SetVelocityPoler"); }
double GetAngle(lua_State* L) { RaiseNotAvailable(L, "GetAngle"); }
double GetAbsoluteAngle(lua_State* L) { RaiseNotAvailable(L, "GetAbsoluteAngle"); }
void SetAngle(lua_State* L, int) { RaiseNotAvailable(L, "SetAngle"); }
double GetAngleToPlayer(lua_State* L) { RaiseNotAvailable(L, "GetAngleToPlayer"); }
double GetHitR(lua_State* L) { RaiseNotAvailable(L, "GetHitR"); }
void SetHitR(lua_State* L, int) { RaiseNotAvailable(L, "SetHitR"); }
void SetAntiBullet(lua_State* L, bool) { RaiseNotAvailable(L, "SetAntiBullet"); }
void SetAntiBomb(lua_State* L, bool) { RaiseNotAvailable(L, "SetAntiBomb"); }
void SetLargeEnemy(lua_State* L, bool) { RaiseNotAvailable(L, "SetLargeEnemy"); }
void SetDamageTransRate(lua_State* L, double) { RaiseNotAvailable(L, "SetDamageTransRate"); }
void UseRelativeAngle(lua_State* L, bool) { RaiseNotAvailable(L, "UseRelativeAngle"); }
void UseSyncSpriteAngle(lua_State* L, bool) { RaiseNotAvailable(L, "UseSyncSpriteAngle"); }
void GetItemNum(lua_State* L, int*, int*, int*, int*) { RaiseNotAvailable(L, "GetItemNum"); }
void SetItemNum(lua_State* L, int, int, int, int) { RaiseNotAvailable(L, "SetItemNum"); }
int GetHP(lua_State* L) { RaiseNotAvailable(L, "GetHP"); }
void SetHP(lua_State* L, int) { RaiseNotAvailable(L, "SetHP"); }
void SetMinimumHP(lua_State* L, int) { RaiseNotAvailable(L, "SetMinimumHP"); }
int CreateCannon(lua_State* L) { RaiseNotAvailable(L, "CreateCannon"); }
int CopyCannon(lua_State* L, int, int) { RaiseNotAvailable(L, "CopyCannon"); }
void SetCannonPos(lua_State* L, int, int, int) { RaiseNotAvailable(L, "SetCannonPos"); }
void SetCannonVector(lua_State* L, int, int, int) { RaiseNotAvailable(L, "SetCannonVector"); }
void SetCannonDeflection(lua_State* L, int, int) { RaiseNotAvailable(L, "SetCannonDeflection"); }
void SetCannonWayOption(lua_State* L, int, int, int) { RaiseNotAvailable(L, "SetCannonWayOption"); }
void SetCannonLaserWL(lua_State* L, int, int, int) { RaiseNotAvailable(L, "SetCannonLaserWL"); }
void SetCannonSpeed(lua_State* L, int, double) { RaiseNotAvailable(L, "SetCannonSpeed"); }
void SetCannonBulletType(lua_State* L, int, int, int) { RaiseNotAvailable(L, "SetCannonBulletType"); }
void SetCannonBulletLife(lua_State* L, int, int) { RaiseNotAvailable(L, "SetCannonBulletLife"); }
void SetCannonBulletFollowFlag(lua_State* L, int, bool) { RaiseNotAvailable(L, "SetCannonBulletFollowFlag"); }
void SetCannonBulletProofFlag(lua_State* L, int, bool) { RaiseNotAvailable(L, "SetCannonBulletProofFlag"); }
void SetCannonBulletExpandDuration(lua_State* L, int, int) { RaiseNotAvailable(L, "SetCannonBulletExpandDuration"); }
void SetCannonShotSound(lua_State* L, int, const char*) { RaiseNotAvailable(L, "SetCannonShotSound"); }
void SetCannonBulletZ(lua_State* L, int, int) { RaiseNotAvailable(L, "SetCannonBulletZ"); }
void SetCannonHomingOption(lua_State* L, int, int, int) { RaiseNotAvailable(L, "SetCannonHomingOption"); }
void CannonAimToPlayer(lua_State* L, int) { RaiseNotAvailable(L, "CannonAimToPlayer"); }
int FireSingleShot(lua_State* L, int) { RaiseNotAvailable(L, "FireSingleShot"); }
void FireStraightShot(lua_State* L, int, int) { RaiseNotAvailable(L, "FireStraightShot"); }
void FireNWayShot(lua_State* L, int, int, int) { RaiseNotAvailable(L, "FireNWayShot"); }
void FireSprinkleShot(lua_State* L, int, int) { RaiseNotAvailable(L, "FireSprinkleShot"); }
int FireSuperLaser(lua_State* L, int, int, int, int, int, int) { RaiseNotAvailable(L, "FireSuperLaser"); }
void AddMover(lua_State* L, int, int, double, double, double, double, double, double) { RaiseNotAvailable(L, "AddMover"); }
void ClearMover(lua_State* L) { RaiseNotAvailable(L, "ClearMover"); }
int CreateBullet(lua_State* L, double, double, double, double, int) { RaiseNotAvailable(L, "CreateBullet"); }
int CreateEnemy(lua_State* L, double, double, const char*, bool) { RaiseNotAvailable(L, "_CreateEnemy"); }
int SpawnScriptEnemy(lua_State* L, double, double, const char*, bool, int, const double*) { RaiseNotAvailable(L, "_CreateEnemyWithParams"); }
void SetSpriteZoom(lua_State* L, double) { RaiseNotAvailable(L, "SetSpriteZoom"); }
void SetSpriteAngle(lua_State* L, int) { RaiseNotAvailable(L, "SetSpriteAngle"); }
void SetSpriteZ(lua_State* L, int) { RaiseNotAvailable(L, "SetSpriteZ"); }
void SetSpriteBright(lua_State* L, int, int, int) { RaiseNotAvailable(L, "SetSpriteBright"); }
void SetSpriteTrun(lua_State* L, bool) { RaiseNotAvailable(L, "SetSpriteTrun"); }
void SetSpriteBlendMode(lua_State* L, int) { RaiseNotAvailable(L, "SetSpriteBlendMode"); }
void SetSpriteAlpha(lua_State* L, int) { RaiseNotAvailable(L, "SetSpriteAlpha"); }
// clang-format on

}  // namespace EnemyModule
