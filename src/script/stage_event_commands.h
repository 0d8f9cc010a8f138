// The commands of the stage timeline, one class per keyword family, and the
// readers of their number cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/name_id.h"
#include "script/stage_event_interpreter.h"

namespace StageEvent {

// Number cells are read with ReadNumberCell; a float or double cell must also
// be finite. A frame cell is any signed 32-bit number, taken as the unsigned
// frame of the same bits (-1 is frame 4294967295); a jump target is
// 0..kMaxJumpTarget. A malformed cell throws std::invalid_argument naming
// `what` and the cell.
float ReadFloatCell(const std::string& cell, const char* what);
double ReadDoubleCell(const std::string& cell, const char* what);
uint32_t ReadFrameCell(const std::string& cell);
int32_t ReadJumpTargetCell(const std::string& cell);

using CommandBase = StageEventInterpreter::CommandBase;

// CREATE_ENEMY / ENEMY: type, x, y, then the enemy's parameters, given before
// its initialisation.
class Command_Create_Enemy : public CommandBase {
public:
    uint32_t GetArgumentCount() const override { return 3; }
    void SetArguments(uint32_t frame, const std::vector<std::string>& arguments) override;
    void Execute(StageSceneApi& scene, StageEventInterpreter& interpreter) override;
    // An enemy type that is not loaded.
    void SayMissingNames() const override;

protected:
    std::string typeName_;
    NameId type_;
    float x_ = 0;
    float y_ = 0;
    std::vector<double> parameters_;
};

// CREATE_BOSS / BOSS: as CREATE_ENEMY, but the parameters reach the boss after
// its initialisation.
class Command_Create_Boss : public Command_Create_Enemy {
public:
    void Execute(StageSceneApi& scene, StageEventInterpreter& interpreter) override;
};

// CALL: a global function of the stage's Lua state with the remaining cells
// as texts; its errors, a missing function among them, are dropped (and
// logged with the timeline's file and line).
class Command_Call : public CommandBase {
public:
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(uint32_t frame, const std::vector<std::string>& arguments) override;
    void Execute(StageSceneApi& scene, StageEventInterpreter& interpreter) override;

private:
    std::string function_;
    std::vector<std::string> arguments_;
};

class Command_Goto : public CommandBase {
public:
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(uint32_t frame, const std::vector<std::string>& arguments) override;
    void Execute(StageSceneApi& scene, StageEventInterpreter& interpreter) override;

private:
    int32_t target_ = 0;
};

// SETNEXT: the stage after the clear; -1 ends the game after this stage.
class Command_SetNext : public CommandBase {
public:
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(uint32_t frame, const std::vector<std::string>& arguments) override;
    void Execute(StageSceneApi& scene, StageEventInterpreter& interpreter) override;

private:
    int32_t stage_ = 0;
};

class Command_Clear : public CommandBase {
public:
    void SetArguments(uint32_t frame, const std::vector<std::string>& arguments) override;
    void Execute(StageSceneApi& scene, StageEventInterpreter& interpreter) override;
};

// TALK: data/event/<name>.csv loaded and started.
class Command_Talk : public CommandBase {
public:
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(uint32_t frame, const std::vector<std::string>& arguments) override;
    void Execute(StageSceneApi& scene, StageEventInterpreter& interpreter) override;

private:
    std::string event_;
};

// BGM: the music of the key, started from its beginning.
class Command_BGM : public CommandBase {
public:
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(uint32_t frame, const std::vector<std::string>& arguments) override;
    void Execute(StageSceneApi& scene, StageEventInterpreter& interpreter) override;
    // Music that bgm/bgm.tsv lacks.
    void SayMissingNames() const override;

private:
    std::string name_;
    NameId key_;
};

}  // namespace StageEvent
