/*
 * Sets up one play and resets it between stages. Start registers the scene with the world and the
 * script modules. It then builds the stage, the script bridge, the timeline, the sprite sets, the
 * conversation and the HUD, each after what it is built on, and finally the menus. StartStage
 * clears the world and the message window, loads the current stage's timeline and background, and
 * picks the following stage number; GoToStage and Restart call it again for later stages and new
 * games. End clears every registration Start made, so no module keeps pointing at the scene.
 */
#include "scenes/stage_scene.h"

#include <limits>

#include "core/data_error.h"
#include "core/play_status.h"
#include "display/module_graphics.h"
#include "display/sprite_picture.h"
#include "display/sprite_player.h"
#include "display/sprite_transition.h"
#include "display/spriteset_hp_gauge.h"
#include "display/spriteset_message.h"
#include "display/spriteset_stage.h"
#include "display/spriteset_stage_backs.h"
#include "display/spriteset_stage_system.h"
#include "display/viewport.h"
#include "display/window_charge_gauge.h"
#include "display/window_command.h"
#include "kit/kit.h"
#include "scenes/scene_switches.h"
#include "scenes/stage_scene_bridge.h"
#include "script/common_module.h"
#include "script/enemy_module.h"
#include "script/stage_event_interpreter.h"
#include "script/stage_module.h"
#include "script/talk_event_host.h"
#include "script/talk_event_interpreter.h"
#include "world/object_player_mikoto.h"
#include "world/object_player_vireth.h"
#include "world/stage.h"

