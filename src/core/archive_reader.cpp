/*
 * Recognises and validates an archive, looks up its entries and reads its files. Open and
 * OpenUnscrambled both lead to Load, which reads the header through the source and hands the
 * tables block to ParseTables. ParseTables builds directories_, a flat list whose index 0 is the
 * root, checking every offset and size against the tables and the file. Lookups then walk
 * directories_ by search key. DxaEntryReader reads a file through ReadData and decodes a
 * compressed file whole when it is opened. Every read passes through DxaArchive::ReadAt, which
 * unscrambles only when the source still holds the stored bytes.
 */
#include "core/archive_reader.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <set>

namespace {

// Suffix naming a file offset, added to validation messages.
std::string At(uint64_t fileOffset) { return " (at offset " + std::to_string(fileOffset) + ")"; }

// Bytes a-z upper-cased; the bytes of two-byte characters left alone.
std::string UpperCased(std::string_view text, DxaCharSet charSet) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<uint8_t>(out[i]);
        if (DxaIsLeadByte(charSet, b)) {
            // Skips the trail byte so it is never taken for a letter.
            ++i;
        } else if (b >= 'a' && b <= 'z') {
            out[i] = static_cast<char>(b - 'a' + 'A');
        }
    }
    return out;
}

// Why a name cannot stand for a file or folder inside the archive, or an
// empty text. The game joins listed names to their folder's path, so a name
// that is a path of its own would reach outside the archive. A backslash
// that is the second byte of a two-byte character is part of that character.
std::string NameProblem(std::string_view written, std::span<const uint8_t> search, DxaCharSet charSet) {
    if (written.empty() || written == "." || written == "..") return "is not a name";
    for (size_t i = 0; i < written.size(); ++i) {
        const auto b = static_cast<uint8_t>(written[i]);
        if (DxaIsLeadByte(charSet, b)) {
            ++i;
        } else if (b == '/' || b == '\\') {
            return "holds a path separator";
        }
    }
    // padding is just past the last non-zero byte. For bytes 'A','B',0,0 it lands after 'B'. A key
    // of only zeros leaves it at the start, and a zero before it is one inside the name.
    const auto padding = std::find_if(search.rbegin(), search.rend(), [](uint8_t b) { return b != 0; }).base();
    if (padding == search.begin()) return "has an empty search name";
    if (std::find(search.begin(), padding, 0) != padding) return "has a NUL inside its search name";
    return {};
}

// The search name without its zero padding.
std::string_view SearchName(const DxaEntry& entry) {
    const auto* bytes = reinterpret_cast<const char*>(entry.search.data());
    // strnlen stops at the first zero or at the end of the vector, so a key with no padding is
    // taken whole.
    return std::string_view(bytes, strnlen(bytes, entry.search.size()));
}

}  // namespace

bool DxaMemorySource::ReadAt(uint64_t offset, void* buffer, size_t n) {
    // Checked in this order so offset + n cannot overflow: with 10 bytes, offset 8 and n 3, 3 > 10
    // - 8 refuses the read.
    if (offset > image_.size() || n > image_.size() - offset) return false;
    // An empty read may come with no buffer, and a detached image has no bytes at all.
    if (n > 0) std::memcpy(buffer, image_.data() + offset, n);
    return true;
}

std::optional<DxaKey> DxaArchive::RecogniseKey(std::span<const uint8_t> start,
                                               const std::optional<std::string>& keyString, std::string& error) {
    // Eight bytes are required even though only the first two carry the mark.
    if (start.size() < 8) {
        error = "not an archive: shorter than its header";
        return std::nullopt;
    }
    for (const DxaKey& key : {DxaMakeKey(keyString), DxaDefaultKey()}) {
        // A copy, so the caller's bytes stay as given whichever key is tried.
        uint8_t mark[2] = {start[0], start[1]};
        DxaScramble(mark, 0, key);
        // The key string's key is tried before the default key, so an archive that both recognise
        // gets the key string's.
        if (DxaU16(mark) == kDxaMagic) return key;
    }
    error = "not an archive: no archive mark with the key or the default key";
    return std::nullopt;
}

