/*
 * Runs the player ship's frame: Update watches the power value, lets the state timer end the
 * current state, and then either waits out the dying state, where only a bomb can act, or steps
 * movers, moves, handles focus and shots and updates each living option. States change through
 * EnterState, the timer-expiry switch, StartDeath, Miss and StartRespawn. A hit therefore leads to
 * dying, then missed, then respawning, then normal, with invincibility counted on the second
 * timer. Shots come from the stage services found by GetObjectStageScene, and every spawn helper
 * returns null when there is no stage or no shot.
 */
#include "world/object_player.h"

#include <algorithm>

#include "core/input.h"
#include "core/name_id.h"
#include "core/play_status.h"
#include "kit/kit.h"
#include "world/mover.h"
#include "world/object_bullet.h"
#include "world/stage_services.h"

namespace {

// The respawn enters from y 528, below the field bottom of 424, and its mover carries the ship 160
// pixels up to the start y of 368.
constexpr double kRespawnStartY = 528;
constexpr double kRespawnCruise = 0.5;
constexpr int32_t kMissPowerLoss = 20;
// The miss shock wave grows its hit radius from 0 to 130 over 25 frames and disappears at 26, one
// frame after reaching full size.
constexpr int32_t kShockWaveRadius = 130;
constexpr int32_t kShockWaveGrowFrames = 25;
constexpr int32_t kShockWaveFrames = 26;

// An additive effect at the object, at a random angle.
void AddEffectAt(const Object& at, const char* graphic, double zoom, int32_t blendValue) {
    IStageServices* stage = GetObjectStageScene();
    if (!stage) return;
    ObjectLook look;
    look.blendMode = kit::kBlendAdd;
    look.zoom = zoom;
    look.blendValue = blendValue;
    const Vec2 p = at.GetPosition();
    stage->CreateEffect(p.x, p.y, NameId(graphic), true, look);
}

// An attached shot keeps the offset as given, with the source as parent. A free shot gets the
// source's absolute position added: a ship at (192, 368) with offset (6, -16) spawns at (198,
// 352).
Object_Bullet* SpawnPlayerShot(Object& from, Vec2 offset, Vec2 velocity, int8_t graphicType, int32_t power,
                               int32_t blendValue, bool attached, bool laser) {
    IStageServices* stage = GetObjectStageScene();
    if (!stage) return nullptr;
    Object* parent = attached ? &from : nullptr;
    Vec2 at = offset;
    if (!attached) {
        const Vec2 p = from.GetPosition();
        at = {p.x + offset.x, p.y + offset.y};
    }
    Object_Bullet* shot = laser ? stage->CreateLaser(at.x, at.y, graphicType, true, power, parent)
                                : stage->CreateBullet(at.x, at.y, graphicType, true, power, parent);
    if (!shot) return nullptr;
    shot->SetVelocityVector(velocity);
    shot->look.blendValue = blendValue;
    return shot;
}

}  // namespace

// The option's movers run first, then its own velocity. It fires only while the ship's shot flag
// is raised and its own timer has run out. The timer ticks every frame, firing or not, so each
// option keeps its own rhythm.
void Object_PlayerOption::Update(Object_Player& player) {
    UpdateMovers();
    SetPos(x_ + vx_, y_ + vy_);
    if (player.IsShooting() && shotTimer_.IsExpired()) {
        Shot(player);
        shotTimer_.Reset();
    }
    shotTimer_.Tick();
}

Object_Player::Object_Player() {
    hitRadius_ = kHitRadius;
    dead_ = false;
}

Object_Player::~Object_Player() = default;

void Object_Player::EnterState(int32_t state, int32_t frames) {
    state_ = state;
    stateTimer_.SetMax(frames);
    stateTimer_.Reset();
}

void Object_Player::ResetGauge() { gauge_ = GetPlayStatus().player == 0 ? kFullGauge : 0; }

