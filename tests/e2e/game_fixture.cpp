#include "e2e/game_fixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/input.h"
#include "core/play_status.h"
#include "core/script_call_limit.h"
#include "core/script_host.h"
#include "core/sound.h"
#include "display/graphic_definitions.h"
#include "display/shared_resources.h"
#include "script/enemy_definitions.h"
#include "world/controlee_stack.h"
#include "world/object_registry.h"
#include "world/stage_services.h"

namespace fs = std::filesystem;

namespace {

constexpr char kScreenVariable[] = "ORVENNA_SCREEN";
// Far longer than any one frame takes, even a stage's loading under the
// sanitizers: past it the program is stuck, and waiting on would hang the run.
constexpr auto kTurnLimit = std::chrono::minutes(2);
// After the window closes the program ends within a few looks.
constexpr int kCloseLooks = 100;

// Each screen loads a picture that no other screen loads, and releases it
// when it ends; the stage is known by its services.
struct ScreenPicture {
    Screen screen;
    const char* path;
};
constexpr ScreenPicture kScreenPictures[] = {
    {Screen::kTitle, "data/graph/title/title-back-with-plate.png"},
    {Screen::kGameStart, "data/graph/title_gamestart.png"},
    {Screen::kConfig, "data/graph/title_config.png"},
    {Screen::kGameOver, "data/graph/gameover.png"},
};

}  // namespace

void PrintTo(Screen screen, std::ostream* out) {
    constexpr const char* kNames[] = {"none", "title", "game start", "stage", "game over", "config"};
    *out << kNames[static_cast<int>(screen)];
}

void GameTest::SetUp() {
    // The screen question is asked and answered (window mode) in every run.
    if (const char* value = std::getenv(kScreenVariable)) screenVariable_ = value;
    unsetenv(kScreenVariable);
    fs::create_directory_symlink(fs::path(ORVENNA_SOURCE_DIR) / "data", "data");
    fs::create_directory_symlink(fs::path(ORVENNA_SOURCE_DIR) / "bgm", "bgm");
}

void GameTest::TearDown() {
    // The hook often holds the test's locals by reference, and they are gone
    // when an assertion has ended the test early: the looks that close the
    // program run without it.
    everyLook = nullptr;
    Join();
    ResetGameState();
    if (screenVariable_) setenv(kScreenVariable, screenVariable_->c_str(), 1);
}

void GameTest::ResetGameState() {
    // What a run leaves behind in the program's globals, each put back as a
    // fresh process has it.
    CloseScriptState();
    ClearEnemyDefinitions();
    GraphicRegistry::Instance().Clear();
    GraphicImageCache::Instance().Clear();
    ForgetSharedResources();
    ObjectRegistry::ResetForTests();
    ClearControleeStack();
    SetScriptCallTimeLimit(0);
    ResetInput();
    GetSoundVolumes() = SoundVolumes();
    GetPlayStatus() = PlayStatus();
}

void GameTest::Launch(const StartupSteps& steps) {
    Join();
    ResetGameState();
    kit_ = &kit::headless::Install();
    kit_->answers.push_back(kit::BoxAnswer::No);
    traced_ = 0;
    soundFiles_.clear();
    ended_ = false;
    exitCode_.reset();
    kit_->onPump = [this](int) {
        std::unique_lock lock(mutex_);
        programsTurn_ = false;
        turn_.notify_all();
        turn_.wait(lock, [this] { return programsTurn_; });
    };
    std::unique_lock lock(mutex_);
    programsTurn_ = true;
    program_ = std::thread([this, steps] {
        const int code = RunProgram(steps);
        std::lock_guard done(mutex_);
        exitCode_ = code;
        ended_ = true;
        programsTurn_ = false;
        turn_.notify_all();
    });
    WaitForTurn(lock);
    lock.unlock();
    Trace();
}

void GameTest::WaitForTurn(std::unique_lock<std::mutex>& lock) {
    if (!turn_.wait_for(lock, kTurnLimit, [this] { return !programsTurn_; })) {
        std::fprintf(stderr, "the program has not looked at its window for minutes (after look %d)\n", look());
        std::abort();
    }
}

bool GameTest::Step() {
    {
        std::unique_lock lock(mutex_);
        if (ended_) return false;
        programsTurn_ = true;
        turn_.notify_all();
        WaitForTurn(lock);
    }
    Trace();
    if (ended_) return false;
    if (everyLook) everyLook();
    return true;
}

void GameTest::Steps(int n) {
    for (int i = 0; i < n && Step(); ++i) {
    }
}

bool GameTest::RunUntil(const std::function<bool()>& condition, int maxLooks) {
    for (int i = 0; i < maxLooks; ++i) {
        if (!Step()) return false;
        if (condition()) return true;
    }
    return false;
}

bool GameTest::RunUntilScreen(Screen screen, int maxLooks) {
    return RunUntil([this, screen] { return CurrentScreen() == screen; }, maxLooks);
}

void GameTest::Tap(int key) {
    // Input set at a look is read by the frame after it.
    kit_->keys[key] = 1;
    Step();
    kit_->keys[key] = 0;
    Step();
}

void GameTest::CloseWindow() {
    kit_->closeAfterPumps = kit_->pumps + 1;
    for (int i = 0; Step(); ++i) {
        if (i == kCloseLooks) {
            std::fprintf(stderr, "the program did not end after its window closed\n");
            std::abort();
        }
    }
    Join();
}

bool GameTest::WaitForExit(int maxLooks) {
    for (int i = 0; i <= maxLooks; ++i) {
        if (!Step()) {
            Join();
            return true;
        }
    }
    return false;
}

void GameTest::Join() {
    if (!program_.joinable()) return;
    if (!ended_) {
        CloseWindow();
        return;
    }
    program_.join();
    kit_->onPump = nullptr;
}

void GameTest::Trace() {
    const auto& calls = kit_->calls;
    for (; traced_ < calls.size(); ++traced_) {
        const kit::headless::Call& call = calls[traced_];
        if (call.op == "LoadSound") {
            soundFiles_[static_cast<int>(call.args[0])] = call.text;
        } else if (call.op == "PlaySound" && call.args[2] != 0) {
            const auto it = soundFiles_.find(static_cast<int>(call.args[0]));
            if (it == soundFiles_.end()) continue;
            const std::string file = fs::path(it->second).filename().string();
            if (it->second.rfind("bgm/", 0) == 0) {
                bgmStarts.push_back(file);
            } else {
                effects.push_back({look(), file});
            }
        }
    }
    const Screen now = CurrentScreen();
    if (now != Screen::kNone && (screens.empty() || screens.back() != now)) screens.push_back(now);
}

Screen GameTest::CurrentScreen() const {
    if (GetObjectStageScene()) return Screen::kStage;
    for (const auto& [handle, image] : kit_->images())
        for (const ScreenPicture& picture : kScreenPictures)
            if (image.path == picture.path) return picture.screen;
    return Screen::kNone;
}

std::string GameTest::PlayingBGM() const {
    for (const auto& [handle, sound] : kit_->sounds())
        if (sound.playing && sound.path.rfind("bgm/", 0) == 0) return fs::path(sound.path).filename().string();
    return "";
}

std::vector<std::string> GameTest::EffectsSince(int since) const {
    std::vector<std::string> out;
    for (const Sound& sound : effects)
        if (sound.look >= since) out.push_back(sound.file);
    return out;
}
