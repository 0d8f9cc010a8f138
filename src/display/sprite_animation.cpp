#include "display/sprite_animation.h"

bool Sprite_Animation::Play(NameId graphic, NameId key, int firstFrame) {
    graphicId_ = graphic;
    definition_ = FindGraphicDefinition(graphic);
    frameIndex_ = 0;
    tick_ = 0;
    if (!definition_) return false;
    return SetAnimation(key, firstFrame);
}

bool Sprite_Animation::SetAnimation(NameId key, int firstFrame) {
    keyId_ = key;
    frameCount_ = 0;
    const GraphicAnimation* animation = definition_ ? definition_->FindAnimation(key) : nullptr;
    if (animation && !animation->frames.empty()) {
        frameCount_ = static_cast<int32_t>(animation->frames.size());
        SetFrame(firstFrame);
        return true;
    }
    // No such animation: the image stays for now. A looping sprite stops on
    // it; a non-looping one is finished and loses it at its next Update. The
    // frame index is kept, so a sprite that falls back to another key (an
    // enemy without the key of its direction) goes on where it was.
    if (loop_) {
        currentFrame_ = nullptr;
    } else {
        finished_ = 1;
    }
    return false;
}

bool Sprite_Animation::SetFrame(int index) {
    if (index < 0) index = frameIndex_;
    if (index >= frameCount_ && frameCount_ > 0) {
        if (!loop_) {
            frameIndex_ = frameCount_ - 1;
            finished_ = 1;
            return true;
        }
        index = 0;
    }
    frameIndex_ = index;
    // After a failed Play the definition is gone while the old frame still
    // shows: the next step must find nothing rather than read through null.
    const GraphicAnimation* animation = definition_ ? definition_->FindAnimation(keyId_) : nullptr;
    if (!animation || static_cast<size_t>(index) >= animation->frames.size()) {
        currentFrame_ = nullptr;
        return false;
    }
    currentFrame_ = &animation->frames[static_cast<size_t>(index)];
    graph_ = currentFrame_->handle;
    SetOrigin(currentFrame_->centerX, currentFrame_->centerY);
    return true;
}

void Sprite_Animation::ResetAnimation() {
    graphicId_ = NameId();
    keyId_ = NameId();
    definition_ = nullptr;
    currentFrame_ = nullptr;
    tick_ = 0;
    frameIndex_ = 0;
    frameCount_ = 0;
    loop_ = 1;
    finished_ = 0;
}

void Sprite_Animation::Update() {
    if (!currentFrame_) return;
    if (frameCount_ == 0) {
        tick_ = 0;
        graph_ = 0;
        return;
    }
    // A duration of 0 or less, possible in the data, still advances.
    if (++tick_ >= currentFrame_->duration) {
        tick_ = 0;
        SetFrame(frameIndex_ + 1);
    }
}
