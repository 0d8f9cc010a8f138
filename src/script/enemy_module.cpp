// The enemy module's operations. Each acts on the object on top of the
// controlee stack, and only through the class that holds the fields it needs:
// a call made with no object on top, or with an object of another kind, raises
// a script error naming the function rather than reading it as what it is not.
//
// Errors leave by longjmp (Lua 5.1 is built as C), so every check runs before
// anything with a destructor is made.
#include "script/enemy_module.h"

#include <cmath>
#include <initializer_list>
#include <span>

extern "C" {
#include <lauxlib.h>
}

#include "core/name_id.h"
#include "core/sound.h"
#include "core/trig.h"
#include "script/argument_error.h"
#include "script/overruled_call.h"
#include "script/script_error.h"
#include "script/script_place.h"
#include "world/controlee_stack.h"
#include "world/mover_factory.h"
#include "world/object_bullet.h"
#include "world/object_enemy.h"
#include "world/stage_services.h"
#include "world/truncate_to_int.h"

namespace {

IEnemyScriptScene* g_scene = nullptr;

// The bullet sprites know the graphic types 0..23 ("bullet0" .. "bullet23").
constexpr int kBulletGraphicTypes = 24;
constexpr int kBulletKinds = 3;  // the scripts' Bullet enumeration

// luaL_error, which leaves by longjmp. The format is lua_pushfstring's (%s, %d).
template <class... Args>
[[noreturn]] void Raise(lua_State* L, const char* format, Args... args) {
    luaL_error(L, format, args...);
    __builtin_unreachable();
}

// The top object as a T; kind names T in the error text.
template <class T>
T& Top(lua_State* L, const char* function, const char* kind) {
    Object* top = GetControleeTop();
    if (!top) Raise(L, "%s: no object to act on (the controlee stack is empty)", function);
    T* object = dynamic_cast<T*>(top);
    if (!object) Raise(L, "%s: object %d is not %s", function, static_cast<int>(top->GetId()), kind);
    return *object;
}

Object& AnyObject(lua_State* L, const char* function) { return Top<Object>(L, function, "a game object"); }
Object_Enemy& Enemy(lua_State* L, const char* function) { return Top<Object_Enemy>(L, function, "an enemy"); }
Object_Movable& Movable(lua_State* L, const char* function) {
    return Top<Object_Movable>(L, function, "a movable object");
}
// Movable objects and items carry a velocity.
CHasVelocity& Velocity(lua_State* L, const char* function) {
    return Top<CHasVelocity>(L, function, "an object with a velocity");
}

IStageServices& Stage(lua_State* L, const char* function) {
    IStageServices* stage = GetObjectStageScene();
    if (!stage) Raise(L, "%s: no stage is running", function);
    return *stage;
}

IEnemyScriptScene& Scene(lua_State* L, const char* function) {
    if (!g_scene) Raise(L, "%s: no stage is running", function);
    return *g_scene;
}

Object& Player(lua_State* L, const char* function) {
    Object* player = Stage(L, function).GetPlayer();
    if (!player) Raise(L, "%s: the stage has no player", function);
    return *player;
}

// Positions, velocities and factors that a script hands over must be numbers that
// a position can hold: an infinity or a NaN (a script's division by zero) would
// spread to everything that reads it. values are the arguments numbered from first.
void CheckFinite(lua_State* L, const char* function, int first, std::initializer_list<double> values) {
    int argument = first;
    for (double value : values) {
        if (!std::isfinite(value)) Raise(L, "%s: argument #%d is not a finite number", function, argument);
        ++argument;
    }
}

// A function the wrapper keeps for later, or calls: a value of another type is
// refused at the script's call, not when it would be called.
void CheckFunction(lua_State* L, const char* function, int argument, int index) {
    if (!lua_isfunction(L, index)) RaiseArgumentError(L, function, argument, index, "function");
}

void CheckBulletGraphic(lua_State* L, const char* function, int graphic) {
    if (graphic < 0 || graphic >= kBulletGraphicTypes)
        Raise(L, "%s: bullet graphic %d is outside 0..23", function, graphic);
}

// Requests the cannon's shot sound; a cannon without one is silent.
void PlayShotSound(const Cannon& cannon) {
    if (cannon.shotSound == NameId()) return;
    if (IStageServices* stage = GetObjectStageScene()) stage->PlaySE(cannon.shotSound);
}

uint8_t ColorByte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

int Spawn(lua_State* L, const char* function, double x, double y, const char* name, bool asChild,
          std::span<const double> arguments) {
    CheckFinite(L, function, 1, {x, y});
    Object_Enemy& top = Enemy(L, function);
    IEnemyScriptScene& scene = Scene(L, function);
    // The new enemy's hooks run scripts, which may do anything to the spawner; the
    // link finds out whether it is still the same object afterwards.
    const ObjectRef<Object_Enemy> spawner(&top);
    Object_Enemy* child = scene.CreateEnemy(x, y, NameId(TextOrEmpty(name)), arguments);
    Object_Enemy* mother = spawner.Get();
    // The child's hooks made its storage current: the spawner's script goes on with its own.
    if (mother) mother->CallPopStorage();
    if (!child) {
        SayUnknownSpawnType(L, name);
        return 0;
    }
    child->SetSummoner(mother);
    // With follow, the spawn position is from now on an offset from the mother. A link
    // the child's own initialise made impossible (a cycle) is left unmade.
    if (asChild && mother) child->SetMother(mother, child->GetDamageTransferRate(), true);
    return child->GetId();
}

// Says so when the call has sent an enemy held within the reach out of it, or
// onto a parent it lets go of.
void SayWhenMovedOutOfReach(lua_State* L, Object& object, const char* call) {
    auto* enemy = dynamic_cast<Object_Enemy*>(&object);
    if (enemy && enemy->IsHeldInReach() && (!enemy->IsWithinReach() || enemy->HasFollowee()))
        SayOverruledCall(L, *enemy, Object_Enemy::Overruled::kMove, call);
}

}  // namespace

