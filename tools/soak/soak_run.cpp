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
#include "warm_up.h"
#include "program/startup.h"
#include "scenes/stage_scene.h"
#include "world/stage.h"
#include "world/stage_services.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;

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
    int32_t frame = 0;   // the stage frame it ended on
    int over20ms = 0;    // frames of play that took longer than 20 ms
    int frames = 0;      // frames of play timed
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
    void TimeFrame(Scene::StageScene* scene);
    void Report(const char* when, const ProcessMemory& memory);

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
    int32_t lastFrame_ = -1;  // the stage frame at the last pump, -1 out of play
    WarmUp warmUp_;
    ProcessMemory atEnd_;
};

int SoakRun::Run() {
    const int frames = options_.minutes * kFramesPerMinute;
    auto backend =
        DrivenBackend::Make(options_.window, frames, [this](int pump, uint8_t keys[256]) { OnFrame(pump, keys); });
    backend_ = backend.get();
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
        return 2;
    }
    if (status != 0 || backend_->pumps() < frames) {
        out_ << "[soak] the game stopped after " << backend_->pumps() << " of " << frames << " frames\n";
        return 2;
    }

    out_ << "[soak] games " << tally_.games << ", stages cleared " << tally_.clears << ", out of lives "
         << tally_.outOfLives << ", continues " << tally_.continues << ", lives lost " << tally_.livesLost << "\n";
    for (const auto& [stage, kb] : tally_.peakKbInStage)
        out_ << "[soak] peak resident memory in stage " << stage << ": " << kb << " kB\n";
    for (const auto& [stage, longest] : longestInStage_)
        out_ << "[soak] longest frame of play in stage " << stage << ": " << std::fixed << std::setprecision(1)
             << longest.ms << " ms (ending at stage frame " << longest.frame << "); " << longest.over20ms << " of "
             << longest.frames << " frames over 20 ms\n";
    const std::optional<WarmUp::Baseline> baseline = warmUp_.baseline();
    if (!baseline) {
        out_ << "[soak] growth not measured: game " << warmUp_.lastNewGame()
             << ", the last played, showed a first (a stage not played before, or the first time out of"
                " lives); a longer run measures it once the game is warm\n";
        return 0;
    }
    const int64_t growth = atEnd_.residentKb - baseline->residentKb;
    out_ << "[soak] growth over the last " << std::fixed << std::setprecision(1)
         << static_cast<double>(frames - baseline->pump) / kFramesPerMinute << " minutes, since game "
         << baseline->game << " began (the first game after the last one that showed a first): " << growth
         << " kB (margin " << options_.marginKb << " kB)\n";
    return growth > options_.marginKb ? 1 : 0;
}

void SoakRun::OnFrame(int pump, uint8_t keys[256]) {
    if (pump == 1) kit::SeedRandom(options_.seed);
    auto* scene = dynamic_cast<Scene::StageScene*>(GetObjectStageScene());
    Watch(scene);
    TimeFrame(scene);
    bot::DodgingBot::PressKeys(bot_.Decide(), keys);

    if (pump % kFramesPerMinute == 0 || pump == backend_->closeAfterPumps()) {
        const ProcessMemory memory = ReadProcessMemory();
        if (scene) {
            int64_t& peak = tally_.peakKbInStage[GetPlayStatus().stage];
            peak = std::max(peak, memory.residentKb);
        }
        if (pump == backend_->closeAfterPumps()) {
            atEnd_ = memory;
            Report("end", memory);
        } else {
            Report(("minute " + std::to_string(pump / kFramesPerMinute)).c_str(), memory);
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
    }
    warmUp_.Plays(status.stage);
    const bool clear = scene->state() == Scene::StageScene::kStageClear;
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

void SoakRun::TimeFrame(Scene::StageScene* scene) {
    // The clock of the frames is the game's own, run as fast as it goes, so
    // the wall-clock time from one pump to the next is one frame's work:
    // update, drawing and showing. Only a step of play from one stage frame
    // to the next counts, not a stage's set-up, a menu or a pause.
    const auto now = std::chrono::steady_clock::now();
    const bool playing = scene && scene->state() == Scene::StageScene::kPlay;
    const int32_t frame = playing ? scene->stage().frame : -1;
    if (playing && lastFrame_ >= 0 && frame == lastFrame_ + 1) {
        const double ms = std::chrono::duration<double, std::milli>(now - lastPump_).count();
        LongestFrame& longest = longestInStage_[GetPlayStatus().stage];
        ++longest.frames;
        if (ms > 20) ++longest.over20ms;
        if (ms > longest.ms) {
            longest.ms = ms;
            longest.frame = frame;
        }
    }
    lastFrame_ = frame;
    lastPump_ = now;
}

void SoakRun::Report(const char* when, const ProcessMemory& memory) {
    out_ << "[soak] " << std::left << std::setw(10) << when << " VmRSS " << std::right << std::setw(8)
         << memory.residentKb << " kB  VmHWM " << std::setw(8) << memory.peakResidentKb << " kB";
    if (auto* scene = dynamic_cast<Scene::StageScene*>(GetObjectStageScene())) {
        const PlayStatus& status = GetPlayStatus();
        out_ << "  stage " << status.stage << " frame " << scene->stage().frame << " state " << scene->state()
             << " lives " << status.lives << " score " << status.score;
    }
    out_ << std::endl;
}

}  // namespace

int RunSoak(const SoakOptions& options, std::ostream& out) { return SoakRun(options, out).Run(); }
