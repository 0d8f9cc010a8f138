// The stage scene as the common and stage script modules and the stage
// timeline see it. A separate object because those modules know spawns by
// their ids, where the enemy module and the world get the objects themselves.
#pragma once

#include "scenes/stage_scene.h"
#include "script/stage_scene_api.h"

namespace Scene {

class StageScene::ScriptBridge final : public StageSceneApi {
public:
    explicit ScriptBridge(StageScene& scene) : scene_(scene) {}

    int32_t CreateEnemy(double x, double y, NameId type, std::span<const double> arguments) override;
    int32_t CreateBoss(double x, double y, NameId type) override;
    void SetBossArguments(std::span<const double> arguments) override;
    void DeleteAllEnemy(bool explode, bool dropItems, bool finalize, bool addScore) override;
    void PlayEffect(double x, double y, NameId graphic, const ObjectLook& look, double angle) override;
    Vec2 GetPlayerPosition() const override;
    int32_t GetStageFrame() const override;
    bool IsEventJump() const override;
    void Goto(int32_t frame) override { scene_.Goto(frame); }
    void SetNextStage(int32_t stage) override { scene_.SetNextStage(stage); }
    void SetClearFlag() override { scene_.SetClearFlag(); }
    void StartTalkEvent(const std::string& name) override { scene_.StartTalkEvent(name); }
    void LoadTalkEvent(const std::string& name) override { scene_.LoadTalkEvent(name); }
    void ResetTalk() override { scene_.ResetTalk(); }
    void PushTalkCommand(const std::string& keyword, std::span<const std::string> arguments,
                         const PlaceFunction& place) override {
        scene_.PushTalkCommand(keyword, arguments, place);
    }
    void AddTalkGoto(int32_t frame) override { scene_.AddTalkGoto(frame); }
    void StartTalk() override { scene_.StartTalk(); }
    void ShowPicture(const std::string& file, int32_t x, int32_t y, int32_t fadeIn, int32_t hold,
                     int32_t fadeOut) override {
        scene_.ShowPicture(file, x, y, fadeIn, hold, fadeOut);
    }

private:
    StageScene& scene_;
};

}  // namespace Scene
