// A stage of the game's own data played in the real stage scene by the seeded
// dodging bot, from a fresh game state, without the call log (a whole stage
// would fill it with millions of calls).
#pragma once

#include <cstdint>
#include <functional>

#include "scenes/stage_scene_fixture.h"

class BotRunTest : public StageSceneTest {
protected:
    // Runs after each update with its number and the running stage scene (null
    // once the stage scene has ended); true ends the run there.
    using Watch = std::function<bool(int update, Scene::StageScene* scene)>;

    // Seeds the game's random numbers and the bot with seed, starts the stage
    // scene at stage with a new game, and runs it until watch says so, the
    // scenes end or budget updates have run; returns the updates run.
    int PlayStage(int stage, uint32_t seed, int budget, const Watch& watch);
    // A new kit and a fresh game and script state, as at a program start.
    void Reload();
};
