// The unattended runs of the tools modders are sent to, the soak and the boss
// fights, each on a copy of the game's data with stages of its own: how each
// run ends (its exit status) and what it says. Each row runs in a re-executed
// child process, since a data error ends the process, and so that the caches
// and tables a run leaves behind never reach another row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "bossfight/boss_fights.h"
#include "soak/soak_run.h"
#include "support/output_checks.h"
#include "support/source_tree.h"
#include "support/test_dirs.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// The child's folder, freed at exit.
std::unique_ptr<ScopedTempDir> g_tree;

// The game's data and music, with these files of the row's own in place of
// (or beside) the game's.
void LayOutTree(const Files& files) {
    g_tree = std::make_unique<ScopedTempDir>();
    LinkSourceFolder(g_tree->path(), "data");
    LinkSourceFolder(g_tree->path(), "bgm");
    for (const auto& [path, content] : files) g_tree->Write(path, content);
}

// A boss that glides in, shows its gauge (from then on it can be hit) and
// waits, with one phase for each HP given, first to last. Its storage holds
// "phase", the key its stage watches it by.
std::string WaitingBoss(const std::string& phaseHp, const std::string& name = "waiting_boss") {
    return "local HP, THRESHOLDS = SplitPhases({ " + phaseHp +
           " })\n"
           "setting = { name = \"" + name + "\", graph = \"boss1\", hp = HP, r = 32, item = { 0, 0, 0, 0 } }\n"
           "initialize = InitializeBoss\n"
           "function main()\n"
           "  EnterAsBoss(30, 100, HP, \"WAITING\", THRESHOLDS)\n"
           "  while true do Wait(60) end\n"
           "end\n";
}

// An enemy that stands where it came, the HP given, its storage's "alive"
// set, the hit radius given (0: no shot touches it).
std::string StandingEnemy(const std::string& name, const std::string& hp, const std::string& radius) {
    return "setting = { name = \"" + name + "\", graph = \"enemy3\", hp = " + hp + ", r = " + radius +
           ", item = { 0, 0, 0, 0 } }\n"
           "function main()\n"
           "  Storage.alive = 1\n"
           "  while true do Wait(60) end\n"
           "end\n";
}

// An ordinary enemy the ship keeps wearing down and never kills.
const std::pair<std::string, std::string> kTarget = {"data/enemy/target.lua",
                                                     StandingEnemy("target", "100000000", "24")};

// A timeline that replays for ever: "6OO", letter O's, is read as 6 (the
// number cell warning says so), with the target met before the loop.
const std::string kReplayingTimeline = "0,BGM,Stage1\n3,ENEMY,target,192,100\n50,GOTO,6OO\n";

// A talk that stops the game when it is read: a malformed number.
const Files kBrokenTalkAtFrame60 = {
    {"data/stage/stage1.csv", "0,BGM,Stage1\n60,TALK,broken\n"},
    {"data/event/broken.csv", "AUTOSKIP,O300\n"},
};
const char kBrokenTalkMessage[] = "data/event/broken.csv:1: AUTOSKIP: \"O300\" is not a whole number";

// "K of M frames over 20 ms" in the report: M, the frames of play timed in
// stage 1; -1 when there is no such line.
int FramesOfPlayTimed(const std::string& report) {
    std::smatch match;
    if (!std::regex_search(report, match, std::regex("longest frame of play in stage 1: .* of ([0-9]+) frames")))
        return -1;
    return std::stoi(match[1]);
}

struct SoakRow {
    const char* name;
    Files files;
    int frames;
    int exitCode;
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
    int leastFramesTimed = 0;  // at least this many frames of play timed in stage 1
};

void PrintTo(const SoakRow& row, std::ostream* out) { *out << row.name; }

// A stage stops the run after 600 frames of play without moving on here.
constexpr int kStillLimit = 600;
constexpr int kSoakFrames = 3000;

