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

void DrivenBackend::ShowMessage(const std::string& text, const std::string& caption) {
    std::cerr << caption << ": " << text << "\n";
}

void DrivenBackend::GetKeyStates(uint8_t states[256]) { std::copy_n(keys_, 256, states); }
