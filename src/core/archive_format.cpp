/*
 * Implements the archive format's byte-level operations, shared by the reader and the packer. It
 * derives the 12-byte scrambling key from an optional key string and XOR-scrambles bytes by their
 * absolute file offset. It maps a code page to a character set and builds upper-cased, zero-padded
 * search keys for names. It also holds the escape-byte LZ codec for compressed blocks. DxaEncode
 * picks the rarest byte as the escape, emits literals and escape-prefixed match tokens, then fills
 * the 9-byte header; DxaDecode checks that header through BlockHeaderProblem before replaying the
 * tokens into a buffer the caller sized.
 */
#include "core/archive_format.h"

#include <algorithm>
#include <limits>

namespace {

// Our own key transformation, filler and default key. Any fixed choice
// works as long as the packer and the reader share it, which they do by
// both living on this file.
constexpr DxaKey kTransformXor = {0x5A, 0xC3, 0x17, 0x8E, 0x29, 0xF0, 0x64, 0xB1, 0x3D, 0x92, 0x4F, 0xE6};
constexpr DxaKey kFiller = {0x4F, 0x72, 0x76, 0x65, 0x6E, 0x6E, 0x61, 0x2D, 0x64, 0x61, 0x74, 0x61};
constexpr DxaKey kDefaultKey = {0xA7, 0x1C, 0x5E, 0xD3, 0x08, 0x96, 0xE1, 0x4B, 0x72, 0x3F, 0xC8, 0x05};

// Meant for n from 1 to 7 (3 and 5 here). The shift happens in int, so the bits pushed past bit 7
// are dropped only by the final cast.
uint8_t RotateLeft(uint8_t b, int n) { return static_cast<uint8_t>(b << n | b >> (8 - n)); }
uint8_t SwapNibbles(uint8_t b) { return static_cast<uint8_t>(b << 4 | b >> 4); }

// Picks one of four invertible byte transforms by the position modulo 4, then XORs with the same
// position of kTransformXor. Since every step is invertible, distinct inputs at a position give
// distinct outputs. i must stay below 12, the size of kTransformXor.
uint8_t TransformKeyByte(uint8_t b, size_t i) {
    switch (i % 4) {
        case 0: b = static_cast<uint8_t>(~b); break;
        case 1: b = RotateLeft(b, 3); break;
        case 2: b = SwapNibbles(b); break;
        default: b = RotateLeft(static_cast<uint8_t>(~b), 5); break;
    }
    return b ^ kTransformXor[i];
}

// Matches reach at most this far back and run at most this long.
constexpr size_t kMaxDistance = 16777215;
// Length minus 4 has 13 bits, five in the code byte and eight in the extension byte, so the
// longest match is 8191 + 4.
constexpr size_t kMaxLength = 8195;
// Stored lengths are offset by this, so a stored 0 means a 4-byte match.
constexpr size_t kMinLength = 4;
// Matches with an extension byte are the densest token: four code bytes for
// kMaxLength output bytes. No honest block expands further than this.
constexpr uint64_t kMaxExpansion = kMaxLength / 4 + 1;
// How many earlier occurrences of a three-byte prefix the encoder examines.
constexpr int kMaxCandidates = 64;

// One less than the number of bytes the distance takes, as kept in a match code's low two bits;
// e.g. 300 gives 1, which means two bytes.
int DistanceSizeCode(size_t distance) { return distance < 256 ? 0 : distance < 65536 ? 1 : 2; }

// Hashes the three bytes at p into a 16-bit index for the encoder's head table: their 24-bit
// little-endian value is multiplied by a fixed odd constant and the top 16 bits of the 32-bit
// product kept. The caller must have three bytes left at p.
uint32_t PrefixHash(const uint8_t* p) {
    const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
    return (v * 2654435761u) >> 16;
}

// Overwrites four existing bytes little-endian; the vector is not grown, so the slot at 'at' must
// already exist.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Offsets are counted from the start of the block, header included.
std::string AtByte(const std::string& what, size_t at) { return what + " at byte " + std::to_string(at) + " of the block"; }

}  // namespace

