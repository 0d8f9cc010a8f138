/*
 * Keeps a per-frame account of whether the stage in play is still moving on. Plays reads the
 * timeline's last line and counter, decides whether this frame reached new ground, asks WornDown
 * whether a tracked enemy lost hit points, then resets or advances both still counters.
 * StageStarts must run before a stage's first Plays, so that nothing carries over.
 */
#include "stage_progress.h"

#include "scenes/stage_scene.h"
#include "script/stage_event_interpreter.h"
#include "world/stage.h"

void StageProgress::StageStarts() {
    seen_.clear();
    stillFrames_ = 0;
    timelineStillFrames_ = 0;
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
    // New ground lies only below the last line: with lastLine 3000 and furthest 2000, frame 2001
    // counts, but frame 3001 never does, so a timeline that has run past its lines stays still.
    const bool newGround = frame_ > furthest_ && lastLine_ && frame_ <= *lastLine_;
    if (frame_ > furthest_) furthest_ = frame_;
    const bool worn = WornDown(scene, newGround);
    timelineStillFrames_ = newGround ? 0 : timelineStillFrames_ + 1;
    stillFrames_ = newGround || worn ? 0 : stillFrames_ + 1;
}

bool StageProgress::WornDown(Scene::StageScene& scene, bool newGround) {
    bool fell = false;
    for (const Seen& seen : seen_) {
        const Object_Enemy* enemy = seen.enemy.Get();
        // Only enemies tracked while new ground was reached count, so a boss brought again by a
        // looping timeline wears down without keeping the stage alive.
        if (seen.onNewGround && enemy && enemy->GetHP() < seen.hp) fell = true;
    }
    std::vector<Seen> now;
    const auto see = [&](Object_Enemy* enemy) {
        Seen seen{ObjectRef<Object_Enemy>(enemy), enemy->GetHP(), newGround};
        for (const Seen& before : seen_)
            if (before.enemy.GetId() == seen.enemy.GetId()) seen.onNewGround = seen.onNewGround || before.onNewGround;
        now.push_back(seen);
    };
    Stage& stage = scene.stage();
    for (Object_Enemy* enemy : stage.GetEnemies().GetLive())
        if (enemy->IsWatched()) see(enemy);
    Object_Boss& boss = stage.GetBoss();
    if (stage.bossActive && !boss.IsDead()) see(&boss);
    seen_ = std::move(now);
    return fell;
}
