/*
 * Implements the pooled enemy's life cycle. Reset clears every field, ApplyDefinition copies a
 * type record, and Initialize runs the script hooks. Each Update resumes the coroutine, runs the
 * movers and applies velocity. Once the enemy is kept killable, Update also tracks how long it
 * stays out of reach before KeepKillable holds it. A hit goes from OnHit to Damage, then to the HP
 * threshold callbacks, and on to Kill, Die and SetDead, where SetDead finalizes the script
 * storage. Each hit is also passed to the mother, scaled by the transfer rate. In relative-angle
 * mode, position and angle come only from enemy parents.
 */
#include "world/object_enemy.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

#include "core/play_status.h"
#include "core/trig.h"
#include "world/enemy_definition_table.h"
#include "world/object_bullet.h"
#include "world/stage_services.h"
#include "world/truncate_to_int.h"

namespace {

constexpr NameId kExplosionEffect{"effect_explode"};
constexpr NameId kDeathSound{"ENEMY_DEAD"};

// Relative angles and the boss question follow parent links only through enemies:
// any other parent counts as angle 0 and not the boss.
const Object_Enemy* EnemyParent(const Object& object) {
    return dynamic_cast<const Object_Enemy*>(object.GetFollowee());
}

}  // namespace

// Starting with one default cannon means cannon 0 exists from construction; Reset restores it the
// same way.
Object_Enemy::Object_Enemy() : cannons_(1) { hitRadius_ = kBuiltHitRadius; }

void Object_Enemy::Reset() {
    ResetThread();
    ClearMover();
    cannons_.assign(1, Cannon{});
    arguments_.clear();
    thresholds_.Clear();
    hitRadius_ = 0;
    SetVelocity(0.0, 0.0);
    definitionId_ = 0;
    nameKey_ = {};
    typeName_ = nullptr;
    graphicKey_ = {};
    angle_ = 0;
    minimumHp_ = 0;
    keptKillable_ = false;
    overruledNoted_ = 0;
    // NaN carries nothing over from the previous occupant: any difference from it is NaN, which
    // compares false with every bound.
    lastPlace_ = {std::nan(""), std::nan("")};
    framesOutOfReach_ = 0;
    broughtIn_ = false;
    hp_ = 1;
    drops_ = {};
    transferRate_ = 1.0f;
    hasMother_ = antiBullet_ = antiBomb_ = large_ = killedByGaugeShot_ = dying_ = false;
    relativeAngle_ = syncSpriteAngle_ = false;
    summoner_ = {};
    mother_ = {};
    followee_ = {};
    look = ObjectLook{};
    spriteAngle_ = 0;
    laterHitRadius_ = laterHitRadiusSteps_ = 0;
    watched_ = false;
}

void Object_Enemy::ApplyDefinition(NameId nameKey) {
    const EnemyDefinition* definition = FindEnemyDefinition(nameKey);
    // The flag is set directly, not through SetDead, so the storage finalizer hook is not called
    // here.
    if (!definition) {
        dead_ = true;
        return;
    }
    hp_ = definition->hp;
    hitRadius_ = definition->r;
    definitionId_ = definition->id;
    nameKey_ = definition->nameKey;
    typeName_ = definition->name.c_str();
    SetItemDrops(definition->items);
    graphicKey_ = definition->graphicKey;
}

std::string_view Object_Enemy::GetDefinitionName() const {
    const EnemyDefinition* definition = FindEnemyDefinition(nameKey_);
    return definition ? std::string_view(definition->name) : std::string_view();
}

void Object_Enemy::SetItemDrops(const std::array<int32_t, kItemKinds>& counts) {
    // Only the low 8 bits are kept. For example, 260 becomes 4 and -1 becomes 255.
    for (int kind = 0; kind < kItemKinds; ++kind) drops_[kind] = static_cast<uint8_t>(counts[kind] & 0xFF);
}

void Object_Enemy::Initialize() {
    // The new id's storage is made, then made current by the pop, before the type's initialise
    // runs; initialise receives the definition id instead.
    const double id = ScriptNumberOfId(id_);
    CallScriptFunction(ScriptHook::kInitStorage, id);
    CallScriptFunction(ScriptHook::kPopStorage, id);
    CallScriptFunction(ScriptHook::kCallInitialize, ScriptNumberOfId(definitionId_));
}

int Object_Enemy::PushMainFunction() { return PushGlobalCall(ScriptHook::kCallMain, ScriptNumberOfId(definitionId_)); }

// Each resumption first makes this enemy's storage current, rather than whichever one the last
// script call left.
void Object_Enemy::BeforeResume() { CallPopStorage(); }