// The key string repeats to fill 12 bytes ("ab" gives a, b, a, b, ...); only the first 12 bytes of
// a longer one count. Both the filler and a string key then pass through TransformKeyByte.
DxaKey DxaMakeKey(const std::optional<std::string>& keyString) {
    DxaKey key = kFiller;
    if (keyString && !keyString->empty()) {
        for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>((*keyString)[i % keyString->size()]);
    }
    for (size_t i = 0; i < key.size(); ++i) key[i] = TransformKeyByte(key[i], i);
    return key;
}

const DxaKey& DxaDefaultKey() { return kDefaultKey; }

// The starting key index is the offset modulo 12, so a span at file offset 25 starts with key[1].
// XOR makes a second pass restore the bytes.
void DxaScramble(std::span<uint8_t> bytes, uint64_t fileOffset, const DxaKey& key) {
    size_t k = static_cast<size_t>(fileOffset % key.size());
    for (uint8_t& b : bytes) {
        b ^= key[k];
        if (++k == key.size()) k = 0;
    }
}

// Versions below 4 always give None, as does any code page not listed; DxaIsLeadByte reads None
// like Shift-JIS.
DxaCharSet DxaCharSetOf(uint16_t version, uint32_t codePage) {
    if (version < 4) return DxaCharSet::None;
    switch (codePage) {
        case 932: return DxaCharSet::ShiftJis;
        case 949: return DxaCharSet::Korean;
        case 950: return DxaCharSet::ChineseTraditional;
        case 936: return DxaCharSet::ChineseSimplified;
        case 65001: return DxaCharSet::Utf8;
        default: return DxaCharSet::None;
    }
}

bool DxaIsLeadByte(DxaCharSet charSet, uint8_t byte) {
    switch (charSet) {
        case DxaCharSet::Korean:
        case DxaCharSet::ChineseTraditional:
        // For these code pages any byte with the high bit set starts a two-byte character.
        case DxaCharSet::ChineseSimplified: return byte >= 0x80;
        case DxaCharSet::Utf8: return false;
        default:  // an unknown code page reads as Shift-JIS
            return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    }
}

// Reads up to the first separator. A lead byte and its trail byte are copied as they are, so a
// trail byte that equals a separator or a lowercase letter is neither split on nor upper-cased.
// Only ASCII letters change case.
DxaSearchKey DxaNormalizeName(std::string_view element, DxaCharSet charSet) {
    DxaSearchKey key;
    size_t i = 0;
    while (i < element.size() && element[i] != '\\' && element[i] != '/') {
        const auto b = static_cast<uint8_t>(element[i]);
        // A lead byte that is the element's last byte is taken as a single byte.
        if (DxaIsLeadByte(charSet, b) && i + 1 < element.size()) {
            key.bytes.push_back(b);
            key.bytes.push_back(static_cast<uint8_t>(element[i + 1]));
            i += 2;
        } else {
            key.bytes.push_back(b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 'a' + 'A') : b);
            ++i;
        }
    }
    key.consumed = i;
    // The parity is the 16-bit wrapping sum of the bytes before padding, so the padding zeros
    // leave it unchanged.
    for (uint8_t b : key.bytes) key.parity = static_cast<uint16_t>(key.parity + b);
    // Pads to the next multiple of 4 strictly above the length, so at least one zero always
    // follows: 3 bytes become 4, 4 become 8, and an empty name becomes four zeros.
    key.bytes.resize((key.bytes.size() + 4) / 4 * 4, 0);
    return key;
}

std::optional<DxaBlockHeader> DxaReadBlockHeader(std::span<const uint8_t> block) {
    if (block.size() < kDxaBlockHeaderSize) return std::nullopt;
    // The decoded size, the block size (header included) and the escape byte lie at offsets 0, 4
    // and 8.
    return DxaBlockHeader{DxaU32(block.data()), DxaU32(block.data() + 4), block[8]};
}

