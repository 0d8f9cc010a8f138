// Until the title screen exists the program opens on an empty black screen
// that runs until the window is closed.
#include "scenes/first_scene.h"

#include "display/viewport.h"

namespace {

class BlankScene final : public Scene::BaseScene {
public:
    void Start() override {
        layer_ = new Viewport();
        FadeScreen(255, 0, 30, false);
    }
    void End() override {
        delete layer_;
        layer_ = nullptr;
    }

private:
    Viewport* layer_ = nullptr;
};

}  // namespace

Scene::BaseScene* MakeFirstScene() { return new BlankScene(); }
