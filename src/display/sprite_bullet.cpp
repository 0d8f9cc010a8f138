#include "display/sprite_bullet.h"

#include <algorithm>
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

// How far a laser is drawn along its beam and to each side of it. A script may
// make a beam as long or as wide as an int; what lies beyond this is off every
// screen. The length and the width are held before they are turned along the
// beam, so the beam keeps its angle, and a corner, at most this far along and
// this far across, stays within the canvas bound on each axis.
constexpr double kLongestDrawn = GObject::kFarOff / 2;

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
    const double length = std::clamp<double>(bullet.GetLaserLength(), -kLongestDrawn, kLongestDrawn);
    const int width = bullet.GetHitRadius();
    const double c = FastCos(bullet.GetLaserAngle());
    const double s = FastSin(bullet.GetLaserAngle());
    if (width > 0) {
        // The beam is three half-widths to each side of its axis.
        const double b = TruncToInt(std::min(1.5 * width, kLongestDrawn));
        const double a = -b;
        ApplyDrawState();
        kit::DrawQuad(px + TruncToInt(0 * c - a * s), py + TruncToInt(a * c + 0 * s),
                      px + TruncToInt(length * c - a * s), py + TruncToInt(length * s + a * c),
                      px + TruncToInt(length * c - b * s), py + TruncToInt(b * c + length * s),
                      px + TruncToInt(0 * c - b * s), py + TruncToInt(0 * s + b * c), graph_, trans_ != 0);
        return;
    }
    kit::SetDrawBright(brightness_.r, brightness_.g, brightness_.b);
    const uint32_t color = bullet.GetGraphicType() == kBlueLineType ? kit::ColorCode(0, 0, 255) : kit::ColorCode(255, 0, 0);
    const int x2 = px + TruncToInt(length * c);
    const int y2 = py + TruncToInt(length * s);
    ApplyBlend();
    if (!bullet.IsGaugeShot()) {
        kit::DrawLine(px, py, x2, y2, color, 3);
        kit::SetBlendMode(kit::kBlendAlpha, blendValue_);
    }
    kit::DrawLine(px, py, x2, y2, color, 1);
}
