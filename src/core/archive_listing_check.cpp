/*
 * Finds packed files that a game listing's mask matches under plain wildcard matching but the
 * archive's own search leaves out. For each listing whose folder lies on the archive's path, the
 * inner folder is listed twice, once with "*" and once with the listing's mask. Each non-directory
 * entry of the full list that kit::WildcardMatch accepts but the masked list lacks is reported.
 */
#include "core/archive_listing_check.h"

#include <algorithm>
#include <set>

#include "kit/file_stream.h"

namespace {

// Splits on '/' only and drops empty and "." elements; ".." is kept as it is.
std::vector<std::string> Elements(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string element = path.substr(start, end - start);
        if (!element.empty() && element != ".") out.push_back(element);
        start = end + 1;
    }
    return out;
}

// The folder of the listing inside the archive ("" for its root), or none
// when the archive does not stand for a folder on the listing's path.
std::optional<std::string> InnerFolder(const std::vector<std::string>& archive,
                                       const std::vector<std::string>& folder) {
    // Longest overlap first: archive path a/data with folder data/enemy overlaps at k = 1, giving
    // "enemy", and folder data alone gives the archive root "".
    for (size_t k = std::min(archive.size(), folder.size()); k > 0; --k) {
        if (!std::equal(archive.end() - static_cast<std::ptrdiff_t>(k), archive.end(), folder.begin())) continue;
        std::string inner;
        for (size_t i = k; i < folder.size(); ++i) inner += (inner.empty() ? "" : "/") + folder[i];
        return inner;
    }
    return std::nullopt;
}

}  // namespace

std::vector<DxaListingMiss> DxaListingMisses(const DxaArchive& archive, const std::string& standsFor,
                                             std::span<const DataListing> listings) {
    std::vector<DxaListingMiss> misses;
    const std::vector<std::string> archivePath = Elements(standsFor);
    for (const DataListing& listing : listings) {
        const auto inner = InnerFolder(archivePath, Elements(listing.folder));
        if (!inner) continue;
        const std::string prefix = inner->empty() ? "" : *inner + "/";
        const auto all = archive.DxaFindFirst(prefix + "*");
        const auto listed = archive.DxaFindFirst(prefix + listing.mask);
        if (!all || !listed) continue;  // the archive has no such folder
        std::set<std::string> found;
        for (const DxaFound& entry : *listed) found.insert(entry.name);
        for (const DxaFound& entry : *all) {
            // An entry that the masked search also found is no miss.
            if (entry.directory || found.count(entry.name) || !kit::WildcardMatch(listing.mask, entry.name)) continue;
            misses.push_back(DxaListingMiss{listing.folder + entry.name, listing.Pattern()});
        }
    }
    return misses;
}
