// libFuzzer target for the archive reader. The input is an archive before
// scrambling, so the fuzzer reaches the tables and the decoder rather than
// spending its time on the scrambled magic; a second pass feeds the input to
// the decoder as a compressed block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/archive_reader.h"

namespace {

void ReadTree(const std::shared_ptr<const DxaArchive>& archive, const std::string& dir, int depth) {
    const auto found = archive->DxaFindFirst(dir + "*");
    if (!found || depth > 8) return;
    for (const DxaFound& f : *found) {
        if (f.name == "." || f.name == "..") continue;
        const std::string path = dir + f.name;
        if (f.directory) {
            ReadTree(archive, path + "/", depth + 1);
            continue;
        }
        const DxaEntry* entry = archive->DxaFindEntry(path);
        if (!entry) continue;
        std::string error;
        auto reader = DxaEntryReader::Open(archive, *entry, error);
        if (!reader) continue;
        uint8_t buffer[4096];
        while (reader->Read(buffer, sizeof buffer) > 0) {
        }
        reader->Seek(reader->Size() / 2);
        reader->Read(buffer, sizeof buffer);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    const std::optional<std::string> key = "fuzz";
    DxaScramble(bytes, 0, DxaMakeKey(key));
    std::string error;
    std::shared_ptr<const DxaArchive> archive =
        DxaArchive::Open(std::make_unique<DxaMemorySource>(std::move(bytes)), key, error);
    if (archive) ReadTree(archive, "", 0);

    // As the reader decodes a compressed file: into a buffer it sized itself,
    // within the reader's limit. A size far beyond what an input of this
    // length could decode to is not allocated, so the fuzzer's memory stays
    // small.
    const std::span<const uint8_t> block(data, size);
    const auto header = DxaReadBlockHeader(block);
    if (header && header->decodedSize <= std::min<uint64_t>(DxaMaxDecodedSize(), uint64_t{size} * 8192)) {
        std::vector<uint8_t> decoded(header->decodedSize);
        DxaDecode(block, std::span<uint8_t>(decoded));
    }
    return 0;
}
