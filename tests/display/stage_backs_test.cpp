// The stage backgrounds stepped frame by frame against the recorded kit calls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/trig.h"
#include "display/module_graphics.h"
#include "display/spriteset_stage_backs.h"
#include "display/viewport.h"
#include "support/headless_fixture.h"
#include "support/png_writer.h"
#include "support/test_dirs.h"

using kit::headless::Call;

namespace {

class StageBacksTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The backgrounds attach their layers to the global graphics module, so each test gets a
        // fresh one, deleted in TearDown.
        g_graphics = new Module_Graphics();
        // Small stand-ins: only the sizes that origins depend on matter here.
        for (const char* name : {"stage1-1.jpg", "stage1-2.jpg", "stage1-4.jpg", "stage1-5.jpg",
                                 "stage2-1.png", "stage3-1.jpg", "stage3-2.jpg"}) {
            dir.Write(std::string("data/graph/") + name, MakePng(8, 8));
        }
        // The origins checked later come from these sizes; the descent, for one, hangs by
        // stage3-3's height of 300.
        dir.Write("data/graph/stage2-2.png", MakePng(256, 256));
        dir.Write("data/graph/stage1_ring.png", MakePng(200, 100));
        dir.Write("data/graph/stage3-3.png", MakePng(384, 300));
        dir.Write("data/graph/sign.png", MakePng(64, 32));
    }
    void TearDown() override {
        delete g_graphics;
        // Cleared after the delete, so no later test reaches the freed module.
        g_graphics = nullptr;
        HeadlessTest::TearDown();
    }

    // Runs the background's Update for frames first..last inclusive.
    void Run(Spriteset_Stage_Back& back, int first, int last) {
        // frame is the counter the backgrounds read through SetFrameSource, so each Update sees
        // the frame it belongs to.
        for (frame = first; frame <= last; ++frame) back.Update();
        // The loop leaves frame at last + 1; setting it back makes frame name the last frame run.
        frame = last;
    }

    std::vector<Call> Calls(const std::string& op) {
        std::vector<Call> out;
        for (const Call& c : kit().calls) {
            if (c.op == op) out.push_back(c);
        }
        return out;
    }

    // Draws the whole tree once and returns the calls it made.
    std::vector<Call> DrawFrame() {
        // Clears first so the returned calls come from this draw alone.
        kit().calls.clear();
        g_graphics->Draw(0, 0);
        return kit().calls;
    }

    ScopedTempDir dir;
    // The frame counter is handed to backgrounds by pointer. As a fixture member it outlives the
    // backgrounds, which are locals of each test.
    int32_t frame = 0;
};

TEST_F(StageBacksTest, TimedPictureFadesInHoldsFadesOutAndIsRemoved) {
    Spriteset_Stage_Back back;
    back.SetFrameSource(&frame);
    // After the position come the fade-in, hold and fade-out lengths: 30 + 60 + 30 = 120 steps in
    // all.
    back.ShowPicture("sign.png", 100, 200, 30, 60, 30);
    ASSERT_EQ(back.upperLayer()->ChildCount(), 1u);
    auto* sprite = static_cast<Sprite*>(back.upperLayer()->ChildAt(0));
    EXPECT_EQ(sprite->x(), 100);
    EXPECT_EQ(sprite->originX(), 32) << "centred";
    EXPECT_EQ(sprite->originY(), 16);
    EXPECT_EQ(sprite->blendValue(), 0);

    struct Step {
        int steps, value;
    };
    // count 0 -> 0, 15 -> 127, 29 -> 246, held 255 for counts 30..89, then (120 - count) * 255 / 30.
    int done = 0;
    // steps counts the updates run so far, and the picture's count is one less. At 16 steps the
    // count is 15, and 15 x 255 / 30 = 127.5 truncates to 127. At count 118, (120 - 118) x 255 /
    // 30 = 17.
    for (Step s : {Step{1, 0}, Step{16, 127}, Step{30, 246}, Step{31, 255}, Step{90, 255}, Step{91, 255},
                   Step{119, 17}}) {
        for (; done < s.steps; ++done) back.Update();
        EXPECT_EQ(sprite->blendValue(), s.value) << "after step " << s.steps;
    }
    EXPECT_EQ(back.timedPictureCount(), 1u);
    // The 120th step ends the fade-out and removes the picture in the same update.
    back.Update();
    EXPECT_EQ(back.timedPictureCount(), 0u) << "dropped after its 120th step";
    EXPECT_EQ(back.upperLayer()->ChildCount(), 0u) << "and taken off the screen";
}

