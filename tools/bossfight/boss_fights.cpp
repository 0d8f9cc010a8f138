#include "boss_fights.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>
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
// Far more updates than a game to the third boss takes, at power 0 too: a
// stage still short of its boss by then replays its timeline for ever with a
// watched enemy worn down on each round (StageProgress takes that for
// moving on).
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
    // The stage's boss was not shot down: says why, and ends the run.
    void Fails(const std::string& why);
    // A stage short of its boss, by StageProgress's measure.
    std::string NeverEnded() const;

    const BossFightOptions& options_;
    std::ostream& out_;
    bot::DodgingBot bot_;
    DrivenBackend* backend_ = nullptr;
    int stage_ = 1;
    StageProgress progress_;  // of the stage, until its boss can be hit
    int phase_ = 0;           // the phase running, 0 before the fight
    int phaseStart_ = 0;      // the pump it started at
    // The boss's hit points in the frame before it could be hit (0: no boss
    // then), and once it could, its full hit points: the larger of those and
    // its own at its first frame open to shots, which may have hurt it already.
    int32_t hpBeforeFight_ = 0;
    int32_t fullHp_ = 0;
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
    if (RunProgram(steps) != 0 || (backend_->pumps() < kBudget && !done_)) {
        out_ << "the game stopped after " << backend_->pumps() << " updates\n";
        return kFightsCouldNotRun;
    }
    if (!done_ && phase_ == 0) {
        Fails(NeverEnded() + " (the run stopped after " + std::to_string(kBudget) + " updates)");
    } else if (!done_) {
        EndPhase(kBudget, false);
        failed_ = true;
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
    if (scene.state() == Scene::StageScene::kStageClear) {
        // Once its boss falls the run goes on to the next stage: a clear seen
        // here came while the boss lived, or with none.
        if (phase_ == 0) {
            Fails("cleared with no boss that could be hit");
        } else {
            Fails("cleared with its boss not shot down (" + std::to_string(scene.stage().GetBoss().GetHP()) + " of " +
                  std::to_string(fullHp_) + " HP)");
        }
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
            fullHp_ = std::max(hpBeforeFight_, boss.GetHP());
            return;
        }
        hpBeforeFight_ = alive ? boss.GetHP() : 0;
        progress_.Plays(scene);
        if (progress_.stillFrames() >= options_.stillLimitFrames) Fails(NeverEnded());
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
    hpBeforeFight_ = 0;
    progress_.StageStarts();
    scene.GoToStage(stage_);
}

void BossFights::EndPhase(int pump, bool finished) {
    out_ << "stage " << stage_ << " phase " << phase_ << " frames " << pump - phaseStart_
         << (finished ? "" : " unfinished") << std::endl;
}

void BossFights::Fails(const std::string& why) {
    out_ << "stage " << stage_ << ": " << why << std::endl;
    failed_ = done_ = true;
}

std::string BossFights::NeverEnded() const {
    std::ostringstream text;
    text << "never ended: its timeline reached no new line for " << std::fixed << std::setprecision(1)
         << static_cast<double>(progress_.timelineStillFrames()) / (60 * 60) << " minutes and no boss could be hit";
    return text.str();
}

}  // namespace

int RunBossFights(const BossFightOptions& options, std::ostream& out) { return BossFights(options, out).Run(); }
