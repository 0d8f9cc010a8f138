// Fonts and images that widgets make on first use and keep for the rest of
// the run, shared by every widget that asks for the same one. A failed load
// is kept too (as -1), so it is not tried again every time.
#pragma once

#include <string>

// "fontFile" (under data/font/) is registered before the font is first
// made; the font is made by its face name whether or not that worked.
int SharedFont(const std::string& face, int size, int thickness, int type, bool italic,
               const std::string& fontFile = "");
int SharedImage(const std::string& path);
// Forgets every shared font and image, for a new run of the kit (tests).
void ForgetSharedResources();
