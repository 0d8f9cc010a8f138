/*
 * Checks the archive format helpers: key making, offset-dependent scrambling, the name
 * normalization that builds search keys, the character-set choice, and the block decoder and
 * encoder. Blocks are built by hand from a 9-byte header and raw code bytes, so that single tokens
 * and each kind of corruption reach the decoder directly. The encoder is checked by round trips
 * through the same decoder, and by the exact escape byte and code it picks for small inputs.
 */
#include "core/archive_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

namespace {

// Lets byte tables be written as int literals, each narrowed to uint8_t.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// A compressed block from hand-written code bytes.
std::vector<uint8_t> Block(uint32_t decodedSize, uint8_t escape, const std::vector<uint8_t>& code) {
    // The header is 9 bytes: the decoded size and the whole block size, each 4 bytes
    // little-endian, then the escape byte. Two code bytes therefore give a block size of 11.
    const uint32_t total = static_cast<uint32_t>(9 + code.size());
    std::vector<uint8_t> block(total);
    for (int i = 0; i < 4; ++i) {
        block[i] = static_cast<uint8_t>(decodedSize >> (8 * i));
        block[4 + i] = static_cast<uint8_t>(total >> (8 * i));
    }
    block[8] = escape;
    std::copy(code.begin(), code.end(), block.begin() + 9);
    return block;
}

// Decodes as the archive reader does, into a buffer of the decoded size; a
// size no test block could hold is not allocated, and the decoder refuses it.
std::string Decode(const std::vector<uint8_t>& block, std::vector<uint8_t>& out) {
    const auto header = DxaReadBlockHeader(block);
    // A missing header or a size over 1 MiB gets an empty buffer, so a corrupt size such as
    // 0xFFFFFFF0 causes no huge allocation; the decoder must still report an error then.
    out.assign(header && header->decodedSize <= (1u << 20) ? header->decodedSize : 0, 0);
    return DxaDecode(block, std::span<uint8_t>(out));
}

std::vector<uint8_t> Decoded(const std::vector<uint8_t>& block) {
    std::vector<uint8_t> out;
    const std::string error = Decode(block, out);
    // An error fails the test, but the output is still returned, so the comparison that follows
    // shows what was decoded.
    EXPECT_EQ(error, "");
    return out;
}

TEST(ArchiveKey, DependsOnTheKeyStringRepeatedAndCutAtTwelve) {
    // Keys from strings that differ in one character must differ.
    EXPECT_NE(DxaMakeKey(std::string("tivo@W58")), DxaMakeKey(std::string("tivo@W59")));
    // A short key string is repeated up to 12 bytes, so "ab" must key like "abababababab".
    EXPECT_EQ(DxaMakeKey(std::string("ab")), DxaMakeKey(std::string("abababababab")));
    // Characters past the twelfth do not change the key.
    EXPECT_EQ(DxaMakeKey(std::string("0123456789AB")), DxaMakeKey(std::string("0123456789ABCDEF")));
    // An empty key string is no key string: the filler's key, never a division by zero.
    EXPECT_EQ(DxaMakeKey(std::string()), DxaMakeKey(std::nullopt));
    EXPECT_NE(DxaMakeKey(std::nullopt), DxaDefaultKey());
}

// Scrambling depends on each byte's absolute offset. The 24-byte piece scrambled from offset 37
// must equal bytes 37..60 of the whole scrambled from 0. Scrambling a second time restores the
// data, so piece[0] is again 37*7 mod 256 = 3.
TEST(ArchiveKey, ScramblingAStretchAloneMatchesScramblingTheWhole) {
    const DxaKey key = DxaMakeKey(std::string("tivo@W58"));
    std::vector<uint8_t> whole(100);
    for (size_t i = 0; i < whole.size(); ++i) whole[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> piece(whole.begin() + 37, whole.begin() + 61);
    DxaScramble(whole, 0, key);
    DxaScramble(piece, 37, key);
    EXPECT_TRUE(std::equal(piece.begin(), piece.end(), whole.begin() + 37));
    DxaScramble(piece, 37, key);
    EXPECT_EQ(piece[0], 37 * 7 % 256);
}

TEST(ArchiveNames, SearchKeys) {
    struct Case {
        std::string name;
        DxaCharSet charSet;
        std::vector<uint8_t> key;
        size_t consumed;
    };
    // Each expected key holds the name up to the first slash or backslash, upper-cased outside
    // double-byte pairs, with a terminating zero, padded with zeros to a multiple of 4. So "abcd"
    // takes 8 bytes, because its zero starts a second word. consumed counts the name bytes used,
    // not counting the separator, and '.' is kept.
    const Case cases[] = {
        {"abc", DxaCharSet::None, Bytes({'A', 'B', 'C', 0}), 3},
        {"abcd", DxaCharSet::None, Bytes({'A', 'B', 'C', 'D', 0, 0, 0, 0}), 4},
        {"", DxaCharSet::None, Bytes({0, 0, 0, 0}), 0},
        {"a.b/c", DxaCharSet::None, Bytes({'A', '.', 'B', 0}), 3},
        {"ab\\c", DxaCharSet::None, Bytes({'A', 'B', 0, 0}), 2},
        // A high byte that begins no pair is copied as it is.
        {"\xA4z", DxaCharSet::None, Bytes({0xA4, 'Z', 0, 0}), 2},
        // In a Korean archive 0xA4 begins a pair, whose second byte is left alone.
        {"\xA4z", DxaCharSet::Korean, Bytes({0xA4, 'z', 0, 0}), 2},
        // A Shift-JIS pair whose second byte is a backslash is one character.
        {"\x95\\x/y", DxaCharSet::ShiftJis, Bytes({0x95, '\\', 'X', 0}), 3},
        {"\x95\\x/y", DxaCharSet::None, Bytes({0x95, '\\', 'X', 0}), 3},
    };
    for (const Case& c : cases) {
        const DxaSearchKey key = DxaNormalizeName(c.name, c.charSet);
        EXPECT_EQ(key.bytes, c.key) << c.name;
        EXPECT_EQ(key.consumed, c.consumed) << c.name;
        // The expected parity is the 16-bit sum of every key byte, padding included.
        uint16_t parity = 0;
        for (uint8_t b : c.key) parity = static_cast<uint16_t>(parity + b);
        EXPECT_EQ(key.parity, parity) << c.name;
    }
    // words() counts 4-byte units: 8 bytes give 2, 4 give 1.
    EXPECT_EQ(DxaNormalizeName("abcd", DxaCharSet::None).words(), 2);
    EXPECT_EQ(DxaNormalizeName("abc", DxaCharSet::None).words(), 1);
    // Case is folded, so both spellings must give identical bytes.
    EXPECT_EQ(DxaNormalizeName("Stage1.TX", DxaCharSet::None).bytes, DxaNormalizeName("STAGE1.tx", DxaCharSet::None).bytes);
}

// Korean applies only from version 4 with code page 949. Under None, 0x81 still begins a pair,
// while 0xA4 begins one only under Korean. UTF-8 marks no lead bytes.
TEST(ArchiveNames, CharacterSetsByVersionAndCodePage) {
    EXPECT_EQ(DxaCharSetOf(4, 949), DxaCharSet::Korean);
    EXPECT_EQ(DxaCharSetOf(3, 949), DxaCharSet::None);
    EXPECT_EQ(DxaCharSetOf(4, 1252), DxaCharSet::None);
    EXPECT_EQ(DxaCharSetOf(4, 65001), DxaCharSet::Utf8);
    EXPECT_FALSE(DxaIsLeadByte(DxaCharSet::Utf8, 0xE3));
    EXPECT_TRUE(DxaIsLeadByte(DxaCharSet::Korean, 0xA4));
    EXPECT_FALSE(DxaIsLeadByte(DxaCharSet::None, 0xA4));
    EXPECT_FALSE(DxaIsLeadByte(DxaCharSet::ShiftJis, 0xA4));
    EXPECT_TRUE(DxaIsLeadByte(DxaCharSet::None, 0x81));
    EXPECT_TRUE(DxaIsLeadByte(DxaCharSet::ShiftJis, 0xFC));
    EXPECT_FALSE(DxaIsLeadByte(DxaCharSet::ShiftJis, 0xFD));
}

TEST(ArchiveDecode, HandWrittenTokens) {
    const uint8_t e = 0x40;
    // The escape byte written twice decodes as one literal escape byte.
    EXPECT_EQ(Decoded(Block(1, e, {e, e})), Bytes({e}));
    // 'A', then a match of length 10 at distance 1: code (10-4)<<3, distance byte 0.
    EXPECT_EQ(Decoded(Block(11, e, {'A', e, 6 << 3, 0})), std::vector<uint8_t>(11, 'A'));
    // Code byte E+1 stands for code E (0x40: length 8+4, one distance byte).
    EXPECT_EQ(Decoded(Block(13, e, {'B', e, e + 1, 0})), std::vector<uint8_t>(13, 'B'));
    // Two-byte distance 0x0102+1 and an extension byte: length ((1<<5)|0)+4 = 36.
    std::vector<uint8_t> code(0x103 + 5, 'x');
    // A distinct first byte shows where the match copied from.
    code[0] = 'y';
    // The distance 0x103 reaches back from output offset 0x103 to offset 0, where the 'y' is.
    const uint8_t match[] = {e, 0 << 3 | 4 | 1, 1, 0x02, 0x01};
    std::copy(std::begin(match), std::end(match), code.begin() + 0x103);
    const auto out = Decoded(Block(0x103 + 36, e, code));
    ASSERT_EQ(out.size(), 0x103u + 36);
    // The copy starts at offset 0, so it begins with the 'y' and continues with the 'x's that
    // follow it.
    EXPECT_EQ(out[0x103], 'y');
    EXPECT_EQ(out[0x104], 'x');
}

TEST(ArchiveDecode, CorruptBlocksAreRefused) {
    const uint8_t e = 0x40;
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
    };
    // Each case breaks one rule. "distance before the start" asks for distance 2 after only one
    // output byte, and "match past the output" wants 10 bytes where 4 remain. Code 3 names no
    // distance size, and code 4 promises an extension byte that never comes. The absurd size gets
    // no buffer from Decode, but it must still be refused.
    std::vector<Case> cases = {
        {"shorter than a header", Bytes({1, 0, 0, 0, 9})},
        {"escape at the end", Block(1, e, {e})},
        {"distance before the start", Block(5, e, {'A', e, 0, 1})},
        {"match past the output", Block(5, e, {'A', e, 6 << 3, 0})},
        {"unknown distance size", Block(9, e, {'A', e, 3, 0, 0, 0, 0})},
        {"distance cut short", Block(9, e, {'A', e, 2, 0})},
        {"extension cut short", Block(40, e, {'A', e, 4})},
        {"literal past the output", Block(1, e, {'A', 'B'})},
        {"output not filled", Block(3, e, {'A'})},
        {"absurd decoded size", Block(0xFFFFFFF0u, e, {'A'})},
    };
    // These blocks have 10 bytes. The size field's low byte is overwritten with 50, more than
    // exist, or with 3, less than the 9-byte header.
    auto oversized = Block(1, e, {'A'});
    oversized[4] = 50;  // claims more bytes than there are
    cases.push_back({"block size beyond its bytes", oversized});
    auto undersized = Block(1, e, {'A'});
    undersized[4] = 3;
    cases.push_back({"block size below its header", undersized});
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_NE(Decode(c.block, out), "") << c.what;
    }
}

