#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/save_file.h"
#include "kit/headless/headless.h"
#include "support/test_dirs.h"

namespace {

// 96 bytes of keyconfig.dat.
std::string KeyConfigBytes(const std::vector<int>& masks, const std::vector<int>& codes) {
    std::vector<uint8_t> bytes;
    for (int m : masks) PutInt32LE(bytes, m);
    for (int c : codes) PutInt32LE(bytes, c);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<int> Codes() {
    std::vector<int> codes;
    for (int b = 0; b < kButtonCount; ++b) codes.push_back(GetButtonKeyCode(b));
    return codes;
}

std::vector<int> Masks() {
    std::vector<int> masks;
    for (int b = 0; b < kButtonCount; ++b) masks.push_back(GetButtonPadMask(b));
    return masks;
}

const std::vector<int> kDefaultCodes{44, 45, 44, 45, 46, 42, 1, 29, 200, 208, 205, 203};
const std::vector<int> kDefaultMasks{0x10, 0x20, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x8, 0x1, 0x4, 0x2};

}  // namespace

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { ResetInput(); }
    void TearDown() override { ResetInput(); }

    // One poll with exactly these keys down and this pad word.
    void Poll(std::initializer_list<int> keys, uint32_t pad = 0) {
        std::fill_n(kit_.keys, 256, 0);
        for (int k : keys) kit_.keys[k] = 1;
        kit_.pad = pad;
        UpdateInput();
    }

    ScopedTempDir dir_;
    kit::headless::HeadlessBackend& kit_ = kit::headless::Install();
};

TEST_F(InputTest, InitInputSetsNamesDefaultsAndReadsTheFile) {
    InitInput();
    EXPECT_EQ(Codes(), kDefaultCodes);
    EXPECT_EQ(Masks(), kDefaultMasks);
    EXPECT_EQ(GetKeyName(kKeyZ), kit::KeyName(kKeyZ));
    EXPECT_EQ(GetKeyName(256), "");
    EXPECT_EQ(GetKeyName(-1), "");
    EXPECT_EQ(GetPadButtonName(0x1), "DOWN");
    EXPECT_EQ(GetPadButtonName(0x1000), "START");
    EXPECT_EQ(GetPadButtonName(0x200000), "LL");
    EXPECT_EQ(GetPadButtonName(0x80000000u), "XX");
    EXPECT_EQ(GetPadButtonName(0x30), "");
    EXPECT_EQ(GetPadButtonName(0), "");

    ResetInput();
    std::vector<int> codes(12, 2), masks(12, -1);
    dir_.Write("keyconfig.dat", KeyConfigBytes(masks, codes));
    InitInput();
    EXPECT_EQ(Codes(), codes);
    EXPECT_EQ(Masks(), masks);
}

TEST_F(InputTest, HoldCounters) {
    SetDefaultKeyConfig();
    for (int b = 0; b < kButtonCount; ++b) EXPECT_FALSE(IsButtonReleased(b));
    Poll({});
    EXPECT_EQ(GetButtonHold(kButtonOk), 0);
    EXPECT_FALSE(IsButtonReleased(kButtonOk));

    // Z is bound to OK and Shot: both count in step.
    const std::vector<bool> down{true, true, true, false, false, true, false};
    const std::vector<int> hold{1, 2, 3, -1, -1, 1, -1};
    for (size_t i = 0; i < down.size(); ++i) {
        if (down[i]) {
            Poll({kKeyZ});
        } else {
            Poll({});
        }
        for (int b : {kButtonOk, kButtonShot}) {
            EXPECT_EQ(GetButtonHold(b), hold[i]) << "frame " << i;
            EXPECT_EQ(IsButtonDown(b), hold[i] > 0);
            EXPECT_EQ(IsButtonPressed(b), hold[i] == 1);
            EXPECT_EQ(IsButtonReleased(b), hold[i] == -1);
        }
        EXPECT_EQ(GetButtonHold(kButtonBomb), 0);
    }
}

