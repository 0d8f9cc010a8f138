// Building data archives: the packer tool packs a folder with it, and the
// tests build their archives with it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/archive_format.h"

enum class DxaCompression { Auto, Never, Always };

class DxaWriter {
public:
    // Versions 0 and 1 store every file; the code page is written by version 4 only.
    explicit DxaWriter(uint16_t version = 4, uint32_t codePage = 932);
    ~DxaWriter();

    // Scramble with the key of a key string (none: the filler's key).
    void UseKeyString(std::optional<std::string> keyString);
    // Scramble with the fixed default key instead.
    void UseDefaultKey();

    // Paths use "/" between elements; missing parent directories are added.
    // Elements are kept as written (their bytes may be two-byte characters).
    void AddDirectory(const std::string& path);
    void AddFile(const std::string& path, std::vector<uint8_t> contents, DxaCompression compression = DxaCompression::Auto);

    // The archive before scrambling, for tests that patch fields.
    std::vector<uint8_t> BuildPlain() const;
    std::vector<uint8_t> Build() const;
    const DxaKey& key() const { return key_; }

private:
    struct Node;
    Node& Place(const std::string& path, bool directory);

    uint16_t version_;
    uint32_t codePage_;
    DxaKey key_;
    std::unique_ptr<Node> root_;
};

struct DxaPackOptions {
    uint16_t version = 4;
    DxaCompression compression = DxaCompression::Auto;
    std::optional<std::string> keyString;
};

// Packs every file below folder into an archive whose root is the folder.
// Names must be ASCII (a multi-byte name could swallow the separator after
// it in the archive's name rules). Returns an empty text, or what went wrong.
std::string DxaPackFolder(const std::string& folder, const DxaPackOptions& options, std::vector<uint8_t>& archive);