std::vector<SoakRow> SoakRows() {
    const std::string neverEnds = "[soak] stage 1 never ends: for 600 frames of play (0.2 minutes) its timeline "
                                  "reached no line it had not reached before (its counter at ";
    const std::string stopped = ") and neither its boss nor an enemy its stage watches, there since it last reached "
                                "new ground, lost hit points; the run stopped there, after ";
    const std::string allowLonger = " of 3000 frames (--still-minutes allows a longer still phase)\n";
    return {
        // The game's own status for it is 1, which the soak gives to memory growth.
        {"DataErrorHasAStatusAndALineOfItsOwn", kBrokenTalkAtFrame60, kSoakFrames, kSoakDataError,
         {"[soak] games 1, stages cleared 0", "[soak] the game stopped on a data error after ",
          std::string(" of 3000 frames: ") + kBrokenTalkMessage + "\n"},
         {"growth"}},

        // Held at one frame with nothing there: the stage waits for ever.
        {"AStageHeldForEverFailsTheRun", {{"data/stage/stage1.csv", "0,BGM,Stage1\n1,GOTO,0\n"}}, kSoakFrames,
         kSoakNeverEnds, {"[soak] games 1, stages cleared 0", neverEnds + "1, its last line at 1" + stopped},
         {"growth"}},
        // A loop over several frames stands no further on.
        {"AStageLoopingForEverFailsTheRun",
         {{"data/stage/stage1.csv", "0,BGM,Stage1\n100,GOTO,49\n"}}, kSoakFrames, kSoakNeverEnds,
         {neverEnds}, {"growth"}},
        // A timeline played to its end with no clear: its counter counts on for ever.
        {"AStagePastItsLastLineFailsTheRun",
         {{"data/stage/stage1.csv", "0,BGM,Stage1\n60,ENEMY,drone,80,-20,-1\n"}}, kSoakFrames, kSoakNeverEnds,
         {neverEnds, ", its last line at 60" + stopped}, {"growth"}},

        // Ordinary enemies shot on every round of a replay, or worn down for
        // ever, bring no end nearer.
        {"ATimelineReplayingForEverFailsTheRun", {{"data/stage/stage1.csv", kReplayingTimeline}, kTarget},
         kSoakFrames, kSoakNeverEnds,
         {"[soak] games 1, stages cleared 0", neverEnds, ", its last line at 50" + stopped, allowLonger},
         {"growth"}},
        // A talk whose jump back has the same typo: the stage plays to the
        // talk, and back, for ever.
        {"ATalkReplayingTheStageForEverFailsTheRun",
         {{"data/stage/stage1.csv", "0,BGM,Stage1\n3,ENEMY,target,192,100\n60,TALK,again\n"},
          {"data/event/again.csv", "OPEN\nNAME,Vireth\nLINE1,Again\nWAITKEY\nCLOSE\nGOTO,19OO\n"},
          kTarget},
         kSoakFrames, kSoakNeverEnds, {"[soak] games 1, stages cleared 0", neverEnds, stopped}, {"growth"}},
        // The stage waits for a mid-boss no shot touches, while an ordinary
        // enemy beside it is worn down.
        {"AWatchedEnemyThatCannotBeHitFailsTheRun",
         {{"data/stage/stage1.csv",
           "0,BGM,Stage1\n3,ENEMY,target,96,100\n10,CALL,SpawnGuard,ghost,288,100,alive\n"
           "20,CALL,WatchGuard,200\n20,GOTO,19\n200,CLEAR\n"},
          {"data/enemy/ghost.lua", StandingEnemy("ghost", "100", "0")}, kTarget},
         kSoakFrames, kSoakNeverEnds, {"[soak] games 1, stages cleared 0", neverEnds, ", its last line at 200" + stopped},
         {"growth"}},
        // A replay that meets its mid-boss again on each round: shot down
        // every time, and the stage no nearer its end.
        {"AMidBossMetAgainOnEachRoundOfAReplayFailsTheRun",
         {{"data/stage/stage1.csv",
           "0,BGM,Stage1\n10,CALL,SpawnGuard,weak_guard,192,100,alive\n20,CALL,WatchGuard,100\n20,GOTO,19\n"
           "101,GOTO,5OO\n"},
          {"data/enemy/weak_guard.lua", StandingEnemy("weak_guard", "20", "24")}},
         kSoakFrames, kSoakNeverEnds, {"[soak] games 1, stages cleared 0", neverEnds, ", its last line at 101" + stopped},
         {"growth"}},

        // The next stage named has no timeline: an empty stage.
        {"AStageWithoutATimelineFailsTheRun",
         {{"data/stage/stage1.csv", "0,BGM,Stage1\n60,SETNEXT,7\n61,CLEAR\n"}}, kSoakFrames, kSoakNeverEnds,
         {"[soak] games 1, stages cleared 1", "[soak] stage 7 never ends: for 600 frames of play",
          ", no lines at all" + stopped},
         {"growth"}},

        // A boss fight holds the timeline on one frame far longer than the
        // limit (this boss outlasts the run), but the boss keeps losing hit
        // points. Every update of play is a frame of play, the held ones too.
        {"ABossFightHoldingTheTimelineIsNoStageThatNeverEnds",
         {{"data/stage/stage1.csv",
           "0,BGM,Stage1\n30,CALL,SpawnBoss,waiting_boss,192,-40,phase\n60,CALL,WatchBoss,100\n60,GOTO,59\n"
           "200,CLEAR\n"},
          {"data/enemy/waiting_boss.lua", WaitingBoss("1000000")}},
         kSoakFrames, kSoakSteady,
         {"[soak] end ", " stage 1 frame 60 state 0 ", "[soak] games 1, stages cleared 0"},
         {"never ends"},
         kSoakFrames - 100},

        // The counter counts on past 2147483647, as the timeline lets it
        // (frames 2147483700 and 2147483760 are written as negative numbers),
        // and the frames up to the clear are all frames of play.
        {"ACounterPast2147483647",
         {{"data/stage/stage1.csv",
           "0,BGM,Stage1\n1,GOTO,2147483600\n-2147483596,ENEMY,drone,80,-20,-1\n-2147483536,CLEAR\n"}},
         1200, kSoakSteady, {"[soak] games 1, stages cleared 1"}, {"never ends"}, 160},
    };
}

[[noreturn]] void Soak(const SoakRow& row) {
    LayOutTree(row.files);
    SoakOptions options;
    options.frames = row.frames;
    options.stage = 1;
    options.stillLimitFrames = kStillLimit;
    std::exit(RunSoak(options, std::cerr));
}

class SoakRun : public ::testing::TestWithParam<SoakRow> {};

TEST_P(SoakRun, EndsAsItsReportSays) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const SoakRow& row = GetParam();
    std::vector<::testing::Matcher<const std::string&>> checks = OutputChecks(row.shown, row.notShown);
    if (row.leastFramesTimed > 0)
        checks.push_back(::testing::ResultOf(FramesOfPlayTimed, ::testing::Ge(row.leastFramesTimed)));
    EXPECT_EXIT(Soak(row), ::testing::ExitedWithCode(row.exitCode), ::testing::AllOfArray(checks));
}

INSTANTIATE_TEST_SUITE_P(Stages, SoakRun, ::testing::ValuesIn(SoakRows()),
                         [](const ::testing::TestParamInfo<SoakRow>& info) { return info.param.name; });

struct BossFightRow {
    const char* name;
    Files files;
    int exitCode;
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
};

void PrintTo(const BossFightRow& row, std::ostream* out) { *out << row.name; }

std::vector<BossFightRow> BossFightRows() {
    const std::string boss = WaitingBoss("300, 300");
    return {
        // No talk before any of them: a stage helper, a timeline line, and a
        // stage function of the stage's own.
        {"FindsEachBossTheWayItsStageBringsIt",
         {{"data/enemy/waiting_boss.lua", boss},
          {"data/stage/stage1.csv",
           "0,BGM,Stage1\n30,CALL,SpawnBoss,waiting_boss,192,-40,phase\n60,CALL,WatchBoss,100\n60,GOTO,59\n"},
          {"data/stage/stage2.csv", "0,BGM,Stage2\n30,BOSS,waiting_boss,192,-40\n"},
          {"data/stage/stage3.csv", "0,BGM,Stage3\n30,CALL,Finale\n60,GOTO,59\n"},
          {"data/stage/stage3.lua", "function Finale()\n  CreateBoss(192, -40, \"waiting_boss\")\nend\n"}},
         kEveryBossFell,
         {"stage 1 phase 1 frames ", "stage 1 phase 2 frames ", "stage 2 phase 1 frames ", "stage 2 phase 2 frames ",
          "stage 3 phase 1 frames ", "stage 3 phase 2 frames "},
         {"no boss fight", "unfinished"}},
        {"SaysWhenAStageIsClearedWithNoBoss",
         {{"data/stage/stage1.csv", "0,BGM,Stage1\n60,CLEAR\n"}},
         kABossStood,
         {"stage 1: cleared with no boss that could be hit\n"},
         {"phase"}},
        // The second stage watches its boss by a key it never sets ("phsae"):
        // the timeline goes on past the hold to the clear, the boss standing.
        {"SaysWhenAStageIsClearedWithItsBossStanding",
         {{"data/enemy/waiting_boss.lua", boss},
          {"data/enemy/tough_boss.lua", WaitingBoss("100000000", "tough_boss")},
          {"data/stage/stage1.csv", "0,BGM,Stage1\n30,BOSS,waiting_boss,192,-40\n"},
          {"data/stage/stage2.csv",
           "0,BGM,Stage2\n30,CALL,SpawnBoss,tough_boss,192,-40,phsae\n60,CALL,WatchBoss,150\n60,GOTO,59\n"
           "200,CLEAR\n"}},
         kABossStood,
         {"stage 1 phase 2 frames ", "stage 2: cleared with its boss not shot down (", " of 100000000 HP)\n"},
         {"stage 2 phase", "stage 3"}},
        // The second stage replays its timeline for ever, its ordinary enemy
        // worn down all along; no boss comes.
        {"SaysWhenAStageNeverEnds",
         {{"data/enemy/waiting_boss.lua", boss},
          {"data/stage/stage1.csv", "0,BGM,Stage1\n30,BOSS,waiting_boss,192,-40\n"},
          {"data/stage/stage2.csv", kReplayingTimeline}, kTarget},
         kABossStood,
         {"stage 1 phase 2 frames ",
          "stage 2: never ended: its timeline reached no new line for 0.2 minutes and no boss could be hit\n"},
         {"stage 2 phase", "stage 3", "the game stopped"}},
        {"DataErrorHasAStatusAndALineOfItsOwn", kBrokenTalkAtFrame60, kFightsDataError,
         {std::string("the game stopped on a data error in stage 1: ") + kBrokenTalkMessage + "\n"},
         {"no boss fight"}},
    };
}

[[noreturn]] void FightBosses(const BossFightRow& row) {
    LayOutTree(row.files);
    BossFightOptions options;
    options.stillLimitFrames = kStillLimit;
    std::exit(RunBossFights(options, std::cerr));
}

class BossFights : public ::testing::TestWithParam<BossFightRow> {};

TEST_P(BossFights, EndAsTheirReportSays) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const BossFightRow& row = GetParam();
    std::vector<::testing::Matcher<const std::string&>> checks = OutputChecks(row.shown, row.notShown);
    EXPECT_EXIT(FightBosses(row), ::testing::ExitedWithCode(row.exitCode), ::testing::AllOfArray(checks));
}

INSTANTIATE_TEST_SUITE_P(Stages, BossFights, ::testing::ValuesIn(BossFightRows()),
                         [](const ::testing::TestParamInfo<BossFightRow>& info) { return info.param.name; });

}  // namespace
