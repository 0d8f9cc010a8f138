// The fixture's own promise: a hook the test sets at every look does not run
// after the test has ended, however it ended. Tests hold their locals in it by
// reference, so an assertion that ends one early would otherwise turn its
// failure into a sanitizer's report as the program is closed.
#include "e2e/game_fixture.h"

namespace {

class GameFixtureTest : public GameTest {
protected:
    void TearDown() override {
        const int seen = looksSeen_;
        GameTest::TearDown();
        EXPECT_EQ(looksSeen_, seen) << "the hook ran as the program was closed, after the test had ended";
    }
    int looksSeen_ = 0;
};

TEST_F(GameFixtureTest, TheHookAtEveryLookEndsWithTheTest) {
    Launch();
    everyLook = [this] { ++looksSeen_; };
    Step();
    ASSERT_EQ(looksSeen_, 1);
    // The test ends with the program still running and the hook still set, as
    // when an assertion has failed mid-run.
}

}  // namespace
