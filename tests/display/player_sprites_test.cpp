// The ship and option sprites following the ship's state, checked on the
// recorded kit calls.
#include <gtest/gtest.h>

#include <vector>

#include "core/play_status.h"
#include "display/sprite_player.h"
#include "play_field_fixture.h"
#include "world/sprite_graphic_source.h"
#include "world/test_ship.h"

namespace {

using Args = std::vector<double>;

// A ship whose state and focus the test sets.
class StateShip : public TestShip {
public:
    using Object_Player::EnterState;
    // Writes the focus flag directly, so a test can focus the ship without any key input.
    void SetFocus(bool on) { focus_ = on; }
    Object_PlayerOption& AddNamedOption(NameId graphic);
};

// A test option that also names a sprite graphic through SpriteGraphicSource. Bound to it,
// Sprite_PlayerOption shows the frames of that graphic, while a plain TestOption shows handle 0.
class NamedOption : public TestOption, public SpriteGraphicSource {
public:
    explicit NamedOption(NameId graphic) : TestOption(5), graphic_(graphic) {}
    NameId GetSpriteGraphic() const override { return graphic_; }

private:
    NameId graphic_;
};

// The option is marked alive because the option sprite hides while its option is dead. It is held
// by unique_ptr, so the returned reference stays valid when options_ grows.
Object_PlayerOption& StateShip::AddNamedOption(NameId graphic) {
    options_.push_back(std::make_unique<NamedOption>(graphic));
    options_.back()->SetDead(false);
    return *options_.back();
}

class PlayerSpritesTest : public PlayFieldTest {
protected:
    void SetUp() override {
        PlayFieldTest::SetUp();
        ship.RenewId();  // built before the registry was emptied
        GraphicRegistry& r = GraphicRegistry::Instance();
        // ship[6] is the digit after "player", so "player1" gets base handle 100 and "player2"
        // gets 200. Each gets MoveUp at the base, MoveLeft at base + 1 and MoveRight at base + 2.
        for (const char* ship : {"player1", "player2"}) {
            const int base = ship[6] == '1' ? 100 : 200;
            r.AddFrame(ship, "MoveUp", Frame(base, 16, 24, 4));
            r.AddFrame(ship, "MoveLeft", Frame(base + 1, 16, 24, 4));
            r.AddFrame(ship, "MoveRight", Frame(base + 2, 16, 24, 4));
        }
        // The orb has no sideways keys, so sideways motion makes its sprite fall back to MoveStop.
        r.AddFrame("orb", "MoveUp", Frame(300, 8, 8, 6));
        r.AddFrame("orb", "MoveStop", Frame(301, 8, 8, 6));
        // The chosen player is global play status that the tests overwrite, so it is restored in
        // TearDown.
        savedPlayer = GetPlayStatus().player;
    }
    void TearDown() override {
        GetPlayStatus().player = savedPlayer;
        PlayFieldTest::TearDown();
    }

    // The sprite's zoom, blend value and red/green brightness after one update.
    struct Look {
        double zoom;
        int blendValue;
        int green;
        bool operator==(const Look&) const = default;
    };
    // Runs one update first, so the look returned is the one that update computed.
    static Look Step(Sprite_PlayerBase& sprite) {
        sprite.Update();
        return {sprite.zoom(), sprite.blendValue(), sprite.brightness().g};
    }

    GContainer layer;
    StateShip ship;
    int savedPlayer = 0;
};

}  // namespace

TEST_F(PlayerSpritesTest, ShipGraphicByChosenPlayerAndSidewaysMotion) {
    for (int chosen : {0, 1}) {
        GetPlayStatus().player = chosen;
        auto* sprite = new Sprite_Player(&layer);
        sprite->SetPlayer(&ship);
        sprite->Reset();
        const int base = chosen == 0 ? 100 : 200;
        EXPECT_EQ(sprite->graph(), base);
        ship.SetPos(50.7, 60.2);
        ship.SetVelocity(-3, 0);
        sprite->Update();
        EXPECT_EQ(sprite->graph(), base + 1);
        EXPECT_EQ(sprite->x(), 50);
        ship.SetVelocity(0.5, -4);
        sprite->Update();
        EXPECT_EQ(sprite->graph(), base + 2);
        ship.SetVelocity(0, 4);
        sprite->Update();
        EXPECT_EQ(sprite->graph(), base) << "straight on, whichever way";
    }
}

