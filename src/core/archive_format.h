// The data archive format's byte-level pieces: the scrambling key, name
// search keys and the compression codec. Shared by the reader and by the
// packer that builds the archives, so both always agree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr uint16_t kDxaMagic = 0x5844;  // "DX"
constexpr uint16_t kDxaMaxVersion = 4;
constexpr uint32_t kDxaNotCompressed = 0xFFFFFFFF;
constexpr uint32_t kDxaNoParent = 0xFFFFFFFF;
constexpr uint32_t kDxaDirectoryAttribute = 0x10;
constexpr uint32_t kDxaFileAttribute = 0x20;
constexpr size_t kDxaDirectoryRecordSize = 16;
constexpr size_t kDxaBlockHeaderSize = 9;

inline size_t DxaHeaderSize(uint16_t version) { return version >= 4 ? 28 : 24; }
inline size_t DxaEntrySize(uint16_t version) { return version >= 2 ? 44 : 40; }

using DxaKey = std::array<uint8_t, 12>;

// The key derived from a key string; with none (or an empty one) the key
// comes from a fixed filler instead.
DxaKey DxaMakeKey(const std::optional<std::string>& keyString);
// The key tried when an archive does not open with the derived one.
const DxaKey& DxaDefaultKey();
// Scrambling is its own inverse and depends only on the absolute file offset
// of each byte, so any stretch of an archive can be (un)scrambled alone.
void DxaScramble(std::span<uint8_t> bytes, uint64_t fileOffset, const DxaKey& key);

// Which bytes begin a two-byte character in an archive's names. Code page
// 65001 is UTF-8, whose sequences hold no ASCII byte, so no byte of it needs
// to be skipped as a lead byte.
enum class DxaCharSet { None, ShiftJis, Korean, ChineseTraditional, ChineseSimplified, Utf8 };
DxaCharSet DxaCharSetOf(uint16_t version, uint32_t codePage);
bool DxaIsLeadByte(DxaCharSet charSet, uint8_t byte);

// The search key of one name or path element.
struct DxaSearchKey {
    std::vector<uint8_t> bytes;  // upper-cased, zero-padded to 4 * words
    uint16_t parity = 0;
    size_t consumed = 0;  // bytes of the element read, up to (not past) its separator
    uint16_t words() const { return static_cast<uint16_t>(bytes.size() / 4); }
};
DxaSearchKey DxaNormalizeName(std::string_view element, DxaCharSet charSet);

// Compressed blocks. The decoder trusts nothing in the block: the decoded
// size must equal expectedSize, every match must stay inside what has been
// written, and the code stream must fill the output exactly.
struct DxaBlockHeader {
    uint32_t decodedSize = 0;
    uint32_t blockSize = 0;
    uint8_t escape = 0;
};
std::optional<DxaBlockHeader> DxaReadBlockHeader(std::span<const uint8_t> block);
// Returns an empty text on success, else what is wrong and where in the block.
// Decodes into a buffer the caller sized to the decoded size, so that the
// caller decides how that memory is found.
std::string DxaDecode(std::span<const uint8_t> block, std::span<uint8_t> out);
std::vector<uint8_t> DxaEncode(std::span<const uint8_t> input);

// Little-endian fields, read from a span whose length the caller has checked.
inline uint16_t DxaU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t DxaU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline uint64_t DxaU64(const uint8_t* p) { return DxaU32(p) | static_cast<uint64_t>(DxaU32(p + 4)) << 32; }
