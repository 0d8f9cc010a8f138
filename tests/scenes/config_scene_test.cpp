/*
 * Drives Scene::ConfigScene with scripted key and pad presses, then reads back the headless kit's
 * recorded calls, the input bindings, the sound volumes and the files written. Recorded calls are
 * split into updates by counting Pump calls, so a draw or a volume change can be tied to the
 * update that made it. The tests cover the volume rows, the key table's rule for moving a binding,
 * the saving of keyconfig.dat and setting.dat, and the fade back to the title.
 */
#include "scenes/config_scene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/input.h"
#include "core/sound.h"
#include "scenes/scene_fixture.h"
#include "support/file_bytes.h"

namespace {

// UpdateOfLoad on this image gives the update where the title's background is loaded, which marks
// the return to the title.
constexpr char kTitleBack[] = "data/graph/title/title-back-with-plate.png";

// One button's key code and pad mask, compared as a whole by the defaulted ==.
struct Binding {
    int key;
    int pad;
    bool operator==(const Binding&) const = default;
};

class ConfigSceneTest : public SceneTest {
protected:
    struct Text {
        std::string text;
        int x, y, bright;
        kit::Rect area;
    };
    // Each Pump call starts the next update, so update u is the calls after the uth Pump, and
    // update 0 is everything before the first. DrawText calls whose third argument is zero are
    // skipped.
    std::vector<Text> Texts(int update) const {
        std::vector<Text> out;
        // kit() cannot be called on a const fixture, hence the const_cast.
        const auto& calls = const_cast<ConfigSceneTest*>(this)->kit().calls;
        int marks = 0;
        for (const auto& c : calls) {
            if (c.op == "Pump") ++marks;
            if (marks == update && c.op == "DrawText" && c.args[2] != 0)
                out.push_back({c.text, int(c.args[0]), int(c.args[1]), c.bright[0], c.area});
        }
        return out;
    }
    // The text drawn inside its clip at (x, y) after update u; "" for none.
    std::string TextAt(int update, int x, int y) const {
        // Only text whose x lies inside its clip (x1 <= x < x2) counts, so text drawn but clipped
        // out of view is not found.
        for (const Text& t : Texts(update))
            if (t.x == x && t.y == y && t.x >= t.area.x1 && t.x < t.area.x2) return t.text;
        return "";
    }
    // The volume shown by a volume menu (row 1 BGM, row 2 SE), and whether it is lit.
    std::pair<std::string, bool> VolumeShown(int update, int row) const {
        // Row 1 looks for y = 158 + 36 + 0 + 4 = 198 and row 2 for y = 230. A volume counts as lit
        // when its brightness is 255.
        for (const Text& t : Texts(update)) {
            // The menus stand at (358, 194) and (358, 226); items lie 2 + 2 in.
            if (t.y == 158 + 36 + 32 * (row - 1) + 4 && t.x >= 358 && t.x >= t.area.x1 && t.x < t.area.x2)
                return {t.text, t.bright == 255};
        }
        return {"", false};
    }
    static std::vector<Binding> Bindings() {
        std::vector<Binding> out;
        // Reads all eight buttons' key codes and pad masks in button order, which is the order of
        // the table's rows.
        for (int b = 0; b < ConfigSceneTest::kButtons; ++b) out.push_back({GetButtonKeyCode(b), GetButtonPadMask(b)});
        return out;
    }
    static constexpr int kButtons = 8;
};

// The order follows the table rows. OK and Shot share Z and pad 0x10, Cancel and Charge/Slash
// share X and 0x20, then come Bomb, Slow, Menu and Skip.
const std::vector<Binding> kDefaults = {{kKeyZ, 0x10}, {kKeyX, 0x20}, {kKeyZ, 0x10}, {kKeyX, 0x20},
                                        {kKeyC, 0x40}, {kKeyLeftShift, 0x80}, {kKeyEscape, 0x100},
                                        {kKeyLeftCtrl, 0x200}};

}  // namespace

