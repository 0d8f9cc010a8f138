/*
 * Builds the new-game screen: a row window with three choice rows and an OK row, and a one-item
 * choice strip beside each choice row for difficulty, ship and weapon. Each frame all four menus
 * update, then only the strip of the current row is enabled for the next frame. Cursor moves on
 * the strips switch which description, portrait and label show, and choosing a ship resets the
 * weapon to that ship's group. OK on the OK row writes the three choices to the play status and
 * leaves for the stage; Cancel leaves for the title.
 */
#include "scenes/game_start_scene.h"

#include "core/input.h"
#include "core/play_status.h"
#include "core/sound.h"
#include "scenes/scene_switches.h"

namespace Scene {

namespace {

constexpr char kSelect[] = "data/graph/select/";

// The choice menus stand beside the row window, whose top-left is (270, 20).
constexpr int kRowWindowX = 270;
constexpr int kRowWindowY = 20;
// Strips start 170 pixels right of the row window, at x 440.
constexpr int kChoiceX = kRowWindowX + 170;

// Prefixes the select folder: "player.png" gives "data/graph/select/player.png".
std::string SelectImage(const std::string& name) { return kSelect + name; }

std::vector<std::string> SelectImages(std::initializer_list<const char*> names) {
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back(SelectImage(name));
    return paths;
}

// An index outside the group, such as -1, hides every sprite in it.
void ShowOnly(const std::vector<Sprite*>& group, int index) {
    for (size_t i = 0; i < group.size(); ++i) group[i]->SetVisible(static_cast<int>(i) == index);
}

}  // namespace

// Item width equals window width (150), so only the current choice shows; x is set here and y
// kept, for MakeChoiceCommand to set.
void GameStartScene::SetUpChoiceCommand(Window::HorizontalCommand& menu) {
    menu.SetFrame(false);
    menu.SetAutoScroll(true);
    menu.SetPaging(false);
    menu.SetItemLayout(30, 150, 0);
    menu.SetSize(150, 40);
    menu.SetVisible(true);
    menu.SetZ(170);
    menu.SetPosition(kChoiceX, menu.y());
}

GameStartScene::~GameStartScene() {
    weapon_.reset();
    player_.reset();
    difficulty_.reset();
}

void GameStartScene::Start() {
    background_ = MakeSceneSprite("data/graph/demo2.png");
    plate_ = MakeSceneSprite("data/graph/title_gamestart.png");
    // Full-screen layer that holds the portraits.
    layer_ = std::make_unique<Viewport>(0, 0, kit::kScreenWidth, kit::kScreenHeight, 30);

    mainMenu_ = std::make_unique<Window::VerticalCommand>();
    mainMenu_->SetPosition(kRowWindowX, kRowWindowY);
    mainMenu_->SetSize(355, 445);
    mainMenu_->SetItemLayout(30, 112, 0);
    mainMenu_->SetZ(0);
    mainMenu_->SetVisible(true);
    // One cursor image serves each choice row.
    const int cursor = LoadSceneImage(SelectImage("gamestart_cursor.png"));

    MakeLabel("difficulty.png", 10, 8);
    MakeLabel("player.png", 10, 86);
    // Both labels share one place; OnPlayerCursor shows the one for the current ship.
    partnerLabel_ = MakeLabel("partner.png", 10, 205);
    chargeLabel_ = MakeLabel("charge.png", 10, 205);

    difficultyDescriptions_ = MakeChoiceSprites(
        mainMenu_.get(), SelectImages({"description_easy.png", "description_normal.png", "description_zavrel.png"}),
        128, 53);
    playerDescriptions_ = MakeChoiceSprites(
        mainMenu_.get(), SelectImages({"description_vireth.png", "description_mikoto.png"}), 15, 132);
    portraits_ = MakeChoiceSprites(layer_.get(), SelectImages({"player_vireth.png", "player_mikoto.png"}), 0,
                                   kit::kScreenHeight);
    // With centre ratio (0, 1) the point placed is each portrait's bottom-left corner, so placed
    // at (0, kScreenHeight) it stands on the screen's bottom-left.
    for (Sprite* portrait : portraits_) portrait->SetCenterByRatio(0.0, 1.0);
    weaponDescriptions_ = MakeChoiceSprites(
        mainMenu_.get(),
        SelectImages({"description_shield.png", "description_laser.png", "description_garm.png",
                      "description_elle.png", "description_kongou.png"}),
        13, 260);

    // Items for rows Difficulty through Weapon are cursors and the OK row's item is the OK image;
    // the positions below put each cursor 150 in at y 10, 88 and 205, beside its label, and OK at
    // (160, 415).
    for (int row = kRowDifficulty; row <= kRowWeapon; ++row) mainMenu_->AddImageItem(cursor, Window::Command::kAlignLeft);
    mainMenu_->AddImageItem(LoadSceneImage(SelectImage("gamestart_ok.png")), Window::Command::kAlignLeft);
    mainMenu_->SetItemPosition(kRowDifficulty, 150, 10);
    mainMenu_->SetItemPosition(kRowPlayer, 150, 88);
    mainMenu_->SetItemPosition(kRowWeapon, 150, 205);
    mainMenu_->SetItemPosition(kRowOk, 160, 415);
    // Only the difficulty row's cursor shows, matching row 0 being selected first.
    HideRowCursors();
    mainMenu_->item(kRowDifficulty).sprite->SetVisible(true);
    mainMenu_->SetCallback(Window::SelectTable::kCursorMoveCallback, [this](int row) { OnRowCursor(row); });

    // Strip y is the row window's 20 plus each row's offset: 38, 116 and 232.
    difficulty_ = MakeChoiceCommand(kRowWindowY + 18, SelectImages({"choice_difficulty_easy.png",
                                                                    "choice_difficulty_normal.png",
                                                                    "choice_difficulty_zavrel.png"}));
    difficulty_->SetCallback(Window::SelectTable::kCursorMoveCallback, [this](int d) { OnDifficultyCursor(d); });
    player_ = MakeChoiceCommand(kRowWindowY + 96,
                                SelectImages({"choice_player_vireth.png", "choice_player_mikoto.png"}));
    player_->SetCallback(Window::SelectTable::kCursorMoveCallback, [this](int p) { OnPlayerCursor(p); });
    weapon_ = MakeChoiceCommand(kRowWindowY + 212,
                                SelectImages({"choice_charge_shield.png", "choice_charge_laser.png",
                                              "choice_option_garumu.png", "choice_option_eru.png",
                                              "choice_option_kongou.png"}));
    // Left and Right stay within the ship's group: Shield and Laser for the
    // first ship, Galm, El and Kongou for the second.
    weapon_->SetItemLinks(0, -1, 1, 1, -1);
    weapon_->SetItemLinks(1, -1, 0, 0, -1);
    // The second group wraps through 2, 3 and 4: item 2 links to 4 and 3, item 3 to 2 and 4, item
    // 4 to 3 and 2.
    weapon_->SetItemLinks(2, -1, 4, 3, -1);
    weapon_->SetItemLinks(3, -1, 2, 4, -1);
    weapon_->SetItemLinks(4, -1, 3, 2, -1);
    weapon_->SetCallback(Window::SelectTable::kCursorMoveCallback, [this](int w) { OnWeaponCursor(w); });

    // Only the difficulty strip takes input at first, as its row is current.
    mainMenu_->SetEnabled(true);
    difficulty_->SetEnabled(true);
    player_->SetEnabled(false);
    weapon_->SetEnabled(false);
    mainMenu_->Select(0);
    difficulty_->Select(0);
    player_->Select(0);
    weapon_->Select(0);

    // Ship 0 is selected, so its charge label shows and the partner label is hidden.
    chargeLabel_->SetVisible(true);
    partnerLabel_->SetVisible(false);

    FadeScreen(255, 0, kFadeInFrames, false);
}

std::unique_ptr<Window::HorizontalCommand> GameStartScene::MakeChoiceCommand(
    int y, const std::vector<std::string>& images) {
    auto menu = std::make_unique<Window::HorizontalCommand>();
    SetUpChoiceCommand(*menu);
    // Keeps the x from SetUpChoiceCommand and sets only y.
    menu->SetPosition(menu->x(), y);
    for (const std::string& image : images) menu->AddImageItem(LoadSceneImage(image), Window::Command::kAlignCenter);
    return menu;
}

GameStartScene::Sprites GameStartScene::MakeChoiceSprites(GContainer* parent, const std::vector<std::string>& images,
                                                          int x, int y) {
    Sprites group;
    for (const std::string& image : images) {
        auto* sprite = new Sprite(parent);
        sprite->SetGraph(LoadSceneImage(image));
        sprite->SetPosition(x, y);
        sprite->SetVisible(false);
        group.push_back(sprite);
    }
    // The first sprite of each group shows at start, matching the strips' Select(0).
    group.front()->SetVisible(true);
    return group;
}

Sprite* GameStartScene::MakeLabel(const std::string& image, int x, int y) {
    // Labels belong to the row window, so they move and show with it.
    auto* label = new Sprite(mainMenu_.get());
    label->SetGraph(LoadSceneImage(SelectImage(image)));
    label->SetPosition(x, y);
    return label;
}

void GameStartScene::HideRowCursors() {
    // Hides the choice-row cursors only; the OK image is left visible.
    for (int row = kRowDifficulty; row <= kRowWeapon; ++row) mainMenu_->item(row).sprite->SetVisible(false);
}

void GameStartScene::OnRowCursor(int row) {
    HideRowCursors();
    // For the OK row this shows its image, which is never hidden; a row of -1 leaves every cursor
    // hidden.
    if (row >= 0 && row <= kRowOk) mainMenu_->item(row).sprite->SetVisible(true);
}

void GameStartScene::OnDifficultyCursor(int difficulty) { ShowOnly(difficultyDescriptions_, difficulty); }

void GameStartScene::OnPlayerCursor(int player) {
    ShowOnly(playerDescriptions_, player);
    ShowOnly(portraits_, player);
    // A new ship starts from the first weapon of its own group.
    const int weapon = player == 0 ? 0 : 2;
    weapon_->Select(weapon);
    ShowOnly(weaponDescriptions_, weapon);
    chargeLabel_->SetVisible(player == 0);
    partnerLabel_->SetVisible(player != 0);
}

void GameStartScene::OnWeaponCursor(int weapon) { ShowOnly(weaponDescriptions_, weapon); }

void GameStartScene::Update() {
    if (IsLocked()) return;
    mainMenu_->Update();
    difficulty_->Update();
    player_->Update();
    weapon_->Update();

    // Set after the updates, so a row change and Left or Right in one frame
    // act on the row that was current before.
    const int row = mainMenu_->current();
    difficulty_->SetEnabled(row == kRowDifficulty);
    player_->SetEnabled(row == kRowPlayer);
    weapon_->SetEnabled(row == kRowWeapon);

    if (IsButtonPressed(kButtonOk)) {
        PlaySEByKey(NameId("SYSTEM_CURSOR_OK"));
        // OK on any other row jumps straight to the OK row, skipping rows between; on the OK row
        // it records strip indices: difficulty 0..2, ship 0..1, weapon 0..4 across both groups.
        if (row == kRowOk) {
            PlayStatus& status = GetPlayStatus();
            status.difficulty = difficulty_->current();
            status.player = player_->current();
            status.weapon = weapon_->current();
            LeaveScene(kStageFadeFrames, SwitchToStageScene);
        } else {
            HideRowCursors();
            mainMenu_->Select(kRowOk);
        }
    }
    // Also after OK in the same frame: Cancel's change replaces OK's.
    if (IsButtonPressed(kButtonCancel)) {
        PlaySEByKey(NameId("SYSTEM_CURSOR_CANCEL"));
        LeaveScene(kTitleFadeFrames, SwitchToTitleScene);
    }
}

}  // namespace Scene
