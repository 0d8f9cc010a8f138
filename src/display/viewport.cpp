/*
 * Each viewport joins the graphics root when one exists. Before its children draw, BeginDraw clips
 * drawing to the viewport's rectangle and resets blending.
 */
#include "display/viewport.h"

#include "display/module_graphics.h"
#include "kit/kit.h"

Viewport::Viewport(int x, int y, int width, int height, int z) : width_(width), height_(height) {
    x_ = x;
    y_ = y;
    z_ = z;
    if (g_graphics) g_graphics->AddChild(this);
}

Viewport::Viewport() : Viewport(0, 0, kit::kScreenWidth, kit::kScreenHeight, 0) {}

bool Viewport::BeginDraw(int, int) {
    kit::SetDrawArea(x_, y_, x_ + width_, y_ + height_);
    kit::SetBlendMode(kit::kBlendNone, 255);
    return true;
}