void SetEnemyScriptScene(IEnemyScriptScene* scene) { g_scene = scene; }

namespace EnemyModule {

// Script protocol

void registObject(lua_State*, Object_HasLuaThread* object) { RegistObject(object); }

// The functions common.lua wraps one for one are named as the wrapper a script calls.
void Wait(lua_State* L, int frames) { Top<Object_HasLuaThread>(L, "Wait", "a scripted object").Wait(frames); }

bool PushControleeStack(lua_State* L, int id, int fn) {
    CheckFunction(L, "WithObject", 2, fn);
    return PushControlee(id);
}

void PopControleeStack(lua_State*) { PopControlee(); }

void SetHPCallback(lua_State* L, int hp, int fn) {
    CheckFunction(L, "SetHPCallback", 2, fn);
    Enemy(L, "SetHPCallback").AddHPThreshold(hp);
}

double Argv(lua_State* L, int index) {
    const std::vector<double>& arguments = Enemy(L, "Argv").GetArguments();
    if (index < 0 || static_cast<size_t>(index) >= arguments.size()) return 0.0;
    return arguments[static_cast<size_t>(index)];
}

int Argc(lua_State* L) { return static_cast<int>(Enemy(L, "Argc").GetArguments().size()); }

int GetObjectID(lua_State* L) { return AnyObject(L, "GetObjectID").GetId(); }

// A summoner that has since been reused is another object: it counts as gone.
int GetSummonerID(lua_State* L) {
    const Object* summoner = Enemy(L, "GetSummonerID").GetSummoner();
    return summoner ? summoner->GetId() : 0;
}

// Life and stage flow

void SetStageCount(lua_State* L, int frame) {
    IEnemyScriptScene& scene = Scene(L, "SetStageCount");
    CheckJumpTarget(L, "SetStageCount", frame);
    scene.Goto(frame);
}

void Disappear(lua_State* L) { AnyObject(L, "Disappear").SetDead(true); }

void Die(lua_State* L, bool explode, bool dropItems, bool finalize, bool addScore) {
    Enemy(L, "Die").Die(explode, dropItems, finalize, addScore);
}

// Links

bool setFollowee(lua_State* L, int id, bool keep) {
    Object& top = AnyObject(L, "setFollowee");
    Object* parent = FindObjectById(id);
    if (!parent) return false;
    if (!top.SetFollowee(parent, keep))
        Raise(L, "%s: following object %d would make the object its own parent", "setFollowee", id);
    SayWhenMovedOutOfReach(L, top, "setFollowee");
    return true;
}

bool setMother(lua_State* L, int id, bool follow, double rate) {
    CheckFinite(L, "setMother", 3, {rate});
    Object_Enemy& top = Enemy(L, "setMother");
    Object* found = FindObjectById(id);
    if (!found) return false;
    auto* mother = dynamic_cast<Object_Enemy*>(found);
    if (!mother) Raise(L, "%s: object %d is not an enemy", "setMother", id);
    if (!top.SetMother(mother, static_cast<float>(rate), follow))
        Raise(L, "%s: enemy %d as the mother would make the enemy its own mother or parent", "setMother", id);
    SayWhenMovedOutOfReach(L, top, "setMother");
    return true;
}

// HP gauges. The gauge shows (hp - min) / (max - min): an empty range has no ratio.

void AttachBossHPGauge(lua_State* L, int min, int max, const char* label) {
    Object_Enemy& top = Enemy(L, "AttachBossHPGauge");
    if (max <= min) Raise(L, "%s: the HP range needs max above min (max %d)", "AttachBossHPGauge", max);
    Scene(L, "AttachBossHPGauge").AttachBossHPGauge(top, min, max, TextOrEmpty(label));
}

void AttachRingHPGauge(lua_State* L, int min, int max) {
    Object_Enemy& top = Enemy(L, "AttachRingHPGauge");
    if (max <= min) Raise(L, "%s: the HP range needs max above min (max %d)", "AttachRingHPGauge", max);
    Scene(L, "AttachRingHPGauge").AttachRingHPGauge(top, min, max);
}

// Position

double GetX(lua_State* L) { return AnyObject(L, "GetX").GetX(); }

void SetX(lua_State* L, double x) {
    CheckFinite(L, "SetX", 1, {x});
    Object& top = AnyObject(L, "SetX");
    top.SetX(x);
    SayWhenMovedOutOfReach(L, top, "SetX");
}

double GetY(lua_State* L) { return AnyObject(L, "GetY").GetY(); }

void SetY(lua_State* L, double y) {
    CheckFinite(L, "SetY", 1, {y});
    Object& top = AnyObject(L, "SetY");
    top.SetY(y);
    SayWhenMovedOutOfReach(L, top, "SetY");
}

void GetPos(lua_State* L, double* x, double* y) { AnyObject(L, "GetPos").GetPos(*x, *y); }

void SetPos(lua_State* L, double x, double y) {
    CheckFinite(L, "SetPos", 1, {x, y});
    Object& top = AnyObject(L, "SetPos");
    top.SetPos(x, y);
    SayWhenMovedOutOfReach(L, top, "SetPos");
}

double GetAbsoluteX(lua_State* L) { return AnyObject(L, "GetAbsoluteX").GetAbsoluteX(); }

double GetAbsoluteY(lua_State* L) { return AnyObject(L, "GetAbsoluteY").GetAbsoluteY(); }

void GetAbsolutePos(lua_State* L, double* x, double* y) { AnyObject(L, "GetAbsolutePos").GetAbsolutePos(*x, *y); }

// Velocity

double GetVX(lua_State* L) { return Velocity(L, "GetVX").GetVX(); }

void SetVX(lua_State* L, double vx) {
    CheckFinite(L, "SetVX", 1, {vx});
    CHasVelocity& top = Velocity(L, "SetVX");
    top.SetVelocity(vx, top.GetVY());
}

double GetVY(lua_State* L) { return Velocity(L, "GetVY").GetVY(); }

void SetVY(lua_State* L, double vy) {
    CheckFinite(L, "SetVY", 1, {vy});
    CHasVelocity& top = Velocity(L, "SetVY");
    top.SetVelocity(top.GetVX(), vy);
}

void GetVelocity(lua_State* L, double* vx, double* vy) { Velocity(L, "GetVelocity").GetVelocity(*vx, *vy); }

void SetVelocity(lua_State* L, double vx, double vy) {
    CheckFinite(L, "SetVelocity", 1, {vx, vy});
    Velocity(L, "SetVelocity").SetVelocity(vx, vy);
}

double GetVelocityAngle(lua_State* L) { return Velocity(L, "GetVelocityAngle").GetVelocityAngle(); }

double GetSpeed(lua_State* L) {
    const CHasVelocity& top = Velocity(L, "GetSpeed");
    return std::hypot(top.GetVX(), top.GetVY());
}

void SetVelocityAngle(lua_State* L, int angle) { Velocity(L, "SetVelocityAngle").SetVelocityAngle(angle); }

// An object at rest has no direction to keep: it stays at rest.
void SetSpeed(lua_State* L, double speed) {
    CheckFinite(L, "SetSpeed", 1, {speed});
    CHasVelocity& top = Velocity(L, "SetSpeed");
    const double s = std::hypot(top.GetVX(), top.GetVY());
    if (s == 0.0) return;
    top.SetVelocity(top.GetVX() / s * speed, top.GetVY() / s * speed);
}

void SetVelocityPoler(lua_State* L, double r, int angle) {
    CheckFinite(L, "SetVelocityPoler", 1, {r});
    Velocity(L, "SetVelocityPoler").SetVelocity(r * FastCos(angle), r * FastSin(angle));
}

// Angle

double GetAngle(lua_State* L) { return Enemy(L, "GetAngle").GetAngle(); }

double GetAbsoluteAngle(lua_State* L) { return Enemy(L, "GetAbsoluteAngle").GetAbsoluteAngle(); }

void SetAngle(lua_State* L, int angle) { Enemy(L, "SetAngle").SetAngle(angle); }

double GetAngleToPlayer(lua_State* L) {
    const Object_Enemy& top = Enemy(L, "GetAngleToPlayer");
    return top.GetAngleTo(Player(L, "GetAngleToPlayer"));
}

// Hit radius and flags

double GetHitR(lua_State* L) { return AnyObject(L, "GetHitR").GetHitRadius(); }

// An enemy's script has the last word on its radius: one it was still to be
// given back later (by its boss gauge) is dropped.
void SetHitR(lua_State* L, int r) {
    Object& top = AnyObject(L, "SetHitR");
    if (auto* enemy = dynamic_cast<Object_Enemy*>(&top)) {
        if (r <= 0 && enemy->IsKeptKillable()) SayOverruledCall(L, *enemy, Object_Enemy::Overruled::kShield, "SetHitR");
        enemy->SetHitRadiusAfter(0, r);
    } else {
        top.SetHitRadius(r);
    }
}

void SetHitRAfter(lua_State* L, int steps, int r) { Enemy(L, "_SetHitRAfter").SetHitRadiusAfter(steps, r); }

void SetAntiBullet(lua_State* L, bool flag) {
    Object_Enemy& top = Enemy(L, "SetAntiBullet");
    if (flag && top.IsKeptKillable()) SayOverruledCall(L, top, Object_Enemy::Overruled::kImmunity, "SetAntiBullet");
    top.SetAntiBullet(flag);
}

void SetAntiBomb(lua_State* L, bool flag) { Enemy(L, "SetAntiBomb").SetAntiBomb(flag); }

void SetLargeEnemy(lua_State* L, bool flag) { Enemy(L, "SetLargeEnemy").SetLarge(flag); }

void SetDamageTransRate(lua_State* L, double rate) {
    CheckFinite(L, "SetDamageTransRate", 1, {rate});
    Enemy(L, "SetDamageTransRate").SetDamageTransferRate(static_cast<float>(rate));
}

void UseRelativeAngle(lua_State* L, bool flag) { Enemy(L, "UseRelativeAngle").SetRelativeAngle(flag); }

// Clearing the flag keeps the sprite at the heading the enemy flies now.
void UseSyncSpriteAngle(lua_State* L, bool flag) {
    Object_Enemy& top = Enemy(L, "UseSyncSpriteAngle");
    if (!flag) top.SetSpriteAngle(TruncateToInt32(top.GetVelocityAngle()));
    top.SetSyncSpriteAngle(flag);
}

// HP and item drops

void GetItemNum(lua_State* L, int* power, int* point, int* bomb, int* life) {
    const auto& drops = Enemy(L, "GetItemNum").GetItemDrops();
    *power = drops[0];
    *point = drops[1];
    *bomb = drops[2];
    *life = drops[3];
}

void SetItemNum(lua_State* L, int power, int point, int bomb, int life) {
    Enemy(L, "SetItemNum").SetItemDrops({power, point, bomb, life});
}

int GetHP(lua_State* L) { return Enemy(L, "GetHP").GetHP(); }

void SetHP(lua_State* L, int hp) {
    Object_Enemy& top = Enemy(L, "SetHP");
    if (hp > top.GetHP() && top.IsKeptKillable()) SayOverruledCall(L, top, Object_Enemy::Overruled::kHeal, "SetHP");
    top.SetHP(hp);
}

void SetMinimumHP(lua_State* L, int hp) {
    Object_Enemy& top = Enemy(L, "SetMinimumHP");
    if (hp > 0 && top.IsKeptKillable()) SayOverruledCall(L, top, Object_Enemy::Overruled::kFloor, "SetMinimumHP");
    top.SetMinimumHP(hp);
}

// Cannons: an index out of range means cannon 0

int CreateCannon(lua_State* L) { return Enemy(L, "CreateCannon").CreateCannon(); }

int CopyCannon(lua_State* L, int src, int dst) { return Enemy(L, "CopyCannon").CopyCannon(src, dst); }

void SetCannonPos(lua_State* L, int i, int x, int y) {
    Cannon& cannon = Enemy(L, "SetCannonPos").GetCannon(i);
    cannon.offsetX = x;
    cannon.offsetY = y;
}

void SetCannonVector(lua_State* L, int i, int distance, int angle) {
    Cannon& cannon = Enemy(L, "SetCannonVector").GetCannon(i);
    cannon.muzzleDistance = distance;
    cannon.angle = angle;
}

void SetCannonDeflection(lua_State* L, int i, int deflection) {
    Enemy(L, "SetCannonDeflection").GetCannon(i).deflection = deflection;
}

void SetCannonWayOption(lua_State* L, int i, int wayAngle, int speedStep) {
    Cannon& cannon = Enemy(L, "SetCannonWayOption").GetCannon(i);
    cannon.wayAngle = wayAngle;
    cannon.speedStep = speedStep;
}

void SetCannonLaserWL(lua_State* L, int i, int width, int length) {
    Cannon& cannon = Enemy(L, "SetCannonLaserWL").GetCannon(i);
    cannon.laserWidth = width;
    cannon.laserLength = length;
}

void SetCannonSpeed(lua_State* L, int i, double speed) {
    CheckFinite(L, "SetCannonSpeed", 2, {speed});
    Enemy(L, "SetCannonSpeed").GetCannon(i).speed = speed;
}

void SetCannonBulletType(lua_State* L, int i, int kind, int graphic) {
    Cannon& cannon = Enemy(L, "SetCannonBulletType").GetCannon(i);
    if (kind < 0 || kind >= kBulletKinds) Raise(L, "%s: bullet kind %d is outside 0..2", "SetCannonBulletType", kind);
    CheckBulletGraphic(L, "SetCannonBulletType", graphic);
    cannon.kind = static_cast<CannonBulletKind>(kind);
    cannon.graphic = graphic;
}

void SetCannonBulletLife(lua_State* L, int i, int frames) { Enemy(L, "SetCannonBulletLife").GetCannon(i).life = frames; }

void SetCannonBulletFollowFlag(lua_State* L, int i, bool flag) {
    Enemy(L, "SetCannonBulletFollowFlag").GetCannon(i).follow = flag;
}

void SetCannonBulletProofFlag(lua_State* L, int i, bool flag) {
    Enemy(L, "SetCannonBulletProofFlag").GetCannon(i).proof = flag;
}

void SetCannonBulletExpandDuration(lua_State* L, int i, int frames) {
    Enemy(L, "SetCannonBulletExpandDuration").GetCannon(i).expandDuration = frames;
}

void SetCannonShotSound(lua_State* L, int i, const char* key) {
    Cannon& cannon = Enemy(L, "SetCannonShotSound").GetCannon(i);
    CheckSEName(TextOrEmpty(key), ScriptPlace(L));
    cannon.shotSound = NameId(TextOrEmpty(key));
}

void SetCannonBulletZ(lua_State* L, int i, int z) { Enemy(L, "SetCannonBulletZ").GetCannon(i).z = z; }

void SetCannonHomingOption(lua_State* L, int i, int window, int turn) {
    Cannon& cannon = Enemy(L, "SetCannonHomingOption").GetCannon(i);
    cannon.homingWindow = window;
    cannon.homingTurn = turn;
}

// From the cannon's seat on the enemy; the muzzle distance does not enter.
void CannonAimToPlayer(lua_State* L, int i) {
    Object_Enemy& top = Enemy(L, "CannonAimToPlayer");
    const Vec2 target = Player(L, "CannonAimToPlayer").GetPosition();
    Cannon& cannon = top.GetCannon(i);
    const Vec2 from = top.GetPosition();
    cannon.angle = TruncateToInt32(FastATan2(target.x - (from.x + cannon.offsetX), target.y - (from.y + cannon.offsetY)));
}

// Firing. The single shot and the laser request their sound first, the others after
// the bullets; nothing can tell the two apart within a frame.

int FireSingleShot(lua_State* L, int i) {
    Object_Enemy& top = Enemy(L, "FireSingleShot");
    PlayShotSound(top.GetCannon(i));
    return top.FireSingleShot(i);
}

void FireStraightShot(lua_State* L, int i, int count) {
    Object_Enemy& top = Enemy(L, "FireStraightShot");
    top.FireStraightShot(i, count);
    PlayShotSound(top.GetCannon(i));
}

void FireNWayShot(lua_State* L, int i, int perWay, int ways) {
    Object_Enemy& top = Enemy(L, "FireNWayShot");
    top.FireNWayShot(i, ways, perWay);
    PlayShotSound(top.GetCannon(i));
}

void FireSprinkleShot(lua_State* L, int i, int count) {
    Object_Enemy& top = Enemy(L, "FireSprinkleShot");
    top.FireSprinkleShot(i, count);
    PlayShotSound(top.GetCannon(i));
}

int FireSuperLaser(lua_State* L, int i, int a, int b, int c, int d, int e) {
    Object_Enemy& top = Enemy(L, "FireSuperLaser");
    PlayShotSound(top.GetCannon(i));
    return top.FireSuperLaser(i, a, b, c, d, e);
}

// Movers

void AddMover(lua_State* L, int kind, int duration, double p1, double p2, double p3, double p4, double p5,
              double p6) {
    CheckFinite(L, "AddMover", 3, {p1, p2, p3, p4, p5, p6});
    Object_Movable& top = Movable(L, "AddMover");
    const char* error = nullptr;
    {
        MoverFactory::Result made = MoverFactory::Create(kind, {duration, p1, p2, p3, p4, p5, p6});
        if (made.mover) {
            top.AddMover(std::move(made.mover));
        } else {
            error = made.error;
        }
    }
    if (error) Raise(L, "%s: %s", "AddMover", error);
}

void ClearMover(lua_State* L) { Movable(L, "ClearMover").ClearMover(); }

// Spawning

int CreateBullet(lua_State* L, double x, double y, double vx, double vy, int graphic) {
    CheckFinite(L, "CreateBullet", 1, {x, y, vx, vy});
    CheckBulletGraphic(L, "CreateBullet", graphic);
    Object_Bullet* bullet = Stage(L, "CreateBullet").CreateBullet(x, y, static_cast<int8_t>(graphic), false, 1, nullptr);
    if (!bullet) return 0;
    bullet->SetVelocity(vx, vy);
    return bullet->GetId();
}

const char* SpawnWrapperName(bool asChild, bool withParams) {
    if (withParams) return asChild ? "CreateEnemyAsChildWithParams" : "CreateEnemyWithParams";
    return asChild ? "CreateEnemyAsChild" : "CreateEnemy";
}

int CreateEnemy(lua_State* L, double x, double y, const char* name, bool asChild) {
    return Spawn(L, SpawnWrapperName(asChild, false), x, y, name, asChild, {});
}

int SpawnScriptEnemy(lua_State* L, double x, double y, const char* name, bool asChild, int count,
                     const double* params) {
    return Spawn(L, SpawnWrapperName(asChild, true), x, y, name, asChild,
                 std::span<const double>(params, static_cast<size_t>(count)));
}

// Sprite settings, read by the enemy's sprite every frame

void SetSpriteZoom(lua_State* L, double zoom) {
    CheckFinite(L, "SetSpriteZoom", 1, {zoom});
    Enemy(L, "SetSpriteZoom").look.zoom = zoom;
}

void SetSpriteAngle(lua_State* L, int angle) { Enemy(L, "SetSpriteAngle").SetSpriteAngle(angle); }

void SetSpriteZ(lua_State* L, int z) { Enemy(L, "SetSpriteZ").look.z = z; }

void SetSpriteBright(lua_State* L, int r, int g, int b) {
    Enemy(L, "SetSpriteBright").look.brightness = RGBColor(ColorByte(r), ColorByte(g), ColorByte(b));
}

void SetSpriteTrun(lua_State* L, bool flag) { Enemy(L, "SetSpriteTrun").look.turn = flag; }

void SetSpriteBlendMode(lua_State* L, int mode) { Enemy(L, "SetSpriteBlendMode").look.blendMode = mode; }

void SetSpriteAlpha(lua_State* L, int alpha) { Enemy(L, "SetSpriteAlpha").look.blendValue = alpha; }

}  // namespace EnemyModule
