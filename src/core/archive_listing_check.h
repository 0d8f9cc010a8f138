// Which packed files the game's wildcard listings would miss. In an archive a
// "*" skips only to the first match of the byte after it, so the listing
// data/enemy/*.lua finds drone.lua but not boss.v2.lua, which the plain
// folder's listing finds: once its folder is packed such a file drops out of
// the game, and nothing says so where it is loaded.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/archive_reader.h"
#include "core/data_listings.h"

struct DxaListingMiss {
    std::string file;     // the game's path of the file, as data/enemy/boss.v2.lua
    std::string pattern;  // the listing that misses it, as data/enemy/*.lua
};

// standsFor: the archive's path without its extension, the folder it stands
// in for (.../data for .../data.dat). A listing applies when the last elements
// of that path are the first of the listing's folder; the rest of the folder
// is then the folder inside the archive. Misses come in the order of the
// listings, then of the archive's entries.
std::vector<DxaListingMiss> DxaListingMisses(const DxaArchive& archive, const std::string& standsFor,
                                             std::span<const DataListing> listings);
