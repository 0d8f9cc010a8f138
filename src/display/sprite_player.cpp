/*
 * Drives the ship and option sprites from the ship's state: Update follows the object and picks
 * the motion animation, then UpdateEffects sets zoom, fade and blinking from the state and its
 * timer before stepping the animation. The ship sprite also draws the hit point while focused.
 */
#include "display/sprite_player.h"

#include "core/play_status.h"
#include "world/sprite_graphic_source.h"

namespace {

constexpr double kMissZoomGrowth = 2.0;
const RGBColor kWhite{255, 255, 255};
const RGBColor kBlinkRed{255, 150, 150};
// The hit point shown while focused: a dark dot with a light centre.
constexpr int kFocusOuterRadius = 4;
constexpr int kFocusInnerRadius = 2;
const RGBColor kFocusOuter{30, 0, 0};
const RGBColor kFocusInner{255, 235, 235};

}  // namespace

void Sprite_PlayerBase::Reset() {
    blendValue_ = 255;
    brightness_ = kWhite;
    blinkState_ = 0;
    blinkCounter_.Reset();
    zoom_ = 1.0;
}

void Sprite_PlayerBase::StopBlinking() {
    blinkState_ = 0;
    brightness_ = kWhite;
}

void Sprite_PlayerBase::UpdateEffects() {
    if (player_) {
        const int32_t state = player_->GetState();
        const double count = player_->GetStateTimer().GetCount();
        if (state == Object_Player::kMissed) {
            const double frames = Object_Player::kMissedFrames;
            // The zoom runs from 3 at count 0 down to 1 at count kMissedFrames while the blend
            // value runs from 0 to 255; halfway that is zoom 2 and blend 127.
            zoom_ = 3.0 - count * kMissZoomGrowth / frames;
            blendValue_ = TruncToInt(count * 255 / frames);
        } else if (state == Object_Player::kRespawning) {
            zoom_ = 1.0;
            // The inverse ramp: blend 255 at count 0, falling to 0 at kRespawnFrames.
            blendValue_ = 255 - TruncToInt(count * 255 / Object_Player::kRespawnFrames);
        }
        const bool blinking = state == Object_Player::kRespawning || state == Object_Player::kBombing ||
                              ((state == Object_Player::kNormal || state == Object_Player::kSpecial) &&
                               player_->IsInvincible());
        if (blinking) {
            blinkCounter_.Tick();
            if (blinkCounter_.IsExpired()) {
                // Toggles once per expiry of the three-frame counter, alternating white and light
                // red.
                blinkState_ = blinkState_ ? 0 : 1;
                brightness_ = blinkState_ ? kBlinkRed : kWhite;
                blinkCounter_.Reset();
            }
        } else if (blinkState_) {
            StopBlinking();
        }
    }
    Sprite_Animation::Update();
}

void Sprite_PlayerBase::SetAnimationByMotion(double vx) {
    // A vx of exactly 0 picks MoveUp; passing -1 keeps the frame index through the switch and the
    // MoveStop fallback.
    const NameId key = vx > 0 ? names::kMoveRight : vx < 0 ? names::kMoveLeft : names::kMoveUp;
    if (!SetAnimation(key, -1)) SetAnimation(names::kMoveStop, -1);
}

void Sprite_Player::Reset() {
    Sprite_PlayerBase::Reset();
    SetVisible(true);
    // Cleared first because a failed Play leaves the image untouched, which would keep a previous
    // ship's picture.
    graph_ = 0;
    Play(GetPlayStatus().player == 0 ? names::kPlayer1 : names::kPlayer2, names::kMoveUp, 0);
}

void Sprite_Player::Update() {
    if (!player_) return;
    FollowObject(*player_);
    SetAnimationByMotion(player_->GetVX());
    focus_ = player_->IsFocused() ? 1 : 0;
    UpdateEffects();
}

void Sprite_Player::Draw(int ox, int oy) {
    Sprite::Draw(ox, oy);
    if (!focus_) return;
    // Blended as the ship is, so the dot fades and blinks with it.
    ApplyDrawState();
    kit::DrawCircle(x_ + ox, y_ + oy, kFocusOuterRadius, kFocusOuter.ToColorCode(), true);
    kit::DrawCircle(x_ + ox, y_ + oy, kFocusInnerRadius, kFocusInner.ToColorCode(), true);
}

void Sprite_PlayerOption::Reset() {
    Sprite_PlayerBase::Reset();
    SetVisible(true);
    graph_ = 0;
    // Only an option that is a SpriteGraphicSource names a graphic; any other keeps no image.
    const auto* source = dynamic_cast<const SpriteGraphicSource*>(option_.Get());
    if (source) Play(source->GetSpriteGraphic(), names::kMoveUp, 0);
}

void Sprite_PlayerOption::Update() {
    if (!option_.IsSet()) return;
    const Object_PlayerOption* option = option_.Get();
    if (!option) {
        SetVisible(false);
        return;
    }
    SetVisible(!option->IsDead());
    if (option->IsDead()) {
        Sprite_PlayerBase::Reset();
    }
    FollowObject(*option);
    SetAnimationByMotion(option->GetVX());
    UpdateEffects();
}
