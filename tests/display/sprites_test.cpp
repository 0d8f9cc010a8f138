/*
 * Checks the sprite classes against the calls a headless kit records. Each test builds sprites
 * under the fixture's container, sets their state, then draws or updates them. It then picks the
 * recorded calls by operation name and compares their arguments, blend state and brightness. The
 * headless backend is installed before each test. Tests that draw more than once clear its call
 * list between draws, so each check sees only its own calls. Where a test needs an image's real
 * size, it writes a PNG into a temporary directory and loads it through the kit to get a handle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "display/module_graphics.h"
#include "display/sprite_background.h"
#include "display/sprite_gauges.h"
#include "display/sprite_picture.h"
#include "display/sprite_string.h"
#include "display/sprite_transition.h"
#include "kit/headless/headless.h"
#include "support/png_writer.h"
#include "support/test_dirs.h"

using kit::headless::Call;

namespace {

class SpritesTest : public ::testing::Test {
protected:
    // Install returns the backend by reference; its address is kept so the tests can read and
    // clear the calls it records.
    void SetUp() override { kit = &kit::headless::Install(); }

    // Returns copies of the recorded calls whose op matches, in recording order. An op that was
    // never called gives an empty vector, and the tests use that to show nothing was drawn.
    std::vector<Call> Draws(const std::string& op) const {
        std::vector<Call> out;
        for (const Call& c : kit->calls) {
            if (c.op == op) out.push_back(c);
        }
        return out;
    }

    // A picture of w x h, loaded through the kit.
    int LoadPicture(int w, int h) {
        // Writes a w x h PNG and returns the handle LoadImage gives; callers assert the handle is
        // positive before using it.
        dir.Write("picture.png", MakePng(w, h));
        return kit::LoadImage("picture.png");
    }

    kit::headless::HeadlessBackend* kit = nullptr;
    ScopedTempDir dir;
    // Parent container for the sprites under test. Members are destroyed in reverse order, so root
    // goes before dir and its files.
    GContainer root;
};

}  // namespace

TEST_F(SpritesTest, SpriteDrawsRotatedWithItsOwnState) {
    auto* s = new Sprite(&root);
    s->SetPosition(100, 50);
    s->SetOrigin(8, 4);
    s->SetZoom(2.0);
    s->SetAngle(0.5);
    s->SetTurn(true);
    s->SetBlend(kit::kBlendAdd, 128);
    s->SetBrightness(RGBColor(255, 64, 32));
    // With no graph set, Draw is expected to emit no DrawRotated call at all.
    s->Draw(10, 20);
    EXPECT_TRUE(Draws("DrawRotated").empty()) << "no image, nothing drawn";
    s->SetGraph(42);
    s->Draw(10, 20);
    // A hidden sprite draws nothing, so the three draws should leave exactly one call, from the
    // second.
    s->SetVisible(false);
    s->Draw(10, 20);
    auto d = Draws("DrawRotated");
    ASSERT_EQ(d.size(), 1u);
    // x and y are the position plus the draw offset (100 + 10, 50 + 20), followed by origin, zoom,
    // angle and the handle 42.
    EXPECT_EQ(d[0].args, (std::vector<double>{110, 70, 8, 4, 2.0, 0.5, 42, 1, 1}));
    EXPECT_EQ(d[0].blendMode, kit::kBlendAdd);
    EXPECT_EQ(d[0].blendValue, 128);
    // The sprite's brightness goes into the call's per-channel bright values.
    EXPECT_EQ(d[0].bright[1], 64);
    EXPECT_EQ(d[0].bright[2], 32);
}

TEST_F(SpritesTest, CenterByRatioAndFollowObject) {
    const int sheet = LoadPicture(30, 21);
    ASSERT_GT(sheet, 0);
    const int w = 30, h = 21;
    auto* s = new Sprite(&root);
    s->SetOrigin(3, 3);
    s->SetCenterByRatio(0.5, 0.5);
    // With no image there is no size to apply the ratio to, so the earlier origin of 3 stands.
    EXPECT_EQ(s->originX(), 3) << "no image: origin kept";
    s->SetGraph(sheet);
    s->SetCenterByRatio(0.5, 0.25);
    // The origin is the image size times the ratio, truncated: 30 x 0.5 = 15, and 21 x 0.25 = 5.25
    // becomes 5.
    EXPECT_EQ(s->originX(), w / 2);
    EXPECT_EQ(s->originY(), h / 4);

    // FollowObject is given this local type, which offers nothing but the two absolute-coordinate
    // getters it reads.
    struct Thing {
        double x, y;
        double GetAbsoluteX() const { return x; }
        double GetAbsoluteY() const { return y; }
    };
    // -3.7 becomes -3 and 12.9 becomes 12, so the coordinates are truncated toward zero, not
    // floored.
    s->FollowObject(Thing{-3.7, 12.9});
    EXPECT_EQ(s->x(), -3);
    EXPECT_EQ(s->y(), 12);
    // Followed to the double's ends, the sprite is drawn far off every screen,
    // yet near enough that the few numbers a draw adds to it stay inside int.
    constexpr double kOffEveryScreen = 1 << 20, kSumsInsideInt = 1 << 25;
    // Each case puts at least one coordinate at ±1e300, far outside int. The test expects one draw
    // whose coordinates lie beyond 2^20 yet under 2^25, a clamped position rather than an
    // overflowed conversion.
    for (const Thing& far : {Thing{-3.7, 1e300}, Thing{1e300, -1e300}, Thing{-1e300, 0}}) {
        // Cleared for each case, so the single DrawRotated found belongs to that case.
        kit->calls.clear();
        s->FollowObject(far);
        s->Draw(0, 0);
        const auto d = Draws("DrawRotated");
        ASSERT_EQ(d.size(), 1u);
        EXPECT_GT(std::max(std::abs(d[0].args[0]), std::abs(d[0].args[1])), kOffEveryScreen)
            << far.x << ", " << far.y;
        for (int axis : {0, 1}) EXPECT_LT(std::abs(d[0].args[axis]), kSumsInsideInt);
    }
}

TEST_F(SpritesTest, StringAlignmentAndPerCharacterCells) {
    // Fixed metrics: the default font is 16 px, so a character is 8 px wide.
    struct Case {
        int alignment;
        bool perChar;
        std::string text;
        std::vector<double> xs;
    };
    const std::vector<Case> cases = {
        {Sprite_String::kAlignLeft, false, "abcdefghijklmno", {10}},
        {Sprite_String::kAlignCenter, false, "abcdefghijklmno", {10 + 40}},  // 120 px in 200
        {Sprite_String::kAlignRight, false, "abcdefghijklmno", {10 + 80}},
        // Five cells of 20 centred in 200 start at +50; each 8-px digit sits 6 px into its cell.
        {Sprite_String::kAlignCenter, true, "12345", {66, 86, 106, 126, 146}},
        {Sprite_String::kAlignRight, true, "12", {10 + 160 + 6, 10 + 180 + 6}},
        // A character is a whole UTF-8 sequence, never a byte of one.
        {Sprite_String::kAlignLeft, true, "あ1", {10 + 6, 10 + 20 + 6}},
        {Sprite_String::kAlignLeft, false, "", {}},
    };
    // Each case uses a fresh sprite at (12, 30) with origin (2, 5), so text starts from x 10 and y
    // 25 before alignment moves it.
    for (const Case& c : cases) {
        kit->calls.clear();
        Sprite_String s(&root);
        s.SetPosition(12, 30);
        s.SetOrigin(2, 5);
        s.SetAlignment(c.alignment);
        s.SetPerCharacter(c.perChar);
        s.SetText(c.text);
        s.Draw(0, 0);
        std::vector<double> xs;
        // One DrawText per string when perChar is off, one per character when it is on, and none
        // for empty text.
        for (const Call& d : Draws("DrawText")) {
            xs.push_back(d.args[0]);
            // y is position minus origin, 30 - 5, whatever the alignment.
            EXPECT_EQ(d.args[1], 25);
        }
        EXPECT_EQ(xs, c.xs) << c.text << " alignment " << c.alignment;
    }
}

TEST_F(SpritesTest, StringOutlineAndShadowAreOffsetCopies) {
    auto* s = new Sprite_String(&root);
    s->SetText("Hi");
    s->SetColor(RGBColor(255, 255, 0));
    s->SetOutlineColor(RGBColor(0, 0, 64));
    s->SetOutline(true);
    s->SetShadow(true);  // the outline wins
    s->SetPosition(100, 100);
    s->Draw(0, 0);
    auto d = Draws("DrawText");
    // Four outline copies at the diagonal offsets (±1, ±1) come first in the outline colour. The
    // text itself is drawn last, on top of them.
    ASSERT_EQ(d.size(), 5u);
    const std::vector<std::pair<int, int>> at = {{101, 101}, {99, 101}, {101, 99}, {99, 99}, {100, 100}};
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i].args[0], at[i].first);
        EXPECT_EQ(d[i].args[1], at[i].second);
        // args[2] carries the colour code of each copy.
        EXPECT_EQ(d[i].args[2], i < 4 ? kit::ColorCode(0, 0, 64) : kit::ColorCode(255, 255, 0));
    }
    kit->calls.clear();
    // With only the shadow left there are two calls: one copy offset by +1 in the outline colour,
    // then the text.
    s->SetOutline(false);
    s->Draw(0, 0);
    d = Draws("DrawText");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].args[0], 101);
    EXPECT_EQ(d[0].args[2], kit::ColorCode(0, 0, 64));
}

TEST_F(SpritesTest, NumberCountsToItsValue) {
    Sprite_Number n(&root);
    n.SetSuffix(" pts");
    n.MoveTo(1000, 50);
    std::vector<std::string> shown;
    // 51 updates: 50 steps of 20 reach 1000 at the 50th, and the 51st shows the value holds at its
    // target.
    for (int i = 0; i < 51; ++i) {
        n.Update();
        shown.push_back(n.text());
    }
    EXPECT_EQ(shown[0], "20 pts");
    EXPECT_EQ(shown[1], "40 pts");
    EXPECT_EQ(shown[48], "980 pts");
    EXPECT_EQ(shown[50], "1000 pts");
    // Set jumps straight to the value with no counting, and the text truncates toward zero, so
    // -2.7 shows as -2.
    n.Set(-2.7);
    n.Update();
    EXPECT_EQ(n.text(), "-2 pts");
    n.Set(5e9);  // past 32 bits
    n.Update();
    // All ten digits are expected, which rules out formatting the value through a 32-bit integer.
    EXPECT_EQ(n.text(), "5000000000 pts");
}

TEST_F(SpritesTest, PictureFadesAndStandsOnItsBottomCentre) {
    const int sheet = LoadPicture(31, 40);
    ASSERT_GT(sheet, 0);
    const int w = 31, h = 40;
    auto* p = new Sprite_Picture(&root);
    p->SetGraph(sheet);
    // Reset is expected to put the origin at the bottom centre: 31 / 2 truncates to 15, and y is
    // the full height of 40.
    p->Reset();
    EXPECT_EQ(p->originX(), w / 2);
    EXPECT_EQ(p->originY(), h);
    p->Update();
    EXPECT_EQ(p->blendValue(), 0) << "a new picture is invisible";
    EXPECT_EQ(p->brightness(), RGBColor(0, 0, 0)) << "and black";
    // Linear steps: alpha gains 25.5 a frame over 10 frames, so it is 51 after two. Brightness
    // gains 50 over 4, so it is 100 after two, on all three channels.
    p->alpha().MoveTo(255, 10);
    p->bright().MoveTo(200, 4);
    for (int i = 0; i < 2; ++i) p->Update();
    EXPECT_EQ(p->blendValue(), 51);
    EXPECT_EQ(p->brightness(), RGBColor(100, 100, 100));
    // Ten more updates run past both durations; the values stay at their targets.
    for (int i = 0; i < 10; ++i) p->Update();
    EXPECT_EQ(p->blendValue(), 255);
    EXPECT_EQ(p->brightness(), RGBColor(200, 200, 200));
}

TEST_F(SpritesTest, TransitionCoversTheScreenWhateverTheOffset) {
    auto* t = new Sprite_Transition(&root);
    t->SetColor(RGBColor(255, 0, 0));
    // Drawing through the root with an offset before Start must still produce no box.
    root.Draw(30, 40);
    EXPECT_TRUE(Draws("DrawBox").empty()) << "hidden until started";
    // One update of a 0-to-200 fade over 4 steps gives 50, the blend value the box should carry.
    t->Start(0, 200, 4);
    t->Update();
    kit->SetDrawBright(10, 10, 10);  // left by an earlier draw
    root.Draw(30, 40);
    auto d = Draws("DrawBox");
    ASSERT_EQ(d.size(), 1u);
    // The box spans 640 x 480 from (0, 0) and ignores the (30, 40) offset passed to Draw.
    EXPECT_EQ(d[0].args, (std::vector<double>{0, 0, 640, 480, double(kit::ColorCode(255, 0, 0)), 1}));
    EXPECT_EQ(d[0].blendMode, kit::kBlendAlpha);
    EXPECT_EQ(d[0].blendValue, 50);
    // Red is 255 despite the stray 10 set just before, so the transition sets its own draw
    // brightness.
    EXPECT_EQ(d[0].bright[0], 255);
}

TEST_F(SpritesTest, BarFillsToItsClampedRatio) {
    struct Case {
        double ratio;
        int x2;  // -1: nothing drawn
    };
    // With no size set the bar is 100 by 16. Ratio 0.5 ends at 10 + 50, and 1.5 clamps to 1 and
    // ends at 110. Ratio 0.004 gives 0.4 px, which truncates to zero width, so no box is drawn.
    for (const Case& c : std::vector<Case>{{0.5, 60}, {1.5, 110}, {0.0, -1}, {-0.5, -1}, {0.004, -1}}) {
        kit->calls.clear();
        Sprite_Bar bar(&root);
        bar.SetPosition(10, 20);
        bar.SetBrightness(RGBColor(0, 255, 0));
        bar.SetRatio(c.ratio);
        bar.Draw(0, 0);
        auto d = Draws("DrawBox");
        if (c.x2 < 0) {
            EXPECT_TRUE(d.empty()) << c.ratio;
            continue;
        }
        ASSERT_EQ(d.size(), 1u) << c.ratio;
        EXPECT_EQ(d[0].args, (std::vector<double>{10, 20, double(c.x2), 36, double(kit::ColorCode(0, 255, 0)), 1}));
    }
    // With an image the bar is stretched: 50 x 8 at ratio 0.5 is 25 px wide, so the rectangle runs
    // from (1, 2) to (26, 10).
    Sprite_Bar image(&root);
    image.SetGraph(9);
    image.SetSize(50, 8);
    image.SetRatio(0.5);
    image.Draw(1, 2);
    auto d = Draws("DrawStretched");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].args, (std::vector<double>{1, 2, 26, 10, 9, 1}));
}

TEST_F(SpritesTest, CircleGaugeAndIconBar) {
    auto* g = new Sprite_CircleGauge(&root);
    g->SetGraph(5);
    g->SetPosition(100, 100);
    g->SetOrigin(10, 10);
    g->SetRatio(0.25);
    g->Draw(0, 0);
    auto c = Draws("DrawCircleGauge");
    ASSERT_EQ(c.size(), 1u);
    // Position less origin gives (90, 90). The ratio 0.25 is passed as 25, a percentage, followed
    // by the handle.
    EXPECT_EQ(c[0].args, (std::vector<double>{90, 90, 25, 5}));

    auto* icons = new Sprite_IconBar(&root);
    icons->SetGraph(6);
    icons->SetPosition(20, 30);
    icons->SetOrigin(8, 8);
    icons->SetBrightness(RGBColor(10, 10, 10));
    // The count is capped by the maximum: 5 asked, 3 drawn. They are spaced 14 px apart, starting
    // from x 20 - 8 and y 30 - 8.
    icons->SetCount(5);
    icons->SetMaximum(3);
    icons->Draw(0, 0);
    auto d = Draws("DrawImage");
    ASSERT_EQ(d.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d[i].args, (std::vector<double>{12.0 + 14 * i, 22, 6, 1}));
        EXPECT_EQ(d[i].bright[0], 255) << "icons are always at full brightness";
    }
}

TEST_F(SpritesTest, ScrollingBackgroundWraps) {
    auto* bg = new Sprite_BackGround_Scroll(&root);
    bg->SetGraph(3);
    bg->SetImageHeight(1344);
    // Reset puts the source at the image's last 448 rows: 1344 - 448 = 896.
    bg->ResetScroll();
    EXPECT_EQ(bg->sourceY(), 896);
    // A positive scroll moves the source up by that many rows.
    bg->Scroll(1.0f);
    EXPECT_EQ(bg->sourceY(), 895);
    for (int i = 0; i < 895; ++i) bg->Scroll(1.0f);
    EXPECT_EQ(bg->sourceY(), 0);
    // One row past 0 wraps to the last row, 1343.
    bg->Scroll(1.0f);
    EXPECT_EQ(bg->sourceY(), 1343);
    bg->Scroll(-3000.0f);  // more than the image: still inside it
    // -3000 is more than two image heights, so a single wrap would not bring it back inside.
    EXPECT_GE(bg->sourceY(), 0);
    EXPECT_LT(bg->sourceY(), 1344);
    bg->SetPosition(128, 16);
    bg->SetOrigin(50, 50);  // not used
    bg->SetTurn(true);
    bg->ResetScroll();
    bg->Draw(0, 0);
    auto d = Draws("DrawRect");
    ASSERT_EQ(d.size(), 1u);
    // Drawn at the position itself with the origin ignored, taking a 384 x 448 strip of handle 3
    // from (0, 896).
    EXPECT_EQ(d[0].args, (std::vector<double>{128, 16, 0, 896, 384, 448, 3, 1, 1}));
}

TEST_F(SpritesTest, SpritesWithoutParentJoinTheDefaultLayer) {
    // This local Module_Graphics hides the fixture's root and becomes the global for the two
    // constructors below.
    Module_Graphics root;
    g_graphics = &root;
    // An explicit null parent leaves the sprite outside every container, so the test deletes it
    // itself. The default constructor instead joins the global module.
    auto* s = new Sprite(nullptr);
    auto* t = new Sprite();
    EXPECT_FALSE(s->InContainer());
    EXPECT_TRUE(t->InContainer());
    delete s;
    // Reset so no later test sees a pointer to this stack object.
    g_graphics = nullptr;
}
