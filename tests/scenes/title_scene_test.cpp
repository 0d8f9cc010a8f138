/*
 * Drives the title scene headlessly through the shared scene fixture and checks what it draws,
 * plays and loads. Press schedules a key for a given update, and Run makes the scene and performs
 * up to the given number of updates. DrawnAfter, SoundsAfter and UpdateOfLoad then read back, per
 * update, the images drawn, the sounds played and when an image was loaded. Loading the next
 * scene's image marks when the title hands over. When no next scene comes, Run's returned frame
 * count shows when the program ended.
 */
#include "scenes/title_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/input.h"
#include "core/play_status.h"
#include "scenes/config_scene.h"
#include "scenes/game_over_scene.h"
#include "scenes/scene_fixture.h"

namespace {

// Images whose loading marks a scene's arrival: the title's back, and the plates of the game start
// and config scenes. UpdateOfLoad's second argument picks which load of an image, counting from 0.
constexpr char kTitleBack[] = "data/graph/title/title-back-with-plate.png";
constexpr char kGameStartPlate[] = "data/graph/title_gamestart.png";
constexpr char kConfigPlate[] = "data/graph/title_config.png";

class TitleSceneTest : public SceneTest {
protected:
    // Returns the first draw of an image under data/graph/title/, or null; callers pass only the
    // file name.
    const Drawn* Find(const std::vector<Drawn>& drawn, const std::string& name) {
        auto it = std::find_if(drawn.begin(), drawn.end(),
                               [&](const Drawn& d) { return d.path == "data/graph/title/" + name; });
        return it == drawn.end() ? nullptr : &*it;
    }
    int CountOf(const std::vector<std::string>& list, const std::string& item) {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }
};

}  // namespace

TEST_F(TitleSceneTest, FreshTitleLightsStartAndSetsTheEntriesOnTheCurve) {
    Run(new Scene::TitleScene(), 2);
    // Draws are read after update 1, by which the menu entries sit at their places.
    const auto drawn = DrawnAfter(1);
    struct Expected {
        const char* image;
        int x, y;
    };
    // Start is lit ('-s') and the others unlit ('-ns'). Down the list the entries step left by 63,
    // then by 71 pixels, and down by 30 each.
    for (const Expected& e : {Expected{"title-com-start-s.png", 406, 338}, Expected{"title-com-config-ns.png", 343, 368},
                              Expected{"title-com-exit-ns.png", 272, 398}}) {
        const Drawn* d = Find(drawn, e.image);
        ASSERT_NE(d, nullptr) << e.image;
        EXPECT_EQ(d->x, e.x) << e.image;
        EXPECT_EQ(d->y, e.y) << e.image;
    }
    EXPECT_EQ(Find(drawn, "title-com-start-ns.png"), nullptr);
    EXPECT_EQ(Find(drawn, "title-com-config-s.png"), nullptr);
    // The version label ends at x 630 whatever its length: the headless
    // font is half its size wide per character, so "1.0.0" in size 20 is 50.
    bool labelFound = false;
    for (const auto& c : kit().calls) {
        if (c.op == "DrawText" && c.text == "1.0.0" && c.args[2] != 0) {
            labelFound = true;
            EXPECT_EQ(c.args[0], 630 - 50);
            EXPECT_EQ(c.args[1], 455);
        }
    }
    EXPECT_TRUE(labelFound);
    // The title music is played exactly once, in update 0.
    EXPECT_EQ(CountOf(SoundsAfter(0), "title.ogg"), 1);
}

