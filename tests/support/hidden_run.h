// A test of what the test program itself does as a test dies, overruns or
// leaves something behind runs this same program again, in a child process,
// with only tests of its own that are hidden from every other run: as CTest
// runs a shard (--gtest_brief=1), but not as one.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct ChildRun {
    int status;          // as waitpid gives it; -1: the child never ran
    std::string output;  // its standard output and error, in order
    // When it last wrote to them.
    std::chrono::system_clock::time_point lastWrite;
};

// filter: the tests to run. variables: NAME=value each, in place of any of
// that name; the gtest and ORVENNA_TEST_ variables of this run are not handed
// on. A child that neither dies nor ends within alarmSeconds is killed by
// its alarm.
ChildRun RunHiddenTests(const std::string& filter, const std::vector<std::string>& variables, unsigned alarmSeconds);

// How the child ended: "signal N" or "status N".
std::string End(int status);
