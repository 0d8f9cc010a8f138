// The second ship's bombs, one for each partner. Each is a fixed set of player
// shots launched at once and timed entirely by their movers.
#include <iterator>
#include <memory>

#include "world/mikoto_settings.h"
#include "world/mover.h"
#include "world/object_bullet.h"
#include "world/object_player_mikoto.h"

namespace {

constexpr int32_t kAngleUp = -512;
constexpr int32_t kAngleDown = 512;

// A soft picture behind a bomb: it fades in over 60 frames, out over the last 60 of 300.
constexpr int32_t kBackdropSpawnBlend = 150;
constexpr int32_t kBackdropZ = -10;
constexpr int32_t kBackdropBlend = 100;
constexpr int32_t kBackdropFadeFrames = 60;
constexpr int32_t kBackdropFadeOutAt = 240;
constexpr int32_t kBackdropFrames = 300;

constexpr int8_t kGalmBackdropGraphic = 18;
constexpr Vec2 kGalmBackdropOffset{0, 50};
constexpr int32_t kGalmSoundAt = 65;
constexpr int8_t kGalmBeamGraphic = 10;
constexpr Vec2 kGalmBeamOffset{0, -10};
constexpr int32_t kGalmBeamBlend = 230;
constexpr int32_t kGalmBeamLength = 500;
constexpr int32_t kGalmBeamGrowFrames = 30;
constexpr int32_t kGalmBeamWidenAt = 60;
constexpr int32_t kGalmBeamRadius = 140;
constexpr int32_t kGalmBeamWidenFrames = 30;
constexpr int32_t kGalmBeamNarrowAt = 270;
constexpr int32_t kGalmBeamNarrowFrames = 20;
constexpr int32_t kGalmBeamFrames = 290;

constexpr int8_t kElBackdropGraphic = 17;
constexpr Vec2 kFieldCentre{192, 224};
constexpr int32_t kElBeams = 8;
constexpr int8_t kElBeamGraphic = 16;
constexpr double kElBeamLeft = -1000, kElBeamRight = 1384, kElBeamY = 448;
constexpr int32_t kElPairEvery = 60;
constexpr int32_t kElSlideFrames = 30;
constexpr double kElSlideX = 950, kElSlideY = -50, kElSlideCruise = 0.5;
constexpr int32_t kElMotorAt = 10;
constexpr int32_t kElRiseAt = 40;
constexpr int32_t kElRiseFrames = 10;
constexpr double kElRiseAcceleration = -1.2;
constexpr int32_t kElBeamFrames = 120;
// A damaging beam and a wider glowing beam of no power.
struct ElBeam {
    int32_t blend, radius, length;
};
constexpr ElBeam kElDamageBeam{250, 50, 400};
constexpr ElBeam kElGlowBeam{100, 60, 480};
constexpr int32_t kElGlowZ = 20;
constexpr int32_t kElAngleFromLeft = -50, kElAngleFromRight = -974;

constexpr double kKongouLowY = 448;
constexpr int32_t kKongouDropFrames = 20;
constexpr int32_t kKongouDashAt = 40;
constexpr int32_t kKongouDashFrames = 10;
constexpr double kKongouDashY = -548;
constexpr int32_t kKongouReturnAt = 100;
constexpr int32_t kKongouReturnFrames = 60;
constexpr double kKongouCruise = 0.5;
constexpr int8_t kKongouTrailGraphic = 10;
constexpr int32_t kKongouTrailBlend = 230;
constexpr Vec2 kKongouTrailOffsets[] = {{-64, 32}, {-32, 16}, {0, -10}, {32, 16}, {64, 32}};
constexpr int32_t kKongouTrailLength = 600;
constexpr int32_t kKongouTrailRadius = 3;
constexpr int32_t kKongouTrailMiddleRadius = 16;
constexpr int32_t kKongouTrailFadeAt = 80;
constexpr int32_t kKongouTrailFadeFrames = 20;
constexpr int32_t kKongouTrailFrames = 100;
constexpr int32_t kKongouWaves = 6;
constexpr int8_t kKongouWaveGraphic = 0;
constexpr int32_t kKongouWaveBlend = 200;
constexpr double kKongouWaveSide = 70, kKongouWaveBottom = 398, kKongouWaveStep = 74;
constexpr int32_t kKongouWaveFirstAt = 60, kKongouWaveEvery = 5;
constexpr int32_t kKongouWaveRadius = 200;
constexpr int32_t kKongouWaveGrowFrames = 20;
constexpr int32_t kKongouWaveFadeAt = 15;
constexpr int32_t kKongouWaveFadeFrames = 5;
constexpr int32_t kKongouWaveFrames = 20;

template <class M, class... Args>
std::unique_ptr<Mover> Make(Args... args) {
    return std::make_unique<M>(args...);
}

std::unique_ptr<Mover> Later(int32_t frames, std::unique_ptr<Mover> held) {
    return std::make_unique<Mover_Delay>(frames, std::move(held));
}

// A backdrop is only a picture: with the hit radius its graphic gives, an enemy
// touching its anchor would use it up as a shot.
void FadeBackdrop(Object_Bullet& backdrop) {
    backdrop.SetHitRadius(0);
    backdrop.look.z = kBackdropZ;
    backdrop.look.blendValue = 0;
    backdrop.look.blendMode = kit::kBlendAlpha;
    backdrop.AddMover(Make<Mover_SetSpriteBlendParam>(kBackdropFadeFrames, kBackdropBlend));
    backdrop.AddMover(Later(kBackdropFadeOutAt, Make<Mover_SetSpriteBlendParam>(kBackdropFadeFrames, 0)));
    backdrop.AddMover(Make<Mover_Disappear>(kBackdropFrames));
}

void MakeCancelling(Object_Bullet& shot) {
    shot.SetCancelProof(true);
    shot.SetCancelsBullets(true);
}

}  // namespace

