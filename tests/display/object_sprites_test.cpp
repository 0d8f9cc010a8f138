// The sprites of bullets, lasers and items following their objects, checked
// on the recorded kit calls.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/script_host.h"
#include "core/trig.h"
#include "display/sprite_bullet.h"
#include "display/sprite_enemy.h"
#include "display/sprite_item.h"
#include "play_field_fixture.h"
#include "script/enemy_definitions.h"
#include "script/script_modules.h"
#include "support/test_dirs.h"

namespace {

using Args = std::vector<double>;

// Sprites are built on a plain GContainer and bound to objects the test declares. Draw clears the
// recorded calls and draws at offset (10,20), so the expected coordinates are the object's
// position plus (10,20).
class ObjectSpritesTest : public PlayFieldTest {
protected:
    // A live bullet of the type at (x, y) with a sprite bound to it.
    Sprite_Bullet* Fire(Object_Bullet& bullet, int type, double x, double y) {
        bullet.SetGraphicType(static_cast<int8_t>(type));
        bullet.Prepare();
        bullet.SetDead(false);
        bullet.SetPos(x, y);
        auto* sprite = new Sprite_Bullet(&layer);
        // Marks the sprite as in use; the tests for lost objects expect Update to free it again
        // once its object is gone.
        sprite->SetFree(false);
        sprite->Bind(&bullet);
        sprite->Reset();
        return sprite;
    }
    Sprite_Item* Drop(Object_Item& item, int kind, double x, double y) {
        item.SetKind(kind);
        item.SetDead(false);
        item.SetPos(x, y);
        auto* sprite = new Sprite_Item(&layer);
        sprite->SetFree(false);
        sprite->Bind(&item);
        sprite->Reset();
        return sprite;
    }
    void Draw(Sprite_Base& sprite) {
        kit().calls.clear();
        sprite.Draw(10, 20);
    }

    GContainer layer;
};

// At (50.9,-3.7) the sprite's position truncates to (50,-3), and drawn at offset (10,20) it
// centres on (60,17). Velocity (0,2) gives the angle atan2(2,0), a quarter turn. The draw passes
// that centre, a 24 by 24 size, zoom 1.5, the angle and the handle for type 2.
TEST_F(ObjectSpritesTest, BulletFollowsPositionMotionAndLook) {
    Object_Bullet bullet;
    Sprite_Bullet* sprite = Fire(bullet, 2, 50.9, -3.7);
    bullet.SetVelocity(0.0, 2.0);
    bullet.look.zoom = 1.5;
    bullet.look.brightness = RGBColor(255, 128, 64);
    bullet.look.blendValue = 90;
    bullet.look.turn = true;
    bullet.look.z = 7;
    sprite->Update();
    EXPECT_EQ(sprite->x(), 50) << "truncated toward zero";
    EXPECT_EQ(sprite->y(), -3);
    EXPECT_EQ(sprite->z(), 7);
    EXPECT_DOUBLE_EQ(sprite->angle(), std::atan2(2.0, 0.0)) << "faces its motion";
    Draw(*sprite);
    auto d = Calls("DrawRotated");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].args, (Args{60, 17, 24, 24, 1.5, std::atan2(2.0, 0.0), kBulletHandle + 2, 1, 1}));
    EXPECT_EQ(d[0].blendMode, kit::kBlendAlpha);
    EXPECT_EQ(d[0].blendValue, 90);
    EXPECT_EQ((std::vector<int>{d[0].bright[0], d[0].bright[1], d[0].bright[2]}), (std::vector<int>{255, 128, 64}));

    // A spinning bullet turns by its step whatever its motion.
    bullet.look.spin = true;
    // Two updates at step 0.25 add 0.5 to the angle, whatever the velocity.
    bullet.look.spinStep = 0.25;
    const double before = sprite->angle();
    sprite->Update();
    sprite->Update();
    EXPECT_DOUBLE_EQ(sprite->angle(), before + 0.5);
}

