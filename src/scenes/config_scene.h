// The configuration screen: a key table in which each configurable button
// takes a new key or joypad button by a single press, and the BGM and effect
// volumes in steps of ten. Both settings files are written when the screen
// ends, however it ends.
//
// This screen does not honour the scene lock: its menus keep answering while
// it fades out, and Back again restarts the fade.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/sprite_string.h"
#include "scenes/system_scene.h"

namespace Scene {

class ConfigScene : public SystemScene {
public:
    static constexpr int kFadeInFrames = 20;
    static constexpr int kBackFadeFrames = 20;
    enum MainRow : int { kRowKeyConfig = 0, kRowBGMVolume = 1, kRowSEVolume = 2, kRowBack = 3 };
    static constexpr int kKeyRowDefault = 8;
    static constexpr int kKeyRowBack = 9;
    static constexpr int kConfigurableButtons = 8;
    enum class Device { kJoypad, kKeyboard };

    ~ConfigScene() override;
    void Update() override;
    void Start() override;
    void End() override;

private:
    Sprite_String* AddTextItem(Window::Command& menu, const std::string& text);
    Window::HorizontalCommand* MakeVolumeMenu(int y, int percent);
    Window::VerticalCommand* MakeBindingColumn(int x, int width);
    void UpdateKeyTable();
    void Capture(int row, int value, Device device);
    void AssignKey(int button, int value, Device device);
    void RefreshKeyLabels();
    void ShowKeyTable(bool show);

    void OnKeyConfigChosen(int index);
    void OnBack(int index);
    void OnMainCursor(int row);
    void OnBGMVolume(int index);
    void OnSEVolume(int index);
    void OnKeyRowCursor(int row);

    std::unique_ptr<Viewport> menuLayer_;
    std::unique_ptr<Viewport> keyLayer_;
    std::unique_ptr<Window::VerticalCommand> keyTable_;
    // Owned by the layers.
    Window::VerticalCommand* padColumn_ = nullptr;
    Window::VerticalCommand* keyColumn_ = nullptr;
    Window::HorizontalCommand* seVolume_ = nullptr;
    Window::HorizontalCommand* bgmVolume_ = nullptr;
    std::vector<Sprite_String*> padLabels_;
    std::vector<Sprite_String*> keyLabels_;
};

}  // namespace Scene