// Over the 30 missed frames the zoom rises linearly and the blend falls linearly. After 15 ticks
// the zoom is 1 + 2 * 15 / 30 = 2.0 and the blend is 255 * 15 / 30, shown as 127.
TEST_F(PlayerSpritesTest, MissGrowsAndFadesOutRespawnFadesInAndBlinks) {
    auto* sprite = new Sprite_Player(&layer);
    sprite->SetPlayer(&ship);
    sprite->Reset();
    ship.EnterState(Object_Player::kMissed, Object_Player::kMissedFrames);
    EXPECT_EQ(Step(*sprite), (Look{1.0, 255, 255}));
    for (int i = 0; i < 15; ++i) ship.GetStateTimer().Tick();
    EXPECT_EQ(Step(*sprite), (Look{2.0, 127, 255}));
    for (int i = 0; i < 15; ++i) ship.GetStateTimer().Tick();
    EXPECT_EQ(Step(*sprite), (Look{3.0, 0, 255}));

    // Respawning: fades in over 60 frames and blinks light red every 3 frames.
    ship.EnterState(Object_Player::kRespawning, Object_Player::kRespawnFrames);
    std::vector<Look> seen;
    for (int i = 0; i < 7; ++i) {
        seen.push_back(Step(*sprite));
        ship.GetStateTimer().Tick();
    }
    // The blend climbs about 255 / 60 each tick. The blink turns green to 150 on the third to
    // fifth steps and back on the sixth.
    EXPECT_EQ(seen, (std::vector<Look>{{1.0, 0, 255},
                                       {1.0, 5, 255},
                                       {1.0, 9, 150},
                                       {1.0, 13, 150},
                                       {1.0, 17, 150},
                                       {1.0, 22, 255},
                                       {1.0, 26, 255}}));
    // Normal again and no longer invincible: white at once.
    ship.EnterState(Object_Player::kNormal, 0);
    // Two steps into a fresh respawn the sprite is blinking, so the switch back to normal shows
    // that the blink is cleared at once.
    ship.EnterState(Object_Player::kRespawning, Object_Player::kRespawnFrames);
    Step(*sprite);
    Step(*sprite);
    EXPECT_TRUE(sprite->blinkState());
    ship.EnterState(Object_Player::kNormal, 0);
    EXPECT_EQ(Step(*sprite).green, 255);
    EXPECT_FALSE(sprite->blinkState());
}

// The ship at (40, 50), drawn at offset (128, 16), puts the dot at (168, 66). The dot is a radius
// 4 dark circle under a radius 2 light one, both drawn after the ship.
TEST_F(PlayerSpritesTest, FocusDotOnlyWhileFocused) {
    auto* sprite = new Sprite_Player(&layer);
    sprite->SetPlayer(&ship);
    sprite->Reset();
    ship.SetPos(40, 50);
    sprite->Update();
    kit().calls.clear();
    sprite->Draw(128, 16);
    EXPECT_TRUE(Calls("DrawCircle").empty());
    ship.SetFocus(true);
    sprite->Update();
    kit().calls.clear();
    sprite->Draw(128, 16);
    EXPECT_EQ(kit().Ops({"DrawRotated", "DrawCircle"}), (std::vector<std::string>{"DrawRotated", "DrawCircle", "DrawCircle"}));
    auto dots = Calls("DrawCircle");
    EXPECT_EQ(dots[0].args, (Args{168, 66, 4, double(kit::ColorCode(30, 0, 0)), 1}));
    EXPECT_EQ(dots[1].args, (Args{168, 66, 2, double(kit::ColorCode(255, 235, 235)), 1}));
}

TEST_F(PlayerSpritesTest, OptionShowsItsOwnGraphicAndHidesWhileDead) {
    Object_PlayerOption& option = ship.AddNamedOption(NameId("orb"));
    // The option's position is taken relative to the ship, so -20 beside a ship at x 100 is shown
    // at x 80.
    option.SetFollowee(&ship, false);
    option.SetPos(-20, 0);
    ship.SetPos(100, 100);
    auto* sprite = new Sprite_PlayerOption(&layer);
    sprite->SetPlayer(&ship);
    sprite->BindOption(&option);
    sprite->Reset();
    EXPECT_EQ(sprite->graph(), 300);
    sprite->Update();
    EXPECT_EQ(sprite->x(), 80);
    EXPECT_EQ(sprite->graph(), 300);
    option.SetVelocity(2, 0);
    sprite->Update();
    EXPECT_EQ(sprite->graph(), 301) << "no sideways key: MoveStop";
    // Blinks with the ship.
    ship.EnterState(Object_Player::kBombing, Object_Player::kBombFrames);
    for (int i = 0; i < 3; ++i) sprite->Update();
    EXPECT_EQ(sprite->brightness().g, 150);
    option.SetDead(true);
    sprite->Update();
    EXPECT_FALSE(sprite->visible());
    option.SetDead(false);
    sprite->Update();
    EXPECT_TRUE(sprite->visible());
    EXPECT_EQ(sprite->brightness().g, 255) << "a dead option's blink restarts";

    // An option that names no graphic shows none.
    TestOption& plain = ship.AddOption(5);
    auto* other = new Sprite_PlayerOption(&layer);
    other->SetPlayer(&ship);
    other->BindOption(&plain);
    other->Reset();
    other->Update();
    EXPECT_EQ(other->graph(), 0);
}
