// First cut of the input component: no keys yet. The key table and joypad
// reading replace the bodies below.
#include "kit/sdl/sdl_input.h"

#include <algorithm>

#include "kit/sdl/sdl_backend.h"

namespace kit::sdl {

Input::Input() = default;
Input::~Input() = default;
void Input::BeginPump() {}
void Input::HandleEvent(const SDL_Event&) {}

void SdlBackend::GetKeyStates(uint8_t states[256]) { std::fill_n(states, 256, 0); }
uint32_t SdlBackend::GetPad1State() { return 0; }
std::string SdlBackend::KeyName(int) { return {}; }

}  // namespace kit::sdl
