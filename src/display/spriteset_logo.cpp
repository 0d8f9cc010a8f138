/*
 * Builds the title logo from a fixed table of twelve images, one sprite per entry on a full-screen
 * layer. Each frame it turns the two gears and pulses three parts' opacity at per-frame speeds
 * read from settings. Each image is handed to the auto-deleter base, and sprites are reached by
 * the Part indices.
 */
#include "display/spriteset_logo.h"

#include <cmath>

#include "core/setting_tables.h"

namespace {

struct LogoPart {
    const char* file;
    int x, y;
    bool centred;
    int blendMode;
};

// Entry i becomes sprite i, so the Part indices (green earth 1, effect 2, small gear 3, large gear
// 4, wing light 8) depend on this order. Centred parts pivot on their middle, so the gears spin in
// place.
constexpr LogoPart kParts[Spriteset_Logo::kSpriteCount] = {
    {"logo-earth-blue.png", 226, 145, true, kit::kBlendAlpha},
    {"logo-earth-green.png", 226, 145, true, kit::kBlendAlpha},
    {"logo-earth-effect.png", 226, 145, true, kit::kBlendAdd},
    {"logo-small-gear.png", 350, 154, true, kit::kBlendAlpha},
    {"logo-large-gear.png", 226, 145, true, kit::kBlendAlpha},
    {"logo-2-base.png", 262, 0, false, kit::kBlendAlpha},
    {"logo-wing-violet.png", 0, 0, false, kit::kBlendMul},
    {"logo-wing-frame.png", 0, 0, false, kit::kBlendAlpha},
    {"logo-wing-light.png", 0, 0, false, kit::kBlendAdd},
    {"logo-2-over.png", 262, 0, false, kit::kBlendAlpha},
    {"logo-maintitle.png", 0, 0, false, kit::kBlendAlpha},
    {"logo-subtitle.png", 0, 0, false, kit::kBlendAlpha},
};

// Radians per frame, read on first use and kept for the run.
const CachedSetting kLargeGearSpeed("Logo", "LargeGear", 0);
const CachedSetting kSmallGearSpeed("Logo", "SmallGear", 0);
const CachedSetting kGreenEarthSpeed("Logo", "GreenEarth", 0);
const CachedSetting kEarthEffectSpeed("Logo", "EarthEffect", 0);
const CachedSetting kWingLightSpeed("Logo", "WingLight", 0);

}  // namespace

Spriteset_Logo::Spriteset_Logo()
    : layer_(std::make_shared<Viewport>(0, 0, kit::kScreenWidth, kit::kScreenHeight, 1000)) {
    for (int i = 0; i < kSpriteCount; ++i) {
        const LogoPart& part = kParts[i];
        const int image = kit::LoadImage(std::string("data/graph/logo/") + part.file);
        AutoDelete(image);
        auto* sprite = new Sprite(layer_.get());
        sprite->SetGraph(image);
        if (part.centred) sprite->SetCenterByRatio(0.5, 0.5);
        sprite->SetPosition(part.x, part.y);
        sprite->SetBlendMode(part.blendMode);
        sprites_[static_cast<size_t>(i)] = sprite;
    }
}

void Spriteset_Logo::Update() {
    // A speed setting left at its default of 0 leaves that part still.
    sprites_[kLargeGear]->SetAngle(sprites_[kLargeGear]->angle() + kLargeGearSpeed.Number());
    sprites_[kSmallGear]->SetAngle(sprites_[kSmallGear]->angle() + kSmallGearSpeed.Number());
    phases_[0] += kGreenEarthSpeed.Number();
    phases_[1] += kEarthEffectSpeed.Number();
    phases_[2] += kWingLightSpeed.Number();
    // The green earth's opacity swings between 1 and 255 around 128. At a speed of 0.05, one full
    // pulse takes about 2π / 0.05 ≈ 126 frames.
    sprites_[kEarthGreen]->SetBlendValue(Sprite_Base::TruncToInt(std::cos(phases_[0]) * 127 + 128));
    sprites_[kEarthEffect]->SetBlendValue(Sprite_Base::TruncToInt(std::cos(phases_[1]) * 96 + 160));
    sprites_[kWingLight]->SetBlendValue(Sprite_Base::TruncToInt(std::cos(phases_[2]) * 64 + 192));
}
