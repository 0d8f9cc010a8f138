// What the program writes on the terminal it was started from: nothing at all
// in an ordinary start with the game's own data, and the sound manager's
// debug lines, one for each effect it loads, when ORVENNA_DEBUG=1 asks for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/name_id.h"
#include "e2e/game_fixture.h"

namespace {

constexpr int kToTitle = 600;
constexpr char kLoaded[] = "をロードしました。";

class TerminalOutput : public GameTest {
protected:
    void TearDown() override {
        unsetenv("ORVENNA_DEBUG");
        GameTest::TearDown();
    }

    struct Output {
        std::string out, err;
    };

    // Everything the program writes from its start to the title and its close.
    Output StartToTheTitleAndClose() {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Launch();
        const bool title = RunUntilScreen(Screen::kTitle, kToTitle);
        CloseWindow();
        Output output{testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
        EXPECT_TRUE(title);
        return output;
    }
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The rows of the game's effect table that are not comments.
size_t EffectRows() {
    std::ifstream in(std::string(ORVENNA_SOURCE_DIR) + "/data/se/se.tsv");
    size_t rows = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '/') ++rows;
    }
    return rows;
}

}  // namespace

TEST_F(TerminalOutput, AStartIsSilentUnlessDebugLinesAreAskedFor) {
    const Output plain = StartToTheTitleAndClose();
    EXPECT_EQ(plain.out, "");
    EXPECT_EQ(plain.err, "");

    setenv("ORVENNA_DEBUG", "1", 1);
    const Output debug = StartToTheTitleAndClose();
    EXPECT_EQ(debug.out, "");
    ASSERT_GT(EffectRows(), 20u);
    EXPECT_EQ(Count(debug.err, kLoaded), EffectRows()) << debug.err;
    const std::string powerUp = "SE 'data/se/powerup.wav' をロードしました。Volume: 80% Key: " +
                                std::to_string(NameId("POWERUP").value()) + "\n";
    EXPECT_NE(debug.err.find(powerUp), std::string::npos) << debug.err;
}
