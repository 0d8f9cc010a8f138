/*
 * Builds the second ship's partners once from the play status's weapon code and drives them
 * through the base ship's hooks. The power level switches partners on, focus changes the Galm
 * orbits, and Bomb dispatches to the partner's bomb. UpdateShot adds the slash on top of the base
 * shot handling, keeps a press made during a slash, and turns a gauge above 10000 into a bomb. The
 * slash spawns player shots whose movers time their hit radius, size and life, then holds the ship
 * in the special state for 18 frames.
 */
#include "world/object_player_mikoto.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "core/input.h"
#include "core/name_id.h"
#include "core/play_status.h"
#include "world/mikoto_settings.h"
#include "world/mover.h"
#include "world/object_bullet.h"
#include "world/object_player_option_mikoto.h"
#include "world/stage_services.h"

namespace {

constexpr double kFastSpeed = 5.0;
constexpr double kSlowSpeed = 2.0;
constexpr double kGalmBombSpeed = 1.0;

// The main shot fans out in pairs: pair i at (±x, y), flying at (±vx, -12). Focused,
// the outer pairs lean inwards instead.
struct MainShotPair {
    double x, y, vx, vxFocused;
};
constexpr MainShotPair kMainShotPairs[] = {{6, -16, 0, 0}, {12, -10, 1.1, 0}, {18, -4, 2.2, -0.5}, {24, -2, 3.3, -1}};
constexpr double kMainShotSpeed = -12;
constexpr int8_t kMainShotGraphic = 4;
constexpr int32_t kMainShotBlend = 50;

constexpr int32_t kGalmStaggers[] = {0, 6, 12, 18};
constexpr int32_t kGalmHomeAngleStep = 512;
constexpr Vec2 kElHomes[] = {{-30, 16}, {30, 16}};
constexpr Vec2 kKongouHome{0, 32};

// The slash: without the Kongou a wave that flies up, erasing bullets, and an
// invisible close slash; with it only a visible close slash that hurts.
constexpr int32_t kSlashBlend = 160;
constexpr int8_t kWaveGraphic = 12;
constexpr double kWaveOffsetY = -10, kWaveSpeed = -12;
constexpr int32_t kWaveRadius = 20;
constexpr int32_t kWaveFrames = 9;
constexpr double kCloseSlashOffsetY = -20, kCloseSlashSpeed = -1;
constexpr int32_t kCloseSlashRadius = 16;
constexpr int8_t kKongouSlashGraphic = 13;
constexpr int32_t kKongouSlashRadius = 64;
constexpr int32_t kKongouSlashFrames = 9;
constexpr double kKongouSlashZoom = 0.7;
constexpr int8_t kInvisibleSlashGraphic = 0;
constexpr int32_t kInvisibleSlashRadius = 18;
constexpr int32_t kInvisibleSlashGrowFrames = 5;
constexpr int32_t kInvisibleSlashHoldFrames = 10;
constexpr int32_t kInvisibleSlashShrinkFrames = 5;
constexpr int32_t kInvisibleSlashFrames = 16;

int32_t PowerLevel() { return GetPlayStatus().GetPowerLevel(); }

}  // namespace

// Options are created in list order, so index i of options_ matches kGalmStaggers[i] or
// kElHomes[i].
Object_Player_Mikoto::Object_Player_Mikoto() : weapon_(GetPlayStatus().weapon) {
    shotTimer_.SetMax(kMainShotEvery);
    switch (weapon_) {
        case kGalm:
            for (int32_t stagger : kGalmStaggers) {
                options_.push_back(std::make_unique<Object_PlayerOption_Galm>(stagger));
            }
            break;
        case kEl:
            for (size_t i = 0; i < std::size(kElHomes); ++i) {
                options_.push_back(std::make_unique<Object_PlayerOption_El>());
            }
            break;
        case kKongou:
            options_.push_back(std::make_unique<Object_PlayerOption_Kongou>());
            break;
        default:
            break;
    }
    // Each partner follows the ship and starts dead; OnPowerLevelChanged brings them in.
    for (const auto& option : options_) {
        option->SetFollowee(this, false);
        option->SetDead(true);
    }
    PlaceOptions();
    SetFollowee(nullptr, false);
    gauge_ = 0;
}

Object_PlayerOption_Galm& Object_Player_Mikoto::Galm(size_t i) const {
    return static_cast<Object_PlayerOption_Galm&>(*options_[i]);
}