TEST_F(StageBacksTest, TimedPictureWithoutDurationsShowsForNoFrame) {
    Spriteset_Stage_Back back;
    // These requests total at most one step, and the third is even negative; each is gone after a
    // single update.
    back.ShowPicture("sign.png", 0, 0, 0, 0, 0);
    back.ShowPicture("sign.png", 0, 0, 0, 0, 1);
    back.ShowPicture("sign.png", 0, 0, -5, 0, 0);
    back.Update();
    EXPECT_EQ(back.timedPictureCount(), 0u);
    EXPECT_EQ(back.upperLayer()->ChildCount(), 0u);
    // Nothing from these pictures reaches the screen.
    for (const Call& c : DrawFrame()) EXPECT_NE(c.op, "DrawRotated");
}

TEST_F(StageBacksTest, ImagesAreReleasedWithTheBackground) {
    std::vector<int> handles;
    {
        Spriteset_Stage2_Back back;
        back.LoadImages();
        back.ShowPicture("sign.png", 0, 0, 1, 1, 1);
        // Copied out while the background lives, so the handles can still be checked after it is
        // destroyed.
        handles = back.autoDeleteList();
        EXPECT_EQ(handles.size(), 7u) << "tunnel, four rings, burst, picture";
        EXPECT_EQ(g_graphics->ChildCount(), 2u) << "the two layers";
    }
    // Leaving the scope destroys the background, which takes its two layers off the global module
    // and deletes every listed image.
    EXPECT_EQ(g_graphics->ChildCount(), 0u);
    for (int h : handles) EXPECT_EQ(kit().images().count(h), 0u);
}

TEST_F(StageBacksTest, Stage1PicturesRiseAndBrighten) {
    Spriteset_Stage1_Back back;
    back.SetFrameSource(&frame);
    back.LoadImages();
    Sprite* p1 = back.picture1();
    Sprite* p2 = back.picture2();
    EXPECT_EQ(p1->y(), -200);
    EXPECT_EQ(p2->blendMode(), kit::kBlendAdd);
    // Frames 0 to 99 are 100 frames at one pixel each, taking y from -200 to -100. The zoom grows
    // by 0.0005 a frame to 1.05.
    Run(back, 0, 99);
    EXPECT_EQ(p1->y(), -100) << "one pixel a frame for the first 100 frames";
    EXPECT_NEAR(p1->zoom(), 1.05, 1e-9);
    Run(back, 100, 269);
    EXPECT_EQ(p2->blendValue(), 0);
    Run(back, 270, 299);
    // Slowing by 0.005 a frame from frame 100: 100.5 more pixels in 200 frames.
    EXPECT_EQ(p1->y(), 0);
    EXPECT_EQ(p2->y(), 0);
    // The same 0.0005 a frame over the 200 frames from 100 adds 0.1 to the zoom.
    EXPECT_NEAR(p1->zoom(), 1.15, 1e-9);
    EXPECT_EQ(p2->blendValue(), 240);
    Run(back, 300, 319);
    EXPECT_EQ(p1->y(), 0) << "still after frame 300";
    EXPECT_EQ(p2->blendValue(), 256) << "kept past 255: the kit clamps what it draws with";
    EXPECT_TRUE(p1->visible());
    EXPECT_FALSE(back.ground()->visible());
}

