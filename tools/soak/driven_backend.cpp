#include "driven_backend.h"

#include <algorithm>
#include <iostream>

bool DrivenBackend::PumpMessages() {
    // The inner pump keeps a real window responsive; its close still counts.
    const bool closed = inner_->PumpMessages();
    ++pumps_;
    frame_(pumps_, keys_);
    return closed || pumps_ >= closeAfterPumps_;
}

kit::BoxAnswer DrivenBackend::ShowBox(const kit::MessageBox& box) {
    if (!box.question) std::cerr << box.caption << ": " << box.text << "\n";
    return kit::BoxAnswer::None;
}

void DrivenBackend::GetKeyStates(uint8_t states[256]) { std::copy_n(keys_, 256, states); }
