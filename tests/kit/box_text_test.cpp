// A message box's text laid out to fit the screen: long lines broken at
// spaces, or between characters, never inside one; the text's own lines
// kept; too many lines cut with a last line saying so. The box the back end
// is given carries the fitted text and, for standard error, the whole one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/box_text.h"
#include "support/headless_fixture.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The line's width in columns, or -1 when it starts or ends inside a
// character.
int Columns(const std::string& line) {
    int columns = 0;
    for (size_t at = 0; at < line.size();) {
        const auto lead = static_cast<unsigned char>(line[at]);
        if ((lead & 0xC0) == 0x80) return -1;
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (at + length > line.size()) return -1;
        columns += length >= 3 ? 3 : 1;
        at += length;
    }
    return columns;
}

std::string Repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

// The watchdog's longest line, as it reads when the count has not looked.
const std::string kWatchdogLine =
    "The last line seen running: none (the count looks once every thousand instructions and has not looked in "
    "this call: its time went to functions it called, or to code run with the count off)";

struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> fitted;
};

}  // namespace

TEST(BoxText, BreaksLongLinesToTheWidthAndKeepsTheTextsOwn) {
    static_assert(kit::kBoxColumns == 80, "the rows are written for lines of 80 columns");
    const std::string word80 = Repeated("abcdefghij", 8);
    const std::vector<Case> cases = {
        {"short lines and their breaks kept", "A line.\n\nAnother\n", {"A line.", "", "Another", ""}},
        {"the watchdog's line, broken at the last space that fits",
         kWatchdogLine,
         {"The last line seen running: none (the count looks once every thousand",
          "instructions and has not looked in this call: its time went to functions it",
          "called, or to code run with the count off)"}},
        {"a line of exactly the width", word80, {word80}},
        {"a space just past the width", word80 + " next", {word80, "next"}},
        {"a word longer than the width, cut between characters", "see " + word80 + "xyz end", {"see", word80, "xyz end"}},
        {"the spaces at a break dropped, an indent kept",
         "  " + Repeated("word ", 14) + "last     beyond",
         {"  " + Repeated("word ", 14) + "last", "beyond"}},
        {"two-byte characters, one column each", Repeated("é", 150), {Repeated("é", 80), Repeated("é", 70)}},
        {"wide characters, three columns each",
         Repeated("あ", 60),
         {Repeated("あ", 26), Repeated("あ", 26), Repeated("あ", 8)}},
        {"a wide character that would straddle the width", Repeated("a", 79) + "あb", {Repeated("a", 79), "あb"}},
        {"four-byte characters whole", Repeated("😀", 30), {Repeated("😀", 26), Repeated("😀", 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fitted = kit::FitBoxText(c.text);
        EXPECT_EQ(Lines(fitted), c.fitted);
        for (const std::string& line : Lines(fitted)) {
            const int columns = Columns(line);
            EXPECT_GE(columns, 0) << "split inside a character: " << line;
            EXPECT_LE(columns, static_cast<int>(kit::kBoxColumns)) << line;
        }
    }
}

TEST(BoxText, CutsTooManyLinesWithALastLineSayingWhereTheRestIs) {
    std::string text;
    for (size_t i = 1; i <= kit::kBoxLines + 10; ++i) text += "line " + std::to_string(i) + "\n";
    // With the empty line after the last break, 11 more than fit; the last
    // shown gives way to the note.
    const std::vector<std::string> lines = Lines(kit::FitBoxText(text));
    ASSERT_EQ(lines.size(), kit::kBoxLines);
    EXPECT_EQ(lines[kit::kBoxLines - 2], "line " + std::to_string(kit::kBoxLines - 1));
    EXPECT_EQ(lines.back(), "(12 more lines: the whole message is written to standard error)");

    // Lines made by breaking count as any others; exactly the limit is shown whole.
    const std::string broken = Repeated("x", static_cast<int>(kit::kBoxColumns * kit::kBoxLines));
    EXPECT_EQ(kit::FitBoxText(broken), [&] {
        std::string whole;
        for (size_t i = 0; i < kit::kBoxLines; ++i) whole += (i ? "\n" : "") + std::string(kit::kBoxColumns, 'x');
        return whole;
    }());
    EXPECT_EQ(Lines(kit::FitBoxText(broken + "x")).back(),
              "(2 more lines: the whole message is written to standard error)");
}

class BoxTextShown : public HeadlessTest {};

// The back end is given the fitted text to show, and the whole text for
// the copy on standard error; a question is fitted alike.
TEST_F(BoxTextShown, TheBackEndGetsTheFittedTextAndTheWhole) {
    const std::string message = "A script call has not returned to the game within 5 seconds, so the game ends.\n" +
                                kWatchdogLine;
    kit::ShowMessage(message, "Script not responding", kit::AfterBox::kEndWithFailure);
    const std::string question = Repeated("Start in full screen mode? ", 5);
    kit::AskYesNo(question, "Screen settings");
    ASSERT_EQ(kit().boxes.size(), 2u);
    EXPECT_EQ(kit().boxes[0].text, kit::FitBoxText(message));
    EXPECT_EQ(Lines(kit().boxes[0].text).size(), 4u);
    EXPECT_EQ(kit().boxes[0].wholeText, message);
    EXPECT_EQ(kit().boxes[1].text, kit::FitBoxText(question));
    EXPECT_EQ(Lines(kit().boxes[1].text).size(), 2u);
    EXPECT_EQ(kit().boxes[1].wholeText, question);
}
