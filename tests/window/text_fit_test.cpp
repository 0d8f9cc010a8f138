// Every text the game draws stays inside the box its screen gives it and
// clear of the texts beside it, measured with the real fonts: the HUD's
// numbers in their cells, the configuration screen's labels, volumes and
// bindings (every key name it can show), and the lines of every conversation.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "core/input.h"
#include "core/play_status.h"
#include "core/sound.h"
#include "display/module_graphics.h"
#include "display/shared_resources.h"
#include "display/spriteset_message.h"
#include "display/spriteset_stage_system.h"
#include "draw_fixture.h"
#include "kit/backend.h"
#include "kit/forwarding_backend.h"
#include "scenes/config_scene.h"
#include "script/talk_event_host.h"
#include "script/talk_event_interpreter.h"

namespace fs = std::filesystem;

namespace {

struct DrawnText {
    int x, y;
    std::string text;
    int font;
    kit::Rect area;
};

// The real back end, with every text drawn in white noted beside the draw
// area it was clipped to (outline copies are drawn in their edge colour),
// the outlined boxes (window frames), and keys that the test holds down.
class TextRecorder final : public kit::ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;

    std::vector<DrawnText> texts;
    std::vector<kit::Rect> frames;
    uint8_t heldKeys[256] = {};

    void SetDrawArea(const kit::Rect& area) override {
        area_ = area;
        inner_->SetDrawArea(area);
    }
    void DrawText(int x, int y, const std::string& text, uint32_t color, int font) override {
        if (color == kit::ColorCode(255, 255, 255)) texts.push_back({x, y, text, font, area_});
        inner_->DrawText(x, y, text, color, font);
    }
    void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool fill) override {
        if (!fill) frames.push_back({x1, y1, x2, y2});
        inner_->DrawBox(x1, y1, x2, y2, color, fill);
    }
    void GetKeyStates(uint8_t states[256]) override { std::copy_n(heldKeys, 256, states); }
    uint32_t GetPad1State() override { return 0; }

private:
    kit::Rect area_{0, 0, kit::kScreenWidth, kit::kScreenHeight};
};

std::string Describe(const DrawnText& t, int width) {
    std::ostringstream out;
    out << '"' << t.text << "\" at (" << t.x << ", " << t.y << ") " << width << " wide, clipped to (" << t.area.x1
        << ", " << t.area.y1 << ")-(" << t.area.x2 << ", " << t.area.y2 << ")";
    return out.str();
}

}  // namespace

class TextFit : public WindowTest {
protected:
    static void SetUpTestSuite() {
        WindowTest::SetUpTestSuite();
        auto recorder = std::make_unique<TextRecorder>(kit::MakeSdlBackend());
        recorder_ = recorder.get();
        kit::InstallBackend(std::move(recorder));
        kit::SetWindowMode(true);
        ASSERT_EQ(kit::Init(), 0);
    }

    void SetUp() override {
        WindowTest::SetUp();
        recorder_->texts.clear();
        recorder_->frames.clear();
        std::fill_n(recorder_->heldKeys, 256, 0);
        ForgetSharedResources();
        ResetInput();
        InitInput();
        SetDefaultKeyConfig();
        g_graphics = new Module_Graphics();
    }
    void TearDown() override {
        delete g_graphics;
        g_graphics = nullptr;
        ForgetSharedResources();
        ResetInput();
    }

    // One input poll with only this key down (0 for none).
    static void Poll(int key) {
        std::fill_n(recorder_->heldKeys, 256, 0);
        if (key) recorder_->heldKeys[key] = 1;
        UpdateInput();
    }

    // The texts drawn since the last call, each checked against its box: a
    // text that starts inside its clip ends inside it, and no two visible
    // texts of one row run into each other. Returns what was drawn.
    static std::vector<std::string> CheckDrawnTexts() {
        struct Placed {
            DrawnText t;
            int width;
        };
        std::vector<Placed> shown;
        for (const DrawnText& t : recorder_->texts) {
            const bool starts = t.x >= t.area.x1 && t.x < t.area.x2 && t.y >= t.area.y1 && t.y < t.area.y2;
            if (!starts) continue;  // scrolled out of its window on purpose
            const int width = kit::TextWidth(t.text, t.font);
            EXPECT_LE(t.x + width, t.area.x2) << "cut by its box: " << Describe(t, width);
            shown.push_back({t, width});
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Placed& a = shown[i];
                const Placed& b = shown[j];
                // A row is a line of text; rows of one menu are apart by more than half of one.
                const bool sameRow = std::abs(a.t.y - b.t.y) < 12;
                const bool overlap = a.t.x < b.t.x + b.width && b.t.x < a.t.x + a.width;
                EXPECT_FALSE(sameRow && overlap)
                    << "overlap: " << Describe(a.t, a.width) << " and " << Describe(b.t, b.width);
            }
        std::vector<std::string> drawn;
        for (const Placed& p : shown) drawn.push_back(p.t.text);
        recorder_->texts.clear();
        return drawn;
    }

