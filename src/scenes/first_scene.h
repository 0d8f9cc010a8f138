// The scene the program starts with.
#pragma once

#include "scenes/base_scene.h"

Scene::BaseScene* MakeFirstScene();
