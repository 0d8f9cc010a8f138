// The fade callbacks that change scene: each makes the next scene and hands it
// to the scene that stored the callback, which then ends.
#pragma once

#include "scenes/base_scene.h"

void SwitchToTitleScene(Scene::BaseScene& scene);
void SwitchToGameStartScene(Scene::BaseScene& scene);
void SwitchToConfigScene(Scene::BaseScene& scene);
void SwitchToStageScene(Scene::BaseScene& scene);
void SwitchToGameOverScene(Scene::BaseScene& scene);
// Names no next scene, so the scene loop and the program end.
void QuitGame(Scene::BaseScene& scene);
