/*
 * Tests the archive reader end to end: each test builds an archive in memory with DxaWriter, opens
 * it through OpenedMemoryArchive with a key string, and reads entries back with DxaEntryReader.
 * The cases cover versions 0 to 4 with each compression mode, the three kinds of key a writer can
 * use, path lookup and wildcard listing rules, the reader's end flag and seek clamping, and the
 * refusal of corrupt or truncated images. Fixture keeps the unscrambled bytes of one small
 * archive, so a test can patch a single header or table field at a known offset and scramble the
 * bytes again before opening them.
 */
#include "core/archive_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "core/archive_writer.h"
#include "support/opened_memory_archive.h"

namespace {

// Keyed writers and the readers both get this key string, so a keyed image only opens when the
// same string is passed.
const std::optional<std::string> kKey = std::string("tivo@W58");

// Copies the string's bytes without a terminator, so Text("") is an empty vector.
std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Reads a whole entry in chunks of the given size, stopping at the first read that returns 0. It
// returns nullopt when the path finds no entry or the reader will not open, which keeps "no such
// file" apart from a file with empty contents.
std::optional<std::vector<uint8_t>> ReadEntry(const OpenedMemoryArchive& archive, const std::string& path,
                                              size_t chunk = 4096) {
    const DxaEntry* entry = archive->DxaFindEntry(path);
    if (!entry) return std::nullopt;
    std::string error;
    auto reader = DxaEntryReader::Open(archive.archive(), *entry, error);
    if (!reader) return std::nullopt;
    // buffer holds one chunk; out grows by only the bytes each read reports, so a short last read
    // adds no stale bytes.
    std::vector<uint8_t> out, buffer(chunk);
    while (size_t got = reader->Read(buffer.data(), buffer.size())) out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    return out;
}

// A failed find (nullopt) and a find with no matches both give an empty list here; tests that need
// the difference check the optional directly.
std::vector<std::string> Names(const std::optional<std::vector<DxaFound>>& found) {
    std::vector<std::string> names;
    for (const DxaFound& f : found.value_or(std::vector<DxaFound>{})) names.push_back(f.name);
    return names;
}

// Writes every version from 0 to 4 with each compression mode: an empty file, repetitive text,
// random bytes and an empty folder. Each file is read back in one large chunk and again 7 bytes at
// a time.
TEST(ArchiveReader, RoundTripsEveryVersionAndCompression) {
    // A fixed seed keeps the random bytes the same on every run; they hardly compress, while the
    // text repeats only 97 distinct lines.
    std::mt19937 rng(3);
    std::vector<uint8_t> noise(100000), text;
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    for (int i = 0; i < 20000; ++i) {
        // Each line mixes ASCII with multibyte UTF-8 and ends in CRLF, so the bytes are not plain
        // ASCII.
        const auto line = Text("line " + std::to_string(i % 97) + ", 弾幕\r\n");
        text.insert(text.end(), line.begin(), line.end());
    }
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"top.txt", Text("hello")}, {"empty.txt", {}}, {"a/big.txt", text}, {"a/b/c/Deep.bin", noise}};
    for (uint16_t version = 0; version <= 4; ++version) {
        for (DxaCompression compression : {DxaCompression::Never, DxaCompression::Auto, DxaCompression::Always}) {
            DxaWriter writer(version);
            writer.UseKeyString(kKey);
            for (const auto& [path, contents] : files) writer.AddFile(path, contents, compression);
            writer.AddDirectory("a/none");
            const OpenedMemoryArchive archive(writer.Build(), kKey);
            ASSERT_TRUE(archive) << archive.error();
            EXPECT_EQ(archive->version(), version);
            for (const auto& [path, contents] : files) {
                const std::string where = path + " v" + std::to_string(version) + " c" + std::to_string(int(compression));
                EXPECT_EQ(ReadEntry(archive, path), contents) << where;
                // Reads of 7 bytes end in the middle of the data over and over, so the position is
                // carried correctly between calls.
                EXPECT_EQ(ReadEntry(archive, path, 7), contents) << where;
            }
            // A folder with no files still lists "." and "..".
            EXPECT_EQ(Names(archive->DxaFindFirst("a/none/*")), (std::vector<std::string>{".", ".."}));
        }
    }
}

