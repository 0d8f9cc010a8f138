// An enemy: a script-driven object with hit points, guns, HP thresholds that
// call back into its script, an optional mother that receives its hits, item
// drops and immunities. Its coroutine steers it through the enemy-module
// functions; the engine supplies the shot patterns, damage and death.
//
// Enemies live in the stage's pool and are reused: Reset, ApplyDefinition,
// SetArguments, position, Initialize is the spawn order.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/name_id.h"
#include "world/cannon.h"
#include "world/hp_thresholds.h"
#include "world/object_has_lua_thread.h"
#include "world/object_look.h"
#include "world/object_ref.h"

class Object_Bullet;

class Object_Enemy : public Object_HasLuaThread {
public:
    static constexpr int kItemKinds = 4;  // power, point, bomb, life
    static constexpr double kExplosionZoom = 1.5;
    static constexpr int32_t kGaugeShotPowerDivisor = 20;
    static constexpr int32_t kGaugeShotKillBonus = 250;
    static constexpr int32_t kBuiltHitRadius = 10;

    Object_Enemy();

    // Makes a pool enemy new: a fresh coroutine, no movers, one default cannon, and
    // every field back to its spawn default.
    virtual void Reset();
    // Copies hit points, hit radius, definition id, keys and item drops from the enemy
    // type of that name; an unknown name leaves the enemy dead.
    void ApplyDefinition(NameId nameKey);
    void SetArguments(std::span<const double> values) { arguments_.assign(values.begin(), values.end()); }
    const std::vector<double>& GetArguments() const { return arguments_; }
    // The type name; empty when the type is not known.
    std::string_view GetDefinitionName() const;

    // The spawn hooks: a storage for the new id made current, then the type's initialise.
    void Initialize() override;
    // Follows a dead mother; otherwise one script step, movers, velocity, and death on
    // leaving the area. An enemy already dead does nothing more. One that its stage
    // waits for and whose script can no longer end its fight is first kept open to
    // ordinary shots, and within the player's reach unless it may still leave as
    // it was made to (KeepKillable).
    void Update() override;
    // In relative-angle mode the enemy stands at its own distance from the parent,
    // in the direction of the parent's absolute angle.
    Vec2 GetPosition() const override;
    // Setting it runs the script's storage finalizer first.
    void SetDead(bool dead) override;
    // An enemy with a mother asks the mother.
    bool IsOutOfArea() const override;
    MoverTargets GetMoverTargets() override;

    // Whether the enemy is the boss or parented to it (through enemy parents only).
    virtual bool IsBoss() const;
    // A shot touched the enemy. Hurts it unless it is immune to that kind of shot, and
    // passes the hit on to the mother, scaled by the transfer rate, in every case.
    // A dead enemy neither takes nor passes on hits.
    virtual void OnHit(const Object_Bullet& bullet, float rate);
    // Takes hit points off (never below the minimum), calls back each threshold the
    // hit points fell across (also those its callbacks register there), and kills the
    // enemy at 0 or below.
    virtual void Damage(int32_t amount);
    // Finalize: the type's finalizer; explode: effect and sound; drop items; add score:
    // the kill score. Then dead. Dying again while dying or dead does nothing.
    virtual void Die(bool explode, bool dropItems, bool finalize, bool addScore);
    // A kill by damage (b false: explosion, items and finalizer, no score) or silent
    // with score (b true).
    void Kill(bool b) { Die(!b, !b, !b, b); }
    void DropItems();

    // Links a mother that takes the enemy's hits scaled by rate; with follow she also
    // becomes the parent. Refused (false, nothing changes) for a null mother and for a
    // link that would make the enemy its own mother or ancestor.
    bool SetMother(Object_Enemy* mother, float rate, bool follow);
    bool HasMother() const { return hasMother_; }
    // Null when there is none or she has been reused since.
    Object_Enemy* GetMother() const { return mother_.Get(); }

    // The own angle, plus the parent's absolute angle in relative-angle mode.
    int32_t GetAbsoluteAngle() const;
    int32_t GetSpriteAngle() const { return syncSpriteAngle_ ? GetAbsoluteAngle() : spriteAngle_; }

    // Cannons. An index out of range means cannon 0, which always exists.
    Cannon& GetCannon(int32_t index);
    size_t GetCannonCount() const { return cannons_.size(); }
    int32_t CreateCannon();
    // A copy of the source cannon over the target, or appended when the target is out
    // of range; returns the target's index.
    int32_t CopyCannon(int32_t source, int32_t target);

