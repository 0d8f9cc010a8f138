/*
 * Drives the game over scene with scripted key presses and reads the call log for three things:
 * the picture it draws, the music it plays, and the update after which it hands over to the title
 * screen. The load of the title's background marks that hand-over.
 */
#include "scenes/game_over_scene.h"

#include <gtest/gtest.h>

#include "core/input.h"
#include "scenes/scene_fixture.h"

namespace {

constexpr char kTitleBack[] = "data/graph/title/title-back-with-plate.png";

class GameOverSceneTest : public SceneTest {};

}  // namespace

TEST_F(GameOverSceneTest, ShowsThePictureAndRestartsItsMusic) {
    Run(new Scene::GameOverScene(), 2);
    EXPECT_TRUE(IsDrawnAfter("data/graph/gameover.png", 1));
    EXPECT_EQ(SoundsAfter(0), std::vector<std::string>{"gameover.ogg"});
}

TEST_F(GameOverSceneTest, OkCountsFromTheSixtySecondUpdateAndTheTitleComesBySelfOtherwise) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> presses;  // key, update
        int holdOkUntil;                           // OK held from update 1 (from the stage), 0 for none
        int titleAfter;                            // the update after which the title starts
    };
    // An OK on update 62 brings the title 30 updates later, after update 92. An OK on update 61, a
    // key down since update 1, or cancel and other keys all leave the scene to end by itself, with
    // the title after update 872. A second OK during the fade does not move that update.
    const Case cases[] = {
        {"ok on update 62", {{kKeyZ, 62}}, 0, 62 + 30},
        {"ok on update 61 ignored", {{kKeyZ, 61}}, 0, 842 + 30},
        {"ok held over from the stage", {}, 100, 842 + 30},
        {"no input", {}, 0, 842 + 30},
        {"cancel and other buttons", {{kKeyX, 70}, {kKeyC, 80}, {kKeyEscape, 90}}, 0, 842 + 30},
        {"a second ok during the fade", {{kKeyZ, 62}, {kKeyZ, 70}}, 0, 62 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        for (auto [key, update] : c.presses) Press(key, update);
        // Held from update 1 to 100, so the key is down on update 62, yet the self-timed title is
        // expected: a key already down when the scene starts does not count.
        if (c.holdOkUntil) Hold(kKeyZ, 1, c.holdOkUntil);
        // Runs two updates beyond the expected one, so that load is in the log and a load that
        // would come later leaves -1.
        Run(new Scene::GameOverScene(), c.titleAfter + 2);
        EXPECT_EQ(UpdateOfLoad(kTitleBack), c.titleAfter);
    }
}

TEST_F(GameOverSceneTest, TheTitleStartsItsOwnMusicAfterTheGameOverMusic) {
    Press(kKeyZ, 62);
    Run(new Scene::GameOverScene(), 95);
    // The title starts after update 92 (62 + 30), so its music is the only sound of the frame that
    // follows.
    EXPECT_EQ(SoundsAfter(92), std::vector<std::string>{"title.ogg"});
}
