// A file's bytes, and the bytes the settings files hold, for comparing the two.
#pragma once

#include <string>
#include <vector>

// The whole file; "" when it cannot be read.
std::string FileBytes(const std::string& path);
// Each value as a little-endian 32-bit integer, one after another.
std::string Int32Bytes(const std::vector<int>& values);
