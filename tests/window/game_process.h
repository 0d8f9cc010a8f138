// The real game in a process of its own, for the tests that watch it from
// outside: started as a player starts it, and never left running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

// Starts `executable` in a child process, in a window, without a sound
// device and without the leak checker, after `prepare` has run in the child
// (to set its environment or its descriptors).
pid_t StartGame(const std::string& executable, const std::function<void()>& prepare);

// Waits up to `limit` for the child; its wait status, or -1 (after killing
// it) when it was still running.
int WaitOrKill(pid_t pid, std::chrono::seconds limit);

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
