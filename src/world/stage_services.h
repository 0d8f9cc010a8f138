// What the game objects ask of the running stage: spawning shots, lasers, items
// and effects, sounds, the homing target, the player gauge and power level, and
// the conversation and game-over flags. The stage scene implements it while a stage runs; tests
// implement it with a small recording fake.
#pragma once

#include <cstdint>

#include "core/name_id.h"
#include "world/object_look.h"

class Object;
class Object_Bullet;
class Object_Item;

class IStageServices {
public:
    virtual ~IStageServices() = default;

    // A bullet from the player-shot or the enemy-bullet pool at (x, y), relative to
    // the parent when there is one; null when no bullet or no sprite was free.
    virtual Object_Bullet* CreateBullet(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                                        Object* parent) = 0;
    // CreateBullet, then the bullet's laser flag set.
    virtual Object_Bullet* CreateLaser(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                                       Object* parent) = 0;
    // An item bursting out at (x, y); null when the item pool is empty.
    virtual Object_Item* CreateItem(double x, double y, int32_t kind, bool noAttraction) = 0;
    // A one-shot effect animation at (x, y), drawn with the blend, zoom, brightness and
    // mirroring of the look; false when no effect sprite was free (and then no random
    // angle is drawn).
    virtual bool CreateEffect(double x, double y, NameId graphic, bool randomAngle, const ObjectLook& look) = 0;
    virtual void PlaySE(NameId key) = 0;
    // The player ship.
    virtual Object* GetPlayer() = 0;
    // The enemy last found nearest to the player; may be null or dead.
    virtual Object* GetHomingTarget() = 0;
    virtual void AddPlayerGauge(int32_t amount) = 0;
    // The player's power level, 0..5.
    virtual int32_t GetPowerLevel() const = 0;
    virtual bool IsTalkRunning() const = 0;
    virtual void SetGameOver() = 0;
};

// The running stage, or null between stages. The stage scene sets it when it starts
// and clears it when it ends; requests made while it is null are dropped.
void SetObjectStageScene(IStageServices* services);
IStageServices* GetObjectStageScene();

// The running stage's conversation flag (false between stages) and its sound
// requests (dropped between stages), for code that acts on whichever stage runs.
bool IsStageTalkRunning();
void PlayStageSE(const char* name);