TEST_F(StageBacksTest, Stage1FlashesSwapTheScenery) {
    Spriteset_Stage1_Back back;
    back.SetFrameSource(&frame);
    back.LoadImages();
    Sprite_Transition* flash = back.flash();
    struct Expect {
        int frame, flash;
        bool pictures, ground, scroll;
    };
    // Each expectation runs the frames after the previous one up to its own, so every frame is
    // stepped once and in order.
    int from = 0;
    // The flash value is checked raw and may leave 0..255, as 263 and -1 do. The scenery swaps
    // from the pictures to the ground at 320, and from the ground to the scroll at 510.
    for (Expect e : {Expect{289, 0, true, false, false}, Expect{319, 240, true, false, false},
                     Expect{320, 251, false, true, false}, Expect{321, 255, false, true, false},
                     Expect{383, 7, false, true, false}, Expect{439, 7, false, true, false},
                     Expect{503, 263, false, true, false}, Expect{509, 263, false, true, false},
                     Expect{510, 247, false, false, true}, Expect{541, -1, false, false, true},
                     Expect{600, -1, false, false, true}}) {
        Run(back, from, e.frame);
        from = e.frame + 1;
        EXPECT_EQ(flash->blendValue(), e.flash) << "frame " << e.frame;
        EXPECT_EQ(back.picture1()->visible(), e.pictures) << "frame " << e.frame;
        EXPECT_EQ(back.ground()->visible(), e.ground) << "frame " << e.frame;
        EXPECT_EQ(back.scroll()->visible(), e.scroll) << "frame " << e.frame;
    }
    // The flash box covers the field at its clamped value, white.
    std::vector<Call> boxes;
    for (const Call& c : DrawFrame()) {
        if (c.op == "DrawBox") boxes.push_back(c);
    }
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].blendValue, 0) << "-1 clamped";
    EXPECT_EQ(boxes[0].args[4], kit::ColorCode(255, 255, 255));
    // The box is drawn under the field clip, (128, 16) to (512, 464).
    EXPECT_EQ(boxes[0].area, (kit::Rect{128, 16, 512, 464}));
}

TEST_F(StageBacksTest, Stage1GroundScrollsInPerspective) {
    Spriteset_Stage1_Back back;
    back.SetFrameSource(&frame);
    kit().calls.clear();
    back.LoadImages();
    // Loading sets up the 3D state: perspective 1.0472, the camera centre on the screen centre
    // (320, 240), mirrored texture addressing and no lighting.
    EXPECT_EQ(Calls("SetPerspective").at(0).args[0], 1.0472f);
    EXPECT_EQ(Calls("SetCameraScreenCenter").at(0).args, (std::vector<double>{320, 240}));
    EXPECT_EQ(Calls("SetTextureAddress").at(0).args[0], kit::kAddressMirror);
    EXPECT_EQ(Calls("SetLighting").at(0).args[0], 0);

    Run(back, 0, 330);  // 11 ground steps from frame 320
    std::vector<Call> draws;
    for (const Call& c : DrawFrame()) {
        if (c.op == "DrawIndexed3D") draws.push_back(c);
    }
    ASSERT_EQ(draws.size(), 1u);
    const Call& d = draws[0];
    // 4 vertices, 2 triangles and the ground's texture handle.
    EXPECT_EQ(d.args, (std::vector<double>{4, 2, double(back.ground()->texture()), 0})) << "opaque";
    // The two triangles share the edge between vertices 2 and 1.
    EXPECT_EQ(d.indices, (std::vector<uint16_t>{0, 1, 2, 3, 2, 1}));
    // x as in screen terms, -380..1020; y flipped with the layer's offset: 480 - (-600) - 16 = 1064,
    // and 1100 lower; far edge 1000 deep.
    struct Corner {
        float x, y, z, u;
    };
    // u runs from 0 to 8 across, so the texture repeats across the width with mirrored addressing.
    const Corner corners[] = {{-380, 1064, 1000, 0}, {1020, 1064, 1000, 8}, {-380, -36, 0, 0}, {1020, -36, 0, 8}};
    // v moves by -0.05 per ground step. After 11 steps the far edge is at -0.55 and the near edge
    // at 1.45, neither wrapped.
    const float v0 = -0.05f * 11;
    for (int i = 0; i < 4; ++i) {
        const kit::Vertex3D& v = d.vertices[i];
        EXPECT_EQ(v.pos.x, corners[i].x) << i;
        EXPECT_EQ(v.pos.y, corners[i].y) << i;
        EXPECT_EQ(v.pos.z, corners[i].z) << i;
        EXPECT_EQ(v.u, corners[i].u) << i;
        EXPECT_NEAR(v.v, (i < 2 ? 0 : 2) + v0, 1e-5) << i << ": scrolling back, never wrapping";
        EXPECT_EQ(v.dif[3], 255);
    }
}

TEST_F(StageBacksTest, VScrollWrapsOnlyForward) {
    GContainer root;
    auto* square = new Sprite_3DSquereVScroll(&root);
    square->SetRepeatV(2);
    square->SetVSpeed(0.75f);
    for (int i = 0; i < 3; ++i) square->Update();
    EXPECT_FLOAT_EQ(square->vertices()[0].v, 0.25f) << "2.25 wrapped by 2";
    // Vertex 3 sits one full repeat, 2, above vertex 0.
    EXPECT_FLOAT_EQ(square->vertices()[3].v, 2.25f);
    square->SetVSpeed(-0.75f);
    for (int i = 0; i < 10; ++i) square->Update();
    // Ten steps back from 0.25 at 0.75 each give -7.25, since negative offsets are left as they
    // are.
    EXPECT_FLOAT_EQ(square->vertices()[0].v, -7.25f);
}