TEST_F(ObjectSpritesTest, NewBulletLookByTypeAndLaserFlag) {
    struct Case {
        int type;
        bool laser;
        int blend;
    };
    // Types 0 and 11 blend by alpha and types 12 and 23 add; a laser of type 11 adds as well, and
    // the out-of-range -5 falls back to alpha. A new life also resets the blend value to 254, zoom
    // to 1, spin off, z to 0 and brightness to white.
    for (const Case& c : {Case{0, false, kit::kBlendAlpha}, Case{11, false, kit::kBlendAlpha},
                          Case{11, true, kit::kBlendAdd}, Case{12, false, kit::kBlendAdd},
                          Case{23, false, kit::kBlendAdd}, Case{-5, false, kit::kBlendAlpha}}) {
        Object_Bullet bullet;
        // What the last life of this bullet left on its look is forgotten.
        bullet.look.zoom = 3.0;
        bullet.look.spin = true;
        bullet.look.z = 9;
        bullet.look.brightness = RGBColor(1, 2, 3);
        bullet.SetGraphicType(static_cast<int8_t>(c.type));
        bullet.Prepare();
        bullet.SetLaserFlag(c.laser);
        bullet.SetDead(false);
        auto* sprite = new Sprite_Bullet(&layer);
        sprite->Bind(&bullet);
        sprite->Reset();
        EXPECT_EQ(bullet.look.blendMode, c.blend) << c.type;
        EXPECT_EQ(bullet.look.blendValue, 254) << c.type;
        EXPECT_EQ(sprite->blendMode(), c.blend) << c.type;
        EXPECT_EQ(sprite->blendValue(), 254) << c.type;
        EXPECT_EQ(sprite->zoom(), 1.0) << c.type;
        EXPECT_FALSE(bullet.look.spin) << c.type;
        EXPECT_EQ(sprite->z(), 0) << c.type;
        EXPECT_EQ(sprite->brightness(), RGBColor(255, 255, 255)) << c.type;
        EXPECT_TRUE(sprite->visible()) << c.type;
    }
}

TEST_F(ObjectSpritesTest, BulletWithoutAGraphicIsAFilledCircle) {
    // Types outside the table never reach it; a registered type whose graphic
    // is missing looks the same.
    GraphicRegistry::Instance().Clear();
    // Only bullet1 is registered, so the last check can show that a known type still gets its
    // handle.
    GraphicRegistry::Instance().AddFrame("bullet1", "Main", Frame(kBulletHandle + 1, 24, 24));
    // Types -1, -128, 24 and 127 lie outside the table, and type 2 has no graphic once the
    // registry is cleared; each one draws a circle instead of an image.
    for (int type : {-1, -128, 24, 127, 2}) {
        Object_Bullet bullet;
        Sprite_Bullet* sprite = Fire(bullet, type, 30, 40);
        bullet.SetHitRadius(5);
        bullet.look.zoom = 1.5;
        bullet.look.brightness = RGBColor(200, 100, 50);
        sprite->Update();
        EXPECT_EQ(sprite->graph(), 0) << type;
        Draw(*sprite);
        EXPECT_TRUE(Calls("DrawRotated").empty()) << type;
        auto c = Calls("DrawCircle");
        ASSERT_EQ(c.size(), 1u) << type;
        // The circle sits at (30+10, 40+20) = (40,60), with the radius 5 times zoom 1.5 = 7.5
        // given as 7, in the bullet's brightness colour.
        EXPECT_EQ(c[0].args, (Args{40, 60, 7, double(kit::ColorCode(200, 100, 50)), 1})) << type;
        EXPECT_EQ(c[0].bright[1], 255) << "the colour is not tinted twice";
        EXPECT_EQ(c[0].blendValue, 254);
        // No radius or no opacity: nothing at all.
        bullet.SetHitRadius(0);
        Draw(*sprite);
        EXPECT_TRUE(kit().calls.empty()) << type;
    }
    Object_Bullet known;
    EXPECT_EQ(Fire(known, 1, 0, 0)->graph(), kBulletHandle + 1);
}

