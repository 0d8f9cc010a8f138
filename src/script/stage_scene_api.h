// The running stage scene as the common and stage script modules and the stage
// timeline use it: spawning enemies and the boss, effects, the player's
// position, the stage's frame clock, the stage flow flags, conversations and
// pictures on the background. The stage scene implements it and hands itself
// to SetCommonScriptScene and SetStageScriptTargets when it starts; tests use
// a small fake.
//
// The stage scripts run their top level while a stage loads, before the scene
// has reset its talk, background and flow flags for that stage, so none of
// these calls belongs at a script's top level; an implementation must still
// take them then without failing.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "core/name_id.h"
#include "core/said_once.h"
#include "world/object_look.h"
#include "world/vec2.h"

// The stage frame counter counts up from 0, one a frame. The timeline reads it
// as unsigned: past kMaxStageFrame it goes on into the frames that negative
// timeline cells name (2147483648 is -2147483648) up to the last, 4294967295
// (-1), and from there it would wrap to 0. A jump target is 0..kMaxJumpTarget,
// so the frame after it, the first whose lines run, is 1..kMaxStageFrame. A
// negative target would send the counter to that wrap: after a jump to -1 the
// next frame is 0 and the whole timeline plays again from its first line; after
// any other one, unless a line parked on the way jumps back or clears the
// stage, the counter passes -1 into 0 with the timeline spent and the stage's
// scenery, keyed to the counter, starts over.
inline constexpr int32_t kMaxStageFrame = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kMaxJumpTarget = kMaxStageFrame - 1;

// A next-stage number: a stage (1 and up), or -1 for the end of the game.
constexpr bool IsNextStageNumber(int32_t stage) { return stage == -1 || stage >= 1; }

class StageSceneApi {
public:
    virtual ~StageSceneApi() = default;

    // An enemy of the type at (x, y) in play-field pixels, given the arguments
    // before its script's initialisation; its object id, or 0 when the type is
    // unknown or the enemy pool is empty.
    virtual int32_t CreateEnemy(double x, double y, NameId type, std::span<const double> arguments) = 0;
    // The stage's one boss made new as an enemy of the type (restarting it when
    // it is active); its id, or 0 when the type is unknown.
    virtual int32_t CreateBoss(double x, double y, NameId type) = 0;
    // Gives the boss these arguments now, that is after its initialisation.
    virtual void SetBossArguments(std::span<const double> arguments) = 0;
    // Every live pool enemy dies with these flags and leaves at once; not the boss.
    virtual void DeleteAllEnemy(bool explode, bool dropItems, bool finalize, bool addScore) = 0;

    // A one-shot effect animation (key "Main" of the graphic) at (x, y), drawn
    // with the look's z, blend, zoom and brightness and turned by angle
    // radians. Nothing happens when no effect sprite is free.
    virtual void PlayEffect(double x, double y, NameId graphic, const ObjectLook& look, double angle) = 0;
    virtual Vec2 GetPlayerPosition() const = 0;

    // The stage's frame counter and its event-jump flag (set by a jump, cleared
    // by the stage's update, which then advances the counter).
    virtual int32_t GetStageFrame() const = 0;
    virtual bool IsEventJump() const = 0;
    // Counter = frame (0..kMaxJumpTarget) and the event-jump flag set.
    virtual void Goto(int32_t frame) = 0;

    // -1: the game ends after this stage.
    virtual void SetNextStage(int32_t stage) = 0;
    virtual void SetClearFlag() = 0;

    // Conversations: data/event/<name>.csv loaded (and started), or a
    // conversation built command by command and then started.
    virtual void StartTalkEvent(const std::string& name) = 0;
    virtual void LoadTalkEvent(const std::string& name) = 0;
    virtual void ResetTalk() = 0;
    // Throws std::invalid_argument, naming the command, for a malformed number.
    // place is the script line that asked.
    virtual void PushTalkCommand(const std::string& keyword, std::span<const std::string> arguments,
                                 const PlaceFunction& place) = 0;
    virtual void AddTalkGoto(int32_t frame) = 0;
    virtual void StartTalk() = 0;

    // data/graph/<file> centred at (x, y) on the stage background's upper layer,
    // fading in, held and fading out over the given frame counts.
    virtual void ShowPicture(const std::string& file, int32_t x, int32_t y, int32_t fadeIn, int32_t hold,
                             int32_t fadeOut) = 0;
};
