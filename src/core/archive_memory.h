// Archives held in memory, opened in place over an image that the caller
// keeps. Opening unscrambles the image where it lies; closing scrambles it
// again, so once the record is closed, cleared or ended, or when the open
// fails, the caller's bytes are exactly the ones it gave.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/archive_reader.h"

// One memory archive: clear, or holding one open archive over its image.
// Only the functions below change it; it is neither copied nor moved, since
// two records of one image would scramble it twice.
class DxaMemoryArchive {
public:
    DxaMemoryArchive() = default;
    // A record that ends while open closes, so that an early return or an
    // exception between open and close still gives the caller its bytes back
    // and leaves no file of the archive reading them: the image must outlive
    // the record.
    ~DxaMemoryArchive();
    DxaMemoryArchive(const DxaMemoryArchive&) = delete;
    DxaMemoryArchive& operator=(const DxaMemoryArchive&) = delete;

    // The open archive, for lookups, finds and entry readers; null while clear.
    const std::shared_ptr<const DxaArchive>& archive() const { return archive_; }

private:
    friend bool DxaOpenMemory(DxaMemoryArchive& record, std::span<uint8_t> image,
                              const std::optional<std::string>& keyString, std::string& error);
    friend std::span<uint8_t> DxaGetMemoryImage(const DxaMemoryArchive& record);
    friend void DxaCloseArchive(DxaMemoryArchive& record);

    std::shared_ptr<const DxaArchive> archive_;
    std::span<uint8_t> image_;
    DxaMemorySource* source_ = nullptr;  // the archive's; detached when the image is given back
};

// Leaves the record clear, for a record before its first use. One still open
// is closed, as DxaCloseArchive does: only a close gives the caller its bytes
// back, and a record cleared must open again.
void DxaClearArchive(DxaMemoryArchive& record);
// Recognises the image on a copy of its first bytes, then unscrambles it in
// place and validates it. False with the reason in error when the record is
// in use or the image is not an archive that holds together; the image is
// then as it was given.
bool DxaOpenMemory(DxaMemoryArchive& record, std::span<uint8_t> image, const std::optional<std::string>& keyString,
                   std::string& error);
// Where the file that the inner path names lies in the image (a compressed
// file's block, for DxaDecode) and its size once decoded. False when the
// path names no file, or names a file that no reader would open (the reason
// is then in error), or the record is clear.
bool DxaGetFileInfo(const DxaMemoryArchive& record, std::string_view path, uint64_t& offset, uint32_t& size,
                    std::string& error);
// The image of an open record, unscrambled; empty for a clear one.
std::span<uint8_t> DxaGetMemoryImage(const DxaMemoryArchive& record);
// Scrambles the image again and clears the record; a clear record is left
// alone. Files of the archive still open read nothing afterwards, so close it
// while no other thread reads one of them.
void DxaCloseArchive(DxaMemoryArchive& record);
