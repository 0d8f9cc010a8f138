// Bullets have to stand out on the scenery: through a play of each stage,
// nine moments in ten leave at most 2 % of the field bright (a channel above
// half), drawn by the real renderer.
#include "core/trig.h"
#include "draw_fixture.h"
#include "scenerylight/scenery_light_meter.h"
#include "scenerylight/stage_frames.h"

namespace {

class SceneryLight : public WindowTest, public ::testing::WithParamInterface<int> {
public:
    static void SetUpTestSuite() {
        WindowTest::SetUpTestSuite();
        InitTrigTables();
        meter_ = new SceneryLightMeter();
    }
    static void TearDownTestSuite() {
        delete meter_;
        meter_ = nullptr;
        WindowTest::TearDownTestSuite();
    }

protected:
    static SceneryLightMeter* meter_;
};

SceneryLightMeter* SceneryLight::meter_ = nullptr;

TEST_P(SceneryLight, NineMomentsInTenLeaveAtMostTwoPercentOfTheFieldBright) {
    const int stage = GetParam();
    const std::vector<int32_t> frames = StageFrames("data/stage/stage" + std::to_string(stage) + ".csv", StageWaits{});
    // Every ten seconds of play: some 27 moments a stage, which still catch a
    // stretch of bright scenery half a minute long (the tool samples finer).
    const std::vector<LightMoment> moments = meter_->Measure(stage, frames, 600);
    const LightSummary summary = Summarise(moments, 0.02);
    std::string bright;
    for (const LightMoment& m : moments) {
        if (m.brightShare > 0.02)
            bright += " " + std::to_string(m.update / 60) + "s:" + std::to_string(static_cast<int>(m.brightShare * 100)) + "%";
    }
    EXPECT_GE(summary.shareWithin, 0.9) << "of " << summary.moments << " moments, these are brighter (seconds of play:"
                                        << " percent of the field):" << bright;
}

INSTANTIATE_TEST_SUITE_P(EachStage, SceneryLight, ::testing::Values(1, 2, 3));

}  // namespace
