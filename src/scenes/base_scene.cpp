#include "scenes/base_scene.h"

#include "kit/kit.h"

namespace Kel {

IHasAutoDeleter::~IHasAutoDeleter() { ReleaseAutoDeleted(); }

void IHasAutoDeleter::ReleaseAutoDeleted() {
    for (int handle : autoDelete_) kit::DeleteImage(handle);
    autoDelete_.clear();
}

}  // namespace Kel

namespace Scene {

BaseScene::~BaseScene() {
    fadeCallback_ = nullptr;
    ReleaseAutoDeleted();
    // A successor named but never run (the window closed first) is not leaked.
    delete nextScene_;
}

}  // namespace Scene
