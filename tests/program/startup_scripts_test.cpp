/*
 * Runs program start-up with the input, graphics, sound and table loaders made no-ops. The two
 * start-up scripts still run for real through RunScriptFile, and the script state is really
 * closed. Fixture fields record which scripts ran, how often the state was closed, and whether
 * enemy loading and scenes were reached. One test starts from the repository's own scripts and
 * expects a clean start with no message box. The other feeds missing or broken scripts and expects
 * exactly one box and status 1.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/script_host.h"
#include "kit/headless/headless.h"
#include "program/startup.h"
#include "support/test_dirs.h"

namespace {

std::string SourceFile(const std::string& relative) {
    std::ifstream in(std::string(ORVENNA_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The message boxes shown, without the start-up question.
std::vector<kit::headless::Box> Messages(const kit::headless::HeadlessBackend& backend) {
    std::vector<kit::headless::Box> out;
    for (const auto& box : backend.boxes)
        if (!box.question) out.push_back(box);
    return out;
}

// Start-up with the loading steps left out and the real script steps.
class StartupScripts : public ::testing::Test {
protected:
    // Each call builds its steps from DefaultStartupSteps, so only the steps assigned here differ
    // from the real start-up.
    StartupSteps Steps() {
        StartupSteps s = DefaultStartupSteps();
        // The chained assignment gives all four loading steps the same empty lambda.
        s.initInput = s.loadGraphicDefinitions = s.initSound = s.loadSettingTables = [] {};
        s.runStartupScript = [this](const std::string& path) {
            ran.push_back(path);
            return RunScriptFile(path, GetScriptState());
        };
        s.closeScriptState = [this] {
            ++closed;
            CloseScriptState();
        };
        s.loadEnemyDefinitions = [this] { loaded = true; };
        // No first scene is made, and runScenes only records that it was reached.
        s.makeFirstScene = [] { return nullptr; };
        s.runScenes = [this](Scene::BaseScene*) { scenes = true; };
        return s;
    }
    kit::headless::HeadlessBackend& backend = kit::headless::Install();
    ScopedTempDir dir;
    std::vector<std::string> ran;
    int closed = 0;
    bool loaded = false, scenes = false;
};

TEST_F(StartupScripts, OurScriptsStartTheGame) {
    dir.Write("data/script/common.lua", SourceFile("data/script/common.lua"));
    dir.Write("data/script/system.lua", SourceFile("data/script/system.lua"));
    EXPECT_EQ(RunProgram(Steps()), 0);
    EXPECT_TRUE(Messages(backend).empty());
    EXPECT_EQ(ran, (std::vector<std::string>{"data/script/common.lua", "data/script/system.lua"}));
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(scenes);
    EXPECT_EQ(closed, 1);
    // After RunProgram returns, the state has been closed and GetScriptState reports none.
    EXPECT_EQ(GetScriptState(), nullptr);
}

TEST_F(StartupScripts, AFailingScriptShowsTheBoxAndEnds) {
    struct Case {
        const char* common;  // null: no file
        const char* system;
        std::string text;    // the start of the box text
        size_t scripts;      // how many start-up scripts ran
    };
    // A missing common.lua and a syntax error in it both stop after one script, so system.lua
    // never runs. A runtime error in system.lua shows only after both scripts have run.
    const Case cases[] = {
        {nullptr, "", "SCRIPT FILE ERROR: cannot open data/script/common.lua", 1},
        {"x = = 1", "", "SCRIPT SYNTAX ERROR: data/script/common.lua:1:", 1},
        {"x = 1", "error('bad system')", "SCRIPT RUNTIME ERROR: data/script/system.lua:1: bad system", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScopedTempDir caseDir;
        ran.clear();
        closed = 0;
        if (c.common) caseDir.Write("data/script/common.lua", c.common);
        caseDir.Write("data/script/system.lua", c.system);
        // The boxes are read from b, the backend installed for this case.
        kit::headless::HeadlessBackend& b = kit::headless::Install();
        EXPECT_EQ(RunProgram(Steps()), 1);
        const auto boxes = Messages(b);
        ASSERT_EQ(boxes.size(), 1u);
        // rfind from position 0 returns 0 only when the box text begins with c.text.
        EXPECT_EQ(boxes[0].text.rfind(c.text, 0), 0u) << boxes[0].text;
        EXPECT_EQ(boxes[0].caption, "Failed to initialise the script engine.");
        EXPECT_EQ(ran.size(), c.scripts);
        // The state is closed exactly once even when start-up fails, and enemy loading and scenes
        // are never reached.
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(scenes);
        EXPECT_EQ(GetScriptState(), nullptr);
    }
}

}  // namespace
