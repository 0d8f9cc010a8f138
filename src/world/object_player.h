// The player ship's common part: the state machine (normal, special, respawning,
// missed, dying, bombing) with its timers, movement with focus and the clamp to the
// field, the shot flag and main-shot rhythm, the bomb, the miss with its death-bomb
// window, respawn and invincibility, and the power-level watch. The two ships fill
// in the virtual operations; options and partners derive from Object_PlayerOption.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/frame_counter.h"
#include "world/object_movable.h"
#include "world/object_ref.h"

class Object_Bullet;
class Object_Enemy;
class Object_Player;

// What a ship and its options share: two frame timers. The shot timer keeps the
// main-shot (ship) or shot (option) rhythm; the second timer is a ship's invincibility.
class Object_PlayerBase : public Object_Movable {
public:
    FrameCounter& GetShotTimer() { return shotTimer_; }
    FrameCounter& GetSecondTimer() { return secondTimer_; }

protected:
    FrameCounter shotTimer_;
    FrameCounter secondTimer_;
};

// An option or partner flying with the ship; the ship owns it.
class Object_PlayerOption : public Object_PlayerBase {
public:
    using Object_PlayerBase::Update;
    // One frame: movers, velocity, and a shot at the shot timer while the ship fires.
    virtual void Update(Object_Player& player);
    virtual void Shot(Object_Player& player) = 0;
    virtual void CancelAttack() {}
    virtual void OnBombStart() {}
    virtual void OnBombEnd() {}
};

class Object_Player : public Object_PlayerBase {
public:
    enum State : int32_t {
        kNormal = 0,
        kSpecial = 1,  // the ships' charge attack or slash
        kRespawning = 2,
        kMissed = 3,
        kDying = 4,
        kBombing = 5,
    };
    static constexpr Vec2 kStartPosition{192, 368};
    // Where the ship may fly; it is held inside these.
    static constexpr double kFieldLeft = 16, kFieldRight = 368, kFieldTop = 24, kFieldBottom = 424;
    static constexpr int32_t kGrazeRadius = 16;
    static constexpr int32_t kHitRadius = 4;
    static constexpr int32_t kDeathBombFrames = 8;
    static constexpr int32_t kMissedFrames = 30;
    static constexpr int32_t kRespawnFrames = 60;
    static constexpr int32_t kRespawnInvincibleFrames = 180;
    static constexpr int32_t kBombFrames = 300;
    static constexpr int32_t kFullGauge = 10000;

    // Alive, hit radius 4, graze radius 16, state normal.
    Object_Player();
    ~Object_Player() override;

    void Update() override;

    virtual double GetMoveSpeed() const { return 1.0; }
    // The base bomb: the options' bomb start, one bomb used, shot flag off, state
    // bombing for 300 frames. A ship's override launches its bomb objects around it.
    virtual void Bomb();
    virtual void ChargeAttack() {}
    virtual void CancelCharge() {}
    virtual int32_t GetMainShotPower() const { return 1; }
    virtual void MainShot() = 0;
    virtual void OnFocusStart() {}
    virtual void OnFocusEnd() {}
    virtual void OnMiss() {}
    virtual void OnPowerLevelChanged(int32_t /*oldLevel*/) {}
    virtual void PlaceOptions() {}
    virtual void EndSpecialState() {}
    // The shot flag, the main shot at the shot timer and the bomb button.
    virtual void UpdateShot();
    // False while respawning, missed or dying.
    virtual bool CanMove() const;
    // Dying, unless invincible or already respawning, missed or dying.
    virtual void OnHitByBullet(Object_Bullet& bullet);
    // Dying; the stage calls it only while the player is not invincible.
    virtual void OnHitByEnemy(Object_Enemy& enemy);
    virtual void AddGauge(int32_t /*amount*/) {}
    // Back to the start of a stage: position, state, power watch, shot and focus, gauge.
    virtual void ResetForStage();

    void SetStartPosition() { SetPosVector(kStartPosition); }
    bool IsInvincible() const;
    // State normal and no conversation.
    bool CanShoot() const;
    // CanShoot and at least one bomb.
    bool CanBomb() const;
    // "PLAYER_DEAD" and the dying state, whose end is the miss.
    void StartDeath();
    // The end of the dying state: power and a life lost, the shock wave that clears
    // bullets around the ship, then the missed state.
    void Miss();
    void CheckPowerLevel();

    // A player shot fired from the ship or one of its options (from). Attached: at the
    // offset relative to from, which becomes its parent; otherwise at from's absolute
    // position plus the offset, without parent. Then the velocity and the sprite's blend
    // value. Null when no shot was free.
    Object_Bullet* SpawnShot(Object& from, double offsetX, double offsetY, double vx, double vy, int8_t graphicType,
                             int32_t power, int32_t blendValue, bool attached);
    // The same as a laser.
    Object_Bullet* SpawnLaserShot(Object& from, double offsetX, double offsetY, double vx, double vy,
                                  int8_t graphicType, int32_t power, int32_t blendValue, bool attached);

    int32_t GetState() const { return state_; }
    // Hit and not yet respawning: the life is being lost (or, while dying,
    // may still be saved by a bomb), and whether it was the last one is
    // known only when the respawn begins.
    bool IsGoingDown() const { return state_ == kDying || state_ == kMissed; }
    FrameCounter& GetStateTimer() { return stateTimer_; }
    bool IsFocused() const { return focus_; }
    bool IsShooting() const { return shotFlag_; }
    int32_t GetPowerLevel() const { return powerLevel_; }
    int32_t GetGauge() const { return gauge_; }
    int32_t GetGrazeRadius() const { return grazeRadius_; }
    const std::vector<std::unique_ptr<Object_PlayerOption>>& GetOptions() const { return options_; }

protected:
    // Enters a state for the given number of frames (reset value and count).
    void EnterState(int32_t state, int32_t frames);
    // The full gauge for the first ship, empty for the second, by the chosen player.
    void ResetGauge();

    FrameCounter stateTimer_;
    int32_t state_ = kNormal;
    bool focus_ = false;
    std::vector<std::unique_ptr<Object_PlayerOption>> options_;
    int32_t cachedPower_ = 0;
    int32_t powerLevel_ = 0;
    int32_t gauge_ = 0;
    bool shotFlag_ = false;
    int32_t grazeRadius_ = kGrazeRadius;
    // Shots the ship spawned and still steers; the stage's pools own them, so a
    // shot reused since it was taken reads as null.
    std::vector<ObjectRef<Object_Bullet>> heldShots_;

private:
    void OnStateTimerExpired();
    void StartRespawn();
    void Move();
    void UpdateFocus();
};
