// The title logo: the earth behind two turning gears, the wings and the
// titles, with three lights pulsing at speeds from the "Logo" settings.
#pragma once

#include <array>
#include <memory>

#include "display/auto_deleter.h"
#include "display/sprite_base.h"
#include "display/spriteset.h"
#include "display/viewport.h"

class Spriteset_Logo : public Spriteset, public Kel::IHasAutoDeleter {
public:
    static constexpr int kSpriteCount = 12;
    // The sprites that move, by their index.
    enum Part : int { kEarthGreen = 1, kEarthEffect = 2, kSmallGear = 3, kLargeGear = 4, kWingLight = 8 };

    Spriteset_Logo();

    void Update() override;
    // Moves the whole logo.
    void SetPosition(int x, int y) { layer_->SetPosition(x, y); }

    const Sprite& sprite(int index) const { return *sprites_.at(static_cast<size_t>(index)); }
    Viewport& layer() { return *layer_; }

private:
    // A member, so it and its sprites go before the base releases the images.
    std::shared_ptr<Viewport> layer_;
    std::array<Sprite*, kSpriteCount> sprites_{};
    double phases_[3] = {0.0, 0.0, 0.0};
};