TEST(ArchiveEncode, RoundTrips) {
    std::mt19937 rng(7);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> inputs;
    // Empty input must round-trip too, to a header-only block.
    inputs.push_back({"empty", {}});
    inputs.push_back({"four bytes", Bytes({1, 2, 3, 4})});
    std::vector<uint8_t> random(20000);
    for (auto& b : random) b = static_cast<uint8_t>(rng());
    inputs.push_back({"random", random});
    inputs.push_back({"long run", std::vector<uint8_t>(30000, 'z')});
    std::vector<uint8_t> all;
    for (int round = 0; round < 40; ++round) {
        for (int v = 0; v < 256; ++v) all.push_back(static_cast<uint8_t>(v));
    }
    inputs.push_back({"every byte value, repeated", all});
    // A phrase repeated at distances that need one, two and three bytes.
    std::vector<uint8_t> far(70000);
    for (auto& b : far) b = static_cast<uint8_t>(rng());
    const std::vector<uint8_t> phrase = Bytes({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 9, 8});
    // The 12-byte phrase is placed at 100, 200, 1200 and 68000. The gaps of 100, 1000 and 66800
    // between copies need one, two and three distance bytes.
    for (size_t at : {100u, 200u, 1200u, 68000u}) std::copy(phrase.begin(), phrase.end(), far.begin() + at);
    inputs.push_back({"far repeats", far});
    for (const auto& [what, input] : inputs) {
        const std::vector<uint8_t> block = DxaEncode(input);
        const auto header = DxaReadBlockHeader(block);
        ASSERT_TRUE(header) << what;
        // The header must record the input length and the block's own length.
        EXPECT_EQ(header->decodedSize, input.size()) << what;
        EXPECT_EQ(header->blockSize, block.size()) << what;
        std::vector<uint8_t> out;
        EXPECT_EQ(Decode(block, out), "") << what;
        EXPECT_EQ(out, input) << what;
    }
    // 30000 equal bytes must shrink below 100 bytes, which is possible only if the run becomes
    // overlapping matches rather than literals.
    EXPECT_LT(DxaEncode(std::vector<uint8_t>(30000, 'z')).size(), 100u);
}

