// What the kit's file functions read from: plain files, or entries of the
// data archives once the archive layer is installed under them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace kit {

class FileStream {
public:
    virtual ~FileStream() = default;
    virtual size_t Read(void* buffer, size_t n) = 0;
    virtual int64_t Size() const = 0;
    virtual int64_t Tell() const = 0;
    virtual bool Seek(int64_t position) = 0;
};

// The archive layer: asked first for every path. A resolver that claims a
// path is the only place that path is looked for.
class FileResolver {
public:
    virtual ~FileResolver() = default;
    // Sets claimed when the path belongs to an archive; returns the stream,
    // or null when the file is missing there (or the path is not claimed).
    virtual std::unique_ptr<FileStream> Open(const std::string& path, bool& claimed) = 0;
    // The file's size without opening it, -1 when it cannot be opened; sets
    // claimed like Open.
    virtual int64_t Size(const std::string& path, bool& claimed) = 0;
    // Adds the matches of the pattern; returns true when it claimed the directory.
    virtual bool Find(const std::string& pattern, std::vector<FindData>& out) = 0;
};

// Installs (or, with null, removes) the archive layer under the file functions.
void InstallFileResolver(std::shared_ptr<FileResolver> resolver);

// Plain-file pieces the archive layer reuses.
std::unique_ptr<FileStream> OpenPlainFile(const std::string& path);
bool WildcardMatch(const std::string& pattern, const std::string& name);  // case-insensitive * and ?

}  // namespace kit
