/*
 * Tests the player's running state: item pickups, power levels, lives and bombs, scores, continues
 * and new games. Before each test, the fixture writes a Score table and a sound-effect table into
 * a temporary folder, loads the setting tables and starts sound on the headless kit. Scores
 * therefore come from the table rows, truncated toward zero. Played sounds are read back frame by
 * frame from the kit's recorded calls.
 */
#include <gtest/gtest.h>

#include "core/play_status.h"
#include "core/sound.h"
#include "kit/headless/headless.h"
#include "support/test_dirs.h"

namespace {

class PlayStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The truncated values 7, 300 and -2 are the numbers behind every expected score below.
        dir.Write("data/setting/Score.tsv", "GetItem\t7.9\nKillEnemy\t300\nGraze\t-2.5\n");
        dir.Write("data/se/se.tsv", "ITEM\titem.wav\nEXTEND\textend.wav\n");
        dir.Write("data/se/item.wav", "RIFF");
        dir.Write("data/se/extend.wav", "RIFF");
        LoadAllSettingTables();
        // InitSound's messages on standard error are captured and dropped so they stay out of the
        // test output.
        testing::internal::CaptureStderr();
        InitSound();
        testing::internal::GetCapturedStderr();
    }

    // The effects that the requests of one frame play, by file.
    std::vector<std::string> PlayedSounds() {
        // Clearing first leaves only the calls that this frame's UpdateSound makes, so requests
        // from earlier frames are not counted again.
        kit.calls.clear();
        UpdateSound();
        std::vector<std::string> played;
        // Each call's first argument indexes kit.sounds(), and at() throws if that index is out of
        // range.
        for (const auto& c : kit.calls) played.push_back(kit.sounds().at(static_cast<int>(c.args[0])).path);
        return played;
    }

    ScopedTempDir dir;
    kit::headless::HeadlessBackend& kit = kit::headless::Install();
    PlayStatus ps;
};

// The expected play lists; kBoth requires the item sound before the extend sound.
const std::vector<std::string> kItem = {"data/se/item.wav"};
const std::vector<std::string> kExtend = {"data/se/extend.wav"};
const std::vector<std::string> kBoth = {"data/se/item.wav", "data/se/extend.wav"};

}  // namespace

TEST_F(PlayStatusTest, StartsWithTheInitialValues) {
    // GetPlayStatus hands back one shared object, while the fixture's ps is a separate, freshly
    // built one.
    EXPECT_EQ(&GetPlayStatus(), &GetPlayStatus());
    EXPECT_EQ(ps.lives, 2);
    EXPECT_EQ(ps.bombs, 2);
    EXPECT_EQ(ps.difficulty, 1);
    EXPECT_EQ(ps.stage, 1);
    EXPECT_EQ(ps.maxContinues, 3);
    EXPECT_EQ(ps.GetPowerLevel(), 0);
}

TEST_F(PlayStatusTest, PowerLevels) {
    struct Case {
        int power, level;
    };
    // Pairs sit on each side of every level boundary, 20, 50, 100, 170 and 250, plus values below
    // 0 and far above the cap.
    for (Case c : {Case{-5, 0}, Case{19, 0}, Case{20, 1}, Case{49, 1}, Case{50, 2}, Case{99, 2}, Case{100, 3},
                   Case{169, 3}, Case{170, 4}, Case{249, 4}, Case{250, 5}, Case{1000, 5}}) {
        ps.power = c.power;
        EXPECT_EQ(ps.GetPowerLevel(), c.level) << c.power;
    }
}

TEST_F(PlayStatusTest, PowerItemsStopAt250) {
    ps.power = 249;
    ps.CollectItem(kItemPower);
    EXPECT_EQ(ps.power, 250);
    // At the cap, an item still counts and scores, and two sound requests in one frame play only
    // once.
    ps.CollectItem(kItemPower);
    EXPECT_EQ(ps.power, 250);
    EXPECT_EQ(ps.items, 2);
    EXPECT_EQ(ps.score, 14);  // 7.9 truncated, twice
    EXPECT_EQ(PlayedSounds(), kItem);
}

TEST_F(PlayStatusTest, EveryThousandthPointItemGivesALife) {
    struct Case {
        int before;  // point items already collected
        int lives;
        std::vector<std::string> sounds;
    };
    // Only the 1000th and 2000th point items grant a life: 999 before gives 1000 after, which adds
    // a life and the extend sound.
    for (const Case& c : {Case{998, 2, kItem}, Case{999, 3, kBoth}, Case{1000, 2, kItem}, Case{1999, 3, kBoth}}) {
        PlayStatus p;
        p.pointItems = c.before;
        // Ship 1 with no bombs shows that gaining a life leaves the bombs alone, unlike losing
        // one.
        p.player = 1;
        p.bombs = 0;
        p.CollectItem(kItemPoint);
        EXPECT_EQ(p.pointItems, c.before + 1);
        EXPECT_EQ(p.lives, c.lives) << c.before;
        EXPECT_EQ(p.bombs, 0) << c.before;  // a gained life never touches the bombs
        EXPECT_EQ(PlayedSounds(), c.sounds) << c.before;
    }
}

