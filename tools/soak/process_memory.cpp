/*
 * Scans /proc/self/status for its VmRSS and VmHWM lines and keeps the kB figure after each; a line
 * without a name and a number is skipped.
 */
#include "process_memory.h"

#include <fstream>
#include <sstream>
#include <string>

ProcessMemory ReadProcessMemory() {
    ProcessMemory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key;
        int64_t kb = 0;
        if (!(fields >> key >> kb)) continue;
        if (key == "VmRSS:") memory.residentKb = kb;
        if (key == "VmHWM:") memory.peakResidentKb = kb;
    }
    return memory;
}