std::unique_ptr<DxaArchive> DxaArchive::Open(std::unique_ptr<DxaSource> source,
                                             const std::optional<std::string>& keyString, std::string& error) {
    uint8_t start[8];
    // A source shorter than eight bytes is read whole and then refused by RecogniseKey.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(source->Size(), sizeof start));
    if (!source->ReadAt(0, start, n)) {
        error = "not an archive: its first bytes could not be read";
        return nullptr;
    }
    const std::optional<DxaKey> key = RecogniseKey(std::span(start, n), keyString, error);
    if (!key) return nullptr;
    return Load(std::move(source), *key, true, error);
}

std::unique_ptr<DxaArchive> DxaArchive::OpenUnscrambled(std::unique_ptr<DxaSource> source, const DxaKey& key,
                                                        std::string& error) {
    return Load(std::move(source), key, false, error);
}

bool DxaArchive::ReadAt(uint64_t fileOffset, uint8_t* buffer, size_t n) const {
    if (!source_->ReadAt(fileOffset, buffer, n)) return false;
    // DxaScramble is given the file offset the bytes were read from rather than 0, so a read
    // starting mid-file is unscrambled at its place in the file.
    if (scrambled_) DxaScramble(std::span(buffer, n), fileOffset, key_);
    return true;
}

std::unique_ptr<DxaArchive> DxaArchive::Load(std::unique_ptr<DxaSource> source, const DxaKey& key, bool scrambled,
                                             std::string& error) {
    // new rather than make_unique, since the constructor is private.
    std::unique_ptr<DxaArchive> archive(new DxaArchive);
    archive->source_ = std::move(source);
    archive->key_ = key;
    archive->scrambled_ = scrambled;
    const uint64_t fileSize = archive->source_->Size();
    // The version, just after the mark, tells how long the header is.
    uint8_t header[28];
    // Four bytes first: the mark and the version, both needed before the header size is known.
    if (!archive->ReadAt(0, header, 4)) {
        error = "not an archive: shorter than its header";
        return nullptr;
    }
    archive->version_ = DxaU16(header + 2);
    if (archive->version_ > kDxaMaxVersion) {
        error = "not an archive: version " + std::to_string(archive->version_) + " is newer than 4";
        return nullptr;
    }
    const size_t headerSize = DxaHeaderSize(archive->version_);
    if (!archive->ReadAt(0, header, headerSize)) {
        error = "header cut short: the file has " + std::to_string(fileSize) + " bytes";
        return nullptr;
    }
    const uint32_t tablesSize = DxaU32(header + 4);
    const uint32_t dataStart = DxaU32(header + 8);
    const uint32_t tablesOffset = DxaU32(header + 12);
    const uint32_t fileTable = DxaU32(header + 16);
    const uint32_t directoryTable = DxaU32(header + 20);
    // Archives below version 4 keep codePage_ at 0; the character set comes from version and code
    // page together.
    if (archive->version_ >= 4) archive->codePage_ = DxaU32(header + 24);
    archive->charSet_ = DxaCharSetOf(archive->version_, archive->codePage_);

    // Widened to 64 bits so offset plus size cannot wrap: 0xFFFFFFF0 + 0x20 would wrap in 32 bits
    // and pass.
    if (static_cast<uint64_t>(tablesOffset) + tablesSize > fileSize) {
        error = "tables block of " + std::to_string(tablesSize) + " bytes at offset " + std::to_string(tablesOffset) +
                " runs past the end of the file (" + std::to_string(fileSize) + " bytes)" + At(4);
        return nullptr;
    }
    // Only the data start is checked here; each file's extent past it is checked against the file
    // size in ParseTables.
    if (dataStart > fileSize) {
        error = "data start " + std::to_string(dataStart) + " lies past the end of the file" + At(8);
        return nullptr;
    }
    archive->dataStart_ = dataStart;
    std::vector<uint8_t> tables(tablesSize);
    if (!archive->ReadAt(tablesOffset, tables.data(), tables.size())) {
        error = "tables block could not be read" + At(tablesOffset);
        return nullptr;
    }
    // ParseTables returns an empty text on success; any other text becomes the error and the
    // archive is dropped.
    error = archive->ParseTables(tables, tablesOffset, fileTable, directoryTable);
    if (!error.empty()) return nullptr;
    return archive;
}

