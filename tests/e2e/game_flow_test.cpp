// The program played as a player plays it, from start-up: through the title
// and the selection into a stage, the pause and continue menus, the game-over
// screen, the configuration kept across two runs, a window closed on every
// screen, and all three stages cleared in one sitting.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>

#include "core/input.h"
#include "core/play_status.h"
#include "core/sound.h"
#include "display/sprite_string.h"
#include "display/spriteset_hp_gauge.h"
#include "display/window_command.h"
#include "display/window_hp_gauges.h"
#include "e2e/game_fixture.h"
#include "scenes/game_over_scene.h"
#include "scenes/stage_scene.h"
#include "support/file_bytes.h"
#include "support/undying_ship.h"
#include "world/object_player.h"
#include "world/stage.h"
#include "world/stage_services.h"

namespace fs = std::filesystem;

namespace {

using Scene::StageScene;

// Bounds on each wait, in looks at the window: generous beside what each step
// takes, so that a stuck flow fails instead of running on.
constexpr int kToTitle = 600;
constexpr int kToScene = 120;
constexpr int kToDeath = 600;

class GameFlowTest : public GameTest {
protected:
    static StageScene* Stage() { return dynamic_cast<StageScene*>(GetObjectStageScene()); }
    static PlayStatus& Status() { return GetPlayStatus(); }

    // Starts the program and waits for the title.
    void LaunchToTitle() {
        Launch();
        ASSERT_TRUE(RunUntilScreen(Screen::kTitle, kToTitle)) << "no title after start-up";
    }
    // From the title: Start, then the keys on the selection screen, then
    // OK on its OK row; waits for the stage.
    void StartPlay(const std::vector<int>& selectionKeys) {
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntilScreen(Screen::kGameStart, kToScene));
        for (int key : selectionKeys) Tap(key);
        Tap(kKeyZ);  // to the OK row
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntilScreen(Screen::kStage, kToScene));
    }
    void LaunchToStage() {
        LaunchToTitle();
        StartPlay({});
    }
    // The ship goes down with no life left; waits until the stage answers it.
    void LoseLastLife() {
        Status().lives = 0;
        Stage()->stage().GetPlayer().StartDeath();
        ASSERT_TRUE(RunUntil([&] { return !Stage() || Stage()->state() != StageScene::kPlay; }, kToDeath))
            << "the stage played on after the last life";
    }
    static std::string PauseItem(int index) {
        return static_cast<Sprite_String*>(Stage()->pauseMenu().item(index).sprite)->text();
    }
    // The paths of the images and sounds the program holds now.
    std::multiset<std::string> LiveImages() {
        std::multiset<std::string> out;
        for (const auto& [handle, image] : kit().images()) out.insert(image.path);
        return out;
    }
    std::multiset<std::string> LiveSounds() {
        std::multiset<std::string> out;
        for (const auto& [handle, sound] : kit().sounds()) out.insert(sound.path);
        return out;
    }
    // The frame of the stage's last talk before its boss comes: the frame of
    // the last EventTalk line above the SpawnBoss line of its timeline.
    static int32_t BossTalkFrame(int32_t stage) {
        const std::string file = "/data/stage/stage" + std::to_string(stage) + ".csv";
        std::istringstream timeline(FileBytes(ORVENNA_SOURCE_DIR + file));
        int32_t talk = -1;
        for (std::string line; std::getline(timeline, line);) {
            if (line.find(",CALL,SpawnBoss,") != std::string::npos) return talk;
            if (line.find(",CALL,EventTalk,") != std::string::npos) talk = std::stoi(line);
        }
        return -1;
    }
    // The files the program wrote into its folder.
    std::vector<std::string> WrittenFiles() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "data" && name != "bgm") out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(GameFlowTest, TitleAndSelectionLeadIntoTheFirstStageWithTheChoices) {
    Launch();
    // The screen question is asked before anything else, and No gives a window.
    ASSERT_EQ(kit().boxes.size(), 1u);
    EXPECT_TRUE(kit().boxes[0].question);
    ASSERT_TRUE(RunUntilScreen(Screen::kTitle, kToTitle));
    EXPECT_TRUE(kit().config().windowed);
    EXPECT_EQ(PlayingBGM(), "title.ogg");

    Status().stage = 3;  // left from an earlier play
    Tap(kKeyZ);
    EXPECT_EQ(Status().stage, 1) << "Start chooses the first stage at once";
    const int start = look();
    ASSERT_TRUE(RunUntilScreen(Screen::kGameStart, kToScene));
    EXPECT_EQ(look() - start, 20);

    // Normal, the second ship, and El (the second ship starts from Galm).
    for (int key : {kKeyRight, kKeyDown, kKeyRight, kKeyDown, kKeyRight}) Tap(key);
    Tap(kKeyZ);  // jumps to the OK row and commits nothing
    EXPECT_EQ(CurrentScreen(), Screen::kGameStart);
    Tap(kKeyZ);
    EXPECT_EQ(Status().difficulty, 1);
    EXPECT_EQ(Status().player, 1);
    EXPECT_EQ(Status().weapon, 3);
    const int commit = look();
    ASSERT_TRUE(RunUntilScreen(Screen::kStage, kToScene));
    EXPECT_EQ(look() - commit, 40);

    EXPECT_EQ(Stage()->state(), StageScene::kPlay);
    EXPECT_EQ(Status().stage, 1);
    ASSERT_TRUE(RunUntil([&] { return PlayingBGM() == "stage1.ogg"; }, 10));
    const std::vector<Screen> order = {Screen::kTitle, Screen::kGameStart, Screen::kStage};
    EXPECT_EQ(screens, order);
    EXPECT_EQ(bgmStarts, (std::vector<std::string>{"title.ogg", "stage1.ogg"}));
}

