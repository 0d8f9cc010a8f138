#include "boss_fights.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "bot/dodging_bot.h"
#include "core/input.h"
#include "kit/kit.h"
#include "program/startup.h"
#include "scenes/stage_scene.h"
#include "soak/driven_backend.h"
#include "soak/stage_progress.h"
#include "world/object_player.h"
#include "world/stage.h"
#include "world/stage_services.h"

namespace {

constexpr int kStages = 3;
// Far more updates than a game to the third boss takes, at power 0 too.
constexpr int kBudget = 60 * 60 * 120;
// A phase still running after this many updates is reported unfinished.
constexpr int kPhaseLimit = 60 * 300;

class BossFights {
public:
    BossFights(const BossFightOptions& options, std::ostream& out)
        : options_(options), out_(out), bot_(options.seed) {}

    int Run();

private:
    void OnFrame(int pump, uint8_t keys[256]);
    void Track(Scene::StageScene& scene, int pump);
    void EndPhase(int pump, bool finished);
    void NoBossFight(const std::string& why);

    const BossFightOptions& options_;
    std::ostream& out_;
    bot::DodgingBot bot_;
    DrivenBackend* backend_ = nullptr;
    int stage_ = 1;
    StageProgress progress_;  // of the stage, until its boss can be hit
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
    backend_->EndOnDataError(kFightsDataError, [this](const std::string& message) {
        out_ << "the game stopped on a data error in stage " << stage_ << ": " << message << std::endl;
    });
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
        out_ << "the game stopped after " << backend_->pumps() << " updates\n";
        return kFightsCouldNotRun;
    }
    return failed_ ? kABossStood : kEveryBossFell;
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
    if (scene.state() == Scene::StageScene::kStageClear && phase_ == 0) {
        NoBossFight("the stage was cleared");
        return;
    }
    if (scene.state() != Scene::StageScene::kPlay || scene.IsLocked()) return;
    GetPlayStatus().power = options_.power;
    FrameCounter& invincible = scene.stage().GetPlayer().GetSecondTimer();
    invincible.SetMax(1 << 30);
    invincible.Reset();
    Stage& stage = scene.stage();
    const Object_Boss& boss = stage.GetBoss();
    const bool alive = stage.bossActive && !boss.IsDead();
    if (phase_ == 0) {
        if (alive && boss.GetHitRadius() > 0) {
            phase_ = 1;
            phaseStart_ = pump;
            thresholdsLeft_ = boss.GetHPThresholds().size();
            return;
        }
        progress_.Plays(scene);
        if (progress_.stillFrames() >= kStageStillLimitFrames)
            NoBossFight("for " + std::to_string(kStageStillLimitFrames / (60 * 60)) +
                        " minutes of play the stage's timeline reached no line it had not reached before and "
                        "nothing lost hit points,");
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
    progress_.StageStarts();
    scene.GoToStage(stage_);
}

void BossFights::EndPhase(int pump, bool finished) {
    out_ << "stage " << stage_ << " phase " << phase_ << " frames " << pump - phaseStart_
         << (finished ? "" : " unfinished") << std::endl;
}

void BossFights::NoBossFight(const std::string& why) {
    out_ << "stage " << stage_ << " no boss fight: " << why << " with no boss that could be hit" << std::endl;
    failed_ = done_ = true;
}

}  // namespace

int RunBossFights(const BossFightOptions& options, std::ostream& out) { return BossFights(options, out).Run(); }