TEST_F(ConfigSceneTest, VolumesStepByTenWrapApplyAtOnceAndAreSavedOnBack) {
    std::map<int, SoundVolumes> volumes;
    afterUpdate = [&](int update) { volumes[update] = GetSoundVolumes(); };
    // Down at update 1 moves to the BGM row. Right lowers the volume by ten and Left raises it:
    // 100 goes to 90 at 3, back to 100 at 5, wraps to 0 at 7, wraps back to 100 at 9, and drops to
    // 90 at 11. Down at 19 moves to SE, which two Rights take to 80. Z at 25 on that row does
    // nothing, and X at 27 leaves the scene.
    const std::pair<int, int> presses[] = {{kKeyDown, 1}, {kKeyRight, 3}, {kKeyLeft, 5}, {kKeyLeft, 7},
                                           {kKeyRight, 9}, {kKeyRight, 11}, {kKeyDown, 19}, {kKeyRight, 21},
                                           {kKeyRight, 23}, {kKeyZ, 25}, {kKeyX, 27}};
    for (auto [key, update] : presses) Press(key, update);
    Run(new Scene::ConfigScene(), 50);

    // At update 0 neither menu is lit; after Down at update 1 the BGM row is.
    EXPECT_EQ(VolumeShown(0, 1), std::make_pair(std::string("100"), false));
    EXPECT_EQ(VolumeShown(0, 2), std::make_pair(std::string("100"), false));
    EXPECT_EQ(VolumeShown(1, 1), std::make_pair(std::string("100"), true));
    const std::pair<int, int> bgm[] = {{3, 90}, {5, 100}, {7, 0}, {9, 100}, {11, 90}};
    for (auto [update, percent] : bgm) EXPECT_EQ(volumes[update].bgm, percent) << update;
    EXPECT_EQ(volumes[23].se, 80);
    // The idle BGM menu still shows its value, unlit.
    EXPECT_EQ(VolumeShown(26, 1), std::make_pair(std::string("90"), false));
    EXPECT_EQ(VolumeShown(26, 2), std::make_pair(std::string("80"), true));
    // Applied in the update that moved it.
    auto volumeCalls = [&](int update) {
        int n = 0;
        int marks = 0;
        for (const auto& c : kit().calls) {
            if (c.op == "Pump") ++marks;
            if (marks == update && c.op == "SetSoundVolume") ++n;
        }
        return n;
    };
    // The volume is set during update 3, the update of the press, and not during update 2 when
    // nothing moved.
    EXPECT_GT(volumeCalls(3), 0);
    EXPECT_EQ(volumeCalls(2), 0);
    EXPECT_TRUE(SoundsAfter(25).empty());  // OK on a volume row does nothing

    // X at update 27 brings the title background 20 updates later. setting.dat then holds 90 and
    // 80 as two 32-bit ints.
    EXPECT_EQ(UpdateOfLoad(kTitleBack), 27 + 20);
    EXPECT_EQ(FileBytes("setting.dat"), Int32Bytes({90, 80}));
    EXPECT_EQ(FileBytes("keyconfig.dat").size(), 96u);
}

TEST_F(ConfigSceneTest, KeyTableCapturesByTheGroupRule) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> keys;       // key, update (OK on update 1 opens the table)
        std::vector<std::pair<uint32_t, int>> pads;  // mask, update
        std::vector<Binding> expected;
        bool tableOpen;
    };
    // with(changes) is kDefaults with the listed buttons' bindings replaced.
    auto with = [](std::vector<std::pair<int, Binding>> changes) {
        std::vector<Binding> b = kDefaults;
        for (auto [button, binding] : changes) b[static_cast<size_t>(button)] = binding;
        return b;
    };
    // With the cursor on OK, X swaps the keys of OK and Cancel but leaves Shot and Charge/Slash,
    // which share those keys. Four Downs reach Bomb, where LeftShift takes Slow's key and Slow
    // gets C. On Shot, a key and a pad mask in the same update both bind, and Charge/Slash takes
    // Shot's old mask 0x10 in exchange.
    const Case cases[] = {
        {"X on OK swaps within the menu group only", {{kKeyX, 3}}, {},
         with({{0, {kKeyX, 0x10}}, {1, {kKeyZ, 0x20}}}), true},
        {"Bomb takes Slow's key, Slow gets Bomb's", {{kKeyDown, 3}, {kKeyDown, 5}, {kKeyDown, 7}, {kKeyDown, 9},
                                                    {kKeyLeftShift, 11}}, {},
         with({{4, {kKeyLeftShift, 0x40}}, {5, {kKeyC, 0x80}}}), true},
        {"a pad button and a key in one frame both bind", {{kKeyDown, 3}, {kKeyDown, 5}, {30, 7}}, {{0x20, 7}},
         with({{2, {30, 0x20}}, {3, {kKeyX, 0x10}}}), true},
        {"arrows and pad directions only move the cursor", {{kKeyDown, 3}, {kKeyUp, 5}}, {{0x1, 7}, {0x8, 9}},
         kDefaults, true},
        {"Default restores all", {{kKeyX, 3}, {kKeyUp, 5}, {kKeyUp, 7}, {kKeyC, 9}}, {{0x400, 4}}, kDefaults, true},
        {"any key on Back returns to the main menu", {{kKeyUp, 3}, {kKeyC, 5}}, {}, kDefaults, false},
        {"the press that opened the table is not captured", {}, {}, kDefaults, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Press(kKeyZ, 1);
        for (auto [key, update] : c.keys) Press(key, update);
        for (auto [mask, update] : c.pads) HoldPad(mask, update, update);
        Run(new Scene::ConfigScene(), 14);
        EXPECT_EQ(Bindings(), c.expected);
        // The key column (x 356) and the pad column (x 326) name each row's binding.
        const int last = 13;
        // The OK label at (186, 116) shows that the table is open, while "Key config..." at (236,
        // 166) shows the main menu.
        EXPECT_EQ(TextAt(last, 186, 116) == "OK", c.tableOpen);
        EXPECT_EQ(TextAt(last, 236, 166) == "Key config...", !c.tableOpen);
        if (!c.tableOpen) continue;
        const char* labels[] = {"OK", "Cancel", "Shot", "Charge/Slash", "Bomb",
                                "Slow", "Menu", "Skip", "Default", "Back"};
        // There are ten rows, 25 apart from y 116: the eight buttons, then Default and Back. Up
        // from OK wraps, so one Up reaches Back and two reach Default.
        for (int row = 0; row < 10; ++row) EXPECT_EQ(TextAt(last, 186, 116 + 25 * row), labels[row]) << row;
        for (int b = 0; b < kButtons; ++b) {
            EXPECT_EQ(TextAt(last, 356, 116 + 25 * b), GetKeyName(GetButtonKeyCode(b))) << b;
            EXPECT_EQ(TextAt(last, 326, 116 + 25 * b), GetPadButtonName(GetButtonPadMask(b))) << b;
        }
    }
}

