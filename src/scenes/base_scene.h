// The scene protocol: started once, updated once a frame, ended once; a scene
// change is a locked fade to black followed by a callback that names the
// next scene. Each scene releases the images it loaded when it is deleted.
#pragma once

#include <functional>

#include "display/auto_deleter.h"

namespace Scene {

class BaseScene : public Kel::IHasAutoDeleter {
public:
    BaseScene() = default;
    ~BaseScene() override;
    BaseScene(const BaseScene&) = delete;
    BaseScene& operator=(const BaseScene&) = delete;

    virtual void Update() {}
    virtual void Start() {}
    virtual void End() {}

    // Runs this scene from Start to End; returns the next scene (null for none).
    BaseScene* Run();

    void FadeScreen(int from, int to, int frames, bool lock);
    void SetFadeCallback(std::function<void()> callback);
    void SetNextScene(BaseScene* next);

    bool IsLocked() const { return locked_; }
    int changeState() const { return changeState_; }

private:
    std::function<void()> fadeCallback_;
    int changeState_ = 0;
    BaseScene* nextScene_ = nullptr;
    bool running_ = false;
    bool locked_ = false;
};

}  // namespace Scene

// Runs scenes one after another until one names no successor or the window
// is closed; owns every scene it runs and the graphics root. Called again
// while it runs, it deletes the scene it is given and returns.
void RunScenes(Scene::BaseScene* first);
