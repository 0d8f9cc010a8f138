// A stage scene for the script modules and the timeline: it keeps a frame
// counter and jump flag that behave as the stage's (the update clears the flag
// and then counts one on), gives out object ids, knows the enemy types it is
// told, and writes every request to a log as "<frame>: <request>".
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "script/stage_scene_api.h"
#include "support/test_run_end.h"

class FakeStageScene : public StageSceneApi {
public:
    explicit FakeStageScene(std::set<std::string> types = {"drone", "spinner", "turret", "boss_warden"})
        : types_(std::move(types)) {
        for (const std::string& t : types_) names_[NameId(t)] = t;
    }

    // The stage's update: the flag cleared first, whatever runs during it
    // (an enemy script may jump), then the counter one on.
    void Update(const std::function<void()>& during = {}) {
        eventJump = false;
        if (during) during();
        frame = static_cast<int32_t>(static_cast<uint32_t>(frame) + 1);
    }

    int32_t frame = 0;
    bool eventJump = false;
    Vec2 player{100, 400};
    std::vector<std::string> log;
    int32_t nextId = 100;
    int32_t bossId = 0;
    // Runs for each boss made new, with its id.
    std::function<void(int32_t)> onBoss;
    // The jump target of the last talk built with a GOTO.
    int32_t talkGoto = -1;
    bool talkStarted = false;

    // The log entries without their frame, for tests that do not care.
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const std::string& entry : log) out.push_back(entry.substr(entry.find(": ") + 2));
        return out;
    }

    int32_t CreateEnemy(double x, double y, NameId type, std::span<const double> arguments) override {
        Write("enemy " + Name(type) + " " + Numbers({x, y}) + Arguments(arguments));
        return types_.count(Name(type)) ? nextId++ : 0;
    }
    int32_t CreateBoss(double x, double y, NameId type) override {
        Write("boss " + Name(type) + " " + Numbers({x, y}));
        if (!types_.count(Name(type))) return 0;
        bossId = nextId++;
        if (onBoss) onBoss(bossId);
        return bossId;
    }
    void SetBossArguments(std::span<const double> arguments) override { Write("boss arguments" + Arguments(arguments)); }
    void DeleteAllEnemy(bool explode, bool dropItems, bool finalize, bool addScore) override {
        Write("delete all " + Numbers({double(explode), double(dropItems), double(finalize), double(addScore)}));
    }
    void PlayEffect(double x, double y, NameId graphic, const ObjectLook& look, double angle) override {
        Write("effect " + std::to_string(graphic.value()) + " " +
              Numbers({x, y, double(look.z), angle, look.zoom, double(look.blendMode), double(look.blendValue),
                       double(look.brightness.r), double(look.brightness.g), double(look.brightness.b)}));
    }
    Vec2 GetPlayerPosition() const override { return player; }
    int32_t GetStageFrame() const override { return frame; }
    bool IsEventJump() const override { return eventJump; }
    void Goto(int32_t target) override {
        Write("goto " + std::to_string(target));
        frame = target;
        eventJump = true;
    }
    void SetNextStage(int32_t stage) override { Write("next " + std::to_string(stage)); }
    void SetClearFlag() override { Write("clear"); }
    void StartTalkEvent(const std::string& name) override {
        Write("talk event " + name);
        talkStarted = true;
    }
    void LoadTalkEvent(const std::string& name) override { Write("load talk " + name); }
    void ResetTalk() override {
        Write("reset talk");
        talkGoto = -1;
    }
    void PushTalkCommand(const std::string& keyword, std::span<const std::string> arguments,
                         const PlaceFunction&) override {
        std::string entry = "talk " + keyword;
        for (const std::string& a : arguments) entry += "|" + a;
        Write(entry);
    }
    void AddTalkGoto(int32_t target) override {
        Write("talk goto " + std::to_string(target));
        talkGoto = target;
    }
    void StartTalk() override {
        Write("start talk");
        talkStarted = true;
    }
    void ShowPicture(const std::string& file, int32_t x, int32_t y, int32_t fadeIn, int32_t hold,
                     int32_t fadeOut) override {
        Write("picture " + file + " " +
              Numbers({double(x), double(y), double(fadeIn), double(hold), double(fadeOut)}));
    }

private:
    void Write(const std::string& entry) {
        // A slip that repeats a request without end (a jump that restarts the
        // timeline at its own command) would fill the log until the machine's
        // memory ran out.
        if (log.size() == kLogBound)
            FailAndEndTestRun("the stage scene was asked for over " + std::to_string(kLogBound) +
                              " requests, so one loop runs on without end");
        log.push_back(std::to_string(frame) + ": " + entry);
    }
    std::string Name(NameId type) const {
        const auto it = names_.find(type);
        return it == names_.end() ? "?" + std::to_string(type.value()) : it->second;
    }
    static std::string Numbers(std::initializer_list<double> values) {
        std::string out;
        for (double v : values) {
            char text[32];
            std::snprintf(text, sizeof text, "%.10g", v);
            if (!out.empty()) out += ',';
            out += text;
        }
        return out;
    }
    static std::string Arguments(std::span<const double> arguments) {
        std::string out;
        for (double a : arguments) out.append(" ").append(Numbers({a}));
        return out;
    }

    // Far more requests than a whole stage makes.
    static constexpr size_t kLogBound = 1'000'000;
    std::set<std::string> types_;
    std::map<NameId, std::string, bool (*)(const NameId&, const NameId&)> names_{
        [](const NameId& a, const NameId& b) { return a.value() < b.value(); }};
};
