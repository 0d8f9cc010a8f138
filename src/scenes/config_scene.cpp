/*
 * Builds the configuration screen from two halves that take turns on screen: a main menu whose BGM
 * and SE rows carry one-item volume strips in a layer behind them, and a key table whose rows line
 * up with a pad column and a key column in a second layer. Update drives only the visible half,
 * and within the main half only the strip of the current row. Callbacks do the work. A cursor move
 * on a strip stores and applies that volume at once. In the key table a single press is read each
 * frame and stored as the row's binding, and every label is then rewritten from the stored
 * bindings.
 */
#include "scenes/config_scene.h"

#include "core/input.h"
#include "core/sound.h"
#include "display/shared_resources.h"
#include "scenes/scene_switches.h"

namespace Scene {

namespace {

constexpr int kVolumeItems = 11;  // 100, 90, ... 0
// Each strip is exactly this many pixels wide, one item, so scrolling by item times this width
// shows just that percentage.
constexpr int kVolumeItemWidth = 40;

// The volume item that shows a percentage, and the percentage of an item.
int VolumeItem(int percent) { return 10 - percent / 10; }
// The two are inverse for multiples of ten: 70 gives item 10 - 7 = 3, and item 3 gives (10 - 3) *
// 10 = 70; a setting such as 75 rounds down to item 3 and so shows 70.
int VolumePercent(int item) { return (10 - item) * 10; }

// The arrows move the key table's cursor, so they are never captured.
// Made the first time the screen is shown and kept for the run.
int MenuFont() { return SharedFont("Trebuchet MS", 25, 4, 2, false); }

// Lets the key scan skip the four arrow codes.
bool IsArrowKey(int code) { return code == kKeyUp || code == kKeyLeft || code == kKeyRight || code == kKeyDown; }

}  // namespace

// Releases the key table and both layers, and with the layers the binding columns and volume
// strips they hold, before the remaining members and base parts are destroyed.
ConfigScene::~ConfigScene() {
    keyTable_.reset();
    keyLayer_.reset();
    menuLayer_.reset();
}

void ConfigScene::Start() {
    background_ = MakeSceneSprite("data/graph/demo2.png");
    plate_ = MakeSceneSprite("data/graph/title_config.png");

    mainMenu_ = std::make_unique<Window::VerticalCommand>();
    mainMenu_->SetPosition((kit::kScreenWidth - 200) / 2, 150);
    mainMenu_->SetSize(200, 144);
    mainMenu_->SetItemLayout(32, 180, 8);
    mainMenu_->SetZ(100);
    for (const char* text : {"Key config...", "BGM volume", "SE volume", "Back"}) AddTextItem(*mainMenu_, text);
    // Cancel on the main menu does what Back does.
    mainMenu_->SetCallback(Window::SelectTable::kCancelCallback, [this](int index) { OnBack(index); });

    // The menu layer is the main menu's inside, so the volumes sit on its rows.
    menuLayer_ = std::make_unique<Viewport>(228, 158, 184, 128, 200);
    // Each strip starts scrolled to its saved volume.
    const SoundVolumes& volumes = GetSoundVolumes();
    bgmVolume_ = MakeVolumeMenu(36, volumes.bgm);
    seVolume_ = MakeVolumeMenu(68, volumes.se);

    keyTable_ = std::make_unique<Window::VerticalCommand>();
    keyTable_->SetPosition((kit::kScreenWidth - 300) / 2, 100);
    keyTable_->SetSize(300, 276);
    keyTable_->SetItemLayout(25, 180, 8);
    keyTable_->SetZ(100);
    keyTable_->SetVisible(false);
    for (const char* text :
         {"OK", "Cancel", "Shot", "Charge/Slash", "Bomb", "Slow", "Menu", "Skip", "Default", "Back"}) {
        AddTextItem(*keyTable_, text);
    }
    // The key layer has the key table's height of 276 and its y of 100, and the columns inside it
    // use the table's 25-pixel rows, so row i of each column lines up with row i of the table.
    keyLayer_ = std::make_unique<Viewport>(170, 100, 300, 276, 300);
    keyLayer_->SetVisible(false);
    padColumn_ = MakeBindingColumn(140, 50);
    keyColumn_ = MakeBindingColumn(170, 150);
    // Rows 0..7 of the table are the buttons; their pad and key labels are kept so
    // RefreshKeyLabels can rewrite them by row.
    for (int button = 0; button < kConfigurableButtons; ++button) {
        padLabels_.push_back(AddTextItem(*padColumn_, GetPadButtonName(GetButtonPadMask(button))));
        keyLabels_.push_back(AddTextItem(*keyColumn_, GetKeyName(GetButtonKeyCode(button))));
    }

    // Callbacks are attached only now, once every menu, column and strip they touch exists.
    keyTable_->SetCallback(Window::SelectTable::kCursorMoveCallback, [this](int row) { OnKeyRowCursor(row); });
    mainMenu_->SetCallback(kRowKeyConfig, [this](int index) { OnKeyConfigChosen(index); });
    mainMenu_->SetCallback(kRowBack, [this](int index) { OnBack(index); });
    mainMenu_->SetCallback(Window::SelectTable::kCursorMoveCallback, [this](int row) { OnMainCursor(row); });
    bgmVolume_->SetCallback(Window::SelectTable::kCursorMoveCallback, [this](int i) { OnBGMVolume(i); });
    seVolume_->SetCallback(Window::SelectTable::kCursorMoveCallback, [this](int i) { OnSEVolume(i); });

    mainMenu_->Select(kRowKeyConfig);
    FadeScreen(255, 0, kFadeInFrames, false);
}

void ConfigScene::End() {
    SaveKeyConfig(kKeyConfigFile);
    SaveSoundSetting();
}

// The menu passed in becomes the string's parent; the pointer is returned so the binding labels
// can be re-texted later.
Sprite_String* ConfigScene::AddTextItem(Window::Command& menu, const std::string& text) {
    auto* item = new Sprite_String(&menu);
    item->SetFont(MenuFont());
    item->SetOutline(true);
    item->SetText(text);
    menu.AddItem(item);
    return item;
}

// A strip one item wide in the menu layer, placed on its row of the main menu by y (36 for BGM, 68
// for SE); a volume of 70 scrolls to item 3, 120 pixels in.
Window::HorizontalCommand* ConfigScene::MakeVolumeMenu(int y, int percent) {
    auto* menu = new Window::HorizontalCommand(menuLayer_.get());
    menu->SetPosition(130, y);
    menu->SetSize(kVolumeItemWidth, 40);
    menu->SetItemLayout(30, kVolumeItemWidth, 2);
    menu->SetZ(100);
    menu->SetFrame(false);
    menu->SetPaging(false);
    menu->SetVisibleRows(1);
    for (int item = 0; item < kVolumeItems; ++item) AddTextItem(*menu, std::to_string(VolumePercent(item)));
    // Shown at once, but not current until its row is.
    menu->ScrollTo(static_cast<float>(VolumeItem(percent) * kVolumeItemWidth), 0.0f, 0);
    return menu;
}

// Each column spans the key layer's full 276 height with the table's row layout, so its rows match
// the table's.
Window::VerticalCommand* ConfigScene::MakeBindingColumn(int x, int width) {
    auto* column = new Window::VerticalCommand(keyLayer_.get());
    column->SetPosition(x, 0);
    column->SetSize(width, 276);
    column->SetItemLayout(25, 180, 8);
    column->SetZ(0);
    column->SetFrame(false);
    return column;
}

void ConfigScene::Update() {
    // While the key table is up, the main menu and the strips get no input.
    if (keyTable_->visible()) {
        UpdateKeyTable();
        return;
    }
    mainMenu_->Update();
    const int row = mainMenu_->current();
    // Only the strip of the current row takes input, so Left and Right change that volume alone.
    if (row == kRowBGMVolume) bgmVolume_->Update();
    if (row == kRowSEVolume) seVolume_->Update();
}

void ConfigScene::UpdateKeyTable() {
    keyTable_->Update();
    const int row = keyTable_->current();
    // Bits 0..3 are the pad's directions, which move the cursor instead.
    for (int bit = 4; bit <= 30; ++bit) {
        const uint32_t mask = 1u << bit;
        // Bits with no name are not bindable buttons. The first named one pressed is captured; the
        // keyboard scan below still runs in the same frame, and a key found there is captured
        // after it.
        if (IsPadPressed(mask) && !GetPadButtonName(mask).empty()) {
            PlaySEByName("SYSTEM_CURSOR_OK");
            Capture(row, static_cast<int>(mask), Device::kJoypad);
            break;
        }
    }
    for (int code = 0; code < 256; ++code) {
        // Any other pressed key counts, so on the Default or Back row a press of any such key acts
        // on that row.
        if (IsArrowKey(code) || !IsKeyPressed(code)) continue;
        PlaySEByName("SYSTEM_CURSOR_OK");
        Capture(row, code, Device::kKeyboard);
        return;
    }
}

void ConfigScene::Capture(int row, int value, Device device) {
    // Rows 0..7 rebind; Default restores every binding and its labels; Back closes the table; any
    // other row, -1 for none among them, is ignored.
    if (row >= 0 && row < kConfigurableButtons) {
        AssignKey(row, value, device);
    } else if (row == kKeyRowDefault) {
        SetDefaultKeyConfig();
        RefreshKeyLabels();
    } else if (row == kKeyRowBack) {
        ShowKeyTable(false);
    }
}

void ConfigScene::AssignKey(int button, int value, Device device) {
    // The group rule lives with the bindings; the labels follow them.
    if (device == Device::kJoypad) {
        AssignButtonPadMask(button, value);
    } else {
        AssignButtonKeyCode(button, value);
    }
    RefreshKeyLabels();
}

void ConfigScene::RefreshKeyLabels() {
    // All eight labels are rewritten, not only the changed row, so they show whatever the stored
    // bindings now are.
    for (int b = 0; b < kConfigurableButtons; ++b) {
        padLabels_[static_cast<size_t>(b)]->SetText(GetPadButtonName(GetButtonPadMask(b)));
        keyLabels_[static_cast<size_t>(b)]->SetText(GetKeyName(GetButtonKeyCode(b)));
    }
}

void ConfigScene::ShowKeyTable(bool show) {
    // Update picks its half from the key table's visibility, so this switch also decides which
    // half takes input.
    keyTable_->SetVisible(show);
    keyLayer_->SetVisible(show);
    mainMenu_->SetVisible(!show);
    menuLayer_->SetVisible(!show);
}

void ConfigScene::OnKeyConfigChosen(int) {
    ShowKeyTable(true);
    // All three start at row 0, so the table and both columns open in step.
    keyTable_->Select(0);
    padColumn_->Select(0);
    keyColumn_->Select(0);
}

void ConfigScene::OnBack(int) {
    PlaySEByName("SYSTEM_CANSEL");
    LeaveScene(kBackFadeFrames, SwitchToTitleScene);
}

void ConfigScene::OnMainCursor(int row) {
    const SoundVolumes& volumes = GetSoundVolumes();
    // Only the current row's strip scrolls with its cursor and has a selected item, set from the
    // saved volume (80 selects item 2); the other strip is given -1, no selected item.
    bgmVolume_->SetAutoScroll(row == kRowBGMVolume);
    bgmVolume_->Select(row == kRowBGMVolume ? VolumeItem(volumes.bgm) : -1);
    seVolume_->SetAutoScroll(row == kRowSEVolume);
    seVolume_->Select(row == kRowSEVolume ? VolumeItem(volumes.se) : -1);
}

void ConfigScene::OnBGMVolume(int index) {
    // The change is applied as soon as the cursor moves; End saves it to file.
    GetSoundVolumes().bgm = VolumePercent(index);
    ApplySoundVolumes();
}

void ConfigScene::OnSEVolume(int index) {
    GetSoundVolumes().se = VolumePercent(index);
    ApplySoundVolumes();
}

void ConfigScene::OnKeyRowCursor(int row) {
    // Default (8) and Back (9) have no binding, so both columns are given -1 and show no selected
    // row.
    const int binding = row < kConfigurableButtons ? row : -1;
    padColumn_->Select(binding);
    keyColumn_->Select(binding);
}

}  // namespace Scene
