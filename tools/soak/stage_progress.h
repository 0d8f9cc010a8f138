// Whether the stage being played still moves on, for the unattended runs: a
// stage that never ends (its timeline held for ever on a boss that never came
// or cannot die, looping, or run past its last line with no clear) must fail
// a run, not fill it.
//
// A stage moves on in a frame only by what can end it: its timeline reaches a
// frame it had not reached before with lines still to come, or the fight that
// holds it wears on: its boss or an enemy its stage watches (one whose storage
// a stage script has read, as WatchBoss and WatchGuard do), there already when
// the timeline last reached new ground, loses hit points. Looking at the
// timeline alone is not enough: a boss fight holds it on one frame (the GOTO
// loop of WatchBoss) for minutes when the ship is weak, but the ship's shots
// keep wearing the boss down all along. Any other enemy's hit points say
// nothing: a timeline looping back for ever keeps bringing ordinary enemies
// for the ship to shoot, and one that heals as it is shot can be hurt for
// ever. Nor do those of a boss or watched enemy that came while the timeline
// reached nothing new: a timeline replaying its mid-boss brings a new one on
// each round, shot down each time, with the stage no nearer its end. Talks
// hold the timeline too, but the bot skips them; a ship going down stands the
// world still for a moment. What none of these give is a stretch of minutes
// of play with neither.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "world/object_enemy.h"
#include "world/object_ref.h"

namespace Scene {
class StageScene;
}

// How long a stage may go without moving on before the runs take it for one
// that never ends: 2 minutes of play. The bot's longest such stretch, over
// 30-minute soaks of many seeds (the weakest bot continuing for ever
// included) and the boss fights at power 0 on every difficulty, is under 4 s
// (a boss's entrance, a phase change, the ship going down), while a fight at
// power 0 holds the timeline for up to 6.6 minutes.
inline constexpr int kStageStillLimitFrames = 2 * 60 * 60;

class StageProgress {
public:
    // A stage begins, or begins again: its counter stands at 0 and nothing is
    // known of its enemies.
    void StageStarts();
    // At each frame of play (the stage scene in play and updating its world).
    void Plays(Scene::StageScene& scene);

    // Frames of play since the stage last moved on.
    int64_t stillFrames() const { return stillFrames_; }
    // Frames of play since its timeline last reached new ground.
    int64_t timelineStillFrames() const { return timelineStillFrames_; }
    // The timeline's counter at the last frame of play, and the furthest it has reached.
    uint32_t frame() const { return frame_; }
    uint32_t furthest() const { return furthest_; }
    // The frame of the timeline's last line; none for a timeline without lines.
    std::optional<uint32_t> lastLine() const { return lastLine_; }

private:
    // The boss or a watched enemy at a frame of play.
    struct Seen {
        ObjectRef<Object_Enemy> enemy;
        int32_t hp;
        bool onNewGround;  // there at a frame the timeline reached new ground
    };

    // Whether the boss or a watched enemy seen at the last frame of play, and
    // already there when the timeline last reached new ground, has fewer hit
    // points now (one killed outright included: it stays in its pool).
    bool WornDown(Scene::StageScene& scene, bool newGround);

    std::vector<Seen> seen_;
    int64_t stillFrames_ = 0;
    int64_t timelineStillFrames_ = 0;
    uint32_t frame_ = 0;
    uint32_t furthest_ = 0;
    std::optional<uint32_t> lastLine_;
};
