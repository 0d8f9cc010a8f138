/*
 * Binds a DxaMemoryArchive record to a caller's image. DxaOpenMemory unscrambles the image in
 * place and hands a memory source over it to DxaArchive. DxaCloseArchive, which DxaClearArchive
 * and the destructor also run, detaches that source and scrambles the image back. The record's
 * three fields are set together on success and cleared together on close.
 */
#include "core/archive_memory.h"

#include <algorithm>

DxaMemoryArchive::~DxaMemoryArchive() { DxaCloseArchive(*this); }

void DxaClearArchive(DxaMemoryArchive& record) { DxaCloseArchive(record); }

bool DxaOpenMemory(DxaMemoryArchive& record, std::span<uint8_t> image, const std::optional<std::string>& keyString,
                   std::string& error) {
    if (record.archive_) {
        error = "the record already holds an open archive";
        return false;
    }
    // Only up to eight bytes go to recognition, and RecogniseKey works on a copy of the mark, so a
    // failure here leaves the image untouched.
    const std::optional<DxaKey> key = DxaArchive::RecogniseKey(image.first(std::min<size_t>(image.size(), 8)),
                                                               keyString, error);
    if (!key) return false;
    DxaScramble(image, 0, *key);
    auto source = std::make_unique<DxaMemorySource>(image);
    // Kept as a raw pointer because the archive takes ownership of the source, while close still
    // needs it to detach.
    DxaMemorySource* const view = source.get();
    std::shared_ptr<const DxaArchive> archive = DxaArchive::OpenUnscrambled(std::move(source), *key, error);
    if (!archive) {
        // Applying the same key again gives the caller back the bytes it passed in when validation
        // fails.
        DxaScramble(image, 0, *key);
        return false;
    }
    record.archive_ = std::move(archive);
    record.image_ = image;
    record.source_ = view;
    return true;
}

bool DxaGetFileInfo(const DxaMemoryArchive& record, std::string_view path, uint64_t& offset, uint32_t& size,
                    std::string& error) {
    // Cleared first, so false with an empty error means the record is clear or the path names no
    // file.
    error.clear();
    if (!record.archive()) return false;
    const DxaEntry* entry = record.archive()->DxaFindEntry(path);
    if (!entry) return false;
    error = DxaEntryRefusal(*entry);
    if (!error.empty()) return false;
    offset = record.archive()->DataFileOffset(entry->dataOffset);
    size = entry->size;
    return true;
}

std::span<uint8_t> DxaGetMemoryImage(const DxaMemoryArchive& record) { return record.image_; }

void DxaCloseArchive(DxaMemoryArchive& record) {
    if (!record.archive_) return;
    // Detached first, so that no file of the archive reads the image scrambled.
    record.source_->Detach();
    DxaScramble(record.image_, 0, record.archive_->key());
    record.archive_.reset();
    record.image_ = {};
    record.source_ = nullptr;
}
