// The program's main loop: one scene at a time, one frame per iteration.
#include <functional>

#include "core/input.h"
#include "core/script_watchdog.h"
#include "core/sound.h"
#include "display/module_graphics.h"
#include "kit/kit.h"
#include "scenes/base_scene.h"

namespace {

bool g_runScenesActive = false;
bool g_sceneRunActive = false;

}  // namespace

void RunScenes(Scene::BaseScene* first) {
    if (!first) return;
    // A loop inside the loop would replace the graphics root under it. The
    // scene handed over is still ours: freed, never run.
    if (g_runScenesActive) {
        delete first;
        return;
    }
    g_runScenesActive = true;
    g_graphics = new Module_Graphics();
    Scene::BaseScene* current = first;
    while (current) {
        Scene::BaseScene* next = current->Run();
        delete current;
        current = next;
    }
    delete g_graphics;
    g_graphics = nullptr;
    g_runScenesActive = false;
}

namespace Scene {

BaseScene* BaseScene::Run() {
    if (g_sceneRunActive) return nullptr;
    g_sceneRunActive = true;
    changeState_ = 0;
    locked_ = false;
    nextScene_ = nullptr;
    // A scene's start is a unit of time of its own, as a frame is.
    AdvanceScriptWatchdogFrame();
    Start();
    running_ = true;
    while (running_) {
        // The scripts' time is held to the limit frame by frame.
        AdvanceScriptWatchdogFrame();
        g_graphics->EndFrame();
        UpdateInput();
        UpdateSound();
        if (kit::ProcessMessages() != 0) {
            delete nextScene_;
            nextScene_ = nullptr;
            End();
            g_sceneRunActive = false;
            return nullptr;
        }
        if (g_graphics->IsFadeFinished() && changeState_ == 1) {
            changeState_ = 2;
            // The callback may replace itself: call a copy.
            std::function<void()> callback = fadeCallback_;
            try {
                callback();
            } catch (const std::bad_function_call&) {
                // An empty callback leaves the scene running on.
            }
        }
        Update();
    }
    End();
    g_sceneRunActive = false;
    BaseScene* next = nextScene_;
    nextScene_ = nullptr;
    return next;
}

void BaseScene::FadeScreen(int from, int to, int frames, bool lock) {
    if (lock) locked_ = true;
    g_graphics->StartFade(from, to, frames);
}

void BaseScene::SetFadeCallback(std::function<void()> callback) {
    fadeCallback_ = std::move(callback);
    changeState_ = 1;
}

void BaseScene::SetNextScene(BaseScene* next) {
    // A scene named twice in one frame replaces the first, which is freed.
    if (nextScene_ != next) delete nextScene_;
    nextScene_ = next;
    running_ = false;
}

}  // namespace Scene