// Four writers differ only in their key: the key string, no key string, the default key, and an
// unrelated key string.
TEST(ArchiveReader, RecognisesTheKeyTheFillerAndTheDefaultKey) {
    DxaWriter keyed;
    keyed.UseKeyString(kKey);
    keyed.AddFile("f", Text("x"));
    DxaWriter filler;
    filler.UseKeyString(std::nullopt);
    filler.AddFile("f", Text("x"));
    DxaWriter fallback;
    fallback.UseDefaultKey();
    fallback.AddFile("f", Text("x"));
    DxaWriter other;
    other.UseKeyString(std::string("another"));
    other.AddFile("f", Text("x"));

    EXPECT_TRUE(OpenedMemoryArchive(keyed.Build(), kKey));
    // Without the key string the keyed image does not open, so the reader does not guess the key.
    EXPECT_FALSE(OpenedMemoryArchive(keyed.Build(), std::nullopt));
    EXPECT_TRUE(OpenedMemoryArchive(filler.Build(), std::nullopt));
    // The default-key image opens even though the reader is given kKey, and key() reports the
    // default key that actually worked.
    const OpenedMemoryArchive viaDefault(fallback.Build(), kKey);
    ASSERT_TRUE(viaDefault);
    EXPECT_EQ(viaDefault->key(), DxaDefaultKey());
    EXPECT_EQ(ReadEntry(viaDefault, "f"), Text("x"));
    // With the wrong key string and no fallback that works, the mark cannot be read and the error
    // says "not an archive".
    const OpenedMemoryArchive otherKey(other.Build(), kKey);
    EXPECT_FALSE(otherKey);
    EXPECT_NE(otherKey.error().find("not an archive"), std::string::npos);
}

// Lookup ignores case, accepts either separator and a leading one, and finds a file only in its
// own folder, never by its bare name from the root.
TEST(ArchiveReader, LookupRules) {
    DxaWriter writer;
    writer.AddFile("A.TXT", Text("a"));
    writer.AddFile("Sub/B.bin", Text("b"));
    writer.AddFile("Sub/Inner/C.txt", Text("c"));
    const OpenedMemoryArchive archive(writer.Build(), std::nullopt);
    ASSERT_TRUE(archive);
    EXPECT_EQ(ReadEntry(archive, "a.txt"), Text("a"));
    EXPECT_EQ(ReadEntry(archive, "SUB/b.BIN"), Text("b"));
    EXPECT_EQ(ReadEntry(archive, "sub\\inner\\c.txt"), Text("c"));
    EXPECT_EQ(ReadEntry(archive, "/sub/b.bin"), Text("b"));
    EXPECT_FALSE(ReadEntry(archive, "sub"));        // a directory is no file
    EXPECT_FALSE(ReadEntry(archive, "sub/inner/"));  // neither is a path ending in a separator
    EXPECT_FALSE(ReadEntry(archive, "b.bin"));
    EXPECT_FALSE(ReadEntry(archive, "sub/none/c.txt"));
    // The descent stops at the first element that is no directory, and that
    // element is looked up as the file: what follows it is not examined.
    EXPECT_EQ(ReadEntry(archive, "sub/b.bin/anything"), Text("b"));
}

