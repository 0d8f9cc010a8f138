#include "display/spriteset_stage_back.h"

#include <algorithm>

#include "display/viewport.h"

namespace {

constexpr int kFieldX = 128, kFieldY = 16, kFieldWidth = 384, kFieldHeight = 448;
constexpr int kLowerZ = 5, kUpperZ = 100;

// The blend value of a timed picture at step count. Sums in 64 bits, so no
// script's durations overflow; a picture without fade-out ends at 0.
int EnvelopeValue(int64_t count, int64_t fadeIn, int64_t hold, int64_t fadeOut) {
    if (count < fadeIn) return static_cast<int>(count * 255 / fadeIn);
    if (count < fadeIn + hold) return 255;
    if (fadeOut <= 0) return 0;
    return static_cast<int>((fadeIn + hold + fadeOut - count) * 255 / fadeOut);
}

}  // namespace

Spriteset_Stage_Back::Spriteset_Stage_Back()
    : lowerLayer_(new Viewport(kFieldX, kFieldY, kFieldWidth, kFieldHeight, kLowerZ)),
      upperLayer_(new Viewport(kFieldX, kFieldY, kFieldWidth, kFieldHeight, kUpperZ)) {}

Spriteset_Stage_Back::~Spriteset_Stage_Back() {
    delete lowerLayer_;
    delete upperLayer_;
}

int Spriteset_Stage_Back::LoadOwnedImage(const std::string& path) {
    const int handle = kit::LoadImage(path);
    AutoDelete(handle);
    return handle;
}

void Spriteset_Stage_Back::ShowPicture(const std::string& file, int x, int y, int fadeIn, int hold,
                                       int fadeOut) {
    auto* sprite = new Sprite(upperLayer_);
    sprite->SetGraph(LoadOwnedImage("data/graph/" + file));
    sprite->SetCenterByRatio(0.5, 0.5);
    sprite->SetPosition(x, y);
    sprite->SetBlend(kit::kBlendAlpha, 0);
    timedPictures_.push_back(TimedPicture{sprite, fadeIn, hold, fadeOut});
}

void Spriteset_Stage_Back::Update() {
    // A finished picture is taken off the screen with its record; left in
    // the layer it would stay faintly visible at its last fade-out step.
    std::erase_if(timedPictures_, [](TimedPicture& p) {
        p.sprite->SetBlendValue(EnvelopeValue(p.count, p.fadeIn, p.hold, p.fadeOut));
        ++p.count;
        if (p.count < int64_t{p.fadeIn} + p.hold + p.fadeOut) return false;
        delete p.sprite;
        return true;
    });
}
