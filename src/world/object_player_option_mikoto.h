// The second ship's partners. The weapon chosen for the play decides the kind:
// four Galms orbiting the ship and firing short laser bolts, two Els firing homing
// shots, or one Kongou swinging a long blade round the ship. The ship owns them and
// switches them on and off by power level.
#pragma once

#include <cstdint>

#include "core/frame_counter.h"
#include "world/object_bullet.h"
#include "world/object_player.h"
#include "world/object_ref.h"
#include "world/sprite_graphic_source.h"

class Object_PlayerOption_Mikoto : public Object_PlayerOption, public SpriteGraphicSource {
public:
    // Every kind of partner shows the one partner graphic.
    NameId GetSpriteGraphic() const override;

protected:
    // The play's power level, 0..5, which sets the partners' shot powers and rates.
    static int32_t PowerLevel();
};

// Circles the ship at the radius kept in its hit-radius field (partners take part
// in no collision test), so that a hit-radius ramp opens and closes the orbit.
class Object_PlayerOption_Galm : public Object_PlayerOption_Mikoto {
public:
    static constexpr int32_t kOrbitRadius = 60;
    static constexpr int32_t kFocusOrbitRadius = 25;
    static constexpr int32_t kOrbitChangeFrames = 20;
    static constexpr int32_t kOrbitStep = -30;
    static constexpr int32_t kShotEvery = 12;

    // stagger: the frames of firing the ship holds before this Galm's shot timer runs.
    explicit Object_PlayerOption_Galm(int32_t stagger);

    using Object_PlayerOption::Update;
    // Orbit one step; the shot timer runs only once the stagger has passed.
    void Update(Object_Player& player) override;
    // A short bolt that grows as it flies up.
    void Shot(Object_Player& player) override;
    // The stagger starts again.
    void CancelAttack() override;

    // On the orbit at the angle (any integer, kept in 0..2047) and the radius.
    void PlaceOnOrbit(int32_t angle, int32_t radius);
    // Clears the movers and ramps the orbit to the radius.
    void ChangeOrbit(int32_t radius);
    int32_t GetOrbitAngle() const { return angle_; }
    void SetOrbitAngle(int32_t angle);
    FrameCounter& GetStaggerTimer() { return stagger_; }

private:
    void FollowOrbit();

    int32_t angle_ = 0;
    FrameCounter stagger_;
};

// Fires homing shots, faster at higher power levels.
class Object_PlayerOption_El : public Object_PlayerOption_Mikoto {
public:
    static constexpr int32_t kFirstShotEvery = 10;

    Object_PlayerOption_El();
    void Shot(Object_Player& player) override;
    // The frames between shots at the power level.
    static int32_t ShotEveryAtLevel(int32_t level);
};

// Swings a blade once round the ship: a visible blade of no power and a wide
// invisible damage blade trailing behind it. Between swings the shot timer runs at
// double speed. The blades are shots of the stage's pool, held by id: a blade that
// died or was reused since (the Kongou switched off, the stage cleared) ends the swing.
class Object_PlayerOption_Kongou : public Object_PlayerOption_Mikoto {
public:
    static constexpr int32_t kShotEvery = 40;
    static constexpr int32_t kBladeLength = 630;
    static constexpr int32_t kDamageBladeRadius = 70;
    static constexpr int32_t kSwingStart = -632;
    static constexpr int32_t kSwingStep = 30;
    static constexpr int32_t kSwingEnd = 1536;  // the swing ends once past it
    static constexpr int32_t kDamageBladeLag = 50;

    Object_PlayerOption_Kongou();

    using Object_PlayerOption::Update;
    void Update(Object_Player& player) override;
    // A new swing, unless one is out.
    void Shot(Object_Player& player) override;
    // Ends the swing that is out: the visible blade fades, the damage blade goes at once.
    void CancelAttack() override;

    bool IsSwinging() { return VisibleBlade() != nullptr; }
    int32_t GetSwingAngle() const { return swingAngle_; }
    // The blades of the swing that is out, or null.
    Object_Bullet* VisibleBlade();
    Object_Bullet* DamageBlade();

private:
    // Forgets blades that are gone; a damage blade without its visible blade goes too.
    void DropLostBlades();

    ObjectRef<Object_Bullet> visibleBlade_;
    ObjectRef<Object_Bullet> damageBlade_;
    int32_t swingAngle_ = 0;
};
