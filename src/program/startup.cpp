#include "program/startup.h"

#include <cstdlib>
#include <cstring>

#include "core/archive_setup.h"
#include "core/data_error.h"
#include "core/input.h"
#include "core/script_host.h"
#include "core/script_limit_settings.h"
#include "core/script_watchdog.h"
#include "core/setting_tables.h"
#include "core/sound.h"
#include "core/trig.h"
#include "display/graphic_definitions.h"
#include "kit/kit.h"
#include "scenes/first_scene.h"
#include "script/enemy_definitions.h"
#include "script/script_modules.h"

StartupSteps DefaultStartupSteps() {
    StartupSteps s;
    s.initInput = InitInput;
    s.loadGraphicDefinitions = [] {
        try {
            LoadGraphicDefinitions();
        } catch (const DataError& error) {
            FatalDataError(error);
        }
    };
    s.initSound = InitSound;
    s.loadSettingTables = LoadAllSettingTables;
    s.openScriptState = OpenScriptState;
    s.runStartupScript = [](const std::string& path) {
        // Set before a script runs, so that the start-up files are held to
        // the limits as every later call is; but only once there is a file
        // to run, so that a game whose data cannot be read at all says so by
        // its missing script rather than by its first missing setting.
        if (kit::FileSize(path) >= 0) SetScriptCallLimitsFromSettings();
        // Each start-up file is a unit of time of its own, as a frame is.
        AdvanceScriptWatchdogFrame();
        return RunScriptFile(path, GetScriptState());
    };
    s.closeScriptState = CloseScriptState;
    s.loadEnemyDefinitions = LoadEnemyDefinitions;
    s.makeFirstScene = MakeFirstScene;
    s.runScenes = RunScenes;
    return s;
}

bool AskWindowMode() {
    if (const char* answer = std::getenv("ORVENNA_SCREEN")) {
        if (std::strcmp(answer, "window") == 0) return true;
        if (std::strcmp(answer, "fullscreen") == 0) return false;
        kit::Log(std::string("ORVENNA_SCREEN must be \"window\" or \"fullscreen\", not \"") + answer + "\"");
    }
    return kit::AskYesNo(kScreenQuestion, kScreenCaption) != kit::BoxAnswer::Yes;
}

namespace {

// The loading batches, each only while the window is open.
bool LoadData(const StartupSteps& steps) {
    if (kit::ProcessMessages() != 0) return false;
    steps.initInput();
    steps.loadGraphicDefinitions();
    if (kit::ProcessMessages() != 0) return false;
    steps.initSound();
    if (kit::ProcessMessages() != 0) return false;
    steps.loadSettingTables();
    return kit::ProcessMessages() == 0;
}

bool RunStartupScripts(const StartupSteps& steps) {
    steps.openScriptState();
    if (!steps.runStartupScript("data/script/common.lua") || !steps.runStartupScript("data/script/system.lua")) {
        kit::ShowMessage(GetLastScriptError(), kScriptFailureCaption, kit::AfterBox::kEndWithFailure);
        steps.closeScriptState();
        return false;
    }
    return true;
}

}  // namespace

int RunProgram(const StartupSteps& steps) {
    if (AskWindowMode()) kit::SetWindowMode(true);
    kit::SetScreenMode(kit::kScreenWidth, kit::kScreenHeight, 32, 60);
    kit::SetWindowTitle(kWindowTitle);
    kit::SetAlwaysRun(true);
    kit::SetDrawModeBilinear(true);
    if (kit::Init() == -1) return -1;
    SetUpArchives("dat", ArchiveKeyString());
    InitTrigTables();

    // A game that could not start must not end as if it had been played.
    int status = 0;
    if (LoadData(steps)) {
        kit::SetDrawScreen(kit::kDrawScreenBack);
        if (!RunStartupScripts(steps)) {
            status = 1;
        } else if (kit::ProcessMessages() != 0) {
            steps.closeScriptState();
        } else {
            steps.loadEnemyDefinitions();
            steps.runScenes(steps.makeFirstScene());
            steps.closeScriptState();
        }
    }
    kit::End();
    return status;
}