TEST(ArchiveEncode, EscapeIsTheLeastFrequentByteHighestOnTies) {
    std::vector<uint8_t> input;
    // 0x33 and 0x90 appear once each and every other value twice. The tie goes to the higher
    // value, 0x90, which is read at header offset 8.
    for (int v = 0; v < 256; ++v) input.insert(input.end(), v == 0x33 || v == 0x90 ? 1 : 2, static_cast<uint8_t>(v));
    EXPECT_EQ(DxaEncode(input)[8], 0x90);
    // Absent bytes are the least frequent of all.
    EXPECT_EQ(DxaEncode(Bytes({1, 2, 3}))[8], 0xFF);
}

TEST(ArchiveEncode, MatchesAreTakenAtTheirGreatestGain) {
    // "abcdefgh" twice: one literal run and one match of length 8 at distance 8:
    // E, code ((8-4)<<3 | 0) adjusted past E, distance byte 7.
    const std::vector<uint8_t> input = Bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
    const std::vector<uint8_t> block = DxaEncode(input);
    const uint8_t e = block[8];
    std::vector<uint8_t> expected(input.begin(), input.begin() + 8);
    // The length 8 is stored as 8 minus 4, above the three flag bits, with one distance byte; the
    // distance 8 is stored as 7.
    const uint8_t code = 4 << 3;
    // Codes at or above the escape are written one higher, since E directly after E already means
    // a literal escape.
    expected.insert(expected.end(), {e, static_cast<uint8_t>(code >= e ? code + 1 : code), 7});
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 9, block.end()), expected);
}

}  // namespace
