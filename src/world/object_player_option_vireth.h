// The first ship's options: a pair of axes that fire homing shots and a pair of
// swords that each swing a growing laser blade. Each option flies on the left or
// the right of the ship, and its sprite shows the graphic of its kind and side.
#pragma once

#include <cstdint>

#include "core/frame_counter.h"
#include "core/name_id.h"
#include "world/object_player.h"
#include "world/object_ref.h"
#include "world/sprite_graphic_source.h"

class Object_Bullet;

class Object_PlayerOption_Vireth : public Object_PlayerOption, public SpriteGraphicSource {
public:
    // The right option of a pair when rightSide, else the left one.
    Object_PlayerOption_Vireth(bool rightSide, int32_t shotEvery);

    bool IsRightSide() const { return rightSide_; }
    // The start of a stage: no shot of the last stage is steered any more, and the
    // shot rhythm starts over as for a new option.
    virtual void ResetForStage();

private:
    bool rightSide_;
};

// Fires a homing shot every 10 frames at the enemy nearest the ship.
class Object_PlayerOption_Axs : public Object_PlayerOption_Vireth {
public:
    static constexpr int32_t kShotFrames = 10;

    explicit Object_PlayerOption_Axs(bool rightSide) : Object_PlayerOption_Vireth(rightSide, kShotFrames) {}

    void Shot(Object_Player& player) override;
    // The axe of its side.
    NameId GetSpriteGraphic() const override;
};

// Swings a laser blade that grows from the sword, cuts for 60 frames and fades;
// a new one comes 30 frames after the last was called back.
class Object_PlayerOption_Sword : public Object_PlayerOption_Vireth {
public:
    static constexpr int32_t kShotFrames = 30;
    static constexpr int32_t kAttackFrames = 60;

    explicit Object_PlayerOption_Sword(bool rightSide);

    using Object_PlayerOption_Vireth::Update;
    void Update(Object_Player& player) override;
    void Shot(Object_Player& player) override;
    // Calls the blade back: it narrows to nothing and is gone 7 frames later.
    void CancelAttack() override;
    void OnBombStart() override { CancelAttack(); }
    // The sword of its side.
    NameId GetSpriteGraphic() const override;
    void ResetForStage() override;

    bool IsAttacking() const { return attacking_; }
    // The blade it swings; null when none, or when the blade is gone (the stage was
    // cleared, or the sword died and the blade with it).
    Object_Bullet* GetAttackLaser() const;
    FrameCounter& GetAttackTimer() { return attackTimer_; }

private:
    // Held by id: the pool reuses the shot's slot once the blade is gone.
    ObjectRef<Object_Bullet> attackLaser_;
    FrameCounter attackTimer_{kAttackFrames};
    bool attacking_ = false;
};
