#include "soak_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "bot/dodging_bot.h"
#include "core/play_status.h"
#include "driven_backend.h"
#include "kit/kit.h"
#include "process_memory.h"
#include "program/startup.h"
#include "scenes/stage_scene.h"
#include "stage_progress.h"
#include "warm_up.h"
#include "world/stage.h"
#include "world/stage_services.h"

namespace {

// What the bot has been through so far.
struct Tally {
    int games = 0;
    int clears = 0;
    int continues = 0;
    int outOfLives = 0;  // the continue offers and the game overs without one
    int livesLost = 0;
    std::map<int, int64_t> peakKbInStage;
};

// The longest wall-clock time between two frames of play in one stage.
struct LongestFrame {
    double ms = 0;
    uint32_t frame = 0;  // the stage frame it ended on
    int over20ms = 0;    // frames of play that took longer than 20 ms
    int frames = 0;      // frames of play timed
};

// Where a stage stood still, for the longest such stretch and for the one
// that stopped the run.
struct Stillness {
    int64_t frames = 0;  // of play
    int stage = 0;
    uint32_t frame = 0;  // the timeline's counter
    std::optional<uint32_t> lastLine;  // the frame of its last line, if it has any
};

class SoakRun {
public:
    SoakRun(const SoakOptions& options, std::ostream& out)
        : options_(options),
          out_(out),
          bot_(options.seed, {options.lapsesPerMille / 1000.0, options.giveUpPercent / 100.0}) {}

    int Run();

private:
    void OnFrame(int pump, uint8_t keys[256]);
    void Watch(Scene::StageScene* scene);
    // Times the step of play that ends at this pump, if it is one.
    void TimeFrame(Scene::StageScene* scene, bool stepOfPlay);
    // Whether the stage still moves on; stops the run at this pump when it has stood still too long.
    void WatchProgress(Scene::StageScene& scene, int pump);
    void Report(const char* when, const ProcessMemory& memory);
    void ReportTally();

