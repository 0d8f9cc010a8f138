/*
 * Each Update steps the brightness and alpha faders and writes them into a grey brightness and the
 * blend value.
 */
#include "display/sprite_picture.h"

void Sprite_Picture::Update() {
    bright_.Update();
    alpha_.Update();
    const auto b = static_cast<uint8_t>(TruncToInt(bright_.Get()) & 0xFF);
    brightness_.Set(b, b, b);
    blendValue_ = TruncToInt(alpha_.Get());
}

void Sprite_Picture::Reset() {
    int w = 0, h = 0;
    kit::GetImageSize(graph_, &w, &h);
    SetOrigin(w / 2, h);
}
