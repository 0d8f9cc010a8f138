// The head-up display around the play field: high score and score counting
// up, power (or "MAX"), point items, life and bomb icons, the chosen
// weapon's window, the difficulty label and, for the second ship, the bomb
// stock as one percentage. It follows the play status once a frame.
//
// The charge gauge window that sits in the field layer belongs with the
// message window and the other gauges; until it joins, the HUD exposes the
// field layer it goes into and the bar ratio it would be given.
#pragma once

#include <cstdint>

#include "display/sprite_gauges.h"
#include "display/sprite_string.h"
#include "display/spriteset.h"

class PlayStatus;
class Viewport;

class Spriteset_StageSystem : public Spriteset {
public:
    // Reads the ship, weapon, difficulty and high score at once; the status
    // must outlive the HUD.
    explicit Spriteset_StageSystem(const PlayStatus& status);
    // Releases the weapon window image, destroys both layers with every part,
    // then deletes the fonts.
    ~Spriteset_StageSystem() override;

    void Update() override;

    // The second ship's charge (0..10000) that its percentage adds to the
    // bombs; null reads as an empty charge. Set by the stage scene to its player's gauge.
    void SetPlayerGauge(const int32_t* gauge) { playerGauge_ = gauge; }
    // The charge gauge's bar for the second ship: the fraction of the shown
    // percentage past its whole bombs.
    double chargeBarRatio() const { return chargeBarRatio_; }

    Viewport* hudLayer() const { return hudLayer_; }
    Viewport* fieldLayer() const { return fieldLayer_; }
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
    double chargeBarRatio_ = 0.0;
};
