// For a fault that would hold the test process forever, or until it has taken
// the machine's memory: a stuck call in the game, or a loop that does not end.
// The call cannot be left, and the tests after it would run on the state it
// holds, so the test is failed with a message naming it and why, and the test
// process ends there.
#pragma once

#include <string>

[[noreturn]] void FailAndEndTestRun(const std::string& why);