const char* Object_Enemy::ScriptOwnerName() const { return typeName_; }

void Object_Enemy::CallPopStorage() { CallScriptFunction(ScriptHook::kPopStorage, ScriptNumberOfId(id_)); }

void Object_Enemy::CallFinalizeStorage() { CallScriptFunction(ScriptHook::kFinalizeStorage, ScriptNumberOfId(id_)); }

void Object_Enemy::CallHPCallback(int32_t threshold) {
    CallScriptFunction(ScriptHook::kCallHPCallback, ScriptNumberOfId(id_), threshold);
}

// An enemy killed earlier in the frame (by another script, or a hit passed on) has had
// its storage finalized: its script must not run again.
void Object_Enemy::Update() {
    if (dead_) return;
    // This check runs before the script, so the child of a dead or reused mother never runs again.
    // Setting dead_ directly skips the storage finalizer.
    if (hasMother_) {
        // A mother reused since the link was made has died as surely as a dead one.
        const Object_Enemy* mother = mother_.Get();
        if (!mother || mother->IsDead()) {
            dead_ = true;
            return;
        }
    }
    ResumeThread();
    UpdateMovers();
    // The count runs after the script and the movers. For example, SetHitRadiusAfter(2, 8) called
    // between frames gives radius 8 at the end of the second Update.
    if (laterHitRadiusSteps_ > 0 && --laterHitRadiusSteps_ == 0) hitRadius_ = laterHitRadius_;
    SetPos(x_ + vx_, y_ + vy_);
    // This is skipped when the script killed the enemy this frame. The counter resets whenever the
    // enemy is within reach. After 601 frames out of reach in a row, or once it stands still out
    // of reach, broughtIn_ latches until Reset.
    if (!dead_ && MustBeKeptKillable()) {
        framesOutOfReach_ = IsWithinReach() ? 0 : framesOutOfReach_ + 1;
        if (StandsStillOutOfReach() || framesOutOfReach_ > kWayOffFrames) broughtIn_ = true;
        KeepKillable(MustBeHeldInReach() || broughtIn_);
    }
    // The place is recorded after the move and KeepKillable, so the next frame's standing-still
    // test compares against this frame's final place.
    lastPlace_ = GetPosition();
    if (IsOutOfArea()) dead_ = true;
}

void Object_Enemy::SetHitRadiusAfter(int32_t steps, int32_t radius) {
    laterHitRadius_ = radius;
    laterHitRadiusSteps_ = std::max(steps, 0);
    hitRadius_ = laterHitRadiusSteps_ > 0 ? 0 : radius;
}

Vec2 Object_Enemy::GetPosition() const {
    const Object* parent = GetFollowee();
    if (!parent || !relativeAngle_) return Object::GetPosition();
    const Object_Enemy* enemyParent = EnemyParent(*this);
    // A non-enemy parent gives angle 0.
    const int32_t a = enemyParent ? enemyParent->GetAbsoluteAngle() : 0;
    // Only the length of the own offset is kept; its direction is replaced by the parent's
    // absolute angle. For example, offset (30, 40) puts the enemy 50 pixels from the parent along
    // that angle.
    const double r = std::sqrt(x_ * x_ + y_ * y_);
    const Vec2 base = parent->GetPosition();
    return {base.x + r * FastCos(a), base.y + r * FastSin(a)};
}

int32_t Object_Enemy::GetAbsoluteAngle() const {
    if (!relativeAngle_) return angle_;
    const Object_Enemy* parent = EnemyParent(*this);
    // This recurses up the enemy parents while each is in relative mode. SetFollowee's cycle check
    // keeps the recursion finite.
    return parent ? AddRawAngles(angle_, parent->GetAbsoluteAngle()) : angle_;
}

void Object_Enemy::SetDead(bool dead) {
    // The finalizer runs before the flag changes.
    if (dead) CallFinalizeStorage();
    dead_ = dead;
}

bool Object_Enemy::IsOutOfArea() const {
    if (hasMother_) {
        // A mother reused since the link was made falls through to the enemy's own area test.
        if (const Object_Enemy* mother = mother_.Get()) return mother->IsOutOfArea();
    }
    return Object::IsOutOfArea();
}

MoverTargets Object_Enemy::GetMoverTargets() { return {&typeid(Object_Enemy), &look, false, nullptr, false}; }

bool Object_Enemy::IsBoss() const {
    const Object_Enemy* parent = EnemyParent(*this);
    // The boss override answers true, and every other enemy asks its enemy parent, so the answer
    // climbs the followee chain.
    return parent && parent->IsBoss();
}

