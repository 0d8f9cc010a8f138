#include "stage_progress.h"

#include "scenes/stage_scene.h"
#include "script/stage_event_interpreter.h"
#include "world/stage.h"

void StageProgress::StageStarts() {
    seen_.clear();
    stillFrames_ = 0;
    frame_ = 0;
    furthest_ = 0;
}

void StageProgress::Plays(Scene::StageScene& scene) {
    const auto& lines = scene.timeline().Commands();
    // Sorted by frame: the last line is the furthest the timeline has to go.
    lastLine_.reset();
    if (!lines.empty()) lastLine_ = lines.back()->frame();
    // The timeline reads its counter as unsigned, and so counts it on past 2147483647.
    frame_ = static_cast<uint32_t>(scene.stage().frame);
    const bool newGround = frame_ > furthest_ && lastLine_ && frame_ <= *lastLine_;
    if (frame_ > furthest_) furthest_ = frame_;
    const bool hurt = HitPointsFell(scene);
    stillFrames_ = newGround || hurt ? 0 : stillFrames_ + 1;
}

bool StageProgress::HitPointsFell(Scene::StageScene& scene) {
    bool fell = false;
    for (const Seen& seen : seen_) {
        const Object_Enemy* enemy = seen.enemy.Get();
        if (enemy && enemy->GetHP() < seen.hp) fell = true;
    }
    seen_.clear();
    Stage& stage = scene.stage();
    for (Object_Enemy* enemy : stage.GetEnemies().GetLive())
        seen_.push_back({ObjectRef<Object_Enemy>(enemy), enemy->GetHP()});
    Object_Boss& boss = stage.GetBoss();
    if (stage.bossActive && !boss.IsDead()) seen_.push_back({ObjectRef<Object_Enemy>(&boss), boss.GetHP()});
    return fell;
}
