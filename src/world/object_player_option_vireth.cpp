/*
 * Gives the first ship's options their attacks: an axe fires a homing shot each time its shot
 * timer comes round, and a sword raises a growing laser blade and calls it back once its attack
 * timer expires or a bomb starts. The sword holds its blade by ObjectRef and reads it only through
 * GetAttackLaser, which treats a dead shot as gone. ResetForStage must run at each stage start so
 * that no option keeps counting or steering from the last stage.
 */
#include "world/object_player_option_vireth.h"

#include <memory>

#include "world/mover.h"
#include "world/object_bullet.h"
#include "world/stage_services.h"
#include "world/vireth_settings.h"

namespace {

constexpr int8_t kHomingGraphic = 4;
constexpr int32_t kHomingBlend = 80;
constexpr double kHomingSpeed = 10;
constexpr double kMuzzleY = -16;

constexpr int8_t kBladeGraphic = 10;
constexpr int32_t kBladeBlend = 80;
constexpr int32_t kBladeStartLength = 16;
constexpr int32_t kBladeLength = 600;
constexpr int32_t kBladeGrowFrames = 30;
constexpr int32_t kBladeRadius = 6;
constexpr int32_t kBladeWidenFrames = 10;
constexpr int32_t kBladeNarrowFrames = 6;
constexpr int32_t kBladeGoneFrames = 7;
constexpr int32_t kStraightUp = -512;

}  // namespace

// shotEvery becomes the shot timer's max; each kind passes its own kShotFrames.
Object_PlayerOption_Vireth::Object_PlayerOption_Vireth(bool rightSide, int32_t shotEvery) : rightSide_(rightSide) {
    shotTimer_.SetMax(shotEvery);
}

// Rebuilds the counter from its own max, so the period stays and only the count starts over.
void Object_PlayerOption_Vireth::ResetForStage() { shotTimer_ = FrameCounter(shotTimer_.GetMax()); }

void Object_PlayerOption_Axs::Shot(Object_Player& player) {
    Object_Bullet* shot =
        player.SpawnShot(*this, 0, kMuzzleY, 0, -kHomingSpeed, kHomingGraphic, vireth_settings::HomingAttack(),
                         kHomingBlend, false);
    if (!shot) return;
    IStageServices* stage = GetObjectStageScene();
    shot->SetPlayerHoming(stage ? stage->GetHomingTarget() : nullptr);
}

NameId Object_PlayerOption_Axs::GetSpriteGraphic() const {
    return NameId(IsRightSide() ? "player1-option-axe-right" : "player1-option-axe-left");
}

Object_PlayerOption_Sword::Object_PlayerOption_Sword(bool rightSide)
    : Object_PlayerOption_Vireth(rightSide, kShotFrames) {}

// The attack timer ticks even when no blade is out; CancelAttack returns at once unless
// attacking_, so its expiring then does nothing.
void Object_PlayerOption_Sword::Update(Object_Player& player) {
    Object_PlayerOption::Update(player);
    attackTimer_.Tick();
    if (attackTimer_.IsExpired()) CancelAttack();
}

void Object_PlayerOption_Sword::Shot(Object_Player& player) {
    // Only one blade at a time; a Shot during an attack is dropped.
    if (attacking_) return;
    Object_Bullet* blade = player.SpawnLaserShot(*this, 0, kMuzzleY, 0, 0, kBladeGraphic,
                                                 vireth_settings::LaserAttack(), kBladeBlend, true);
    if (!blade) return;
    // The blade starts 16 long with no hit radius, grows to 600 over 30 frames and widens to 6
    // over 10.
    blade->SetHitRadius(0);
    blade->SetLaserLength(kBladeStartLength);
    blade->SetLaserAngle(kStraightUp);
    blade->AddMover(std::make_unique<Mover_SetLazerLength>(kBladeGrowFrames, kBladeLength));
    blade->AddMover(std::make_unique<Mover_SetHitRadius>(kBladeWidenFrames, kBladeRadius));
    attackLaser_ = ObjectRef<Object_Bullet>(blade);
    // The attack timer restarts so the 60 frames count from this swing.
    attackTimer_.Reset();
    attacking_ = true;
}

Object_Bullet* Object_PlayerOption_Sword::GetAttackLaser() const {
    Object_Bullet* blade = attackLaser_.Get();
    return blade && !blade->IsDead() ? blade : nullptr;
}

// A blade that went with a cleared stage or a dead sword is not touched: its pool
// slot may already hold another shot.
void Object_PlayerOption_Sword::CancelAttack() {
    if (!attacking_) return;
    if (Object_Bullet* blade = GetAttackLaser()) {
        blade->AddMover(std::make_unique<Mover_SetHitRadius>(kBladeNarrowFrames, 0));
        // Narrows over 6 frames and is gone on the 7th, after the narrowing is done.
        blade->AddMover(std::make_unique<Mover_Disappear>(kBladeGoneFrames));
    }
    attackLaser_ = {};
    attacking_ = false;
    // Restarting the shot timer makes the next blade wait kShotFrames (30) from the callback.
    shotTimer_.Reset();
}

NameId Object_PlayerOption_Sword::GetSpriteGraphic() const {
    return NameId(IsRightSide() ? "player1-option-sword-right" : "player1-option-sword-left");
}

void Object_PlayerOption_Sword::ResetForStage() {
    Object_PlayerOption_Vireth::ResetForStage();
    // The link is dropped without touching the blade, since its pool slot may hold another shot by
    // now.
    attackLaser_ = {};
    attacking_ = false;
    attackTimer_ = FrameCounter(kAttackFrames);
}
