#include "e2e/bot_run_fixture.h"

#include "bot/dodging_bot.h"
#include "core/play_status.h"
#include "kit/kit.h"

int BotRunTest::PlayStage(int stage, uint32_t seed, int budget, const Watch& watch) {
    bot::DodgingBot bot(seed);
    kit().logCalls = false;
    kit().closeAfterPumps = budget + 1;
    // Pump p follows update p - 1; the keys it sets are read by update p + 1.
    kit().onPump = [&](int pump) {
        if (pump > 1 && watch(pump - 1, Current())) kit().closeAfterPumps = pump;
        bot::DodgingBot::PressKeys(bot.Decide(), kit().keys);
    };
    GetPlayStatus().stage = stage;
    kit::SeedRandom(seed);
    RunScenes(new Scene::StageScene());
    kit().onPump = nullptr;
    return kit().pumps - 1;
}

void BotRunTest::Reload() {
    Restart();
    LoadGame();
}
