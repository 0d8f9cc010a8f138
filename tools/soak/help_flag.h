// Every tool's --help (or -h): its usage on standard output and status 0,
// where a wrong argument gives the usage on standard error and status 2.
#pragma once

#include <cstring>

inline bool IsHelpFlag(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }
