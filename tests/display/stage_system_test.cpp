// The HUD following the play status, checked on the recorded kit calls (the
// headless fonts are half their size wide per character).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/play_status.h"
#include "display/graphic_definitions.h"
#include "display/module_graphics.h"
#include "display/spriteset_stage_system.h"
#include "display/viewport.h"
#include "display/window_charge_gauge.h"
#include "support/headless_fixture.h"
#include "support/png_writer.h"
#include "support/test_dirs.h"
#include "world/charge_gauge_source.h"
#include "world/object.h"

using kit::headless::Call;

namespace {

constexpr int kLifeIcon = 501, kBombIcon = 502;

class Ship : public Object, public IChargeGaugeSource {
public:
    int32_t GetGauge() const override { return gauge; }
    int32_t gauge = 10000;
};

class StageSystemTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_graphics = new Module_Graphics();
        GraphicRegistry& r = GraphicRegistry::Instance();
        r.Clear();
        GraphicFrame frame;
        frame.w = frame.h = 16;
        frame.centerX = frame.centerY = 8;
        frame.duration = 1;
        frame.handle = kLifeIcon;
        r.AddFrame("Item", "Life", frame);
        frame.handle = kBombIcon;
        r.AddFrame("Item", "Bomb", frame);
        const char* windows[] = {"window_charge_shield.png", "window_charge_laser.png", "window_partner_garm.png",
                                 "window_partner_elle.png", "window_partner_kongou.png"};
        for (int i = 0; i < 5; ++i) {
            dir.Write(std::string("data/graph/stageframe/") + windows[i], MakePng(100 + i, 90));
        }
        status.score = 0;
        status.highScore = 50000;
        status.lives = 2;
        status.bombs = 3;
        status.power = 0;
        status.pointItems = 0;
        status.player = 0;
        status.weapon = 0;
        status.difficulty = 1;
    }
    void TearDown() override {
        GraphicRegistry::Instance().Clear();
        delete g_graphics;
        g_graphics = nullptr;
        HeadlessTest::TearDown();
    }

    std::vector<Call> DrawHud(const Spriteset_StageSystem& hud, const std::string& op) {
        kit().calls.clear();
        hud.hudLayer()->Draw(0, 0);
        std::vector<Call> out;
        for (const Call& c : kit().calls) {
            if (c.op == op) out.push_back(c);
        }
        return out;
    }

    // The root's layer at z, as the root draws it; null when there is none.
    static const Viewport* LayerAt(int z) {
        for (size_t i = 0; i < g_graphics->ChildCount(); ++i) {
            const auto* layer = dynamic_cast<const Viewport*>(g_graphics->ChildAt(i));
            if (layer && layer->z() == z) return layer;
        }
        return nullptr;
    }

    // The texts drawn at a given y, with their x, in order.
    std::vector<std::pair<int, std::string>> TextsAt(const Spriteset_StageSystem& hud, int y) {
        std::vector<std::pair<int, std::string>> out;
        for (const Call& c : DrawHud(hud, "DrawText")) {
            if (c.args[1] == y) out.emplace_back(static_cast<int>(c.args[0]), c.text);
        }
        return out;
    }

    ScopedTempDir dir;
    PlayStatus status;
};

