#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/save_file.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::set<std::string> Listing() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

// Someone who can write to the game folder plants links under the names a
// save might use; the save must write only a file of its own, and leave
// nothing of its own behind whether it succeeds or fails.
TEST(SaveFile, PlantedLinksAreLeftAloneAndNoTemporaryFileStays) {
    for (const std::string name : {"keyconfig.dat", "setting.dat"}) {
        SCOPED_TRACE(name);
        const ScopedTempDir dir;
        dir.Write("elsewhere/victim", "precious");
        dir.Write("elsewhere/other", "also precious");
        fs::create_symlink("elsewhere/victim", name + ".tmp");
        const std::vector<uint8_t> bytes(96, 0x2A);

        ASSERT_TRUE(WriteFileWhole(name, bytes));
        EXPECT_EQ(Contents("elsewhere/victim"), "precious");
        EXPECT_EQ(fs::read_symlink(name + ".tmp"), "elsewhere/victim");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
        EXPECT_EQ(Contents(name), std::string(96, '*'));
        EXPECT_EQ(Listing(), (std::set<std::string>{"elsewhere", name, name + ".tmp"}));

        // The settings file itself a link: replaced by the new file, the
        // file it pointed to untouched.
        fs::remove(name);
        fs::create_symlink("elsewhere/other", name);
        ASSERT_TRUE(WriteFileWhole(name, bytes));
        EXPECT_EQ(Contents("elsewhere/other"), "also precious");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
        EXPECT_EQ(Contents(name), std::string(96, '*'));

        // A folder in the way: the rename fails and the temporary file goes.
        fs::remove(name);
        fs::create_directory(name);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(WriteFileWhole(name, bytes));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write " + name + ": rename"),
                  std::string::npos);
        EXPECT_EQ(Listing(), (std::set<std::string>{"elsewhere", name, name + ".tmp"}));
        EXPECT_EQ(Contents("elsewhere/victim"), "precious");
    }
}
