#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/input.h"
#include "core/line_reader.h"
#include "core/sound.h"
#include "display/shared_resources.h"
#include "display/spriteset_message.h"
#include "script/talk_event_host.h"
#include "script/talk_event_interpreter.h"
#include "support/headless_fixture.h"

namespace fs = std::filesystem;

namespace {

// The lines of a file that are not comments, each cut into its cells.
std::vector<std::vector<std::string>> Rows(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '/') continue;
        Kel::CSVLineReader reader(line);
        rows.push_back(Kel::ReadRow(reader));
    }
    return rows;
}

// The first cells of a tab-separated table.
std::set<std::string> TableKeys(const fs::path& path) {
    std::ifstream in(path);
    std::set<std::string> keys;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '/') continue;
        Kel::TSVLineReader reader(line);
        keys.insert(reader.NextToken());
    }
    return keys;
}

std::vector<fs::path> EventFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(ORVENNA_SOURCE_DIR) / "data/event")) {
        if (entry.path().extension() == ".csv") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class EventData : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        previous_ = fs::current_path();
        fs::current_path(ORVENNA_SOURCE_DIR);
        ResetInput();
        SetDefaultKeyConfig();
        testing::internal::CaptureStderr();
        InitSound();
        testing::internal::GetCapturedStderr();
        ForgetSharedResources();
    }
    void TearDown() override {
        ForgetSharedResources();
        ResetInput();
        fs::current_path(previous_);
        HeadlessTest::TearDown();
    }

private:
    fs::path previous_;
};

TEST(EventDataFiles, EveryLineIsAKnownCommandWithItsKeysAndPictures) {
    const fs::path root(ORVENNA_SOURCE_DIR);
    const auto effects = TableKeys(root / "data/se/se.tsv");
    const auto music = TableKeys(root / "bgm/bgm.tsv");
    const auto files = EventFiles();
    ASSERT_GE(files.size(), 4u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto rows = Rows(file);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), (std::vector<std::string>{"AUTOSKIP", "300"})) << "no talk may hold the game for ever";
        EXPECT_EQ(rows.back(), std::vector<std::string>{"CLOSE"});
        std::set<std::string> pictured;  // the slots showing a picture
        for (const auto& row : rows) {
            ASSERT_FALSE(row.empty());
            // Nothing would be dropped silently.
            const auto command = TalkEventInterpreter::MakeCommand(NameId(std::string_view(row[0])),
                                                                   {row.begin() + 1, row.end()});
            EXPECT_NE(command, nullptr) << row[0];
            if (row[0] == "PICTURE" && row.size() > 1) {
                const int slot = std::stoi(row[1]);
                EXPECT_TRUE(slot >= 0 && slot < 4) << slot;
                if (row.size() > 2) {
                    EXPECT_TRUE(fs::is_regular_file(root / "data/graph" / row[2])) << row[2];
                    pictured.insert(row[1]);
                } else {
                    pictured.erase(row[1]);
                }
            }
            if (row[0] == "ACTIVE" && row.size() > 1) {
                EXPECT_TRUE(pictured.count(row[1])) << "slot " << row[1] << " speaks without a picture";
            }
            if (row[0] == "SE") {
                EXPECT_TRUE(effects.count(row[1])) << row[1];
            }
            if (row[0] == "BGM") {
                EXPECT_TRUE(music.count(row[1])) << row[1];
            }
        }
    }
}

TEST(EventDataFiles, TextsHaveNoBlanksToLose) {
    for (const fs::path& file : EventFiles()) {
        std::ifstream in(file);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            if (line.empty() || line[0] == '/') continue;
            EXPECT_EQ(line.find_first_of(" \t"), std::string::npos) << file.filename().string() << ":" << n;
            EXPECT_LE(line.size(), 256u) << file.filename().string() << ":" << n;
        }
    }
}

// Every name and line of the talks, with its no-break spaces read as blanks,
// after the file it comes from.
std::vector<std::pair<std::string, std::string>> StoryTexts() {
    const std::string nbsp = "\xC2\xA0";
    std::vector<std::pair<std::string, std::string>> texts;
    for (const fs::path& file : EventFiles()) {
        for (const auto& row : Rows(file)) {
            if (row.size() < 2 || (row[0] != "NAME" && row[0] != "LINE1" && row[0] != "LINE2")) continue;
            // Built afresh rather than replaced in place, which GCC 12 wrongly warns about (-Wrestrict) in Release.
            std::string text;
            for (size_t at = 0; at < row[1].size();) {
                const bool blank = row[1].compare(at, nbsp.size(), nbsp) == 0;
                text += blank ? ' ' : row[1][at];
                at += blank ? nbsp.size() : 1;
            }
            texts.emplace_back(file.filename().string(), text);
        }
    }
    return texts;
}

// The story is told in English, as the menus are; blanks vanish from the
// cells, so its words are parted by no-break spaces.
TEST(EventDataFiles, TheStoryIsInEnglish) {
    for (const auto& [file, text] : StoryTexts()) {
        for (unsigned char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << file << ": " << text;
    }
}

// A comma would end the cell, so no line may lean on one: an exclamation or
// a question never runs on into a lower-case word, as "Halt! little ship."
// stood in for "Halt, little ship.".
TEST(EventDataFiles, NoLineStandsInForAComma) {
    for (const auto& [file, text] : StoryTexts()) {
        for (size_t at = text.find_first_of("!?"); at != std::string::npos; at = text.find_first_of("!?", at + 1)) {
            const bool runsOn = at + 2 < text.size() && text[at + 1] == ' ' &&
                                std::islower(static_cast<unsigned char>(text[at + 2]));
            EXPECT_FALSE(runsOn) << file << ": " << text;
        }
    }
}

// Every number cell of our talks is a number alone (see the timelines'
// test, stages_data_test.cpp, for why by their full paths).
TEST_F(EventData, OurTalksHoldNothingAfterTheirNumbers) {
    Spriteset_Message set;
    SpritesetTalkEventHost host(set, nullptr);
    TalkEventInterpreter talk(host);
    for (const fs::path& file : EventFiles()) {
        SCOPED_TRACE(file.filename().string());
        ASSERT_TRUE(file.is_absolute());
        testing::internal::CaptureStderr();
        talk.ReadEventFile(file.string());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    EXPECT_GT(talk.commands().size(), 40u);
}

TEST_F(EventData, OurTalksLoadAndPlayToTheirEndWithSkipHeld) {
    for (const fs::path& file : EventFiles()) {
        const std::string name = file.stem().string();
        SCOPED_TRACE(name);
        Spriteset_Message set;
        SpritesetTalkEventHost host(set, nullptr);
        TalkEventInterpreter talk(host);
        testing::internal::CaptureStderr();
        talk.Load(name);
        talk.Start();
        int frames = 0;
        std::set<std::string> shown;
        for (; talk.IsRunning() && frames < 600; ++frames) {
            for (int i = 0; i < 256; ++i) kit().keys[i] = 0;
            kit().keys[GetButtonKeyCode(kButtonSkip)] = 1;
            UpdateInput();
            talk.Update();
            set.Update();
            shown.insert(set.messageWindow().speakerName());
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "");
        EXPECT_FALSE(talk.IsRunning());
        EXPECT_GT(talk.commands().size(), 10u);
        EXPECT_FALSE(set.messageWindow().visible());
        // Each talk is with one of our bosses.
        EXPECT_EQ(shown.count("Warden") + shown.count("Leviathan") + shown.count("Gardener"), 1u);
        EXPECT_EQ(shown.count("Mikoto") + shown.count("Vireth"), 1u);
    }
}

}  // namespace
