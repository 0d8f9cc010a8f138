// Every projectile of both sides: enemy bullets and lasers, player shots and
// lasers, and the player's bullet-cancelling objects (bombs, slashes, the shock
// wave after a miss). Flags select laser geometry, homing, cancelling and
// immunity; the stage keeps the two sides in separate pools.
#pragma once

#include <cstdint>

#include "world/object_look.h"
#include "world/object_movable.h"
#include "world/object_ref.h"

class Object_Bullet : public Object_Movable {
public:
    // The play field that bullets leave, in field pixels.
    static constexpr double kFieldWidth = 384.0;
    static constexpr double kFieldHeight = 448.0;
    // A bullet is out only this far beyond the field, or its hit radius when larger.
    static constexpr int32_t kMinOutMargin = 35;
    static constexpr int32_t kRegrazeFrames = 6;
    static constexpr double kPlayerHomingSpeed = 10.0;

    Object_Bullet();

    // The reset at each spawn, after the graphic type is stored: no movers, the hit
    // radius of the graphic type, and the side and behaviour flags cleared. Power,
    // laser geometry, homing values and counters stay until the spawner sets them.
    void Prepare();
    // Makes the bullet a beam of half width radius and the given length from its
    // position along the raw angle, drawn additive.
    void SetLaser(int32_t radius, int32_t length, int32_t angle);
    void SetLaserFlag(bool laser) { laser_ = laser; }
    // Steers towards the player by at most turn raw units a frame while the player
    // lies less than window off the heading; gives up for good once it does not.
    void SetEnemyHoming(int32_t window, int32_t turn);
    // Flies at the target at a fixed speed until the target is gone or reached.
    void SetPlayerHoming(Object* target);

    void Update() override;
    // Never for a bullet that stays in the area; otherwise beyond the play field
    // widened by the larger of the hit radius and the minimum margin.
    bool IsOutOfArea() const override;
    MoverTargets GetMoverTargets() override;

    static int32_t HitRadiusOfGraphicType(int8_t graphicType);

    int8_t GetGraphicType() const { return graphicType_; }
    void SetGraphicType(int8_t type) { graphicType_ = type; }
    int32_t GetPower() const { return power_; }
    void SetPower(int32_t power) { power_ = power; }
    bool IsLaser() const { return laser_; }
    int32_t GetLaserLength() const { return laserLength_; }
    void SetLaserLength(int32_t length) { laserLength_ = length; }
    int32_t GetLaserAngle() const { return laserAngle_; }
    void SetLaserAngle(int32_t angle) { laserAngle_ = angle; }
    int32_t GetHomingWindow() const { return homingWindow_; }
    int32_t GetHomingTurn() const { return homingTurn_; }
    bool IsEnemyHoming() const { return enemyHoming_; }
    bool IsHomingActive() const { return homingActive_; }
    bool IsPlayerHoming() const { return playerHoming_; }
    Object* GetHomingTarget() const { return homingTarget_.Get(); }
    bool CancelsBullets() const { return cancelsBullets_; }
    void SetCancelsBullets(bool flag) { cancelsBullets_ = flag; }
    bool IsGaugeShot() const { return gaugeShot_; }
    void SetGaugeShot(bool flag) { gaugeShot_ = flag; }
    bool IsCancelProof() const { return cancelProof_; }
    void SetCancelProof(bool flag) { cancelProof_ = flag; }
    bool IsGrazed() const { return grazed_; }
    void SetGrazed(bool flag) { grazed_ = flag; }
    bool StaysInArea() const { return staysInArea_; }
    void SetStaysInArea(bool flag) { staysInArea_ = flag; }

    // How the bound sprite draws the bullet; the sprite writes its defaults at binding.
    ObjectLook look;

private:
    void StepEnemyHoming();
    void StepPlayerHoming();

    bool laser_ = false;
    int8_t graphicType_ = 0;
    int32_t power_ = 1;
    int32_t laserLength_ = 500;
    int32_t laserAngle_ = 0;
    int32_t homingWindow_ = 0;
    int32_t homingTurn_ = 0;
    bool cancelsBullets_ = false;
    bool gaugeShot_ = false;
    bool cancelProof_ = false;
    bool grazed_ = false;
    bool playerHoming_ = false;
    bool enemyHoming_ = false;
    bool homingActive_ = false;
    int32_t grazeCounter_ = kRegrazeFrames;
    ObjectRef<Object> homingTarget_;
    bool staysInArea_ = false;
};
