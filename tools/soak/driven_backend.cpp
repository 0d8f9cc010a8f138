#include "driven_backend.h"

#include <algorithm>
#include <cstdlib>

#include "core/data_error.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"

std::unique_ptr<DrivenBackend> DrivenBackend::Make(bool window, int closeAfterPumps, Frame frame) {
    std::unique_ptr<kit::Backend> inner;
    if (window) {
        inner = kit::MakeSdlBackend();
    } else {
        auto headless = std::make_unique<kit::headless::HeadlessBackend>();
        headless->logCalls = false;
        inner = std::move(headless);
    }
    return std::make_unique<DrivenBackend>(std::move(inner), closeAfterPumps, std::move(frame));
}

bool DrivenBackend::PumpMessages() {
    // The inner pump keeps a real window responsive; its close still counts.
    const bool closed = inner_->PumpMessages();
    ++pumps_;
    frame_(pumps_, keys_);
    return closed || pumps_ >= closeAfterPumps_;
}

void DrivenBackend::SleepMs(uint32_t ms) {
    if (realTime_) {
        inner_->SleepMs(ms);
    } else {
        nowUs_ += uint64_t{ms} * 1000;
    }
}

kit::BoxAnswer DrivenBackend::ShowBox(const kit::MessageBox& box) {
    // Written as the game's own back end writes it, never waited for: the box
    // may tell of a script stuck writing to standard output, holding its lock
    // (std::cerr would flush std::cout first, and wait on that lock for good).
    if (!box.question) kit::TryLog(box.caption + ": " + box.wholeText);
    // Only a data error shows a box under this caption, and the game ends right after it.
    if (sayDataError_ && box.caption == kDataErrorCaption) {
        sayDataError_(box.wholeText);
        kit::End();
        std::exit(dataErrorStatus_);
    }
    return kit::BoxAnswer::None;
}

void DrivenBackend::EndOnDataError(int status, std::function<void(const std::string& message)> say) {
    dataErrorStatus_ = status;
    sayDataError_ = std::move(say);
}

void DrivenBackend::GetKeyStates(uint8_t states[256]) { std::copy_n(keys_, 256, states); }
