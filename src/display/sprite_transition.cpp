#include "display/sprite_transition.h"

Sprite_Transition::Sprite_Transition(GContainer* parent) : Sprite_Base(parent) { visible_ = 0; }

Sprite_Transition::Sprite_Transition() { visible_ = 0; }

void Sprite_Transition::Start(int from, int to, int frames) {
    visible_ = 1;
    alpha_.Set(from);
    alpha_.MoveTo(to, frames);
}

void Sprite_Transition::Update() {
    alpha_.Update();
    blendValue_ = TruncToInt(alpha_.Get());
}

void Sprite_Transition::Draw(int, int) {
    if (!visible_) return;
    kit::SetBlendMode(kit::kBlendAlpha, blendValue_);
    // White, so the box keeps its own colour whatever the sprite drawn before it left.
    kit::SetDrawBright(255, 255, 255);
    kit::DrawBox(0, 0, kit::kScreenWidth, kit::kScreenHeight, color_.ToColorCode(), true);
}