namespace {

// What is wrong with a block's header, or an empty text.
std::string BlockHeaderProblem(std::span<const uint8_t> block, const std::optional<DxaBlockHeader>& header) {
    if (!header) return "compressed block shorter than its header";
    if (header->blockSize < kDxaBlockHeaderSize || header->blockSize > block.size()) {
        return "compressed block size " + std::to_string(header->blockSize) + " does not fit its " +
               std::to_string(block.size()) + " bytes";
    }
    // Caps the claimed size by the densest token, about 2049 output bytes per code byte: 100 code
    // bytes may claim at most 204900. The product is computed in 64 bits.
    if (header->decodedSize > (header->blockSize - kDxaBlockHeaderSize) * kMaxExpansion) {
        return "decoded size " + std::to_string(header->decodedSize) + " is beyond what the block can hold";
    }
    return {};
}

}  // namespace

std::string DxaDecode(std::span<const uint8_t> block, std::span<uint8_t> out) {
    const auto header = DxaReadBlockHeader(block);
    const std::string problem = BlockHeaderProblem(block, header);
    if (!problem.empty()) return problem;
    if (header->decodedSize != out.size()) {
        return "decoded size " + std::to_string(header->decodedSize) + " is not the expected " +
               std::to_string(out.size());
    }
    const size_t end = header->blockSize;
    const uint8_t escape = header->escape;
    size_t in = kDxaBlockHeaderSize, o = 0;
    while (in < end) {
        const size_t token = in;
        const uint8_t b = block[in++];
        // Any byte but the escape is a literal. An escape followed by a second escape is a literal
        // escape, and the second copy is skipped.
        if (b != escape || (in < end && block[in] == escape)) {
            if (b == escape) ++in;
            if (o >= out.size()) return AtByte("literal past the decoded size", token);
            out[o++] = b;
            continue;
        }
        if (in >= end) return AtByte("escape byte at the end", token);
        const uint8_t c = block[in++];
        // The encoder raises codes at or above the escape by one, so no code byte equals the
        // escape, which would read as a literal. With escape 5, code byte 6 means code 5.
        const unsigned code = c > escape ? c - 1u : c;
        // Bits 3-7 hold the low five bits of length minus 4, bit 2 flags an extension byte holding
        // the next eight bits, and bits 0-1 hold the distance byte count minus one.
        size_t length = code >> 3;
        if (code & 4) {
            if (in >= end) return AtByte("match cut short", token);
            // E.g. length 100: 96 splits into 0 in the code bits and 3 in the extension byte, and
            // 3 << 5 + 4 gives 100.
            length |= static_cast<size_t>(block[in++]) << 5;
        }
        length += kMinLength;
        const unsigned distanceBytes = (code & 3) + 1;
        if (distanceBytes > 3) return AtByte("unknown distance size", token);
        if (end - in < distanceBytes) return AtByte("match cut short", token);
        // Distances are stored minus one, so a stored 0 copies the byte just written.
        size_t distance = 1;
        for (unsigned i = 0; i < distanceBytes; ++i) distance += static_cast<size_t>(block[in++]) << (8 * i);
        if (distance > o) return AtByte("match reaching before the start", token);
        if (length > out.size() - o) return AtByte("match past the decoded size", token);
        // Copies byte by byte so a match may overlap its own output: distance 1 with length 5
        // repeats the last byte five times.
        for (size_t i = 0; i < length; ++i, ++o) out[o] = out[o - distance];
    }
    // A stream that ends early leaves the output short and fails here.
    if (o != out.size()) {
        return "block decodes to " + std::to_string(o) + " bytes, not " + std::to_string(out.size());
    }
    return {};
}

