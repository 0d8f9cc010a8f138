// A clipping layer: a direct child of the graphics root whose children are
// placed relative to its top-left corner and clipped to its area.
#pragma once

#include "display/gobject.h"

class Viewport : public GContainer {
public:
    Viewport(int x, int y, int width, int height, int z);
    Viewport();
    bool BeginDraw(int ox, int oy) override;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
};
