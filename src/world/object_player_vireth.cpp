/*
 * Runs the first ship: a main shot of one to four mirrored pairs by power level, two axes and two
 * swords switched on by power level, a gauge-fed charge that is a shield or a broad laser by the
 * chosen weapon, and a bomb built from timed movers. The charge's objects sit in heldShots_ by
 * ObjectRef and are read back through GetHeldShot, which treats dead shots as absent. ChargeAttack
 * sets state_ to kSpecial, UpdateShot drains the gauge while it holds, and CancelCharge returns it
 * to kNormal. While the shield is up, the hit handlers spare the ship.
 */
#include "world/object_player_vireth.h"

#include <algorithm>
#include <memory>

#include "core/input.h"
#include "core/play_status.h"
#include "world/mover.h"
#include "world/object_bullet.h"
#include "world/object_enemy.h"
#include "world/stage_services.h"
#include "world/vireth_settings.h"

namespace {

// The main shot's pairs: offset of the right shot (the left one mirrors it) and its
// sideways speed when flying normally and when focused.
struct ShotPair {
    double x, y, vxNormal, vxFocused;
};
// Indexed by pair number, so a level with n pairs uses the first n rows; the outer pairs spread
// wide normally and lean inward when focused.
constexpr ShotPair kShotPairs[] = {
    {6, -16, 0, 0},
    {12, -10, 0.8, 0},
    {18, -4, 1.6, -0.5},
    {24, -2, 2.4, -1},
};
constexpr double kMainShotSpeed = -12;
constexpr int8_t kMainShotGraphic = 4;
constexpr int32_t kMainShotBlend = 50;

constexpr int8_t kCircleGraphic = 0;  // drawn as a filled circle
constexpr int8_t kRingGraphic = 15;
constexpr int8_t kBeamGraphic = 10;
constexpr double kRingSpin = 0.2;  // radians a frame; the first ring of a pair turns the other way
constexpr int32_t kRingBlend = 128;
constexpr int32_t kCircleBlend = 254;
constexpr int32_t kStraightUp = -512;

constexpr int32_t kShieldOpenFrames = 20;
constexpr double kShieldZoom = 0.8;
constexpr int32_t kShieldRadius = 80;
constexpr int32_t kShockWaveRadius = 130;
constexpr int32_t kShockWaveFrames = 25;
constexpr int32_t kShieldCloseFrames = 10;
constexpr double kShieldCloseZoom = 1.3;

constexpr double kChargeLaserY = -16;
constexpr int32_t kChargeLaserBlend = 160;
constexpr int32_t kChargeLaserLength = 600;
constexpr int32_t kChargeLaserDelay = 10;
constexpr int32_t kChargeLaserRadius = 60;
constexpr int32_t kChargeLaserWidenFrames = 30;
constexpr int32_t kLaserCloseFrames = 6;

constexpr int32_t kSwordMoveFrames = 20;
constexpr double kSwordMoveCruise = 0.5;

// The arguments are taken by value and passed on to the mover's constructor.
template <class M, class... Args>
std::unique_ptr<Mover> Make(Args... args) {
    return std::make_unique<M>(args...);
}

// A held mover that starts after the delay.
std::unique_ptr<Mover> After(int32_t delay, std::unique_ptr<Mover> held) {
    return std::make_unique<Mover_Delay>(delay, std::move(held));
}

void SpinRing(Object_Bullet& ring, bool first) {
    // Zoom 0 hides the ring until a zoom mover opens it; the first ring of a pair spins the other
    // way.
    ring.look.zoom = 0;
    ring.look.spin = true;
    ring.look.spinStep = first ? -kRingSpin : kRingSpin;
}

int32_t WeaponCode() { return GetPlayStatus().weapon; }

}  // namespace

