// The stage scene as the factory of the world: spawns take an object from the
// stage's pools and bind it a sprite from the play-field sprite set; the
// smaller requests go on to the stage, the interpreters and the sprite sets.
#include <vector>

#include "core/play_status.h"
#include "core/sound.h"
#include "display/sprite_effect.h"
#include "display/spriteset_hp_gauge.h"
#include "display/spriteset_stage.h"
#include "display/spriteset_stage_back.h"
#include "scenes/stage_scene.h"
#include "scenes/stage_scene_bridge.h"
#include "script/talk_event_interpreter.h"
#include "world/object_ref.h"
#include "world/stage.h"

namespace Scene {

// Returns null when the stage gives no enemy, and only a given enemy is bound a sprite; the enemy
// is returned whatever BindEnemy does, unlike CreateBullet, which checks the binding.
Object_Enemy* StageScene::CreateEnemy(double x, double y, NameId type, std::span<const double> arguments) {
    Object_Enemy* enemy = stage_->NewEnemy(x, y, type, arguments);
    if (enemy) fieldSprites_->BindEnemy(enemy);
    return enemy;
}

// A boss is bound through BindEnemy, the same sprite path as a common enemy, and the script's
// arguments pass straight to the stage.
Object_Boss* StageScene::CreateBoss(double x, double y, NameId type, std::span<const double> arguments) {
    Object_Boss* boss = stage_->NewBoss(x, y, type, arguments);
    if (boss) fieldSprites_->BindEnemy(boss);
    return boss;
}

Object_Bullet* StageScene::CreateBullet(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                                        Object* parent) {
    Object_Bullet* bullet = stage_->NewBullet(x, y, graphicType, playerShot, power, parent);
    // A null from the stage's pool ends the spawn before any sprite is asked for.
    if (!bullet) return nullptr;
    // Without a sprite the bullet is set dead: it is never in play undrawn.
    return fieldSprites_->BindBullet(bullet, playerShot) ? bullet : nullptr;
}

Object_Bullet* StageScene::CreateLaser(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                                       Object* parent) {
    // A laser is a bullet made by CreateBullet, so it goes through the same pool and sprite
    // checks; the laser flag is set only on a bullet that passed both.
    Object_Bullet* bullet = CreateBullet(x, y, graphicType, playerShot, power, parent);
    if (bullet) bullet->SetLaserFlag(true);
    return bullet;
}

Object_Item* StageScene::CreateItem(double x, double y, int32_t kind, bool noAttraction) {
    Object_Item* item = stage_->NewItem(x, y, kind, noAttraction);
    if (item) fieldSprites_->BindItem(item);
    return item;
}

Sprite_Effect* StageScene::StartEffect(double x, double y, NameId graphic, bool randomAngle, const ObjectLook& look) {
    return fieldSprites_->StartEffect(x, y, graphic, randomAngle, look);
}

// Reduces StartEffect to a success flag, for callers that do not keep the effect.
bool StageScene::CreateEffect(double x, double y, NameId graphic, bool randomAngle, const ObjectLook& look) {
    return StartEffect(x, y, graphic, randomAngle, look) != nullptr;
}

void StageScene::DeleteAllEnemy(bool explode, bool dropItems, bool finalize, bool addScore) {
    // A finalize hook may spawn enemies or end others; the walk keeps to the
    // ones alive now, each under the id it had when the walk began.
    auto& pool = stage_->GetEnemies();
    // The references are all taken before the first Die, so the live list can change under Die
    // without disturbing the walk.
    std::vector<ObjectRef<Object_Enemy>> doomed;
    doomed.reserve(pool.GetLive().size());
    for (Object_Enemy* enemy : pool.GetLive()) doomed.emplace_back(enemy);
    for (const ObjectRef<Object_Enemy>& ref : doomed) {
        Object_Enemy* enemy = ref.Get();
        // A null here is an enemy that an earlier Die in this walk already ended; it is skipped,
        // not released twice.
        if (!enemy) continue;
        // Die runs while the enemy is still in the pool; only after it is the enemy marked dead
        // and handed back with Release.
        enemy->Die(explode, dropItems, finalize, addScore);
        enemy->SetDead(true);
        pool.Release(enemy);
    }
}

void StageScene::PlaySE(NameId key) { PlaySEByKey(key); }

Object* StageScene::GetPlayer() { return &stage_->GetPlayer(); }

Object* StageScene::GetHomingTarget() { return stage_->GetHomingTarget(); }

void StageScene::AddPlayerGauge(int32_t amount) {
    // The Galm weapon doubles each gain: an amount of 5 adds 10 to the gauge, any other weapon
    // adds 5.
    stage_->GetPlayer().AddGauge(GetPlayStatus().weapon == kWeaponGalm ? 2 * amount : amount);
}

int32_t StageScene::GetPowerLevel() const { return GetPlayStatus().GetPowerLevel(); }

// The jump sets the stage's frame and raises eventJump; the bridge's IsEventJump reports that flag
// to scripts.
void StageScene::Goto(int32_t frame) {
    stage_->frame = frame;
    stage_->eventJump = true;
}

// Reads the enemy's HP at each call, so a gauge follows the live value rather than one taken at
// attach time.
int32_t StageScene::EnemyHitPoints::GetHP() const { return enemy_.GetHP(); }

const IHitPointSource& StageScene::HitPointsOf(const Object_Enemy& enemy) {
    // try_emplace keys the adapter by the enemy's address, so a second gauge on the same enemy
    // gets the adapter made for the first.
    return hitPoints_.try_emplace(&enemy, enemy).first->second;
}

void StageScene::AttachBossHPGauge(Object_Enemy& enemy, int32_t min, int32_t max, std::string_view label) {
    // The label is copied into a std::string because the gauge keeps it after the caller's
    // string_view may be gone.
    hpGauges_->AttachBossHPGauge(&enemy, &HitPointsOf(enemy), min, max, std::string(label));
}

void StageScene::AttachRingHPGauge(Object_Enemy& enemy, int32_t min, int32_t max) {
    hpGauges_->AttachRingHPGauge(&enemy, &HitPointsOf(enemy), min, max);
}

void StageScene::ShowPicture(const std::string& file, int32_t x, int32_t y, int32_t fadeIn, int32_t hold,
                             int32_t fadeOut) {
    // The first stage's scripts run before its background exists.
    if (background_) background_->ShowPicture(file, x, y, fadeIn, hold, fadeOut);
}

void StageScene::LoadTalkEvent(const std::string& name) { talk_->Load(name); }

// Loads and starts in one step; LoadTalkEvent alone leaves the talk for a later StartTalk.
void StageScene::StartTalkEvent(const std::string& name) {
    talk_->Load(name);
    StartTalk();
}

void StageScene::StartTalk() {
    talk_->Start();
    // talkRunning_ is set only here, after the interpreter has started.
    talkRunning_ = true;
}

void StageScene::ResetTalk() { talk_->Reset(); }

void StageScene::PushTalkCommand(const std::string& keyword, std::span<const std::string> arguments,
                                 const PlaceFunction& place) {
    // The span's texts are copied into a vector, the form the interpreter takes.
    talk_->PushCommand(keyword, std::vector<std::string>(arguments.begin(), arguments.end()), place);
}

void StageScene::AddTalkGoto(int32_t frame) { talk_->AddGoto(frame); }

// The bridge.

int32_t StageScene::ScriptBridge::CreateEnemy(double x, double y, NameId type, std::span<const double> arguments) {
    Object_Enemy* enemy = scene_.CreateEnemy(x, y, type, arguments);
    // Scripts get the enemy's id, or 0 when no enemy was made.
    return enemy ? static_cast<int32_t>(enemy->GetId()) : 0;
}

int32_t StageScene::ScriptBridge::CreateBoss(double x, double y, NameId type) {
    // The boss starts with no arguments; SetBossArguments later gives them to the stage's boss.
    Object_Boss* boss = scene_.CreateBoss(x, y, type, {});
    return boss ? static_cast<int32_t>(boss->GetId()) : 0;
}

void StageScene::ScriptBridge::SetBossArguments(std::span<const double> arguments) {
    scene_.stage().GetBoss().SetArguments(arguments);
}

void StageScene::ScriptBridge::DeleteAllEnemy(bool explode, bool dropItems, bool finalize, bool addScore) {
    scene_.DeleteAllEnemy(explode, dropItems, finalize, addScore);
}

void StageScene::ScriptBridge::PlayEffect(double x, double y, NameId graphic, const ObjectLook& look, double angle) {
    // The effect starts with randomAngle off so that the script's angle is the one it shows;
    // nothing is done when no effect was started.
    if (Sprite_Effect* effect = scene_.StartEffect(x, y, graphic, false, look)) effect->SetAngle(angle);
}

Vec2 StageScene::ScriptBridge::GetPlayerPosition() const { return scene_.stage().GetPlayer().GetPosition(); }

int32_t StageScene::ScriptBridge::GetStageFrame() const { return scene_.stage().frame; }

bool StageScene::ScriptBridge::IsEventJump() const { return scene_.stage().eventJump; }

}  // namespace Scene