TEST_F(GameFlowTest, PauseResumesRestartsTheGameAndExitsToTheTitle) {
    LaunchToStage();
    Steps(30);

    const int paused = look();
    Tap(kKeyEscape);
    ASSERT_EQ(Stage()->state(), StageScene::kMenu);
    EXPECT_EQ(EffectsSince(paused), std::vector<std::string>{"system_pause.wav"});
    EXPECT_EQ(PlayingBGM(), "");
    EXPECT_EQ(PauseItem(StageScene::kPauseContinue), "Continue");
    EXPECT_EQ(PauseItem(StageScene::kPauseExit), "Exit");
    const int32_t frame = Stage()->stage().frame;
    Steps(10);
    EXPECT_EQ(Stage()->stage().frame, frame) << "the world stands still while paused";
    Tap(kKeyX);  // Cancel resumes
    EXPECT_EQ(Stage()->state(), StageScene::kPlay);
    EXPECT_FALSE(Stage()->gameOver());
    EXPECT_EQ(PlayingBGM(), "stage1.ogg");

    // A play with something to lose, and a high score to keep.
    Steps(30);
    Status().score = 12340;
    Status().highScore = 99990;
    Status().lives = 1;
    Status().bombs = 0;
    Status().power = 120;
    Tap(kKeyEscape);
    Tap(kKeyDown);
    Tap(kKeyZ);
    ASSERT_EQ(Stage()->state(), StageScene::kConfirm);
    Tap(kKeyX);  // back to the pause menu with the cursor kept
    ASSERT_EQ(Stage()->state(), StageScene::kMenu);
    EXPECT_EQ(Stage()->pauseMenu().current(), StageScene::kPauseRestart);
    Tap(kKeyZ);
    Tap(kKeyZ);
    ASSERT_EQ(Stage()->state(), StageScene::kPlay);
    EXPECT_EQ(Status().stage, 1);
    EXPECT_EQ(Status().score, 0);
    EXPECT_EQ(Status().lives, 2);
    EXPECT_EQ(Status().bombs, 2);
    EXPECT_EQ(Status().power, 0);
    EXPECT_EQ(Status().highScore, 99990);
    EXPECT_LT(Stage()->stage().frame, 5) << "the stage starts again from its beginning";

    Steps(30);
    Tap(kKeyEscape);
    Tap(kKeyDown);
    Tap(kKeyDown);
    Tap(kKeyZ);
    Tap(kKeyZ);
    EXPECT_FALSE(Stage()->gameOver());
    ASSERT_TRUE(RunUntilScreen(Screen::kTitle, kToScene));
    const std::vector<Screen> order = {Screen::kTitle, Screen::kGameStart, Screen::kStage, Screen::kTitle};
    EXPECT_EQ(screens, order);
    EXPECT_EQ(bgmStarts, (std::vector<std::string>{"title.ogg", "stage1.ogg", "stage1.ogg", "title.ogg"}));
}

