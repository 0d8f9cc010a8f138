// A back end that runs the game on another one (the headless one, or the real
// SDL window) but takes its keys from a player program instead of the
// keyboard, keeps its own clock so that frames run as fast as they can (or
// keeps the inner one's, to be watched), never waits on a dialog, and closes
// the window after a set number of frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/forwarding_backend.h"

class DrivenBackend final : public kit::ForwardingBackend {
public:
    // Runs at each frame's message pump (1 = the first) and fills the keys
    // that the next poll reads.
    using Frame = std::function<void(int pump, uint8_t keys[256])>;

    DrivenBackend(std::unique_ptr<kit::Backend> inner, int closeAfterPumps, Frame frame)
        : ForwardingBackend(std::move(inner)), closeAfterPumps_(closeAfterPumps), frame_(std::move(frame)) {}
    // Driving a real SDL window, or the headless kit without its call log
    // (a log of every call would itself grow without end).
    static std::unique_ptr<DrivenBackend> Make(bool window, int closeAfterPumps, Frame frame);

    int pumps() const { return pumps_; }
    int closeAfterPumps() const { return closeAfterPumps_; }
    // Closes the window at that pump instead (at once, when it is the pump running).
    void CloseAfter(int pumps) { closeAfterPumps_ = pumps; }

    // The game ends on a data error with status 1, after its box (FatalDataError),
    // and the tools give that status to a finding of their own. From now on the
    // message of that box goes to say, and the game then ends there as it would,
    // but with this status.
    void EndOnDataError(int status, std::function<void(const std::string& message)> say);

    // Time is the inner back end's from now on: the game then paces its frames
    // as it does for a player, 60 a second, for someone watching the window.
    void KeepRealTime() { realTime_ = true; }

    bool PumpMessages() override;
    uint32_t NowMs() override { return realTime_ ? inner_->NowMs() : static_cast<uint32_t>(nowUs_ / 1000); }
    uint64_t NowUs() override { return realTime_ ? inner_->NowUs() : nowUs_; }
    void SleepMs(uint32_t ms) override;
    // No one is there to answer: the question gets no answer, a message goes to
    // standard error when it can take it at once.
    kit::BoxAnswer ShowBox(const kit::MessageBox& box) override;
    void GetKeyStates(uint8_t states[256]) override;
    uint32_t GetPad1State() override { return 0; }

private:
    int closeAfterPumps_;
    Frame frame_;
    int dataErrorStatus_ = 0;
    std::function<void(const std::string& message)> sayDataError_;
    int pumps_ = 0;
    uint64_t nowUs_ = 0;
    bool realTime_ = false;
    uint8_t keys_[256] = {};
};
