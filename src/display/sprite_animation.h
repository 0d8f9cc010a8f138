// A sprite that plays a named animation of the graphics registry: each frame
// brings its own cut, centre and duration.
#pragma once

#include "core/name_id.h"
#include "display/graphic_definitions.h"
#include "display/sprite_base.h"

class Sprite_Animation : public Sprite {
public:
    using Sprite::Sprite;

    // Starts the graphic's animation at a frame. An unknown graphic returns
    // false and leaves the sprite as it was, image included. The finished
    // flag is not cleared.
    bool Play(NameId graphic, NameId key, int firstFrame = 0);
    // Switches to another animation of the current graphic. An unknown key
    // returns false and keeps the image and the frame index: a looping sprite
    // stays on the image, a non-looping one is finished and shows nothing
    // from its next Update.
    bool SetAnimation(NameId key, int firstFrame = 0);
    // Shows a frame; a negative index re-applies the current one. Past the
    // end a looping animation wraps to 0 and a finished one keeps its last
    // frame. false when there is no frame to show.
    bool SetFrame(int index);
    void ResetAnimation();
    // Advances one update: a frame stays for its duration (at least one).
    void Update() override;

    void SetLoop(bool on) { loop_ = on ? 1 : 0; }
    bool loop() const { return loop_ != 0; }
    bool finished() const { return finished_ != 0; }
    NameId graphicId() const { return graphicId_; }
    NameId keyId() const { return keyId_; }
    int frameIndex() const { return frameIndex_; }
    int frameCount() const { return frameCount_; }
    const GraphicFrame* currentFrame() const { return currentFrame_; }

private:
    NameId graphicId_;
    NameId keyId_;
    const GraphicDefinition* definition_ = nullptr;
    const GraphicFrame* currentFrame_ = nullptr;
    int32_t tick_ = 0;
    int32_t frameIndex_ = 0;
    int32_t frameCount_ = 0;
    uint8_t loop_ = 1;
    uint8_t finished_ = 0;
};