    // The fire functions play no sound; the script functions do. Each returns the
    // new bullet's id where it returns one, 0 when no bullet could be made.
    int32_t FireSingleShot(int32_t cannon);
    // A column of count bullets along the cannon angle; stops when the pool runs dry.
    void FireStraightShot(int32_t cannon, int32_t count);
    // count bullets each at a random angle within the way angle around the cannon angle.
    void FireSprinkleShot(int32_t cannon, int32_t count);
    // ways columns of count bullets, way angle apart and centred on the cannon angle.
    void FireNWayShot(int32_t cannon, int32_t ways, int32_t count);
    // A beam that grows to its length as a harmless line, widens after a delay, holds,
    // narrows and disappears; a negative argument takes its default.
    int32_t FireSuperLaser(int32_t cannon, int32_t lengthFrames, int32_t delay, int32_t widthFrames,
                           int32_t hold, int32_t shrinkFrames);

    // The named script calls the enemy module makes.
    void CallPopStorage();
    void CallFinalizeStorage();
    void CallHPCallback(int32_t threshold);

    int32_t GetHP() const { return hp_; }
    // Once the enemy is kept killable, nothing raises its hit points: an HP
    // callback that heals it and registers itself again would otherwise hold
    // the fight open for good.
    void SetHP(int32_t hp) { hp_ = keptKillable_ ? std::min(hp, hp_) : hp; }
    // Whether its script has ended while its stage may be waiting for it, so that
    // KeepKillable now overrules what would keep it from being shot down.
    bool IsKeptKillable() const { return keptKillable_; }
    // Whether, kept killable, it is also held within the reach wherever it is sent.
    bool IsHeldInReach() const { return keptKillable_ && (MustBeHeldInReach() || broughtIn_); }
    // Whether it stands within the reach bounds.
    bool IsWithinReach() const;
    // The kinds of call that KeepKillable overrules.
    enum class Overruled : uint8_t { kHeal = 1, kShield = 2, kFloor = 4, kImmunity = 8, kMove = 16 };
    // True the first time for each kind, until the enemy is reset: a call made
    // every frame is to be said once.
    bool NoteOverruled(Overruled kind);
    int32_t GetMinimumHP() const { return minimumHp_; }
    void SetMinimumHP(int32_t hp) { minimumHp_ = hp; }
    // Calls the script back when damage takes the hit points across hp; registered by a
    // callback of a hit that has already gone across it, in that same hit.
    void AddHPThreshold(int32_t hp) { thresholds_.Add(hp); }
    // The thresholds not yet called back, in the order they were registered.
    std::vector<int32_t> GetHPThresholds() const { return thresholds_.Values(); }

    int32_t GetDefinitionId() const { return definitionId_; }
    NameId GetNameKey() const { return nameKey_; }
    NameId GetGraphicKey() const { return graphicKey_; }

    // Null when there is none or it has been reused since.
    Object* GetSummoner() const { return summoner_.Get(); }
    void SetSummoner(Object* summoner) { summoner_ = ObjectRef<Object>(summoner); }

    // The hit radius is 0 now and becomes radius once the enemy has taken this many more
    // steps (its script's part of a frame, then its movers): nothing its script does to its
    // movers holds that back. Steps of 0 or less give the radius at once. Each call
    // replaces the one before, so one with 0 steps also drops a radius still to come.
    void SetHitRadiusAfter(int32_t steps, int32_t radius);
    // Whether SetHitRadiusAfter has a radius above 0 still to give.
    bool HasHitRadiusToCome() const { return laterHitRadiusSteps_ > 0 && laterHitRadius_ > 0; }

    // A stage script has read a value from the enemy's storage: its stage may be
    // holding its timeline until the enemy dies. Until the enemy is reset.
    void MarkWatched() { watched_ = true; }
    bool IsWatched() const { return watched_; }

    bool IsAntiBullet() const { return antiBullet_; }
    void SetAntiBullet(bool flag) { antiBullet_ = flag; }
    bool IsAntiBomb() const { return antiBomb_; }
    void SetAntiBomb(bool flag) { antiBomb_ = flag; }
    bool IsLarge() const { return large_; }
    void SetLarge(bool flag) { large_ = flag; }
    float GetDamageTransferRate() const { return transferRate_; }
    void SetDamageTransferRate(float rate) { transferRate_ = rate; }

    int32_t GetAngle() const { return angle_; }
    void SetAngle(int32_t angle) { angle_ = angle; }
    bool UsesRelativeAngle() const { return relativeAngle_; }
    void SetRelativeAngle(bool flag) { relativeAngle_ = flag; }
    bool UsesSyncSpriteAngle() const { return syncSpriteAngle_; }
    void SetSyncSpriteAngle(bool flag) { syncSpriteAngle_ = flag; }
    void SetSpriteAngle(int32_t angle) { spriteAngle_ = angle; }

