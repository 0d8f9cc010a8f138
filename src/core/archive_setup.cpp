#include "core/archive_setup.h"

#include <cstdlib>

#ifndef ORVENNA_ARCHIVE_KEY
#define ORVENNA_ARCHIVE_KEY "tivo@W58"
#endif

std::string ArchiveKeyString() {
    const char* key = std::getenv("ORVENNA_ARCHIVE_KEY");
    return key ? key : ORVENNA_ARCHIVE_KEY;
}

// The archive reader installs itself under the file layer here; until it
// exists every path is read from the plain file system.
void SetUpArchives(const std::string&, const std::string&) {}
