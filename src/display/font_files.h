// Private font files shipped under data/font/, made known to the kit so that
// fonts can be created by the face name the game asks for.
#pragma once

#include <string>

// Registers data/font/<name> for the rest of the run; a name registered
// before is not read again. false when the file is missing, empty or no font.
bool LoadFontFile(const std::string& name);
