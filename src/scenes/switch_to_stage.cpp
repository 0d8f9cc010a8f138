/*
 * Gives the scene a new stage scene as its next one.
 */
#include "scenes/scene_switches.h"
#include "scenes/stage_scene.h"

void SwitchToStageScene(Scene::BaseScene& scene) { scene.SetNextScene(new Scene::StageScene()); }
