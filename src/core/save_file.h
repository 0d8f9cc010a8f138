// Writing the small settings files whole: a temporary file beside the target,
// checked, then renamed over it, so a failed write never leaves half a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// false, with the reason on standard error, when the file could not be written.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);

void PutInt32LE(std::vector<uint8_t>& out, int32_t value);
int32_t GetInt32LE(const uint8_t* bytes);