TEST_F(StageBacksTest, Stage1ScrollAndRings) {
    Spriteset_Stage1_Back back;
    back.SetFrameSource(&frame);
    back.LoadImages();
    Run(back, 0, 510);
    auto* scroll = back.scroll();
    EXPECT_EQ(scroll->imageHeight(), 2048);
    EXPECT_EQ(scroll->sourceY(), 1599) << "from the bottom rows 1600.., 0.333 up";
    Run(back, 511, 3000);
    // By frame 3000 the rings are shown but not yet grown: zoom 0 and subtractive blending.
    EXPECT_TRUE(back.ring1()->visible());
    EXPECT_EQ(back.ring1()->zoom(), 0);
    EXPECT_EQ(back.ring1()->blendMode(), kit::kBlendSub);
    EXPECT_EQ(back.ring1()->originX(), 128);
    EXPECT_EQ(back.ring2()->originY(), 50);
    Run(back, 3001, 6550);
    // 3550 steps of 0.0002.
    EXPECT_NEAR(back.ring1()->zoom(), 0.71, 1e-6);
    EXPECT_NEAR(back.ring2()->zoom(), 0.71, 1e-6);
    // Each of those steps also turns the rings by 0.1, in opposite directions.
    EXPECT_NEAR(back.ring1()->angle(), 355.0, 1e-6);
    EXPECT_NEAR(back.ring2()->angle(), -355.0, 1e-6);
    // R2 grows faster from 6551 until it reaches 4, and with R1 until R1 reaches 2 (near 13000).
    Run(back, 6551, 13100);
    EXPECT_NEAR(back.ring1()->zoom(), 2.0, 1e-3);
    const double r2 = back.ring2()->zoom();
    EXPECT_GE(r2, 4.0);
    // 6450 x 0.0002 takes R1 from 0.71 to 2.0. R2 gets those steps too, plus 3290 at 0.0008, and
    // ends past 4.
    EXPECT_NEAR(r2, 0.71 + 6450 * 0.0002 + 3290 * 0.0008, 2e-3);
    // The source never leaves the image with its 448-row tail: 0..2047.
    Run(back, 13101, 20000);
    // Exact equality, so there is no growth at all over the last 6900 frames.
    EXPECT_EQ(back.ring2()->zoom(), r2) << "both have stopped";
    EXPECT_GE(scroll->sourceY(), 0);
    EXPECT_LT(scroll->sourceY(), 2048);
}

TEST_F(StageBacksTest, Stage1RestoresTheDefaultCamera) {
    const kit::Matrix initial = kit::GetViewMatrix();
    {
        Spriteset_Stage2_Back stage2;
    }
    EXPECT_FALSE(kit::GetViewMatrix() == initial) << "stage 2's camera outlives it";
    Spriteset_Stage1_Back stage1;
    // Constructing stage 1 alone restores the initial view, before LoadImages is called.
    EXPECT_TRUE(kit::GetViewMatrix() == initial);
}