TEST_F(GameFlowTest, ContinueRestoresThePlayAndGivingUpEndsTheGame) {
    LaunchToStage();
    Steps(60);
    Status().score = 5000;
    Status().power = 40;
    LoseLastLife();
    ASSERT_EQ(Stage()->state(), StageScene::kMenu);
    EXPECT_TRUE(Stage()->gameOver());
    EXPECT_EQ(PauseItem(StageScene::kPauseContinue), "Continue (3)");
    EXPECT_EQ(PauseItem(StageScene::kPauseExit), "Give Up");
    // Neither Menu nor Cancel leaves this menu.
    Tap(kKeyEscape);
    Tap(kKeyX);
    ASSERT_EQ(Stage()->state(), StageScene::kMenu);

    const int32_t frame = Stage()->stage().frame;
    Tap(kKeyZ);
    ASSERT_EQ(Stage()->state(), StageScene::kPlay);
    EXPECT_FALSE(Stage()->gameOver());
    EXPECT_EQ(Status().lives, 2);
    EXPECT_EQ(Status().bombs, 2);
    EXPECT_EQ(Status().power, kMaxPower);
    EXPECT_EQ(Status().score, 0);
    EXPECT_EQ(Status().continuesUsed, 1);
    EXPECT_EQ(Stage()->stage().frame, frame) << "play goes on from where it stood";
    Step();
    EXPECT_EQ(Stage()->stage().frame, frame + 1);

    Steps(30);
    LoseLastLife();
    ASSERT_EQ(Stage()->state(), StageScene::kMenu);
    EXPECT_EQ(PauseItem(StageScene::kPauseContinue), "Continue (2)");
    Tap(kKeyDown);
    Tap(kKeyDown);
    Tap(kKeyZ);
    Tap(kKeyZ);  // Give Up, confirmed
    ASSERT_TRUE(RunUntilScreen(Screen::kGameOver, kToScene));
    EXPECT_EQ(PlayingBGM(), "gameover.ogg");
    // OK is taken only once the picture has come in: not in the screen's
    // 31st update, but in its 62nd; the title comes 30 frames later.
    Steps(29);
    Tap(kKeyZ);
    Steps(29);
    EXPECT_EQ(CurrentScreen(), Screen::kGameOver);
    Tap(kKeyZ);
    const int accepted = look();
    ASSERT_TRUE(RunUntilScreen(Screen::kTitle, kToScene));
    EXPECT_EQ(look() - accepted, 30);
    EXPECT_EQ(PlayingBGM(), "title.ogg");

    // With no credit left the game ends without asking.
    StartPlay({});
    Steps(30);
    Status().continuesUsed = Status().maxContinues;
    LoseLastLife();
    ASSERT_TRUE(RunUntilScreen(Screen::kGameOver, kToScene));
    const std::vector<Screen> order = {Screen::kTitle, Screen::kGameStart, Screen::kStage, Screen::kGameOver,
                                       Screen::kTitle, Screen::kGameStart, Screen::kStage, Screen::kGameOver};
    EXPECT_EQ(screens, order);
}

