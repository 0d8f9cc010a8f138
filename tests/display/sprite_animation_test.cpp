#include <gtest/gtest.h>

#include <vector>

#include "display/graphic_definitions.h"
#include "display/sprite_animation.h"
#include "kit/headless/headless.h"

namespace {

const NameId kShip{"ship"};
const NameId kFly{"Fly"};
const NameId kBoom{"Boom"};

GraphicFrame Frame(int handle, int duration, int cx = 0, int cy = 0) {
    GraphicFrame f;
    f.handle = handle;
    f.duration = duration;
    f.centerX = cx;
    f.centerY = cy;
    return f;
}

class SpriteAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit = &kit::headless::Install();
        GraphicRegistry::Instance().Clear();
        auto& r = GraphicRegistry::Instance();
        r.AddFrame("ship", "Fly", Frame(101, 3, 4, 5));
        r.AddFrame("ship", "Fly", Frame(102, 1, 6, 7));
        r.AddFrame("ship", "Boom", Frame(201, 2));
        r.AddFrame("ship", "Boom", Frame(202, 2));
        r.AddFrame("ship", "Boom", Frame(203, 0));
        sprite = new Sprite_Animation(&root);
    }
    void TearDown() override { GraphicRegistry::Instance().Clear(); }

    // The handle shown after each of n updates.
    std::vector<int> Run(int n) {
        std::vector<int> shown;
        for (int i = 0; i < n; ++i) {
            sprite->Update();
            shown.push_back(sprite->graph());
        }
        return shown;
    }

    kit::headless::HeadlessBackend* kit = nullptr;
    GContainer root;
    Sprite_Animation* sprite = nullptr;
};

}  // namespace

TEST_F(SpriteAnimationTest, LoopingFramesLastTheirDurations) {
    ASSERT_TRUE(sprite->Play(kShip, kFly));
    EXPECT_EQ(sprite->graph(), 101);
    EXPECT_EQ(sprite->originX(), 4);
    EXPECT_EQ(sprite->originY(), 5);
    EXPECT_EQ(Run(9), (std::vector<int>{101, 101, 102, 101, 101, 101, 102, 101, 101}));
    EXPECT_EQ(sprite->originX(), 4);
    EXPECT_FALSE(sprite->finished());
}

TEST_F(SpriteAnimationTest, OnceStopsOnLastFrameAndStaysFinished) {
    sprite->SetLoop(false);
    ASSERT_TRUE(sprite->Play(kShip, kBoom));
    // Durations 2, 2 and 0: a duration of 0 still lasts one update.
    EXPECT_EQ(Run(6), (std::vector<int>{201, 202, 202, 203, 203, 203}));
    EXPECT_TRUE(sprite->finished());
    EXPECT_EQ(sprite->frameIndex(), 2);
    // Playing again restarts the frames but leaves finished set.
    ASSERT_TRUE(sprite->Play(kShip, kBoom));
    EXPECT_EQ(sprite->graph(), 201);
    EXPECT_TRUE(sprite->finished());
    sprite->ResetAnimation();
    EXPECT_FALSE(sprite->finished());
    EXPECT_TRUE(sprite->loop());
    EXPECT_EQ(sprite->currentFrame(), nullptr);
}

TEST_F(SpriteAnimationTest, SetFrameReappliesAndWraps) {
    ASSERT_TRUE(sprite->Play(kShip, kFly, 1));
    EXPECT_EQ(sprite->graph(), 102);
    sprite->SetGraph(7);
    sprite->SetOrigin(0, 0);
    EXPECT_TRUE(sprite->SetFrame(-1));
    EXPECT_EQ(sprite->graph(), 102);
    EXPECT_EQ(sprite->originX(), 6);
    EXPECT_TRUE(sprite->SetFrame(5));  // past the end of a looping animation
    EXPECT_EQ(sprite->frameIndex(), 0);
    EXPECT_EQ(sprite->graph(), 101);
}

TEST_F(SpriteAnimationTest, UnknownGraphicKeepsTheImageAndTheNextUpdateIsSafe) {
    ASSERT_TRUE(sprite->Play(kShip, kFly));
    EXPECT_FALSE(sprite->Play(NameId("nothing"), kFly));
    EXPECT_EQ(sprite->graph(), 101);
    // The old frame is still current while the definition is gone.
    for (int i = 0; i < 5; ++i) sprite->Update();
    EXPECT_EQ(sprite->graph(), 101);
    EXPECT_EQ(sprite->currentFrame(), nullptr);
}

// An unknown key keeps the image: a looping sprite stops on it and, falling
// back to a known key, goes on from the frame it was at; a non-looping one is
// finished and shows nothing from its next update.
TEST_F(SpriteAnimationTest, UnknownKeyKeepsTheImageUntilTheSpriteMovesOn) {
    ASSERT_TRUE(sprite->Play(kShip, kBoom));
    Run(2);
    ASSERT_EQ(sprite->graph(), 202);
    EXPECT_FALSE(sprite->SetAnimation(NameId("MoveLeft"), -1));
    EXPECT_EQ(Run(4), (std::vector<int>{202, 202, 202, 202}));
    EXPECT_FALSE(sprite->finished());
    sprite->Draw(0, 0);
    EXPECT_EQ(kit->Count("DrawRotated"), 1);
    EXPECT_TRUE(sprite->SetAnimation(kFly, -1));
    EXPECT_EQ(sprite->graph(), 102);

    sprite->SetLoop(false);
    EXPECT_FALSE(sprite->SetAnimation(NameId("MoveLeft"), -1));
    EXPECT_EQ(sprite->graph(), 102);
    EXPECT_TRUE(sprite->finished());
    EXPECT_EQ(Run(2), (std::vector<int>{0, 0}));
    kit->calls.clear();
    sprite->Draw(0, 0);
    EXPECT_EQ(kit->Count("DrawRotated"), 0);
}