// The order decides the timings: the state runs out before the timers tick, and the
// dying state ends the frame before movement, so the death-bomb window is the 8
// updates after the hit and the miss comes on the 9th.
void Object_Player::Update() {
    const PlayStatus& status = GetPlayStatus();
    // Only a change of the power value triggers the level check. ResetForStage sets the cache back
    // to 0, so a nonzero power is seen again on the next frame.
    if (status.power != cachedPower_) {
        cachedPower_ = status.power;
        CheckPowerLevel();
    }
    if (stateTimer_.IsExpired()) {
        OnStateTimerExpired();
        stateTimer_.Reset();
    }
    stateTimer_.Tick();
    secondTimer_.Tick();
    if (state_ == kDying) {
        // This is the death bomb. Bomb replaces the dying state with bombing, so the dying timer
        // can no longer reach Miss.
        if (GetPlayStatus().bombs >= 1 && IsButtonPressed(kButtonBomb)) Bomb();
        return;
    }
    UpdateMovers();
    Move();
    UpdateFocus();
    UpdateShot();
    for (const auto& option : options_) {
        if (!option->IsDead()) option->Update(*this);
    }
}

// Update resets the state timer after this returns, so a maximum set here, as StartRespawn sets
// it, becomes the length of the new state.
void Object_Player::OnStateTimerExpired() {
    switch (state_) {
        case kSpecial:
            EndSpecialState();
            break;
        case kRespawning:
            state_ = kNormal;
            secondTimer_.SetMax(kRespawnInvincibleFrames);
            secondTimer_.Reset();
            break;
        case kMissed:
            StartRespawn();
            break;
        case kDying:
            Miss();
            break;
        case kBombing:
            state_ = kNormal;
            for (const auto& option : options_) option->OnBombEnd();
            break;
        default:
            state_ = kNormal;
            break;
    }
}

void Object_Player::StartRespawn() {
    state_ = kRespawning;
    SetStartPosition();
    if (focus_) {
        focus_ = false;
        OnFocusEnd();
    }
    shotFlag_ = false;
    SetVelocity(0, 0);
    ClearMover();
    // The mover moves the ship by 368 - 528 = -160 over 60 frames, ending exactly at the start
    // position.
    SetY(kRespawnStartY);
    AddMover(std::make_unique<Mover_Move>(kRespawnFrames, 0.0, kStartPosition.y - kRespawnStartY, kRespawnCruise));
    stateTimer_.SetMax(kRespawnFrames);
    if (GetPlayStatus().lives < 0) {
        if (IStageServices* stage = GetObjectStageScene()) stage->SetGameOver();
        ResetGauge();
    }
}

void Object_Player::Move() {
    // Input sets the velocity only while the ship may move. Otherwise the velocity left by Miss,
    // StartRespawn or a bomb stays, and movers steer the ship.
    if (CanMove()) {
        const DirectionVector d = GetDirectionVector(true);
        const double speed = GetMoveSpeed();
        SetVelocity(d.x * speed, d.y * speed);
    }
    SetPos(x_ + vx_, y_ + vy_);
    // The clamp follows the virtual CanMove, so a ship carried by movers, such as a respawn
    // entering from y 528, can stand outside the field.
    if (CanMove() && state_ != kRespawning && state_ != kMissed) {
        SetPos(std::clamp(x_, kFieldLeft, kFieldRight), std::clamp(y_, kFieldTop, kFieldBottom));
    }
}

void Object_Player::UpdateFocus() {
    // Focus begins only in the normal state, but it ends on any frame the slow button is up,
    // whatever the state.
    if (CanMove() && state_ == kNormal && !focus_ && IsButtonDown(kButtonSlow)) {
        focus_ = true;
        OnFocusStart();
    }
    if (focus_ && !IsButtonDown(kButtonSlow)) {
        focus_ = false;
        OnFocusEnd();
    }
}

void Object_Player::UpdateShot() {
    const bool talk = IsStageTalkRunning();
    if (!shotFlag_ && state_ == kNormal && !talk && IsButtonDown(kButtonShot)) shotFlag_ = true;
    if (state_ != kNormal || talk) {
        shotFlag_ = false;
    } else if (shotFlag_ && IsButtonReleased(kButtonShot)) {
        shotFlag_ = false;
    }
    if (shotFlag_ && shotTimer_.IsExpired()) {
        MainShot();
        shotTimer_.Reset();
    }
    // This is checked after the main shot, so one frame can both fire and bomb.
    if (CanBomb() && IsButtonPressed(kButtonBomb)) Bomb();
    shotTimer_.Tick();
}

