// A play-field background: a source rectangle of a large image, drawn at
// the sprite's place without rotation; the scrolling kind moves the
// rectangle up the image and wraps around it.
#pragma once

#include "display/sprite_base.h"

class Sprite_BackGround : public Sprite {
public:
    using Sprite::Sprite;

    // The origin is not used.
    void Draw(int ox, int oy) override;

    void SetSource(int x, int y, int w, int h) {
        srcX_ = x;
        srcY_ = y;
        srcW_ = w;
        srcH_ = h;
    }
    int sourceX() const { return srcX_; }
    int sourceY() const { return srcY_; }

protected:
    int32_t srcX_ = 0, srcY_ = 0;
    int32_t srcW_ = 384, srcH_ = 448;
};

class Sprite_BackGround_Scroll : public Sprite_BackGround {
public:
    using Sprite_BackGround::Sprite_BackGround;

    // Moves the picture down the screen by step pixels, wrapping within the
    // image height.
    void Scroll(float step);
    // Shows the bottom 448 rows.
    void ResetScroll();

    void SetImageHeight(int height) { imageHeight_ = height; }
    int imageHeight() const { return imageHeight_; }
    float position() const { return position_; }

private:
    float position_ = 0.0f;
    int32_t imageHeight_ = 0;
};