TEST_F(PlayStatusTest, BombAndLifeItems) {
    ps.bombs = 99;
    ps.CollectItem(kItemBomb);
    EXPECT_EQ(ps.bombs, 100);
    EXPECT_EQ(PlayedSounds(), kItem);
    ps.CollectItem(kItemLife);
    EXPECT_EQ(ps.lives, 3);
    EXPECT_EQ(ps.bombs, 100);
    EXPECT_EQ(PlayedSounds(), kExtend);
}

TEST_F(PlayStatusTest, UnknownKindOnlyCountsAndScores) {
    const PlayStatus before = ps;
    ps.CollectItem(7);
    ps.CollectItem(-1);
    EXPECT_EQ(ps.items, 2);
    EXPECT_EQ(ps.score, 14);
    EXPECT_EQ(ps.highScore, 14);
    EXPECT_EQ(ps.lives, before.lives);
    EXPECT_EQ(ps.bombs, before.bombs);
    EXPECT_EQ(ps.power, before.power);
    EXPECT_EQ(ps.pointItems, before.pointItems);
    EXPECT_EQ(PlayedSounds(), kItem);
}

TEST_F(PlayStatusTest, LosingALifeRefillsBombsByShip) {
    struct Case {
        int player, bombs, newLives, expected;
    };
    // Lives start at 2, so only newLives 1 is a loss. Ship 0 then resets bombs to 2, and ship 1
    // raises them to at least 2.
    for (Case c : {Case{0, 5, 1, 2}, Case{1, 5, 1, 5}, Case{1, 1, 1, 2}, Case{0, 0, 1, 2}, Case{0, 5, 2, 5},
                   Case{0, 5, 3, 5}}) {
        PlayStatus p;
        p.player = c.player;
        p.bombs = c.bombs;
        p.SetLives(c.newLives);
        EXPECT_EQ(p.lives, c.newLives);
        EXPECT_EQ(p.bombs, c.expected) << c.player << " " << c.bombs << " " << c.newLives;
    }
}

TEST_F(PlayStatusTest, KillsGrazesAndCancelsScoreAndCount) {
    ps.ScoreKill();
    EXPECT_EQ(ps.kills, 1);
    EXPECT_EQ(ps.score, 300);
    ps.ScoreBulletGraze();
    ps.ScoreBulletCancel();
    ps.ScoreBulletCancel();
    EXPECT_EQ(ps.grazes, 1);
    EXPECT_EQ(ps.cancelledBullets, 2);
    EXPECT_EQ(ps.score, 300 - 2 * 3);  // -2.5 truncates toward zero
    EXPECT_EQ(ps.highScore, 300);      // only ever raised
}

TEST_F(PlayStatusTest, ScoreWrapsWithoutUndefinedBehaviour) {
    ps.score = INT32_MAX - 100;
    ps.highScore = INT32_MAX - 100;
    ps.ScoreKill();
    // INT32_MAX - 100 + 300 exceeds INT32_MAX by 200, and wrapping by 2^32 gives INT32_MIN + 199.
    EXPECT_EQ(ps.score, INT32_MIN + 199);
    EXPECT_EQ(ps.highScore, INT32_MAX - 100);
}

TEST_F(PlayStatusTest, ContinueAndNewGame) {
    ps.player = 1;
    ps.weapon = 3;
    ps.difficulty = 2;
    ps.stage = 4;
    ps.ScoreKill();
    ps.ScoreBulletGraze();
    ps.CollectItem(kItemPoint);
    ps.lives = 0;
    ps.bombs = 0;
    ps.Continue();
    EXPECT_EQ(ps.continuesUsed, 1);
    EXPECT_EQ(ps.power, 250);
    EXPECT_EQ(ps.kills, 1);
    EXPECT_EQ(ps.grazes, 1);
    EXPECT_EQ(ps.items, 1);
    EXPECT_EQ(ps.score, 0);
    // The score reached 300 - 2 + 7 = 305 before the continue cleared it.
    EXPECT_EQ(ps.highScore, 305);
    EXPECT_EQ(ps.lives, 2);
    EXPECT_EQ(ps.bombs, 2);
    EXPECT_EQ(ps.pointItems, 0);

    // A negative high score shows that a new game sets it to 0 rather than keeping the larger
    // value.
    ps.highScore = -7;
    ps.ResetForNewGame();
    EXPECT_EQ(ps.power, 0);
    EXPECT_EQ(ps.kills, 0);
    EXPECT_EQ(ps.grazes, 0);
    EXPECT_EQ(ps.items, 0);
    EXPECT_EQ(ps.continuesUsed, 0);
    EXPECT_EQ(ps.highScore, 0);
    EXPECT_EQ(ps.player, 1);
    EXPECT_EQ(ps.weapon, 3);
    EXPECT_EQ(ps.difficulty, 2);
    EXPECT_EQ(ps.stage, 4);
    EXPECT_EQ(ps.maxContinues, 3);
}

TEST_F(PlayStatusTest, MissingScoreIsAFatalDataError) {
    // Without the KillEnemy row, loading still succeeds; the process exits only when a kill looks
    // the row up.
    dir.Write("data/setting/Score.tsv", "GetItem\t100\n");
    LoadAllSettingTables();
    EXPECT_EXIT(ps.ScoreKill(), testing::ExitedWithCode(1), "row \"KillEnemy\" in setting table \"Score\": the row is missing");
}