// Galm i starts at orbit angle 512·i, giving 0, 512, 1024 and 1536. El i takes kElHomes[i], which
// fits because the constructor made exactly as many Els as homes.
void Object_Player_Mikoto::PlaceOptions() {
    switch (weapon_) {
        case kGalm:
            for (size_t i = 0; i < options_.size(); ++i) {
                Galm(i).PlaceOnOrbit(kGalmHomeAngleStep * static_cast<int32_t>(i),
                                     Object_PlayerOption_Galm::kOrbitRadius);
            }
            break;
        case kEl:
            for (size_t i = 0; i < options_.size(); ++i) options_[i]->SetPosVector(kElHomes[i]);
            break;
        case kKongou:
            options_.front()->SetPosVector(kKongouHome);
            break;
        default:
            break;
    }
}

double Object_Player_Mikoto::GetMoveSpeed() const {
    // Focus or the slash gives 2. It is checked first, so a focused Galm bomb still moves at 2 and
    // only an unfocused one drops to 1.
    if (focus_ || state_ == kSpecial) return kSlowSpeed;
    if (state_ == kBombing && weapon_ == kGalm) return kGalmBombSpeed;
    return kFastSpeed;
}

// The Kongou bomb carries the ship by its movers alone, out of the field and back.
bool Object_Player_Mikoto::CanMove() const {
    return Object_Player::CanMove() && !(state_ == kBombing && weapon_ == kKongou);
}

int32_t Object_Player_Mikoto::GetMainShotPower() const { return mikoto_settings::MainShotAttack(PowerLevel()); }

void Object_Player_Mikoto::MainShot() {
    const int32_t level = PowerLevel();
    // Pairs by level: level 0 gives 1, levels 1 to 3 give 2, level 4 gives 3, and level 5 or above
    // gives 4. At level 4, six shots fire, the outermost from (±18, -4) at vx ±2.2, or ∓0.5 when
    // focused.
    const int pairs = 1 + (level >= 1) + (level >= 4) + (level >= 5);
    const int32_t power = GetMainShotPower();
    for (int i = 0; i < pairs; ++i) {
        const MainShotPair& p = kMainShotPairs[i];
        const double vx = focus_ ? p.vxFocused : p.vx;
        SpawnShot(*this, p.x, p.y, vx, kMainShotSpeed, kMainShotGraphic, power, kMainShotBlend, false);
        SpawnShot(*this, -p.x, p.y, -vx, kMainShotSpeed, kMainShotGraphic, power, kMainShotBlend, false);
    }
    PlayStageSE("PLAYER_SHOT_MAIN1");
}

void Object_Player_Mikoto::OnFocusStart() {
    if (weapon_ != kGalm) return;
    for (size_t i = 0; i < options_.size(); ++i) Galm(i).ChangeOrbit(Object_PlayerOption_Galm::kFocusOrbitRadius);
}

void Object_Player_Mikoto::OnFocusEnd() {
    if (weapon_ != kGalm) return;
    for (size_t i = 0; i < options_.size(); ++i) Galm(i).ChangeOrbit(Object_PlayerOption_Galm::kOrbitRadius);
}

void Object_Player_Mikoto::OnMiss() {
    // Runs before the lives change refills the bombs, so holding 0 or 1 bomb at the miss empties
    // the gauge.
    if (GetPlayStatus().bombs < 2) gauge_ = 0;
}

// The Galms that come in are spread evenly round the orbit from the first one.
void Object_Player_Mikoto::OnPowerLevelChanged(int32_t /*oldLevel*/) {
    // All partners go off first, and the set is rebuilt from powerLevel_ rather than the argument.
    // Level 0 or below leaves none. El and Kongou partners all come in from level 1, while Galms
    // come one per level, capped at four.
    for (const auto& option : options_) option->SetDead(true);
    const int32_t level = powerLevel_;
    if (level <= 0) return;
    if (weapon_ != kGalm) {
        for (const auto& option : options_) option->SetDead(false);
        return;
    }
    const size_t alive = std::min(static_cast<size_t>(level), options_.size());
    for (size_t i = 0; i < alive; ++i) options_[i]->SetDead(false);
    const int32_t a0 = Galm(0).GetOrbitAngle();
    // Angles are set relative to Galm 0. Level 2 puts Galm 1 1024 away, level 3 puts Galms 1 and 2
    // 683 either side, and level 4 or above spaces all four 512 apart.
    switch (level) {
        case 1:
            break;
        case 2:
            Galm(1).SetOrbitAngle(a0 + 1024);
            break;
        case 3:
            Galm(1).SetOrbitAngle(a0 + 683);
            Galm(2).SetOrbitAngle(a0 - 683);
            break;
        default:
            Galm(1).SetOrbitAngle(a0 + 512);
            Galm(2).SetOrbitAngle(a0 + 1024);
            Galm(3).SetOrbitAngle(a0 - 512);
            break;
    }
}