// options_ holds the two axes and then the two swords, side 1 being the right one of each pair.
Object_Player_Vireth::Object_Player_Vireth() {
    shotTimer_.SetMax(kMainShotFrames);
    for (size_t side = 0; side < 2; ++side) {
        auto axs = std::make_unique<Object_PlayerOption_Axs>(side == 1);
        axs_[side] = axs.get();
        options_.push_back(std::move(axs));
    }
    for (size_t side = 0; side < 2; ++side) {
        auto sword = std::make_unique<Object_PlayerOption_Sword>(side == 1);
        swords_[side] = sword.get();
        options_.push_back(std::move(sword));
    }
    // PlaceOptions marks every option dead, so none shows until OnPowerLevelChanged switches them
    // on.
    gauge_ = kFullGauge;
    PlaceOptions();
    SetFollowee(nullptr, false);
    heldShots_.resize(kHeldShots);
}

double Object_Player_Vireth::GetMoveSpeed() const {
    // The ship moves slowly when focused, while a charge is out and while bombing.
    return focus_ || state_ == kSpecial || state_ == kBombing ? kSlowSpeed : kNormalSpeed;
}

int32_t Object_Player_Vireth::GetMainShotPower() const {
    return vireth_settings::MainShotAttack(GetPlayStatus().GetPowerLevel());
}

void Object_Player_Vireth::MainShot() {
    const int32_t level = GetPlayStatus().GetPowerLevel();
    // Level 0 gives 1 pair, 1 to 3 give 2, level 4 gives 3 and level 5 gives 4.
    const int pairs = 1 + (level >= 1) + (level >= 4) + (level >= 5);
    const int32_t power = GetMainShotPower();
    for (int i = 0; i < pairs; ++i) {
        const ShotPair& p = kShotPairs[i];
        const double vx = focus_ ? p.vxFocused : p.vxNormal;
        SpawnShot(*this, p.x, p.y, vx, kMainShotSpeed, kMainShotGraphic, power, kMainShotBlend, false);
        // The left shot mirrors the right one in x offset and sideways speed.
        SpawnShot(*this, -p.x, p.y, -vx, kMainShotSpeed, kMainShotGraphic, power, kMainShotBlend, false);
    }
    PlayStageSE("PLAYER_SHOT_MAIN1");
}

void Object_Player_Vireth::PlaceSwords() {
    for (size_t side = 0; side < 2; ++side) {
        Object_PlayerOption_Sword& sword = *swords_[side];
        // Side 0 is the left sword and takes the negative x.
        sword.SetPos(side == 0 ? -kSwordHome.x : kSwordHome.x, kSwordHome.y);
        // Clearing movers and velocity stops any focus move still under way.
        sword.ClearMover();
        sword.SetVelocity(0, 0);
    }
}

// The left sword goes to the mirror of the right one's point.
void Object_Player_Vireth::MoveSwords(Vec2 right) {
    for (size_t side = 0; side < 2; ++side) {
        Object_PlayerOption_Sword& sword = *swords_[side];
        sword.ClearMover();
        sword.SetVelocity(0, 0);
        sword.AddMover(std::make_unique<Mover_MoveTo>(kSwordMoveFrames, side == 0 ? -right.x : right.x, right.y,
                                                      kSwordMoveCruise));
    }
}

void Object_Player_Vireth::OnFocusStart() { MoveSwords(kSwordFocused); }

void Object_Player_Vireth::OnFocusEnd() { MoveSwords(kSwordHome); }

void Object_Player_Vireth::PlaceOptions() {
    axs_[0]->SetPos(-kAxsPlace.x, kAxsPlace.y);
    axs_[1]->SetPos(kAxsPlace.x, kAxsPlace.y);
    PlaceSwords();
    for (const auto& option : options_) {
        option->SetFollowee(this, false);
        // Every option follows the ship but starts dead.
        option->SetDead(true);
    }
}