    // Drop counts by item kind, each kept as its low 8 bits.
    const std::array<uint8_t, kItemKinds>& GetItemDrops() const { return drops_; }
    void SetItemDrops(const std::array<int32_t, kItemKinds>& counts);

    // How the enemy's sprite draws it: z, blend, zoom, brightness, mirroring.
    ObjectLook look;

    // The ended enemy's bounds: the player's ship can go below it, clear of its body,
    // and shoot up at it from anywhere across.
    static constexpr double kReachLeft = 16, kReachRight = 368, kReachTop = 24, kReachBottom = 224;
    // Less than a pixel in four seconds: no move anyone made it for.
    static constexpr double kStillStep = 1.0 / 256;
    // Ten seconds out of reach without leaving the area: longer than any way
    // off the field takes (our sentinel is gone within two), so one still out
    // there is kept there by something (a mover that never ends, a parent
    // whose script goes on) and not on its way out.
    static constexpr int32_t kWayOffFrames = 600;

protected:
    // Whether nothing its script would still have done can end the enemy's fight
    // any more, while its stage may be waiting for it to die: a stage script has
    // read its storage, and its script has ended (failed or returned).
    virtual bool MustBeKeptKillable() const { return watched_ && IsThreadFinished(); }
    // Whether, kept killable, it is held within the reach wherever it goes: one
    // whose script failed was on no way off the field that it chose. One whose
    // script returned may still leave as it was made to (our sentinel backs off),
    // and is brought within the reach, and held there, only once it stands still
    // out of it or has stayed out of it for kWayOffFrames.
    virtual bool MustBeHeldInReach() const { return HasThreadFailed(); }

    int PushMainFunction() override;
    void BeforeResume() override;
    const char* ScriptOwnerName() const override;

private:
    // Nothing its script would have done later (come back to the field, lift a
    // shield, end a last phase that a floor on its HP holds up) can happen any
    // more, and its HP callbacks run only when it is hit. So, every frame: with
    // holdPlace, it lets go of its parent where it stands and is held within the
    // reach bounds (at their edge, however it is pushed); it takes a radius when
    // it has none and none is still to come (its type's r, else its picture's,
    // else the radius it was built with), and loses a floor above 0 on its HP and
    // its immunity to ordinary shots. From then on its hit points never rise (SetHP).
    void KeepKillable(bool holdPlace);
    // Out of the reach with nothing moving it: no mover of its own (one that
    // turns around stops for a step only while a mover runs), and hardly
    // (kStillStep) off where its last step left it, which also holds a parent
    // that carried it on. Not exactly where it was: the movers that glide it
    // can leave a velocity of a rounding error.
    bool StandsStillOutOfReach() const;
    // The common step of every pattern: a bullet at the muzzle offset, set up as the
    // cannon says (laser or homing, velocity, life, z, proof). Null when none was free.
    Object_Bullet* FireBullet(const Cannon& cannon, Vec2 muzzle);
    // Only the bullet, at the muzzle offset from the enemy (or riding on it).
    Object_Bullet* CreateCannonBullet(const Cannon& cannon, Vec2 muzzle);

    int32_t hp_ = 1;
    int32_t minimumHp_ = 0;
    bool keptKillable_ = false;
    // The kinds of overruled call already noted (Overruled bits).
    uint8_t overruledNoted_ = 0;
    // Where its last step left it.
    Vec2 lastPlace_;
    // Frames in a row it has spent out of reach since it was kept killable.
    int32_t framesOutOfReach_ = 0;
    // Brought within the reach once, and held there from then on.
    bool broughtIn_ = false;
    std::vector<Cannon> cannons_;
    int32_t spriteAngle_ = 0;
    int32_t definitionId_ = 0;
    NameId nameKey_;
    // The type's name, kept from its record (records never move): looked up
    // once, not at every call into the script.
    const char* typeName_ = nullptr;
    NameId graphicKey_;
    std::vector<double> arguments_;
    HpThresholds thresholds_;
    ObjectRef<Object> summoner_;
    bool hasMother_ = false;
    bool antiBullet_ = false;
    bool antiBomb_ = false;
    bool large_ = false;
    bool killedByGaugeShot_ = false;
    bool dying_ = false;
    bool watched_ = false;
    ObjectRef<Object_Enemy> mother_;
    float transferRate_ = 1.0f;
    int32_t angle_ = 0;
    bool relativeAngle_ = false;
    bool syncSpriteAngle_ = false;
    std::array<uint8_t, kItemKinds> drops_{};
    // The radius SetHitRadiusAfter gives back, and the steps still to go (0: none pending).
    int32_t laterHitRadius_ = 0;
    int32_t laterHitRadiusSteps_ = 0;
};