namespace Scene {

namespace {

constexpr char kVirethFrame[] = "data/graph/stageframe/window_vireth.png";
constexpr char kMikotoFrame[] = "data/graph/stageframe/window_mikoto.png";

// The chosen ship: 0 Vireth, any other value Mikoto, as the HUD frame is chosen.
std::shared_ptr<Object_Player> MakePlayerShip(int32_t player) {
    if (player == 0) return std::make_shared<Object_Player_Vireth>();
    return std::make_shared<Object_Player_Mikoto>();
}

std::shared_ptr<Spriteset_Stage_Back> MakeBackground(int32_t stage) {
    // Any number other than 2 or 3, including 0 and negatives, gets the first stage's background.
    switch (stage) {
        case 2:
            return std::make_shared<Spriteset_Stage2_Back>();
        case 3:
            return std::make_shared<Spriteset_Stage3_Back>();
        default:
            return std::make_shared<Spriteset_Stage1_Back>();
    }
}

}  // namespace

StageScene::StageScene() = default;

StageScene::~StageScene() = default;

void StageScene::Start() {
    SetObjectStageScene(this);
    if (g_graphics) g_graphics->showFps = true;
    PlayStatus& status = GetPlayStatus();
    status.ResetForNewGame();

    // The world gets the scene as its services and the ship chosen by status.player.
    stage_ = std::make_shared<Stage>(*this, MakePlayerShip(status.player));
    scriptBridge_ = std::make_unique<ScriptBridge>(*this);
    // The timeline is built on the bridge, so the bridge must exist first.
    stageEvents_ = std::make_shared<StageEventInterpreter>(*scriptBridge_);
    SetEnemyScriptScene(this);
    SetCommonScriptScene(scriptBridge_.get());
    SetStageScriptTargets(scriptBridge_.get());
    SetScriptDifficulty(status.difficulty);
    SetScriptPlayer(status.player, status.weapon);

    fieldSprites_ = std::make_shared<Spriteset_Stage>();
    // The field sprite set keeps a pointer to the player object the stage owns.
    fieldSprites_->BindPlayer(&stage_->GetPlayer());
    // Released with the scene, so no game keeps the last one's frame.
    const int frame = kit::LoadImage(status.player != 0 ? kMikotoFrame : kVirethFrame);
    AutoDelete(frame);
    fieldSprites_->frameSprite()->SetGraph(frame);

    hpGauges_ = std::make_shared<Spriteset_HPGauge>();
    messages_ = std::make_shared<Spriteset_Message>();
    // The conversation drives the message sprite set, so it comes after it.
    talkHost_ = std::make_unique<SpritesetTalkEventHost>(*messages_, [this](int32_t f) { Goto(f); });
    talk_ = std::make_shared<TalkEventInterpreter>(*talkHost_);
    hud_ = std::make_shared<Spriteset_StageSystem>(status);
    hud_->chargeGauge()->SetPlayer(&stage_->GetPlayer());
    // The HUD reads playerGauge_ through this pointer; UpdateHud copies the player's gauge into it
    // before each HUD update.
    hud_->SetPlayerGauge(&playerGauge_);

    BuildMenus();
    StartStage();
    status.ResetForNewGame();
    state_ = kPlay;
    // Fades from 255 to 0 over kFadeInFrames (30) frames without locking, so play and the pause
    // button already work during the fade.
    FadeScreen(255, 0, kFadeInFrames, false);
}

void StageScene::End() {
    if (g_graphics) g_graphics->showFps = false;
    SetObjectStageScene(nullptr);
    SetEnemyScriptScene(nullptr);
    SetCommonScriptScene(nullptr);
    SetStageScriptTargets(nullptr);
}

void StageScene::StartStage() {
    PlayStatus& status = GetPlayStatus();
    stage_->Clear();
    Object_Player& player = stage_->GetPlayer();
    // The same player object is repositioned and reset; the ship is not rebuilt between stages.
    player.SetStartPosition();
    player.ResetForStage();
    // The sprites of the cleared objects free themselves.
    fieldSprites_->Update();
    fieldSprites_->playerSprite()->Reset();
    // Removes every HP gauge left from the previous stage.
    hpGauges_->RemoveAll();

    Window::Message& window = messages_->messageWindow();
    window.SetSpeakerName("");
    window.SetLine(0, "");
    window.SetLine(1, "");
    // Empties the speaker name, both lines and every picture slot, and hides the window, so
    // nothing from the last conversation carries into this stage.
    for (int slot = 0; slot < Spriteset_Message::kSlotCount; ++slot) {
        messages_->SetPicture(slot, "");
        messages_->SetPictureActive(slot, false);
    }
    messages_->SetWindowVisible(false);

    try {
        // A DataError from loading the stage's timeline goes to FatalDataError.
        stageEvents_->LoadStage(status.stage);
    } catch (const DataError& error) {
        FatalDataError(error);
    }
    // The conversation is reset and stopped; it runs again only when a script starts one.
    talk_->Reset();
    talk_->Stop();

    // Each stage gets a new background, which reads its frame count from the stage's frame
    // counter.
    background_ = MakeBackground(status.stage);
    background_->LoadImages();
    background_->SetFrameSource(&stage_->frame);
    // Every picture the stage draws is loaded by now: the driver's first
    // build of each way of drawing them happens here, not in a frame of play.
    kit::PrepareDrawing();

    talkRunning_ = false;
    stageClear_ = false;
    gameOver_ = false;
    // No stage follows the largest number: after it the play ends, as after the last stage.
    nextStage_ = status.stage < std::numeric_limits<int32_t>::max() ? status.stage + 1 : -1;
}

void StageScene::GoToStage(int32_t stage) {
    // For -1 the screen fades to 255 over kLeaveFrames (20) frames with input locked, and the
    // callback switches to the game-over scene once the fade ends.
    if (stage == -1) {
        FadeScreen(0, 255, kLeaveFrames, true);
        SetFadeCallback([this] { SwitchToGameOverScene(*this); });
        return;
    }
    GetPlayStatus().stage = stage;
    StartStage();
    // Coming from kStageClear, SetState(kPlay) brightens the field and fades the clear picture
    // out.
    SetState(kPlay);
}

void StageScene::Restart() {
    PlayStatus& status = GetPlayStatus();
    status.ResetForNewGame();
    stage_->GetPlayer().ResetForStage();
    // The stage number is set after the status reset, just before StartStage loads stage 1.
    status.stage = 1;
    StartStage();
    SetState(kPlay);
}

}  // namespace Scene
