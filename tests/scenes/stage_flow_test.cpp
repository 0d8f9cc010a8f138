// The stage scene as the scene loop runs it: entered from the selection
// screen, the current-scene pointers while it runs, the passage from stage to
// stage, the end of the game after the last stage, the window closed at any
// point, and nothing kept from one game to the next.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "core/input.h"
#include "core/play_status.h"
#include "display/module_graphics.h"
#include "display/sprite_picture.h"
#include "display/sprite_transition.h"
#include "display/spriteset_stage_system.h"
#include "display/window_charge_gauge.h"
#include "scenes/game_start_scene.h"
#include "scenes/stage_scene_fixture.h"
#include "script/common_module.h"
#include "script/stage_module.h"
#include "world/stage.h"

namespace {

constexpr char kVirethFrame[] = "data/graph/stageframe/window_vireth.png";
constexpr char kStageClear[] = "data/graph/stageclear.png";
constexpr char kGameOver[] = "data/graph/gameover.png";

using Scene::StageScene;

// What the stage scene showed after each update.
struct Seen {
    int32_t state = -1;
    int32_t stage = 0;
    int32_t frame = 0;
    int32_t score = 0;
    int32_t lives = 0;
    int32_t bombs = 0;
    double fieldDark = 0;     // the field transition's opacity
    double clearPicture = 0;  // the stage-clear picture's opacity
};

class StageFlowTest : public StageSceneTest {
protected:
    void SetUp() override {
        StageSceneTest::SetUp();
        // Stage 5 clears at its frame 5 and leads to 6, which ends the game.
        WriteStage(5, "0,SETNEXT,6\n5,CLEAR\n");
        WriteStage(6, "0,SETNEXT,-1\n5,CLEAR\n");
    }

    // Runs a stage scene from stage n, keeping what it showed after each update.
    int Play(int stage, int maxPumps) {
        GetPlayStatus().stage = stage;
        seen.clear();
        afterUpdate = [this](int u) {
            if (during) during(u);
            if (StageScene* scene = Current()) {
                const PlayStatus& status = GetPlayStatus();
                seen[u] = {scene->state(),   status.stage, scene->stage().frame,
                           status.score,     status.lives, status.bombs,
                           scene->fieldTransition().alpha().Get(), scene->stageClearPicture().alpha().Get()};
            }
        };
        return Run(new StageScene(), maxPumps);
    }
    // The first update after which the scene was in the state.
    int FirstIn(int32_t state) const {
        for (const auto& [u, s] : seen)
            if (s.state == state) return u;
        return -1;
    }

