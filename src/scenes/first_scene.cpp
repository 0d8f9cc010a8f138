/*
 * Starts the program at a newly made title scene.
 */
#include "scenes/first_scene.h"

#include "scenes/title_scene.h"

Scene::BaseScene* MakeFirstScene() { return new Scene::TitleScene(); }