void Object_Player_Vireth::OnPowerLevelChanged(int32_t /*oldLevel*/) {
    const int32_t level = GetPlayStatus().GetPowerLevel();
    // Axes live from level 2 and swords from level 3; each change while level 3 or more snaps the
    // swords home and stops their movers.
    for (Object_PlayerOption_Axs* axs : axs_) axs->SetDead(level < 2);
    for (Object_PlayerOption_Sword* sword : swords_) sword->SetDead(level < 3);
    if (level >= 3) PlaceSwords();
}

void Object_Player_Vireth::UpdateShot() {
    Object_Player::UpdateShot();
    const vireth_settings::ChargeCosts costs = vireth_settings::ChargeCostsOfWeapon(WeaponCode());
    // A press with gauge left starts a charge and pays its start cost once; shotFlag_ is cleared
    // when it starts.
    if (CanShoot() && IsButtonPressed(kButtonCharge) && gauge_ > 0) {
        shotFlag_ = false;
        ChargeAttack();
        gauge_ -= costs.first;
    }
    if (state_ == kSpecial) {
        // A charge ends on release, during a stage talk or when the gauge runs out, and running
        // out sets the gauge to kOverheatGauge.
        if (IsButtonReleased(kButtonCharge) || IsStageTalkRunning() || gauge_ <= 0) {
            CancelCharge();
            if (gauge_ <= 0) gauge_ = kOverheatGauge;
        }
        // Checked again because CancelCharge may have just set state_ back to kNormal.
        if (state_ == kSpecial) {
            gauge_ -= costs.perFrame;
            // While the charge holds it drains every frame and the gauge gains nothing.
            return;
        }
    }
    // Without a charge out the gauge refills by costs.gain a frame, capped at kFullGauge.
    gauge_ = std::min(gauge_ + costs.gain, kFullGauge);
}

void Object_Player_Vireth::ChargeAttack() {
    // Any charge still out is closed before the new one starts, and both sword blades are called
    // back.
    CancelCharge();
    for (Object_PlayerOption_Sword* sword : swords_) sword->CancelAttack();
    PlayStageSE("PLAYER_SHOT_CHARGE");
    if (WeaponCode() == kShield) {
        SpawnShield();
    } else if (WeaponCode() == kLaser) {
        SpawnChargeLaser();
    }
    state_ = kSpecial;
    // A charge without its first object (no shot was free) would leave the ship slow,
    // silent and, with the shield, immune until something else changed its state.
    if (!GetHeldShot(0)) CancelCharge();
}

void Object_Player_Vireth::SpawnShield() {
    // The rings hit with the main shot's level-0 power.
    const int32_t power = vireth_settings::MainShotAttack(0);
    for (size_t i = 0; i < 2; ++i) {
        Object_Bullet* piece = SpawnShot(*this, 0, 0, 0, 0, kRingGraphic, power, kRingBlend, true);
        // The link is stored even when null, so no ring of an earlier charge is kept.
        heldShots_[i] = ObjectRef<Object_Bullet>(piece);
        if (!piece) continue;
        piece->SetHitRadius(0);
        SpinRing(*piece, i == 0);
        piece->AddMover(Make<Mover_SetSpriteZoom>(kShieldOpenFrames, kShieldZoom));
        piece->SetCancelProof(true);
    }
    // Only the first ring widens to 80 and erases bullets; the second is only seen.
    if (Object_Bullet* piece = GetHeldShot(0)) {
        piece->SetCancelsBullets(true);
        piece->AddMover(Make<Mover_SetHitRadius>(kShieldOpenFrames, kShieldRadius));
    }
    Object_Bullet* wave =
        SpawnShot(*this, 0, 0, 0, 0, kCircleGraphic, vireth_settings::MainShotAttack(1), kCircleBlend, true);
    if (!wave) return;
    wave->SetHitRadius(0);
    // The wave grows to 130 and fades over 25 frames, and is gone on the 26th.
    wave->AddMover(Make<Mover_SetHitRadius>(kShockWaveFrames, kShockWaveRadius));
    wave->AddMover(Make<Mover_SetSpriteBlendParam>(kShockWaveFrames, 0));
    wave->AddMover(Make<Mover_Disappear>(kShockWaveFrames + 1));
    wave->SetCancelProof(true);
    wave->SetCancelsBullets(true);
}