// A broad beam straight up from the ship, which slows down meanwhile.
void Object_Player_Mikoto::GalmBomb() {
    if (Object_Bullet* backdrop = SpawnShot(*this, kGalmBackdropOffset.x, kGalmBackdropOffset.y, 0, 0,
                                            kGalmBackdropGraphic, 0, kBackdropSpawnBlend, true)) {
        FadeBackdrop(*backdrop);
    }
    AddMover(std::make_unique<Mover_Sound>(kGalmSoundAt, "PLAYER_SHOT_LIMIT_GARM"));
    Object_Bullet* beam = SpawnLaserShot(*this, kGalmBeamOffset.x, kGalmBeamOffset.y, 0, 0, kGalmBeamGraphic,
                                         mikoto_settings::GalmBombAttack(), kGalmBeamBlend, true);
    if (!beam) return;
    beam->SetLaser(0, 0, kAngleUp);
    beam->AddMover(Make<Mover_SetLazerLength>(kGalmBeamGrowFrames, kGalmBeamLength));
    beam->AddMover(Later(kGalmBeamWidenAt, Make<Mover_SetHitRadius>(kGalmBeamWidenFrames, kGalmBeamRadius)));
    beam->AddMover(Later(kGalmBeamNarrowAt, Make<Mover_SetHitRadius>(kGalmBeamNarrowFrames, 0)));
    beam->AddMover(Make<Mover_Disappear>(kGalmBeamFrames));
    MakeCancelling(*beam);
}

// Every 60 frames a pair of horizontal beams slides in at the bottom of the field,
// alternately from the left and from the right, then flies up and away.
void Object_Player_Mikoto::ElBomb() {
    if (Object_Bullet* backdrop =
            SpawnShot(*this, 0, 0, 0, 0, kElBackdropGraphic, 0, kBackdropSpawnBlend, false)) {
        backdrop->SetPosVector(kFieldCentre);
        backdrop->SetVelocity(0, 0);
        FadeBackdrop(*backdrop);
    }
    const int32_t power = mikoto_settings::ElBombAttack();
    for (int32_t j = 0; j < kElBeams; ++j) {
        const int32_t k = j / 2;
        const bool glow = j % 2 == 1;
        const bool fromLeft = k % 2 == 0;
        const ElBeam& kind = glow ? kElGlowBeam : kElDamageBeam;
        Object_Bullet* beam = SpawnLaserShot(*this, fromLeft ? kElBeamLeft : kElBeamRight, kElBeamY, 0, 0,
                                             kElBeamGraphic, glow ? 0 : power, kind.blend, true);
        if (!beam) continue;
        // Its offset from the ship becomes its place on the field, off to one side.
        beam->SetFollowee(nullptr, false);
        beam->look.z = k + (glow ? kElGlowZ : 0);
        beam->SetLaser(kind.radius, kind.length, fromLeft ? kElAngleFromLeft : kElAngleFromRight);
        const int32_t start = kElPairEvery * k;
        beam->AddMover(std::make_unique<Mover_Sound>(start + 1, "WARP"));
        beam->AddMover(Later(start + 1, Make<Mover_Move>(kElSlideFrames, fromLeft ? kElSlideX : -kElSlideX,
                                                         kElSlideY, kElSlideCruise)));
        beam->AddMover(std::make_unique<Mover_Sound>(start + kElMotorAt, "MOTER"));
        beam->AddMover(Later(start + kElRiseAt, Make<Mover_Accelerate>(kElRiseFrames, 0.0, kElRiseAcceleration)));
        beam->AddMover(Make<Mover_Disappear>(start + kElBeamFrames));
        beam->look.blendMode = glow ? kit::kBlendAdd : kit::kBlendAlpha;
        beam->look.turn = fromLeft;
        beam->SetStaysInArea(true);
        MakeCancelling(*beam);
    }
}