// The same bytes compare differently by version and character set: in a version 4 archive using
// code page 949, the byte after a lead byte is compared exactly, whereas version 3 folds case on
// it.
TEST(ArchiveReader, NamesFollowTheArchiveCharacterSet) {
    // The second constructor argument selects the archive's character set.
    DxaWriter korean(4, 949);
    korean.AddFile("\xA4" "a", Text("k"));
    const OpenedMemoryArchive k(korean.Build(), std::nullopt);
    ASSERT_TRUE(k);
    EXPECT_EQ(ReadEntry(k, "\xA4" "a"), Text("k"));
    EXPECT_FALSE(ReadEntry(k, "\xA4" "A"));  // the pair's second byte keeps its case

    DxaWriter v3(3);
    v3.AddFile("\xA4" "a", Text("3"));
    const OpenedMemoryArchive three(v3.Build(), std::nullopt);
    ASSERT_TRUE(three);
    EXPECT_EQ(ReadEntry(three, "\xA4" "A"), Text("3"));
    EXPECT_FALSE(ReadEntry(three, "\xA5" "A"));  // high single bytes match exactly

    DxaWriter sjis(4, 932);
    // Under 932 a pair can end in the backslash byte; that byte belongs to the folder name and is
    // not read as a separator, so both lookups below reach f.txt.
    sjis.AddFile("\x95\\/f.txt", Text("s"));  // a folder whose name ends in a pair with a backslash
    const OpenedMemoryArchive s(sjis.Build(), std::nullopt);
    ASSERT_TRUE(s);
    EXPECT_EQ(ReadEntry(s, "\x95\\/F.TXT"), Text("s"));
    EXPECT_EQ(ReadEntry(s, "\x95\\\\f.txt"), Text("s"));
}

// Listings return matches in the order of the archive's table. The root lists "." but no "..",
// while a subfolder lists both.
TEST(ArchiveReader, FindListsMatchesInTableOrder) {
    DxaWriter writer;
    writer.AddFile("STAGE1.TX", Text("1"));
    writer.AddFile("A.B.TX", Text("2"));
    writer.AddFile("x.lua", Text("3"));
    writer.AddFile("Sub/y.lua", Text("4"));
    writer.AddFile("Sub/zone.lua", Text("5"));
    const OpenedMemoryArchive archive(writer.Build(), std::nullopt);
    ASSERT_TRUE(archive);
    EXPECT_EQ(Names(archive->DxaFindFirst("*")), (std::vector<std::string>{".", "STAGE1.TX", "A.B.TX", "x.lua", "Sub"}));
    EXPECT_EQ(Names(archive->DxaFindFirst("sub/*")), (std::vector<std::string>{".", "..", "y.lua", "zone.lua"}));
    // A.B.TX is not matched: "*" stops at the first ".", and the rest, "B.TX", fails against "TX".
    EXPECT_EQ(Names(archive->DxaFindFirst("*.tx")), (std::vector<std::string>{"STAGE1.TX"}));
    EXPECT_EQ(Names(archive->DxaFindFirst("sub/*.lua")), (std::vector<std::string>{"y.lua", "zone.lua"}));
    EXPECT_EQ(Names(archive->DxaFindFirst("sub/z*")), (std::vector<std::string>{"zone.lua"}));  // "a" to "z" all
    EXPECT_EQ(Names(archive->DxaFindFirst("?.LU?")), (std::vector<std::string>{"x.lua"}));
    EXPECT_EQ(Names(archive->DxaFindFirst("x.lua?*")), (std::vector<std::string>{}));  // "?" needs a byte of its own
    // A missing folder gives nullopt rather than an empty list.
    EXPECT_FALSE(archive->DxaFindFirst("none/*"));
    // A pattern without wildcards finds the folder itself as a single directory entry.
    const auto found = archive->DxaFindFirst("Sub");
    ASSERT_TRUE(found && found->size() == 1);
    EXPECT_TRUE(found->front().directory);
    EXPECT_EQ(ReadEntry(archive, "x.lua"), Text("3"));  // a failed find leaves the archive usable
}

