/*
 * Tests for the talk-event interpreter: commands pushed as a script would, or read from data/event
 * CSV files, are run by Update into a host that records each call stamped with its frame. The
 * usual order is Reset, PushCommand or Load, Start, then one Frame per play frame, in which the
 * input is polled before Update and the frame counter advances after it. The tests pin down the
 * frame in which each call lands under WAIT, WAITKEY, AUTOSKIP and the OK and Skip buttons. They
 * also cover how number cells are read and warned about, how unknown keywords, short lines and bad
 * picture slots are dropped, and how malformed numbers throw invalid_argument when pushed by
 * script but DataError with file and line when read from a file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data_error.h"
#include "core/input.h"
#include "core/sound.h"
#include "display/widget_fixture.h"
#include "kit/kit.h"
#include "script/talk_event_commands.h"
#include "script/talk_event_host.h"
#include "script/talk_event_interpreter.h"

namespace {

// Writes down every call, stamped with the update it came in.
class RecordingHost : public TalkEventHost {
public:
    void ShowMessageWindow(bool show) override { Add(show ? "OPEN" : "CLOSE"); }
    void SetMessageLine(int index, const std::string& text) override {
        // The host gets a zero-based index and records it one-based, so index 0 is written LINE1.
        Add("LINE" + std::to_string(index + 1) + " " + text);
    }
    void SetSpeakerName(const std::string& name) override { Add("NAME " + name); }
    void SetSpeakerPicture(int slot, const std::string& file) override {
        Add("PICTURE " + std::to_string(slot) + " " + file);
    }
    // slots arrives as a bit set: ACTIVE 0 2 4 9 -1 later gives 5, bits 0 and 2, with slots
    // outside 0 to 3 dropped.
    void SetActiveSpeakers(unsigned slots) override { Add("ACTIVE " + std::to_string(slots)); }
    void PlaySE(NameId key) override { Add("SE " + std::to_string(key.value())); }
    void PlayBGM(NameId key) override { Add("BGM " + std::to_string(key.value())); }
    void GotoStageFrame(int32_t frame) override { Add("GOTO " + std::to_string(frame)); }

    // host.frame is raised only after Update, so every call made in the first Update is stamped 0.
    void Add(const std::string& call) { calls.push_back(std::to_string(frame) + ": " + call); }

    int frame = 0;
    std::vector<std::string> calls;
};

// Sound keys reach the host as NameId values, so the expected texts hash the name the same way.
std::string Id(const char* name) { return std::to_string(NameId(name).value()); }

class TalkEvents : public WidgetTest {
protected:
    // Pushes the commands as a script would, then starts the talk.
    void Talk(const std::vector<std::vector<std::string>>& commands) {
        talk.Reset();
        for (const auto& c : commands) talk.PushCommand(c[0], {c.begin() + 1, c.end()});
        talk.Start();
    }
    // One play frame with these buttons down: the input poll, then the talk.
    void Frame(std::initializer_list<int> buttons = {}) {
        // The poll comes first, so a button down in a frame is visible to that frame's Update.
        Poll(buttons);
        talk.Update();
        ++host.frame;
    }
    // Frames with no key until the talk stops or the limit is reached.
    void RunIdle(int limit) {
        for (int i = 0; i < limit && talk.IsRunning(); ++i) Frame();
    }
    // The frame in which a call was first recorded; -1 when never.
    int FrameOf(const std::string& call) const {
        for (const std::string& c : host.calls) {
            const size_t colon = c.find(": ");
            if (c.substr(colon + 2) == call) return std::stoi(c.substr(0, colon));
        }
        return -1;
    }

    RecordingHost host;
    TalkEventInterpreter talk{host};
};

TEST_F(TalkEvents, CommandsUpToAKeyWaitRunInTheFirstUpdateAndOkEndsTheWait) {
    Talk({{"OPEN"}, {"NAME", "Vireth"}, {"LINE1", "Hi"}, {"WAITKEY"}, {"CLOSE"}});
    EXPECT_TRUE(talk.IsRunning());
    // The first Update runs everything up to the key wait and stops there.
    Frame();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"0: OPEN", "0: NAME Vireth", "0: LINE1 Hi"}));
    EXPECT_TRUE(talk.IsWaitingForKey());
    for (int i = 0; i < 5; ++i) Frame();
    // The OK press in frame 6 ends the wait, but the command after it waits for frame 7.
    Frame({kButtonOk});  // frame 6
    EXPECT_FALSE(talk.IsWaitingForKey());
    EXPECT_EQ(host.calls.size(), 3u) << "the next command waits for the frame after the key";
    EXPECT_TRUE(talk.IsRunning());
    Frame({kButtonOk});  // frame 7: still held, no matter
    // CLOSE also blanks both lines, in the same frame.
    EXPECT_EQ(FrameOf("CLOSE"), 7);
    EXPECT_EQ(FrameOf("LINE1 "), 7);
    EXPECT_EQ(FrameOf("LINE2 "), 7);
    EXPECT_TRUE(talk.IsFinished());
    EXPECT_FALSE(talk.IsRunning()) << "the talk stops in the update that ran its last command";
    Frame({});
    // A stopped talk is not updated: the count stays at the six calls made up to frame 7.
    EXPECT_EQ(host.calls.size(), 6u);
}

TEST_F(TalkEvents, FrameTiming) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> commands;
        std::vector<int> okDown;    // frames in which OK is down
        std::vector<int> skipDown;  // frames in which Skip is down
        int expected;               // frame in which SE "B" plays; -1: never
    };
    const std::vector<int> okHeld = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Case cases[] = {
        {"WAIT 30 in frame 10", {{"WAIT", "10"}, {"SE", "A"}, {"WAIT", "30"}, {"SE", "B"}}, {}, {}, 40},
        {"WAIT 0 and below do not wait", {{"WAIT", "0"}, {"WAIT", "-5"}, {"SE", "B"}}, {}, {}, 0},
        {"AUTOSKIP 120, WAITKEY in frame 5", {{"AUTOSKIP", "120"}, {"WAIT", "5"}, {"WAITKEY"}, {"SE", "B"}}, {}, {}, 126},
        {"AUTOSKIP 0 is no limit", {{"AUTOSKIP", "0"}, {"WAITKEY"}, {"SE", "B"}}, {500}, {}, 501},
        {"Skip held passes a key wait in two frames", {{"WAITKEY"}, {"SE", "B"}}, {}, {0, 1, 2}, 2},
        {"Skip only from the frame after WAITKEY", {{"WAIT", "3"}, {"WAITKEY"}, {"SE", "B"}}, {}, {3, 4}, 5},
        {"Skip does not shorten WAIT", {{"WAIT", "50"}, {"SE", "B"}}, {}, {0, 1, 2, 3, 4, 5}, 50},
        {"OK in the WAITKEY frame is not seen", {{"WAITKEY"}, {"SE", "B"}}, {0}, {}, -1},
        {"OK held from before is no new press", {{"WAITKEY"}, {"SE", "B"}}, okHeld, {}, -1},
        {"OK pressed anew is", {{"WAITKEY"}, {"SE", "B"}, {"WAITKEY"}, {"SE", "C"}}, {0, 2, 4}, {}, 3},
    };
    const auto has = [](const std::vector<int>& frames, int f) {
        return std::find(frames.begin(), frames.end(), f) != frames.end();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.calls.clear();
        host.frame = 0;
        Talk(c.commands);
        // The 700-frame cap ends the cases whose B never plays.
        for (int f = 0; f < 700 && talk.IsRunning(); ++f) {
            if (has(c.okDown, f)) {
                Frame({kButtonOk});
            } else if (has(c.skipDown, f)) {
                Frame({kButtonSkip});
            } else {
                Frame();
            }
        }
        EXPECT_EQ(FrameOf("SE " + Id("B")), c.expected);
    }
    // host.calls is cleared per case, so this checks the last case only.
    EXPECT_EQ(FrameOf("SE " + Id("C")), 5) << "the second key wait takes the next new press";
}

TEST_F(TalkEvents, TalksThatEndOnAWaitOrAreEmptyStopAtOnce) {
    for (const char* last : {"WAIT", "WAITKEY"}) {
        // Each talk ends on a wait with nothing after it, and it stops in its first Update instead
        // of waiting out the 60 frames.
        Talk({{"OPEN"}, {last, "60"}});
        Frame();
        EXPECT_FALSE(talk.IsRunning()) << last;
    }
    // The last talk ended on a wait: the next one starts at once all the same.
    Talk({{"SE", "A"}});
    Frame();
    // Frames 0 and 1 went to the two talks above, so the new talk's first Update is frame 2.
    EXPECT_EQ(FrameOf("SE " + Id("A")), 2);

    Talk({});
    Frame();
    EXPECT_FALSE(talk.IsRunning()) << "a TALK that pushed nothing must not keep the hit tests off";
    EXPECT_TRUE(talk.IsFinished());
}

TEST_F(TalkEvents, CommandsAppendedAfterTheEndAreNotRun) {
    Talk({{"SE", "A"}});
    Frame();
    talk.PushCommand("SE", {"B"});
    // Start alone does not rewind the finished list, so the appended SE never runs.
    talk.Start();
    Frame();
    EXPECT_FALSE(talk.IsRunning());
    EXPECT_EQ(FrameOf("SE " + Id("B")), -1);
}

TEST_F(TalkEvents, ResetDropsAPendingWaitAndKeyWait) {
    Talk({{"AUTOSKIP", "10"}, {"WAITKEY"}, {"SE", "A"}});
    Frame();
    EXPECT_EQ(talk.autoskip(), 10);
    talk.Reset();
    EXPECT_TRUE(talk.IsRunning()) << "Reset leaves the running flag to the scene";
    EXPECT_FALSE(talk.IsWaitingForKey());
    // Reset puts autoskip back to -1, meaning none, and drops any key wait.
    EXPECT_EQ(talk.autoskip(), -1);
    talk.PushCommand("WAITKEY", {});
    talk.PushCommand("SE", {"B"});
    // With no autoskip left, the new WAITKEY holds for all 21 idle frames.
    Frame();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(talk.IsRunning()) << "autoskip went with the reset";
    talk.Stop();
    // After Stop, even a fresh OK press runs nothing.
    Frame({kButtonOk});
    EXPECT_EQ(FrameOf("SE " + Id("B")), -1) << "a stopped talk is not updated";
}

TEST_F(TalkEvents, ScriptCommandsKeepTheirTextsAndTakeEveryKeyword) {
    // A missing argument reads as empty for NAME, PICTURE and LINE, but bare PICTURE, SE, WAIT and
    // AUTOSKIP record nothing, while bare ACTIVE sets 0. Extra arguments are ignored, texts keep
    // their blanks, GOTO takes a leading blank, and a lower-case or empty keyword runs nothing.
    Talk({{"OPEN"},
          {"NAME"},
          {"NAME", "The Warden"},
          {"PICTURE", "1", "talk/warden.png"},
          {"PICTURE", "2"},
          {"PICTURE"},
          {"ACTIVE", "0", "2", "4", "9", "-1"},
          {"ACTIVE"},
          {"LINE1", "Hello, there."},
          {"LINE1", "", "dropped"},
          {"LINE2", "  two  "},
          {"SE", "ITEM"},
          {"SE"},
          {"BGM", "Boss"},
          {"GOTO", " 9100"},
          {"AUTOSKIP"},
          {"WAIT"},
          {"open"},
          {"", "x"},
          {"CLOSE", "extra"}});
    // AddGoto appends a GOTO after the pushed commands.
    talk.AddGoto(5);
    Frame();
    const std::vector<std::string> expected = {
        "0: OPEN",           "0: NAME ",           "0: NAME The Warden", "0: PICTURE 1 talk/warden.png",
        "0: PICTURE 2 ",     "0: ACTIVE 5",        "0: ACTIVE 0",        "0: LINE1 Hello, there.",
        "0: LINE1 ",         "0: LINE2   two  ",   "0: SE " + Id("ITEM"), "0: BGM " + Id("Boss"),
        "0: GOTO 9100",      "0: CLOSE",           "0: LINE1 ",          "0: LINE2 ",
        "0: GOTO 5",
    };
    EXPECT_EQ(host.calls, expected);
}

// Each bad number throws while it is pushed and nothing is appended. A missing argument is not
// refused, but an empty one is, as WAIT "" shows.
TEST_F(TalkEvents, MalformedScriptNumbersAreRefused) {
    struct Case {
        std::vector<std::string> command;
        const char* message;
    };
    const Case cases[] = {
        {{"WAIT", ""}, "WAIT: \"\" is not a whole number"},
        {{"WAIT", "x"}, "WAIT: \"x\" is not a whole number"},
        {{"AUTOSKIP", "99999999999"}, "AUTOSKIP: the number \"99999999999\" is out of range"},
        {{"PICTURE", "left", "a.png"}, "PICTURE: \"left\" is not a whole number"},
        {{"ACTIVE", "1", "two"}, "ACTIVE: \"two\" is not a whole number"},
        {{"GOTO", "-1"}, "GOTO: -1 is not a stage frame (0 to 2147483646)"},
        {{"GOTO", "2147483647"}, "GOTO: 2147483647 is not a stage frame (0 to 2147483646)"},
    };
    for (const Case& c : cases) {
        try {
            talk.PushCommand(c.command[0], {c.command.begin() + 1, c.command.end()});
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_TRUE(talk.commands().empty());
    EXPECT_THROW(talk.AddGoto(-3), std::invalid_argument);
}

// Leading blanks and one sign are accepted and the 32-bit range is kept. Text after the digits is
// read past, with a line on stderr.
TEST(TalkEventNumbers, ReadAsTheCLibraryDoes) {
    EXPECT_EQ(TalkEvent::ReadInteger("42", "W"), 42);
    EXPECT_EQ(TalkEvent::ReadInteger("  -7", "W"), -7);
    EXPECT_EQ(TalkEvent::ReadInteger("+8", "W"), 8);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TalkEvent::ReadInteger("30frames", "W"), 30);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "the number cell \"30frames\" is read as 30; what follows the number is ignored\n");
    EXPECT_EQ(TalkEvent::ReadInteger("-2147483648", "W"), INT32_MIN);
    for (const char* bad : {"", " ", "+", "+-3", "- 3", "x1", "2147483648"}) {
        EXPECT_THROW(TalkEvent::ReadInteger(bad, "W"), std::invalid_argument) << bad;
    }
}

// Slots outside 0 to 3 are reported during Update, not while pushing, and the in-range command
// after them still runs.
TEST_F(TalkEvents, PictureSlotsOutsideTheFourAreIgnoredWithALine) {
    Talk({{"PICTURE", "4", "a.png"}, {"PICTURE", "-1"}, {"PICTURE", "3", "a.png"}});
    testing::internal::CaptureStderr();
    Frame();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"0: PICTURE 3 a.png"}));
    EXPECT_NE(err.find("PICTURE: no picture slot 4 (0 to 3); ignored"), std::string::npos) << err;
    EXPECT_NE(err.find("PICTURE: no picture slot -1 (0 to 3); ignored"), std::string::npos) << err;
}

TEST_F(TalkEvents, EventFilesLoseTheirBlanksAndDropShortOrUnknownLines) {
    // In a file, blanks and tabs are removed from cells, so "Hello there" becomes "Hellothere".
    // Comment, blank and empty-keyword lines are dropped, as are unknown keywords like FANFARE and
    // short PICTURE or SE lines. Lines may end in CRLF, in LF, or with no end at all.
    dir.Write("data/event/talk.csv",
              "/ a comment line, OPEN\r\n"
              "OPEN\r\n"
              "NAME,ミコト\r\n"
              "PICTURE\r\n"
              "PICTURE,2\n"
              "PICTURE, 1 ,talk/mikoto.png\r\n"
              "ACTIVE,0,2,9\r\n"
              "ACTIVE\r\n"
              "LINE1,,lost\r\n"
              "LINE2,Hello there,\tworld\r\n"
              "\r\n"
              ",SE,ITEM\r\n"
              "SE\r\n"
              "BGM,Boss\r\n"
              "FANFARE,1\r\n"
              "GOTO,9100\r\n"
              "CLOSE");
    talk.Load("talk");
    talk.Start();
    Frame();
    const std::vector<std::string> expected = {
        "0: OPEN",    "0: NAME ミコト",      "0: PICTURE 2 ",   "0: PICTURE 1 talk/mikoto.png",
        "0: ACTIVE 5", "0: ACTIVE 0",        "0: LINE1 ",       "0: LINE2 Hellothere",
        "0: BGM " + Id("Boss"), "0: GOTO 9100", "0: CLOSE",      "0: LINE1 ",
        "0: LINE2 ",
    };
    EXPECT_EQ(host.calls, expected);
    EXPECT_FALSE(talk.IsRunning());
}

// A sound that its table lacks plays nothing and is said once a name, at the
// file and line that named it, or the script line that pushed it.
TEST_F(TalkEvents, UnknownSoundNamesAreSaidOnceWithTheirLine) {
    // The two tables are written before InitSound, which reads them.
    dir.Write("data/se/se.tsv", "ITEM\titem.wav\n");
    dir.Write("data/se/item.wav", "RIFF");
    dir.Write("bgm/bgm.tsv", "Boss\tboss.ogg\t0\tBoss theme\n");
    InitSound();
    dir.Write("data/event/talk.csv",
              "OPEN\r\n"
              "SE,ITEM\r\n"
              "SE,ITME\r\n"
              "BGM,Bos\r\n"
              "SE,ITME\r\n"
              "BGM,Boss\r\n");
    testing::internal::CaptureStderr();
    talk.Load("talk");
    // The callback gives the script location and is used only when something must be said.
    talk.PushCommand("SE", {"CHIME"}, [] { return std::string("data/stage/stage2.lua:14"); });
    talk.PushCommand("SE", {"ITME"}, [] { return std::string("data/stage/stage2.lua:15"); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "data/event/talk.csv:3: no sound effect in data/se/se.tsv is named \"ITME\"; it plays nothing\n"
              "data/event/talk.csv:4: no music in bgm/bgm.tsv is named \"Bos\"; it plays nothing\n"
              "data/stage/stage2.lua:14: no sound effect in data/se/se.tsv is named \"CHIME\"; it plays nothing\n");
}

// GOTO,31OO is read as 31, as the C library reads it: the stage would replay
// from frame 32 for ever without a word, so the text after the number is said
// with the file and line (or the script line that pushed it), once.
TEST_F(TalkEvents, TextAfterANumberIsSaidWithItsLine) {
    dir.Write("data/event/slip.csv",
              "GOTO,31OO\r\n"
              "WAIT,2x40\r\n"
              "AUTOSKIP,300 \r\n"
              "PICTURE,1.png\r\n"
              "ACTIVE,0,2;\r\n");
    testing::internal::CaptureStderr();
    talk.Load("slip");
    // The second load reads the file again, but each message still appears only once.
    talk.Load("slip");  // each talk reads its file again
    // Blanks around a script number are not reported, as "300 " in the file is not.
    talk.PushCommand("WAIT", {" 60 \t"}, [] { return std::string("data/stage/stage2.lua:20"); });
    talk.PushCommand("WAIT", {"60f"}, [] { return std::string("data/stage/stage2.lua:21"); });
    const std::string tail = "; what follows the number is ignored\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "data/event/slip.csv:1: the number cell \"31OO\" is read as 31" + tail +
                  "data/event/slip.csv:2: the number cell \"2x40\" is read as 2" + tail +
                  "data/event/slip.csv:4: the number cell \"1.png\" is read as 1" + tail +
                  "data/event/slip.csv:5: the number cell \"2;\" is read as 2" + tail +
                  "data/stage/stage2.lua:21: the number cell \"60f\" is read as 60" + tail);
    talk.Start();
    Frame();
    // Only GOTO runs: WAIT 2 is next in the list and holds the first Update.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"0: GOTO 31"}));
}

TEST_F(TalkEvents, AByteOrderMarkBeforeTheFirstCommandIsPassedOver) {
    // These three bytes before the first keyword are skipped, so NAME is read as a keyword.
    dir.Write("data/event/talk.csv", "\xEF\xBB\xBFNAME,Mikoto\r\nGOTO,7\r\n");
    talk.Load("talk");
    talk.Start();
    Frame();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"0: NAME Mikoto", "0: GOTO 7"}));
}

TEST_F(TalkEvents, LoadReplacesTheListAndAMissingFileEndsTheTalkAtOnce) {
    Talk({{"SE", "A"}});
    testing::internal::CaptureStderr();
    // The missing file is reported with its full path, and the list pushed before it is gone.
    talk.Load("nowhere");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("data/event/nowhere.csv"), std::string::npos) << err;
    EXPECT_TRUE(talk.commands().empty());
    talk.Start();
    // An empty list ends at the first Update, as in the empty-talk test above.
    Frame();
    EXPECT_FALSE(talk.IsRunning()) << "the stage gets its hit tests back";
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(TalkEvents, MalformedFileLinesAreDataErrorsNamingFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"WAIT,soon", "WAIT: \"soon\" is not a whole number"},
        {"AUTOSKIP,-99999999999", "AUTOSKIP: the number \"-99999999999\" is out of range"},
        {"PICTURE,a,talk/x.png", "PICTURE: \"a\" is not a whole number"},
        {"ACTIVE,0,one", "ACTIVE: \"one\" is not a whole number"},
        {"GOTO,-40", "GOTO: -40 is not a stage frame (0 to 2147483646)"},
    };
    for (const Case& c : cases) {
        dir.Write("data/event/bad.csv", std::string("/ talk\r\nOPEN\r\n") + c.line + "\r\nCLOSE\r\n");
        try {
            talk.ReadEventFile("data/event/bad.csv");
            ADD_FAILURE() << c.line;
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "data/event/bad.csv");
            EXPECT_EQ(e.line(), 3) << c.line;
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST_F(TalkEvents, LoadEndsTheProgramOnAMalformedFile) {
    dir.Write("data/event/bad.csv", "OPEN\nWAIT,x\n");
    // Without a window the message goes to standard error.
    EXPECT_EXIT((kit::End(), talk.Load("bad")), testing::ExitedWithCode(1),
                "data/event/bad.csv:2: WAIT: \"x\" is not a whole number");
}

TEST_F(TalkEvents, ACutLongLineGoesOnAsTheNextLine) {
    // 256 bytes: the cut at 255 falls inside the last character, so the line
    // ends before it and the rest is a line of its own, whose keyword is
    // unknown.
    std::string text = "x";
    for (int i = 0; i < 83; ++i) text += "あ";
    dir.Write("data/event/long.csv", "LINE1," + text + "\r\nWAIT,x\r\n");
    try {
        talk.ReadEventFile("data/event/long.csv");
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_EQ(e.line(), 2) << "pieces of a cut line share its number";
    }
    ASSERT_EQ(talk.commands().size(), 1u);
    talk.Reset();
    dir.Write("data/event/long.csv", "LINE1," + text + "\r\n");
    talk.ReadEventFile("data/event/long.csv");
    talk.Start();
    Frame();
    const std::string shown = host.calls.at(0).substr(std::string("0: LINE1 ").size());
    // The cut keeps 1 + 82 × 3 = 247 bytes of text. The last character starts the next piece,
    // whose unknown keyword is dropped, so only one call is made.
    EXPECT_EQ(shown, text.substr(0, 1 + 82 * 3)) << "255 bytes at most, never half a character";
    EXPECT_EQ(host.calls.size(), 1u);
}

}  // namespace
