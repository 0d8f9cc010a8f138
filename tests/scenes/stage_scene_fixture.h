// The stage scene on the game's own data, with the stage timelines and enemy
// types of a test added beside the game's (in a working folder whose data/
// links to the game's files), the graphics, the script state and the enemy
// definitions loaded as the program loads them.
#pragma once

#include <memory>
#include <string>

#include "scenes/scene_fixture.h"
#include "scenes/stage_scene.h"

class StageSceneTest : public SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // data/stage/stage<n>.csv of the test.
    void WriteStage(int n, const std::string& timeline);
    // data/enemy/<name>.lua of the test; read by LoadGame.
    void WriteEnemy(const std::string& name, const std::string& code);
    // (Re)loads the graphics, the script state and the enemy definitions.
    void LoadGame();

    // The stage scene that is running, or null.
    static Scene::StageScene* Current();
};

// A stage scene started outside the scene loop, for the services.
class StartedStageTest : public StageSceneTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void StartScene();
    void EndScene();

    std::unique_ptr<Scene::StageScene> scene;
};
