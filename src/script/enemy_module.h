// The operations behind the enemy script module (global state only). Each acts
// on the object on top of the controlee stack; the L argument lets it raise a
// script error naming itself when it cannot (no object, wrong kind of object).
// A text argument is null when the script passed nil.
#pragma once

extern "C" {
#include <lua.h>
}

#include "script/enemy_script_scene.h"

class Object_HasLuaThread;

// Set by the stage scene at its start (and cleared with null at its end). The
// objects' own requests (bullets, sounds, the player) go through the objects'
// stage services (SetObjectStageScene), which the stage scene sets alongside.
void SetEnemyScriptScene(IEnemyScriptScene* scene);

namespace EnemyModule {

// Script protocol (the script names of Wait, PushControleeStack,
// PopControleeStack and SetHPCallback begin with two underscores). The
// wrappers of PushControleeStack and SetHPCallback keep or call the function
// at stack index fn themselves; it is handed here only to be refused, before
// anything is done, when it is not a function.
void registObject(lua_State* L, Object_HasLuaThread* object);
void Wait(lua_State* L, int frames);
bool PushControleeStack(lua_State* L, int id, int fn);
void PopControleeStack(lua_State* L);
void SetHPCallback(lua_State* L, int hp, int fn);
double Argv(lua_State* L, int index);
int Argc(lua_State* L);
int GetObjectID(lua_State* L);
int GetSummonerID(lua_State* L);

// Life and stage flow
// A frame outside 0..kMaxJumpTarget raises a script error, as the stage
// module's jumps do.
void SetStageCount(lua_State* L, int frame);
void Disappear(lua_State* L);
void Die(lua_State* L, bool explode, bool dropItems, bool finalize, bool addScore);

// Links and gauges
bool setFollowee(lua_State* L, int id, bool keep);
bool setMother(lua_State* L, int id, bool follow, double rate);
void AttachBossHPGauge(lua_State* L, int min, int max, const char* label);
void AttachRingHPGauge(lua_State* L, int min, int max);

// Position
double GetX(lua_State* L);
void SetX(lua_State* L, double x);
double GetY(lua_State* L);
void SetY(lua_State* L, double y);
void GetPos(lua_State* L, double* x, double* y);
void SetPos(lua_State* L, double x, double y);
double GetAbsoluteX(lua_State* L);
double GetAbsoluteY(lua_State* L);
void GetAbsolutePos(lua_State* L, double* x, double* y);

// Velocity
double GetVX(lua_State* L);
void SetVX(lua_State* L, double vx);
double GetVY(lua_State* L);
void SetVY(lua_State* L, double vy);
void GetVelocity(lua_State* L, double* vx, double* vy);
void SetVelocity(lua_State* L, double vx, double vy);
double GetVelocityAngle(lua_State* L);
double GetSpeed(lua_State* L);
void SetVelocityAngle(lua_State* L, int angle);
void SetSpeed(lua_State* L, double speed);
void SetVelocityPoler(lua_State* L, double r, int angle);

// Angle
double GetAngle(lua_State* L);
double GetAbsoluteAngle(lua_State* L);
void SetAngle(lua_State* L, int angle);
double GetAngleToPlayer(lua_State* L);

// Hit radius and flags
double GetHitR(lua_State* L);
void SetHitR(lua_State* L, int r);
// Object_Enemy::SetHitRadiusAfter, for system.lua's boss gauge (named _SetHitRAfter).
void SetHitRAfter(lua_State* L, int steps, int r);
void SetAntiBullet(lua_State* L, bool flag);
void SetAntiBomb(lua_State* L, bool flag);
void SetLargeEnemy(lua_State* L, bool flag);
void SetDamageTransRate(lua_State* L, double rate);
void UseRelativeAngle(lua_State* L, bool flag);
void UseSyncSpriteAngle(lua_State* L, bool flag);

// HP and item drops
void GetItemNum(lua_State* L, int* power, int* point, int* bomb, int* life);
void SetItemNum(lua_State* L, int power, int point, int bomb, int life);
int GetHP(lua_State* L);
void SetHP(lua_State* L, int hp);
void SetMinimumHP(lua_State* L, int hp);

// Cannons
int CreateCannon(lua_State* L);
int CopyCannon(lua_State* L, int src, int dst);
void SetCannonPos(lua_State* L, int i, int x, int y);
void SetCannonVector(lua_State* L, int i, int distance, int angle);
void SetCannonDeflection(lua_State* L, int i, int deflection);
void SetCannonWayOption(lua_State* L, int i, int wayAngle, int speedStep);
void SetCannonLaserWL(lua_State* L, int i, int width, int length);
void SetCannonSpeed(lua_State* L, int i, double speed);
void SetCannonBulletType(lua_State* L, int i, int kind, int graphic);
void SetCannonBulletLife(lua_State* L, int i, int frames);
void SetCannonBulletFollowFlag(lua_State* L, int i, bool flag);
void SetCannonBulletProofFlag(lua_State* L, int i, bool flag);
void SetCannonBulletExpandDuration(lua_State* L, int i, int frames);
void SetCannonShotSound(lua_State* L, int i, const char* key);
void SetCannonBulletZ(lua_State* L, int i, int z);
void SetCannonHomingOption(lua_State* L, int i, int window, int turn);
void CannonAimToPlayer(lua_State* L, int i);

// Firing
int FireSingleShot(lua_State* L, int i);
void FireStraightShot(lua_State* L, int i, int count);
void FireNWayShot(lua_State* L, int i, int perWay, int ways);
void FireSprinkleShot(lua_State* L, int i, int count);
int FireSuperLaser(lua_State* L, int i, int a, int b, int c, int d, int e);

// Movers
void AddMover(lua_State* L, int kind, int duration, double p1, double p2, double p3, double p4, double p5,
              double p6);
void ClearMover(lua_State* L);

// Spawning; params holds count numbers (the spawn arguments of the new enemy).
// The spawning object is the one on top; the new enemy's initialise hooks run
// inside, and the spawner's storage is made current again before they return.
int CreateBullet(lua_State* L, double x, double y, double vx, double vy, int graphic);
int CreateEnemy(lua_State* L, double x, double y, const char* name, bool asChild);
int SpawnScriptEnemy(lua_State* L, double x, double y, const char* name, bool asChild, int count,
                     const double* params);
// The enemy chunk's wrapper that scripts call for a spawn, which its errors
// name: CreateEnemy, CreateEnemyAsChild, CreateEnemyWithParams or
// CreateEnemyAsChildWithParams.
const char* SpawnWrapperName(bool asChild, bool withParams);

// Sprite settings
void SetSpriteZoom(lua_State* L, double zoom);
void SetSpriteAngle(lua_State* L, int angle);
void SetSpriteZ(lua_State* L, int z);
void SetSpriteBright(lua_State* L, int r, int g, int b);
void SetSpriteTrun(lua_State* L, bool flag);
void SetSpriteBlendMode(lua_State* L, int mode);
void SetSpriteAlpha(lua_State* L, int alpha);

}  // namespace EnemyModule
