// orvenna_bossfight: how long each phase of each boss lasts under fire. The
// dodging bot plays the three boss fights in one game, at one power (full
// power unless told otherwise, held there every frame) with Shot held and no
// bombs, on the headless kit as fast as it goes; the ship cannot be hit (its
// invincibility is renewed every frame), so every phase is fought to its end.
// For each phase it prints the frames from its start (the first frame the
// boss can be hit, then each crossing of a threshold) to its end. Run it from
// a folder holding data/ (tools/bossfight.sh does).
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "bot/dodging_bot.h"
#include "core/input.h"
#include "core/play_status.h"
#include "kit/kit.h"
#include "program/startup.h"
#include "scenes/stage_scene.h"
#include "soak/driven_backend.h"
#include "soak/number_flag.h"
#include "world/object_player.h"
#include "world/stage.h"
#include "world/stage_services.h"

namespace {

constexpr int kStages = 3;
// A whole game's worth of updates: far more than three bosses need.
constexpr int kBudget = 200000;
// A phase still running after this many updates is reported unfinished.
constexpr int kPhaseLimit = 60 * 300;

struct Options {
    int ship = 0;
    int weapon = 0;
    int difficulty = 0;
    uint32_t seed = 1;
    // Players reach the bosses with far less than full power.
    int power = kMaxPower;
    // On the real SDL window (under Xvfb, say), at the game's own pace, to look at the fights.
    bool window = false;
};

// The frame of a stage's last talk before its boss: the last EventTalk line
// above the SpawnBoss line of its timeline; -1 when it has none.
int32_t BossTalkFrame(int stage) {
    std::ifstream timeline("data/stage/stage" + std::to_string(stage) + ".csv");
    int32_t talk = -1;
    for (std::string line; std::getline(timeline, line);) {
        if (line.find(",CALL,SpawnBoss,") != std::string::npos) return talk;
        if (line.find(",CALL,EventTalk,") != std::string::npos) talk = std::stoi(line);
    }
    return -1;
}

class BossFights {
public:
    explicit BossFights(const Options& options) : options_(options), bot_(options.seed) {}

    // Runs the game; 0 when every boss fell, 1 when one did not, 2 when the game could not run.
    int Run();

private:
    void OnFrame(int pump, uint8_t keys[256]);
    void Track(Scene::StageScene& scene, int pump);
    void EndPhase(int pump, bool finished);

