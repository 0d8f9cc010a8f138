// Text sprites: a line of text aligned in a box, with an optional outline or
// shadow drawn as offset copies, or one character per fixed-pitch cell; and
// a number that counts toward its value.
#pragma once

#include <string>

#include "core/single_fader.h"
#include "display/sprite_base.h"

class Sprite_String : public Sprite_Base {
public:
    enum Alignment : int { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

    using Sprite_Base::Sprite_Base;

    void Draw(int ox, int oy) override;

    int font() const { return font_; }
    void SetFont(int handle) { font_ = handle; }  // 0: the kit's default font
    int alignment() const { return alignment_; }
    void SetAlignment(int alignment) { alignment_ = alignment; }
    const std::string& text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    void SetOutline(bool on) { outline_ = on ? 1 : 0; }
    void SetShadow(bool on) { shadow_ = on ? 1 : 0; }
    // One character per cell of pitch pixels, each centred in its cell.
    void SetPerCharacter(bool on) { perChar_ = on ? 1 : 0; }
    void SetPitch(int pitch) { pitch_ = pitch; }
    void SetColor(const RGBColor& color) { color_ = color; }
    void SetOutlineColor(const RGBColor& color) { outlineColor_ = color; }
    int width() const { return width_; }
    // The box in which alignment and the cells are laid out.
    void SetWidth(int width) { width_ = width; }

protected:
    std::string text_;

private:
    void DrawOne(int px, int py, const std::string& text, int alignment, int width) const;

    int32_t font_ = 0;
    int32_t alignment_ = kAlignLeft;
    uint8_t outline_ = 0;
    uint8_t shadow_ = 0;
    uint8_t perChar_ = 0;
    int32_t pitch_ = 20;
    RGBColor color_{255, 255, 255};
    RGBColor outlineColor_{0, 0, 0};  // also the shadow's
    int32_t width_ = 200;
};

// Shows its fader's value in decimal, truncated toward zero, then a suffix.
// The owner jumps with Set or counts with MoveTo.
class Sprite_Number : public Sprite_String, public Kel::SingleFader<double> {
public:
    using Sprite_String::Sprite_String;

    void Update() override;
    void SetSuffix(const std::string& suffix) { suffix_ = suffix; }

private:
    std::string suffix_;
};
