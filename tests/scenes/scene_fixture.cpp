/*
 * Implements the scene test base. SetUp links the game's data and bgm folders into the working
 * folder, then starts input, sound and the setting tables on the headless kit. Run replays a
 * per-update key and pad script through the kit's pump hook, and each pump puts a numbered Pump
 * mark into the call log. The queries split the log at these marks to find what a given frame
 * loaded, drew and played.
 */
#include "scenes/scene_fixture.h"

#include <algorithm>
#include <filesystem>

#include "core/input.h"
#include "core/play_status.h"
#include "core/setting_tables.h"
#include "core/sound.h"
#include "display/shared_resources.h"
#include "script/common_module.h"

namespace fs = std::filesystem;

namespace {

constexpr char kPumpMark[] = "Pump";

}  // namespace

void SceneTest::SetUp() {
    HeadlessTest::SetUp();
    using namespace CommonModule;
    // Saved before any test can run a stage start that changes them; TearDown writes them back.
    globals_ = {g_easy, g_normal, g_zavrel, g_diffIndex, g_player, g_weapon};
    // The link names are relative, so the links appear in the current working folder and the
    // game's relative paths reach the source tree.
    fs::create_directory_symlink(fs::path(ORVENNA_SOURCE_DIR) / "data", "data");
    fs::create_directory_symlink(fs::path(ORVENNA_SOURCE_DIR) / "bgm", "bgm");
    PrepareGame();
}

void SceneTest::Restart() {
    // The settings files an earlier row saved would be read back.
    fs::remove("keyconfig.dat");
    fs::remove("setting.dat");
    ResetInput();
    // The old kit is ended and a new one started before the game is prepared again.
    kit::End();
    HeadlessTest::SetUp();
    PrepareGame();
}

void SceneTest::PrepareGame() {
    keysByUpdate_.clear();
    padByUpdate_.clear();
    afterUpdate = nullptr;
    ForgetSharedResources();
    ResetInput();
    InitInput();
    // Output from sound and setting table start-up is captured and dropped.
    testing::internal::CaptureStderr();
    InitSound();
    LoadAllSettingTables();
    testing::internal::GetCapturedStderr();
    // A default play status, so each run starts from the same state.
    GetPlayStatus() = PlayStatus();
}

void SceneTest::TearDown() {
    ResetInput();
    using namespace CommonModule;
    g_easy = globals_.easy;
    g_normal = globals_.normal;
    g_zavrel = globals_.zavrel;
    g_diffIndex = globals_.diffIndex;
    g_player = globals_.player;
    g_weapon = globals_.weapon;
    HeadlessTest::TearDown();
}

void SceneTest::Hold(int key, int from, int to) {
    // Ranges that overlap list the key twice for those updates, which only sets the same 1 twice.
    for (int u = from; u <= to; ++u) keysByUpdate_[u].push_back(key);
}

void SceneTest::HoldPad(uint32_t mask, int from, int to) {
    for (int u = from; u <= to; ++u) padByUpdate_[u] |= mask;
}

int SceneTest::Run(Scene::BaseScene* first, int maxPumps) {
    // Input polled in frame u is what update u reads; frame u polls before
    // its pump, so pump u - 1 sets it.
    auto applyInput = [this](int update) {
        // Every key is cleared first, so a key is down only in the updates its script lists.
        std::fill_n(kit().keys, 256, 0);
        if (auto it = keysByUpdate_.find(update); it != keysByUpdate_.end())
            for (int key : it->second) kit().keys[key] = 1;
        auto pad = padByUpdate_.find(update);
        kit().pad = pad == padByUpdate_.end() ? 0 : pad->second;
    };
    kit().calls.clear();
    kit().closeAfterPumps = maxPumps + 1;
    kit().onPump = [this, applyInput](int pump) {
        // The numbered mark is logged before the hook's own calls, so FrameAfter and UpdateOfLoad
        // can split the log at it.
        kit().Mark(kPumpMark, {double(pump)});
        // Pump p follows update p - 1, so afterUpdate(0) runs at the first pump, right after the
        // scene started.
        if (afterUpdate) afterUpdate(pump - 1);
        // Sets the keys the next frame polls, which update pump + 1 reads.
        applyInput(pump + 1);
    };
    // Update 1 reads the input set here, before any pump.
    applyInput(1);
    RunScenes(first);
    kit().onPump = nullptr;
    return kit().pumps;
}

