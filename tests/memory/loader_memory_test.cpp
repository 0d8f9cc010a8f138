// A data file far larger than the game's own, read until the memory runs
// out: the loader reports the file and the line it reached as a data error
// (status 1), never an uncaught std::bad_alloc.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/setting_tables.h"
#include "core/sound.h"
#include "kit/headless/headless.h"
#include "memory/allocation_limit.h"
#include "support/test_dirs.h"
#include "support/wav_bytes.h"

namespace {

constexpr int kRows = 1000000;

std::string ManyRows(const std::string& row) {
    std::string text;
    // Piece by piece: GCC 12 wrongly warns (-Wrestrict) about a literal + a temporary string.
    for (int i = 0; i < kRows; ++i) text.append("K").append(std::to_string(i)).append(row);
    return text;
}

[[noreturn]] void LoadLimited(const std::function<void(const ScopedTempDir&)>& write, void (*load)()) {
    kit::headless::Install();
    ScopedTempDir dir;
    write(dir);
    {
        AllocationLimit limit(16 << 20);
        load();
    }
    std::exit(0);
}

TEST(LoaderMemory, AFileTooLargeToHoldIsADataErrorNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadLimited(
                    [](const ScopedTempDir& dir) {
                        dir.Write("data/se/blip.wav", WavBytes({0, 1000, 0, -1000}, 1, 22050));
                        dir.Write("data/se/se.tsv", ManyRows("\tblip.wav\t80\n"));
                    },
                    LoadSETable),
                ::testing::ExitedWithCode(1),
                ::testing::ContainsRegex("data/se/se\\.tsv:[0-9]+: not enough memory to read the file this far"));
    EXPECT_EXIT(LoadLimited(
                    [](const ScopedTempDir& dir) {
                        dir.Write("data/setting/Huge.tsv", ManyRows("\t1\t2\t3\n"));
                    },
                    LoadAllSettingTables),
                ::testing::ExitedWithCode(1),
                ::testing::ContainsRegex(
                    "data/setting/Huge\\.tsv:[0-9]+: not enough memory to read the file this far"));
}

}  // namespace
