/*
 * Reads a whole file as raw bytes, and packs integers as consecutive little-endian 32-bit words,
 * so that written files can be compared byte for byte.
 */
#include "support/file_bytes.h"

#include <cstdint>
#include <fstream>
#include <iterator>

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Int32Bytes(const std::vector<int>& values) {
    std::string out;
    for (int v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return out;
}