TEST_F(InputTest, KeyAndPadTogetherCountOneStep) {
    SetDefaultKeyConfig();
    Poll({kKeyC}, 0x40);
    Poll({kKeyC}, 0x40);
    EXPECT_EQ(GetButtonHold(kButtonBomb), 2);
    Poll({}, 0x40);  // the pad alone keeps it down
    EXPECT_EQ(GetButtonHold(kButtonBomb), 3);
    Poll({});
    EXPECT_EQ(GetButtonHold(kButtonBomb), -1);
}

TEST_F(InputTest, RawEdges) {
    Poll({kKeyP}, 0x30);
    EXPECT_TRUE(IsKeyPressed(kKeyP));
    EXPECT_TRUE(IsPadPressed(0x10));
    EXPECT_TRUE(IsPadPressed(0x11));
    Poll({kKeyP}, 0x20);
    EXPECT_FALSE(IsKeyPressed(kKeyP));
    EXPECT_FALSE(IsPadPressed(0x20));
    EXPECT_FALSE(IsPadPressed(0x30));  // a bit of the mask was already down
    EXPECT_FALSE(IsKeyPressed(-1));
    EXPECT_FALSE(IsKeyPressed(256));
}

TEST_F(InputTest, KeyCodesOutsideTheStateAreNeverDown) {
    SetDefaultKeyConfig();
    SetButtonKeyCode(kButtonOk, 300);
    SetButtonKeyCode(kButtonShot, -5);
    uint8_t all[256];
    std::fill_n(all, 256, 1);
    std::copy_n(all, 256, kit_.keys);
    kit_.pad = 0;
    UpdateInput();
    EXPECT_EQ(GetButtonHold(kButtonOk), 0);
    EXPECT_EQ(GetButtonHold(kButtonShot), 0);
    EXPECT_EQ(GetButtonHold(kButtonBomb), 1);
}

TEST_F(InputTest, DirectionVector) {
    SetDefaultKeyConfig();
    struct Case {
        std::initializer_list<int> keys;
        bool normalise;
        double x, y;
    };
    const double d = 0.707099974155426;
    const Case cases[] = {
        {{kKeyUp, kKeyRight}, true, d, -d},
        {{kKeyDown, kKeyLeft}, true, -d, d},
        {{kKeyUp, kKeyRight}, false, 1, -1},
        {{kKeyLeft, kKeyRight}, true, 0, 0},
        {{kKeyUp}, true, 0, -1},
        {{kKeyUp, kKeyDown, kKeyLeft}, true, -1, 0},
        {{}, true, 0, 0},
    };
    for (const Case& c : cases) {
        Poll(c.keys);
        const DirectionVector v = GetDirectionVector(c.normalise);
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
    }
    EXPECT_EQ(static_cast<double>(0.7071f), d);
}

TEST_F(InputTest, MenuButtons) {
    for (int b = -2; b <= 13; ++b) {
        const bool menu = b == kButtonOk || b == kButtonCancel || b == kButtonMenu || b == kButtonSkip;
        EXPECT_EQ(IsMenuButton(b), menu) << b;
    }
}