// A stored file is read from the archive and a compressed one from its
// decoded copy: both keep the same end flag and clamp a seek alike.
TEST(ArchiveReader, EndFlagAndSeekClamping) {
    DxaWriter writer;
    writer.AddFile("stored", Text("abcd"), DxaCompression::Never);
    writer.AddFile("packed", Text("abcd"), DxaCompression::Always);
    const OpenedMemoryArchive archive(writer.Build(), std::nullopt);
    ASSERT_TRUE(archive);
    for (const auto& [name, compressed] : {std::pair{"stored", false}, std::pair{"packed", true}}) {
        SCOPED_TRACE(name);
        const DxaEntry* entry = archive->DxaFindEntry(name);
        ASSERT_TRUE(entry && entry->IsCompressed() == compressed);
        std::string error;
        auto reader = DxaEntryReader::Open(archive.archive(), *entry, error);
        ASSERT_TRUE(reader) << error;
        char buffer[10];
        // A read that returns fewer bytes than asked for still leaves the end flag clear; only the
        // next read, which returns 0, sets it.
        EXPECT_EQ(reader->Read(buffer, 10), 4u);
        EXPECT_FALSE(reader->EndFlag());
        EXPECT_EQ(reader->Read(buffer, 10), 0u);
        EXPECT_TRUE(reader->EndFlag());
        // Seeking before the start clamps to 0 and clears the end flag; seeking past the end
        // clamps to the size, 4.
        reader->Seek(-5);
        EXPECT_EQ(reader->Tell(), 0);
        EXPECT_FALSE(reader->EndFlag());
        reader->Seek(100);
        EXPECT_EQ(reader->Tell(), 4);
        reader->Seek(2);
        EXPECT_EQ(reader->Read(buffer, 10), 2u);
        EXPECT_EQ(std::string(buffer, 2), "cd");
        // Asking for nothing, with no buffer to put it in, reads nothing and touches no memory.
        reader->Seek(0);
        EXPECT_EQ(reader->Read(nullptr, 0), 0u);
        EXPECT_EQ(reader->Tell(), 0);
    }
    // An empty source reading zero bytes at offset 0 succeeds and touches no buffer.
    DxaMemorySource none({});
    EXPECT_TRUE(none.ReadAt(0, nullptr, 0));
}

// The archive used for the corruption table: root A.TXT (stored) and SUB,
// SUB/B.BIN (compressed). Offsets below are in the unscrambled bytes.
struct Fixture {
    // Version 4 is fixed so that the header and entry offsets used below stay the same.
    DxaWriter writer{4};
    std::vector<uint8_t> plain;
    // Header fields read from the unscrambled bytes: data start at 8, tables at 12, and the file
    // and directory tables at 16 and 20, both relative to the tables.
    uint32_t tables = 0, fileTable = 0, dirTable = 0, dataStart = 0;

    Fixture() {
        writer.UseKeyString(kKey);
        writer.AddFile("A.TXT", Text("stored"), DxaCompression::Never);
        writer.AddFile("SUB/B.BIN", std::vector<uint8_t>(500, 'b'), DxaCompression::Always);
        plain = writer.BuildPlain();
        dataStart = DxaU32(&plain[8]);
        tables = DxaU32(&plain[12]);
        fileTable = tables + DxaU32(&plain[16]);
        dirTable = tables + DxaU32(&plain[20]);
    }
    // File entries are 44 bytes each. Field +32 is the data offset (for a folder, its directory
    // record), +36 the size, and +40 the compressed size, as the corruption cases use them.
    uint32_t Entry(int i) const { return fileTable + 44 * i; }  // 0 A.TXT, 1 SUB, 2 B.BIN
    // Writes value little-endian over width bytes of a copy, then scrambles from offset 0 with the
    // writer's key. For example, 0x1234 with width 2 at offset 0 becomes 0x34, 0x12, replacing the
    // magic.
    std::vector<uint8_t> Patched(size_t at, uint32_t value, int width = 4) const {
        std::vector<uint8_t> bytes = plain;
        for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        DxaScramble(bytes, 0, writer.key());
        return bytes;
    }
};

