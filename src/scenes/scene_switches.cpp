/*
 * Each switch allocates the next scene and gives it to the given scene through SetNextScene, which
 * also ends that scene's run.
 */
#include "scenes/scene_switches.h"

#include "scenes/config_scene.h"
#include "scenes/game_over_scene.h"
#include "scenes/game_start_scene.h"
#include "scenes/title_scene.h"

void SwitchToTitleScene(Scene::BaseScene& scene) { scene.SetNextScene(new Scene::TitleScene()); }
void SwitchToGameStartScene(Scene::BaseScene& scene) { scene.SetNextScene(new Scene::GameStartScene()); }
void SwitchToConfigScene(Scene::BaseScene& scene) { scene.SetNextScene(new Scene::ConfigScene()); }
void SwitchToGameOverScene(Scene::BaseScene& scene) { scene.SetNextScene(new Scene::GameOverScene()); }
// Naming null frees any scene already named, so the loop gets nothing more to run.
void QuitGame(Scene::BaseScene& scene) { scene.SetNextScene(nullptr); }
