// The game's own data on a started headless kit, in a temporary working
// folder (so the settings files the screens write land there), with input
// scripted by update number and every frame marked in the call log.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/headless/headless.h"
#include "scenes/base_scene.h"
#include "support/headless_fixture.h"
#include "support/test_dirs.h"

class SceneTest : public HeadlessTest {
protected:
    struct Drawn {
        std::string path;
        int x = 0, y = 0;
        int bright = 255;
        double angle = 0.0;
    };

    void SetUp() override;
    void TearDown() override;
    // A new kit, a fresh game state and an empty input script, for the next
    // row of a table.
    void Restart();

    // Keeps the key down during updates from..to (the first update is 1).
    void Hold(int key, int from, int to);
    void Press(int key, int update) { Hold(key, update, update); }
    void HoldPad(uint32_t mask, int from, int to);

    // Runs the scenes from first until they end or the window closes after
    // maxPumps frames; returns the number of frames run.
    int Run(Scene::BaseScene* first, int maxPumps);

    // The update after which the nth load of the image was made (the update
    // of the frame in which its scene started); -1 when there was none.
    int UpdateOfLoad(const std::string& path, int nth = 0) const;
    // The pictures drawn on screen showing the state after update u.
    std::vector<Drawn> DrawnAfter(int update) const;
    bool IsDrawnAfter(const std::string& path, int update) const;
    // The texts drawn (without the outline copies) after update u.
    std::vector<std::string> TextsAfter(int update) const;
    // The sound files played at the start of the frame after update u.
    std::vector<std::string> SoundsAfter(int update) const;

    // Runs after each update u (before the next one), with u.
    std::function<void(int update)> afterUpdate;
    ScopedTempDir dir;

private:
    // The script globals a stage start sets, put back for the tests that follow.
    struct ScriptGlobals {
        bool easy, normal, zavrel;
        int diffIndex, player, weapon;
    };
    void PrepareGame();
    // The calls logged between the end of update u and the start of the next.
    std::vector<kit::headless::Call> FrameAfter(int update) const;
    std::map<int, std::vector<int>> keysByUpdate_;
    std::map<int, uint32_t> padByUpdate_;
    ScriptGlobals globals_{};
};
