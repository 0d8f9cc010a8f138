/*
 * Runs RunProgram with each step wrapped so that its name goes into ran_ in call order. Input,
 * graphics, sound and enemy loading are only recorded. Setting tables, the start-up scripts and
 * the closing of the script state are recorded and then run for real. The tests check that order,
 * and the exit status: 0 for a normal or quiet end, 1 for a script failure with its box, -1 when
 * the kit fails to start. They also check which steps a closed window cuts off and how the screen
 * question picks a window or full screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/script_host.h"
#include "kit/headless/headless.h"
#include "program/startup.h"
#include "support/test_dirs.h"

namespace {

// Start-up with every loader replaced by a recorder; the scripts run for real
// from a temporary game folder.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        kit_ = &kit::headless::Install();
        // With ORVENNA_SCREEN set to "window" no screen question is asked, as the ScreenQuestion
        // case for "window" shows. So a box appears only when something fails.
        setenv("ORVENNA_SCREEN", "window", 1);
        dir_.Write("data/script/common.lua", "common_ran = true\n");
        // system_ran takes common_ran's value, so system.lua can see what common.lua left behind.
        dir_.Write("data/script/system.lua", "system_ran = common_ran\n");
        // The limits start-up sets before its scripts run; off, so that none
        // outlives the test.
        dir_.Write("data/setting/Script.tsv", "CallInstructionLimit\t0\nCallSecondsLimit\t0\n");
        steps_ = DefaultStartupSteps();
        // record(name) returns a step that does nothing but append name to ran_.
        auto record = [this](const char* name) { return [this, name] { ran_.push_back(name); }; };
        steps_.initInput = record("input");
        steps_.loadGraphicDefinitions = record("graphics");
        steps_.initSound = record("sound");
        // The real table loader is captured before the step is replaced, so it still runs and
        // reads the Script.tsv written above.
        steps_.loadSettingTables = [this, load = steps_.loadSettingTables] {
            ran_.push_back("tables");
            load();
        };
        steps_.loadEnemyDefinitions = record("enemies");
        // The real step is copied out before steps_.runStartupScript is overwritten. The wrapper
        // calls this copy, whereas reading the member at call time would reach the wrapper itself.
        auto run = steps_.runStartupScript;
        steps_.runStartupScript = [this, run](const std::string& path) {
            ran_.push_back(path);
            return run(path);
        };
        auto close = steps_.closeScriptState;
        steps_.closeScriptState = [this, close] {
            ran_.push_back("close");
            close();
        };
        // The first scene, made by the default makeFirstScene, is deleted here instead of being
        // run, so the program goes straight on to closing.
        steps_.runScenes = [this](Scene::BaseScene* first) {
            ran_.push_back("scenes");
            delete first;
        };
    }
    void TearDown() override {
        unsetenv("ORVENNA_SCREEN");
        // Closes any script state a test left open, so none carries into the next test.
        CloseScriptState();
    }

    kit::headless::HeadlessBackend* kit_ = nullptr;
    ScopedTempDir dir_;
    StartupSteps steps_;
    std::vector<std::string> ran_;
};

}  // namespace

TEST_F(Startup, RunsEveryStepInOrder) {
    EXPECT_EQ(RunProgram(steps_), 0);
    const std::vector<std::string> expected = {"input", "graphics", "sound", "tables", "data/script/common.lua",
                                               "data/script/system.lua", "enemies", "scenes", "close"};
    EXPECT_EQ(ran_, expected);
    EXPECT_TRUE(kit_->boxes.empty());
    EXPECT_EQ(kit_->config().title, "Orvenna");
    EXPECT_TRUE(kit_->config().windowed);
    // The kit's End is called exactly once for a normal run.
    EXPECT_EQ(kit_->Count("End"), 1);
}

TEST_F(Startup, KitFailureEndsWithMinusOneBeforeAnyLoading) {
    kit_->failInit = true;
    // Start-up returns -1 with nothing recorded: a failed kit start stops before the first loader.
    EXPECT_EQ(RunProgram(steps_), -1);
    EXPECT_TRUE(ran_.empty());
}

TEST_F(Startup, ClosedWindowStopsLoadingQuietly) {
    struct Case {
        int closeAtCheck;
        std::vector<std::string> ran;
    };
    // closeAtCheck n closes the window at the nth check: 1 is before input, 2 after graphics, 3
    // after sound, 4 after tables, and 5 after both scripts. At check 5 the script state is
    // already open, so it is still closed. Every case ends with status 0 and no box.
    const std::vector<Case> cases = {
        {1, {}},
        {2, {"input", "graphics"}},
        {3, {"input", "graphics", "sound"}},
        {4, {"input", "graphics", "sound", "tables"}},
        {5, {"input", "graphics", "sound", "tables", "data/script/common.lua", "data/script/system.lua", "close"}},
    };
    for (const Case& c : cases) {
        kit_ = &kit::headless::Install();
        kit_->closeAfterPumps = c.closeAtCheck;
        ran_.clear();
        EXPECT_EQ(RunProgram(steps_), 0) << c.closeAtCheck;
        EXPECT_EQ(ran_, c.ran) << c.closeAtCheck;
        EXPECT_TRUE(kit_->boxes.empty());
        // Clearing any state a case opened lets the next case start without one.
        CloseScriptState();
    }
}

TEST_F(Startup, MissingCommonScriptShowsOneBoxAndSkipsSystem) {
    std::remove("data/script/common.lua");
    EXPECT_EQ(RunProgram(steps_), 1);
    ASSERT_EQ(kit_->boxes.size(), 1u);
    EXPECT_EQ(kit_->boxes[0].text, "SCRIPT FILE ERROR: cannot open data/script/common.lua");
    EXPECT_EQ(kit_->boxes[0].caption, "Failed to initialise the script engine.");
    EXPECT_FALSE(kit_->boxes[0].question);
    EXPECT_EQ(kit_->boxes[0].buttons, (std::vector<kit::BoxButton>{{kit::BoxAnswer::Ok, "OK"}}));
    const std::vector<std::string> expected = {"input", "graphics", "sound", "tables", "data/script/common.lua",
                                               "close"};
    // system.lua, enemies and scenes are all absent from the list: the failure stops start-up, yet
    // the script state is still closed.
    EXPECT_EQ(ran_, expected);
}

TEST_F(Startup, RuntimeErrorInSystemScriptShowsItsText) {
    dir_.Write("data/script/system.lua", "error('broken')\n");
    EXPECT_EQ(RunProgram(steps_), 1);
    ASSERT_EQ(kit_->boxes.size(), 1u);
    EXPECT_EQ(kit_->boxes[0].text.rfind("SCRIPT RUNTIME ERROR: ", 0), 0u) << kit_->boxes[0].text;
    EXPECT_NE(kit_->boxes[0].text.find("broken"), std::string::npos);
    EXPECT_EQ(std::count(ran_.begin(), ran_.end(), "scenes"), 0);
}

TEST_F(Startup, ScreenQuestion) {
    struct Case {
        const char* env;
        std::vector<kit::BoxAnswer> answers;
        bool windowed;
        size_t boxes;
    };
    // Without the variable the question is asked. Yes means full screen, No means a window, and no
    // answer at all (no box could be shown) also gives a window.
    const std::vector<Case> cases = {
        {"fullscreen", {}, false, 0},
        {"window", {}, true, 0},
        {nullptr, {kit::BoxAnswer::Yes}, false, 1},
        {nullptr, {kit::BoxAnswer::No}, true, 1},
        {nullptr, {}, true, 1},  // no box could be shown
    };
    for (const Case& c : cases) {
        kit_ = &kit::headless::Install();
        if (c.env) setenv("ORVENNA_SCREEN", c.env, 1); else unsetenv("ORVENNA_SCREEN");
        kit_->answers.assign(c.answers.begin(), c.answers.end());
        // The window closes at the first check, so each case stops just after the screen mode is
        // chosen.
        kit_->closeAfterPumps = 1;
        RunProgram(steps_);
        EXPECT_EQ(kit_->config().windowed, c.windowed) << (c.env ? c.env : "asked");
        ASSERT_EQ(kit_->boxes.size(), c.boxes);
        if (c.boxes) {
            const kit::headless::Box& box = kit_->boxes[0];
            EXPECT_EQ(box.text, "Start in full screen mode?");
            EXPECT_EQ(box.caption, "Screen settings");
            EXPECT_TRUE(box.question);
            const std::vector<kit::BoxButton> buttons = {{kit::BoxAnswer::Yes, "Yes"}, {kit::BoxAnswer::No, "No"}};
            EXPECT_EQ(box.buttons, buttons);
            // The box is built so that Return answers Yes and Escape answers No.
            EXPECT_EQ(box.onReturn, kit::BoxAnswer::Yes) << "Yes is the default";
            EXPECT_EQ(box.onEscape, kit::BoxAnswer::No);
        }
    }
}
