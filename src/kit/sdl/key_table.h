// The fixed table between SDL scancodes and the game's key numbers, which are
// DirectInput keyboard scan codes. keyconfig.dat stores key numbers, so the
// table must never change meaning: add rows, never renumber them.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace kit::sdl {

// The key number of a scancode; 0 when the game has no number for it.
int KeyNumberOfScancode(SDL_Scancode scancode);
// The scancode of a key number; SDL_SCANCODE_UNKNOWN when there is none
// (including numbers outside 0..255).
SDL_Scancode ScancodeOfKeyNumber(int keyNumber);
// The game's own name of a key number; null for the keys that the keyboard
// layout names (letters, digits and punctuation) and for numbers without a key.
const char* FixedKeyName(int keyNumber);

}  // namespace kit::sdl
