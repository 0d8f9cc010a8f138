// The sprites of bullets, lasers and items following their objects, checked
// on the recorded kit calls.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/trig.h"
#include "display/sprite_bullet.h"
#include "display/sprite_item.h"
#include "play_field_fixture.h"

namespace {

using Args = std::vector<double>;

class ObjectSpritesTest : public PlayFieldTest {
protected:
    // A live bullet of the type at (x, y) with a sprite bound to it.
    Sprite_Bullet* Fire(Object_Bullet& bullet, int type, double x, double y) {
        bullet.SetGraphicType(static_cast<int8_t>(type));
        bullet.Prepare();
        bullet.SetDead(false);
        bullet.SetPos(x, y);
        auto* sprite = new Sprite_Bullet(&layer);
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
    GraphicRegistry::Instance().AddFrame("bullet1", "Main", Frame(kBulletHandle + 1, 24, 24));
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

TEST_F(ObjectSpritesTest, ThinLaserIsAWarningLine) {
    struct Case {
        int type;
        bool gaugeShot;
        uint32_t color;
        std::vector<int> thicknesses;
    };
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
    EXPECT_EQ(d[0].args, (Args{40 + 10 - 8, 50 + 20 - 8, kItemHandle + 2, 1}));
    EXPECT_EQ(d[0].blendMode, kit::kBlendAlpha);
    EXPECT_EQ(d[0].blendValue, 130);
    EXPECT_EQ(d[0].bright[0], 255);

    item.SetKind(3);
    item.SetPos(60, 70);
    sprite->Update();
    EXPECT_EQ(sprite->kind(), 3);
    Draw(*sprite);
    EXPECT_EQ(Calls("DrawImage").at(0).args, (Args{62, 82, kItemHandle + 3, 1}));

    // A kind no icon stands for shows nothing, and reads no table out of range.
    item.SetKind(9);
    sprite->Update();
    Draw(*sprite);
    EXPECT_TRUE(kit().calls.empty());
    item.SetKind(-1);
    sprite->Update();
    EXPECT_EQ(sprite->graph(), 0);
}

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

}  // namespace
