/*
 * Drives a TalkEventInterpreter through a SpritesetTalkEventHost onto a Spriteset_Message, then
 * checks frame by frame what the message window, the pictures and the dimming show. The fixture
 * builds the three in that order, and each one holds a reference to the one built before it. The
 * host's jump callback collects every frame it is asked to jump to into jumps. Each test queues
 * commands after Reset and calls Start, then steps Frame, which polls input before it updates the
 * interpreter and then the spriteset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input.h"
#include "display/shared_resources.h"
#include "display/spriteset_message.h"
#include "display/widget_fixture.h"
#include "script/talk_event_host.h"
#include "script/talk_event_interpreter.h"

namespace {

class TalkOnSpriteset : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ForgetSharedResources();
        WriteImage("data/graph/talk/left.png", 200, 400);
        WriteImage("data/graph/talk/right.png", 240, 420);
        set = std::make_unique<Spriteset_Message>();
        // The callback records each frame number the host is told to jump to, so a GOTO's argument
        // can be compared with jumps.
        host = std::make_unique<SpritesetTalkEventHost>(*set, [this](int32_t frame) { jumps.push_back(frame); });
        talk = std::make_unique<TalkEventInterpreter>(*host);
    }
    void TearDown() override {
        // Released in reverse order of construction: the interpreter refers to the host and the
        // host to the spriteset, so each goes before what it refers to.
        talk.reset();
        host.reset();
        set.reset();
        ForgetSharedResources();
        WidgetTest::TearDown();
    }

    // A play frame as the stage scene runs it: input, the talk, then the sprites.
    void Frame(std::initializer_list<int> buttons = {}) {
        Poll(buttons);
        talk->Update();
        set->Update();
    }
    const Window::Message& window() { return set->messageWindow(); }

    std::unique_ptr<Spriteset_Message> set;
    std::unique_ptr<SpritesetTalkEventHost> host;
    std::unique_ptr<TalkEventInterpreter> talk;
    std::vector<int32_t> jumps;
};

TEST_F(TalkOnSpriteset, AConversationTypesItsLinesAndLightsItsSpeakers) {
    talk->Reset();
    talk->PushCommand("OPEN", {});
    talk->PushCommand("PICTURE", {"0", "talk/left.png"});
    talk->PushCommand("PICTURE", {"2", "talk/right.png"});
    talk->PushCommand("ACTIVE", {"2"});
    talk->PushCommand("NAME", {"ウォーデン"});
    talk->PushCommand("LINE1", {"門よ、閉じよ"});
    talk->PushCommand("LINE2", {"Turn back"});
    talk->PushCommand("SE", {"PLAYER_OVERHEAT"});
    talk->PushCommand("WAITKEY", {});
    talk->PushCommand("CLOSE", {});
    talk->PushCommand("GOTO", {"9100"});
    talk->Start();

    Frame();
    EXPECT_TRUE(window().visible());
    EXPECT_EQ(window().speakerName(), "ウォーデン");
    EXPECT_TRUE(window().namePlateShown());
    EXPECT_EQ(window().shownLine(0), "門") << "one character (one UTF-8 sequence) a frame";
    EXPECT_EQ(Sounds(), std::vector<std::string>{"PLAYER_OVERHEAT"});
    // 門よ、閉じよ is six characters: one appeared on the first frame, and these five frames bring the
    // other five.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(window().shownLine(0), "門よ、閉じよ");
    EXPECT_EQ(window().shownLine(1), "");
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_EQ(window().shownLine(1), "Turn back") << "blanks pushed by a script survive";
    Frame();

    // The pictures are in, the speaker bright and in front.
    EXPECT_EQ(set->picture(0).blendValue(), 255);
    EXPECT_EQ(set->picture(2).blendValue(), 255);
    EXPECT_EQ(set->picture(2).brightness(), RGBColor(255, 255, 255));
    // The speaker named by ACTIVE (slot 2) stays at full brightness and is drawn above the other
    // picture, which is darkened to 100 in each channel.
    EXPECT_EQ(set->picture(0).brightness(), RGBColor(100, 100, 100));
    EXPECT_GT(set->picture(2).z(), set->picture(0).z());
    EXPECT_EQ(set->dimming().blendValue(), 180);
    EXPECT_TRUE(talk->IsRunning());
    EXPECT_TRUE(jumps.empty());

    // Skip held: the key wait passes, the window closes and the timeline moves.
    Frame({kButtonSkip});
    EXPECT_TRUE(window().visible());
    Frame({kButtonSkip});
    EXPECT_FALSE(window().visible());
    EXPECT_EQ(window().shownLine(0), "");
    EXPECT_EQ(window().shownLine(1), "");
    EXPECT_EQ(window().speakerName(), "ウォーデン") << "closing keeps the name";
    EXPECT_EQ(jumps, std::vector<int32_t>{9100});
    EXPECT_FALSE(talk->IsRunning());
    // Once the window has closed, the pictures and the dimming fade out, and the test expects
    // fifteen frames to take them from 255 and 180 down to 0.
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_EQ(set->picture(0).blendValue(), 0);
    EXPECT_EQ(set->picture(2).blendValue(), 0);
    EXPECT_EQ(set->dimming().blendValue(), 0);
}

TEST_F(TalkOnSpriteset, AutoskipEndsKeyWaitsWithoutAKey) {
    talk->Reset();
    talk->PushCommand("AUTOSKIP", {"30"});
    talk->PushCommand("OPEN", {});
    for (const char* line : {"一", "二", "三"}) {
        talk->PushCommand("LINE1", {line});
        talk->PushCommand("WAITKEY", {});
    }
    talk->PushCommand("CLOSE", {});
    talk->Start();
    std::vector<std::string> seen;
    int frames = 0;
    while (talk->IsRunning() && frames < 1000) {
        Frame();
        ++frames;
        if (seen.empty() || seen.back() != window().shownLine(0)) seen.push_back(window().shownLine(0));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"一", "二", "三", ""}));
    // With AUTOSKIP 30, the test expects each one-character line to stay for 31 frames, plus one
    // final frame for the close: 3 × 31 + 1 = 94.
    EXPECT_EQ(frames, 3 * 31 + 1);
}

TEST_F(TalkOnSpriteset, PictureSlotsOutOfRangeLeaveTheSpritesetAlone) {
    talk->Reset();
    talk->PushCommand("PICTURE", {"7", "talk/left.png"});
    talk->Start();
    testing::internal::CaptureStderr();
    Frame();
    const std::string err = testing::internal::GetCapturedStderr();
    // Slot 7 is refused with a message on standard error, and none of slots 0 to 3 becomes
    // visible.
    EXPECT_NE(err.find("no picture slot 7"), std::string::npos) << err;
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(set->picture(i).visible()) << i;
}

}  // namespace
