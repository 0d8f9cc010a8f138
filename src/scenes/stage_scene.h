// The scene of one play, from the first stage until the player gives up, loses
// or clears the last stage. It owns the world, the timeline, the conversation
// and every sprite set of the stage screen, runs them frame by frame with the
// pause, continue and confirm menus and the stage-clear screen, and is the
// factory through which the world and the scripts spawn objects and effects:
// each spawn takes an object from the stage's pools and binds it a sprite.
//
// While it runs it is the world's services (SetObjectStageScene), the enemy
// module's scene (SetEnemyScriptScene) and, through a small bridge, the common
// and stage modules' scene; those pointers are null outside a stage.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/said_once.h"
#include "display/igauge.h"
#include "scenes/base_scene.h"
#include "script/enemy_script_scene.h"
#include "world/stage_services.h"

class Object_Boss;
class Object_Enemy;
class Object_Player;
class Sprite_Effect;
class Sprite_Picture;
class Sprite_Transition;
class Spriteset_HPGauge;
class Spriteset_Message;
class Spriteset_Stage;
class Spriteset_StageSystem;
class Spriteset_Stage_Back;
class SpritesetTalkEventHost;
class Stage;
class StageEventInterpreter;
class StageSceneApi;
class TalkEventInterpreter;
class Viewport;
namespace Window {
class VerticalCommand;
}  // namespace Window

namespace Scene {

class StageScene : public BaseScene, public IStageServices, public IEnemyScriptScene {
public:
    enum State : int32_t { kPlay = 0, kMenu = 1, kConfirm = 2, kStageClear = 3 };
    enum PauseItem : int { kPauseContinue = 0, kPauseRestart = 1, kPauseExit = 2 };
    enum ConfirmItem : int { kConfirmOk = 0, kConfirmCancel = 1 };
    // The second ship's partner that starts every stage after a clear with a full gauge.
    static constexpr int32_t kWeaponEl = 3;
    static constexpr int32_t kWeaponGalm = 2;
    static constexpr int32_t kElGaugeGrant = 10000;
    static constexpr int kFadeInFrames = 30;
    static constexpr int kLeaveFrames = 20;
    static constexpr int kGameOverFadeFrames = 5;
    static constexpr int kDarkenFrames = 60;
    static constexpr int kDarkenAlpha = 200;
    static constexpr int kClearDarkenFrames = 90;
    static constexpr int kClearBrightenFrames = 30;
    static constexpr int kClearPictureFrames = 20;
    static constexpr int kClearMusicFadeFrames = 60;

    StageScene();
    ~StageScene() override;

    void Start() override;
    void Update() override;
    void End() override;

    // Stage flow.
    void StartStage();
    // -1 fades out to the game-over screen; any other number starts that stage.
    void GoToStage(int32_t stage);
    // A new game from stage 1 with the same world and sprite sets.
    void Restart();
    void SetState(int32_t state);

    // Spawns. Each returns the object, or null when nothing spawned. Enemies,
    // the boss and items spawn also without a free sprite, and then play undrawn.
    Object_Enemy* CreateEnemy(double x, double y, NameId type, std::span<const double> arguments) override;
    Object_Boss* CreateBoss(double x, double y, NameId type, std::span<const double> arguments);
    Object_Bullet* CreateBullet(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                                Object* parent) override;
    Object_Bullet* CreateLaser(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                               Object* parent) override;
    Object_Item* CreateItem(double x, double y, int32_t kind, bool noAttraction) override;
    // The effect sprite for the caller to adjust, or null when no sprite was
    // free or the graphic has no "Main" animation.
    Sprite_Effect* StartEffect(double x, double y, NameId graphic, bool randomAngle, const ObjectLook& look);
    bool CreateEffect(double x, double y, NameId graphic, bool randomAngle, const ObjectLook& look) override;
    // Every pool enemy alive now dies with these flags and goes back to its
    // pool; enemies spawned meanwhile (by a finalize hook) stay.
    void DeleteAllEnemy(bool explode, bool dropItems, bool finalize, bool addScore);

    // World services.
    void PlaySE(NameId key) override;
    Object* GetPlayer() override;
    Object* GetHomingTarget() override;
    // Twice the amount with the partner Galm.
    void AddPlayerGauge(int32_t amount) override;
    int32_t GetPowerLevel() const override;
    bool IsTalkRunning() const override { return talkRunning_; }
    void SetGameOver() override { gameOver_ = true; }