TEST_F(InputTest, BindingRuleSwapsWithinAGroupAndSharesAcrossGroups) {
    struct Case {
        int button;
        int code;
        std::vector<int> codes;  // afterwards
    };
    const Case cases[] = {
        // Cancel takes Z, which OK had: OK takes Cancel's X. Shot keeps Z.
        {kButtonCancel, kKeyZ, {45, 44, 44, 45, 46, 42, 1, 29, 200, 208, 205, 203}},
        // Charge takes C, which Bomb had: Bomb takes X.
        {kButtonCharge, kKeyC, {44, 45, 44, 46, 45, 42, 1, 29, 200, 208, 205, 203}},
        // Bomb takes Escape, which only the menu group has: shared.
        {kButtonBomb, kKeyEscape, {44, 45, 44, 45, 1, 42, 1, 29, 200, 208, 205, 203}},
        // A value the button already has changes nothing.
        {kButtonOk, kKeyZ, kDefaultCodes},
        // Direction buttons belong to no group.
        {kButtonUp, kKeyZ, {44, 45, 44, 45, 46, 42, 1, 29, 44, 208, 205, 203}},
    };
    for (const Case& c : cases) {
        SetDefaultKeyConfig();
        AssignButtonKeyCode(c.button, c.code);
        EXPECT_EQ(Codes(), c.codes) << c.button << " <- " << c.code;
    }
    SetDefaultKeyConfig();
    AssignButtonPadMask(kButtonSkip, 0x10);  // OK had A: OK takes Skip's Z
    EXPECT_EQ(GetButtonPadMask(kButtonOk), 0x200);
    EXPECT_EQ(GetButtonPadMask(kButtonSkip), 0x10);
    EXPECT_EQ(GetButtonPadMask(kButtonShot), 0x10);
    AssignButtonPadMask(12, 0x10);  // no such button
    EXPECT_EQ(GetButtonPadMask(kButtonSkip), 0x10);
}

TEST_F(InputTest, KeyConfigOfAnotherSizeOrWithBadCodesIsIgnored) {
    const std::string good = KeyConfigBytes(std::vector<int>(12, 0x400), std::vector<int>(12, 57));
    for (const std::string& content : {good.substr(0, 95), good + "x", std::string()}) {
        dir_.Write("keyconfig.dat", content);
        SetDefaultKeyConfig();
        LoadKeyConfig("keyconfig.dat");
        EXPECT_EQ(Codes(), kDefaultCodes) << content.size();
    }
    for (int bad : {256, -1, 0x7fffffff}) {
        std::vector<int> codes(12, 57);
        codes[7] = bad;
        dir_.Write("keyconfig.dat", KeyConfigBytes(std::vector<int>(12, 0x400), codes));
        SetDefaultKeyConfig();
        testing::internal::CaptureStderr();
        LoadKeyConfig("keyconfig.dat");
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Codes(), kDefaultCodes);
        EXPECT_EQ(Masks(), kDefaultMasks);
        EXPECT_NE(message.find("keyconfig.dat: key code " + std::to_string(bad) + " of button 7 is outside 0..255"),
                  std::string::npos)
            << message;
    }
    std::filesystem::remove("keyconfig.dat");
    LoadKeyConfig("keyconfig.dat");
    EXPECT_EQ(Codes(), kDefaultCodes);
}

TEST_F(InputTest, SaveWritesTheWholeFileAndLoadsBack) {
    SetDefaultKeyConfig();
    AssignButtonKeyCode(kButtonShot, 57);
    AssignButtonPadMask(kButtonMenu, 0x1000);
    SetButtonPadMask(kButtonSkip, -2);
    const std::vector<int> codes = Codes(), masks = Masks();
    // An older, longer file must not keep its tail.
    dir_.Write("keyconfig.dat", std::string(100, '\x7f'));
    ASSERT_TRUE(SaveKeyConfig("keyconfig.dat"));
    EXPECT_EQ(std::filesystem::file_size("keyconfig.dat"), 96u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1) << "no temporary file stays";
    SetDefaultKeyConfig();
    LoadKeyConfig("keyconfig.dat");
    EXPECT_EQ(Codes(), codes);
    EXPECT_EQ(Masks(), masks);
}

TEST_F(InputTest, AFailedSaveLeavesTheOldFile) {
    std::filesystem::create_directory("keyconfig.dat");  // cannot be replaced by a file
    SetDefaultKeyConfig();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveKeyConfig("keyconfig.dat"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write keyconfig.dat"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory("keyconfig.dat"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1) << "no temporary file stays";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveKeyConfig("no/such/dir/keyconfig.dat"));
    testing::internal::GetCapturedStderr();
}