TEST_F(ObjectSpritesTest, LaserIsStretchedAlongItsBeam) {
    struct Case {
        int angle;
        Args corners;
    };
    // Length 100, half width 4: the beam is 12 wide, from (px, py) along the angle.
    const double px = 110, py = 220;
    // The beam starts at the bullet plus the draw offset, (110,220). From these corners, raw 512
    // points along +y and raw 256 at 45 degrees. At 45 degrees the corners come out whole, e.g.
    // 70.71 + 4.24 = 74.95 given as 74.
    for (const Case& c : {Case{0, {px, py - 6, px + 100, py - 6, px + 100, py + 6, px, py + 6}},
                          Case{512, {px + 6, py, px + 6, py + 100, px - 6, py + 100, px - 6, py}},
                          Case{256, {px + 4, py - 4, px + 74, py + 66, px + 66, py + 74, px - 4, py + 4}}}) {
        Object_Bullet bullet;
        Sprite_Bullet* sprite = Fire(bullet, 15, 100, 200);
        bullet.SetLaser(4, 100, c.angle);
        sprite->Update();
        Draw(*sprite);
        auto q = Calls("DrawQuad");
        ASSERT_EQ(q.size(), 1u) << c.angle;
        Args corners(q[0].args.begin(), q[0].args.begin() + 8);
        EXPECT_EQ(corners, c.corners) << c.angle;
        EXPECT_EQ(q[0].args[8], kBulletHandle + 15);
        EXPECT_EQ(q[0].blendMode, kit::kBlendAdd);
    }
}

// A beam far longer than the screen is drawn shortened along its own direction,
// never turned toward the diagonal by holding x and y apart; a beam that wide
// too keeps its angle.
TEST_F(ObjectSpritesTest, ALongLaserIsDrawnAtItsOwnAngle) {
    // A beam 99999999 long at raw angles 171 and -700. One width is zero, so the beam is drawn as
    // lines, and another is the largest int32 half width. The far end must lie in the direction
    // RawToRad gives, within 1e-3 radians.
    constexpr int32_t kLength = 99999999;
    const struct {
        int32_t halfWidth;
        int angle;  // raw
    } cases[] = {{4, 171}, {0, 171}, {0, -700}, {2147483647, 171}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "half width " << c.halfWidth << ", angle " << c.angle);
        Object_Bullet bullet;
        Sprite_Bullet* sprite = Fire(bullet, c.halfWidth > 0 ? 15 : 3, 100, 200);
        bullet.SetLaser(c.halfWidth, kLength, c.angle);
        sprite->Update();
        Draw(*sprite);
        // The middle of the far end, from where the beam starts (110, 220).
        double dx, dy;
        if (c.halfWidth > 0) {
            auto q = Calls("DrawQuad");
            ASSERT_EQ(q.size(), 1u);
            // The middle of the far edge (corners 1 and 2) minus the middle of the near edge
            // (corners 0 and 3) gives the direction of the beam.
            dx = (q[0].args[2] + q[0].args[4]) / 2 - (q[0].args[0] + q[0].args[6]) / 2;
            dy = (q[0].args[3] + q[0].args[5]) / 2 - (q[0].args[1] + q[0].args[7]) / 2;
        } else {
            auto lines = Calls("DrawLine");
            ASSERT_FALSE(lines.empty());
            dx = lines[0].args[2] - 110;
            dy = lines[0].args[3] - 220;
        }
        EXPECT_GE(std::hypot(dx, dy), 1e6) << "still reaches far beyond the screen";
        EXPECT_NEAR(std::atan2(dy, dx), RawToRad(c.angle), 1e-3);
    }
}

