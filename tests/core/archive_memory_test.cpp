#include "core/archive_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core/archive_writer.h"
#include "support/archive_patch.h"

namespace {

const std::optional<std::string> kKey = std::string("tivo@W58");

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

const std::vector<uint8_t> kPacked(500, 'b');

// A stored file at the root and a compressed one in a folder.
void AddTwoFiles(DxaWriter& writer) {
    writer.AddFile("A.TXT", Text("stored"), DxaCompression::Never);
    writer.AddFile("Sub/B.bin", kPacked, DxaCompression::Always);
}

std::vector<uint8_t> Scrambled(std::vector<uint8_t> plain, const DxaKey& key) {
    DxaScramble(plain, 0, key);
    return plain;
}

// Whether it opens or not, once the record is closed the image holds exactly
// the bytes it was given.
TEST(ArchiveMemory, OpensInPlaceAndGivesTheBytesBack) {
    DxaWriter keyed;
    AddTwoFiles(keyed);
    keyed.UseKeyString(kKey);
    DxaWriter filler;
    AddTwoFiles(filler);
    filler.UseKeyString(std::nullopt);
    DxaWriter fallback;
    AddTwoFiles(fallback);
    fallback.UseDefaultKey();
    const std::vector<uint8_t> whole = keyed.Build();
    const std::vector<uint8_t> plain = keyed.BuildPlain();
    std::vector<uint8_t> version5 = plain;
    version5[2] = 5;
    std::vector<uint8_t> slashed = plain;
    PatchEntryName(slashed, "A.TXT", "A/TXT");

    struct Case {
        const char* what;
        std::vector<uint8_t> given;
        std::optional<std::string> key;
        std::vector<uint8_t> unscrambled;  // the image while open; empty when the open fails
        const char* error;
    };
    const Case cases[] = {
        {"the key string's key", whole, kKey, plain, ""},
        {"no key string: the filler's key", filler.Build(), std::nullopt, filler.BuildPlain(), ""},
        {"the default key after the key string's", fallback.Build(), kKey, fallback.BuildPlain(), ""},
        {"another key string", whole, std::string("another"), {}, "no archive mark"},
        {"shorter than the mark", std::vector<uint8_t>(whole.begin(), whole.begin() + 7), kKey, {},
         "shorter than its header"},
        {"a version above 4", Scrambled(version5, keyed.key()), kKey, {}, "version 5"},
        {"cut short by a byte", std::vector<uint8_t>(whole.begin(), whole.end() - 1), kKey, {},
         "past the end"},
        {"a name that leaves the archive", Scrambled(slashed, keyed.key()), kKey, {}, "holds a path separator"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = c.given;
        DxaMemoryArchive record;
        std::string error;
        const bool opened = DxaOpenMemory(record, image, c.key, error);
        if (c.unscrambled.empty()) {
            EXPECT_FALSE(opened) << c.what;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
            EXPECT_FALSE(record.archive()) << c.what;
        } else {
            ASSERT_TRUE(opened) << c.what << ": " << error;
            EXPECT_EQ(image, c.unscrambled) << c.what;
            EXPECT_EQ(DxaGetMemoryImage(record).data(), image.data()) << c.what;
            EXPECT_EQ(DxaGetMemoryImage(record).size(), image.size()) << c.what;
            DxaCloseArchive(record);
            EXPECT_FALSE(record.archive()) << c.what;
        }
        EXPECT_TRUE(DxaGetMemoryImage(record).empty()) << c.what;
        EXPECT_EQ(image, c.given) << c.what;
    }
}

// A file's offset and size lead the caller to its bytes in the image: a
// stored file's contents, or the block that DxaDecode turns into them.
TEST(ArchiveMemory, FileInfoLeadsIntoTheImage) {
    DxaWriter writer;
    AddTwoFiles(writer);
    writer.UseKeyString(kKey);
    std::vector<uint8_t> image = writer.Build();
    DxaMemoryArchive record;
    std::string error;
    ASSERT_TRUE(DxaOpenMemory(record, image, kKey, error)) << error;

    struct Case {
        const char* path;
        std::optional<std::vector<uint8_t>> contents;  // none: no such file
        bool compressed;
    };
    const Case cases[] = {
        {"a.txt", Text("stored"), false},
        {"SUB\\b.BIN", kPacked, true},
        {"sub", std::nullopt, false},  // a folder is no file
        {"b.bin", std::nullopt, false},
    };
    for (const Case& c : cases) {
        uint64_t offset = 0;
        uint32_t size = 0;
        const bool found = DxaGetFileInfo(record, c.path, offset, size, error);
        EXPECT_TRUE(error.empty()) << c.path << ": " << error;
        ASSERT_EQ(found, c.contents.has_value()) << c.path;
        if (!found) continue;
        const std::span<uint8_t> in = DxaGetMemoryImage(record);
        ASSERT_LE(offset, in.size()) << c.path;
        ASSERT_EQ(size, c.contents->size()) << c.path;
        std::vector<uint8_t> contents(size);
        if (c.compressed) {
            EXPECT_EQ(DxaDecode(in.subspan(offset), contents), "") << c.path;
        } else {
            ASSERT_LE(size, in.size() - offset) << c.path;
            std::copy_n(in.begin() + static_cast<ptrdiff_t>(offset), size, contents.begin());
        }
        EXPECT_EQ(contents, *c.contents) << c.path;
    }
    DxaCloseArchive(record);
}

// A caller sizes its buffer by the file's size, so a compressed file above
// the decoded-size limit has no info, and the reason names it.
TEST(ArchiveMemory, FileInfoRefusesAFileAboveTheDecodedLimit) {
    DxaWriter writer;
    writer.UseKeyString(kKey);
    writer.AddFile("BIG.BIN", kPacked, DxaCompression::Always);
    std::vector<uint8_t> plain = writer.BuildPlain();
    const size_t sizeField = DxaU32(&plain[12]) + DxaU32(&plain[16]) + 36;
    const uint64_t tooLarge = DxaMaxDecodedSize() + 1;
    for (int i = 0; i < 4; ++i) plain[sizeField + i] = static_cast<uint8_t>(tooLarge >> (8 * i));
    std::vector<uint8_t> image = Scrambled(plain, writer.key());
    DxaMemoryArchive record;
    std::string error;
    ASSERT_TRUE(DxaOpenMemory(record, image, kKey, error)) << error;
    uint64_t offset = 0;
    uint32_t size = 0;
    EXPECT_FALSE(DxaGetFileInfo(record, "big.bin", offset, size, error));
    EXPECT_NE(error.find("\"BIG.BIN\""), std::string::npos) << error;
    EXPECT_NE(error.find("limit"), std::string::npos) << error;
    DxaCloseArchive(record);
}

// Opens the record over the image, and the stored file in the archive.
std::unique_ptr<DxaEntryReader> OpenStoredFile(DxaMemoryArchive& record, std::span<uint8_t> image) {
    std::string error;
    if (!DxaOpenMemory(record, image, kKey, error)) return nullptr;
    return DxaEntryReader::Open(record.archive(), *record.archive()->DxaFindEntry("a.txt"), error);
}

// However an open record stops being open without a close (cleared, or ended
// with its scope by an early return or an exception), the caller gets its
// bytes back, and a file of the archive still open reads nothing, even once
// the image itself is gone.
TEST(ArchiveMemory, EveryOtherWayOutOfAnOpenRecordGivesTheBytesBack) {
    DxaWriter writer;
    AddTwoFiles(writer);
    writer.UseKeyString(kKey);
    const std::vector<uint8_t> given = writer.Build();

    struct Case {
        const char* what;
        // Opens a record over the image and a file in it, then leaves the
        // record; the file is kept.
        std::unique_ptr<DxaEntryReader> (*leave)(std::vector<uint8_t>& image);
        bool imageFreed;
    };
    const Case cases[] = {
        {"cleared",
         [](std::vector<uint8_t>& image) {
             DxaMemoryArchive record;
             auto reader = OpenStoredFile(record, image);
             DxaClearArchive(record);
             return reader;
         },
         false},
        {"ended by an early return",
         [](std::vector<uint8_t>& image) {
             DxaMemoryArchive record;
             return OpenStoredFile(record, image);
         },
         false},
        {"ended by an exception",
         [](std::vector<uint8_t>& image) {
             std::unique_ptr<DxaEntryReader> reader;
             try {
                 DxaMemoryArchive record;
                 reader = OpenStoredFile(record, image);
                 throw std::runtime_error("a load between open and close failed");
             } catch (const std::runtime_error&) {
             }
             return reader;
         },
         false},
        {"ended before its image is freed",
         [](std::vector<uint8_t>& image) {
             std::vector<uint8_t> owned = std::move(image);
             DxaMemoryArchive record;
             return OpenStoredFile(record, owned);
         },
         true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = given;
        const auto reader = c.leave(image);
        ASSERT_TRUE(reader) << c.what;
        if (!c.imageFreed) {
            EXPECT_EQ(image, given) << c.what;
        }
        char buffer[16];
        EXPECT_EQ(reader->Read(buffer, sizeof buffer), 0u) << c.what;
    }
}

// A record is clear until opened and again once closed: a clear record has
// no image and no files, and closing it gives nothing back a second time.
TEST(ArchiveMemory, RecordIsClearUntilOpenedAndOnceClosed) {
    DxaWriter writer;
    AddTwoFiles(writer);
    writer.UseKeyString(kKey);
    const std::vector<uint8_t> given = writer.Build();
    std::vector<uint8_t> image = given, other = given;
    DxaMemoryArchive record;
    DxaClearArchive(record);
    uint64_t offset = 0;
    uint32_t size = 0;
    std::string error;
    EXPECT_FALSE(DxaGetFileInfo(record, "a.txt", offset, size, error));
    EXPECT_TRUE(DxaGetMemoryImage(record).empty());
    DxaCloseArchive(record);

    ASSERT_TRUE(DxaOpenMemory(record, image, kKey, error)) << error;
    EXPECT_FALSE(DxaOpenMemory(record, other, kKey, error));  // in use: the other image is left alone
    EXPECT_NE(error.find("already holds"), std::string::npos) << error;
    EXPECT_EQ(other, given);
    EXPECT_TRUE(DxaGetFileInfo(record, "a.txt", offset, size, error));
    const auto reader = DxaEntryReader::Open(record.archive(), *record.archive()->DxaFindEntry("a.txt"), error);
    ASSERT_TRUE(reader) << error;

    DxaCloseArchive(record);
    EXPECT_EQ(image, given);
    char buffer[16];
    EXPECT_EQ(reader->Read(buffer, sizeof buffer), 0u);  // its image is the caller's again
    EXPECT_FALSE(DxaGetFileInfo(record, "a.txt", offset, size, error));
    EXPECT_TRUE(DxaGetMemoryImage(record).empty());
    DxaCloseArchive(record);
    EXPECT_EQ(image, given);

    ASSERT_TRUE(DxaOpenMemory(record, image, kKey, error)) << error;
    EXPECT_TRUE(DxaGetFileInfo(record, "a.txt", offset, size, error));
    DxaCloseArchive(record);
    EXPECT_EQ(image, given);
}

}  // namespace