TEST_F(GameFlowTest, SettingsAreSavedByTheConfigurationAndReadAtTheNextStart) {
    // A key file of the wrong size is not read, and is replaced whole.
    dir.Write("keyconfig.dat", Int32Bytes(std::vector<int>(25, kKeyC)));
    LaunchToTitle();
    EXPECT_EQ(GetButtonKeyCode(kButtonOk), kKeyZ);
    Tap(kKeyDown);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntilScreen(Screen::kConfig, kToScene));
    // BGM 100 -> 70; SE 100 -> 0 by wrapping to the left.
    for (int key : {kKeyDown, kKeyRight, kKeyRight, kKeyRight, kKeyDown, kKeyLeft}) Tap(key);
    EXPECT_EQ(GetSoundVolumes().bgm, 70);
    EXPECT_EQ(GetSoundVolumes().se, 0);
    // The key table: X on the OK row gives OK X, and Cancel takes OK's old Z.
    Tap(kKeyUp);
    Tap(kKeyUp);
    Tap(kKeyZ);
    Tap(kKeyX);
    EXPECT_EQ(GetButtonKeyCode(kButtonOk), kKeyX);
    EXPECT_EQ(GetButtonKeyCode(kButtonCancel), kKeyZ);
    Tap(kKeyUp);  // wraps to Back
    Tap(kKeyC);   // any key there leaves the table
    Tap(kKeyUp);  // wraps to Back
    Tap(kKeyX);   // OK is X now
    ASSERT_TRUE(RunUntilScreen(Screen::kTitle, kToScene));
    EXPECT_TRUE(WrittenFiles() == (std::vector<std::string>{"keyconfig.dat", "setting.dat"}));
    Tap(kKeyZ);  // Cancel moves to Exit
    Tap(kKeyX);
    ASSERT_TRUE(WaitForExit(kToScene)) << "Exit did not end the program";
    EXPECT_EQ(exitCode(), 0);

    EXPECT_EQ(FileBytes("setting.dat"), Int32Bytes({70, 0}));
    const std::vector<int> keyconfig = {0x10, 0x20, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x8, 0x1, 0x4, 0x2,
                                        kKeyX, kKeyZ, kKeyZ, kKeyX, kKeyC, kKeyLeftShift, kKeyEscape, kKeyLeftCtrl,
                                        kKeyUp, kKeyDown, kKeyRight, kKeyLeft};
    EXPECT_EQ(FileBytes("keyconfig.dat"), Int32Bytes(keyconfig));

    // The next run in the same folder starts with them.
    LaunchToTitle();
    EXPECT_EQ(GetButtonKeyCode(kButtonOk), kKeyX);
    EXPECT_EQ(GetButtonKeyCode(kButtonCancel), kKeyZ);
    EXPECT_EQ(GetSoundVolumes().bgm, 70);
    EXPECT_EQ(GetSoundVolumes().se, 0);
    int bgm = 0, effects = 0;
    for (const auto& [handle, sound] : kit().sounds()) {
        if (sound.path == "bgm/title.ogg") {
            ++bgm;
            EXPECT_EQ(sound.volume, 70 * 255 / 100);
        } else if (sound.path.rfind("data/se/", 0) == 0) {
            ++effects;
            EXPECT_EQ(sound.volume, 0) << sound.path;
        }
    }
    EXPECT_EQ(bgm, 1);
    EXPECT_GT(effects, 0);
    // X now chooses: Start.
    Tap(kKeyX);
    EXPECT_TRUE(RunUntilScreen(Screen::kGameStart, kToScene));
}

