// The real game in a folder of its own, for the tests that break one of its
// files and watch it from outside: its executable linked beside a link of
// the game's data, where a test's files replace the game's own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

#include "support/test_dirs.h"

// Where the game's standard output and error go, in its folder.
inline constexpr char kOutputFile[] = "stdout.txt";
inline constexpr char kErrorFile[] = "stderr.txt";

// A start stretches with the machine's load (see executable_test.cpp), so
// the bound is wide; a game that freezes never meets it.
inline constexpr std::chrono::seconds kStartBound(120);

class GameFolder {
public:
    GameFolder();

    std::string Path(const std::string& relative) const { return dir_.path() + "/" + relative; }
    void Write(const std::string& relative, const std::string& text) const { dir_.Write(relative, text); }

    // Starts the game (see game_process.h) with its standard streams in
    // files of the folder (input empty), then runs `prepare` in the child.
    pid_t Start(const std::function<void()>& prepare) const;

private:
    ScopedTempDir dir_;
};

// Waits up to the start bound for `ready`, or for the game to end first
// (its wait status in `endedWith`); false (after killing it) when it did
// neither.
bool WaitUntil(pid_t pid, const std::function<bool()>& ready, int* endedWith);