TEST_F(StageSystemTest, FontsLayersAndFixedParts) {
    kit().calls.clear();
    auto hud = std::make_unique<Spriteset_StageSystem>(status);
    std::vector<int> fonts;
    for (const Call& c : kit().calls) {
        if (c.op != "CreateFont") continue;
        EXPECT_EQ(c.text, "Impact");
        EXPECT_EQ(c.args[2], 4) << "thickness";
        EXPECT_EQ(c.args[3], 2) << "anti-aliased";
        EXPECT_EQ(c.args[5], 0) << "not italic";
        fonts.push_back(static_cast<int>(c.args[1]));
    }
    EXPECT_EQ(fonts, (std::vector<int>{46, 22, 21}));
    EXPECT_EQ(hud->hudLayer()->z(), 1);
    const Viewport* field = LayerAt(600);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->x(), 128);
    EXPECT_EQ(field->y(), 16);

    // The difficulty label: centred in 128 px from x 512, four red diagonal copies under white.
    std::vector<std::vector<double>> label;
    for (const Call& c : DrawHud(*hud, "DrawText")) {
        if (c.text == "Normal") label.push_back(c.args);
    }
    const double x = 512 + (128 - 6 * 10) / 2, y = 445;  // "Normal" at 10 px a character
    const double red = kit::ColorCode(255, 0, 0), white = kit::ColorCode(255, 255, 255);
    const double font = hud->difficultyLabel()->font();
    EXPECT_EQ(label, (std::vector<std::vector<double>>{{x + 1, y + 1, red, font},
                                                      {x - 1, y + 1, red, font},
                                                      {x + 1, y - 1, red, font},
                                                      {x - 1, y - 1, red, font},
                                                      {x, y, white, font}}));
    EXPECT_EQ(kit().fonts().at(static_cast<int>(font)).size, 21);

    hud.reset();
    std::vector<std::string> ends;
    for (const Call& c : kit().calls) {
        if (c.op == "DeleteFont" || c.op == "DeleteImage") ends.push_back(c.op);
    }
    EXPECT_EQ(ends, (std::vector<std::string>{"DeleteImage", "DeleteFont", "DeleteFont", "DeleteFont"}));
    EXPECT_TRUE(kit().fonts().empty());
}

TEST_F(StageSystemTest, DifficultyNamesAndWeaponWindows) {
    struct Case {
        int difficulty;
        const char* label;
        int weapon;
        const char* window;  // null: none
    };
    for (Case c : {Case{0, "Easy", 0, "window_charge_shield.png"}, Case{1, "Normal", 1, "window_charge_laser.png"},
                   Case{2, "Zavrel", 2, "window_partner_garm.png"}, Case{3, "Easy", 3, "window_partner_elle.png"},
                   Case{-1, "Easy", 4, "window_partner_kongou.png"}, Case{1, "Normal", 5, nullptr},
                   Case{1, "Normal", -1, nullptr}}) {
        status.difficulty = c.difficulty;
        status.weapon = c.weapon;
        Spriteset_StageSystem hud(status);
        EXPECT_EQ(hud.difficultyLabel()->text(), c.label);
        const std::vector<Call> draws = DrawHud(hud, "DrawRotated");
        if (!c.window) {
            EXPECT_TRUE(draws.empty()) << "weapon " << c.weapon;
            continue;
        }
        ASSERT_EQ(draws.size(), 1u);
        const int w = 100 + c.weapon;
        EXPECT_EQ(kit().images().at(hud.weaponWindow()->graph()).path, std::string("data/graph/stageframe/") + c.window);
        // Hung from its top-right corner at (620, 330), unscaled and unturned.
        EXPECT_EQ(draws[0].args, (std::vector<double>{620, 330, double(w), 0, 1, 0, double(hud.weaponWindow()->graph()), 1, 0}));
    }
}

TEST_F(StageSystemTest, ScoresCountUpAndRestartFromTheShownValue) {
    Spriteset_StageSystem hud(status);
    status.score = 12000;
    hud.Update();
    EXPECT_EQ(hud.score()->text(), "300");
    for (int i = 1; i < 40; ++i) hud.Update();
    EXPECT_EQ(hud.score()->text(), "12000");
    EXPECT_EQ(hud.highScore()->text(), "50000");

    // Right-aligned in 100 px from x 18, one character a 10 px cell.
    const auto digits = TextsAt(hud, 105);
    ASSERT_EQ(digits.size(), 5u);
    EXPECT_EQ(digits[0], std::make_pair(68, std::string("1")));
    EXPECT_EQ(digits[4], std::make_pair(108, std::string("0")));

    status.score = 20000;
    for (int i = 0; i < 10; ++i) hud.Update();
    EXPECT_EQ(hud.score()->text(), "14000");
    status.score = 16000;
    hud.Update();
    EXPECT_EQ(hud.score()->text(), "14050") << "(16000 - 14000) / 40 from the shown value";
}

TEST_F(StageSystemTest, PowerShowsMaxFromTheTop) {
    Spriteset_StageSystem hud(status);
    status.power = 249;
    hud.Update();
    EXPECT_EQ(hud.power()->text(), "249");
    // Size 46 draws 23 px a character, one px wider than half over the 20 px cell.
    const auto digits = TextsAt(hud, 190);
    ASSERT_EQ(digits.size(), 3u);
    EXPECT_EQ(digits[0], std::make_pair(530 + 90 - 60 - 1, std::string("2")));
    status.power = 250;
    hud.Update();
    EXPECT_EQ(hud.power()->text(), "MAX");
    status.power = 0;
    status.pointItems = 1234;
    hud.Update();
    EXPECT_EQ(hud.power()->text(), "0");
    EXPECT_EQ(hud.pointItems()->text(), "1234");
}

