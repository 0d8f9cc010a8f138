/*
 * Checks the sound manager through the headless backend, which records every backend call with its
 * arguments as doubles. The fixture writes an effect table and a music table that mix good and bad
 * rows, and turns on debug output. Init captures what InitSound prints and then clears the call
 * record, so each test counts only the calls it causes. HandleOf, Args and VolumesOf read that
 * record back: the handle of a loaded sound by its path, the arguments of one operation, and the
 * levels set on one handle. Effects are queued and play at UpdateSound, while music starts at once
 * and fades a step per UpdateSound.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/sound.h"
#include "kit/headless/headless.h"
#include "support/test_dirs.h"

namespace {

const char kSETable[] =
    "/ key\tfile\tvolume\n"
    "SYSTEM_CURSOR_OK\tok.wav\n"
    "HALF\thalf.wav\t50\n"
    "MISSING\tnone.wav\n"
    "NOFILE\n"
    "\n"
    "LOUD\tloud.wav\t+120\r\n";

const char kBGMTable[] =
    "/ key\tfile\tloop\ttitle\n"
    "Title\ttitle.ogg\t1000\tTitle theme\n"
    "Stage1\tstage1.ogg\t0\tFirst stage\n"
    "NoTitle\ttitle.ogg\t5\n"
    "EmptyLoop\ttitle.ogg\t\tTitle\n";

// The manager's debug lines are asked for: the tests read them on standard error.
class SoundManager : public ::testing::Test {
protected:
    void SetUp() override {
        // Debug lines print only while this variable is set; TearDown unsets it so the next test
        // starts without it.
        setenv("ORVENNA_DEBUG", "1", 1);
        dir.Write("data/se/se.tsv", kSETable);
        // Only the files' existence and paths matter to these tests; none.wav is never written, so
        // MISSING cannot load.
        for (const char* f : {"ok.wav", "half.wav", "loud.wav"}) dir.Write(std::string("data/se/") + f, "RIFF");
        dir.Write("bgm/bgm.tsv", kBGMTable);
        dir.Write("bgm/title.ogg", "OggS");
        dir.Write("bgm/stage1.ogg", "OggS");
    }
    void TearDown() override { unsetenv("ORVENNA_DEBUG"); }

    // Everything InitSound prints goes into log. The call record is then cleared so load-time
    // LoadSound and SetSoundVolume calls stay out of each test's counts.
    // EffectVolumesScaleOverTheWholeRange skips this step so that it can see those calls.
    void Init() {
        testing::internal::CaptureStderr();
        InitSound();
        log = testing::internal::GetCapturedStderr();
        kit.calls.clear();
    }

    // Scans the backend's live sounds for the one loaded from path. A result of -1 means nothing
    // with that path is loaded; the tests expect real handles to be above 0.
    int HandleOf(const std::string& path) const {
        for (const auto& [handle, sound] : kit.sounds()) {
            if (sound.path == path) return handle;
        }
        return -1;
    }

    // The arguments of every logged call of one operation.
    std::vector<std::vector<double>> Args(const std::string& op) const {
        std::vector<std::vector<double>> out;
        for (const auto& c : kit.calls) {
            if (c.op == op) out.push_back(c.args);
        }
        return out;
    }

    // Returns the levels set on one handle, in call order and truncated to int; a[0] is the handle
    // and a[1] the level, whose full value is 255.
    std::vector<int> VolumesOf(int handle) const {
        std::vector<int> out;
        for (const auto& a : Args("SetSoundVolume")) {
            if (a[0] == handle) out.push_back(static_cast<int>(a[1]));
        }
        return out;
    }

    ScopedTempDir dir;
    // Install returns the backend the sound code calls, so its calls and sounds show what
    // InitSound and the play functions did.
    kit::headless::HeadlessBackend& kit = kit::headless::Install();
    std::string log;
};

}  // namespace

TEST_F(SoundManager, LoadsTheEffectTableAndReportsBadRows) {
    Init();
    EXPECT_GT(HandleOf("data/se/ok.wav"), 0);
    EXPECT_EQ(HandleOf("data/se/none.wav"), -1);
    EXPECT_NE(log.find("SE 'data/se/none.wav' が見つかりません。"), std::string::npos) << log;
    EXPECT_NE(log.find("se.tsv:5: the effect \"NOFILE\" names no file"), std::string::npos) << log;
    EXPECT_NE(log.find("SE 'data/se/half.wav' をロードしました。Volume: 50% Key: "), std::string::npos) << log;
    EXPECT_NE(log.find("Volume: 120%"), std::string::npos) << log;  // sign and CR LF accepted
}

TEST_F(SoundManager, ManyRequestsInAFrameGiveOnePlaybackNextFrame) {
    Init();
    const int ok = HandleOf("data/se/ok.wav");
    // Three requests for the same key in one frame only mark it; nothing reaches the backend until
    // UpdateSound.
    for (int i = 0; i < 3; ++i) PlaySEByName("SYSTEM_CURSOR_OK");
    EXPECT_EQ(kit.Count("PlaySound"), 0);
    UpdateSound();
    ASSERT_EQ(Args("PlaySound"), (std::vector<std::vector<double>>{{double(ok), kit::kPlayBack, 1}}));
    // A second update with no new request plays nothing, which shows the first update consumed the
    // request.
    UpdateSound();
    EXPECT_EQ(kit.Count("PlaySound"), 1);
    PlaySEByKey(NameId{});  // the empty key asks for nothing
    UpdateSound();
    EXPECT_EQ(kit.Count("PlaySound"), 1);
}

TEST_F(SoundManager, EffectsPlayInTableOrder) {
    Init();
    // LOUD is asked for first, but plays follow the order of the table's rows, where
    // SYSTEM_CURSOR_OK comes before LOUD.
    PlaySEByName("LOUD");
    PlaySEByName("SYSTEM_CURSOR_OK");
    UpdateSound();
    const auto plays = Args("PlaySound");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0][0], HandleOf("data/se/ok.wav"));
    EXPECT_EQ(plays[1][0], HandleOf("data/se/loud.wav"));
}

TEST_F(SoundManager, EffectVolumeZeroDropsNewRequestsButKeepsPendingOnes) {
    Init();
    PlaySEByName("SYSTEM_CURSOR_OK");
    // The request made before this line stays pending. HALF, asked for while the volume is 0, is
    // dropped, so once the volume is 40 only ok.wav plays.
    GetSoundVolumes().se = 0;
    PlaySEByName("HALF");
    UpdateSound();
    EXPECT_EQ(kit.Count("PlaySound"), 0);
    GetSoundVolumes().se = 40;
    UpdateSound();
    ASSERT_EQ(kit.Count("PlaySound"), 1);
    EXPECT_EQ(Args("PlaySound")[0][0], HandleOf("data/se/ok.wav"));
}

TEST_F(SoundManager, EffectVolumesScaleOverTheWholeRange) {
    testing::internal::CaptureStderr();
    InitSound();
    testing::internal::GetCapturedStderr();
    const int half = HandleOf("data/se/half.wav");
    const int ok = HandleOf("data/se/ok.wav");
    // Own volume 50 % is level 127, set when loaded and again by the applied volumes.
    EXPECT_EQ(VolumesOf(half), (std::vector<int>{127, 127}));
    struct Case {
        int percent, half, full;
    };
    // Each case scales the effect's own level. At 70 %, 127 × 0.7 = 88.9 gives 88 and 255 × 0.7 =
    // 178.5 gives 178. At 30 %, 38.1 and 76.5 give 38 and 76.
    for (Case c : {Case{100, 127, 255}, Case{70, 88, 178}, Case{30, 38, 76}, Case{0, 0, 0}}) {
        // The record is cleared for each case so VolumesOf holds only the single level that
        // ApplySoundVolumes sets.
        kit.calls.clear();
        GetSoundVolumes().se = c.percent;
        ApplySoundVolumes();
        EXPECT_EQ(VolumesOf(half), std::vector<int>{c.half}) << c.percent;
        EXPECT_EQ(VolumesOf(ok), std::vector<int>{c.full}) << c.percent;
    }
    // An own volume above 100 % is capped at full, never overflows.
    EXPECT_EQ(EffectVolume(306, 100), 255);
    EXPECT_EQ(EffectVolume(2000000000, 100), 255);
}

TEST_F(SoundManager, EachRequestForAMissingEffectWritesADebugLine) {
    Init();
    // Runs the requests with standard error captured and returns what they printed.
    auto linesOf = [](const std::function<void()>& requests) {
        testing::internal::CaptureStderr();
        requests();
        return testing::internal::GetCapturedStderr();
    };
    // A name is shown as written; a key that came without one, as its number.
    const std::string byName = "playSE 'NOPE' が見つかりません。\n";
    const std::string byKey = "playSE '" + std::to_string(NameId("GONE").value()) + "' が見つかりません。\n";
    EXPECT_EQ(linesOf([] {
                  // Each of the five requests for a missing key prints its own line, with no
                  // merging; the known key prints nothing.
                  for (int i = 0; i < 3; ++i) PlaySEByName("NOPE");
                  PlaySEByKey(NameId("GONE"));
                  PlaySEByKey(NameId("GONE"));
                  PlaySEByName("SYSTEM_CURSOR_OK");
              }),
              byName + byName + byName + byKey + byKey);
    // Unasked, the lines stay out of the player's terminal.
    unsetenv("ORVENNA_DEBUG");
    // With the variable unset, even InitSound, which otherwise reports each load, prints nothing.
    EXPECT_EQ(linesOf([] {
                  PlaySEByName("NOPE");
                  PlaySEByKey(NameId("GONE"));
                  PlayBGMByName("NOPE");
                  InitSound();
              }),
              "");
}

// A name that data or a script gives is checked where it is given: one that
// its table lacks is said once, with the place when there is one, and from
// then on the debug lines for its key name it rather than its number.
TEST_F(SoundManager, UnknownNamesAreSaidOnceAndNamedInTheDebugLines) {
    Init();
    // Makes a function that returns a fixed place string; the empty {} passed for Title gives a
    // message with no place in front.
    auto at = [](const char* place) { return [place] { return std::string(place); }; };
    testing::internal::CaptureStderr();
    CheckSEName("SYSTEM_CURSOR_OK", at("known.lua:1"));
    CheckSEName("", at("empty.lua:1"));
    CheckBGMName("Title", at("known.lua:2"));
    CheckSEName("SYSTEM_CURSOR_KO", at("enemy.lua:7"));
    CheckSEName("SYSTEM_CURSOR_KO", at("enemy.lua:8"));
    CheckSEName("Title", {});  // music, not an effect
    CheckBGMName("Titel", at("talk.csv:3"));
    CheckBGMName("Titel", at("talk.csv:4"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "enemy.lua:7: no sound effect in data/se/se.tsv is named \"SYSTEM_CURSOR_KO\"; it plays nothing\n"
              "no sound effect in data/se/se.tsv is named \"Title\"; it plays nothing\n"
              "talk.csv:3: no music in bgm/bgm.tsv is named \"Titel\"; it plays nothing\n");
    testing::internal::CaptureStderr();
    // Keys whose names were reported above now print the name. Nope was never checked, but it is
    // asked for by name, so it prints as written.
    PlaySEByKey(NameId("SYSTEM_CURSOR_KO"));
    PlayBGMByKey(NameId("Titel"));
    PlayBGMByName("Nope");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "playSE 'SYSTEM_CURSOR_KO' が見つかりません。\n"
              "BGM 'Titel' が見つかりません。\n"
              "BGM 'Nope' が見つかりません。\n");
    // A new start reads the tables afresh, and says again what they still lack.
    Init();
    // Init rereads the tables and forgets which names were reported, so the same check prints
    // again.
    testing::internal::CaptureStderr();
    CheckSEName("SYSTEM_CURSOR_KO", at("enemy.lua:7"));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SoundManager, MissingTablesLeaveEverythingSilent) {
    // The tables SetUp wrote are removed, so InitSound finds neither.
    std::remove("data/se/se.tsv");
    std::remove("bgm/bgm.tsv");
    Init();
    EXPECT_NE(log.find("SE定義ファイルが見つかりません。"), std::string::npos);
    EXPECT_NE(log.find("BGM定義ファイルが見つかりません。"), std::string::npos);
    testing::internal::CaptureStderr();
    PlaySEByName("SYSTEM_CURSOR_OK");
    PlayBGMByName("Title");
    UpdateSound();
    // Discards the not-found debug lines that these calls print.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(kit.Count("LoadSound"), 0);
    EXPECT_EQ(kit.Count("PlaySound"), 0);
}

TEST_F(SoundManager, BGMRowsWithoutATitleAreDropped) {
    Init();
    EXPECT_NE(log.find("bgm.tsv:4: the BGM \"NoTitle\" has no title"), std::string::npos) << log;
    EXPECT_NE(log.find("bgm.tsv:5: the BGM \"EmptyLoop\" has no title"), std::string::npos) << log;
    testing::internal::CaptureStderr();
    PlayBGMByName("NoTitle");
    PlayBGMByName("EmptyLoop");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(kit.Count("LoadSound"), 0);
}

TEST_F(SoundManager, PlayingABGMStreamsItWithItsLoopAndVolume) {
    Init();
    GetSoundVolumes().bgm = 60;
    PlayBGMByName("Title");
    const int h = HandleOf("bgm/title.ogg");
    ASSERT_GT(h, 0);
    // Filtered to these operations, the record shows the streamed type set before the load, then
    // the loop point, the volume and the play.
    EXPECT_EQ(kit.Ops({"SetSoundCreateType", "LoadSound", "SetSoundLoopSample", "SetSoundVolume", "PlaySound"}),
              (std::vector<std::string>{"SetSoundCreateType", "LoadSound", "SetSoundLoopSample", "SetSoundVolume",
                                        "PlaySound"}));
    EXPECT_EQ(Args("SetSoundCreateType")[0][0], kit::kSoundStreamed);
    EXPECT_EQ(Args("SetSoundLoopSample")[0], (std::vector<double>{double(h), 1000}));
    // 60 % of the full level 255 is 153.
    EXPECT_EQ(VolumesOf(h), std::vector<int>{153});
    EXPECT_EQ(Args("PlaySound")[0], (std::vector<double>{double(h), kit::kPlayLoop, 1}));
    // IsBGMPlaying is true only for the key that was started; Stage1 and an unknown key are false.
    EXPECT_TRUE(IsBGMPlaying("Title"));
    EXPECT_FALSE(IsBGMPlaying("Stage1"));
    EXPECT_FALSE(IsBGMPlaying("Nothing"));
}

TEST_F(SoundManager, ReplayingTheCurrentBGMRestartsIt) {
    Init();
    PlayBGMByName("Title");
    const int first = HandleOf("bgm/title.ogg");
    PlayBGMByName("Title");
    const int second = HandleOf("bgm/title.ogg");
    // A replay loads the file again under a new handle and deletes the old one.
    EXPECT_NE(first, second);
    EXPECT_EQ(kit.sounds().count(first), 0u);
    EXPECT_EQ(Args("DeleteSound"), (std::vector<std::vector<double>>{{double(first)}}));
    EXPECT_EQ(Args("PlaySound").back(), (std::vector<double>{double(second), kit::kPlayLoop, 1}));
    EXPECT_TRUE(IsBGMPlaying("Title"));
}

TEST_F(SoundManager, StopAndResume) {
    Init();
    PlayBGMByName("Stage1");
    const int h = HandleOf("bgm/stage1.ogg");
    StopBGM();
    EXPECT_FALSE(IsBGMPlaying("Stage1"));
    EXPECT_EQ(kit.IsSoundPlaying(h), 0);
    ResumeBGM();
    // Resume plays the same handle with a last argument of 0 instead of the 1 used when the music
    // started.
    EXPECT_EQ(Args("PlaySound").back(), (std::vector<double>{double(h), kit::kPlayLoop, 0}));
    EXPECT_EQ(kit.IsSoundPlaying(h), 1);
    // Resuming what plays does nothing; the index stays cleared.
    ResumeBGM();
    EXPECT_EQ(kit.Count("PlaySound"), 2);
    EXPECT_FALSE(IsBGMPlaying("Stage1"));
}

TEST_F(SoundManager, IndexOutsideTheTableEndsTheBGM) {
    Init();
    // Only Title and Stage1 survive the table, so 2 is one past the last index, just as -1 is one
    // before the first.
    for (int index : {-1, 2, 1000}) {
        // Title is started again each round because the previous round ended it.
        PlayBGMByIndex(0);
        const int h = HandleOf("bgm/title.ogg");
        kit.calls.clear();
        PlayBGMByIndex(index);
        EXPECT_FALSE(IsBGMPlaying("Title")) << index;
        EXPECT_EQ(kit.sounds().count(h), 0u) << index;
        EXPECT_EQ(Args("DeleteSound"), (std::vector<std::vector<double>>{{double(h)}})) << index;
        // Nothing is left to resume.
        ResumeBGM();
        EXPECT_EQ(kit.Count("LoadSound") + kit.Count("PlaySound"), 0) << index;
    }
}

TEST_F(SoundManager, AFailedStartLeavesNothingToResume) {
    Init();
    PlayBGMByIndex(0);
    const int title = HandleOf("bgm/title.ogg");
    // Starting Stage1 with its file gone still ends Title and leaves nothing for ResumeBGM; the
    // single PlaySound counted is Title's first start.
    std::remove("bgm/stage1.ogg");
    PlayBGMByName("Stage1");
    EXPECT_FALSE(IsBGMPlaying("Stage1"));
    EXPECT_FALSE(IsBGMPlaying("Title"));
    EXPECT_EQ(kit.sounds().count(title), 0u);
    ResumeBGM();
    EXPECT_EQ(kit.Count("PlaySound"), 1);
}

TEST_F(SoundManager, FadeStepsToSilenceInExactlyTheGivenFrames) {
    Init();
    PlayBGMByName("Title");
    const int h = HandleOf("bgm/title.ogg");
    kit.calls.clear();
    FadeBGM(255, 0, 60);
    // 61 updates give only 60 levels: each frame moves 255 / 60 = 4.25 closer, and the update
    // after the last step sets nothing.
    for (int i = 0; i < 61; ++i) UpdateSound();
    std::vector<int> expected;
    // Levels are truncated: frame 3 is 255 − 12.75 = 242.25, giving 242, and frame 60 reaches
    // exactly 0.
    for (int n = 1; n <= 60; ++n) expected.push_back(static_cast<int>(255 - 4.25 * n));
    EXPECT_EQ(VolumesOf(h), expected);
    EXPECT_EQ(expected.front(), 250);
    EXPECT_EQ(expected[2], 242);
    EXPECT_EQ(expected.back(), 0);
}

TEST_F(SoundManager, FadeScalesWithTheBGMVolumeAndRestartsFromTheCurrentLevel) {
    Init();
    GetSoundVolumes().bgm = 50;
    PlayBGMByName("Title");
    const int h = HandleOf("bgm/title.ogg");
    kit.calls.clear();
    FadeBGM(255, 0, 60);
    for (int i = 0; i < 10; ++i) UpdateSound();  // level 212.5
    FadeBGM(255, 0, 60);                          // from 212.5 again, 4.25 a frame
    UpdateSound();
    // At 50 %, the level 208.25 gives 104.125, which is set as 104.
    EXPECT_EQ(VolumesOf(h).back(), static_cast<int>(50 * (212.5 - 4.25) / 100.0));
    // A fade of no frames changes nothing and leaves no NaN behind.
    FadeBGM(255, 0, 0);
    kit.calls.clear();
    for (int i = 0; i < 5; ++i) UpdateSound();
    EXPECT_TRUE(VolumesOf(h).empty());
    // From 208.25, one step of 255 / 4 = 63.75 gives 272, and 50 % of that is 136, the value
    // checked.
    FadeBGM(0, 255, 4);
    UpdateSound();
    EXPECT_EQ(VolumesOf(h).back(), static_cast<int>(50 * (208.25 + 63.75) / 100.0));
}

TEST_F(SoundManager, StartingOrApplyingVolumesEndsAFade) {
    Init();
    PlayBGMByName("Title");
    FadeBGM(255, 0, 60);
    UpdateSound();
    // Applying volumes after one fade step ends the fade, so the next update sets no level.
    ApplySoundVolumes();
    const int h = HandleOf("bgm/title.ogg");
    kit.calls.clear();
    UpdateSound();
    EXPECT_TRUE(VolumesOf(h).empty());
    FadeBGM(255, 0, 60);
    // Starting other music also ends the running fade, so UpdateSound sets no level on the new
    // handle.
    PlayBGMByName("Stage1");
    kit.calls.clear();
    UpdateSound();
    EXPECT_TRUE(VolumesOf(HandleOf("bgm/stage1.ogg")).empty());
}

TEST_F(SoundManager, SettingFileIsReadCheckedAndWrittenWhole) {
    // Writes bgm and then se as 32-bit values, low byte first, then resizes to size; a size of 9
    // adds one zero byte.
    auto write = [&](int bgm, int se, size_t size) {
        std::string bytes;
        for (int v : {bgm, se}) {
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
        }
        bytes.resize(size);
        dir.Write("setting.dat", bytes);
    };
    write(30, 70, 8);
    Init();
    EXPECT_EQ(GetSoundVolumes().bgm, 30);
    EXPECT_EQ(GetSoundVolumes().se, 70);

    // Values outside the range fall back to 100 each, and a line names each bad value.
    write(150, -1, 8);
    Init();
    EXPECT_EQ(GetSoundVolumes().bgm, 100);
    EXPECT_EQ(GetSoundVolumes().se, 100);
    EXPECT_NE(log.find("setting.dat: the BGM volume 150 is outside 0..100"), std::string::npos) << log;
    EXPECT_NE(log.find("setting.dat: the SE volume -1 is outside 0..100"), std::string::npos) << log;

    // A 9-byte file does not load its 10, so bgm stays at 100.
    write(10, 20, 9);  // wrong size: ignored
    Init();
    EXPECT_EQ(GetSoundVolumes().bgm, 100);

    GetSoundVolumes() = SoundVolumes{40, 0};
    ASSERT_TRUE(SaveSoundSetting());
    std::ifstream in("setting.dat", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 40 is 0x28, the low byte of the first value; the SE value 0 fills the last four bytes.
    EXPECT_EQ(saved, std::string("\x28\0\0\0\0\0\0\0", 8));
    Init();
    EXPECT_EQ(GetSoundVolumes().bgm, 40);
    EXPECT_EQ(GetSoundVolumes().se, 0);

    write(100, 100, 8);  // the top of the range over volumes that differ from it
    LoadSoundSetting();
    EXPECT_EQ(GetSoundVolumes().bgm, 100);
    EXPECT_EQ(GetSoundVolumes().se, 100);
}

TEST_F(SoundManager, MalformedNumberEndsWithFileAndLine) {
    dir.Write("data/se/se.tsv", "OK\tok.wav\tloud\n");
    // The death test runs InitSound in a child process that must exit with code 1 and print the
    // file and line of the bad volume.
    EXPECT_EXIT(InitSound(), testing::ExitedWithCode(1), "data/se/se.tsv:1: the volume \"loud\" is not a whole number");
    dir.Write("bgm/bgm.tsv", "T\ttitle.ogg\t99999999999\tT\n");
    // Emptying the SE table leaves the eleven-digit BGM loop value as the only error.
    dir.Write("data/se/se.tsv", "");
    EXPECT_EXIT(InitSound(), testing::ExitedWithCode(1), "bgm/bgm.tsv:1: the loop frame \"99999999999\" is out of range");
}