TEST_F(GameFlowTest, ClosingTheWindowOnAnyScreenEndsTheProgramCleanly) {
    struct Case {
        const char* where;
        std::function<void()> reach;
        bool writesSettings;
    };
    const auto toStage = [&] { StartPlay({}); };
    const auto toConfig = [&] {
        Tap(kKeyDown);
        Tap(kKeyZ);
        ASSERT_TRUE(RunUntilScreen(Screen::kConfig, kToScene));
    };
    const std::vector<Case> cases = {
        {"title", [] {}, false},
        {"selection", [&] {
             Tap(kKeyZ);
             ASSERT_TRUE(RunUntilScreen(Screen::kGameStart, kToScene));
         }, false},
        {"stage", toStage, false},
        {"pause menu", [&] {
             toStage();
             Tap(kKeyEscape);
             ASSERT_EQ(Stage()->state(), StageScene::kMenu);
         }, false},
        {"continue menu", [&] {
             toStage();
             LoseLastLife();
             ASSERT_EQ(Stage()->state(), StageScene::kMenu);
         }, false},
        {"game over", [&] {
             toStage();
             Status().continuesUsed = Status().maxContinues;
             LoseLastLife();
             ASSERT_TRUE(RunUntilScreen(Screen::kGameOver, kToScene));
         }, false},
        {"configuration", toConfig, true},
        {"key table", [&] {
             toConfig();
             Tap(kKeyZ);
             Tap(kKeyC);  // Bomb on the OK row: OK is C, Bomb keeps its own C
             ASSERT_EQ(GetButtonKeyCode(kButtonOk), kKeyC);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        fs::remove("keyconfig.dat");
        fs::remove("setting.dat");
        LaunchToTitle();
        c.reach();
        if (HasFatalFailure()) return;
        Steps(5);
        CloseWindow();
        EXPECT_EQ(exitCode(), 0);
        EXPECT_EQ(kit().Count("End"), 1);
        if (c.writesSettings) {
            EXPECT_EQ(WrittenFiles(), (std::vector<std::string>{"keyconfig.dat", "setting.dat"}));
            EXPECT_EQ(FileBytes("keyconfig.dat").size(), 96u);
            EXPECT_EQ(FileBytes("setting.dat"), Int32Bytes({100, 100}));
        } else {
            EXPECT_TRUE(WrittenFiles().empty());
        }
    }
}

// All three stages in one sitting by a ship that cannot die and keeps firing
// at full power, under the boss while one lives, skipping the talks: each
// clear leads to the next stage, the last to the game-over screen, and from
// there back to the title and out.
TEST_F(GameFlowTest, AllThreeStagesAreClearedInOneSitting) {
    // A stage runs some 9,000 frames to its boss, whose fight at full power
    // takes up to 6,000 more; room for slower bosses.
    constexpr int kBudget = 3 * 17000;
    // Shot (also OK) is released one look in this many, so the clear screens
    // see a new press of OK.
    constexpr int kRepress = 30;
    LaunchToTitle();
    const std::multiset<std::string> atFirstTitle = LiveImages(), soundsAtFirstTitle = LiveSounds();
    StartPlay({kKeyRight});  // Normal, the first ship, Shield
    kit().logDraws = false;

    std::vector<int32_t> stagesPlayed;
    everyLook = [&] {
        StageScene* scene = Stage();
        kit().keys[kKeyZ] = scene && look() % kRepress != 0;
        kit().keys[kKeyLeftCtrl] = scene != nullptr;
        if (!scene) return;
        Status().power = kMaxPower;
        Object_Player& ship = scene->stage().GetPlayer();
        KeepInvincible(ship);
        const Object_Boss& boss = scene->stage().GetBoss();
        if (scene->stage().bossActive && !boss.IsDead()) ship.SetPos(boss.GetPosition().x, ship.GetY());
        if (stagesPlayed.empty() || stagesPlayed.back() != Status().stage) stagesPlayed.push_back(Status().stage);
    };
    ASSERT_TRUE(RunUntilScreen(Screen::kGameOver, kBudget))
        << "the game did not end; it stood in stage " << Status().stage << " at frame "
        << (Stage() ? Stage()->stage().frame : -1);
    everyLook = nullptr;
    kit().keys[kKeyZ] = kit().keys[kKeyLeftCtrl] = 0;
    EXPECT_EQ(stagesPlayed, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Status().continuesUsed, 0);

    Steps(Scene::GameOverScene::kOkDelay + 2);
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntilScreen(Screen::kTitle, kToScene));
    // Back at the title, the program holds what it held at the first title
    // and, beside it, only the stage pictures that are loaded once and shared
    // for the rest of the run: nothing a stage, a talk or a menu loaded leaks.
    const auto kept = [](const std::multiset<std::string>& now, const std::multiset<std::string>& before) {
        std::multiset<std::string> out;
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::inserter(out, out.end()));
        return out;
    };
    const std::multiset<std::string> shared = {
        "data/graph/charge_back.png", "data/graph/charge_bar.png", "data/graph/charge_frame.png",
        "data/graph/hp_bar.png", "data/graph/hpring.png", "data/graph/hpring_frame.png",
        "data/graph/stageframe/conversation_message.png", "data/graph/stageframe/conversation_speaker_left.png"};
    EXPECT_EQ(kept(LiveImages(), atFirstTitle), shared);
    EXPECT_EQ(kept(LiveSounds(), soundsAtFirstTitle), std::multiset<std::string>{});
    Tap(kKeyX);
    Tap(kKeyZ);
    ASSERT_TRUE(WaitForExit(kToScene)) << "Exit did not end the program";
    EXPECT_EQ(exitCode(), 0);

    const std::vector<Screen> order = {Screen::kTitle, Screen::kGameStart, Screen::kStage, Screen::kGameOver,
                                       Screen::kTitle};
    EXPECT_EQ(screens, order);
    const std::vector<std::string> music = {"title.ogg", "stage1.ogg", "boss.ogg", "stage2.ogg", "boss.ogg",
                                            "stage3.ogg", "boss.ogg", "gameover.ogg", "title.ogg"};
    EXPECT_EQ(bgmStarts, music);
}

