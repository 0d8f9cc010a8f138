// A value that moves in equal steps to a target over a number of frames.
#pragma once

#include "core/frame_counter.h"

namespace Kel {

template <typename T>
class SingleFader {
public:
    // Jumps straight to the value with no step and a zero-length counter, so the fader counts as
    // finished at once.
    void Set(T value) {
        current_ = target_ = value;
        step_ = T{};
        counter_.SetMax(0);
        counter_.Reset();
    }

    void MoveTo(T value, int frames) {
        // Asking again for the current target keeps the move already running and its timing.
        if (target_ == value) return;
        target_ = value;
        if (frames > 0) {
            // Steps from where the value stands now, so a move changed midway goes on from there.
            // For an integer T the division truncates; the remainder is made up when Update finds
            // the counter expired and sets the target.
            step_ = (value - current_) / frames;
        } else {
            current_ = value;
            step_ = T{};
            frames = 0;
        }
        counter_.SetMax(frames);
        counter_.Reset();
    }

    void Update() {
        if (counter_.IsExpired()) {
            current_ = target_;
        } else {
            counter_.Tick();
            current_ += step_;
        }
    }

    bool IsFinished() const { return counter_.IsExpired(); }
    T Get() const { return current_; }
    T GetTarget() const { return target_; }

private:
    T current_{};
    T target_{};
    T step_{};
    FrameCounter counter_{0};
};

}  // namespace Kel
