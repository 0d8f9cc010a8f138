// The tools' command lines: --help and -h print the usage on standard output
// and end with 0, as a user asking for it expects; a wrong argument gives the
// usage on standard error and 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/file_bytes.h"
#include "support/test_dirs.h"

namespace {

struct ToolRun {
    int status = -1;  // the exit status; -1 when the tool did not exit
    std::string out, err;
};

ToolRun RunTool(const std::string& tool, const std::string& argument) {
    const ScopedTempDir dir;
    const std::string command = "'" + std::string(ORVENNA_BINARY_DIR) + "/tools/" + tool + "' " + argument +
                                " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ToolRun run;
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = FileBytes(dir.path() + "/out.txt");
    run.err = FileBytes(dir.path() + "/err.txt");
    return run;
}

TEST(ToolUsage, HelpGoesToStandardOutputWithStatus0AndAWrongArgumentToStandardErrorWith2) {
    int tools = 0;
    for (const char* tool : {"orvenna_soak", "orvenna_bossfight", "orvenna_pack", "orvenna_scenery_light",
                             "orvenna_fuzz_seeds"}) {
        // The seed maker is built only where the fuzz target can be.
        if (!std::filesystem::exists(std::string(ORVENNA_BINARY_DIR) + "/tools/" + tool)) continue;
        ++tools;
        const std::string usage = std::string("usage: ") + tool;
        for (const char* help : {"--help", "-h"}) {
            const ToolRun run = RunTool(tool, help);
            EXPECT_EQ(run.status, 0) << tool << " " << help;
            EXPECT_EQ(run.out.rfind(usage, 0), 0u) << tool << " " << help << ": " << run.out;
            EXPECT_EQ(run.err, "") << tool << " " << help;
        }
        const ToolRun wrong = RunTool(tool, "--no-such-flag");
        EXPECT_EQ(wrong.status, 2) << tool;
        EXPECT_EQ(wrong.out, "") << tool;
        EXPECT_NE(wrong.err.find(usage), std::string::npos) << tool << ": " << wrong.err;
    }
    EXPECT_GE(tools, 4);
}

}  // namespace
