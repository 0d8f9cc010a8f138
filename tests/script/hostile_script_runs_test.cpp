// Scripts that misbehave while a stage plays, in the real stage scene: a call
// that never comes back (at each place the game calls into Lua), a timeline
// CALL of a function that is not there, a talk command with a bad number.
// Each is reported as a dropped script error that says what and where, and
// the stage goes on: the timeline's last command still runs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/play_status.h"
#include "core/script_call_limit.h"
#include "scenes/stage_scene_fixture.h"
#include "support/time_bound.h"

namespace {

// Stage 7 is not one of the game's: its files are the test's own.
constexpr int kStage = 7;
constexpr char kStopped[] = "without returning to the game; it is stopped";
const std::string kDropped = "script error (dropped): ";
// Printed by the timeline's last command, at frame 30.
constexpr char kWentOn[] = "the stage went on";
// A row needs under a second of processor time under the sanitizers; one
// whose runaway is not stopped never ends.
constexpr std::chrono::seconds kRowBound{120};

struct HostileRun {
    const char* name;
    std::string timeline;  // lines before frame 30
    std::string stageScript;
    std::string enemyScript;  // the type "runaway"; spawned by the row's timeline
    std::vector<std::string> reported;
};

void PrintTo(const HostileRun& row, std::ostream* out) { *out << row.name; }

const std::string kRunaway = "setting = { name = 'runaway', graph = 'enemy1', hp = 8, r = 10, item = { 0, 0, 0, 0 } }\n";
const std::string kSpawn = "1,ENEMY,runaway,192,100\n";
const std::string kInEnemy = "data/enemy/runaway.lua:";

std::vector<HostileRun> Rows() {
    return {
        // A call that never comes back, at each way into the scripts.
        {"EnemyMainNeverYields", kSpawn, "", kRunaway + "function main()\n  while true do end\nend\n",
         {kDropped + kInEnemy + "3: the call ran past", kStopped, "stack traceback:"}},
        {"EnemyInitializeNeverReturns", kSpawn, "", kRunaway + "function initialize()\n  while true do end\nend\n",
         {kDropped + kInEnemy + "3: ", kStopped}},
        {"EnemyFinalizeNeverReturns", kSpawn, "",
         kRunaway + "function main() Wait(2) Die(false, false, true, false) end\n"
                    "function finalize()\n  while true do end\nend\n",
         {kDropped + kInEnemy + "4: ", kStopped}},
        // The stop is raised again wherever the script runs on, so catching
        // it does not save the loop; the report still names the runaway.
        {"EnemyMainCatchesTheStopAndLoopsOn", kSpawn, "",
         kRunaway + "function main()\n  while true do pcall(function() while true do end end) end\nend\n",
         {kDropped + kInEnemy + "3: ", kStopped}},
        {"EnemyMainLoopsInACoroutineOfItsOwn", kSpawn, "",
         kRunaway + "function main()\n  coroutine.wrap(function() while true do end end)()\nend\n",
         {kDropped + kInEnemy + "3: ", kStopped}},
        // A stopped coroutine leaves its thread unwatched; the hook calls that
        // follow (here the finalize of a stage-wide delete) must still be.
        {"FinalizeAfterTheMainWasStopped", kSpawn + "10,CALL,DeleteAll\n",
         "function DeleteAll() DeleteAllEnemy(false, false, true, false) end\n",
         kRunaway + "function main()\n  while true do end\nend\nfunction finalize()\n  while true do end\nend\n",
         {kInEnemy + "3: ", kInEnemy + "6: ", kStopped}},
        {"EnemyStorageReadNeverReturns", kSpawn + "5,CALL,Peek\n", "function Peek() GetEnemyStorageElem(1, 'a') end\n",
         kRunaway + "function getStorageElem()\n  while true do end\nend\n", {kDropped + kInEnemy + "3: ", kStopped}},
        {"TimelineCallNeverReturns", "5,CALL,Spin\n", "function Spin()\n  while true do end\nend\n", "",
         {kDropped + "data/stage/stage7.lua:3: ", kStopped}},
        {"StageScriptTopLevelNeverEnds", "", "while true do end\n", "",
         {"stage script: SCRIPT RUNTIME ERROR: data/stage/stage7.lua:2: ", kStopped}},

        // A CALL of a function the stage scripts do not have.
        {"TimelineCallOfAMissingFunction", "0,BGM,Nothing\n5,CALL,Nowhere,a\n", "", "",
         {kDropped + "data/stage/stage7.csv:2: CALL Nowhere: the stage scripts have no function of that name"}},
        // A talk built by a script: the bad number is an error in that script,
        // which stops it there (the talk is never started).
        {"TalkCommandWithABadNumber", "5,CALL,Talk\n",
         "function Talk()\n  TALK(function() CMD('OPEN') CMD('WAIT', 'x') end)\nend\n", "",
         {kDropped + "data/stage/stage7.lua:3: CMD: WAIT: \"x\" is not a whole number",
          "data/stage/stage7.lua:3: in function"}},
    };
}

class HostileScriptRuns : public StageSceneTest, public testing::WithParamInterface<HostileRun> {
protected:
    void TearDown() override {
        SetScriptCallLimit(limit_);
        StageSceneTest::TearDown();
    }

    int64_t limit_ = GetScriptCallLimit();
};

TEST_P(HostileScriptRuns, AreReportedAndTheStageGoesOn) {
    const HostileRun& row = GetParam();
    const TimeBound bound(kRowBound, "the stage with the row's script");
    WriteStage(kStage, row.timeline + "30,CALL,Mark\n");
    dir.Write("data/stage/stage7.lua", "function Mark() printDx('" + std::string(kWentOn) + "') end\n" + row.stageScript);
    if (!row.enemyScript.empty()) WriteEnemy("runaway", row.enemyScript);
    LoadGame();
    // Far above what any of these runs needs when it behaves.
    SetScriptCallLimit(200000);
    // The rows are the count hook's to stop: without the watchdog, a runaway
    // it misses fails the row by its time bound, by name, rather than ending
    // the whole test program with the watchdog's message.
    SetScriptCallTimeLimit(0);

    GetPlayStatus().stage = kStage;
    bool talking = false;
    afterUpdate = [&](int) {
        if (Scene::StageScene* scene = Current()) talking = talking || scene->IsTalkRunning();
    };
    testing::internal::CaptureStderr();
    Run(new Scene::StageScene(), 40);
    const std::string log = testing::internal::GetCapturedStderr();

    for (const std::string& text : row.reported) EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
    bool wentOn = false;
    for (const auto& call : kit().calls) wentOn = wentOn || (call.op == "DebugPrint" && call.text == kWentOn);
    EXPECT_TRUE(wentOn) << log;
    EXPECT_FALSE(talking);
    EXPECT_TRUE(kit().boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileScriptRuns, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<HostileRun>& info) { return info.param.name; });

}  // namespace
