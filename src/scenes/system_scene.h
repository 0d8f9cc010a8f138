// The base of the screens around play (title, selection, configuration and
// game over): a principal menu, an extra layer, a background and a plate, and
// the one way these screens change scene, a locked fade to black followed by a
// callback that makes the next scene.
#pragma once

#include <memory>
#include <string>

#include "display/sprite_base.h"
#include "display/viewport.h"
#include "display/window_command.h"
#include "scenes/base_scene.h"

namespace Scene {

class SystemScene : public BaseScene {
public:
    SystemScene() = default;
    ~SystemScene() override;

protected:
    // Loads an image that this scene releases when it is deleted.
    int LoadSceneImage(const std::string& path);
    // A parentless sprite (on the root's default layer) showing a scene image.
    std::unique_ptr<Sprite> MakeSceneSprite(const std::string& path);
    // Fades to black over frames, locked, then hands over to next.
    void LeaveScene(int frames, void (*next)(BaseScene&));

    std::unique_ptr<Window::VerticalCommand> mainMenu_;
    std::unique_ptr<Viewport> layer_;
    std::unique_ptr<Sprite> background_;
    std::unique_ptr<Sprite> plate_;
};

}  // namespace Scene
