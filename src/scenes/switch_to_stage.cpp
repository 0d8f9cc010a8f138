// TO BE REPLACED by the stage scene's own SwitchToStageScene, which makes a
// new Scene::StageScene. Until the stage exists, choosing to play says so and
// goes back to the title, so the menus around it stay usable.
#include "kit/kit.h"
#include "scenes/scene_switches.h"

void SwitchToStageScene(Scene::BaseScene& scene) {
    kit::Log("the stage is not available yet");
    SwitchToTitleScene(scene);
}
