/*
 * Implements the SystemScene helpers: images released with the scene, sprites built on them, and
 * the locked fade that hands over to the next scene.
 */
#include "scenes/system_scene.h"

#include "kit/kit.h"

namespace Scene {

SystemScene::~SystemScene() {
    plate_.reset();
    background_.reset();
    layer_.reset();
    mainMenu_.reset();
}

int SystemScene::LoadSceneImage(const std::string& path) {
    const int handle = kit::LoadImage(path);
    // AutoDelete ties the handle to this scene, so it is released when the scene is deleted.
    AutoDelete(handle);
    return handle;
}

std::unique_ptr<Sprite> SystemScene::MakeSceneSprite(const std::string& path) {
    auto sprite = std::make_unique<Sprite>();
    sprite->SetGraph(LoadSceneImage(path));
    return sprite;
}

void SystemScene::LeaveScene(int frames, void (*next)(BaseScene&)) {
    FadeScreen(0, 255, frames, true);
    // The callback passes this scene to next, so next can set the scene that follows it.
    SetFadeCallback([this, next] { next(*this); });
}

}  // namespace Scene