TEST_F(StageBacksTest, Stage2TunnelCameraAndMesh) {
    kit().calls.clear();
    Spriteset_Stage2_Back back;
    back.SetFrameSource(&frame);
    // Constructing stage 2 sets its camera before LoadImages: perspective 2.0 and a camera at
    // (320, 240, 0) aimed at (320, -1760, 5000).
    EXPECT_EQ(Calls("SetPerspective").at(0).args[0], 2.0);
    EXPECT_EQ(Calls("SetCameraPosTarget").at(0).args, (std::vector<double>{320, 240, 0, 320, -1760, 5000}));
    EXPECT_EQ(Calls("SetTextureAddress").at(0).args[0], kit::kAddressMirror);
    back.LoadImages();
    Run(back, 0, 9);

    std::vector<Call> draws;
    for (const Call& c : DrawFrame()) {
        if (c.op == "DrawIndexed3D") draws.push_back(c);
    }
    ASSERT_EQ(draws.size(), 1u);
    const Call& d = draws[0];
    // Seven angles give seven inner-outer pairs, 14 vertices; six quads of two triangles give 12
    // triangles and 36 indices.
    ASSERT_EQ(d.vertices.size(), 14u);
    ASSERT_EQ(d.indices.size(), 36u);
    EXPECT_EQ(d.args[1], 12) << "triangles";
    // Quad k is (2k, 2k+2, 2k+1) and (2k+3, 2k+2, 2k+1); the first and last quads are checked.
    EXPECT_EQ(std::vector<uint16_t>(d.indices.begin(), d.indices.begin() + 6),
              (std::vector<uint16_t>{0, 2, 1, 3, 2, 1}));
    EXPECT_EQ(std::vector<uint16_t>(d.indices.end() - 6, d.indices.end()),
              (std::vector<uint16_t>{10, 12, 11, 13, 12, 11}));
    // The span 0..2048 is split into six steps in FastCos's units, truncated: 2048 / 6 = 341.33
    // gives 341.
    const int angles[] = {0, 341, 682, 1024, 1365, 1706, 2048};
    for (int k = 0; k <= 6; ++k) {
        const kit::Vertex3D& inner = d.vertices[2 * k];
        const kit::Vertex3D& outer = d.vertices[2 * k + 1];
        // Centre (128 + 192, 480 - (40 - 16)) = (320, 456).
        EXPECT_NEAR(inner.pos.x, 500 * FastCos(angles[k]) + 320, 1e-3) << k;
        EXPECT_NEAR(inner.pos.y, 500 * FastSin(angles[k]) + 456, 1e-3) << k;
        EXPECT_EQ(inner.pos.z, 0);
        // Outer vertices share the inner ones' x but sit at z 5000 instead of 0.
        EXPECT_NEAR(outer.pos.x, inner.pos.x, 1e-3);
        EXPECT_EQ(outer.pos.z, 5000);
        // u climbs by 16 / 6 per pair, and the outer vertex shares it.
        EXPECT_FLOAT_EQ(inner.u, 8.0f * 2 * k / 6) << k;
        EXPECT_EQ(outer.u, inner.u);
        EXPECT_NEAR(inner.v, 0.5, 1e-5) << "ten steps of 0.05";
        EXPECT_NEAR(outer.v, 4.5, 1e-5);
    }
    // The last inner vertex lands on exactly 16, with no rounding left over.
    EXPECT_EQ(d.vertices[12].u, 16.0f);
}

TEST_F(StageBacksTest, Stage2RingsAndBurst) {
    Spriteset_Stage2_Back back;
    back.SetFrameSource(&frame);
    back.LoadImages();
    EXPECT_EQ(back.ring(1)->zoom(), 2);
    EXPECT_EQ(back.ring(2)->blendValue(), 128);
    Run(back, 0, 99);
    EXPECT_TRUE(back.burst()->visible()) << "0.1 summed 100 times stays below 10";
    Run(back, 100, 100);
    EXPECT_FALSE(back.burst()->visible()) << "hidden at its 101st step";
    // Kept to show that the burst's zoom is frozen once it is hidden.
    const double zoomAtHide = back.burst()->zoom();
    Run(back, 101, 9999);
    EXPECT_EQ(back.burst()->zoom(), zoomAtHide);
    // Ten thousand frames at 0.1 each, in opposite directions.
    EXPECT_NEAR(back.ring(0)->angle(), 1000.0, 1e-6);
    EXPECT_NEAR(back.ring(1)->angle(), -1000.0, 1e-6);
    EXPECT_EQ(back.ring(0)->zoom(), 1.5) << "unchanged before frame 10000";
    EXPECT_EQ(back.ring(2)->zoom(), 0);

    // From 10000 Q1 and Q2 shrink towards 1; once Q1 is below 1.05 Q3 and Q4 open.
    Run(back, 10000, 12990);
    EXPECT_NEAR(back.ring(0)->zoom(), 1.5 - 2991 * 0.00015, 1e-6);
    EXPECT_NEAR(back.ring(1)->zoom(), 2 - 2991 * 0.00015, 1e-6);
    EXPECT_EQ(back.ring(2)->zoom(), 0);
    Run(back, 12991, 20000);
    EXPECT_GT(back.ring(2)->zoom(), 0);
    EXPECT_LE(back.ring(2)->zoom(), 1.5 + 1e-3);
    // Q3 and Q4 open together and match exactly.
    EXPECT_EQ(back.ring(2)->zoom(), back.ring(3)->zoom());
    const double q3 = back.ring(2)->zoom();
    Run(back, 20001, 40000);
    EXPECT_GT(back.ring(2)->zoom(), q3);
    EXPECT_NEAR(back.ring(2)->zoom(), 3.0, 1e-3) << "opens to 3 after frame 20000";
}

