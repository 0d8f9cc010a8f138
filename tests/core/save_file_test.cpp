#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The names created in the working folder since the last call.
class CreatedNames {
public:
    CreatedNames() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, ".", IN_CREATE);
    }
    ~CreatedNames() {
        if (fd_ >= 0) close(fd_);
    }
    bool Watching() const { return fd_ >= 0; }
    std::vector<std::string> Take() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[4096];
        ssize_t n = 0;
        // The events of a finished call are already queued; the read stops when none are left.
        while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) names.emplace_back(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int fd_;
};

}  // namespace

// Each save writes a file under a name that was free before it and is gone
// after it, never the same name twice: a fixed name could be one that someone
// prepared in the game folder.
TEST(SaveFile, EachSaveWritesAFreshNameOfItsOwn) {
    const ScopedTempDir dir;
    dir.Write("keyconfig.dat", "old");
    CreatedNames created;
    ASSERT_TRUE(created.Watching());
    std::vector<std::string> temporaries;
    for (int save = 0; save < 2; ++save) {
        const std::set<std::string> before = Listing();
        ASSERT_TRUE(WriteFileWhole("keyconfig.dat", std::vector<uint8_t>(4, static_cast<uint8_t>('0' + save))));
        const std::vector<std::string> names = created.Take();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(before.count(names[0]), 0u) << names[0];
        EXPECT_EQ(Listing(), (std::set<std::string>{"keyconfig.dat"}));
        temporaries.push_back(names[0]);
    }
    EXPECT_NE(temporaries[0], temporaries[1]);
    EXPECT_EQ(Contents("keyconfig.dat"), "1111");
}

// A settings file is made like any other file the game writes: as readable
// as the player's umask allows.
TEST(SaveFile, TheUmaskDecidesWhoMayReadTheFile) {
    const ScopedTempDir dir;
    for (const mode_t mask : {022, 077, 027}) {
        const mode_t previous = umask(mask);
        const bool written = WriteFileWhole("setting.dat", {1, 2, 3});
        umask(previous);
        ASSERT_TRUE(written);
        struct stat status {};
        ASSERT_EQ(stat("setting.dat", &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0644 & ~mask) << std::oct << mask;
    }
}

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