    const Options& options_;
    bot::DodgingBot bot_;
    DrivenBackend* backend_ = nullptr;
    int stage_ = 1;
    int sentAt_ = -1;         // the pump at which the timeline was sent to the boss talk
    int phase_ = 0;           // the phase running, 0 before the fight
    int phaseStart_ = 0;      // the pump it started at
    size_t thresholdsLeft_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

int BossFights::Run() {
    auto backend =
        DrivenBackend::Make(options_.window, kBudget, [this](int pump, uint8_t keys[256]) { OnFrame(pump, keys); });
    backend_ = backend.get();
    if (options_.window) backend_->KeepRealTime();
    kit::InstallBackend(std::move(backend));
    setenv("ORVENNA_SCREEN", "window", 1);

    PlayStatus& status = GetPlayStatus();
    status.player = options_.ship;
    status.weapon = options_.weapon;
    status.difficulty = options_.difficulty;
    StartupSteps steps = DefaultStartupSteps();
    steps.makeFirstScene = []() -> Scene::BaseScene* {
        GetPlayStatus().stage = 1;
        return new Scene::StageScene();
    };
    if (RunProgram(steps) != 0 || !done_) {
        std::cout << "the game stopped after " << backend_->pumps() << " updates\n";
        return 2;
    }
    return failed_ ? 1 : 0;
}

void BossFights::OnFrame(int pump, uint8_t keys[256]) {
    if (pump == 1) kit::SeedRandom(options_.seed);
    auto* scene = dynamic_cast<Scene::StageScene*>(GetObjectStageScene());
    if (scene && !done_) Track(*scene, pump);
    if (done_) backend_->CloseAfter(pump);
    bot::Buttons buttons = bot_.Decide();
    buttons &= ~(bot::Buttons{1} << kButtonBomb);
    bot::DodgingBot::PressKeys(buttons, keys);
}

void BossFights::Track(Scene::StageScene& scene, int pump) {
    if (scene.state() != Scene::StageScene::kPlay) return;
    GetPlayStatus().power = options_.power;
    FrameCounter& invincible = scene.stage().GetPlayer().GetSecondTimer();
    invincible.SetMax(1 << 30);
    invincible.Reset();
    if (sentAt_ < 0) {
        // Past the stage's start, straight to the talk before its boss.
        if (scene.stage().frame < 2) return;
        scene.Goto(BossTalkFrame(stage_) - 1);
        sentAt_ = pump;
        return;
    }
    Stage& stage = scene.stage();
    const Object_Boss& boss = stage.GetBoss();
    const bool alive = stage.bossActive && !boss.IsDead();
    if (phase_ == 0) {
        if (!alive || boss.GetHitRadius() <= 0) {
            if (pump - sentAt_ > kPhaseLimit) {
                std::cout << "stage " << stage_ << " no boss fight\n";
                failed_ = done_ = true;
            }
            return;
        }
        phase_ = 1;
        phaseStart_ = pump;
        thresholdsLeft_ = boss.GetHPThresholds().size();
        return;
    }
    if (!alive) {
        EndPhase(pump, true);
    } else if (boss.GetHPThresholds().size() < thresholdsLeft_) {
        thresholdsLeft_ = boss.GetHPThresholds().size();
        EndPhase(pump, true);
        ++phase_;
        phaseStart_ = pump;
        return;
    } else if (pump - phaseStart_ > kPhaseLimit) {
        EndPhase(pump, false);
        failed_ = true;
    } else {
        return;
    }
    // The fight is over: on to the next stage's boss, or the end.
    if (stage_ == kStages || failed_) {
        done_ = true;
        return;
    }
    ++stage_;
    phase_ = 0;
    sentAt_ = -1;
    scene.GoToStage(stage_);
}

void BossFights::EndPhase(int pump, bool finished) {
    std::cout << "stage " << stage_ << " phase " << phase_ << " frames " << pump - phaseStart_
              << (finished ? "" : " unfinished") << std::endl;
}

void Usage() {
    std::cerr << "usage: orvenna_bossfight [--ship N] [--weapon N] [--difficulty N] [--seed N] [--power N] [--window]\n"
                 "  --ship N        0 Vireth, 1 Mikoto (default 0)\n"
                 "  --weapon N      0 Shield, 1 Laser (Vireth); 2 Galm, 3 El, 4 Kongou (Mikoto) (default 0)\n"
                 "  --difficulty N  0 Easy, 1 Normal, 2 Zavrel (default 0)\n"
                 "  --seed N        the seed of the game's random numbers and of the bot (default 1)\n"
                 "  --power N       the power the ship holds all along, 0 to 250 (default 250)\n"
                 "  --window        fight in a real SDL window at 60 updates a second (run under xvfb-run\n"
                 "                  where there is no display)\n";
}

}  // namespace

int main(int argc, char** argv) {
    // As the game itself runs.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    Options options;
    for (int i = 1; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--window") {
            options.window = true;
            --i;
            continue;
        }
        long value = 0;
        if (i + 1 >= argc || !ReadNumberFlag(argv[i + 1], 0, 0xffffffffL, &value)) {
            Usage();
            return 2;
        }
        if (flag == "--ship" && value <= 1) {
            options.ship = static_cast<int>(value);
        } else if (flag == "--weapon" && value <= 4) {
            options.weapon = static_cast<int>(value);
        } else if (flag == "--difficulty" && value <= 2) {
            options.difficulty = static_cast<int>(value);
        } else if (flag == "--power" && value <= kMaxPower) {
            options.power = static_cast<int>(value);
        } else if (flag == "--seed") {
            options.seed = static_cast<uint32_t>(value);
        } else {
            Usage();
            return 2;
        }
    }
    if ((options.ship == 0) != (options.weapon <= 1)) {
        std::cerr << "Vireth flies with weapons 0 and 1, Mikoto with 2, 3 and 4\n";
        return 2;
    }
    return BossFights(options).Run();
}
