// The program's start-up sequence and shutdown.
#pragma once

#include <functional>
#include <string>

#include "scenes/base_scene.h"

// The steps start-up calls, replaceable for tests.
struct StartupSteps {
    std::function<void()> initInput;
    std::function<void()> loadGraphicDefinitions;
    std::function<void()> initSound;
    std::function<void()> loadSettingTables;
    std::function<void()> openScriptState;
    std::function<bool(const std::string& path)> runStartupScript;
    std::function<void()> closeScriptState;
    std::function<void()> loadEnemyDefinitions;
    std::function<Scene::BaseScene*()> makeFirstScene;
    std::function<void(Scene::BaseScene*)> runScenes;
};

StartupSteps DefaultStartupSteps();

inline constexpr char kScreenQuestion[] = "Start in full screen mode?";
inline constexpr char kScreenCaption[] = "Screen settings";
inline constexpr char kScriptFailureCaption[] = "Failed to initialise the script engine.";
inline constexpr char kWindowTitle[] = "Orvenna";

// true for window mode: ORVENNA_SCREEN ("window" or "fullscreen") answers in
// advance; otherwise the player is asked, and no answer means window mode.
bool AskWindowMode();

// Runs the program from the start-up question to shutdown: 0 after a normal
// end, 1 when the start-up scripts failed (after their message box), -1 when
// the kit cannot start.
int RunProgram(const StartupSteps& steps = DefaultStartupSteps());
