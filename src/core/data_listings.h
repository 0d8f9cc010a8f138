// The data folders that the game lists with a wildcard instead of opening
// their files by name: whatever a listing finds is loaded, so a file that it
// misses is simply not part of the game.
#pragma once

#include <string>

struct DataListing {
    const char* folder;  // ends in "/"; each listed name is joined to it
    const char* mask;    // the wildcard, in the folder's last element

    std::string Pattern() const { return std::string(folder) + mask; }
};

inline constexpr DataListing kEnemyDefinitionListing{"data/enemy/", "*.lua"};
inline constexpr DataListing kSettingTableListing{"data/setting/", "*.tsv"};
inline constexpr DataListing kGraphicDefinitionListing{"data/graph/define/auto/", "*.tx"};

inline constexpr DataListing kDataListings[] = {kEnemyDefinitionListing, kSettingTableListing,
                                                kGraphicDefinitionListing};
