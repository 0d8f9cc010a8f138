// The stage scene frame by frame: play, the pause and continue menu, the
// confirmation of a restart or exit, and the stage-clear screen.
#include <string>

#include "core/input.h"
#include "core/play_status.h"
#include "core/sound.h"
#include "display/shared_resources.h"
#include "display/sprite_picture.h"
#include "display/sprite_string.h"
#include "display/sprite_transition.h"
#include "display/spriteset_hp_gauge.h"
#include "display/spriteset_message.h"
#include "display/spriteset_stage.h"
#include "display/spriteset_stage_back.h"
#include "display/spriteset_stage_system.h"
#include "display/viewport.h"
#include "display/window_charge_gauge.h"
#include "display/window_command.h"
#include "kit/kit.h"
#include "scenes/scene_switches.h"
#include "scenes/stage_scene.h"
#include "script/stage_event_interpreter.h"
#include "script/talk_event_interpreter.h"
#include "world/stage.h"

namespace Scene {

namespace {

constexpr char kStageClearPicture[] = "data/graph/stageclear.png";

int MenuFont() { return SharedFont("Trebuchet MS", 25, 4, 2, false); }

// Visibility and input go together, so a hidden menu neither draws nor reacts.
void ShowMenu(Window::VerticalCommand& menu, bool show) {
    menu.SetVisible(show);
    menu.SetEnabled(show);
}

Window::VerticalCommand* NewMenu(Viewport* layer, int width, int height, int x, int y, int z) {
    auto* menu = new Window::VerticalCommand(layer);
    menu->SetItemLayout(32, 180, 8);
    menu->SetSize(width, height);
    menu->SetPosition(x, y);
    // Closed until a state opens it, so that opening it finds the held directions.
    ShowMenu(*menu, false);
    menu->SetZ(z);
    return menu;
}

void AddMenuItem(Window::VerticalCommand& menu, const char* text) {
    auto* item = new Sprite_String(&menu);
    item->SetFont(MenuFont());
    item->SetOutline(true);
    item->SetText(text);
    menu.AddItem(item);
}

void SetItemText(Window::VerticalCommand& menu, int index, const std::string& text) {
    // The cast holds because AddMenuItem puts only Sprite_String items into these menus; index
    // must name an existing item.
    static_cast<Sprite_String*>(menu.item(index).sprite)->SetText(text);
}

// Fades the picture's alpha to the value unless it is already heading there.
void FadePicture(Sprite_Picture& picture, int to, int frames) {
    // Example: called every frame with 255, it starts the move once; later calls see the target
    // already at 255 and leave the running fade alone.
    if (picture.alpha().GetTarget() != to) picture.alpha().MoveTo(to, frames);
}

}  // namespace

void StageScene::BuildMenus() {
    screenOverlay_ = std::make_shared<Viewport>(0, 0, kit::kScreenWidth, kit::kScreenHeight, 2000);
    // Two layers: one covering the whole screen for the menus and screen darkening, and one the
    // size of the play field for the field darkening and the clear picture.
    fieldOverlay_ = std::make_shared<Viewport>(Spriteset_Stage::kFieldX, Spriteset_Stage::kFieldY,
                                               Spriteset_Stage::kFieldWidth, Spriteset_Stage::kFieldHeight, 500);
    fieldTransition_ = new Sprite_Transition(fieldOverlay_.get());
    // Both transitions start idle at blend 0, so nothing is darkened until a state change starts
    // them.
    fieldTransition_->Start(0, 0, 0);
    screenTransition_ = new Sprite_Transition(screenOverlay_.get());
    screenTransition_->Start(0, 0, 0);

    pauseMenu_ = NewMenu(screenOverlay_.get(), 200, 112, 220, 150, 1000);
    pauseMenu_->SetAutoScroll(true);
    pauseMenu_->SetPaging(true);
    pauseMenu_->SetVisibleRows(3);
    for (const char* text : {"Continue", "Restart", "Exit"}) AddMenuItem(*pauseMenu_, text);
    // Restart and Exit both open the confirmation box; OnConfirmAccepted later reads which pause
    // item is current to know what was asked.
    pauseMenu_->SetCallback(Window::SelectTable::kCancelCallback, [this](int) { OnPauseCancel(); });
    pauseMenu_->SetCallback(kPauseContinue, [this](int) { OnPauseContinue(); });
    pauseMenu_->SetCallback(kPauseRestart, [this](int) { OnPauseAskConfirm(); });
    pauseMenu_->SetCallback(kPauseExit, [this](int) { OnPauseAskConfirm(); });

    // The confirm box sits lower on screen than the pause menu and at a higher z, so both show
    // while confirming.
    confirmMenu_ = NewMenu(screenOverlay_.get(), 200, 80, 220, 300, 1100);
    for (const char* text : {"OK", "Cancel"}) AddMenuItem(*confirmMenu_, text);
    confirmMenu_->SetCallback(Window::SelectTable::kCancelCallback, [this](int) { OnConfirmCancel(); });
    confirmMenu_->SetCallback(kConfirmOk, [this](int) { OnConfirmAccepted(); });
    confirmMenu_->SetCallback(kConfirmCancel, [this](int) { OnConfirmCancel(); });

    // Released with the scene, like the frame picture.
    const int picture = kit::LoadImage(kStageClearPicture);
    AutoDelete(picture);
    stageClearPicture_ = new Sprite_Picture(fieldOverlay_.get());
    stageClearPicture_->SetGraph(picture);
    stageClearPicture_->SetCenterByRatio(0.5, 0.5);
    stageClearPicture_->alpha().Set(0);
    stageClearPicture_->bright().Set(255);
    // Centered on its middle on the field layer and transparent at first; SetState fades it in on
    // a clear and out on leaving.
    stageClearPicture_->SetPosition(192, 150);
}

void StageScene::Update() {
    // The transitions and the clear picture advance in every state, so fades started by SetState
    // also finish while a menu is open.
    fieldTransition_->Update();
    screenTransition_->Update();
    stageClearPicture_->Update();
    switch (state_) {
        case kPlay:
            UpdatePlay();
            break;
        case kMenu:
        case kConfirm:
            UpdateMenu();
            break;
        case kStageClear:
            UpdateStageClear();
            break;
        default:
            break;
    }
}

void StageScene::UpdatePlay() {
    // A clear raised by the timeline waits while a loss is pending, so play goes on until the ship
    // is down and the game-over answer is given.
    if (stageClear_ && !LossPending()) {
        SetState(kStageClear);
        return;
    }
    Object_Player& player = stage_->GetPlayer();
    if (player.GetState() == Object_Player::kDying) {
        // The world stands still while the ship goes down, so no event is skipped.
        player.Update();
        return;
    }
    stageEvents_->Step();
    // The charge gauge is hidden for as long as a conversation runs.
    hud_->chargeGauge()->SetHidden(talkRunning_);
    if (talkRunning_) {
        talk_->Update();
        talkRunning_ = !talk_->IsFinished();
    }
    // During a locked fade the world stops moving but the sprites still update, and no input below
    // is read.
    if (!IsLocked()) stage_->Update();
    messages_->Update();
    hpGauges_->Update();
    fieldSprites_->Update();
    background_->Update();
    UpdateHud();
    if (IsLocked()) return;
    // With no continue left the game is over whatever was pressed: a pause
    // menu opened now would read as the continue menu and give one more.
    if (gameOver_ && Credits() <= 0) {
        FadeScreen(0, 255, kGameOverFadeFrames, true);
        SetFadeCallback([this] { SwitchToGameOverScene(*this); });
    } else if (IsButtonPressed(kButtonMenu)) {
        PlaySEByName("SYSTEM_PAUSE");
        SetState(kMenu);
    } else if (gameOver_) {
        SetState(kMenu);
    }
}

bool StageScene::LossPending() const {
    return gameOver_ || stage_->GetPlayer().IsGoingDown();
}

void StageScene::UpdateHud() {
    playerGauge_ = stage_->GetPlayer().GetGauge();
    hud_->Update();
}

void StageScene::UpdateMenu() {
    // During a locked fade, such as the exit fade after confirming, neither menu takes input.
    if (IsLocked()) return;
    (state_ == kMenu ? pauseMenu_ : confirmMenu_)->Update();
    // The menu button goes straight back to play from either menu, but not at a game over, where
    // the offer must be answered.
    if (IsButtonPressed(kButtonMenu) && !gameOver_) {
        PlaySEByName("SYSTEM_CURSOR_CANSEL");
        SetState(kPlay);
    }
}

void StageScene::UpdateStageClear() {
    messages_->Update();
    UpdateHud();
    // OK is ignored until the field is fully dark (blend 255, reached after kClearDarkenFrames =
    // 90 frames); until then the background keeps moving.
    if (fieldTransition_->blendValue() < 255) {
        background_->Update();
        return;
    }
    // A press during the fade out after the last stage would restart the fade.
    if (IsLocked() || !IsButtonPressed(kButtonOk)) return;
    GoToStage(nextStage_);
    // The grant is added after GoToStage, so it comes after StartStage has reset the player for
    // the new stage.
    if (GetPlayStatus().weapon == kWeaponEl) AddPlayerGauge(kElGaugeGrant);
}

int32_t StageScene::Credits() const {
    const PlayStatus& status = GetPlayStatus();
    // Example: 3 allowed and 1 used leaves 2; 0 or less means no continue is left, which
    // UpdatePlay turns into the game-over fade.
    return status.maxContinues - status.continuesUsed;
}

void StageScene::RefreshPauseLabels() {
    if (gameOver_) {
        // Example: with 2 credits left the first item reads "Continue (2)", and Exit becomes "Give
        // Up".
        SetItemText(*pauseMenu_, kPauseContinue, "Continue (" + std::to_string(Credits()) + ")");
        SetItemText(*pauseMenu_, kPauseExit, "Give Up");
    } else {
        SetItemText(*pauseMenu_, kPauseContinue, "Continue");
        SetItemText(*pauseMenu_, kPauseExit, "Exit");
    }
}

void StageScene::SetState(int32_t state) {
    // The effects of each branch depend on state_, which still holds the old state until the end.
    switch (state) {
        case kPlay:
            // Back from the clear screen the field brightens from 255 to 0 over 30 frames; from a
            // menu the darkening ends at once.
            if (state_ == kStageClear) {
                fieldTransition_->Start(255, 0, kClearBrightenFrames);
                FadePicture(*stageClearPicture_, 0, kClearPictureFrames);
            } else {
                fieldTransition_->Start(0, 0, 0);
            }
            screenTransition_->Start(0, 0, 0);
            ShowMenu(*pauseMenu_, false);
            ShowMenu(*confirmMenu_, false);
            // Music resumes whichever state play came from; kMenu stops it and kStageClear fades
            // it out.
            ResumeBGM();
            break;
        case kMenu:
            // The darkening and the cursor reset happen only when coming from play; back from the
            // confirm box the cursor stays on Restart or Exit.
            if (state_ == kPlay) {
                fieldTransition_->Start(0, kDarkenAlpha, kDarkenFrames);
                screenTransition_->Start(0, kDarkenAlpha, kDarkenFrames);
            }
            ShowMenu(*pauseMenu_, true);
            if (state_ == kPlay) pauseMenu_->Select(kPauseContinue);
            RefreshPauseLabels();
            ShowMenu(*confirmMenu_, false);
            StopBGM();
            break;
        case kConfirm:
            // The box always opens on OK.
            confirmMenu_->Select(kConfirmOk);
            ShowMenu(*confirmMenu_, true);
            // Still shown under the box; enabled again when the box closes,
            // so a direction held then does not move its cursor either.
            pauseMenu_->SetEnabled(false);
            break;
        case kStageClear:
            // Music fades out over 60 frames, the field darkens fully over 90 frames, and the
            // clear picture fades in over 20.
            FadeBGM(255, 0, kClearMusicFadeFrames);
            fieldTransition_->Start(0, 255, kClearDarkenFrames);
            FadePicture(*stageClearPicture_, 255, kClearPictureFrames);
            break;
        default:
            break;
    }
    state_ = state;
}

void StageScene::OnPauseCancel() {
    // At a game over Cancel does nothing: the continue offer must be answered.
    if (!gameOver_) SetState(kPlay);
}

void StageScene::OnPauseContinue() {
    SetState(kPlay);
    // A continue is spent only when the menu was the game-over offer; from a plain pause this just
    // resumes play.
    if (gameOver_) {
        GetPlayStatus().Continue();
        gameOver_ = false;
    }
}

void StageScene::OnPauseAskConfirm() { SetState(kConfirm); }

void StageScene::OnConfirmCancel() { SetState(kMenu); }

void StageScene::OnConfirmAccepted() {
    // The pause menu's cursor still marks the item that opened the box, since that menu is not
    // updated while confirming.
    switch (pauseMenu_->current()) {
        case kPauseRestart:
            Restart();
            break;
        case kPauseExit:
            // The callback reads gameOver_ only after the fade ends, choosing the game-over screen
            // for Give Up and the title screen for Exit.
            FadeScreen(0, 255, kLeaveFrames, true);
            SetFadeCallback([this] {
                if (gameOver_) {
                    SwitchToGameOverScene(*this);
                } else {
                    SwitchToTitleScene(*this);
                }
            });
            break;
        default:
            // Any other item just returns to play.
            SetState(kPlay);
            break;
    }
}

}  // namespace Scene
