// The head-up display around the play field: high score and score counting
// up, power (or "MAX"), point items, life and bomb icons, the chosen
// weapon's window, the difficulty label, the charge gauge in the field's
// corner and, for the second ship, the bomb stock as one percentage. It
// follows the play status once a frame.
#pragma once

#include <cstdint>

#include "display/sprite_gauges.h"
#include "display/sprite_string.h"
#include "display/spriteset.h"

class PlayStatus;
class Viewport;
namespace Window {
class ChargeGauge;
}  // namespace Window

class Spriteset_StageSystem : public Spriteset {
public:
    // Reads the ship, weapon, difficulty and high score at once; the status
    // must outlive the HUD. The charge gauge is made last and reads no ship
    // until the stage scene gives it one.
    explicit Spriteset_StageSystem(const PlayStatus& status);
    // Releases the weapon window image, destroys both layers with every part,
    // then deletes the fonts.
    ~Spriteset_StageSystem() override;

    void Update() override;

    // The second ship's charge (0..10000) that its percentage adds to the
    // bombs; null reads as an empty charge. Set by the stage scene to its player's gauge.
    void SetPlayerGauge(const int32_t* gauge) { playerGauge_ = gauge; }
    // For the second ship its bar shows the fraction of the shown percentage
    // past the whole bombs.
    Window::ChargeGauge* chargeGauge() const { return chargeGauge_; }

    Viewport* hudLayer() const { return hudLayer_; }
    Sprite_Number* highScore() const { return highScore_; }
    Sprite_Number* score() const { return score_; }
    Sprite_Number* power() const { return power_; }
    Sprite_Number* pointItems() const { return pointItems_; }
    Sprite_Number* bombPercent() const { return bombPercent_; }
    Sprite_IconBar* lifeRow(int row) const { return lifeRows_[row]; }
    Sprite_IconBar* bombRow(int row) const { return bombRows_[row]; }
    Sprite* weaponWindow() const { return weaponWindow_; }
    Sprite_String* difficultyLabel() const { return difficulty_; }

private:
    const PlayStatus& status_;
    // Created first: the parts below use them.
    int32_t fontLarge_;
    int32_t fontMedium_;
    int32_t fontSmall_;
    Viewport* hudLayer_;
    Viewport* fieldLayer_;
    Sprite_Number* highScore_;
    Sprite_Number* score_;
    Sprite_Number* power_;
    Sprite_Number* pointItems_;
    Sprite_Number* bombPercent_;
    Sprite_IconBar* lifeRows_[2];
    Sprite_IconBar* bombRows_[2];
    Sprite* weaponWindow_;
    Sprite_String* difficulty_;
    int32_t weaponImage_ = 0;
    const int32_t* playerGauge_ = nullptr;
    Window::ChargeGauge* chargeGauge_;
};
