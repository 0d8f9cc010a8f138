/*
 * Tests the message, hit-point gauge and logo sprite sets against the kit calls recorded through
 * the widget fixture. The message set's four picture slots fade, brighten when active, and load
 * each image file once through a cache. The gauge set stacks boss bars and ring gauges bound to
 * objects with hit points, and drops them as those objects die. The logo set takes its speeds from
 * a setting table. Each test steps a set with Run, then checks sprite state or counts loads and
 * deletions among the recorded calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/setting_tables.h"
#include "display/module_graphics.h"
#include "display/shared_resources.h"
#include "display/spriteset_hp_gauge.h"
#include "display/spriteset_logo.h"
#include "display/spriteset_message.h"
#include "display/widget_fixture.h"

namespace {

// Alive from construction and always reporting 50 hit points, so each gauge's ratio depends only
// on the range it was given.
class Enemy : public Object, public IHitPointSource {
public:
    Enemy() { SetDead(false); }
    int32_t GetHP() const override { return 50; }
};

class Spritesets : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Shared resources and the object registry are reset before each test, so cached images
        // and registered objects start empty and loads are counted afresh.
        ForgetSharedResources();
        ObjectRegistry::ResetForTests();
    }
    void TearDown() override {
        ForgetSharedResources();
        WidgetTest::TearDown();
    }

    // Steps the set a fixed number of updates; the fade expectations are counted in these updates.
    static void Run(Spriteset& set, int frames) {
        for (int i = 0; i < frames; ++i) set.Update();
    }

    // Counts LoadImage calls by exact path, which shows whether the picture cache loaded a file
    // more than once.
    int LoadsOf(const std::string& path) {
        int n = 0;
        for (const auto& c : Calls("LoadImage")) n += c.text == path;
        return n;
    }
};

TEST_F(Spritesets, PictureFadesInOnceAndChangesOnlyItsImageAfterwards) {
    WriteImage("data/graph/face_a.png", 200, 400);
    WriteImage("data/graph/face_b.png", 300, 440);
    Spriteset_Message set;
    Sprite_Picture& p = set.picture(0);
    EXPECT_FALSE(p.visible());
    set.SetPicture(0, "face_a.png");
    EXPECT_TRUE(p.visible());
    // The slot's position is fixed. The origin is half the width and the full height, so the
    // picture stands on (180, 530).
    EXPECT_EQ(p.x(), 180);
    EXPECT_EQ(p.y(), 530);
    EXPECT_EQ(p.originX(), 100) << "bottom centre";
    EXPECT_EQ(p.originY(), 400);
    // Five updates into the fade; the alpha reached is kept to show that swapping the image leaves
    // it alone.
    Run(set, 5);
    const double halfway = p.alpha().Get();
    set.SetPicture(0, "face_b.png");
    EXPECT_EQ(p.alpha().Get(), halfway) << "the fade is not restarted";
    // The new image's origin comes from its own width: 300 / 2.
    EXPECT_EQ(p.originX(), 150);
    // Fifteen updates in all are enough for the fade to end at 255.
    Run(set, 10);
    EXPECT_DOUBLE_EQ(p.alpha().Get(), 255.0);
    EXPECT_EQ(p.blendValue(), 255);
    // Setting face_a again reuses the cached handle instead of loading the file a second time.
    set.SetPicture(0, "face_a.png");
    EXPECT_EQ(LoadsOf("data/graph/face_a.png"), 1) << "each picture is loaded once";
}

TEST_F(Spritesets, EmptyNameOnAFreeSlotShowsItAtAlphaZero) {
    Spriteset_Message set;
    // An empty name on a slot not yet shown still makes the slot visible, but its fade target is
    // 0, so it stays transparent.
    set.SetPicture(1, "");
    Run(set, 20);
    EXPECT_TRUE(set.picture(1).visible());
    EXPECT_EQ(set.picture(1).blendValue(), 0);
    EXPECT_EQ(set.picture(1).alpha().GetTarget(), 0.0);
}

TEST_F(Spritesets, ClosingTheWindowFadesPicturesAndLiftsTheVeil) {
    Spriteset_Message set;
    set.SetWindowVisible(false);
    EXPECT_FALSE(set.dimming().visible()) << "already closed: nothing happens";
    set.SetWindowVisible(true);
    EXPECT_TRUE(set.messageWindow().visible());
    set.SetPicture(0, "a.png");
    set.SetPicture(3, "b.png");
    // Fifteen updates bring the veil to 180 and the pictures to full alpha.
    Run(set, 15);
    EXPECT_EQ(set.dimming().blendValue(), 180);
    EXPECT_EQ(set.picture(0).blendValue(), 255);
    set.SetWindowVisible(false);
    EXPECT_FALSE(set.messageWindow().visible());
    // After 14 closing updates the fades are still above 0, and the 15th brings every one to 0.
    Run(set, 14);
    EXPECT_GT(set.picture(3).blendValue(), 0);
    EXPECT_GT(set.dimming().blendValue(), 0);
    Run(set, 1);
    EXPECT_EQ(set.picture(0).blendValue(), 0);
    EXPECT_EQ(set.picture(3).blendValue(), 0);
    EXPECT_EQ(set.dimming().blendValue(), 0);
    EXPECT_LT(set.picture(1).alpha().GetTarget(), 1.0) << "unused slots stay unused";
}

TEST_F(Spritesets, ActivePicturesAreBrightAndInFront) {
    Spriteset_Message set;
    for (int i = 0; i < 4; ++i) set.SetPicture(i, "x.png");
    // Bit i selects slot i, so 0b0101 marks slots 0 and 2 active.
    set.SetActivePictures(0b0101);
    Run(set, 16);
    const int bright[4] = {255, 100, 255, 100};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(set.picture(i).brightness(), RGBColor(bright[i], bright[i], bright[i])) << i;
        // Active slots move in front at z 100; inactive ones stay at z 0 and dim to 100.
        EXPECT_EQ(set.picture(i).z(), i % 2 == 0 ? 100 : 0) << i;
    }
}

TEST_F(Spritesets, StageStartResetAndSlotsOutOfRange) {
    Spriteset_Message set;
    // What every stage start does.
    for (int i = 0; i < 4; ++i) {
        set.SetPicture(i, "");
        set.SetPictureActive(i, false);
    }
    Run(set, 16);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(set.picture(i).blendValue(), 0);
        EXPECT_EQ(set.picture(i).brightness(), RGBColor(100, 100, 100));
    }
    // Captures what the set writes to stderr for the two out-of-range slots; the valid slots are 0
    // to 3.
    testing::internal::CaptureStderr();
    set.SetPicture(4, "face.png");
    set.SetPictureActive(-1, true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no picture slot 4"), std::string::npos) << err;
    EXPECT_NE(err.find("no picture slot -1"), std::string::npos) << err;
    // The out-of-range slot never leads to a load of face.png.
    EXPECT_EQ(LoadsOf("data/graph/face.png"), 0);
}

TEST_F(Spritesets, PictureCacheReleasesEveryHandleMissingOnesIncluded) {
    WriteImage("data/graph/ok.png", 10, 10);
    {
        Spriteset_Message set;
        set.SetPicture(0, "ok.png");
        set.SetPicture(1, "missing.png");
        set.SetPicture(2, "missing.png");
        EXPECT_EQ(LoadsOf("data/graph/missing.png"), 1) << "a failed load is cached too";
        // A failed load leaves the slot with handle -1.
        EXPECT_EQ(set.picture(1).graph(), -1);
        // Cleared inside the scope, so only the calls made while the set is destroyed are left to
        // inspect.
        kit().calls.clear();
    }
    std::vector<double> deleted;
    for (const auto& c : Calls("DeleteImage")) deleted.push_back(c.args[0]);
    // Two deletions: one for ok.png and one for the cached failure, which was loaded once though
    // asked for twice.
    EXPECT_EQ(deleted.size(), 2u);
    EXPECT_TRUE(kit().images().empty());
}

TEST_F(Spritesets, MessageLayersAndWindowPlacement) {
    Module_Graphics root;
    g_graphics = &root;
    const size_t before = root.ChildCount();
    auto set = std::make_unique<Spriteset_Message>();
    // The layers attach during construction, so the global can be cleared right away; destruction
    // still removes them from root.
    g_graphics = nullptr;
    ASSERT_EQ(root.ChildCount(), before + 2);
    // The layers are appended in construction order, z 1000 first and then z 2, since the root is
    // not sorted here.
    EXPECT_EQ(root.ChildAt(before)->z(), 1000);
    EXPECT_EQ(root.ChildAt(before + 1)->z(), 2);
    Window::Message& window = set->messageWindow();
    EXPECT_EQ(window.y(), 350);
    EXPECT_EQ(window.height(), 130);
    EXPECT_EQ(window.z(), 500);
    EXPECT_FALSE(window.visible());
    set.reset();
    EXPECT_EQ(root.ChildCount(), before) << "both layers leave the root";
}

TEST_F(Spritesets, BossBarsStackAndCloseUpAfterARemoval) {
    Spriteset_HPGauge set;
    Enemy a, b, c;
    set.AttachBossHPGauge(&a, 0, 100, "A");
    set.AttachBossHPGauge(&b, 20, 120, "B");
    set.AttachBossHPGauge(&c, 0, 100, "C");
    set.AttachRingHPGauge(&c, 20, 120);
    // A gauge bound to no object is accepted here and dropped at the next update.
    set.AttachRingHPGauge(nullptr, 0, 100);
    set.Update();
    ASSERT_EQ(set.bossGauges().size(), 3u);
    EXPECT_EQ(set.ringGauges().size(), 1u) << "a gauge bound to nothing goes at its first update";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(set.bossGauges()[i]->y(), 8 + 32 * i);
    EXPECT_EQ(set.bossGauges()[1]->name().text(), "B");
    // Each bar takes its hit points (50) over the range it was given.
    EXPECT_DOUBLE_EQ(set.bossGauges()[1]->bar().ratio(), 0.3);
    EXPECT_DOUBLE_EQ(set.ringGauges()[0]->ring().ratio(), 0.3);
    // Four children: the three bars and the one ring left.
    EXPECT_EQ(set.layer().ChildCount(), 4u);

    a.SetDead(true);
    set.Update();
    ASSERT_EQ(set.bossGauges().size(), 2u);
    EXPECT_EQ(set.layer().ChildCount(), 3u) << "removed from the layer in the same update";
    // B's bar is now first in the list but keeps y 40 until the next update moves it to 8.
    EXPECT_EQ(set.bossGauges()[0]->y(), 40) << "moved up at the next update";
    set.Update();
    EXPECT_EQ(set.bossGauges()[0]->y(), 8);
    EXPECT_EQ(set.bossGauges()[1]->y(), 40);

    c.SetDead(true);
    // C's death removes both its boss bar and its ring gauge in one update.
    set.Update();
    EXPECT_EQ(set.bossGauges().size(), 1u);
    EXPECT_TRUE(set.ringGauges().empty());
    set.AttachRingHPGauge(&b, 0, 100);
    // RemoveAll empties both lists and the layer at once, without an update.
    set.RemoveAll();
    EXPECT_TRUE(set.bossGauges().empty());
    EXPECT_TRUE(set.ringGauges().empty());
    EXPECT_EQ(set.layer().ChildCount(), 0u);
}

TEST_F(Spritesets, LogoTurnsAndPulsesAtTheTableSpeeds) {
    // The table supplies the phase steps and gear speeds read below.
    LoadSettingTable(std::string(ORVENNA_SOURCE_DIR) + "/data/setting/", "Logo.tsv");
    WriteImage("data/graph/logo/logo-small-gear.png", 80, 60);
    auto* set = new Spriteset_Logo;
    // The small gear is centred on its 80 x 60 image, at (40, 30).
    EXPECT_EQ(set->sprite(Spriteset_Logo::kSmallGear).originX(), 40);
    EXPECT_EQ(set->sprite(Spriteset_Logo::kSmallGear).originY(), 30);
    EXPECT_EQ(set->sprite(6).blendMode(), kit::kBlendMul);
    EXPECT_EQ(set->sprite(Spriteset_Logo::kWingLight).blendMode(), kit::kBlendAdd);
    EXPECT_EQ(set->sprite(5).x(), 262);
    // The pulses below were worked out by hand for the game's phase steps:
    // cos(step) x 127 + 128, cos(step) x 96 + 160 and cos(step) x 64 + 192, truncated.
    ASSERT_EQ(GetSettingNumber("Logo", "GreenEarth", 0), 0.02);
    ASSERT_EQ(GetSettingNumber("Logo", "EarthEffect", 0), 0.03);
    ASSERT_EQ(GetSettingNumber("Logo", "WingLight", 0), 0.05);
    // One update advances each phase by one step: cos(0.02) x 127 + 128 = 254.97, which truncates
    // to 254.
    set->Update();
    EXPECT_EQ(set->sprite(Spriteset_Logo::kEarthGreen).blendValue(), 254);   // 254.97
    EXPECT_EQ(set->sprite(Spriteset_Logo::kEarthEffect).blendValue(), 255);  // 255.96
    EXPECT_EQ(set->sprite(Spriteset_Logo::kWingLight).blendValue(), 255);    // 255.92
    // Sixty updates in all, so the phases are 60 x 0.02, 60 x 0.03 and 60 x 0.05.
    for (int i = 1; i < 60; ++i) set->Update();
    // Phases 1.2, 1.8 and 3.0.
    EXPECT_EQ(set->sprite(Spriteset_Logo::kEarthGreen).blendValue(), 174);   // 174.02
    EXPECT_EQ(set->sprite(Spriteset_Logo::kEarthEffect).blendValue(), 138);  // 138.19
    EXPECT_EQ(set->sprite(Spriteset_Logo::kWingLight).blendValue(), 128);    // 128.64
    // The gears turn by their table speed on each update, so after 60 updates each angle is 60
    // times its speed.
    EXPECT_NEAR(set->sprite(Spriteset_Logo::kSmallGear).angle(), 60 * GetSettingNumber("Logo", "SmallGear", 0), 1e-12);
    EXPECT_NEAR(set->sprite(Spriteset_Logo::kLargeGear).angle(), 60 * GetSettingNumber("Logo", "LargeGear", 0), 1e-12);

    // Moving the set moves its layer to the same x.
    set->SetPosition(-15, 25);
    EXPECT_EQ(set->layer().x(), -15);
    // Cleared so that only the destructor's deletions are counted.
    kit().calls.clear();
    delete set;
    const auto deleted = Calls("DeleteImage");
    EXPECT_EQ(deleted.size(), 12u) << "every image the logo loaded, missing ones included";
    EXPECT_TRUE(kit().images().empty());
}

}  // namespace