void Object_Player_Vireth::SpawnChargeLaser() {
    Object_Bullet* laser = SpawnLaserShot(*this, 0, kChargeLaserY, 0, 0, kBeamGraphic,
                                          vireth_settings::MainShotAttack(0), kChargeLaserBlend, true);
    // The link is stored even when null, which makes ChargeAttack cancel the charge.
    heldShots_[0] = ObjectRef<Object_Bullet>(laser);
    if (!laser) return;
    laser->SetHitRadius(0);
    laser->SetLaserLength(kChargeLaserLength);
    laser->SetLaserAngle(kStraightUp);
    // The beam does no harm for 10 frames, then widens to 60 over 30.
    laser->AddMover(After(kChargeLaserDelay, Make<Mover_SetHitRadius>(kChargeLaserWidenFrames, kChargeLaserRadius)));
    laser->SetCancelsBullets(true);
}

void Object_Player_Vireth::CancelCharge() {
    // Nothing to close when no object is held and no charge is out.
    if (!heldShots_[0].IsSet() && state_ != kSpecial) return;
    // The weapon read now decides which objects are closed.
    if (WeaponCode() == kShield) {
        for (size_t i = 0; i < 2; ++i) {
            if (Object_Bullet* piece = GetHeldShot(i)) {
                piece->ClearMover();
                // The close zoom is the current zoom × 1.3, so a fully opened ring at 0.8 ends
                // near 1.04; the cast first brings the zoom to float precision.
                const double zoom = static_cast<float>(piece->look.zoom) * kShieldCloseZoom;
                piece->AddMover(Make<Mover_SetSpriteZoom>(kShieldCloseFrames, zoom));
                piece->AddMover(Make<Mover_SetSpriteBlendParam>(kShieldCloseFrames, 0));
                piece->AddMover(Make<Mover_Disappear>(kShieldCloseFrames + 1));
            }
            heldShots_[i] = {};
        }
    } else {
        if (Object_Bullet* laser = GetHeldShot(0)) {
            laser->ClearMover();
            laser->AddMover(Make<Mover_SetHitRadius>(kLaserCloseFrames, 0));
            laser->AddMover(Make<Mover_Disappear>(kLaserCloseFrames + 1));
        }
        heldShots_[0] = {};
    }
    // The main shot's timer starts over after every charge.
    shotTimer_.Reset();
    if (state_ == kSpecial) state_ = kNormal;
}

Object_Bullet* Object_Player_Vireth::GetHeldShot(size_t i) const {
    // An index past heldShots_ gives null as a dead shot does.
    Object_Bullet* shot = i < heldShots_.size() ? heldShots_[i].Get() : nullptr;
    return shot && !shot->IsDead() ? shot : nullptr;
}

bool Object_Player_Vireth::IsShieldUp() const { return state_ == kSpecial && WeaponCode() == kShield; }

void Object_Player_Vireth::OnHitByBullet(Object_Bullet& bullet) {
    if (IsInvincible()) return;
    // The shield stops every bullet but a cancel-proof one.
    if (IsShieldUp() && !bullet.IsCancelProof()) return;
    StartDeath();
}

void Object_Player_Vireth::OnHitByEnemy(Object_Enemy& enemy) {
    // A shielded ship kills any enemy that is not large and lives; a large one still kills it.
    if (IsShieldUp() && !enemy.IsLarge()) {
        enemy.Kill(false);
        return;
    }
    StartDeath();
}

