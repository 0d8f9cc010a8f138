// The leak check at the end of a headless test run still fails the run on
// a leak of our own, with the options and suppressions the suite runs with:
// shown by a hidden test that leaks, run by this same program in a child
// process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/hidden_run.h"

namespace {

constexpr char kHiddenVariable[] = "ORVENNA_TEST_LEAK";

// Kept from being inlined, so that the report names it.
[[gnu::noinline]] void LoseABlock() {
    auto* block = new std::string(64, 'x');
    // Out of the compiler's sight, so that the allocation is not dropped.
    asm volatile("" : : "r"(block) : "memory");
}

[[maybe_unused]] const bool g_hiddenTests = [] {
    if (!std::getenv(kHiddenVariable)) return false;
    struct Leaks : testing::Test {
        void TestBody() override { LoseABlock(); }
    };
    testing::RegisterTest("HiddenLeak", "Leaks", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> testing::Test* { return new Leaks; });
    return true;
}();

TEST(LeakCheck, ALeakInATestFailsItsRun) {
#ifndef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the leak check comes with the sanitizer build";
#endif
    const ChildRun run = RunHiddenTests("HiddenLeak.*", {std::string(kHiddenVariable) + "=1"}, 60);
    EXPECT_NE(End(run.status), "status 0") << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("LoseABlock"), std::string::npos) << run.output;
}

}  // namespace