// Bomb takes a bomb without checking the count. Its callers in Update and UpdateShot require at
// least one first.
void Object_Player::Bomb() {
    for (const auto& option : options_) option->OnBombStart();
    --GetPlayStatus().bombs;
    shotFlag_ = false;
    EnterState(kBombing, kBombFrames);
}

bool Object_Player::CanMove() const { return state_ != kRespawning && state_ != kMissed && state_ != kDying; }

// Every state from kRespawning up counts as invincible (respawning, missed, dying, bombing), as do
// the frames while the second timer still counts.
bool Object_Player::IsInvincible() const { return secondTimer_.GetCount() > 0 || state_ >= kRespawning; }

bool Object_Player::CanShoot() const { return state_ == kNormal && !IsStageTalkRunning(); }

bool Object_Player::CanBomb() const { return CanShoot() && GetPlayStatus().bombs >= 1; }

void Object_Player::StartDeath() {
    PlayStageSE("PLAYER_DEAD");
    EnterState(kDying, kDeathBombFrames);
}

void Object_Player::OnHitByBullet(Object_Bullet& /*bullet*/) {
    if (secondTimer_.IsExpired() && state_ < kRespawning) StartDeath();
}

void Object_Player::OnHitByEnemy(Object_Enemy& /*enemy*/) { StartDeath(); }

void Object_Player::Miss() {
    state_ = kMissed;
    // OnMiss runs before SetLives, so it sees the bomb count from the moment of the miss.
    CancelCharge();
    OnMiss();
    PlayStatus& status = GetPlayStatus();
    status.power = std::clamp(status.power - kMissPowerLoss, 0, kMaxPower);
    // Through SetLives, which refills the bombs as losing a life does.
    status.SetLives(status.lives - 1);
    SetVelocity(0, 0);
    ClearMover();
    stateTimer_.SetMax(kMissedFrames);
    stateTimer_.Reset();
    AddEffectAt(*this, "effect_bluewave", 2.0, 180);
    if (Object_Bullet* wave = SpawnShot(*this, 0, 0, 0, 0, 0, 0, 0, true)) {
        wave->SetHitRadius(0);
        wave->AddMover(std::make_unique<Mover_SetHitRadius>(kShockWaveGrowFrames, kShockWaveRadius));
        wave->AddMover(std::make_unique<Mover_Disappear>(kShockWaveFrames));
        wave->SetCancelProof(true);
        wave->SetCancelsBullets(true);
    }
}

void Object_Player::CheckPowerLevel() {
    const int32_t level = GetPlayStatus().GetPowerLevel();
    if (level == powerLevel_) return;
    const int32_t old = powerLevel_;
    powerLevel_ = level;
    OnPowerLevelChanged(old);
    if (level > old) {
        PlayStageSE("POWERUP");
        AddEffectAt(*this, "effect_redwave", 1.0, 255);
    }
}

void Object_Player::ResetForStage() {
    ClearMover();
    std::fill(heldShots_.begin(), heldShots_.end(), ObjectRef<Object_Bullet>());
    SetStartPosition();
    // This is called with the level from before the reset. The level and cached power are then
    // zeroed, so the next Update with nonzero power runs CheckPowerLevel again.
    OnPowerLevelChanged(powerLevel_);
    state_ = kNormal;
    cachedPower_ = 0;
    powerLevel_ = 0;
    shotFlag_ = false;
    // Through OnFocusEnd, as a respawn does: a ship whose options close in while
    // focused would otherwise start the stage with them closed in and unfocused.
    if (focus_) {
        focus_ = false;
        OnFocusEnd();
    }
    stateTimer_.Reset();
    ResetGauge();
}

Object_Bullet* Object_Player::SpawnShot(Object& from, double offsetX, double offsetY, double vx, double vy,
                                        int8_t graphicType, int32_t power, int32_t blendValue, bool attached) {
    return SpawnPlayerShot(from, {offsetX, offsetY}, {vx, vy}, graphicType, power, blendValue, attached, false);
}

Object_Bullet* Object_Player::SpawnLaserShot(Object& from, double offsetX, double offsetY, double vx, double vy,
                                             int8_t graphicType, int32_t power, int32_t blendValue, bool attached) {
    return SpawnPlayerShot(from, {offsetX, offsetY}, {vx, vy}, graphicType, power, blendValue, attached, true);
}