std::vector<kit::headless::Call> SceneTest::FrameAfter(int update) const {
    std::vector<kit::headless::Call> out;
    int marks = 0;
    for (const auto& c : const_cast<SceneTest*>(this)->kit().calls) {
        if (c.op == kPumpMark) {
            ++marks;
            // Stops once the frame after the wanted one has begun.
            if (marks > update + 1) break;
            continue;
        }
        // For update 2 these are the calls between the second and third Pump marks; update 0 gives
        // the calls before the first mark.
        if (marks == update) out.push_back(c);
    }
    return out;
}

int SceneTest::UpdateOfLoad(const std::string& path, int nth) const {
    int marks = 0;
    for (const auto& c : const_cast<SceneTest*>(this)->kit().calls) {
        if (c.op == kPumpMark) ++marks;
        // nth counts down at each load of the path, so nth 0 returns the first load; the result is
        // the number of marks seen so far.
        if (c.op == "LoadImage" && c.text == path && nth-- == 0) return marks;
    }
    return -1;
}

std::vector<SceneTest::Drawn> SceneTest::DrawnAfter(int update) const {
    // Scenes release their images when they end, so the paths come from the
    // log (handles are never reused).
    std::map<int, std::string> paths;
    for (const auto& c : const_cast<SceneTest*>(this)->kit().calls)
        if (c.op == "LoadImage") paths[static_cast<int>(c.args[0])] = c.text;
    std::vector<Drawn> out;
    for (const auto& c : FrameAfter(update)) {
        if (c.op != "DrawRotated") continue;
        const auto it = paths.find(static_cast<int>(c.args[6]));
        if (it == paths.end()) continue;
        // args[6] is the image handle. x and y are the draw position less args[2] and args[3],
        // bright is the first brightness value, and angle is args[5].
        out.push_back(Drawn{it->second, static_cast<int>(c.args[0] - c.args[2]),
                            static_cast<int>(c.args[1] - c.args[3]), c.bright[0], c.args[5]});
    }
    return out;
}

bool SceneTest::IsDrawnAfter(const std::string& path, int update) const {
    const auto drawn = DrawnAfter(update);
    return std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.path == path; });
}

std::vector<std::string> SceneTest::TextsAfter(int update) const {
    std::vector<std::string> out;
    for (const auto& c : FrameAfter(update)) {
        // The outline copies are drawn in the outline colour, black.
        if (c.op == "DrawText" && c.args[2] != 0) out.push_back(c.text);
    }
    return out;
}

std::vector<std::string> SceneTest::SoundsAfter(int update) const {
    // Effects stay loaded; a BGM may have been released since, so its path
    // comes from the log.
    std::map<int, std::string> paths;
    // The log entries come second and override the loaded table for the same handle.
    for (const auto& [handle, sound] : const_cast<SceneTest*>(this)->kit().sounds()) paths[handle] = sound.path;
    for (const auto& c : const_cast<SceneTest*>(this)->kit().calls)
        if (c.op == "LoadSound") paths[static_cast<int>(c.args[0])] = c.text;
    std::vector<std::string> out;
    for (const auto& c : FrameAfter(update)) {
        if (c.op != "PlaySound") continue;
        const auto it = paths.find(static_cast<int>(c.args[0]));
        if (it != paths.end()) out.push_back(fs::path(it->second).filename().string());
    }
    return out;
}