void Object_Player_Vireth::Bomb() {
    // A bomb ends any charge that is out first.
    CancelCharge();
    PlayStageSE("PLAYER_SHOT_BOMB1");
    const int32_t power = vireth_settings::BombAttack();
    // The rings and core hit with a tenth of the bomb's power; the flash gets all of it.
    SpawnBombRingsAndCore(power / 10);
    // Sounds play 160 and 240 frames into the bomb.
    AddMover(std::make_unique<Mover_Sound>(160, "ENEMY_CHARGE"));
    AddMover(std::make_unique<Mover_Sound>(240, "PLAYER_SHOT_BOMB2"));
    SpawnBombFlash(power);
    // The base bomb runs after the ship's own pieces are spawned.
    Object_Player::Bomb();
}

// Two rings that open, grow slowly and burst, around a core that swells and
// erases bullets; all three go after 280 frames.
void Object_Player_Vireth::SpawnBombRingsAndCore(int32_t power) {
    Object_Bullet* core = nullptr;
    for (int i = 0; i < 3; ++i) {
        const bool ring = i < 2;
        Object_Bullet* shot = SpawnShot(*this, 0, 0, 0, 0, ring ? kRingGraphic : kCircleGraphic, power,
                                        ring ? kRingBlend : kCircleBlend, true);
        if (!shot) continue;
        shot->SetHitRadius(0);
        shot->SetCancelProof(true);
        if (ring) {
            SpinRing(*shot, i == 0);
            // The rings open to 0.8 over 20 frames, grow to 2.0 over the next 240, and from frame
            // 240 burst to 5.0 over 30.
            shot->AddMover(Make<Mover_SetSpriteZoom>(20, 0.8));
            shot->AddMover(After(20, Make<Mover_SetSpriteZoom>(240, 2.0)));
            shot->AddMover(After(240, Make<Mover_SetSpriteZoom>(30, 5.0)));
        } else {
            core = shot;
        }
        shot->AddMover(Make<Mover_Disappear>(280));
    }
    // Without a core the rings still play out.
    if (!core) return;
    // The core fades in over 20 frames, brightens from frame 90, swells to 80 and then to 200 in
    // radius, and fades from frame 250.
    core->AddMover(Make<Mover_SetSpriteBlendParam>(20, 50));
    core->AddMover(After(90, Make<Mover_SetSpriteBlendParam>(90, 200)));
    core->AddMover(Make<Mover_SetHitRadius>(20, 80));
    core->AddMover(After(20, Make<Mover_SetHitRadius>(240, 200)));
    core->AddMover(After(250, Make<Mover_SetSpriteBlendParam>(30, 0)));
    core->SetCancelsBullets(true);
    core->look.z = -10;  // behind the rings
}

// The flash that fills the field at the end.
void Object_Player_Vireth::SpawnBombFlash(int32_t power) {
    Object_Bullet* flash = SpawnShot(*this, 0, 0, 0, 0, kCircleGraphic, power, 0, true);
    if (!flash) return;
    flash->SetHitRadius(0);
    // The flash starts invisible and harmless; from frame 220 it widens to 600 over 30 frames and
    // brightens, fades from frame 260, and is gone at 300.
    flash->AddMover(After(220, Make<Mover_SetHitRadius>(30, 600)));
    flash->AddMover(After(220, Make<Mover_SetSpriteBlendParam>(40, 254)));
    flash->AddMover(After(260, Make<Mover_SetSpriteBlendParam>(40, 0)));
    flash->AddMover(Make<Mover_Disappear>(300));
    flash->SetCancelProof(true);
    flash->SetCancelsBullets(true);
}

void Object_Player_Vireth::ResetForStage() {
    // The base reset runs first, then the axes' and swords' own resets.
    Object_Player::ResetForStage();
    for (Object_PlayerOption_Axs* axs : axs_) axs->ResetForStage();
    for (Object_PlayerOption_Sword* sword : swords_) sword->ResetForStage();
}
