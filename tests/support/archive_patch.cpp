/*
 * Finds a name record by its written name in the name tables of a plain archive image and
 * overwrites that name in place; it can also overwrite the record's search name and its parity.
 */
#include "support/archive_patch.h"

#include <algorithm>
#include <stdexcept>

#include "core/archive_format.h"

void PatchEntryName(std::vector<uint8_t>& plain, const std::string& written, const std::string& newWritten,
                    const std::optional<std::string>& newSearch) {
    // The name tables start at the offset stored at byte 12, and the search begins there.
    const uint32_t tables = DxaU32(&plain[12]);
    // The needle has a zero on both sides: the written name must follow the zero padding of its
    // search name and end in a zero.
    const std::string text = std::string(1, '\0') + written + '\0';
    const std::vector<uint8_t> needle(text.begin(), text.end());
    const auto hit = std::search(plain.begin() + tables, plain.end(), needle.begin(), needle.end());
    if (hit == plain.end()) throw std::runtime_error("no name record \"" + written + "\"");
    const size_t name = static_cast<size_t>(hit - plain.begin()) + 1;
    // The record's word count sits just before its search name, which ends
    // where the written name begins.
    size_t words = 1;
    while (name >= tables + 4 + 4 * words && DxaU16(&plain[name - 4 * words - 4]) != words) ++words;
    if (name < tables + 4 + 4 * words) throw std::runtime_error("no record header for \"" + written + "\"");
    if (newWritten.size() > written.size()) throw std::runtime_error("\"" + newWritten + "\" does not fit");
    std::fill_n(plain.begin() + name, written.size(), 0);
    std::copy(newWritten.begin(), newWritten.end(), plain.begin() + name);
    if (!newSearch) return;
    // The new search name must leave at least one zero byte: with 2 words, 7 bytes fit but 8 do
    // not.
    if (newSearch->size() >= 4 * words) throw std::runtime_error("\"" + *newSearch + "\" does not fit");
    const size_t search = name - 4 * words;
    std::fill_n(plain.begin() + search, 4 * words, 0);
    std::copy(newSearch->begin(), newSearch->end(), plain.begin() + search);
    // The parity is the byte sum modulo 65536, stored little-endian in the two bytes just before
    // the search name.
    uint16_t parity = 0;
    for (char c : *newSearch) parity = static_cast<uint16_t>(parity + static_cast<uint8_t>(c));
    plain[search - 2] = static_cast<uint8_t>(parity);
    plain[search - 1] = static_cast<uint8_t>(parity >> 8);
}