// A player who holds Shot as the talk before a boss ends meets the boss whole:
// shots fired while it glides in pass through it, and its gauge first shows it
// at full HP. Then it takes hits. Every stage's boss, at full power.
TEST_F(GameFlowTest, EveryBossStartsItsFightWholeThoughShotIsHeldAsTheTalkEnds) {
    LaunchToTitle();
    StartPlay({});  // Easy, the first ship, Shield
    kit().logDraws = false;
    everyLook = [&] {
        if (!Stage()) return;
        Status().power = kMaxPower;
        KeepInvincible(Stage()->stage().GetPlayer());
    };
    for (int32_t stage : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        if (stage != 1) Stage()->GoToStage(stage);
        const int32_t talk = BossTalkFrame(stage);
        ASSERT_GT(talk, 0);
        Steps(2);
        Stage()->Goto(talk - 1);
        ASSERT_TRUE(RunUntil([&] { return Stage()->IsTalkRunning(); }, 10)) << "no talk before the boss";
        // Shot held through the talk, which Skip hurries on.
        kit().keys[kKeyZ] = 1;
        kit().keys[kKeyLeftCtrl] = 1;
        ASSERT_TRUE(RunUntil([&] { return !Stage()->IsTalkRunning(); }, 600)) << "the talk did not end";
        kit().keys[kKeyLeftCtrl] = 0;
        const auto& gauges = Stage()->hpGauges().bossGauges();
        ASSERT_TRUE(RunUntil([&] { return !gauges.empty(); }, 600)) << "no boss gauge";
        const Object_Boss& boss = Stage()->stage().GetBoss();
        ASSERT_FALSE(boss.IsDead());
        EXPECT_GT(Stage()->stage().GetPlayerShots().GetLive().size(), 0u) << "the ship was not firing";
        EXPECT_EQ(boss.GetHP(), gauges.front()->max()) << "the boss was hurt before its fight";
        const int32_t whole = boss.GetHP();
        Steps(30);
        EXPECT_LT(boss.GetHP(), whole) << "the boss takes no hits in its fight";
        kit().keys[kKeyZ] = 0;
    }
    everyLook = nullptr;
}

