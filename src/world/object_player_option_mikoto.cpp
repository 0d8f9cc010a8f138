/*
 * Drives the second ship's partners each frame: Galms circle the ship and fire growing laser
 * bolts, Els fire homing shots at a rate set by power level, and a Kongou swings a two-part blade.
 * The power level is read from the play status at every shot, so a change of level shows on the
 * next shot. Shots come from the ship's spawn calls, which may give null when no shot is free, and
 * each caller checks for that. The Kongou holds its blades by ObjectRef and checks them through
 * Live every frame, so a blade taken back by the pool ends the swing and is never steered.
 */
#include "world/object_player_option_mikoto.h"

#include <memory>

#include "core/play_status.h"
#include "core/trig.h"
#include "world/mikoto_settings.h"
#include "world/mover.h"
#include "world/stage_services.h"

namespace {

constexpr int8_t kBoltGraphic = 10;
constexpr int32_t kBoltBlend = 150;
constexpr int32_t kBoltRadius = 2;
constexpr int32_t kBoltLength = 60;
constexpr int32_t kBoltGrowFrames = 12;
// With the 0..2047 angles that WrapAngle keeps, -512 is a quarter turn back from 0.
constexpr int32_t kAngleUp = -512;
constexpr double kShotOffsetY = -16;
constexpr double kShotSpeed = -10;

constexpr int8_t kHomingGraphic = 4;
constexpr int32_t kHomingBlend = 80;

constexpr int8_t kBladeGraphic = 10;
constexpr int32_t kVisibleBladeBlend = 80;
constexpr int32_t kVisibleBladeRadius = 8;
constexpr int32_t kVisibleBladeGrowFrames = 10;
constexpr int32_t kBladeFadeFrames = 6;

// A raw angle in 0..2047 whatever its sign.
int32_t WrapAngle(int32_t angle) { return ((angle % kAngleSteps) + kAngleSteps) % kAngleSteps; }

// A live shot under the link, or null: a dead shot is back in its pool even while
// its id still finds it.
Object_Bullet* Live(const ObjectRef<Object_Bullet>& ref) {
    Object_Bullet* shot = ref.Get();
    return shot && !shot->IsDead() ? shot : nullptr;
}

}  // namespace

int32_t Object_PlayerOption_Mikoto::PowerLevel() { return GetPlayStatus().GetPowerLevel(); }

NameId Object_PlayerOption_Mikoto::GetSpriteGraphic() const { return NameId("player2-option"); }

Object_PlayerOption_Galm::Object_PlayerOption_Galm(int32_t stagger) : stagger_(stagger) {
    shotTimer_.SetMax(kShotEvery);
    shotTimer_.Reset();
    stagger_.Reset();
}

// Keeps angle_ in 0..2047 although kOrbitStep is negative, e.g. 10 - 30 = -20 becomes 2028.
void Object_PlayerOption_Galm::SetOrbitAngle(int32_t angle) { angle_ = WrapAngle(angle); }

void Object_PlayerOption_Galm::PlaceOnOrbit(int32_t angle, int32_t radius) {
    SetOrbitAngle(angle);
    // The radius is stored as the hit radius so that the Mover_SetHitRadius of ChangeOrbit can
    // ramp it, and FollowOrbit reads it back every frame.
    hitRadius_ = radius;
    FollowOrbit();
}

// Puts the Galm at cos and sin of its angle times the radius, so angle 0 at radius 60 gives (60,
// 0).
void Object_PlayerOption_Galm::FollowOrbit() { SetPos(FastCos(angle_) * hitRadius_, FastSin(angle_) * hitRadius_); }

void Object_PlayerOption_Galm::ChangeOrbit(int32_t radius) {
    // Clearing first stops a ramp still running from an earlier change from pulling against the
    // new one.
    ClearMover();
    AddMover(std::make_unique<Mover_SetHitRadius>(kOrbitChangeFrames, radius));
}

// The first Galm's stagger is 0, so its shot timer runs even while the ship holds
// fire and its first shot comes at once; the others start counting only after
// their stagger of firing, which spreads the four bolts over the shot rhythm.
void Object_PlayerOption_Galm::Update(Object_Player& player) {
    // Movers run before FollowOrbit, so this frame's position uses this frame's ramped radius.
    UpdateMovers();
    SetOrbitAngle(angle_ + kOrbitStep);
    FollowOrbit();
    if (player.IsShooting()) {
        if (shotTimer_.IsExpired()) {
            Shot(player);
            shotTimer_.Reset();
        }
        stagger_.Tick();
    } else {
        stagger_.Reset();
    }
    // Checked after the stagger ticks, so the shot timer starts counting on the same frame the
    // stagger runs out.
    if (stagger_.IsExpired()) shotTimer_.Tick();
}

void Object_PlayerOption_Galm::Shot(Object_Player& player) {
    Object_Bullet* bolt = player.SpawnLaserShot(*this, 0, kShotOffsetY, 0, kShotSpeed, kBoltGraphic,
                                                mikoto_settings::GalmAttack(PowerLevel()), kBoltBlend, false);
    if (!bolt) return;
    // The bolt starts with no length and grows to kBoltLength (60) over kBoltGrowFrames (12)
    // frames while it flies up at kShotSpeed.
    bolt->SetLaserLength(0);
    bolt->SetHitRadius(kBoltRadius);
    bolt->SetLaserAngle(kAngleUp);
    bolt->AddMover(std::make_unique<Mover_SetLazerLength>(kBoltGrowFrames, kBoltLength));
}