std::string DxaArchive::ParseTables(const std::vector<uint8_t>& tables, uint32_t tablesOffset, uint32_t fileTable,
                                    uint32_t directoryTable) {
    const uint64_t size = tables.size();
    // Both table offsets are relative to the tables block, not to the file.
    if (fileTable >= size) return "file table offset " + std::to_string(fileTable) + " lies outside the tables" + At(16);
    if (directoryTable >= size) {
        return "directory table offset " + std::to_string(directoryTable) + " lies outside the tables" + At(20);
    }
    const uint64_t fileSize = source_->Size();
    const size_t entrySize = DxaEntrySize(version_);
    // Turns a position in the tables block into a file offset for messages.
    auto where = [&](uint64_t tablePos) { return At(tablesOffset + tablePos); };

    // The tables block holds the name table first, then the file table and
    // the directory table; each table ends where the next one after it starts.
    auto tableEnd = [&](uint64_t start) {
        // With the file table at 100, the directory table at 400 and a 500-byte block,
        // tableEnd(100) is 400, tableEnd(400) is 500 and tableEnd(0) is 100.
        uint64_t end = size;
        for (uint64_t other : {uint64_t{fileTable}, uint64_t{directoryTable}}) {
            if (other > start && other < end) end = other;
        }
        return end;
    };
    // In a well-formed archive every file record belongs to one folder and
    // every name record to one entry, so what the entries hold together never
    // passes the tables. Folders listing the same records over and over
    // would otherwise multiply a small archive into gigabytes.
    const uint64_t entriesAllowed = (tableEnd(fileTable) - fileTable) / entrySize;
    // With those offsets and entries of 40 bytes, at most 7 file records may be listed and names
    // may take at most 100 bytes.
    const uint64_t nameBytesAllowed = tableEnd(0);
    uint64_t entriesRead = 0, nameBytesRead = 0;
    // One flag per byte from the file table to the block's end, indexed by a record's start, so a
    // record listed twice is refused.
    std::vector<bool> listed(size - fileTable);

    // Walk the tree from the root record; each record is parsed once, so a
    // record reached twice (a loop) is refused rather than followed.
    std::set<uint64_t> seen;
    // Breadth-first queue of (record offset in the directory table, index in directories_); the
    // root is record 0 at index 0.
    std::deque<std::pair<uint64_t, size_t>> pending{{0, 0}};
    directories_.emplace_back();
    while (!pending.empty()) {
        const auto [recordOffset, index] = pending.front();
        pending.pop_front();
        const uint64_t record = directoryTable + recordOffset;
        // A directory record holds its entry count at 8 and its first entry's offset in the file
        // table at 12.
        if (record + kDxaDirectoryRecordSize > size) {
            return "directory record " + std::to_string(recordOffset) + " lies outside the tables" + where(record);
        }
        const uint32_t count = DxaU32(&tables[record + 8]);
        const uint64_t first = fileTable + static_cast<uint64_t>(DxaU32(&tables[record + 12]));
        // count is widened before multiplying, so a huge count cannot wrap past the check.
        if (first + static_cast<uint64_t>(count) * entrySize > size) {
            return "the " + std::to_string(count) + " entries of a directory run past the tables" + where(record);
        }
        entriesRead += count;
        // Checked before any entry of this directory is reserved or read, so a large count cannot
        // force a large allocation.
        if (entriesRead > entriesAllowed) {
            return "the directories list " + std::to_string(entriesRead) + " entries, more than the " +
                   std::to_string(entriesAllowed) + " that the file table holds" + where(record);
        }
        std::vector<DxaEntry> entries;
        entries.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t pos = first + static_cast<uint64_t>(i) * entrySize;
            if (listed[pos - fileTable]) return "file record listed by two directories" + where(pos);
            listed[pos - fileTable] = true;
            const uint8_t* e = &tables[pos];
            DxaEntry entry;
            // Name record: a 16-bit count of 4-byte search words, a 16-bit parity, the search
            // words, then the written name ending in a zero byte. With 2 words the search key is
            // bytes 4 to 11 and the name starts at 12.
            const uint64_t nameOffset = DxaU32(e);
            if (nameOffset + 4 > size) return "name record lies outside the tables" + where(pos);
            const uint64_t words = DxaU16(&tables[nameOffset]);
            const uint64_t written = nameOffset + 4 + 4 * words;
            if (written > size) return "search name runs past the tables" + where(nameOffset);
            const auto* nameStart = reinterpret_cast<const char*>(tables.data() + written);
            const size_t nameLength = strnlen(nameStart, size - written);
            // strnlen reaching the block's end means no terminating zero lies inside the tables.
            if (written + nameLength == size) return "name is not terminated inside the tables" + where(written);
            // Counts the whole name record, terminator included.
            nameBytesRead += written + nameLength + 1 - nameOffset;
            if (nameBytesRead > nameBytesAllowed) {
                return "the entries' names take more than the " + std::to_string(nameBytesAllowed) +
                       " bytes of the name table" + where(pos);
            }
            entry.name.assign(nameStart, nameLength);
            entry.parity = DxaU16(&tables[nameOffset + 2]);
            entry.search.assign(tables.data() + nameOffset + 4, tables.data() + written);
            if (const std::string problem = NameProblem(entry.name, entry.search, charSet_); !problem.empty()) {
                return "entry name \"" + entry.name + "\" " + problem + where(pos);
            }
            // Entry fields are the name offset at 0, attributes at 4, data offset at 32, size at
            // 36 and, from version 2, compressed size at 40. Older entries keep kDxaNotCompressed,
            // so none of their files counts as compressed.
            entry.attributes = DxaU32(e + 4);
            entry.dataOffset = DxaU32(e + 32);
            entry.size = DxaU32(e + 36);
            if (version_ >= 2) entry.compressedSize = DxaU32(e + 40);
            if (entry.IsDirectory()) {
                // Offset 0 is the root's own record, so listing it would loop back to the start.
                if (!seen.insert(entry.dataOffset).second || entry.dataOffset == 0) {
                    return "directory record " + std::to_string(entry.dataOffset) + " is used twice" + where(pos);
                }
                entry.directory = static_cast<int>(directories_.size());
                // The new directory's parent is the one being parsed; its entries are filled in
                // when its record leaves the queue.
                directories_.push_back(Directory{static_cast<int>(index), {}});
                pending.emplace_back(entry.dataOffset, entry.directory);
            } else {
                // A compressed file's extent is its compressed size, a stored one's its size;
                // either must end inside the file.
                const uint64_t stored = entry.IsCompressed() ? entry.compressedSize : entry.size;
                if (dataStart_ + entry.dataOffset + stored > fileSize) {
                    return "data of \"" + entry.name + "\" (" + std::to_string(stored) + " bytes at data offset " +
                           std::to_string(entry.dataOffset) + ") runs past the end of the file" + where(pos);
                }
            }
            entries.push_back(std::move(entry));
        }
        // Assigned by index after the loop, since push_back above may move directories_.
        directories_[index].entries = std::move(entries);
    }
    return {};
}