TEST_F(ConfigSceneTest, ClosingTheWindowInTheKeyTableSavesBothFilesWhole) {
    // Longer files from before are replaced, not overwritten in part.
    dir.Write("keyconfig.dat", std::string(100, '\x7f'));
    dir.Write("setting.dat", std::string(12, '\x7f'));
    GetSoundVolumes() = SoundVolumes{40, 60};
    Press(kKeyZ, 1);
    Press(kKeyX, 3);  // OK = X, Cancel = Z
    Run(new Scene::ConfigScene(), 5);

    // keyconfig.dat holds every button's pad mask followed by every key code, each as a 32-bit
    // int.
    std::vector<int> values;
    for (int b = 0; b < kButtonCount; ++b) values.push_back(GetButtonPadMask(b));
    for (int b = 0; b < kButtonCount; ++b) values.push_back(GetButtonKeyCode(b));
    EXPECT_EQ(values[kButtonCount + 0], kKeyX);
    EXPECT_EQ(FileBytes("keyconfig.dat"), Int32Bytes(values));
    EXPECT_EQ(FileBytes("setting.dat"), Int32Bytes({40, 60}));

    // The next start reads them back.
    ResetInput();
    InitInput();
    GetSoundVolumes() = SoundVolumes{};
    // InitSound's output to stderr is captured and thrown away, keeping it out of the test log.
    testing::internal::CaptureStderr();
    InitSound();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(GetButtonKeyCode(kButtonOk), kKeyX);
    EXPECT_EQ(GetButtonKeyCode(kButtonCancel), kKeyZ);
    EXPECT_EQ(GetSoundVolumes().bgm, 40);
    EXPECT_EQ(GetSoundVolumes().se, 60);
}

TEST_F(ConfigSceneTest, BackAgainDuringTheFadeRestartsIt) {
    Press(kKeyUp, 1);  // Back
    Press(kKeyZ, 3);   // the title would come after update 23
    Press(kKeyX, 13);  // the lock is not honoured here: Cancel re-arms the change
    Run(new Scene::ConfigScene(), 40);
    EXPECT_EQ(SoundsAfter(3), (std::vector<std::string>{"system_cursor_ok.wav", "system_cursor_cancel.wav"}));
    EXPECT_EQ(SoundsAfter(13),
              (std::vector<std::string>{"system_cursor_cancel.wav", "system_cursor_cancel.wav"}));
    // The Cancel at update 13 restarts the 20-update fade, so the title background loads at 33
    // instead of 23, and it is never loaded a second time.
    EXPECT_EQ(UpdateOfLoad(kTitleBack), 13 + 20);
    EXPECT_EQ(UpdateOfLoad(kTitleBack, 1), -1);
}