    // Script and timeline services.
    void Goto(int32_t frame) override;
    void AttachBossHPGauge(Object_Enemy& enemy, int32_t min, int32_t max, std::string_view label) override;
    void AttachRingHPGauge(Object_Enemy& enemy, int32_t min, int32_t max) override;
    void ShowPicture(const std::string& file, int32_t x, int32_t y, int32_t fadeIn, int32_t hold, int32_t fadeOut);
    void LoadTalkEvent(const std::string& name);
    void StartTalkEvent(const std::string& name);
    void StartTalk();
    void ResetTalk();
    void PushTalkCommand(const std::string& keyword, std::span<const std::string> arguments,
                         const PlaceFunction& place);
    void AddTalkGoto(int32_t frame);
    void SetNextStage(int32_t stage) { nextStage_ = stage; }
    void SetClearFlag() { stageClear_ = true; }

    // What tests and the bridge read.
    int32_t state() const { return state_; }
    int32_t nextStage() const { return nextStage_; }
    bool gameOver() const { return gameOver_; }
    bool stageClear() const { return stageClear_; }
    Stage& stage() { return *stage_; }
    // The stage's timeline, once the scene has started.
    const StageEventInterpreter& timeline() const { return *stageEvents_; }
    Spriteset_Stage& fieldSprites() { return *fieldSprites_; }
    Spriteset_Stage_Back& background() { return *background_; }
    Spriteset_HPGauge& hpGauges() { return *hpGauges_; }
    Spriteset_Message& messages() { return *messages_; }
    Spriteset_StageSystem& hud() { return *hud_; }
    Window::VerticalCommand& pauseMenu() { return *pauseMenu_; }
    Window::VerticalCommand& confirmMenu() { return *confirmMenu_; }
    Sprite_Transition& fieldTransition() { return *fieldTransition_; }
    Sprite_Transition& screenTransition() { return *screenTransition_; }
    Sprite_Picture& stageClearPicture() { return *stageClearPicture_; }

private:
    class ScriptBridge;
    // The gauges read an enemy's hit points through this.
    class EnemyHitPoints final : public IHitPointSource {
    public:
        explicit EnemyHitPoints(const Object_Enemy& enemy) : enemy_(enemy) {}
        int32_t GetHP() const override;

    private:
        const Object_Enemy& enemy_;
    };

    void BuildMenus();
    void UpdatePlay();
    void UpdateMenu();
    void UpdateStageClear();
    // A ship going down, or the game over it raised and no answer yet. The
    // stage clear waits for it: a loss in the last frames before the clear
    // still counts, and with no life left the continue offer (or the game
    // over) comes before any next stage, never a stage with lives below 0.
    bool LossPending() const;
    // The HUD with its charge gauge, which sits in the HUD's field layer.
    void UpdateHud();
    void RefreshPauseLabels();
    int32_t Credits() const;
    const IHitPointSource& HitPointsOf(const Object_Enemy& enemy);

    void OnPauseCancel();
    void OnPauseContinue();
    void OnPauseAskConfirm();
    void OnConfirmCancel();
    void OnConfirmAccepted();

    // Outlive every gauge that reads them.
    std::unordered_map<const Object_Enemy*, EnemyHitPoints> hitPoints_;
    // Destroyed from the last: overlays, sprite sets, talk, timeline, world.
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<ScriptBridge> scriptBridge_;
    std::shared_ptr<StageEventInterpreter> stageEvents_;
    std::shared_ptr<Spriteset_Stage> fieldSprites_;
    std::shared_ptr<Spriteset_Stage_Back> background_;
    std::shared_ptr<Spriteset_StageSystem> hud_;
    std::shared_ptr<Spriteset_Message> messages_;
    std::unique_ptr<SpritesetTalkEventHost> talkHost_;
    std::shared_ptr<TalkEventInterpreter> talk_;
    std::shared_ptr<Spriteset_HPGauge> hpGauges_;
    std::shared_ptr<Viewport> screenOverlay_;
    std::shared_ptr<Viewport> fieldOverlay_;
    // Owned by the overlays.
    Sprite_Transition* fieldTransition_ = nullptr;
    Sprite_Transition* screenTransition_ = nullptr;
    Window::VerticalCommand* pauseMenu_ = nullptr;
    Window::VerticalCommand* confirmMenu_ = nullptr;
    Sprite_Picture* stageClearPicture_ = nullptr;
    // The player's gauge as the HUD reads it, copied before each HUD update.
    int32_t playerGauge_ = 0;

    bool stageClear_ = false;
    bool gameOver_ = false;
    int32_t nextStage_ = -1;
    bool talkRunning_ = false;
    int32_t state_ = kPlay;
};

}  // namespace Scene