// The ship drops to the bottom edge, dashes up out of the field with a trail of
// lasers behind it, and comes back while a column of waves goes off along its path.
void Object_Player_Mikoto::KongouBomb() {
    const int32_t power = mikoto_settings::KongouBombAttack();
    const Vec2 from = GetPosVector();
    AddMover(Make<Mover_MoveTo>(kKongouDropFrames, from.x, kKongouLowY, kKongouCruise));
    AddMover(Later(kKongouDashAt, Make<Mover_Move>(kKongouDashFrames, 0.0, kKongouDashY, 1.0)));
    AddMover(Later(kKongouReturnAt, Make<Mover_MoveTo>(kKongouReturnFrames, from.x, from.y, kKongouCruise)));
    AddMover(std::make_unique<Mover_Sound>(kKongouDashAt, "PLAYER_SHOT_LIMIT_KONGOU_SLASH"));
    for (size_t i = 0; i < std::size(kKongouTrailOffsets); ++i) {
        const Vec2 at = kKongouTrailOffsets[i];
        Object_Bullet* trail = SpawnLaserShot(*this, at.x, at.y, 0, 0, kKongouTrailGraphic, power,
                                              kKongouTrailBlend, true);
        if (!trail) continue;
        trail->SetLaser(0, 0, kAngleDown);
        trail->SetStaysInArea(true);
        trail->AddMover(Later(kKongouDashAt, Make<Mover_SetLazerLength>(1, kKongouTrailLength)));
        const int32_t radius = i == std::size(kKongouTrailOffsets) / 2 ? kKongouTrailMiddleRadius : kKongouTrailRadius;
        trail->AddMover(Later(kKongouDashAt, Make<Mover_SetHitRadius>(1, radius)));
        trail->AddMover(Later(kKongouTrailFadeAt, Make<Mover_SetHitRadius>(kKongouTrailFadeFrames, 0)));
        trail->AddMover(Make<Mover_Disappear>(kKongouTrailFrames));
        MakeCancelling(*trail);
    }
    for (int32_t m = 0; m < kKongouWaves; ++m) {
        const int32_t t = kKongouWaveFirstAt + kKongouWaveEvery * m;
        Object_Bullet* wave =
            SpawnShot(*this, 0, 0, 0, 0, kKongouWaveGraphic, power, kKongouWaveBlend, false);
        if (!wave) continue;
        const double side = m % 2 == 0 ? -kKongouWaveSide : kKongouWaveSide;
        wave->SetPos(from.x + side, kKongouWaveBottom - kKongouWaveStep * m);
        wave->SetHitRadius(0);
        // Near a side of the field half the waves stand beyond it at first; they go
        // by their own time, not by leaving the area.
        wave->SetStaysInArea(true);
        wave->AddMover(std::make_unique<Mover_Sound>(t, "PLAYER_SHOT_LIMIT_KONGOU_WAVE"));
        wave->AddMover(Later(t, Make<Mover_SetHitRadius>(kKongouWaveGrowFrames, kKongouWaveRadius)));
        wave->AddMover(Later(t + kKongouWaveFadeAt, Make<Mover_SetSpriteBlendParam>(kKongouWaveFadeFrames, 0)));
        wave->AddMover(Make<Mover_Disappear>(t + kKongouWaveFrames));
        MakeCancelling(*wave);
    }
    SetVelocity(0, 0);
    stateTimer_.SetMax(kKongouBombFrames);
    stateTimer_.Reset();
    secondTimer_.SetMax(kKongouBombInvincibleFrames);
    secondTimer_.Reset();
}
