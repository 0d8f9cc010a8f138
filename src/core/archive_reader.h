// Reading one data archive: recognising it, walking its directory tree and
// reading its files. Every field of the archive is checked against the
// archive's size when it is opened, so later lookups and reads stay inside
// what was validated.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/archive_format.h"

// Where an archive's bytes come from. ReadAt may be called from two threads
// at once.
class DxaSource {
public:
    virtual ~DxaSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly n bytes at the offset; false when they are not all there.
    virtual bool ReadAt(uint64_t offset, void* buffer, size_t n) = 0;
};

// An archive image that its owner holds in memory, read where it lies. Once
// detached (while none of its files is being read) it holds nothing, so a
// file of the archive still open then reads nothing rather than memory that
// its owner has taken back.
class DxaMemorySource final : public DxaSource {
public:
    explicit DxaMemorySource(std::span<const uint8_t> image) : image_(image) {}
    uint64_t Size() const override { return image_.size(); }
    bool ReadAt(uint64_t offset, void* buffer, size_t n) override;
    void Detach() { image_ = {}; }

private:
    std::span<const uint8_t> image_;
};

struct DxaEntry {
    std::string name;             // as written, with its letter case
    std::vector<uint8_t> search;  // search key, zero-padded to whole words
    uint16_t parity = 0;
    uint32_t attributes = 0;
    uint32_t dataOffset = 0;  // files: from the data start
    uint32_t size = 0;        // files: the contents' size once decoded
    uint32_t compressedSize = kDxaNotCompressed;
    int directory = -1;  // directories: index of their record in the archive

    bool IsDirectory() const { return (attributes & kDxaDirectoryAttribute) != 0; }
    bool IsCompressed() const { return !IsDirectory() && compressedSize != kDxaNotCompressed; }
};

struct DxaFound {
    std::string name;
    bool directory = false;
    uint64_t size = 0;
};

class DxaArchive {
public:
    static constexpr int kRoot = 0;

    // The key that unscrambles an archive's first bytes (8 are enough) to
    // the archive mark: the key string's, else the default key. None, with
    // the reason in error, when neither does.
    static std::optional<DxaKey> RecogniseKey(std::span<const uint8_t> start,
                                              const std::optional<std::string>& keyString, std::string& error);
    // Recognises and validates an archive that its source holds scrambled;
    // null with the reason in error when the source is not an archive of the
    // format or does not hold together.
    static std::unique_ptr<DxaArchive> Open(std::unique_ptr<DxaSource> source,
                                            const std::optional<std::string>& keyString, std::string& error);
    // Validates an archive that its source holds already unscrambled with
    // the key that RecogniseKey found for it.
    static std::unique_ptr<DxaArchive> OpenUnscrambled(std::unique_ptr<DxaSource> source, const DxaKey& key,
                                                       std::string& error);

    uint16_t version() const { return version_; }
    uint32_t codePage() const { return codePage_; }
    DxaCharSet charSet() const { return charSet_; }
    const DxaKey& key() const { return key_; }

    // Descends from dir through the path's directories; false (dir unchanged)
    // when one of them is missing. A leading separator starts at the root.
    bool DxaChangeDirectory(int& dir, std::string_view path) const;
    const DxaEntry* DxaFindInDirectory(int dir, const DxaSearchKey& key, bool directory) const;
    // The file that an inner path names, or null.
    const DxaEntry* DxaFindEntry(std::string_view innerPath) const;
    // Matches of "dir/pattern" in table order, "." and ".." first when they
    // match; null when the directory part does not exist.
    std::optional<std::vector<DxaFound>> DxaFindFirst(std::string_view innerPattern) const;

    // Reads unscrambled bytes at an offset from the data start.
    bool ReadData(uint64_t dataOffset, uint8_t* buffer, size_t n) const;
    uint64_t DataFileOffset(uint64_t dataOffset) const { return dataStart_ + dataOffset; }

private:
    struct Directory {
        int parent = -1;
        std::vector<DxaEntry> entries;
    };

    DxaArchive() = default;
    static std::unique_ptr<DxaArchive> Load(std::unique_ptr<DxaSource> source, const DxaKey& key, bool scrambled,
                                            std::string& error);
    // Reads n plain bytes at a file offset.
    bool ReadAt(uint64_t fileOffset, uint8_t* buffer, size_t n) const;
    std::string ParseTables(const std::vector<uint8_t>& tables, uint32_t tablesOffset, uint32_t fileTable,
                            uint32_t directoryTable);

    std::unique_ptr<DxaSource> source_;
    uint16_t version_ = 0;
    uint32_t codePage_ = 0;
    DxaCharSet charSet_ = DxaCharSet::None;
    DxaKey key_{};
    bool scrambled_ = true;  // the source's bytes are as stored, not yet unscrambled
    uint64_t dataStart_ = 0;
    std::vector<Directory> directories_;
};

// Wildcard match of an upper-cased pattern against a search name: "?" is one
// byte, a "*" skips to the first occurrence of the byte after it.
bool DxaMatchWildcard(std::string_view pattern, std::string_view name, DxaCharSet charSet);

// Compressed files are decoded whole into memory, so one whose decoded or
// compressed size is above this is refused before anything is allocated:
// no data file of the game comes near it, and an archive claiming gigabytes
// from a small block would otherwise take the machine's memory. The build
// setting ORVENNA_ARCHIVE_MAX_ENTRY_MIB chooses it (256 MiB by default).
uint64_t DxaMaxDecodedSize();
// Why an entry cannot be opened whatever its data holds (a compressed file
// above that limit), naming it; an empty text when it can.
std::string DxaEntryRefusal(const DxaEntry& entry);

// One open archived file. Compressed files are decoded whole when opened;
// stored ones are read from the archive on demand.
class DxaEntryReader {
public:
    // Null with the reason in error, the entry's name included.
    static std::unique_ptr<DxaEntryReader> Open(std::shared_ptr<const DxaArchive> archive, const DxaEntry& entry,
                                                std::string& error);

    // Reads up to n bytes; a read at the end returns 0 and sets the end flag.
    size_t Read(void* buffer, size_t n);
    // Moves to the position clamped to 0..size and clears the end flag.
    void Seek(int64_t position);
    int64_t Tell() const { return position_; }
    int64_t Size() const { return entry_.size; }
    // Set only by a read attempted at the end.
    bool EndFlag() const { return endFlag_; }

private:
    DxaEntryReader(std::shared_ptr<const DxaArchive> archive, const DxaEntry& entry)
        : archive_(std::move(archive)), entry_(entry) {}

    std::shared_ptr<const DxaArchive> archive_;
    DxaEntry entry_;
    std::unique_ptr<uint8_t[]> decoded_;
    int64_t position_ = 0;
    bool endFlag_ = false;
};