    std::map<int, Seen> seen;
    // Runs after each update of Play, before it records what the scene showed.
    std::function<void(int update)> during;
};

TEST_F(StageFlowTest, AStageStartsFromTheSelectionScreenAndPlays) {
    // Up from the first row reaches OK; OK at update 3 fades out over 40 frames.
    Press(kKeyUp, 1);
    Press(kKeyZ, 3);
    bool fpsShown = false;
    afterUpdate = [&](int) {
        if (StageScene* scene = Current()) {
            fpsShown = g_graphics->showFps;
            EXPECT_EQ(StageModule::CurrentScene(), CommonModule::CurrentScene());
            EXPECT_NE(StageModule::CurrentScene(), nullptr);
            EXPECT_EQ(scene->state(), StageScene::kPlay);
        }
    };
    Run(new Scene::GameStartScene(), 43 + 60);
    EXPECT_EQ(UpdateOfLoad(kVirethFrame), 43);
    EXPECT_TRUE(fpsShown);
    EXPECT_EQ(GetPlayStatus().stage, 1);
    EXPECT_TRUE(IsDrawnAfter(kVirethFrame, 100));
    // Ended with the window: every pointer is cleared again.
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(StageModule::CurrentScene(), nullptr);
    EXPECT_EQ(CommonModule::CurrentScene(), nullptr);
}

TEST_F(StageFlowTest, AClearLeadsToTheNextStageOnOkOnceTheFieldIsDark) {
    Play(5, 30);
    const int clear = FirstIn(StageScene::kStageClear);
    // Frame 5's CLEAR runs in update 6; the next update turns to the clear screen.
    ASSERT_EQ(clear, 7);
    EXPECT_EQ(seen[clear].frame, seen[clear - 1].frame) << "the world stands still from the clear on";
    EXPECT_EQ(seen[20].frame, seen[clear].frame);

    // OK one update before the field is dark does nothing; at 90 updates it moves on.
    for (int early : {clear + 89, clear + 1}) {
        SCOPED_TRACE(early);
        Restart();
        LoadGame();
        Press(kKeyZ, early);
        Play(5, clear + 100);
        EXPECT_EQ(seen[clear + 99].state, StageScene::kStageClear);
        EXPECT_EQ(seen[clear + 99].stage, 5);
    }
    Restart();
    LoadGame();
    Press(kKeyZ, clear + 90);
    // What stage 5 ended with, set while its clear screen shows.
    during = [&](int u) {
        if (u != clear + 1) return;
        PlayStatus& status = GetPlayStatus();
        status.score = 12340;
        status.lives = 4;
        status.bombs = 1;
    };
    Play(5, clear + 95);
    // Stage 6 starts at frame 0 and plays, with the score, lives and bombs of stage 5.
    const int ok = clear + 90;
    EXPECT_EQ(seen[ok].state, StageScene::kPlay);
    EXPECT_EQ(seen[ok].stage, 6);
    EXPECT_EQ(seen[ok].frame, 0);
    EXPECT_EQ(seen[ok + 3].frame, 3);
    for (int u : {ok, ok + 3}) {
        SCOPED_TRACE(u);
        EXPECT_EQ(seen[u].score, 12340);
        EXPECT_EQ(seen[u].lives, 4);
        EXPECT_EQ(seen[u].bombs, 1);
    }
}

// OK on the clear screen: the field clears over 30 frames and the picture fades out
// over 20 while the next stage already plays.
TEST_F(StageFlowTest, TheNextStageClearsTheFieldAndThePictureFadesOut) {
    WriteStage(7, "0,SETNEXT,8\n5,CLEAR\n");
    WriteStage(8, "0,SETNEXT,-1\n500,CLEAR\n");
    const int clear = 7, ok = clear + 90;
    Press(kKeyZ, ok);
    Play(7, ok + 35);
    ASSERT_EQ(seen[clear].state, StageScene::kStageClear);
    EXPECT_NEAR(seen[clear + 10].clearPicture, 127.5, 1e-6) << "the picture fades in over 20 frames";
    ASSERT_EQ(seen[ok].stage, 8);
    EXPECT_EQ(seen[ok].fieldDark, 255) << "the clear starts from a dark field";
    EXPECT_EQ(seen[ok].clearPicture, 255);
    EXPECT_NEAR(seen[ok + 10].clearPicture, 127.5, 1e-6);
    EXPECT_GT(seen[ok + 19].clearPicture, 0);
    EXPECT_EQ(seen[ok + 20].clearPicture, 0);
    EXPECT_NEAR(seen[ok + 15].fieldDark, 127.5, 1e-6);
    EXPECT_GT(seen[ok + 29].fieldDark, 0);
    EXPECT_EQ(seen[ok + 30].fieldDark, 0);
    EXPECT_EQ(seen[ok + 30].frame, 30) << "the stage plays while the field clears";
}

TEST_F(StageFlowTest, EachStageStartReadiesTheDrawingOfItsPicturesBeforeItsFirstFrame) {
    // Stage 5 (the first background) clears and leads to stage 2 (the tunnel).
    WriteStage(5, "0,SETNEXT,2\n5,CLEAR\n");
    const int ok = 7 + 90;
    Press(kKeyZ, ok);
    Play(5, ok + 3);
    ASSERT_EQ(seen[ok].stage, 2);
    // A picture loaded and then shown without the kit readying it first would
    // have its driver's build in a frame of play.
    int starts = 0;
    bool loadedSincePrepare = false;
    for (const kit::headless::Call& call : kit().calls) {
        if (call.op == "LoadImage") loadedSincePrepare = true;
        if (call.op == "PrepareDrawing") {
            loadedSincePrepare = false;
            ++starts;
        }
        if (call.op == "Flip") {
            EXPECT_FALSE(loadedSincePrepare) << "a frame shows pictures loaded unprepared";
        }
    }
    EXPECT_EQ(starts, 2);
}

TEST_F(StageFlowTest, TheLastStageEndsTheGameInTheGameOverScreenWhateverIsPressedDuringTheFade) {
    // Stage 6's next stage is -1: OK after the clear fades out over 20 frames.
    const int clear = 7, ok = clear + 90;
    Press(kKeyZ, ok);
    Press(kKeyZ, ok + 5);  // locked: the fade is not started again
    Play(6, ok + 40);
    EXPECT_EQ(seen[ok].state, StageScene::kStageClear);
    EXPECT_EQ(UpdateOfLoad(kGameOver), ok + 20);
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(StageFlowTest, ElStartsEveryStageAfterAClearWithAFullGauge) {
    const int clear = 7, ok = clear + 90;
    for (int weapon : {3, 4}) {
        SCOPED_TRACE(weapon);
        Restart();
        LoadGame();
        GetPlayStatus().player = 1;
        GetPlayStatus().weapon = weapon;
        Press(kKeyZ, ok);
        std::map<int, int32_t> gauge;
        GetPlayStatus().stage = 5;
        afterUpdate = [&](int u) {
            if (Current()) gauge[u] = Current()->stage().GetPlayer().GetGauge();
        };
        Run(new StageScene(), ok + 1);
        EXPECT_EQ(gauge[1], 0) << "the first stage starts empty";
        EXPECT_EQ(gauge[ok], weapon == 3 ? 10000 : 0);
    }
}

TEST_F(StageFlowTest, AConversationRunsInPlayHidesTheChargeGaugeAndMayMoveTheTimeline) {
    struct Case {
        const char* name;
        int stage;
        int end;         // the update after which the talk has ended
        int32_t after;   // the stage frame then
    };
    // From an event file (key waits passed by holding Skip), and built by a
    // stage script that moves the timeline to frame 200 at its end (OK presses).
    WriteStage(8, "5,TALK,stage1_warden_vireth\n");
    WriteStage(9, "5,CALL,Ask\n");
    dir.Write("data/stage/stage9.lua",
              "function Ask() TALK(function() CMD('OPEN') CMD('NAME', 'A') CMD('LINE1', 'one') CMD('LINE2', 'two')"
              " CMD('WAITKEY') CMD('CLOSE') AddGotoCommandToTalk(200) end) end\n");
    const Case cases[] = {{"event file", 8, 0, 0}, {"stage script", 9, 12, 201}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        LoadGame();
        if (c.stage == 8) {
            Hold(kKeyLeftCtrl, 1, 60);
        } else {
            Press(kKeyZ, 11);
        }
        std::map<int, bool> talking;
        std::map<int, int> gaugeAlpha;
        std::map<int, int32_t> frame;
        GetPlayStatus().stage = c.stage;
        afterUpdate = [&](int u) {
            if (StageScene* scene = Current()) {
                talking[u] = scene->IsTalkRunning();
                gaugeAlpha[u] = scene->hud().chargeGauge()->bar().blendValue();
                frame[u] = scene->stage().frame;
            }
        };
        Run(new StageScene(), 70);
        EXPECT_FALSE(talking[5]);
        EXPECT_TRUE(talking[6]) << "the talk starts in the frame of its command";
        EXPECT_EQ(gaugeAlpha[5], 255);
        EXPECT_EQ(gaugeAlpha[7], 60);
        EXPECT_FALSE(talking[70]);
        EXPECT_EQ(gaugeAlpha[70], 255);
        if (c.end > 0) {
            EXPECT_TRUE(talking[c.end - 1]);
            EXPECT_FALSE(talking[c.end]);
            EXPECT_EQ(frame[c.end], c.after);
        }
    }
}

TEST_F(StageFlowTest, StageNumbersChooseTheirBackgroundsAndTheNextStageIsOneHigher) {
    // Stages without a timeline play on, empty.
    for (int stage : {1, 2, 3, 4, 0, -2}) {
        SCOPED_TRACE(stage);
        Restart();
        LoadGame();
        GetPlayStatus().stage = stage;
        int next = 0;
        afterUpdate = [&](int) {
            if (Current()) next = Current()->nextStage();
        };
        Run(new StageScene(), 3);
        // Stage 1's timeline names no other next stage in its first frames.
        EXPECT_EQ(next, stage + 1);
        const bool second = UpdateOfLoad("data/graph/stage2-1.png") == 0;
        const bool third = UpdateOfLoad("data/graph/stage3-1.jpg") == 0;
        const bool first = UpdateOfLoad("data/graph/stage1-5.jpg") == 0;
        EXPECT_EQ(second, stage == 2);
        EXPECT_EQ(third, stage == 3);
        EXPECT_EQ(first, stage != 2 && stage != 3);
    }
}

TEST_F(StageFlowTest, AWindowClosedAtAnyPointEndsTheSceneCleanly) {
    struct Case {
        const char* name;
        int stage;
        std::vector<std::pair<int, int>> presses;  // key, update
        int close;
        int32_t state;  // after the last update
    };
    const Case cases[] = {
        {"during the fade-in", 1, {}, 1, StageScene::kPlay},
        {"in play", 1, {}, 40, StageScene::kPlay},
        {"in the pause menu", 1, {{kKeyEscape, 3}}, 6, StageScene::kMenu},
        {"in the confirm menu", 1, {{kKeyEscape, 3}, {kKeyDown, 5}, {kKeyZ, 7}}, 9, StageScene::kConfirm},
        {"on the stage-clear screen", 5, {}, 20, StageScene::kStageClear},
        {"during the fade to the title", 1, {{kKeyEscape, 3}, {kKeyUp, 5}, {kKeyZ, 7}, {kKeyZ, 9}}, 15,
         StageScene::kConfirm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        LoadGame();
        for (auto [key, update] : c.presses) Press(key, update);
        Play(c.stage, c.close);
        EXPECT_EQ(seen.rbegin()->second.state, c.state);
        EXPECT_EQ(Current(), nullptr);
        EXPECT_EQ(StageModule::CurrentScene(), nullptr);
        EXPECT_EQ(CommonModule::CurrentScene(), nullptr);
        // Every image the scene loaded for itself is released.
        for (const auto& [handle, image] : kit().images()) {
            EXPECT_NE(image.path, kVirethFrame);
            EXPECT_NE(image.path, kStageClear);
        }
    }
}

TEST_F(StageFlowTest, ASecondGameKeepsNothingOfTheFirst) {
    Play(1, 30);
    const size_t images = kit().images().size();
    const size_t fonts = kit().fonts().size();
    Play(1, 30);
    EXPECT_EQ(kit().images().size(), images);
    EXPECT_EQ(kit().fonts().size(), fonts);
}

}  // namespace
