// Whether the game has a display to be seen on, and what happens when that
// display goes away under it.
#pragma once

#include <string_view>

namespace kit::sdl {

// True when SDL's video driver `driver` shows the player nothing (its
// offscreen and dummy drivers) although the user did not ask for it: SDL
// falls back to them by itself where it finds no display, and the game
// would then play on unseen. `chosen` is SDL_VIDEODRIVER's value (a
// comma-separated list of names, any case), or null when it is not set.
bool ShowsNothingUnasked(std::string_view driver, const char* chosen);

// From now on, for the whole process: an X display whose connection breaks
// (the server killed, the session logged out, a remote connection dropped)
// ends the game at once with one line on standard error and status 1.
void EndOnLostDisplay();

}  // namespace kit::sdl