TEST_F(StageSystemTest, IconRowsSplitAtSix) {
    Spriteset_StageSystem hud(status);
    status.lives = 8;
    status.bombs = 3;
    hud.Update();
    std::vector<std::pair<int, int>> lives, bombs;
    for (const Call& c : DrawHud(hud, "DrawImage")) {
        auto& row = c.args[2] == kLifeIcon ? lives : bombs;
        row.emplace_back(static_cast<int>(c.args[0]), static_cast<int>(c.args[1]));
        EXPECT_EQ(c.bright[1], 255);
    }
    // Icon centres at 14 px steps; the second row 8 right and 10 lower.
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < 6; ++i) expected.emplace_back(540 + 14 * i - 8, 60 - 8);
    for (int i = 0; i < 2; ++i) expected.emplace_back(548 + 14 * i - 8, 70 - 8);
    EXPECT_EQ(lives, expected);
    EXPECT_EQ(bombs.size(), 3u);
    EXPECT_EQ(hud.bombRow(1)->count(), -3);

    status.lives = -1;
    hud.Update();
    for (const Call& c : DrawHud(hud, "DrawImage")) EXPECT_NE(c.args[2], kLifeIcon);
}

TEST_F(StageSystemTest, FirstShipHidesThePercentage) {
    Spriteset_StageSystem hud(status);
    hud.Update();
    EXPECT_FALSE(hud.bombPercent()->visible());
    EXPECT_TRUE(hud.bombRow(0)->visible());
    EXPECT_TRUE(TextsAt(hud, 116).empty());
}

TEST_F(StageSystemTest, SecondShipShowsBombsAndChargeAsOnePercentage) {
    status.player = 1;
    status.bombs = 2;
    int32_t gauge = 5000;
    Spriteset_StageSystem hud(status);
    hud.SetPlayerGauge(&gauge);
    EXPECT_FALSE(hud.bombRow(0)->visible());
    EXPECT_FALSE(hud.bombRow(1)->visible());
    EXPECT_EQ(hud.bombPercent()->Get(), 200) << "starts at 200 at once";
    hud.Update();
    EXPECT_NEAR(hud.bombPercent()->Get(), 200 + 50.0 / 30, 1e-9);
    for (int i = 1; i < 31; ++i) hud.Update();
    EXPECT_EQ(hud.bombPercent()->text(), "250%");
    EXPECT_DOUBLE_EQ(hud.chargeGauge()->bar().ratio(), 0.5);
    const auto shown = TextsAt(hud, 116);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], std::make_pair(530 + 90 - 40, std::string("2")));
    EXPECT_EQ(shown[3].second, "%");

    // A charge of 9999 with one bomb: 199, not a division of integers.
    gauge = 9999;
    status.bombs = 1;
    for (int i = 0; i < 31; ++i) hud.Update();
    EXPECT_EQ(hud.bombPercent()->text(), "199%");
    EXPECT_DOUBLE_EQ(hud.chargeGauge()->bar().ratio(), 0.99);
}

TEST_F(StageSystemTest, TheChargeGaugeIsTheHudsAndEachUpdateRunsIt) {
    GetPlayStatus().player = 0;  // what the gauge itself reads
    Spriteset_StageSystem hud(status);
    Window::ChargeGauge* gauge = hud.chargeGauge();
    ASSERT_NE(gauge, nullptr);
    const Viewport* field = LayerAt(600);
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->ChildCount(), 1u);
    EXPECT_EQ(field->ChildAt(0), gauge) << "in the field's bottom-left corner";
    Ship ship;
    ship.SetPos(200, 200);
    gauge->SetPlayer(&ship);
    for (int32_t charge : {2500, 8000}) {
        ship.gauge = charge;
        hud.Update();
        EXPECT_DOUBLE_EQ(gauge->bar().ratio(), charge / 10000.0);
    }
}

}  // namespace