const DxaEntry* DxaArchive::DxaFindInDirectory(int dir, const DxaSearchKey& key, bool directory) const {
    for (const DxaEntry& entry : directories_[dir].entries) {
        // A match needs the kind, the parity and every search byte to agree; the written name is
        // not compared.
        if (entry.IsDirectory() == directory && entry.parity == key.parity && entry.search == key.bytes) return &entry;
    }
    return nullptr;
}

bool DxaArchive::DxaChangeDirectory(int& dir, std::string_view path) const {
    int at = dir;
    size_t pos = 0;
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
        at = kRoot;
        pos = 1;
    }
    while (pos < path.size()) {
        // DxaNormalizeName gives the key of the element at pos and how many bytes it took; one
        // more steps over the separator after it.
        const DxaSearchKey key = DxaNormalizeName(path.substr(pos), charSet_);
        const DxaEntry* found = DxaFindInDirectory(at, key, true);
        if (!found) return false;
        at = found->directory;
        pos += key.consumed + 1;
    }
    // dir is written only once the whole path is found, so a failed walk leaves it as it was.
    dir = at;
    return true;
}

const DxaEntry* DxaArchive::DxaFindEntry(std::string_view innerPath) const {
    DxaSearchKey key = DxaNormalizeName(innerPath, charSet_);
    // A path of a single element is a file in the root.
    if (key.consumed == innerPath.size()) return DxaFindInDirectory(kRoot, key, false);
    int dir = kRoot;
    size_t pos = innerPath[0] == '/' || innerPath[0] == '\\' ? 1 : 0;
    // Descend while the elements are directories; the first one that is not
    // is looked up as the file, whatever follows it.
    while (pos < innerPath.size()) {
        key = DxaNormalizeName(innerPath.substr(pos), charSet_);
        const DxaEntry* found = DxaFindInDirectory(dir, key, true);
        // An element that is not a directory ends the walk as a file lookup: "A/B/C" with no
        // directory B looks up B as a file in A and ignores C.
        if (!found) return DxaFindInDirectory(dir, key, false);
        dir = found->directory;
        pos += key.consumed + 1;
    }
    return nullptr;  // the path names a directory
}

