// Packs a folder into a data archive: orvenna_pack [options] <folder> [<archive>]
//   --key TEXT    key string (default: the game's archive key setting)
//   --no-key      scramble with the key of no key string
//   --store       never compress
//   --compress    compress every file, even where it does not shrink
//   --version N   archive version 0 to 4 (default 4)
//   --help, -h    this usage, on standard output
// The archive defaults to <folder>.dat beside the folder. Files that the
// game's own listings (data/enemy/*.lua and the like) find in the folder but
// would miss in the archive are named on standard error; the archive is
// written all the same.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "core/archive_listing_check.h"
#include "core/archive_memory.h"
#include "core/archive_setup.h"
#include "core/archive_writer.h"
#include "soak/help_flag.h"

namespace {

// The usage on out, and the status to end with: on standard error and 2 for
// a wrong argument.
int Usage(FILE* out = stderr, int status = 2) {
    std::fprintf(out,
                 "usage: orvenna_pack [--key TEXT | --no-key] [--store | --compress] [--version N] <folder> [<archive>]\n"
                 "  --key TEXT    key string (default: the game's archive key setting)\n"
                 "  --no-key      scramble with the key of no key string\n"
                 "  --store       never compress\n"
                 "  --compress    compress every file, even where it does not shrink\n"
                 "  --version N   archive version 0 to 4 (default 4)\n"
                 "  --help, -h    this text\n"
                 "The archive defaults to <folder>.dat beside the folder.\n"
                 "exit status: 0 packed (files the game would miss once packed are named as warnings),\n"
                 "1 the folder could not be packed or the archive written, 2 a wrong argument\n");
    return status;
}

void WarnOfListingMisses(std::vector<uint8_t> image, const DxaPackOptions& options, const std::string& archivePath) {
    DxaMemoryArchive record;
    std::string error;
    if (!DxaOpenMemory(record, image, options.keyString, error)) {
        std::fprintf(stderr, "orvenna_pack: the archive just built does not read back: %s\n", error.c_str());
        return;
    }
    const std::filesystem::path standsFor = std::filesystem::weakly_canonical(archivePath).replace_extension();
    for (const DxaListingMiss& miss : DxaListingMisses(*record.archive(), standsFor.string(), kDataListings)) {
        std::fprintf(stderr,
                     "orvenna_pack: warning: %s will not be loaded once packed: the game lists %s, and in an "
                     "archive a \"*\" reaches only to the first match of the character after it\n",
                     miss.file.c_str(), miss.pattern.c_str());
    }
    DxaCloseArchive(record);
}

}  // namespace

int main(int argc, char** argv) {
    DxaPackOptions options;
    options.keyString = ArchiveKeyString();
    std::string folder, archivePath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (IsHelpFlag(argv[i])) {
            return Usage(stdout, 0);
        } else if (arg == "--key" && i + 1 < argc) {
            options.keyString = argv[++i];
        } else if (arg == "--no-key") {
            options.keyString.reset();
        } else if (arg == "--store") {
            options.compression = DxaCompression::Never;
        } else if (arg == "--compress") {
            options.compression = DxaCompression::Always;
        } else if (arg == "--version" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v.size() != 1 || v[0] < '0' || v[0] > '4') return Usage();
            options.version = static_cast<uint16_t>(v[0] - '0');
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else if (folder.empty()) {
            folder = arg;
        } else if (archivePath.empty()) {
            archivePath = arg;
        } else {
            return Usage();
        }
    }
    if (folder.empty()) return Usage();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (archivePath.empty()) archivePath = folder + ".dat";

    std::vector<uint8_t> archive;
    const std::string problem = DxaPackFolder(folder, options, archive);
    if (!problem.empty()) {
        std::fprintf(stderr, "orvenna_pack: %s\n", problem.c_str());
        return 1;
    }
    // Written whole beside the target, then renamed over it.
    const std::string temporary = archivePath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
        if (!out.good()) {
            std::fprintf(stderr, "orvenna_pack: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, archivePath, ec);
    if (ec) {
        std::fprintf(stderr, "orvenna_pack: cannot write %s: %s\n", archivePath.c_str(), ec.message().c_str());
        return 1;
    }
    WarnOfListingMisses(std::move(archive), options, archivePath);
    return 0;
}
