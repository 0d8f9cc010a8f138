/*
 * Draws a text sprite either as one aligned string or as one character per fixed-pitch cell, each
 * piece going through DrawOne, which lays the outline or shadow copies under the main text.
 * Sprite_Number reuses the string sprite by rewriting text_ from its fader on every update, so
 * Draw shows the fader's latest value.
 */
#include "display/sprite_string.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/utf8.h"

namespace {

// The text's characters, each a whole UTF-8 sequence.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    // Steps by the byte length Utf8CharLengthAt reports, so a multi-byte character stays whole in
    // one entry.
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8CharLengthAt(text, i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

void Sprite_String::Draw(int ox, int oy) {
    if (!visible_) return;
    ApplyDrawState();
    const int py = y_ + oy - originY_;
    if (!perChar_) {
        DrawOne(x_ + ox - originX_, py, text_, alignment_, width_);
        return;
    }
    const std::vector<std::string> chars = Characters(text_);
    const int length = static_cast<int>(chars.size());
    int left = x_;
    // The cells form one block inside the box. With width 200, pitch 20 and 4 characters, the
    // block starts (200 - 80) >> 1 = 60 pixels in. A block wider than the box gives a negative
    // offset and starts left of x.
    if (alignment_ == kAlignCenter && width_ > 0) left += (width_ - pitch_ * length) >> 1;
    if (alignment_ == kAlignRight && width_ > 0) left += width_ - pitch_ * length;
    for (int i = 0; i < length; ++i) {
        DrawOne(left + i * pitch_ + ox - originX_, py, chars[static_cast<size_t>(i)], kAlignCenter, pitch_);
    }
}

void Sprite_String::DrawOne(int px, int py, const std::string& text, int alignment, int width) const {
    if (text.empty()) return;
    if (alignment == kAlignCenter && width > 0) px += (width - kit::TextWidth(text, font_)) / 2;
    if (alignment == kAlignRight && width > 0) px += width - kit::TextWidth(text, font_);
    const uint32_t edge = outlineColor_.ToColorCode();
    // The outline's four diagonal copies, or the shadow's single one, go down first so the main
    // text covers them. When both flags are set, only the outline is drawn.
    if (outline_) {
        kit::DrawText(px + 1, py + 1, text, edge, font_);
        kit::DrawText(px - 1, py + 1, text, edge, font_);
        kit::DrawText(px + 1, py - 1, text, edge, font_);
        kit::DrawText(px - 1, py - 1, text, edge, font_);
    } else if (shadow_) {
        kit::DrawText(px + 1, py + 1, text, edge, font_);
    }
    kit::DrawText(px, py, text, color_.ToColorCode(), font_);
}

void Sprite_Number::Update() {
    SingleFader<double>::Update();
    const double v = Get();
    // Scores may pass 2^31; NaN and values beyond 64 bits never reach the cast.
    constexpr double kLimit = 9.2e18;
    const int64_t n = std::isnan(v) ? 0 : static_cast<int64_t>(std::clamp(v, -kLimit, kLimit));
    text_ = std::to_string(n) + suffix_;
}
