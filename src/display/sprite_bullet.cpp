#include "display/sprite_bullet.h"

#include <array>
#include <cmath>
#include <string>

#include "core/trig.h"

namespace {

constexpr int kBulletGraphics = 24;
// Types above this one glow: drawn additively.
constexpr int kLastAlphaType = 11;
// The warning line of this type is blue, of every other type red.
constexpr int kBlueLineType = 11;
constexpr int kNewBulletBlendValue = 254;

// A laser's reach from its start along one axis: a script may make it as long
// as an int, and what lies that far is off the screen, where it is held.
int Reach(double v) { return GObject::HoldOnCanvas(Sprite_Base::TruncToInt(v)); }

}  // namespace

NameId BulletGraphic(int graphicType) {
    static const std::array<NameId, kBulletGraphics> names = [] {
        std::array<NameId, kBulletGraphics> table;
        for (int i = 0; i < kBulletGraphics; ++i) table[i] = NameId(std::string_view("bullet" + std::to_string(i)));
        return table;
    }();
    if (graphicType < 0 || graphicType >= kBulletGraphics) return NameId();
    return names[static_cast<size_t>(graphicType)];
}

void Sprite_Bullet::Reset() {
    Object_Bullet* bullet = object();
    if (!bullet) return;
    ObjectLook& look = bullet->look;
    look = ObjectLook{};
    look.blendMode = bullet->IsLaser() || bullet->GetGraphicType() > kLastAlphaType ? kit::kBlendAdd : kit::kBlendAlpha;
    look.blendValue = kNewBulletBlendValue;
    ResetAnimation();
    graph_ = 0;
    // An unknown type keeps no image: the bullet then shows as a circle.
    const NameId graphic = BulletGraphic(bullet->GetGraphicType());
    if (!graphic.empty()) Play(graphic, names::kMain, 0);
    Update();
    SetVisible(true);
}

void Sprite_Bullet::Update() {
    const Object_Bullet* bullet = object();
    if (!bullet) {
        Release();
        return;
    }
    // The last frame of a dead bullet is still copied; the sprite is hidden.
    if (bullet->IsDead()) Release();
    FollowObject(*bullet);
    const ObjectLook& look = bullet->look;
    SetBlend(look.blendMode, look.blendValue);
    zoom_ = look.zoom;
    brightness_ = look.brightness;
    SetTurn(look.turn);
    SetZ(look.z);
    if (look.spin) {
        angle_ += look.spinStep;
    } else {
        angle_ = std::atan2(bullet->GetVY(), bullet->GetVX());
    }
    Sprite_Animation::Update();
}

void Sprite_Bullet::Draw(int ox, int oy) {
    const Object_Bullet* bullet = object();
    if (!bullet) return;
    const int px = x_ + ox;
    const int py = y_ + oy;
    if (bullet->IsLaser()) {
        DrawLaser(*bullet, px, py);
    } else if (graph_ != 0) {
        Sprite::Draw(ox, oy);
    } else {
        DrawRound(*bullet, px, py);
    }
}

void Sprite_Bullet::DrawRound(const Object_Bullet& bullet, int px, int py) {
    if (!visible_ || blendValue_ == 0 || bullet.GetHitRadius() < 1) return;
    ApplyBlend();
    // The colour already is the brightness: a white tint keeps it as it is.
    kit::SetDrawBright(255, 255, 255);
    kit::DrawCircle(px, py, TruncToInt(bullet.GetHitRadius() * zoom_), brightness_.ToColorCode(), true);
}

void Sprite_Bullet::DrawLaser(const Object_Bullet& bullet, int px, int py) {
    if (!visible_ || graph_ == 0 || blendValue_ == 0) return;
    const double length = bullet.GetLaserLength();
    const int width = bullet.GetHitRadius();
    const double c = FastCos(bullet.GetLaserAngle());
    const double s = FastSin(bullet.GetLaserAngle());
    if (width > 0) {
        // The beam is three half-widths to each side of its axis.
        const double a = TruncToInt(-1.5 * width);
        const double b = TruncToInt(1.5 * width);
        ApplyDrawState();
        kit::DrawQuad(px + Reach(0 * c - a * s), py + Reach(a * c + 0 * s), px + Reach(length * c - a * s),
                      py + Reach(length * s + a * c), px + Reach(length * c - b * s), py + Reach(b * c + length * s),
                      px + Reach(0 * c - b * s), py + Reach(0 * s + b * c), graph_, trans_ != 0);
        return;
    }
    kit::SetDrawBright(brightness_.r, brightness_.g, brightness_.b);
    const uint32_t color = bullet.GetGraphicType() == kBlueLineType ? kit::ColorCode(0, 0, 255) : kit::ColorCode(255, 0, 0);
    const int x2 = px + Reach(length * c);
    const int y2 = py + Reach(length * s);
    ApplyBlend();
    if (!bullet.IsGaugeShot()) {
        kit::DrawLine(px, py, x2, y2, color, 3);
        kit::SetBlendMode(kit::kBlendAlpha, blendValue_);
    }
    kit::DrawLine(px, py, x2, y2, color, 1);
}
