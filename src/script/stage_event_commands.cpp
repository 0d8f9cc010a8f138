/*
 * Turns the cells of a stage timeline line into command fields and later runs them on the stage
 * scene or the interpreter's script state. SetArguments reads and range-checks each cell and
 * rejects a bad one through ThrowBadCell, so Execute can use the fields as they are.
 * SayMissingNames reports an enemy type or BGM name that matches nothing, placed at the command's
 * line.
 */
#include "script/stage_event_commands.h"

#include <cmath>

extern "C" {
#include <lauxlib.h>
}

#include "core/dropped_script_errors.h"
#include "core/number_cell.h"
#include "core/script_call_limit.h"
#include "core/script_host.h"
#include "core/sound.h"
#include "script/script_place.h"
#include "script/stage_scene_api.h"
#include "world/enemy_definition_table.h"

namespace StageEvent {

namespace {

// Whatever ReadNumberCell parses, a NaN or infinite result is refused here, so no such coordinate
// or parameter reaches the scene.
template <typename T>
T ReadFinite(const std::string& cell, const char* what) {
    const T value = ReadNumberCell<T>(cell, what);
    if (!std::isfinite(value)) ThrowBadCell(what, cell, "is not a finite number");
    return value;
}

// The called function's stand-in, so that the look-up of the name is
// protected and reported too: arguments where, name, then the texts.
int CallByName(lua_State* L) {
    const char* name = lua_tostring(L, 2);
    lua_getglobal(L, name);
    // The message begins with the timeline line held at index 1, so the error names where the CALL
    // was written.
    if (!lua_isfunction(L, -1)) {
        return luaL_error(L, "%s: CALL %s: the stage scripts have no function of that name", lua_tostring(L, 1),
                          name);
    }
    // For CALL f a b the stack goes from where, f, a, b, function to function, a, b, and lua_call
    // gets gettop - 1 = 2 arguments.
    lua_replace(L, 1);
    lua_remove(L, 2);
    lua_call(L, lua_gettop(L) - 1, 0);
    return 0;
}

}  // namespace

float ReadFloatCell(const std::string& cell, const char* what) { return ReadFinite<float>(cell, what); }
double ReadDoubleCell(const std::string& cell, const char* what) { return ReadFinite<double>(cell, what); }

// A negative frame stands for the frame 2^32 above it, so -1 is the last frame
// there is: such a line sorts after all others, parked where only a counter
// run past kMaxStageFrame reaches it.
uint32_t ReadFrameCell(const std::string& cell) {
    // Any int32_t is accepted; the cast keeps the bits, so -1 becomes 4294967295.
    return static_cast<uint32_t>(ReadNumberCell<int32_t>(cell, "frame"));
}

int32_t ReadJumpTargetCell(const std::string& cell) {
    // These are the same bounds that CheckJumpTarget applies on the script side. They are checked
    // once, when the line is read, so Execute hands target_ straight to Goto.
    const int32_t target = ReadNumberCell<int32_t>(cell, "jump target");
    if (target < 0 || target > kMaxJumpTarget)
        ThrowBadCell("jump target", cell, "is outside 0.." + std::to_string(kMaxJumpTarget));
    return target;
}

void Command_Create_Enemy::SetArguments(uint32_t frame, const std::vector<std::string>& arguments) {
    frame_ = frame;
    // The cells for type, x and y must all be present; any cells after them become parameters.
    typeName_ = arguments[0];
    type_ = NameId(typeName_);
    x_ = ReadFloatCell(arguments[1], "x");
    y_ = ReadFloatCell(arguments[2], "y");
    // Cleared first, so that setting the arguments again replaces the earlier parameters instead
    // of appending to them.
    parameters_.clear();
    for (size_t i = 3; i < arguments.size(); ++i) parameters_.push_back(ReadDoubleCell(arguments[i], "parameter"));
}

void Command_Create_Enemy::Execute(StageSceneApi& scene, StageEventInterpreter&) {
    scene.CreateEnemy(x_, y_, type_, parameters_);
}

void Command_Create_Enemy::SayMissingNames() const {
    if (!EnemyTypeExists(type_)) SayUnknownEnemyType(typeName_, Where(), "the line spawns nothing");
}

void Command_Create_Boss::Execute(StageSceneApi& scene, StageEventInterpreter&) {
    // SetBossArguments runs only when CreateBoss returns nonzero and the line has extra cells; a
    // boss line without them makes no such call.
    if (scene.CreateBoss(x_, y_, type_) != 0 && !parameters_.empty()) scene.SetBossArguments(parameters_);
}

void Command_Call::SetArguments(uint32_t frame, const std::vector<std::string>& arguments) {
    frame_ = frame;
    function_ = arguments[0];
    arguments_.assign(arguments.begin() + 1, arguments.end());
}

void Command_Call::Execute(StageSceneApi&, StageEventInterpreter& interpreter) {
    lua_State* L = interpreter.ScriptState();
    // The stand-in, its texts and the error handler.
    const int argc = static_cast<int>(arguments_.size()) + 2;
    // With no script state, or no room on its stack, the line does nothing and reports nothing.
    if (!L || !lua_checkstack(L, argc + 2)) return;
    // A spawn or a sound asked for through the shared helpers alone is the line's.
    const TimelineCallPlace place(L, where_);
    LuaStackGuard guard(L);
    // Before the first push: a push may run the collector, and a __gc with it.
    ScriptCallBudget budget(function_.c_str(), where_.c_str());
    lua_pushcfunction(L, CallByName);
    lua_pushlstring(L, where_.data(), where_.size());
    lua_pushlstring(L, function_.data(), function_.size());
    for (const std::string& argument : arguments_) lua_pushlstring(L, argument.data(), argument.size());
    // Any error, including an unknown function name, is handled by CallDroppingErrors; the result
    // is ignored and Execute returns normally.
    CallDroppingErrors(L, argc, 0);
}

void Command_Goto::SetArguments(uint32_t frame, const std::vector<std::string>& arguments) {
    frame_ = frame;
    target_ = ReadJumpTargetCell(arguments[0]);
}

void Command_Goto::Execute(StageSceneApi& scene, StageEventInterpreter&) { scene.Goto(target_); }

void Command_SetNext::SetArguments(uint32_t frame, const std::vector<std::string>& arguments) {
    frame_ = frame;
    stage_ = ReadNumberCell<int32_t>(arguments[0], "next stage");
    if (!IsNextStageNumber(stage_)) ThrowBadCell("next stage", arguments[0], "is neither -1 nor 1 or more");
}

void Command_SetNext::Execute(StageSceneApi& scene, StageEventInterpreter&) { scene.SetNextStage(stage_); }

// CLEAR reads no cells, and any that are given are ignored.
void Command_Clear::SetArguments(uint32_t frame, const std::vector<std::string>&) { frame_ = frame; }

void Command_Clear::Execute(StageSceneApi& scene, StageEventInterpreter&) { scene.SetClearFlag(); }

void Command_Talk::SetArguments(uint32_t frame, const std::vector<std::string>& arguments) {
    frame_ = frame;
    event_ = arguments[0];
}

void Command_Talk::Execute(StageSceneApi& scene, StageEventInterpreter&) { scene.StartTalkEvent(event_); }

void Command_BGM::SetArguments(uint32_t frame, const std::vector<std::string>& arguments) {
    frame_ = frame;
    name_ = arguments[0];
    // The name is hashed once here for playback, and the text is kept for CheckBGMName's message.
    key_ = NameId(name_);
}

// The BGM is played by its key directly, without going through the stage scene.
void Command_BGM::Execute(StageSceneApi&, StageEventInterpreter&) { PlayBGMByKey(key_); }

void Command_BGM::SayMissingNames() const { CheckBGMName(name_, Where()); }

}  // namespace StageEvent