void Object_Enemy::OnHit(const Object_Bullet& bullet, float rate) {
    if (dead_) return;
    const bool cancels = bullet.CancelsBullets();
    // Bullet-immune enemies ignore non-cancelling shots, and bomb-immune ones ignore cancelling
    // shots. An immune enemy still passes the hit to its mother.
    const bool immune = (antiBullet_ && !cancels) || (antiBomb_ && cancels);
    if (!immune) {
        const bool gaugeShot = bullet.IsGaugeShot();
        const int32_t power = bullet.GetPower();
        // The flag is set only around Damage, so a death inside it drops items as gauge-shot
        // items.
        killedByGaugeShot_ = gaugeShot;
        // For example, power 3 at rate 0.5 gives 1.5, which truncates to 1 damage.
        Damage(TruncateToInt32(static_cast<float>(power) * rate));
        IStageServices* stage = GetObjectStageScene();
        if (gaugeShot && stage) {
            // For example, power 45 adds 45 / 20 = 2 gauge, plus 250 more if the hit killed the
            // enemy.
            stage->AddPlayerGauge(power / kGaugeShotPowerDivisor);
            if (dead_) stage->AddPlayerGauge(kGaugeShotKillBonus);
        }
        killedByGaugeShot_ = false;
    }
    if (!hasMother_) return;
    // Rates compound up the chain: rate 1 through two links of 0.5 each reaches the grandmother as
    // 0.25. SetMother's cycle check keeps this from looping.
    if (Object_Enemy* mother = mother_.Get()) mother->OnHit(bullet, rate * transferRate_);
}

void Object_Enemy::Damage(int32_t amount) {
    if (dead_) return;
    // The sum is done in 64 bits so that a large or negative amount cannot overflow before the
    // floor and the clamp to int32.
    const int64_t before = hp_;
    int64_t after = before - amount;
    if (after < minimumHp_) after = minimumHp_;
    hp_ = ClampToInt32(after);
    // The range fallen through is fixed for the pass: a callback may set the hit points,
    // and a threshold it registers within the range is called in this same hit, after
    // those already due; one beyond it waits for a later hit. A callback that kills the
    // enemy ends the pass; the thresholds not yet called stay.
    HpThresholds::Crossing crossing(thresholds_, after, before);
    while (!dead_) {
        const std::optional<int32_t> threshold = crossing.Next();
        if (!threshold) break;
        CallHPCallback(*threshold);
    }
    // This tests hp_, not after, so a callback's SetHP decides whether the enemy dies. Kill(false)
    // explodes, drops items and finalizes, without score.
    if (hp_ <= 0) Kill(false);
}

void Object_Enemy::Die(bool explode, bool dropItems, bool finalize, bool addScore) {
    // The dying_ flag stops re-entry while the finalizer, effects and drops run, for example a
    // finalizer that kills the enemy again.
    if (dead_ || dying_) return;
    dying_ = true;
    if (finalize) {
        CallPopStorage();
        CallScriptFunction(ScriptHook::kCallFinalize, ScriptNumberOfId(definitionId_));
    }
    if (explode) {
        if (IStageServices* stage = GetObjectStageScene()) {
            const Vec2 at = GetPosition();
            ObjectLook explosion;
            explosion.zoom = kExplosionZoom;
            stage->CreateEffect(at.x, at.y, kExplosionEffect, false, explosion);
            stage->PlaySE(kDeathSound);
        }
    }
    if (dropItems) DropItems();
    if (addScore) GetPlayStatus().ScoreKill();
    // dying_ is cleared before SetDead, whose storage finalizer runs while the enemy is not yet
    // marked dead.
    dying_ = false;
    SetDead(true);
}

void Object_Enemy::DropItems() {
    IStageServices* stage = GetObjectStageScene();
    if (!stage) return;
    const Vec2 at = GetPosition();
    for (int kind = 0; kind < kItemKinds; ++kind) {
        for (int n = 0; n < drops_[kind]; ++n) stage->CreateItem(at.x, at.y, kind, killedByGaugeShot_);
    }
}

bool Object_Enemy::SetMother(Object_Enemy* mother, float rate, bool follow) {
    if (!mother) return false;
    // Hits passed up a chain that leads back to the enemy would never end.
    for (const Object_Enemy* m = mother; m; m = m->hasMother_ ? m->GetMother() : nullptr) {
        if (m == this) return false;
    }
    // With follow, a refused followee link refuses the whole call before the mother fields change.
    if (follow && !SetFollowee(mother, false)) return false;
    transferRate_ = rate;
    mother_ = ObjectRef<Object_Enemy>(mother);
    hasMother_ = true;
    return true;
}