std::vector<uint8_t> DxaEncode(std::span<const uint8_t> input) {
    const size_t n = input.size();
    std::array<size_t, 256> counts{};
    for (uint8_t b : input) ++counts[b];
    uint8_t escape = 0;
    // The least frequent byte becomes the escape, and `<=` makes the highest value win ties; for
    // empty input every count is 0, so the escape is 255.
    for (int v = 0; v < 256; ++v) {
        if (counts[v] <= counts[escape]) escape = static_cast<uint8_t>(v);
    }

    std::vector<uint8_t> out(kDxaBlockHeaderSize);
    // head holds the latest position for each 16-bit hash, and previous links each position to the
    // earlier one with the same hash, giving newest-first candidate chains.
    std::vector<int64_t> head(1 << 16, -1);
    std::vector<int64_t> previous(n, -1);
    auto remember = [&](size_t pos) {
        // The last two positions have no three-byte prefix and are never chained.
        if (pos + 3 > n) return;
        const uint32_t h = PrefixHash(&input[pos]);
        previous[pos] = head[h];
        head[h] = static_cast<int64_t>(pos);
    };

    size_t pos = 0;
    while (pos < n) {
        size_t bestLength = 0, bestDistance = 0;
        long bestGain = std::numeric_limits<long>::min();
        // Matches are sought only with five or more bytes left; the tail goes out as literals.
        if (n - pos >= 5) {
            const size_t limit = std::min(kMaxLength, n - pos);
            int tries = 0;
            for (int64_t cand = head[PrefixHash(&input[pos])]; cand >= 0 && tries < kMaxCandidates;
                 cand = previous[cand], ++tries) {
                const size_t from = static_cast<size_t>(cand);
                const size_t distance = pos - from;
                // Candidates come newest first, so once one is too far, every later one is too.
                if (distance > kMaxDistance) break;
                size_t length = 0;
                while (length < limit && input[from + length] == input[pos + length]) ++length;
                if (length < kMinLength) continue;
                // The bytes saved over literals: the length less the escape, code and distance
                // bytes and any extension byte. E.g. length 10 at distance 300 gives 10 - 3 - 1 =
                // 6.
                const long gain = static_cast<long>(length) - 3 - DistanceSizeCode(distance) - (length >= 36 ? 1 : 0);
                // Strict `>` keeps the nearest of equally good candidates.
                if (gain > bestGain) {
                    bestGain = gain;
                    bestLength = length;
                    bestDistance = distance;
                }
            }
        }
        if (bestLength == 0) {
            out.push_back(input[pos]);
            // A literal equal to the escape is doubled, so the decoder reads it as data.
            if (input[pos] == escape) out.push_back(escape);
            remember(pos);
            ++pos;
            continue;
        }
        const int sizeCode = DistanceSizeCode(bestDistance);
        // E.g. length 100 at distance 300: 0 << 3 | 4 | 1 gives code 5, stored as 6 when the
        // escape is 5 or below.
        unsigned code = ((bestLength - kMinLength) & 31) << 3 | (bestLength >= 36 ? 4 : 0) | sizeCode;
        if (code >= escape) ++code;
        out.push_back(escape);
        out.push_back(static_cast<uint8_t>(code));
        if (bestLength >= 36) out.push_back(static_cast<uint8_t>((bestLength - kMinLength) >> 5));
        const size_t stored = bestDistance - 1;
        for (int i = 0; i <= sizeCode; ++i) out.push_back(static_cast<uint8_t>(stored >> (8 * i)));
        // Every covered position is chained as well, so later matches can start inside this one.
        for (size_t i = 0; i < bestLength; ++i) remember(pos + i);
        pos += bestLength;
    }
    // The 9-byte slot reserved at the start is filled last, once the block size, which counts the
    // header, is known.
    PutU32(out, 0, static_cast<uint32_t>(n));
    PutU32(out, 4, static_cast<uint32_t>(out.size()));
    out[8] = escape;
    return out;
}
