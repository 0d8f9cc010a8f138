// The process's own memory as the kernel counts it.
#pragma once

#include <cstdint>

struct ProcessMemory {
    int64_t residentKb = 0;      // VmRSS: resident now
    int64_t peakResidentKb = 0;  // VmHWM: the most ever resident
};

// From /proc/self/status; both zero where it cannot be read.
ProcessMemory ReadProcessMemory();