std::optional<std::vector<DxaFound>> DxaArchive::DxaFindFirst(std::string_view innerPattern) const {
    size_t split = std::string_view::npos;
    // split ends at the last separator or colon lying outside two-byte characters.
    for (size_t i = 0; i < innerPattern.size(); ++i) {
        const auto b = static_cast<uint8_t>(innerPattern[i]);
        if (DxaIsLeadByte(charSet_, b)) {
            ++i;
        } else if (b == '/' || b == '\\' || b == ':') {
            split = i;
        }
    }
    int dir = kRoot;
    std::string pattern = UpperCased(innerPattern, charSet_);
    if (split != std::string_view::npos) {
        if (split > 0 && !DxaChangeDirectory(dir, pattern.substr(0, split))) return std::nullopt;
        pattern.erase(0, split + 1);
    }
    std::vector<DxaFound> found;
    for (std::string_view dots : {".", ".."}) {
        // ".." is offered everywhere but the root; the loop stops there since it comes last.
        if (dots == ".." && dir == kRoot) break;
        if (DxaMatchWildcard(pattern, dots, charSet_)) found.push_back(DxaFound{std::string(dots), true, 0});
    }
    for (const DxaEntry& entry : directories_[dir].entries) {
        // Matched against the search name rather than the written name; the listing still reports
        // the written name.
        if (DxaMatchWildcard(pattern, SearchName(entry), charSet_)) {
            // Directories report a size of 0.
            found.push_back(DxaFound{entry.name, entry.IsDirectory(), entry.IsDirectory() ? 0 : entry.size});
        }
    }
    return found;
}

bool DxaArchive::ReadData(uint64_t dataOffset, uint8_t* buffer, size_t n) const {
    return ReadAt(dataStart_ + dataOffset, buffer, n);
}

bool DxaMatchWildcard(std::string_view pattern, std::string_view name, DxaCharSet charSet) {
    size_t p = 0, n = 0;
    while (p < pattern.size()) {
        const char c = pattern[p];
        // A lead byte and its trail are compared as a pair; a lead byte ending the pattern falls
        // through to a plain byte compare.
        if (DxaIsLeadByte(charSet, static_cast<uint8_t>(c)) && p + 1 < pattern.size()) {
            if (name.substr(n, 2) != pattern.substr(p, 2)) return false;
            p += 2;
            n += 2;
        } else if (c == '?') {
            if (n >= name.size()) return false;
            ++p;
            ++n;
        } else if (c == '*') {
            while (p < pattern.size() && pattern[p] == '*') ++p;
            if (p == pattern.size()) return true;
            // The star takes up to the first occurrence only. "A*C" against "ABCC" leaves n at 3
            // after the first C, and the final check then returns false with one byte left.
            const size_t hit = name.find(pattern[p], n);
            if (hit == std::string_view::npos) return false;
            n = hit + 1;
            ++p;
        } else {
            if (n >= name.size() || name[n] != c) return false;
            ++p;
            ++n;
        }
    }
    // The whole name must be consumed, so "AB" does not match "ABC".
    return n == name.size();
}

#ifndef ORVENNA_ARCHIVE_MAX_ENTRY_MIB
#define ORVENNA_ARCHIVE_MAX_ENTRY_MIB 256
#endif

// 256 MiB by default: 256 << 20 is 268435456 bytes.
uint64_t DxaMaxDecodedSize() { return uint64_t{ORVENNA_ARCHIVE_MAX_ENTRY_MIB} << 20; }

std::string DxaEntryRefusal(const DxaEntry& entry) {
    // Stored files are read piece by piece and are never refused.
    if (!entry.IsCompressed()) return {};
    // Both sizes count, since both are allocated whole when the file is opened.
    const uint64_t largest = std::max(entry.size, entry.compressedSize);
    if (largest <= DxaMaxDecodedSize()) return {};
    return "\"" + entry.name + "\": " + std::to_string(largest) + " bytes are above the limit of " +
           std::to_string(DxaMaxDecodedSize()) + " bytes for a compressed file";
}

std::unique_ptr<DxaEntryReader> DxaEntryReader::Open(std::shared_ptr<const DxaArchive> archive, const DxaEntry& entry,
                                                     std::string& error) {
    std::unique_ptr<DxaEntryReader> reader(new DxaEntryReader(archive, entry));
    // A stored file needs no buffer; its bytes are read in Read.
    if (!entry.IsCompressed()) return reader;
    error = DxaEntryRefusal(entry);
    if (!error.empty()) return nullptr;
    const uint64_t at = archive->DataFileOffset(entry.dataOffset);
    // Within the limit the memory may still not be there: that is this
    // file's failure, not the program's.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[entry.compressedSize]);
    reader->decoded_.reset(new (std::nothrow) uint8_t[entry.size]);
    if (!block || !reader->decoded_) {
        error = "\"" + entry.name + "\": no memory to decode its " + std::to_string(entry.size) + " bytes";
        return nullptr;
    }
    const std::span<const uint8_t> blockBytes(block.get(), entry.compressedSize);
    // ReadData adds the data start, which gives the same offset that the messages name.
    if (!archive->ReadData(entry.dataOffset, block.get(), entry.compressedSize)) {
        error = "\"" + entry.name + "\": compressed data could not be read" + At(at);
        return nullptr;
    }
    const auto header = DxaReadBlockHeader(blockBytes);
    // The block's own header must agree with the entry's size, since decoded_ holds exactly
    // entry.size bytes.
    if (!header || header->decodedSize != entry.size) {
        error = "\"" + entry.name + "\": compressed data does not hold the file's " + std::to_string(entry.size) +
                " bytes" + At(at);
        return nullptr;
    }
    // DxaDecode returns an empty text on success.
    const std::string problem = DxaDecode(blockBytes, std::span(reader->decoded_.get(), entry.size));
    if (!problem.empty()) {
        error = "\"" + entry.name + "\": " + problem + At(at);
        return nullptr;
    }
    return reader;
}

size_t DxaEntryReader::Read(void* buffer, size_t n) {
    if (endFlag_) return 0;
    // The end flag is set only by a read that starts at or past the end; a read that just reaches
    // the end leaves it clear.
    if (position_ >= Size()) {
        endFlag_ = true;
        return 0;
    }
    // Clamped to what remains: at position 90 of a 100-byte file, a request of 50 reads 10.
    n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), Size() - position_));
    auto* out = static_cast<uint8_t*>(buffer);
    if (entry_.IsCompressed()) {
        if (n > 0) std::memcpy(out, decoded_.get() + position_, n);
    } else if (!archive_->ReadData(entry_.dataOffset + static_cast<uint64_t>(position_), out, n)) {
        // A failed source read returns 0 and leaves the position and the end flag unchanged.
        return 0;
    }
    position_ += static_cast<int64_t>(n);
    endFlag_ = false;
    return n;
}

void DxaEntryReader::Seek(int64_t position) {
    // Seeking past either end lands on it: -5 gives 0, and 120 on a 100-byte file gives 100.
    position_ = std::clamp<int64_t>(position, 0, Size());
    endFlag_ = false;
}
