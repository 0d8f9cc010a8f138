// Points the kit's file layer at the keyed data archives.
#pragma once

#include <string>

// The archive key: the environment variable ORVENNA_ARCHIVE_KEY when set,
// else the key the build was configured with.
std::string ArchiveKeyString();
void SetUpArchives(const std::string& extension, const std::string& key);
