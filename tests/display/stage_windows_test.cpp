/*
 * Checks the stage windows through the calls recorded by the widget fixture: the typed-out
 * two-line message window, the boss bar and ring gauges that follow an enemy's hit points, and the
 * player's charge gauge. Each test builds widgets under the fixture's root or a field Viewport,
 * sets their source (lines, an Enemy, a Ship), runs Update and then inspects either the widget's
 * state or the draw calls. Shared resources, object ids and the global play status are reset
 * before every test, so fonts and ids start fresh and the charge gauge reads ship 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/play_status.h"
#include "display/shared_resources.h"
#include "display/viewport.h"
#include "display/widget_fixture.h"
#include "display/window_charge_gauge.h"
#include "display/window_hp_gauges.h"
#include "display/window_message.h"

namespace {

using Strings = std::vector<std::string>;

// An enemy as the gauges see it: an object with hit points.
class Enemy : public Object, public IHitPointSource {
public:
    // Marked alive on construction because every gauge treats a dead target as lost; the plain
    // Object further down needs the same SetDead(false).
    explicit Enemy(int32_t hp) : hp_(hp) { SetDead(false); }
    int32_t GetHP() const override { return hp_; }
    void SetHP(int32_t hp) { hp_ = hp; }

private:
    int32_t hp_;
};

// Its gauge is read out of 10000: 3329 gives the ratio 0.3329 in the warning test.
class Ship : public Object, public IChargeGaugeSource {
public:
    int32_t GetGauge() const override { return gauge; }
    int32_t gauge = 10000;
};

class StageWindows : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Forgetting shared resources is what lets the message test count exactly one font per
        // test, and the ChargeGauge reads player from the global status, not a local one.
        ForgetSharedResources();
        ObjectRegistry::ResetForTests();
        GetPlayStatus().player = 0;
    }
    void TearDown() override {
        ForgetSharedResources();
        WidgetTest::TearDown();
    }

    // Widgets constructed with &root hang under it and are drawn by root.Draw, which the layout
    // and bar tests record.
    GContainer root;
};

// The shown lines after each update until both are complete.
std::vector<Strings> TypeOut(Window::Message& window, int updates) {
    std::vector<Strings> out;
    for (int i = 0; i < updates; ++i) {
        window.Update();
        out.push_back({window.shownLine(0), window.shownLine(1)});
    }
    return out;
}

TEST_F(StageWindows, MessageTypesOneCharacterAFrameFirstLineFirst) {
    Window::Message window(&root);
    window.SetLine(0, "0123456789");
    window.SetLine(1, "abcd");
    const auto steps = TypeOut(window, 15);
    EXPECT_EQ(steps[0], (Strings{"0", ""}));
    EXPECT_EQ(steps[9], (Strings{"0123456789", ""}));
    EXPECT_EQ(steps[10], (Strings{"0123456789", "a"}));
    EXPECT_EQ(steps[13], (Strings{"0123456789", "abcd"}));
    EXPECT_EQ(steps[14], steps[13]);
    // A line set anew starts over at the next update.
    window.SetLine(0, "xy");
    EXPECT_EQ(window.shownLine(0), "");
    window.Update();
    EXPECT_EQ(window.shownLine(0), "x");
    window.SetLine(2, "ignored");
    window.SetLine(-1, "ignored");
    window.Update();
    EXPECT_EQ(window.shownLine(0), "xy");
    EXPECT_EQ(window.shownLine(1), "abcd");
}

TEST_F(StageWindows, MessageNeverSplitsACharacter) {
    Window::Message window(&root);
    // Two-, three- and four-byte sequences, then a sequence cut short by the end.
    window.SetLine(0, "éあ😀A");
    // こ followed by only two bytes of a three-byte sequence, which the end of the string cuts
    // short.
    window.SetLine(1, "こ\xE3\x81");
    const auto steps = TypeOut(window, 7);
    EXPECT_EQ(steps[0][0], "é");
    EXPECT_EQ(steps[1][0], "éあ");
    EXPECT_EQ(steps[2][0], "éあ😀");
    EXPECT_EQ(steps[3][0], "éあ😀A");
    EXPECT_EQ(steps[4][1], "こ");
    EXPECT_EQ(steps[5][1], "こ\xE3\x81") << "the broken tail is one character, read no further";
    EXPECT_EQ(steps[6][1], "こ\xE3\x81");
}

TEST_F(StageWindows, MessageWindowLayoutFontAndName) {
    auto* window = new Window::Message(&root);
    window->SetPosition(0, 350);
    window->SetSize(640, 130);
    EXPECT_EQ(window->margin(), 0);
    EXPECT_FALSE(window->frame());
    EXPECT_FALSE(window->namePlateShown());
    window->SetSpeakerName("リオ");
    EXPECT_TRUE(window->namePlateShown());
    window->SetLine(0, "こんにちは");
    window->Update();
    kit().calls.clear();
    root.Draw(0, 0);
    // The name at once (outline of four plus the text), the line typed so far.
    Strings texts;
    // Each DrawText is flattened to text@x,y so the whole order of drawing can be compared at
    // once.
    for (const auto& c : Calls("DrawText")) texts.push_back(c.text + "@" + std::to_string(int(c.args[0])) + "," +
                                                            std::to_string(int(c.args[1])));
    // Both texts get the outline pattern: four copies at ±1 diagonals, then the text itself; the
    // line sits at 25,405 in a window placed at 0,350 and the name at 43,357.
    EXPECT_EQ(texts, (Strings{"こ@26,406", "こ@24,406", "こ@26,404", "こ@24,404", "こ@25,405", "リオ@44,358",
                              "リオ@42,358", "リオ@44,356", "リオ@42,356", "リオ@43,357"}));
    window->SetSpeakerName("");
    EXPECT_FALSE(window->namePlateShown());

    // One font for every message window, made by its face name once per run.
    Window::Message second(&root);
    int fonts = 0;
    for (const auto& [handle, font] : kit().fonts()) {
        if (font.face == "るもフォント") {
            ++fonts;
            EXPECT_EQ(font.size, 18);
        }
    }
    EXPECT_EQ(fonts, 1);
}

TEST_F(StageWindows, BossBarFollowsHitPointsUntilTheEnemyGoes) {
    // The bar image is 368 px wide and 10 high; its width is the full-health width drawn.
    WriteImage("data/graph/hp_bar.png", 368, 10);
    Enemy enemy(250);
    auto* gauge = new Window::BossHPGauge(&root);
    gauge->Bind(&enemy);
    gauge->SetRange(0, 500);
    gauge->SetName("Boss");
    gauge->Update();
    EXPECT_FALSE(gauge->lost());
    kit().calls.clear();
    // Drawn at origin 128,16 the bar starts at 136; HP 250 over the range 0 to 500 is 0.5, so it
    // spans 184 px.
    root.Draw(128, 16);
    const auto bars = Calls("DrawStretched");
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].args[0], 136);
    EXPECT_EQ(bars[0].args[2] - bars[0].args[0], 184) << "half of 368";
    EXPECT_EQ(bars[0].args[3] - bars[0].args[1], 10);

    // 600 exceeds the maximum 500; the drawn width stays 368 rather than 441.
    enemy.SetHP(600);
    gauge->Update();
    kit().calls.clear();
    root.Draw(128, 16);
    EXPECT_EQ(Calls("DrawStretched")[0].args[2] - 136, 368) << "drawn no wider than the bar";

    enemy.SetDead(true);
    gauge->Update();
    EXPECT_TRUE(gauge->lost()) << "lost in the same update";
    EXPECT_EQ(gauge->bar().ratio(), 0.0);
}

TEST_F(StageWindows, GaugeDoesNotFollowARecycledEnemy) {
    Enemy enemy(80);
    Window::BossHPGauge gauge(&root);
    gauge.Bind(&enemy);
    gauge.Update();
    EXPECT_DOUBLE_EQ(gauge.bar().ratio(), 0.8);
    // Same pointer, new id: the gauge must call it lost, so following a target depends on its id,
    // not its address.
    enemy.RenewId();  // the pool slot taken again by a new enemy
    gauge.Update();
    EXPECT_TRUE(gauge.lost());
    EXPECT_EQ(gauge.GetRatio(), 0.0);

    Window::BossHPGauge unbound(&root);
    // Both cases are lost straight from Bind, with no Update in between.
    unbound.Bind(nullptr);
    EXPECT_TRUE(unbound.lost()) << "a gauge bound to nothing is lost from the start";
    Object plain;
    plain.SetDead(false);
    unbound.Bind(&plain);
    EXPECT_TRUE(unbound.lost()) << "an object without hit points cannot be followed";
}

TEST_F(StageWindows, EmptyHitPointRangeShowsFullWithoutDividing) {
    Enemy enemy(40);
    Window::BossHPGauge gauge(&root);
    gauge.Bind(&enemy);
    // Minimum equal to maximum would divide by zero; the gauge shows 1.0 instead. With 20 to 120
    // and HP 40 the ratio is (40 - 20) / 100 = 0.2.
    gauge.SetRange(100, 100);
    gauge.Update();
    EXPECT_EQ(gauge.bar().ratio(), 1.0);
    gauge.SetRange(20, 120);
    gauge.Update();
    EXPECT_DOUBLE_EQ(gauge.bar().ratio(), 0.2) << "taken over the range, from its minimum";
    enemy.SetDead(true);
    gauge.SetRange(100, 100);
    gauge.Update();
    EXPECT_EQ(gauge.bar().ratio(), 0.0) << "empty once the target is dead";
}

// The ring goes round its enemy wherever it moves, and the field's layer
// still clips it when the enemy is at the edge.
TEST_F(StageWindows, RingGaugeGoesRoundItsEnemyInsideTheField) {
    WriteImage("data/graph/hpring.png", 128, 128);
    WriteImage("data/graph/hpring_frame.png", 128, 128);
    // Its clipping rectangle starts at 128,16, which the third case's area shows.
    Viewport field(128, 16, 384, 448, 800);
    Enemy enemy(30);
    auto* gauge = new Window::RingHPGauge(&field);
    gauge->Bind(&enemy);
    struct Case {
        double x, y;
        int centreX, centreY;  // on the screen
        kit::Rect area;
    };
    // Centre is the field origin plus the truncated position (128 + 200.7 → 328, 16 + 300.2 → 316)
    // and the area reaches 63 px each way (265 to 391); in the third case the centre 138,-4 gives
    // 75,-59 to 201,59, clipped to start at 128,16.
    const Case cases[] = {
        {200.7, 300.2, 328, 316, {265, 253, 391, 379}},
        {150, 80, 278, 96, {215, 33, 341, 159}},  // the next frame, elsewhere
        {10, -20, 138, -4, {128, 16, 201, 59}},   // half out of the field's top-left corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        enemy.SetPos(c.x, c.y);
        gauge->Update();
        kit().calls.clear();
        field.Draw(0, 0);
        const auto rings = Calls("DrawCircleGauge");
        ASSERT_EQ(rings.size(), 2u);
        for (const auto& r : rings) {
            EXPECT_EQ(r.args[0], c.centreX);
            EXPECT_EQ(r.args[1], c.centreY);
            EXPECT_EQ(r.area, c.area);
        }
        // HP 30 is drawn as 30; with HP 60 the ring's ratio is 0.6, so the default range runs to
        // 100.
        EXPECT_DOUBLE_EQ(rings[0].args[2], 30.0);
        EXPECT_EQ(rings[1].args[2], 100.0) << "the frame stays full";
    }
    enemy.SetHP(60);
    gauge->Update();
    EXPECT_DOUBLE_EQ(gauge->ring().ratio(), 0.6);
    enemy.SetDead(true);
    gauge->Update();
    EXPECT_TRUE(gauge->lost());
    EXPECT_EQ(gauge->ring().ratio(), 0.0) << "the update that finds it dead empties it";
}

TEST_F(StageWindows, ChargeGaugeWarnsBelowAThirdEveryTwentyFrames) {
    Ship ship;
    ship.SetPos(200, 200);
    Window::ChargeGauge gauge(&root);
    // Placed at 2,426 by its constructor, before any ship is set.
    EXPECT_EQ(gauge.x(), 2);
    EXPECT_EQ(gauge.y(), 426);
    gauge.SetPlayer(&ship);
    ship.gauge = 3330;
    gauge.Update();
    EXPECT_EQ(gauge.bar().brightness(), RGBColor(255, 255, 255)) << "3330 / 10000 is not below 0.333";
    EXPECT_TRUE(Sounds().empty());

    // 3329 is just below a third: the bar turns 255,60,60 and the warning sound plays on the first
    // update and then every 20 updates, giving frames 1, 21 and 41 of 45.
    ship.gauge = 3329;
    std::vector<int> warnings;
    for (int frame = 1; frame <= 45; ++frame) {
        gauge.Update();
        if (!Sounds().empty()) warnings.push_back(frame);
    }
    EXPECT_EQ(gauge.bar().brightness(), RGBColor(255, 60, 60));
    EXPECT_DOUBLE_EQ(gauge.bar().ratio(), 0.3329);
    EXPECT_EQ(warnings, (std::vector<int>{1, 21, 41}));

    // For ship 1 the gauge leaves the bar's ratio as set from outside and plays nothing, however
    // low it is.
    GetPlayStatus().player = 1;
    gauge.bar().SetRatio(0.5);
    gauge.Update();
    EXPECT_TRUE(Sounds().empty()) << "the second ship has no overheat";
    EXPECT_EQ(gauge.bar().ratio(), 0.5) << "its bar is the HUD's";
}

TEST_F(StageWindows, ChargeGaugeFadesBehindTheShipAndWhenHidden) {
    Ship ship;
    Window::ChargeGauge gauge(&root);
    gauge.SetPlayer(&ship);
    struct Case {
        double x, y;
        bool hidden, faded;
    };
    // Near the gauge (100,420) bar and frame drop to blend 60 and the back is hidden; moving to x
    // 130 or y 406 restores them, and SetHidden fades even a ship far away.
    for (const Case& c : {Case{100, 420, false, true}, Case{130, 420, false, false}, Case{100, 406, false, false},
                          Case{300, 100, true, true}, Case{300, 100, false, false}}) {
        ship.SetPos(c.x, c.y);
        gauge.SetHidden(c.hidden);
        gauge.Update();
        EXPECT_EQ(gauge.bar().blendValue(), c.faded ? 60 : 255) << c.x << "," << c.y;
        EXPECT_EQ(gauge.frameSprite().blendValue(), c.faded ? 60 : 255);
        EXPECT_EQ(gauge.back().visible(), !c.faded);
    }
}

}  // namespace
