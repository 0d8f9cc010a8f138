// The sprites of the player ship and of its options or partners. Both follow
// the ship's state: in the miss they grow to three times their size while
// fading out, after respawning they fade in, and while the ship cannot be
// hit they blink between white and light red every three frames.
#pragma once

#include <cstdint>

#include "core/frame_counter.h"
#include "display/sprite_animation.h"
#include "world/object_player.h"
#include "world/object_ref.h"

class Sprite_PlayerBase : public Sprite_Animation {
public:
    static constexpr int32_t kBlinkFrames = 3;

    using Sprite_Animation::Sprite_Animation;

    // Opaque, white, unzoomed, not blinking.
    void Reset() override;
    // The ship whose state the sprite shows; it must outlive the sprite's updates.
    void SetPlayer(Object_Player* player) { player_ = player; }
    Object_Player* player() const { return player_; }
    bool blinkState() const { return blinkState_ != 0; }

protected:
    // Zoom, fade and blinking by the ship's state, then the animation step.
    void UpdateEffects();
    // Right or left while moving sideways, else up; "MoveStop" when the
    // graphic has no such key.
    void SetAnimationByMotion(double vx);
    void StopBlinking();

    FrameCounter blinkCounter_{kBlinkFrames};
    uint8_t blinkState_ = 0;
    Object_Player* player_ = nullptr;
};

class Sprite_Player : public Sprite_PlayerBase {
public:
    using Sprite_PlayerBase::Sprite_PlayerBase;

    // The chosen ship's graphic, "player1" or "player2", flying up.
    void Reset() override;
    void Update() override;
    // The ship, and the hit point as a dot while focused.
    void Draw(int ox, int oy) override;

    bool focused() const { return focus_ != 0; }

private:
    uint8_t focus_ = 0;
};

class Sprite_PlayerOption : public Sprite_PlayerBase {
public:
    using Sprite_PlayerBase::Sprite_PlayerBase;

    // Follows this option or partner (null unbinds); Reset takes up its graphic.
    void BindOption(Object_PlayerOption* option) { option_ = ObjectRef<Object_PlayerOption>(option); }
    Object_PlayerOption* option() const { return option_.Get(); }

    // The graphic the option names for itself; none when it names none.
    void Reset() override;
    // Hidden while the option is dead or gone; otherwise it follows it and
    // blinks and fades with the ship.
    void Update() override;

private:
    ObjectRef<Object_PlayerOption> option_;
};
