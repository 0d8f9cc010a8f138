// Whole numbers at the ends of int, as scripts may pass them, in a running
// stage: objects, effects and pictures put that far out are simply off the
// field (the sanitizer build stops at any overflow on the way to the screen),
// and a next stage of the largest number is followed by the end of the play.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/play_status.h"
#include "scenes/stage_scene_fixture.h"
#include "world/object_player.h"
#include "world/stage.h"

namespace {

using Scene::StageScene;

constexpr int kFrames = 20;

// The farthest a coordinate may be drawn. A draw sums a few such numbers (a
// node's position and its parents' offsets, an origin, an image's size, a
// beam's reach): at this bound even thirty-two of them stay inside int.
constexpr double kFarthestDrawn = 1 << 25;
static_assert(32 * kFarthestDrawn < std::numeric_limits<int>::max());
// Far off every screen: where the things these rows put out are drawn.
constexpr double kFarOffScreen = 1 << 20;

struct FarRow {
    const char* name;
    const char* enemyMain;   // the body of main() of an enemy spawned at update 1, Argv(0) the player's id
    const char* stageCall;   // the body of a stage function the timeline calls at frame 1
};

void PrintTo(const FarRow& row, std::ostream* out) { *out << row.name; }

const FarRow kRows[] = {
    {"BulletAtTheRightEnd", "CreateBullet(2147483647, 100, 0, 0, 1)", ""},
    {"BulletAtTheLeftAndLowerEnds", "CreateBullet(-2147483648, 2147483647, 0, 0, 1)", ""},
    {"Effect", "PlayEffect(2147483647, -2147483648, \"effect_spark\")", ""},
    {"CannonOffset",
     "SetCannonPos(0, 2147483647, 0) SetCannonBulletType(0, Bullet.Normal, 2) SetCannonSpeed(0, 1) "
     "FireSingleShot(0)",
     ""},
    {"LaserAsLongAsAnInt",
     "SetCannonBulletType(0, Bullet.Laser, 14) SetCannonLaserWL(0, 4, 2147483647) SetCannonBulletExpandDuration(0, 1) SetCannonSpeed(0, 1) "
     "FireSingleShot(0)",
     ""},
    {"PlayerMovedByAScript", "WithObject(Argv(0), function() SetX(2147483647) SetY(-2147483648) end)", ""},
    {"Picture", "", "ShowPicture(\"stageclear.png\", 2147483647, -2147483648, 1, 100, 1)"},
};

// The calls that place something on the screen, and how many of their
// arguments are coordinates.
struct Placing {
    const char* op;
    size_t coordinates;
};
constexpr Placing kPlacing[] = {{"DrawRotated", 2}, {"DrawImage", 2}, {"DrawQuad", 8}, {"DrawLine", 4},
                                {"DrawCircle", 2}, {"DrawRect", 2},  {"DrawBox", 4}};

class FarPositionsTest : public StageSceneTest, public testing::WithParamInterface<FarRow> {};

TEST_P(FarPositionsTest, IsOffTheFieldWithoutOverflow) {
    const FarRow& row = GetParam();
    WriteEnemy("far", std::string("setting = { name = \"far\", graph = \"enemy1\", hp = 100000, r = 10, "
                                  "item = { 0, 0, 0, 0 } }\nfunction main()\n  ") +
                          row.enemyMain + "\n  Wait(600)\nend\n");
    LoadGame();
    dir.Write("data/stage/stage1.lua", std::string("function Far()\n  ") + row.stageCall + "\nend\n");
    WriteStage(1, "1,CALL,Far\n");
    afterUpdate = [&](int u) {
        if (u != 1 || row.enemyMain[0] == '\0') return;
        const double player = Current()->stage().GetPlayer().GetId();
        ASSERT_NE(Current()->CreateEnemy(192, 60, NameId("far"), std::vector<double>{player}), nullptr);
    };
    Run(new StageScene(), kFrames);

    // Drawn far off the screen, never wrapped round to the other side of it.
    int far = 0;
    for (const auto& call : kit().calls) {
        for (const Placing& placing : kPlacing) {
            if (call.op != placing.op) continue;
            for (size_t i = 0; i < placing.coordinates; ++i) {
                const double v = call.args[i];
                ASSERT_LE(std::abs(v), kFarthestDrawn) << call.op << " argument " << i;
                if (std::abs(v) >= kFarOffScreen) ++far;
            }
        }
    }
    EXPECT_GT(far, 0) << "nothing was drawn at the far edge";
}

INSTANTIATE_TEST_SUITE_P(Rows, FarPositionsTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<FarRow>& info) { return info.param.name; });

// A stage script may name the largest stage number as the next one: that
// stage starts as any stage does, and no stage follows it.
class LargestStageTest : public StageSceneTest {};

TEST_F(LargestStageTest, NoStageFollowsIt) {
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    dir.Write("data/stage/stage1.lua", "function Far()\n  SetNextStage(2147483647)\nend\n");
    WriteStage(1, "1,CALL,Far\n2,CLEAR\n");
    WriteStage(kLargest, "1,CLEAR\n");
    constexpr int kBudget = 900;
    for (int u = 30; u <= kBudget; u += 30) Press(kKeyZ, u);
    int32_t nextAfterLargest = 0;
    bool ended = false;
    afterUpdate = [&](int) {
        StageScene* scene = Current();
        if (!scene) {
            if (!ended) kit().closeAfterPumps = kit().pumps + 1;
            ended = true;
            return;
        }
        if (GetPlayStatus().stage == kLargest) nextAfterLargest = scene->nextStage();
    };
    Run(new StageScene(), kBudget);
    EXPECT_EQ(GetPlayStatus().stage, kLargest);
    EXPECT_EQ(nextAfterLargest, -1);
    EXPECT_TRUE(ended) << "the play did not end after the largest stage";
    EXPECT_GE(UpdateOfLoad("data/graph/gameover.png"), 0);
}

}  // namespace
