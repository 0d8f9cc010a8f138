#include "core/archive_setup.h"

#include <cstdlib>
#include <memory>

#include "core/archive_layer.h"

#ifndef ORVENNA_ARCHIVE_KEY
#define ORVENNA_ARCHIVE_KEY "tivo@W58"
#endif

std::string ArchiveKeyString() {
    const char* key = std::getenv("ORVENNA_ARCHIVE_KEY");
    return key ? key : ORVENNA_ARCHIVE_KEY;
}

// Start-up has moved into the game's folder by now, so that folder is where
// archives may lie.
void SetUpArchives(const std::string& extension, const std::string& key) {
    auto layer = std::make_shared<ArchiveLayer>(".");
    layer->DxaSetExtension(extension.c_str());
    layer->DxaSetKeyString(key.c_str());
    kit::InstallFileResolver(std::move(layer));
}
