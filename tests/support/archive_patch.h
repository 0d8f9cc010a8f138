// Hand-made damage to an archive image before it is scrambled: the tests
// build a sound archive with the project's writer, then change what a hostile
// archive would hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Rewrites the name record whose name as written is `written`: that name
// becomes `newWritten` (no longer than the old one; the rest is zero-filled)
// and, when given, the search name becomes `newSearch` (within the record's
// words, zero-padded, its parity recomputed). Throws when there is no such
// record or the new names do not fit.
void PatchEntryName(std::vector<uint8_t>& plain, const std::string& written, const std::string& newWritten,
                    const std::optional<std::string>& newSearch = std::nullopt);