TEST_F(StageBacksTest, Stage3ScrollsBurstAndDescent) {
    Spriteset_Stage3_Back back;
    back.SetFrameSource(&frame);
    back.LoadImages();
    EXPECT_EQ(back.scrollA()->sourceY(), 1600);
    EXPECT_EQ(back.scrollB()->sourceY(), 2752);
    EXPECT_EQ(back.descent()->originY(), 300) << "hangs by its bottom edge";
    EXPECT_EQ(back.descent()->y(), -1);
    EXPECT_EQ(back.burst()->zoom(), 7.0);
    // Frames 0 to 68 are 69 steps; the 70th, frame 69, hides the burst.
    Run(back, 0, 68);
    EXPECT_TRUE(back.burst()->visible());
    Run(back, 69, 69);
    EXPECT_FALSE(back.burst()->visible()) << "gone after 70 steps";
    Run(back, 70, 99);
    EXPECT_EQ(back.scrollA()->sourceY(), 1550) << "0.5 a frame";
    // 100 frames at 0.8 take 80 off B's start of 2752. The check allows 1 either way because the
    // steps are fractional.
    EXPECT_NEAR(back.scrollB()->sourceY(), 2672, 1) << "0.8 a frame";

    std::vector<Call> rects;
    for (const Call& c : DrawFrame()) {
        if (c.op == "DrawRect") rects.push_back(c);
    }
    // A comes first, at the field's x of 128 with a 384 x 448 window from row 1550. B follows it,
    // added at blend 100.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].args[0], 128);
    EXPECT_EQ(rects[0].args[3], 1550);
    EXPECT_EQ(rects[0].args[4], 384);
    EXPECT_EQ(rects[0].args[5], 448);
    EXPECT_EQ(rects[1].blendMode, kit::kBlendAdd);
    EXPECT_EQ(rects[1].blendValue, 100);

    Run(back, 100, 16500);
    EXPECT_EQ(back.descent()->y(), -1);
    Run(back, 16501, 16506);
    EXPECT_EQ(back.descent()->y(), 1) << "one pixel on frames 16503 and 16506";
    // Long enough for the descent to reach its stop and stay there.
    Run(back, 16507, 20000);
    EXPECT_EQ(back.descent()->y(), 430) << "and stops at 430";
}

// The timeline reads the counter unsigned, so past 2147483647 it runs its
// parked lines (negative frame cells); the scenery is as late in the stage
// then, not back at its opening.
TEST_F(StageBacksTest, PastFrame2147483647TheSceneryIsAsLateAsTheTimeline) {
    constexpr int32_t kPast = std::numeric_limits<int32_t>::min();  // frame 2147483648
    {
        Spriteset_Stage1_Back back;
        back.SetFrameSource(&frame);
        back.LoadImages();
        // Ten frames from the minimum. Run's int loop counts upward from there and ends at kPast +
        // 10, so nothing overflows.
        Run(back, kPast, kPast + 9);
        EXPECT_EQ(back.picture1()->y(), -200) << "the opening pictures stay where they were loaded";
        EXPECT_EQ(back.picture1()->zoom(), 1.0);
        // Ten late frames at 0.1 each turn ring 1 to 1.0.
        EXPECT_NEAR(back.ring1()->angle(), 1.0, 1e-9) << "the late rings turn";
    }
    {
        Spriteset_Stage2_Back back;
        back.SetFrameSource(&frame);
        back.LoadImages();
        Run(back, kPast, kPast + 9);
        // Ten steps of 0.00015 shrink Q1 from 1.5, as they do after frame 10000.
        EXPECT_NEAR(back.ring(0)->zoom(), 1.5 - 10 * 0.00015, 1e-9) << "the late rings close in";
    }
    {
        Spriteset_Stage3_Back back;
        back.SetFrameSource(&frame);
        back.LoadImages();
        Run(back, kPast, kPast + 5);
        EXPECT_EQ(back.descent()->y(), 1) << "descends on 2147483649 and 2147483652";
    }
}

}  // namespace
