// The title: the logo, the version and a menu of Start, Config and Exit whose
// entries are pictures that light up when chosen and stand on a curve.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/sprite_string.h"
#include "display/spriteset_logo.h"
#include "scenes/system_scene.h"

namespace Scene {

class TitleScene : public SystemScene {
public:
    static constexpr int kFadeInFrames = 30;
    static constexpr int kStartFadeFrames = 20;
    static constexpr int kConfigFadeFrames = 20;
    static constexpr int kExitFadeFrames = 40;
    enum Item : int { kItemStart = 0, kItemConfig = 1, kItemExit = 2 };

    ~TitleScene() override;
    void Update() override;
    void Start() override;
    void End() override {}

    // Where entry j of the seven-place curve stands.
    static int CurveX(int j) { return 508 - j * (4 * j + 43); }
    static int CurveY(int j) { return 278 + 30 * j; }

private:
    int AddCommandItem(const std::string& selectedPath, const std::string& unselectedPath);
    void OnCursorMove(int index, Sprite_Base* sprite, bool highlighted);
    void OnStart(int index);
    void OnConfig(int index);
    void OnExit(int index);
    void OnCancel(int index);

    std::unique_ptr<Spriteset_Logo> logo_;
    std::vector<std::pair<int, int>> itemImages_;  // selected, unselected
    std::unique_ptr<Sprite_String> versionLabel_;
};

}  // namespace Scene