TEST_F(TitleSceneTest, MenuChoicesLeadOnAfterTheirFades) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> presses;  // key, update
        const char* next;                          // the next scene's plate; null: the program ends
        int after;                                 // the update after which it comes
    };
    // Start and config hand over 20 updates after the confirming press, and exit ends the loop 40
    // updates after it. Up from Start wraps round to Exit. A cancel moves to Exit and a second one
    // stays there. Two Downs from Start reach Exit, and once Start is confirmed later keys change
    // nothing.
    const Case cases[] = {
        {"start", {{kKeyZ, 1}}, kGameStartPlate, 1 + 20},
        {"config", {{kKeyDown, 1}, {kKeyZ, 3}}, kConfigPlate, 3 + 20},
        {"exit by the ring", {{kKeyUp, 1}, {kKeyZ, 3}}, nullptr, 3 + 40},
        {"cancel moves to exit", {{kKeyX, 1}, {kKeyZ, 3}}, nullptr, 3 + 40},
        {"cancel twice stays on exit", {{kKeyX, 1}, {kKeyX, 3}, {kKeyZ, 5}}, nullptr, 5 + 40},
        {"input while fading in", {{kKeyDown, 1}, {kKeyDown, 3}, {kKeyZ, 5}}, nullptr, 5 + 40},
        {"locked while fading out", {{kKeyZ, 1}, {kKeyDown, 5}, {kKeyZ, 7}, {kKeyX, 9}}, kGameStartPlate, 1 + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restart clears what the previous case recorded and queued.
        Restart();
        for (auto [key, update] : c.presses) Press(key, update);
        const int frames = Run(new Scene::TitleScene(), 80);
        if (c.next) {
            EXPECT_EQ(UpdateOfLoad(c.next), c.after);
            // Index 1 asks for a second load of the same plate, which must not happen.
            EXPECT_EQ(UpdateOfLoad(c.next, 1), -1);
        } else {
            EXPECT_EQ(frames, c.after);  // the loop ended without a next scene
        }
        for (const char* other : {kGameStartPlate, kConfigPlate}) {
            // These are pointers to the same constants, so comparing pointers compares the
            // entries.
            if (other == c.next) continue;
            EXPECT_EQ(UpdateOfLoad(other), -1) << other;
        }
    }
}

TEST_F(TitleSceneTest, CancelPlaysTheMenuSoundAndStartSetsStageOneAtOnce) {
    // Stage 3 is set first, so reading 1 right after update 3, long before the fade ends, shows
    // that confirming Start sets the stage at once.
    GetPlayStatus().stage = 3;
    int stageAfterOk = 0;
    afterUpdate = [&](int update) {
        if (update == 3) stageAfterOk = GetPlayStatus().stage;
    };
    Press(kKeyX, 1);
    Press(kKeyDown, 2);  // from Exit round to Start
    Press(kKeyZ, 3);
    Run(new Scene::TitleScene(), 10);
    // Each press plays only its own sound in its own update: cancel, then move, then ok.
    EXPECT_EQ(SoundsAfter(1), std::vector<std::string>{"system_cursor_cancel.wav"});
    EXPECT_EQ(SoundsAfter(2), std::vector<std::string>{"system_cursor_move.wav"});
    EXPECT_EQ(SoundsAfter(3), std::vector<std::string>{"system_cursor_ok.wav"});
    EXPECT_EQ(stageAfterOk, 1);
}

TEST_F(TitleSceneTest, TheLogoKeepsTurningWhileTheMenuIsLocked) {
    Press(kKeyZ, 1);
    Press(kKeyDown, 5);
    Run(new Scene::TitleScene(), 15);
    auto gearAngle = [&](int update) {
        const auto drawn = DrawnAfter(update);
        auto it = std::find_if(drawn.begin(), drawn.end(),
                               [](const Drawn& d) { return d.path == "data/graph/logo/logo-large-gear.png"; });
        return it == drawn.end() ? -1.0 : it->angle;
    };
    // Z at update 1 locked the menu, yet between updates 5 and 10 the gear still turns by 5 ×
    // 0.004.
    EXPECT_NEAR(gearAngle(10) - gearAngle(5), 5 * 0.004, 1e-9);
    // The menu ignored Down: Start is still lit.
    EXPECT_NE(Find(DrawnAfter(10), "title-com-start-s.png"), nullptr);
}

TEST_F(TitleSceneTest, TitleMusicGoesOnFromConfigAndTheFontIsMadeOnce) {
    Press(kKeyDown, 1);
    Press(kKeyZ, 3);   // config after update 23
    Press(kKeyX, 30);  // back: the title again after update 50
    Run(new Scene::TitleScene(), 60);
    // Index 1 is the title's second load of its back: the first comes at start, the second when
    // the config scene returns at update 50.
    ASSERT_EQ(UpdateOfLoad(kTitleBack, 1), 50);
    int titleStarts = 0;
    int titleFonts = 0;
    for (const auto& c : kit().calls) {
        // CreateFont calls with 20 as their second argument are counted over the whole run. There
        // is one, though the title is built twice.
        if (c.op == "CreateFont" && c.args[1] == 20) ++titleFonts;
    }
    // Summed over every update, the music started once, so returning from config keeps it playing
    // rather than starting it again.
    for (int u = 0; u <= 60; ++u) titleStarts += CountOf(SoundsAfter(u), "title.ogg");
    EXPECT_EQ(titleStarts, 1);
    EXPECT_EQ(titleFonts, 1);
}
