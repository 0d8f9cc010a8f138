// Writes the starting corpus of the archive reader's fuzz target:
//   orvenna_fuzz_seeds <key string> <folder>
// From nothing, the fuzzer spends its run guessing the archive mark and
// rarely reaches the tables, names and decoder behind it. These small
// archives, built by our own writer, start it there: every version the
// writer makes, stored and compressed files, nested folders, two-byte names,
// and the default key that the reader falls back on. The folder is emptied
// first, so it holds exactly this corpus.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/archive_memory.h"
#include "core/archive_writer.h"
#include "soak/help_flag.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Every byte value once, so that the encoder's escape byte also turns up as
// a literal; then lines that repeat in long matches; then the first bytes
// again, over 256 bytes back (a two-byte distance).
std::vector<uint8_t> MixedContents() {
    std::vector<uint8_t> out;
    for (int b = 0; b < 256; ++b) out.push_back(static_cast<uint8_t>(b));
    const std::vector<uint8_t> line = Bytes("enemy = { hp = 40, speed = 2, shot = \"ring\" }\n");
    for (int i = 0; i < 6; ++i) out.insert(out.end(), line.begin(), line.end());
    out.insert(out.end(), out.begin(), out.begin() + 40);
    return out;
}

// A short run, 64 KiB of zeros, then the run again: a three-byte distance
// from a small block.
std::vector<uint8_t> FarRepeat() {
    const std::vector<uint8_t> mark = Bytes("far mark");
    std::vector<uint8_t> out = mark;
    out.resize(out.size() + 65536, 0);
    out.insert(out.end(), mark.begin(), mark.end());
    return out;
}

struct Seed {
    const char* name;
    uint16_t version;  // below 2, every file is stored
    uint32_t codePage;
    bool defaultKey;
    bool mixedFile;  // the one larger file, compressed: in one archive only
};

// Each archive is kept small: the fuzzer's mutations then fall more often on
// the tables than on file contents.
std::vector<uint8_t> BuildArchive(const Seed& seed, const std::string& keyString) {
    DxaWriter writer(seed.version, seed.codePage);
    if (seed.defaultKey) {
        writer.UseDefaultKey();
    } else {
        writer.UseKeyString(keyString);
    }
    writer.AddFile("readme.txt", Bytes("stored as it is\n"), DxaCompression::Never);
    writer.AddFile("empty.txt", {}, DxaCompression::Never);
    writer.AddFile("data/enemy/boss.lua", Bytes("boss = { hp = 900 }\nboss = { hp = 900 }\n"), DxaCompression::Auto);
    writer.AddFile("data/enemy/a.txt", Bytes("a"), DxaCompression::Always);
    writer.AddDirectory("bgm");
    if (seed.codePage == 932) {
        // The second byte of this character is a backslash, which only the
        // lead-byte rules keep from reading as a separator.
        writer.AddFile("data/\x95\x5C.txt", Bytes("two-byte name\n"), DxaCompression::Never);
    } else if (seed.codePage == 65001) {
        writer.AddFile("data/\xC3\xA9t\xC3\xA9.txt", Bytes("utf-8 name\n"), DxaCompression::Never);
    }
    if (seed.mixedFile) writer.AddFile("data/stage1.lua", MixedContents(), DxaCompression::Always);
    return writer.Build();
}

bool Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out.good()) return true;
    std::fprintf(stderr, "orvenna_fuzz_seeds: cannot write %s\n", file.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool help = argc == 2 && IsHelpFlag(argv[1]);
    if (argc != 3 || help) {
        std::fprintf(help ? stdout : stderr, "usage: orvenna_fuzz_seeds <key string> <folder>\n");
        return help ? 0 : 2;
    }
    const std::string keyString = argv[1];
    const fs::path folder = argv[2];
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!ec) fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "orvenna_fuzz_seeds: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }

    const Seed seeds[] = {
        {"v0", 0, 0, false, false},
        {"v1", 1, 0, false, false},
        {"v2", 2, 0, false, false},
        {"v3", 3, 0, false, false},
        {"v4-shift-jis", 4, 932, false, true},
        {"v4-utf8", 4, 65001, false, false},
        {"v1-default-key", 1, 0, true, false},
        {"v4-default-key", 4, 932, true, false},
    };
    const DxaKey targetKey = DxaMakeKey(keyString);
    for (const Seed& seed : seeds) {
        // The fuzz target scrambles its input with the key string's key
        // before it opens it, so each seed is its archive scrambled once more
        // with that key: one of the key string becomes its plain bytes, one
        // of the default key stays scrambled with that.
        std::vector<uint8_t> input = BuildArchive(seed, keyString);
        DxaScramble(input, 0, targetKey);
        // A seed that the target would not open starts it nowhere: checked
        // here as the target opens it.
        std::vector<uint8_t> image = input;
        DxaScramble(image, 0, targetKey);
        DxaMemoryArchive record;
        std::string error;
        if (!DxaOpenMemory(record, image, keyString, error)) {
            std::fprintf(stderr, "orvenna_fuzz_seeds: seed %s does not open: %s\n", seed.name, error.c_str());
            return 1;
        }
        DxaCloseArchive(record);
        if (!Write(folder / seed.name, input)) return 1;
    }
    // The target also decodes its whole input as one compressed block.
    if (!Write(folder / "block", DxaEncode(MixedContents())) || !Write(folder / "block-far", DxaEncode(FarRepeat()))) {
        return 1;
    }
    return 0;
}