TEST_F(ObjectSpritesTest, ThinLaserIsAWarningLine) {
    struct Case {
        int type;
        bool gaugeShot;
        uint32_t color;
        std::vector<int> thicknesses;
    };
    // A zero-width laser draws lines from (110,220) to (110,270), 50 long along raw 512. Type 11
    // is blue and type 3 red. A plain warning draws a 3-thick added line and then a 1-thick alpha
    // line, while a gauge shot draws only the 1-thick line, added.
    for (const Case& c : {Case{11, false, kit::ColorCode(0, 0, 255), {3, 1}},
                          Case{3, false, kit::ColorCode(255, 0, 0), {3, 1}},
                          Case{11, true, kit::ColorCode(0, 0, 255), {1}}}) {
        Object_Bullet bullet;
        Sprite_Bullet* sprite = Fire(bullet, c.type, 100, 200);
        bullet.SetLaser(0, 50, 512);
        bullet.SetGaugeShot(c.gaugeShot);
        bullet.look.blendValue = 80;
        sprite->Update();
        Draw(*sprite);
        auto lines = Calls("DrawLine");
        ASSERT_EQ(lines.size(), c.thicknesses.size()) << c.type;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].args, (Args{110, 220, 110, 270, double(c.color), double(c.thicknesses[i])})) << c.type;
            EXPECT_EQ(lines[i].blendValue, 80);
        }
        EXPECT_EQ(lines.back().blendMode, c.gaugeShot ? kit::kBlendAdd : kit::kBlendAlpha)
            << "the thin line of a warning is alpha-blended";
        EXPECT_EQ(lines.front().blendMode, kit::kBlendAdd);
    }
}

// A bullet can be lost three ways: it dies, it is renewed under a new id while alive, or the
// sprite was never bound. In each case Update frees and hides the sprite, and Draw records
// nothing.
TEST_F(ObjectSpritesTest, BulletSpriteFreesItselfWhenItsBulletIsLost) {
    Object_Bullet dying, reused;
    Sprite_Bullet* a = Fire(dying, 1, 10, 10);
    Sprite_Bullet* b = Fire(reused, 1, 10, 10);
    auto* unbound = new Sprite_Bullet(&layer);
    unbound->SetFree(false);
    a->Update();
    b->Update();
    EXPECT_FALSE(a->isFree());
    EXPECT_FALSE(b->isFree());
    dying.SetDead(true);
    // Reused for a new shot under a new id, alive again.
    reused.RenewId();
    for (Sprite_Bullet* s : {a, b, unbound}) {
        s->Update();
        EXPECT_TRUE(s->isFree());
        EXPECT_FALSE(s->visible());
        Draw(*s);
        EXPECT_TRUE(kit().calls.empty());
    }
}

TEST_F(ObjectSpritesTest, ItemShowsItsKindsIconHalfTransparent) {
    Object_Item item;
    Sprite_Item* sprite = Drop(item, 2, 40.6, 50.2);
    // Whatever was set on the sprite, the icon is drawn untinted and unturned.
    sprite->SetBrightness(RGBColor(10, 10, 10));
    sprite->SetAngle(1.0);
    Draw(*sprite);
    auto d = Calls("DrawImage");
    ASSERT_EQ(d.size(), 1u);
    // The icon's corner is 8 px up and left of the item's point plus the offset: 40+10-8 = 42 and
    // 50+20-8 = 62. Blend value 130 and full brightness hold whatever was set on the sprite.
    EXPECT_EQ(d[0].args, (Args{40 + 10 - 8, 50 + 20 - 8, kItemHandle + 2, 1}));
    EXPECT_EQ(d[0].blendMode, kit::kBlendAlpha);
    EXPECT_EQ(d[0].blendValue, 130);
    EXPECT_EQ(d[0].bright[0], 255);

    item.SetKind(3);
    item.SetPos(60, 70);
    // Update takes up the new kind and position: (60+10-8, 70+20-8) = (62,82), with the handle for
    // kind 3.
    sprite->Update();
    EXPECT_EQ(sprite->kind(), 3);
    Draw(*sprite);
    EXPECT_EQ(Calls("DrawImage").at(0).args, (Args{62, 82, kItemHandle + 3, 1}));

    // A kind no icon stands for shows nothing, and reads no table out of range.
    item.SetKind(9);
    sprite->Update();
    Draw(*sprite);
    EXPECT_TRUE(kit().calls.empty());
    // Kind -1 also leaves graph at 0.
    item.SetKind(-1);
    sprite->Update();
    EXPECT_EQ(sprite->graph(), 0);
}