void Object_Player_Mikoto::EndSpecialState() {
    // With the flag down, firing resumes only when UpdateShot raises it again from a held shot
    // button.
    shotFlag_ = false;
    state_ = kNormal;
}

void Object_Player_Mikoto::UpdateShot() {
    Object_Player::UpdateShot();
    const bool pressed = IsButtonPressed(kButtonCharge);
    // A press during a slash is kept, so the first frame that allows shooting slashes at once. A
    // press while bombing or during conversation is dropped.
    if (state_ == kSpecial && pressed) slashQueued_ = true;
    if (CanShoot() && (slashQueued_ || pressed)) {
        shotFlag_ = false;
        slashQueued_ = false;
        ChargeAttack();
    }
    // The gauge must be strictly above 10000, and it keeps the excess: 10250 becomes 250 plus one
    // bomb. At most one bomb converts per call.
    if (gauge_ > kFullGauge) {
        PlayStageSE("POWERUP");
        gauge_ -= kFullGauge;
        ++GetPlayStatus().bombs;
    }
}

void Object_Player_Mikoto::AddGauge(int32_t amount) { gauge_ += amount; }

void Object_Player_Mikoto::ChargeAttack() {
    if (state_ == kSpecial) return;
    // A weapon code without partners has nothing to cancel.
    if (!options_.empty()) options_.front()->CancelAttack();
    const bool kongou = weapon_ == kKongou;
    const int32_t power = mikoto_settings::SlashAttack();
    // Without the Kongou, a wave of radius 20 flies up at 12 a frame from 10 above the ship,
    // erasing bullets, and disappears after 9 frames.
    if (!kongou) {
        if (Object_Bullet* wave =
                SpawnShot(*this, 0, kWaveOffsetY, 0, kWaveSpeed, kWaveGraphic, power, kSlashBlend, false)) {
            wave->SetGaugeShot(true);
            wave->SetHitRadius(kWaveRadius);
            wave->AddMover(std::make_unique<Mover_Disappear>(kWaveFrames));
            wave->SetCancelsBullets(true);
            wave->SetCancelProof(true);
        }
    }
    PlayStageSE("SLASH");
    // The close slash is attached 20 above the ship. Only the Kongou's has a graphic and power;
    // the other has power 0 and, below, blend 0, so it only erases bullets.
    Object_Bullet* slash = SpawnShot(*this, 0, kCloseSlashOffsetY, 0, kCloseSlashSpeed,
                                     kongou ? kKongouSlashGraphic : kInvisibleSlashGraphic, kongou ? power : 0,
                                     kSlashBlend, true);
    if (slash) {
        slash->SetHitRadius(kCloseSlashRadius);
        slash->SetGaugeShot(true);
        if (kongou) {
            // Over 9 frames the Kongou slash grows from radius 16 to 64 and from zoom 0.7 to 1,
            // then disappears.
            slash->AddMover(std::make_unique<Mover_SetHitRadius>(kKongouSlashFrames, kKongouSlashRadius));
            slash->AddMover(std::make_unique<Mover_Disappear>(kKongouSlashFrames));
            slash->look.zoom = kKongouSlashZoom;
            slash->look.blendValue = 255;
            slash->AddMover(std::make_unique<Mover_SetSpriteZoom>(kKongouSlashFrames, 1.0));
        } else {
            // All movers count from the spawn. The radius grows from 16 to 18 over 5 frames, the
            // shrink to 0 waits out the 10-frame delay and takes 5, and the shot is gone at 16.
            slash->AddMover(std::make_unique<Mover_SetHitRadius>(kInvisibleSlashGrowFrames, kInvisibleSlashRadius));
            slash->AddMover(std::make_unique<Mover_Delay>(
                kInvisibleSlashHoldFrames, std::make_unique<Mover_SetHitRadius>(kInvisibleSlashShrinkFrames, 0)));
            slash->AddMover(std::make_unique<Mover_Disappear>(kInvisibleSlashFrames));
            slash->look.blendValue = 0;
        }
        slash->SetCancelsBullets(true);
        slash->SetCancelProof(true);
    }
    // The state is set last. For 18 frames the ship moves at 2 and CanShoot is false, so the base
    // shot handling keeps the shot flag down and no new slash starts.
    EnterState(kSpecial, kSlashFrames);
}

// The base bomb comes first: the Kongou bomb then shortens the bombing state it set.
void Object_Player_Mikoto::Bomb() {
    CancelCharge();
    Object_Player::Bomb();
    PlayStageSE("PLAYER_SHOT_LIMIT_START");
    switch (weapon_) {
        case kGalm:
            GalmBomb();
            break;
        case kEl:
            ElBomb();
            break;
        case kKongou:
            KongouBomb();
            break;
        default:
            break;
    }
}
