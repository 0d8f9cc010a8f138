/*
 * Drives Module_Graphics, the root behind g_graphics, one frame at a time, checked against the
 * headless kit's recorded calls and simulated clock. Each test gets a new root holding one
 * Viewport. Frame() ends one frame and reports whether a Flip was recorded. The tests cover when a
 * fade counts as finished, the alpha of the fade box, skipping late frames, pacing and the FPS
 * figure, screenshot numbering and folder errors, and the default layer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/input.h"
#include "display/module_graphics.h"
#include "display/viewport.h"
#include "support/headless_fixture.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

class GraphicsRoot : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_graphics = new Module_Graphics();
        new Viewport();  // the root draws (and fades) only with a child
    }
    void TearDown() override {
        delete g_graphics;
        g_graphics = nullptr;
        HeadlessTest::TearDown();
    }
    // One frame; returns whether it was drawn.
    bool Frame() {
        // Comparing Flip counts before and after tells a drawn frame from a skipped one without
        // clearing the call log.
        const int flips = kit().Count("Flip");
        g_graphics->EndFrame();
        return kit().Count("Flip") > flips;
    }
};

}  // namespace

// A 60-frame fade stays unfinished through 59 frames and finishes on the 60th; a fade whose start
// and end are equal counts as finished at once.
TEST_F(GraphicsRoot, FadeFinishesAfterItsLastDrawnFrame) {
    g_graphics->StartFade(255, 0, 60);
    for (int i = 0; i < 59; ++i) {
        Frame();
        EXPECT_FALSE(g_graphics->IsFadeFinished()) << i;
    }
    Frame();
    EXPECT_TRUE(g_graphics->IsFadeFinished());
    g_graphics->StartFade(0, 0, 25);
    EXPECT_TRUE(g_graphics->IsFadeFinished());
}

// One step of a fade from 0 to 255 over 5 frames gives 255 / 5 = 51 as the box's blend value, and
// the box covers the whole 640 by 480 screen.
TEST_F(GraphicsRoot, FadeBoxIsDrawnWithTheFadeAlpha) {
    g_graphics->StartFade(0, 255, 5);
    Frame();
    // The box is the last call unless the frame ended with Flip, in which case it is the call
    // before it.
    const auto& box = kit().calls.back().op == "Flip" ? kit().calls[kit().calls.size() - 2] : kit().calls.back();
    ASSERT_EQ(box.op, "DrawBox");
    EXPECT_EQ(box.args, (std::vector<double>{0, 0, 640, 480, 0, 1}));
    EXPECT_EQ(box.blendMode, kit::kBlendAlpha);
    EXPECT_EQ(box.blendValue, 51);
    EXPECT_EQ(box.area, (kit::Rect{0, 0, 640, 480}));
}

TEST_F(GraphicsRoot, LateFramesAreSkippedButNotMoreThanThreeInARow) {
    Frame();
    kit().nowMs += 20;  // 20 ms late still draws
    EXPECT_TRUE(Frame());
    // At 40 ms per frame the next three frames are skipped and the fourth is drawn, since no more
    // than three are skipped in a row; the fifth is skipped again. A fade from 0 to 255 over 10
    // frames moves 25.5 per drawn frame.
    g_graphics->StartFade(0, 255, 10);
    const std::vector<bool> expected = {false, false, false, true, false};
    for (size_t i = 0; i < expected.size(); ++i) {
        kit().nowMs += 40;
        EXPECT_EQ(Frame(), expected[i]) << i;
    }
    // Only the one drawn frame stepped the fade.
    EXPECT_DOUBLE_EQ(g_graphics->FadeAlpha(), 25.5);
}

// Sixty paced frames span 59 intervals of about 16.67 ms on the simulated clock, about 983 ms.
TEST_F(GraphicsRoot, PacesSixtyFramesASecondAndMeasuresThem) {
    const uint32_t start = kit().nowMs;
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(static_cast<double>(kit().nowMs - start), 59 * 16.67, 2.0);
    // 60 frames over the 59 intervals from the window's first frame.
    EXPECT_NEAR(g_graphics->fps(), 60000.0 / (59 * 16.6666666), 0.1);
    // With showFps set, the debug text starts with "FPS ".
    g_graphics->showFps = true;
    Frame();
    EXPECT_EQ(kit().debugText().rfind("FPS ", 0), 0u);
}

TEST_F(GraphicsRoot, FrozenClockNeverDividesByZero) {
    // Sleeping no longer moves the clock, so frames take no time at all; after 130 frames fps()
    // still reads 60.0.
    kit().sleepAdvancesClock = false;
    for (int i = 0; i < 130; ++i) g_graphics->EndFrame();
    EXPECT_EQ(g_graphics->fps(), 60.0);
}

// With zk0001 and zk0002 already there, the next shot is zk0003. After the folder is removed,
// ResetScreenshotCounter makes numbering start again at zk0001, and the folder is made anew.
TEST_F(GraphicsRoot, ScreenshotsTakeTheNextFreeNumber) {
    ScopedTempDir dir;
    dir.Write("snapshot/zk0001.png", "x");
    dir.Write("snapshot/zk0002.png", "x");
    ResetScreenshotCounter();
    // P released on one UpdateInput and down on the next counts as one fresh press, which the
    // following frame turns into a screenshot.
    auto pressP = [&] {
        kit().keys[kKeyP] = 0;
        UpdateInput();
        kit().keys[kKeyP] = 1;
        UpdateInput();
        Frame();
    };
    pressP();
    EXPECT_EQ(kit().lastSavedScreen, "snapshot/zk0003.png");
    pressP();
    EXPECT_EQ(kit().lastSavedScreen, "snapshot/zk0004.png");
    // Held down: no new screenshot.
    UpdateInput();
    Frame();
    EXPECT_EQ(kit().Count("SaveScreen"), 2);
    fs::remove_all("snapshot");
    ResetScreenshotCounter();
    pressP();
    EXPECT_TRUE(fs::is_directory("snapshot"));
    EXPECT_EQ(kit().lastSavedScreen, "snapshot/zk0001.png");
}

// Where snapshot/ cannot be made (a read-only game folder; here one that
// was deleted, which holds for root too) the message names that folder and
// the reason, and nothing is saved.
TEST_F(GraphicsRoot, ScreenshotNamesTheFolderThatCouldNotBeMade) {
    ScopedTempDir dir;
    fs::create_directory("gone");
    fs::current_path("gone");
    // Entering "gone" and then removing it leaves the process in a folder that no longer exists,
    // so making snapshot/ there fails.
    fs::remove(fs::path(dir.path()) / "gone");
    ResetScreenshotCounter();
    kit().keys[kKeyP] = 0;
    UpdateInput();
    kit().keys[kKeyP] = 1;
    UpdateInput();
    testing::internal::CaptureStderr();
    Frame();
    const std::string log = testing::internal::GetCapturedStderr();
    // Leaves the removed folder before the temporary directory is cleaned up.
    fs::current_path(dir.path());
    EXPECT_NE(log.find("screenshot not saved: cannot make folder snapshot: No such file or directory"),
              std::string::npos)
        << log;
    EXPECT_EQ(kit().Count("SaveScreen"), 0);
}

// Both calls must share one new Viewport, so the root ends up with two children. The layer that
// holds both sprites in order sits at z 0 and covers 640 by 480 from (0,0).
TEST_F(GraphicsRoot, DefaultLayerIsCreatedOnceAtZZero) {
    auto* a = new GObject();
    auto* b = new GObject();
    g_graphics->AddToDefaultLayer(a);
    g_graphics->AddToDefaultLayer(b);
    ASSERT_EQ(g_graphics->ChildCount(), 2u);  // the fixture's layer and the default one
    const Viewport* layer = nullptr;
    for (size_t i = 0; i < g_graphics->ChildCount(); ++i) {
        const auto* v = dynamic_cast<const Viewport*>(g_graphics->ChildAt(i));
        if (v && v->ChildCount() == 2 && v->ChildAt(0) == a) layer = v;
    }
    ASSERT_NE(layer, nullptr) << "both sprites went into one layer";
    EXPECT_EQ(layer->ChildAt(1), b);
    EXPECT_EQ(layer->z(), 0);
    EXPECT_EQ(layer->x(), 0);
    EXPECT_EQ(layer->y(), 0);
    EXPECT_EQ(layer->width(), 640);
    EXPECT_EQ(layer->height(), 480);
}