    const SoakOptions& options_;
    std::ostream& out_;
    bot::DodgingBot bot_;
    DrivenBackend* backend_ = nullptr;
    Tally tally_;
    bool inStage_ = false;
    bool inClear_ = false;
    bool gameOver_ = false;
    int32_t lives_ = 0;
    int32_t continuesUsed_ = 0;
    std::map<int, LongestFrame> longestInStage_;
    std::chrono::steady_clock::time_point lastPump_;
    bool inPlayAtLastPump_ = false;
    WarmUp warmUp_;
    ProcessMemory atEnd_;
    StageProgress progress_;
    int progressStage_ = 0;  // the stage progress_ watches
    Stillness longestStill_;
    std::optional<Stillness> neverEnds_;  // the stage that stopped the run
};

int SoakRun::Run() {
    const int frames = options_.frames;
    auto backend =
        DrivenBackend::Make(options_.window, frames, [this](int pump, uint8_t keys[256]) { OnFrame(pump, keys); });
    backend_ = backend.get();
    backend_->EndOnDataError(kSoakDataError, [this](const std::string& message) {
        ReportTally();
        out_ << "[soak] the game stopped on a data error after " << backend_->pumps() << " of " << options_.frames
             << " frames: " << message << std::endl;
    });
    kit::InstallBackend(std::move(backend));
    setenv("ORVENNA_SCREEN", "window", 1);

    Report("start", ReadProcessMemory());
    StartupSteps steps = DefaultStartupSteps();
    const std::string timeline = "data/stage/stage" + std::to_string(options_.stage) + ".csv";
    bool noSuchStage = false;
    if (options_.stage > 0) {
        const int first = options_.stage;
        steps.makeFirstScene = [first, &timeline, &noSuchStage]() -> Scene::BaseScene* {
            // Looked for once the game's data is open, archives and all. A
            // stage without a timeline would play nothing, for as long as asked.
            if (kit::FileSize(timeline) < 0) {
                noSuchStage = true;
                return nullptr;
            }
            GetPlayStatus().stage = first;
            return new Scene::StageScene();
        };
    }
    const int status = RunProgram(steps);
    if (noSuchStage) {
        out_ << "[soak] there is no stage " << options_.stage << ": the game has no " << timeline << "\n";
        return kSoakCouldNotRun;
    }
    if (neverEnds_) {
        ReportTally();
        out_ << "[soak] stage " << neverEnds_->stage << " never ends: for " << neverEnds_->frames
             << " frames of play (" << std::fixed << std::setprecision(1)
             << static_cast<double>(neverEnds_->frames) / kSoakFramesPerMinute
             << " minutes) its timeline reached no line it had not reached before (its counter at "
             << neverEnds_->frame << ", ";
        if (neverEnds_->lastLine) {
            out_ << "its last line at " << *neverEnds_->lastLine;
        } else {
            out_ << "no lines at all";
        }
        out_ << ") and neither its boss nor an enemy its stage watches, there since it last reached new ground, lost "
                "hit points; the run stopped there, after "
             << backend_->pumps() << " of " << frames << " frames (--still-minutes allows a longer still phase)\n";
        return kSoakNeverEnds;
    }
    if (status != 0 || backend_->pumps() < frames) {
        out_ << "[soak] the game stopped after " << backend_->pumps() << " of " << frames << " frames\n";
        return kSoakCouldNotRun;
    }

    ReportTally();
    const std::optional<WarmUp::Baseline> baseline = warmUp_.baseline();
    if (!baseline) {
        out_ << "[soak] growth not measured: game " << warmUp_.lastNewGame()
             << ", the last played, showed a first (a stage not played before, or the first time out of"
                " lives); a longer run measures it once the game is warm\n";
        return kSoakSteady;
    }
    const int64_t growth = atEnd_.residentKb - baseline->residentKb;
    out_ << "[soak] growth over the last " << std::fixed << std::setprecision(1)
         << static_cast<double>(frames - baseline->pump) / kSoakFramesPerMinute << " minutes, since game "
         << baseline->game << " began (the first game after the last one that showed a first): " << growth
         << " kB (margin " << options_.marginKb << " kB)\n";
    return growth > options_.marginKb ? kSoakGrew : kSoakSteady;
}

void SoakRun::ReportTally() {
    out_ << "[soak] games " << tally_.games << ", stages cleared " << tally_.clears << ", out of lives "
         << tally_.outOfLives << ", continues " << tally_.continues << ", lives lost " << tally_.livesLost << "\n";
    for (const auto& [stage, kb] : tally_.peakKbInStage)
        out_ << "[soak] peak resident memory in stage " << stage << ": " << kb << " kB\n";
    for (const auto& [stage, longest] : longestInStage_)
        out_ << "[soak] longest frame of play in stage " << stage << ": " << std::fixed << std::setprecision(1)
             << longest.ms << " ms (ending at stage frame " << longest.frame << "); " << longest.over20ms << " of "
             << longest.frames << " frames over 20 ms\n";
    if (longestStill_.frames > 0)
        out_ << "[soak] longest stretch without moving on: " << longestStill_.frames << " frames of play, in stage "
             << longestStill_.stage << " at timeline frame " << longestStill_.frame << " (a stage fails the run at "
             << options_.stillLimitFrames << ")\n";
}

void SoakRun::OnFrame(int pump, uint8_t keys[256]) {
    if (pump == 1) kit::SeedRandom(options_.seed);
    auto* scene = dynamic_cast<Scene::StageScene*>(GetObjectStageScene());
    Watch(scene);
    // A frame of play: the stage in play and its world updated (not a menu,
    // the stage-clear screen, or the fade out of the stage). A step from one
    // to the next is one update of play.
    const bool inPlay = scene && scene->state() == Scene::StageScene::kPlay && !scene->IsLocked();
    const bool stepOfPlay = inPlay && inPlayAtLastPump_;
    inPlayAtLastPump_ = inPlay;
    TimeFrame(scene, stepOfPlay);
    if (stepOfPlay) WatchProgress(*scene, pump);
    bot::DodgingBot::PressKeys(bot_.Decide(), keys);

    if (pump % kSoakFramesPerMinute == 0 || pump == backend_->closeAfterPumps()) {
        const ProcessMemory memory = ReadProcessMemory();
        if (scene) {
            int64_t& peak = tally_.peakKbInStage[GetPlayStatus().stage];
            peak = std::max(peak, memory.residentKb);
        }
        if (pump == backend_->closeAfterPumps()) {
            atEnd_ = memory;
            Report("end", memory);
        } else {
            Report(("minute " + std::to_string(pump / kSoakFramesPerMinute)).c_str(), memory);
        }
    } else if (scene && pump % 60 == 0) {
        int64_t& peak = tally_.peakKbInStage[GetPlayStatus().stage];
        peak = std::max(peak, ReadProcessMemory().residentKb);
    }
}

void SoakRun::Watch(Scene::StageScene* scene) {
    const PlayStatus& status = GetPlayStatus();
    if (!scene) {
        inStage_ = false;
        return;
    }
    if (!inStage_) {
        // The stage scene lasts a whole game, through its stages.
        ++tally_.games;
        const ProcessMemory memory = ReadProcessMemory();
        warmUp_.GameStarts(backend_->pumps(), memory.residentKb);
        Report(("game " + std::to_string(tally_.games)).c_str(), memory);
        inStage_ = true;
        lives_ = status.lives;
        continuesUsed_ = status.continuesUsed;
        progress_.StageStarts();
        progressStage_ = status.stage;
    }
    // A stage begins again after its clear (the next one, or the same one
    // again), and after the pause menu's confirmed restart.
    const int32_t state = scene->state();
    if (status.stage != progressStage_ || state == Scene::StageScene::kStageClear ||
        state == Scene::StageScene::kConfirm) {
        progress_.StageStarts();
        progressStage_ = status.stage;
    }
    warmUp_.Plays(status.stage);
    const bool clear = state == Scene::StageScene::kStageClear;
    if (clear && !inClear_) ++tally_.clears;
    inClear_ = clear;
    if (scene->gameOver() && !gameOver_) {
        ++tally_.outOfLives;
        warmUp_.RunsOutOfLives();
    }
    gameOver_ = scene->gameOver();
    if (status.continuesUsed > continuesUsed_)
        ++tally_.continues;
    else if (status.lives < lives_)
        tally_.livesLost += lives_ - status.lives;
    lives_ = status.lives;
    continuesUsed_ = status.continuesUsed;
}

void SoakRun::TimeFrame(Scene::StageScene* scene, bool stepOfPlay) {
    // The clock of the frames is the game's own, run as fast as it goes, so
    // the wall-clock time from one pump to the next is one frame's work:
    // update, drawing and showing. Only a step of play counts, not a stage's
    // set-up, a menu or a pause.
    const auto now = std::chrono::steady_clock::now();
    if (scene && stepOfPlay) {
        const double ms = std::chrono::duration<double, std::milli>(now - lastPump_).count();
        LongestFrame& longest = longestInStage_[GetPlayStatus().stage];
        ++longest.frames;
        if (ms > 20) ++longest.over20ms;
        if (ms > longest.ms) {
            longest.ms = ms;
            longest.frame = static_cast<uint32_t>(scene->stage().frame);
        }
    }
    lastPump_ = now;
}

void SoakRun::WatchProgress(Scene::StageScene& scene, int pump) {
    progress_.Plays(scene);
    const Stillness still{progress_.stillFrames(), GetPlayStatus().stage, progress_.frame(), progress_.lastLine()};
    if (still.frames > longestStill_.frames) longestStill_ = still;
    if (still.frames < options_.stillLimitFrames || neverEnds_) return;
    neverEnds_ = still;
    backend_->CloseAfter(pump);
}

void SoakRun::Report(const char* when, const ProcessMemory& memory) {
    out_ << "[soak] " << std::left << std::setw(10) << when << " VmRSS " << std::right << std::setw(8)
         << memory.residentKb << " kB  VmHWM " << std::setw(8) << memory.peakResidentKb << " kB";
    if (auto* scene = dynamic_cast<Scene::StageScene*>(GetObjectStageScene())) {
        const PlayStatus& status = GetPlayStatus();
        out_ << "  stage " << status.stage << " frame " << static_cast<uint32_t>(scene->stage().frame) << " state "
             << scene->state() << " lives " << status.lives << " score " << status.score;
    }
    out_ << std::endl;
}

}  // namespace

int RunSoak(const SoakOptions& options, std::ostream& out) { return SoakRun(options, out).Run(); }