// For each case one field is broken: the open must fail, leave a non-empty error and give back the
// exact bytes it got.
TEST(ArchiveReader, CorruptHeadersAndTablesAreRefused) {
    const Fixture f;
    const uint32_t tablesSize = DxaU32(&f.plain[4]);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int width;
    };
    // "directory loop to the root" points SUB's directory record at offset 0, the root's own
    // record, and the open must refuse it.
    const Case cases[] = {
        {"magic", 0, 0x1234, 2},
        {"version 5", 2, 5, 2},
        {"tables size past the end", 4, tablesSize + 1, 4},
        {"tables size huge", 4, 0xFFFFFFFF, 4},
        {"data start past the end", 8, 0xFFFFFF00, 4},
        {"tables offset huge", 12, 0xFFFFFFF0, 4},
        {"file table outside", 16, tablesSize, 4},
        {"directory table outside", 20, 0xFFFFFFFF, 4},
        {"name offset outside", f.Entry(0), 0xFFFF0000, 4},
        {"name at the very end", f.Entry(0), tablesSize - 4, 4},
        {"name word count", f.tables, 0xFFFF, 2},
        {"entry count", f.dirTable + 8, 0xFFFF, 4},
        {"first entry outside", f.dirTable + 12, 0xFFFFFFF0, 4},
        {"directory record outside", f.Entry(1) + 32, 0xFFFFF0, 4},
        {"directory loop to the root", f.Entry(1) + 32, 0, 4},
        {"stored data outside", f.Entry(0) + 32, 0xFFFFFF, 4},
        {"stored size outside", f.Entry(0) + 36, 0xFFFFFF, 4},
        {"compressed size outside", f.Entry(2) + 40, 0xFFFFFF, 4},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> given = f.Patched(c.at, c.value, c.width);
        const OpenedMemoryArchive archive(given, kKey);
        EXPECT_FALSE(archive) << c.what;
        EXPECT_FALSE(archive.error().empty()) << c.what;
        EXPECT_EQ(archive.image(), given) << c.what;  // given back as it was
    }
    // The error names the bad file in quotes along with the table offset of its entry, Entry(0) in
    // the unscrambled bytes.
    const OpenedMemoryArchive archive(f.Patched(f.Entry(0) + 36, 0xFFFFFF), kKey);
    EXPECT_NE(archive.error().find("\"A.TXT\""), std::string::npos) << archive.error();
    EXPECT_NE(archive.error().find("at offset " + std::to_string(f.Entry(0))), std::string::npos) << archive.error();
}

// Every prefix from 0 bytes up to one short of the whole is refused with its bytes given back; the
// whole image opens, so each failure comes from the cut.
TEST(ArchiveReader, EveryTruncationIsRefused) {
    const Fixture f;
    const std::vector<uint8_t> whole = f.writer.Build();
    for (size_t n = 0; n < whole.size(); ++n) {
        const std::vector<uint8_t> given(whole.begin(), whole.begin() + n);
        const OpenedMemoryArchive archive(given, kKey);
        EXPECT_FALSE(archive) << n;
        EXPECT_EQ(archive.image(), given) << n;
    }
    EXPECT_TRUE(OpenedMemoryArchive(whole, kKey));
}

TEST(ArchiveReader, CorruptCompressedDataFailsTheFileNotTheArchive) {
    const Fixture f;
    // The compressed block starts at the data start plus B.BIN's data offset, entry field +32.
    const size_t block = f.dataStart + DxaU32(&f.plain[f.Entry(2) + 32]);
    for (const auto& [at, value] : {std::pair<size_t, uint32_t>{block, 499},  // decoded size differs from the entry's
                                    std::pair<size_t, uint32_t>{block + 4, 2},   // block size below its header
                                    std::pair<size_t, uint32_t>{block + 9, 0xFFFFFFFF}}) {
        // Damage inside a block is only found when the file is opened: the archive opens, B.BIN
        // fails with its name and the block offset in the error, and A.TXT still reads.
        const OpenedMemoryArchive archive(f.Patched(at, value), kKey);
        ASSERT_TRUE(archive);
        std::string error;
        EXPECT_FALSE(DxaEntryReader::Open(archive.archive(), *archive->DxaFindEntry("sub/b.bin"), error));
        EXPECT_NE(error.find("\"B.BIN\""), std::string::npos) << error;
        EXPECT_NE(error.find("at offset " + std::to_string(block)), std::string::npos) << error;
        EXPECT_EQ(ReadEntry(archive, "a.txt"), Text("stored"));
    }
}

}  // namespace