// The picked item's sprite frees itself when the item dies. The other sprite sees a new id and a
// new kind in the same frame, frees itself and keeps kind 0 rather than taking up kind 1.
TEST_F(ObjectSpritesTest, ItemSpriteFreesItselfWhenItsItemIsLost) {
    Object_Item picked, reused;
    Sprite_Item* a = Drop(picked, 0, 0, 0);
    Sprite_Item* b = Drop(reused, 0, 0, 0);
    a->Update();
    EXPECT_FALSE(a->isFree());
    picked.SetDead(true);
    // Reused with another kind in the same frame: the old sprite must not take it up.
    reused.RenewId();
    reused.SetKind(1);
    a->Update();
    b->Update();
    EXPECT_TRUE(a->isFree());
    EXPECT_TRUE(b->isFree());
    EXPECT_FALSE(b->visible());
    EXPECT_EQ(b->kind(), 0);
}

TEST(MoveAnimationKeyTest, SidewaysFirstThenUpAndDownStrictlyPastOne) {
    struct Case {
        double vx, vy;
        NameId key;
    };
    // The sideways check comes first: |vx| > 1 gives Right or Left even when vy is larger.
    // Otherwise |vy| > 1 gives Down or Up, and exactly 1 on both axes counts as stop.
    for (const Case& c : {Case{1.0, 0, names::kMoveStop}, Case{1.5, 3, names::kMoveRight},
                          Case{-1.01, -5, names::kMoveLeft}, Case{0.5, -1.5, names::kMoveUp},
                          Case{-1, 1.5, names::kMoveDown}, Case{-1, -1, names::kMoveStop}}) {
        EXPECT_EQ(GetMoveAnimationKey(c.vx, c.vy), c.key) << c.vx << ", " << c.vy;
    }
}

// Enemy types naming each graphic, loaded as at start-up.
class EnemySpriteTest : public ObjectSpritesTest {
protected:
    void SetUp() override {
        ObjectSpritesTest::SetUp();
        ClearEnemyDefinitions();
        OpenScriptState();
        // The two shared Lua scripts run from the source tree before any enemy file. Then one
        // enemy file is written per graphic name, including one that names a graphic never
        // registered, and all of them are loaded as definitions.
        for (const char* file : {"/data/script/common.lua", "/data/script/system.lua"}) {
            ASSERT_TRUE(RunScriptFile(std::string(ORVENNA_SOURCE_DIR) + file, GetScriptState()))
                << GetLastScriptError();
        }
        for (const char* graphic : {"walker", "blob", "no-such-graphic"}) {
            dir.Write(std::string("data/enemy/") + graphic + ".lua",
                      std::string("setting = { name = \"") + graphic + "\", graph = \"" + graphic +
                          "\", hp = 1, r = 1, item = { 0, 0, 0, 0 } }\nfunction main() end\n");
        }
        LoadEnemyDefinitions();
        GraphicRegistry& r = GraphicRegistry::Instance();
        // Two frames of two updates each per key.
        for (int i = 0; i < 2; ++i) {
            r.AddFrame("walker", "MoveStop", Frame(800 + i, 16, 16, 2));
            r.AddFrame("walker", "MoveRight", Frame(810 + i, 16, 16, 2));
        }
        // Handles 800 and 801 are MoveStop's frames, 810 and 811 MoveRight's, and blob's Main is
        // 900, so each graph value shows both key and frame.
        r.AddFrame("blob", "Main", Frame(900, 20, 20));
    }
    void TearDown() override {
        CloseScriptState();
        ClearEnemyDefinitions();
        ObjectSpritesTest::TearDown();
    }
    Sprite_Enemy* Spawn(Object_Enemy& enemy, const char* graphic) {
        enemy.SetDead(false);
        enemy.RenewId();
        enemy.Reset();
        enemy.ApplyDefinition(NameId(graphic));
        enemy.SetPos(100.5, 60.5);
        auto* sprite = new Sprite_Enemy(&layer);
        sprite->SetFree(false);
        sprite->Bind(&enemy);
        // Reset alone already gives the sprite its first frame and the truncated x of 100, before
        // any Update.
        sprite->Reset();
        return sprite;
    }

