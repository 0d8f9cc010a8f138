// The selection screen between the title and play: difficulty, ship and
// weapon, each shown as a one-choice-wide menu beside its row, with
// descriptions and a portrait that follow the choices. OK on the OK row writes
// the choices and starts the stage; Cancel goes back to the title.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scenes/system_scene.h"

namespace Scene {

class GameStartScene : public SystemScene {
public:
    static constexpr int kFadeInFrames = 20;
    static constexpr int kStageFadeFrames = 40;
    static constexpr int kTitleFadeFrames = 20;
    enum Row : int { kRowDifficulty = 0, kRowPlayer = 1, kRowWeapon = 2, kRowOk = 3 };

    ~GameStartScene() override;
    void Update() override;
    void Start() override;
    void End() override {}

private:
    using Sprites = std::vector<Sprite*>;

    // The settings the three choice menus share; the caller sets the y.
    static void SetUpChoiceCommand(Window::HorizontalCommand& menu);

    std::unique_ptr<Window::HorizontalCommand> MakeChoiceCommand(int y, const std::vector<std::string>& images);
    // Sprites of one choice group at one place, only the first shown.
    Sprites MakeChoiceSprites(GContainer* parent, const std::vector<std::string>& images, int x, int y);
    Sprite* MakeLabel(const std::string& image, int x, int y);
    void HideRowCursors();
    void OnRowCursor(int row);
    void OnDifficultyCursor(int difficulty);
    void OnPlayerCursor(int player);
    void OnWeaponCursor(int weapon);

    std::unique_ptr<Window::HorizontalCommand> difficulty_;
    std::unique_ptr<Window::HorizontalCommand> player_;
    std::unique_ptr<Window::HorizontalCommand> weapon_;

    // Owned by the row window and the portrait layer.
    Sprite* partnerLabel_ = nullptr;
    Sprite* chargeLabel_ = nullptr;
    Sprites difficultyDescriptions_;
    Sprites playerDescriptions_;
    Sprites portraits_;
    Sprites weaponDescriptions_;
};

}  // namespace Scene
