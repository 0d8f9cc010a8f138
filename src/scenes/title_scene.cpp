/*
 * Builds the title screen in Start: the background, a three-entry picture menu set on a curve, the
 * logo and the version label, then the music and a fade in. Each entry keeps a pair of images, and
 * the menu's highlight callback swaps an entry's sprite between them. Start, Config and Exit each
 * leave through LeaveScene to their scene switch. Update holds menu input while the scene is
 * locked by that fade.
 */
#include "scenes/title_scene.h"

#include "core/play_status.h"
#include "core/setting_tables.h"
#include "core/sound.h"
#include "display/shared_resources.h"
#include "scenes/scene_switches.h"

namespace Scene {

namespace {

// The number of places on the curve; the menu is centred among them.
constexpr int kCurvePlaces = 7;

}  // namespace

TitleScene::~TitleScene() {
    versionLabel_.reset();
    itemImages_.clear();
    logo_.reset();
}

void TitleScene::Start() {
    background_ = MakeSceneSprite("data/graph/title/title-back-with-plate.png");

    mainMenu_ = std::make_unique<Window::VerticalCommand>();
    mainMenu_->SetZ(1000);
    mainMenu_->SetPosition(0, 0);
    mainMenu_->SetItemLayout(30, 112, 0);
    mainMenu_->SetSize(kit::kScreenWidth, kit::kScreenHeight);
    mainMenu_->SetFrame(false);
    mainMenu_->SetVisible(true);
    // The highlight callback mode is what sends cursor moves to OnCursorMove, which swaps the
    // pictures.
    mainMenu_->SetHighlightMode(Window::SelectTable::kHighlightCallback);

    AddCommandItem("data/graph/title/title-com-start-s.png", "data/graph/title/title-com-start-ns.png");
    AddCommandItem("data/graph/title/title-com-config-s.png", "data/graph/title/title-com-config-ns.png");
    AddCommandItem("data/graph/title/title-com-exit-s.png", "data/graph/title/title-com-exit-ns.png");

    // Only the sprites move onto the curve: the menu never scrolls, so the
    // item records' own places are not used.
    const int count = mainMenu_->ItemCount();
    for (int i = 0; i < count; ++i) {
        // With 3 entries the offset is (7 - 3) / 2 = 2, so they take places 2, 3 and 4: (406,
        // 338), (343, 368) and (272, 398) by CurveX and CurveY.
        const int j = (kCurvePlaces - count) / 2 + i;
        mainMenu_->item(i).sprite->SetPosition(CurveX(j), CurveY(j));
    }

    mainMenu_->SetHighlightCallback(
        [this](int index, Sprite_Base* sprite, bool highlighted) { OnCursorMove(index, sprite, highlighted); });
    mainMenu_->SetCallback(kItemStart, [this](int index) { OnStart(index); });
    mainMenu_->SetCallback(kItemConfig, [this](int index) { OnConfig(index); });
    mainMenu_->SetCallback(kItemExit, [this](int index) { OnExit(index); });
    mainMenu_->SetCallback(Window::SelectTable::kCancelCallback, [this](int index) { OnCancel(index); });
    mainMenu_->SetEnabled(true);
    mainMenu_->Select(kItemStart);

    logo_ = std::make_unique<Spriteset_Logo>();
    logo_->SetPosition(-15, 25);

    // Static, so the setting is read once and reused on each return to the title.
    static const CachedSetting kVersion("Version", "Version", 0);
    versionLabel_ = std::make_unique<Sprite_String>();
    versionLabel_->SetText(kVersion.Text());
    versionLabel_->SetOutline(true);
    versionLabel_->SetAlignment(Sprite_String::kAlignRight);
    versionLabel_->SetFont(SharedFont("Trebuchet MS", 20, 10, 2, false));
    versionLabel_->SetWidth(300);
    versionLabel_->SetPosition(330, 455);

    // Back from the selection or configuration screen the music goes on.
    if (!IsBGMPlaying("Title")) PlayBGMByName("Title");
    FadeScreen(255, 0, kFadeInFrames, false);
}

int TitleScene::AddCommandItem(const std::string& selectedPath, const std::string& unselectedPath) {
    auto* sprite = new Sprite(mainMenu_.get());
    const int index = mainMenu_->AddItem(sprite);
    const int selected = LoadSceneImage(selectedPath);
    const int unselected = LoadSceneImage(unselectedPath);
    // Entry i's pair sits at index i of itemImages_ only while every entry is added through this
    // method; OnCursorMove relies on that match.
    itemImages_.emplace_back(selected, unselected);
    // Every entry starts with its unselected picture until the highlight callback lights it.
    sprite->SetGraph(unselected);
    return index;
}

void TitleScene::Update() {
    // Menu input is ignored while a LeaveScene fade holds the lock, but the logo keeps animating.
    if (!IsLocked()) mainMenu_->Update();
    logo_->Update();
}

void TitleScene::OnCursorMove(int index, Sprite_Base* sprite, bool highlighted) {
    auto* image = dynamic_cast<Sprite*>(sprite);
    // A sprite that is not a Sprite, or an index with no image pair, is left as it is.
    if (!image || index < 0 || index >= static_cast<int>(itemImages_.size())) return;
    const auto& [selected, unselected] = itemImages_[static_cast<size_t>(index)];
    image->SetGraph(highlighted ? selected : unselected);
}

void TitleScene::OnStart(int) {
    LeaveScene(kStartFadeFrames, SwitchToGameStartScene);
    // A new game always begins at stage 1.
    GetPlayStatus().stage = 1;
}

void TitleScene::OnConfig(int) { LeaveScene(kConfigFadeFrames, SwitchToConfigScene); }

void TitleScene::OnExit(int) { LeaveScene(kExitFadeFrames, QuitGame); }

// Cancel does not leave the title; it only moves the cursor onto Exit.
void TitleScene::OnCancel(int) { mainMenu_->Select(kItemExit); }

}  // namespace Scene