    ScopedTempDir dir;
};

// Two updates move MoveStop from frame 800 to 801. Turning right keeps frame index 1, which gives
// 811. The draw lands at (100+10, 60+20) = (110,80) with zoom 2 and the raw angle 512.
TEST_F(EnemySpriteTest, FollowsMotionAndLook) {
    Object_Enemy enemy;
    Sprite_Enemy* sprite = Spawn(enemy, "walker");
    EXPECT_EQ(sprite->graph(), 800);
    EXPECT_EQ(sprite->x(), 100);
    sprite->Update();
    sprite->Update();
    EXPECT_EQ(sprite->graph(), 801);
    // Turning right keeps the frame it was on.
    enemy.SetVelocity(2.0, 0.0);
    enemy.SetSpriteAngle(512);
    enemy.look.zoom = 2.0;
    enemy.look.z = 4;
    enemy.look.turn = true;
    enemy.look.brightness = RGBColor(255, 0, 0);
    enemy.look.blendMode = kit::kBlendAdd;
    enemy.look.blendValue = 100;
    sprite->Update();
    EXPECT_EQ(sprite->graph(), 811);
    EXPECT_EQ(sprite->z(), 4);
    Draw(*sprite);
    auto d = Calls("DrawRotated");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].args, (Args{110, 80, 16, 16, 2.0, RawToRad(512), 811, 1, 1}));
    EXPECT_EQ(d[0].blendMode, kit::kBlendAdd);
    EXPECT_EQ(d[0].blendValue, 100);
    EXPECT_EQ(d[0].bright[1], 0);
    // Moving up has no key of its own: back to "MoveStop".
    enemy.SetVelocity(0.0, -3.0);
    sprite->Update();
    EXPECT_EQ(sprite->graph(), 800);
}

// blob has only Main, and no-such-graphic has nothing registered. The first sprite finds Main on
// its first Update, while the second keeps graph 0 and draws nothing.
TEST_F(EnemySpriteTest, GraphicsWithoutMoveKeysFallBackToMain) {
    Object_Enemy blob, unknown;
    Sprite_Enemy* a = Spawn(blob, "blob");
    Sprite_Enemy* b = Spawn(unknown, "no-such-graphic");
    // No "MoveStop": nothing until the first update finds "Main" in the same frame.
    EXPECT_EQ(a->graph(), 0);
    EXPECT_EQ(b->graph(), 0);
    a->Update();
    b->Update();
    EXPECT_EQ(a->graph(), 900);
    EXPECT_EQ(b->graph(), 0);
    Draw(*b);
    EXPECT_TRUE(kit().calls.empty());
}

// A dying enemy's sprite copies its final position once more, then frees and hides itself in that
// same Update. Spawning the restarted enemy again renews its id, so b lets go and the new sprite
// follows it.
TEST_F(EnemySpriteTest, FreedAfterItsLastCopyOnDeathAndAtOnceOnRestart) {
    Object_Enemy dying, restarted;
    Sprite_Enemy* a = Spawn(dying, "walker");
    Sprite_Enemy* b = Spawn(restarted, "walker");
    dying.SetPos(30, 40);
    dying.SetDead(true);
    a->Update();
    EXPECT_TRUE(a->isFree());
    EXPECT_FALSE(a->visible());
    EXPECT_EQ(a->x(), 30) << "the last position is still copied";
    // The boss spawned again while alive: the same object under a new id,
    // which a new sprite follows; the old one lets go.
    Sprite_Enemy* second = Spawn(restarted, "walker");
    b->Update();
    second->Update();
    EXPECT_TRUE(b->isFree());
    EXPECT_FALSE(b->visible());
    EXPECT_FALSE(second->isFree());
    EXPECT_TRUE(second->visible());
}

}  // namespace
