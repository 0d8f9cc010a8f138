// libFuzzer target for the archive reader. The input is an archive before
// scrambling, so the fuzzer reaches the tables and the decoder rather than
// spending its time on the scrambled magic; it is opened in place as a memory
// archive, which must give the bytes back as they were whether it opened or
// not. A second pass feeds the input to the decoder as a compressed block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/archive_memory.h"

namespace {

// A file as the memory archive's own caller takes it: where it lies in the
// image, decoded from there when it is compressed.
void ReadInPlace(const DxaMemoryArchive& record, const std::string& path, const DxaEntry& entry) {
    uint64_t offset = 0;
    uint32_t size = 0;
    std::string error;
    if (!DxaGetFileInfo(record, path, offset, size, error)) return;
    const std::span<uint8_t> image = DxaGetMemoryImage(record);
    const uint64_t stored = entry.IsCompressed() ? entry.compressedSize : size;
    if (offset > image.size() || stored > image.size() - offset) __builtin_trap();
    if (!entry.IsCompressed()) return;
    // Not zeroed: a block that fails leaves most of a large buffer untouched.
    std::unique_ptr<uint8_t[]> decoded(new uint8_t[size]);
    DxaDecode(image.subspan(offset), std::span(decoded.get(), size));
}

void ReadTree(const DxaMemoryArchive& record, const std::string& dir, int depth) {
    const std::shared_ptr<const DxaArchive>& archive = record.archive();
    const auto found = archive->DxaFindFirst(dir + "*");
    if (!found || depth > 8) return;
    for (const DxaFound& f : *found) {
        if (f.name == "." || f.name == "..") continue;
        const std::string path = dir + f.name;
        if (f.directory) {
            ReadTree(record, path + "/", depth + 1);
            continue;
        }
        const DxaEntry* entry = archive->DxaFindEntry(path);
        if (!entry) continue;
        ReadInPlace(record, path, *entry);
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
    // The build passes the key string, as it does to the seed corpus's
    // generator (tools/fuzz_archive_seeds.cpp).
    const std::optional<std::string> key = ORVENNA_FUZZ_KEY_STRING;
    std::vector<uint8_t> given(data, data + size);
    DxaScramble(given, 0, DxaMakeKey(key));
    std::vector<uint8_t> image = given;
    DxaMemoryArchive record;
    std::string error;
    if (DxaOpenMemory(record, image, key, error)) {
        ReadTree(record, "", 0);
        DxaCloseArchive(record);
    }
    if (image != given) __builtin_trap();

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
