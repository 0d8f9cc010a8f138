// An archive image that a test opens in place as a memory archive; closing
// it gives the image back, scrambled again, when the test is done with it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/archive_memory.h"

class OpenedMemoryArchive {
public:
    OpenedMemoryArchive(std::vector<uint8_t> image, const std::optional<std::string>& key) : image_(std::move(image)) {
        DxaOpenMemory(record_, image_, key, error_);
    }
    ~OpenedMemoryArchive() { DxaCloseArchive(record_); }

    explicit operator bool() const { return record_.archive() != nullptr; }
    const DxaArchive* operator->() const { return record_.archive().get(); }
    const std::shared_ptr<const DxaArchive>& archive() const { return record_.archive(); }
    // Why the open failed.
    const std::string& error() const { return error_; }
    const std::vector<uint8_t>& image() const { return image_; }

private:
    std::vector<uint8_t> image_;
    DxaMemoryArchive record_;
    std::string error_;
};