// Only the stagger starts again; the shot timer keeps its count.
void Object_PlayerOption_Galm::CancelAttack() { stagger_.Reset(); }

Object_PlayerOption_El::Object_PlayerOption_El() { shotTimer_.SetMax(kFirstShotEvery); }

// Levels 0 and 1, and any level outside 2..5, give 15 frames; level 3, for example, gives 7.
int32_t Object_PlayerOption_El::ShotEveryAtLevel(int32_t level) {
    switch (level) {
        case 2: return 10;
        case 3: return 7;
        case 4:
        case 5: return 4;
        default: return 15;
    }
}

void Object_PlayerOption_El::Shot(Object_Player& player) {
    const int32_t level = PowerLevel();
    Object_Bullet* shot = player.SpawnShot(*this, 0, kShotOffsetY, 0, kShotSpeed, kHomingGraphic,
                                           mikoto_settings::ElAttack(level), kHomingBlend, false);
    if (shot) {
        IStageServices* stage = GetObjectStageScene();
        // With no stage scene the shot gets a null homing target.
        shot->SetPlayerHoming(stage ? stage->GetHomingTarget() : nullptr);
    }
    // The gap to the next shot is set after each shot from the level read at that shot, so a new
    // level changes the rhythm one shot late; before the first shot the gap is kFirstShotEvery.
    shotTimer_.SetMax(ShotEveryAtLevel(level));
}

Object_PlayerOption_Kongou::Object_PlayerOption_Kongou() { shotTimer_.SetMax(kShotEvery); }

Object_Bullet* Object_PlayerOption_Kongou::VisibleBlade() { return Live(visibleBlade_); }

Object_Bullet* Object_PlayerOption_Kongou::DamageBlade() { return Live(damageBlade_); }

// Does nothing while the visible blade lives; otherwise a damage blade still alive is vanished and
// both links are cleared.
void Object_PlayerOption_Kongou::DropLostBlades() {
    if (VisibleBlade()) return;
    if (Object_Bullet* damage = DamageBlade()) damage->Vanish();
    visibleBlade_ = {};
    damageBlade_ = {};
}

void Object_PlayerOption_Kongou::Update(Object_Player& player) {
    Object_PlayerOption::Update(player);
    if (Object_Bullet* visible = VisibleBlade()) {
        // From kSwingStart -632 at 30 a frame, the angle first passes 1536 after 73 steps (-632 +
        // 73 × 30 = 1558), which ends the swing.
        swingAngle_ += kSwingStep;
        visible->SetLaserAngle(swingAngle_);
        // The damage blade trails the visible one by kDamageBladeLag (50) angle steps.
        if (Object_Bullet* damage = DamageBlade()) damage->SetLaserAngle(swingAngle_ - kDamageBladeLag);
        if (swingAngle_ > kSwingEnd) {
            swingAngle_ = 0;
            CancelAttack();
        }
    } else {
        DropLostBlades();
    }
    // This tick comes only between swings, on top of any tick in the base update, which gives the
    // double speed the class names.
    if (!VisibleBlade()) shotTimer_.Tick();
}

void Object_PlayerOption_Kongou::Shot(Object_Player& player) {
    if (VisibleBlade()) return;
    DropLostBlades();
    // The visible blade carries no attack power, and the damage blade has blend 0, so the one is
    // seen and only the other hurts.
    Object_Bullet* visible = player.SpawnLaserShot(*this, 0, 0, 0, 0, kBladeGraphic, 0, kVisibleBladeBlend, true);
    Object_Bullet* damage = player.SpawnLaserShot(*this, 0, 0, 0, 0, kBladeGraphic,
                                                  mikoto_settings::KongouAttack(PowerLevel()), 0, true);
    if (visible) {
        visible->SetHitRadius(1);
        visible->SetLaserLength(kBladeLength);
        visible->AddMover(std::make_unique<Mover_SetHitRadius>(kVisibleBladeGrowFrames, kVisibleBladeRadius));
        // The swing angle and shot timer are set only when the visible blade spawned, since it
        // alone drives the swing.
        swingAngle_ = kSwingStart;
        shotTimer_.Reset();
        visibleBlade_ = ObjectRef<Object_Bullet>(visible);
    }
    if (!damage) return;
    // Only a swing turns the damage blade and ends it; without its visible blade it
    // would stand still and hurt for good.
    if (!visible) {
        damage->Vanish();
        return;
    }
    damage->SetHitRadius(kDamageBladeRadius);
    damage->SetLaserLength(kBladeLength);
    damageBlade_ = ObjectRef<Object_Bullet>(damage);
}

void Object_PlayerOption_Kongou::CancelAttack() {
    if (Object_Bullet* visible = VisibleBlade()) {
        // The blade narrows to nothing over 6 frames and disappears on the frame after, once the
        // narrowing is done.
        visible->AddMover(std::make_unique<Mover_SetHitRadius>(kBladeFadeFrames, 0));
        visible->AddMover(std::make_unique<Mover_Disappear>(kBladeFadeFrames + 1));
        shotTimer_.Reset();
    }
    if (Object_Bullet* damage = DamageBlade()) damage->Vanish();
    visibleBlade_ = {};
    damageBlade_ = {};
}
