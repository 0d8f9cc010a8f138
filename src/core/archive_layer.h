// The archive file layer under the kit's file functions: for each path it
// decides whether the file lies in a data archive or on the file system.
//
// A path is made absolute and its directory prefixes inside the game folder,
// shortest first, are tried as archives named after the prefix, a dot and
// the extension (data/graph/a.png: data.dat, then data/graph.dat). The first
// candidate that opens as an archive is the only place the file is looked
// for. Prefixes at or above the game folder are never tried, so an archive
// planted beside the game folder cannot stand in for its data.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/file_stream.h"

// The absolute form of a path against a base folder: "/" and "\" both
// separate, "." and ".." are resolved, empty elements dropped, letter case
// kept. The last element is kept as written even when it is "." or "..".
std::string DxaFullPath(const std::string& path, const std::string& base);

class ArchiveLayer final : public kit::FileResolver {
public:
    static constexpr int kMaxArchives = 512;

    // gameFolder: where archives may lie (made absolute against the current folder).
    explicit ArchiveLayer(const std::string& gameFolder);
    ~ArchiveLayer() override;

    // A non-empty text shorter than 64 characters; anything else restores "DXA".
    void DxaSetExtension(const char* text);
    // The key string (its first 12 characters); none or an empty one means the
    // key comes from the fixed filler.
    void DxaSetKeyString(const char* text);
    // Closes every open archive that no open file uses.
    void DxaReleaseUnusedArchives();
    // Open files and finds in progress that use the archive; -1 when it is not open.
    int ArchiveReferences(const std::string& archivePath) const;

    std::unique_ptr<kit::FileStream> Open(const std::string& path, bool& claimed) override;
    // Opens the file to measure it, so a compressed file is decoded: one that
    // cannot be opened (too large, damaged) has no size.
    int64_t Size(const std::string& path, bool& claimed) override;
    bool Find(const std::string& pattern, std::vector<kit::FindData>& out) override;

private:
    struct State;
    std::shared_ptr<State> state_;
};