// Every boss phase lasts about as long as it was tuned to, both for a player
// at full power and for one who reaches the boss with none (where a new game
// starts): a phase that ends in under two thirds of its time, or runs on past
// one and a half times it (its HP halved or doubled, say), fails. Shot is held
// with the ship kept right under the boss, so the lengths do not hang on how
// a bot dodges. The first ship's Shield fights every boss at full power; at
// power 0, where every weapon fires the same shot, the first boss (the one a
// new player meets with little power) stands for the three, each phase well
// within the two minutes it may take there.
TEST_F(GameFlowTest, EveryBossPhaseLastsAboutAsLongAsItWasTunedToAtFullPowerAndAtNone) {
    struct Fight {
        int power;
        std::vector<int32_t> stages;
        std::vector<double> seconds;  // each phase's length, the stages' phases in order
    };
    const Fight fights[] = {
        {kMaxPower, {1, 2, 3}, {15.4, 16.0, 16.0, 13.5, 7.4, 15.2, 16.5, 13.4, 11.9, 11.9, 13.9}},
        {0, {1}, {66.6, 68.8, 68.8}},
    };
    constexpr double kSlack = 1.5;
    LaunchToTitle();
    StartPlay({});  // Easy, the first ship, Shield
    kit().logDraws = false;
    int power = kMaxPower;
    everyLook = [&] {
        if (!Stage()) return;
        Status().power = power;
        Object_Player& ship = Stage()->stage().GetPlayer();
        KeepInvincible(ship);
        const Object_Boss& boss = Stage()->stage().GetBoss();
        if (Stage()->stage().bossActive && !boss.IsDead()) ship.SetPos(boss.GetPosition().x, ship.GetY());
    };
    kit().keys[kKeyZ] = 1;
    for (const Fight& fight : fights) {
        power = fight.power;
        size_t next = 0;
        for (int32_t stage : fight.stages) {
            SCOPED_TRACE(testing::Message() << "power " << power << ", stage " << stage);
            Stage()->GoToStage(stage);
            Steps(2);
            Stage()->Goto(BossTalkFrame(stage) - 1);
            ASSERT_TRUE(RunUntil([&] { return Stage()->IsTalkRunning(); }, 10)) << "no talk before the boss";
            kit().keys[kKeyLeftCtrl] = 1;
            ASSERT_TRUE(RunUntil([&] { return !Stage()->IsTalkRunning(); }, 600)) << "the talk did not end";
            kit().keys[kKeyLeftCtrl] = 0;
            Object_Boss& boss = Stage()->stage().GetBoss();
            // The boss object outlives each fight, dead, until the next boss is spawned into it.
            ASSERT_TRUE(RunUntil([&] { return !boss.IsDead() && boss.GetHitRadius() > 0; }, 600))
                << "the boss never became hittable";
            const std::vector<int32_t> thresholds = boss.GetHPThresholds();
            for (size_t phase = 0; phase <= thresholds.size(); ++phase, ++next) {
                ASSERT_LT(next, fight.seconds.size()) << "more phases than the fight lists";
                const double expected = fight.seconds[next];
                const size_t left = boss.GetHPThresholds().size();
                const auto ended = [&] { return boss.IsDead() || boss.GetHPThresholds().size() < left; };
                const int start = look();
                RunUntil(ended, static_cast<int>(expected * kSlack * 60) + 1);
                const double seconds = (look() - start) / 60.0;
                EXPECT_TRUE(ended()) << "phase " << phase + 1 << " ran on past " << expected * kSlack << " s";
                EXPECT_GE(seconds, expected / kSlack) << "phase " << phase + 1 << " ended after " << seconds << " s";
                // The next phase starts whole, however this one went.
                if (!ended()) boss.Damage(boss.GetHP() - (phase < thresholds.size() ? thresholds[phase] : 0) + 1);
            }
        }
        EXPECT_EQ(next, fight.seconds.size()) << "fewer phases than the fight lists";
    }
    kit().keys[kKeyZ] = 0;
    everyLook = nullptr;
}

}  // namespace