    static TextRecorder* recorder_;
};

TextRecorder* TextFit::recorder_ = nullptr;

TEST_F(TextFit, HudNumbersStayInTheirCells) {
    struct Case {
        int player, power, difficulty;
        const char* shownPower;
    };
    for (const Case& c : {Case{0, 250, 0, "M"}, Case{0, 249, 1, "9"}, Case{1, 188, 2, "8"}}) {
        SCOPED_TRACE(c.shownPower);
        PlayStatus status;
        status.player = c.player;
        status.difficulty = c.difficulty;
        status.highScore = 987654321;
        status.score = 123456789;
        status.power = c.power;
        status.pointItems = 9999;
        status.bombs = 2;
        status.lives = 3;
        Spriteset_StageSystem hud(status);
        for (int frame = 0; frame < 60; ++frame) hud.Update();
        recorder_->texts.clear();
        hud.hudLayer()->Draw(0, 0);
        const auto drawn = CheckDrawnTexts();
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.shownPower), drawn.end());
        if (c.player == 1) {
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), "%"), drawn.end());
        }
    }
}

TEST_F(TextFit, ConfigurationLabelsVolumesAndBindingsFit) {
    GetSoundVolumes() = SoundVolumes{100, 100};
    // No sound effects are loaded here; the menus' asking for them is no concern of this test.
    testing::internal::CaptureStderr();
    Scene::ConfigScene scene;
    scene.Start();
    // The BGM row, with its volume lit.
    Poll(kKeyDown);
    scene.Update();
    Poll(0);
    scene.Update();
    g_graphics->Draw(0, 0);
    const auto menu = CheckDrawnTexts();
    for (const char* text : {"BGM volume", "SE volume"}) {
        EXPECT_EQ(std::count(menu.begin(), menu.end(), text), 1) << text;
    }
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "100"), 2);

    // The key table, opened from the first row.
    Poll(kKeyUp);
    scene.Update();
    Poll(0);
    scene.Update();
    Poll(kKeyZ);
    scene.Update();
    Poll(0);
    scene.Update();
    recorder_->frames.clear();
    g_graphics->Draw(0, 0);
    const std::vector<DrawnText> drawn = recorder_->texts;
    const auto table = CheckDrawnTexts();
    EXPECT_EQ(std::count(table.begin(), table.end(), "Charge/Slash"), 1);
    EXPECT_EQ(std::count(table.begin(), table.end(), "Left Shift"), 1);
    testing::internal::GetCapturedStderr();

    // Every name the keyboard column can show, where it shows them: inside the
    // table's frame, as far from its right side as the labels are from its left.
    ASSERT_EQ(recorder_->frames.size(), 1u) << "the key table alone has a frame";
    const kit::Rect frame = recorder_->frames[0];
    const std::string okKey = GetKeyName(GetButtonKeyCode(kButtonOk));
    const DrawnText* label = nullptr;    // the first row's label
    const DrawnText* binding = nullptr;  // the first row's key name
    for (const DrawnText& t : drawn) {
        if (t.text == "OK" && (!label || t.x < label->x)) label = &t;
        if (t.text == okKey && (!binding || t.x > binding->x)) binding = &t;
    }
    ASSERT_TRUE(label && binding);
    const int limit = frame.x2 - (label->x - frame.x1);
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        const std::string name = GetKeyName(code);
        if (name.empty()) continue;
        ++named;
        const int width = kit::TextWidth(name, binding->font);
        EXPECT_LE(binding->x + width, limit) << '"' << name << "\" (key " << code << ") is " << width << " wide";
    }
    EXPECT_GT(named, 100);
}

TEST_F(TextFit, EveryConversationLineFitsTheMessageWindow) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator("data/event")) {
        if (entry.path().extension() == ".csv") files.push_back(entry.path().stem().string());
    }
    ASSERT_FALSE(files.empty());
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        Spriteset_Message set;
        SpritesetTalkEventHost host(set, nullptr);
        TalkEventInterpreter talk(host);
        talk.Load(name);
        talk.Start();
        int lines = 0;
        for (int frame = 0; talk.IsRunning() && frame < 3000; ++frame) {
            // Each line is looked at once it is fully shown, just before the key moves on.
            Poll(frame % 150 == 149 ? GetButtonKeyCode(kButtonOk) : 0);
            talk.Update();
            set.Update();
            if (frame % 150 != 148) continue;
            set.messageWindow().Draw(0, 0);
            lines += static_cast<int>(CheckDrawnTexts().size());
        }
        EXPECT_FALSE(talk.IsRunning());
        EXPECT_GT(lines, 4);
    }
}
