// The whole program, from its start-up question to its shutdown, on the
// headless kit with the game's own data, in a temporary working folder (so the
// settings files it writes land there). The program runs on a thread of its
// own in lockstep with the test: it stops at every look at the window, and
// the test reads and changes anything (input, the play status, the world)
// before letting it run to the next look. So a test reads as a player's
// session: wait for a screen, press a key, check what came of it.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/saved_script_globals.h"
#include "kit/headless/headless.h"
#include "program/startup.h"
#include "support/test_dirs.h"

// The screen the program shows.
enum class Screen { kNone, kTitle, kGameStart, kStage, kGameOver, kConfig };
void PrintTo(Screen screen, std::ostream* out);

class GameTest : public ::testing::Test {
protected:
    struct Sound {
        int look;          // the look at the window before which it was played
        std::string file;  // its file name
    };

    void SetUp() override;
    void TearDown() override;

    // Starts the program on a fresh kit and runs it to its first look at the
    // window; the program's start-up steps are the real ones unless given.
    void Launch(const StartupSteps& steps = DefaultStartupSteps());
    // Lets the program run to its next look at the window; false once it has ended.
    bool Step();
    void Steps(int n);
    // Steps until the condition holds, at most maxLooks times; false when it
    // never held (or the program ended first).
    bool RunUntil(const std::function<bool()>& condition, int maxLooks);
    bool RunUntilScreen(Screen screen, int maxLooks);
    // The key is down for one update only, so it counts as one press; on
    // return that update has run, and no later one.
    void Tap(int key);
    // Closes the window at the next look and waits for the program to end.
    void CloseWindow();
    // Waits at most maxLooks for the program to end by itself.
    bool WaitForExit(int maxLooks);
    // The program's return value, once it has ended.
    std::optional<int> exitCode() const { return exitCode_; }

    Screen CurrentScreen() const;
    // The BGM file playing now, "" for none.
    std::string PlayingBGM() const;
    // The effects played since the look.
    std::vector<std::string> EffectsSince(int look) const;
    // The number of looks at the window so far.
    int look() const { return kit_->pumps; }
    kit::headless::HeadlessBackend& kit() { return *kit_; }
    // Runs at every look at the window, after the traces are taken, until the
    // test ends.
    std::function<void()> everyLook;

    ScopedTempDir dir;
    // Every screen shown, in order (a screen shown again counts again).
    std::vector<Screen> screens;
    // Every BGM started from its beginning, by file name (a resume is not a start).
    std::vector<std::string> bgmStarts;
    std::vector<Sound> effects;

private:
    void ResetGameState();
    // Waits for the program's turn to end (a look, or its end).
    void WaitForTurn(std::unique_lock<std::mutex>& lock);
    // Reads the looks' new log entries into the traces.
    void Trace();
    void Join();

    SavedScriptGlobals scriptGlobals_;
    std::optional<std::string> screenVariable_;
    kit::headless::HeadlessBackend* kit_ = nullptr;
    std::thread program_;
    std::mutex mutex_;
    std::condition_variable turn_;
    bool programsTurn_ = false;
    bool ended_ = false;
    std::optional<int> exitCode_;
    size_t traced_ = 0;
    std::map<int, std::string> soundFiles_;  // by handle
};
