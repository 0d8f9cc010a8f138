#include "scenes/base_scene.h"

namespace Scene {

BaseScene::~BaseScene() {
    fadeCallback_ = nullptr;
    ReleaseAutoDeleted();
    // A successor named but never run (the window closed first) is not leaked.
    delete nextScene_;
}

}  // namespace Scene
