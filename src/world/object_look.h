// How an object wants its sprite drawn. The world writes it (scripts, movers,
// the code that fires bullets) and the object's sprite reads it every frame,
// so the world never needs a live sprite.
#pragma once

#include <cstdint>

#include "core/rgb_color.h"
#include "kit/kit.h"

struct ObjectLook {
    int32_t z = 0;                          // draw order within the layer
    int32_t blendMode = kit::kBlendAlpha;
    int32_t blendValue = 255;
    double zoom = 1.0;
    RGBColor brightness{255, 255, 255};
    bool turn = false;                      // mirrored
    bool spin = false;                      // turn by spinStep each frame instead of facing the motion
    double spinStep = 0.0;                  // radians per frame
};
