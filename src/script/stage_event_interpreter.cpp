/*
 * Builds the stage timeline from a CSV file and runs it, frame by frame, against the stage scene.
 * A process-wide table maps each keyword to a factory. ReadCommandFile turns each row into a
 * command through MakeCommand, tags it with its file and line, and sorts the list by frame.
 * LoadStage opens a fresh Lua state and runs the stage scripts before reading the timeline, and
 * resets the cursor index_ that Step advances. Step reads the scene's frame counter on every call
 * and restarts the list from its start after a jump.
 */
#include "script/stage_event_interpreter.h"

#include <algorithm>
#include <functional>
#include <new>
#include <unordered_map>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "core/file_reader.h"
#include "core/line_reader.h"
#include "core/script_call_limit.h"
#include "core/script_host.h"
#include "kit/kit.h"
#include "script/binding_guard.h"
#include "script/enemy_storage_access.h"
#include "script/script_modules.h"
#include "script/stage_event_commands.h"
#include "script/stage_scene_api.h"

namespace {

using Factory = std::function<StageEventInterpreter::Command()>;

// Keyword -> command factory, shared by every interpreter and filled once.
std::unordered_map<NameId, Factory>& StageCommandFactoryMap() {
    // A function-local static is built on first use, so registration never depends on the order in
    // which globals are initialised.
    static std::unordered_map<NameId, Factory> map;
    return map;
}

template <typename T>
void Register(const char* keyword) {
    // emplace keeps the first factory for a keyword, so a second registration of the same keyword
    // is ignored. Each factory call makes a new object, so every row keeps its own parsed
    // arguments.
    StageCommandFactoryMap().emplace(NameId(keyword), [] { return std::make_shared<T>(); });
}

void FillStageCommandFactoryMap() {
    // The map is shared, so the interpreters constructed after the first one skip the
    // registration.
    static bool filled = false;
    if (filled) return;
    filled = true;
    using namespace StageEvent;
    Register<Command_Create_Enemy>("CREATE_ENEMY");
    Register<Command_Create_Boss>("CREATE_BOSS");
    Register<Command_Create_Enemy>("ENEMY");
    Register<Command_Create_Boss>("BOSS");
    Register<Command_Call>("CALL");
    Register<Command_Goto>("GOTO");
    Register<Command_SetNext>("SETNEXT");
    Register<Command_Clear>("CLEAR");
    Register<Command_Talk>("TALK");
    Register<Command_BGM>("BGM");
}

// Runs one stage script; a file that is there but fails is logged, since the
// stage then plays without what the rest of the file would have defined.
void RunStageScript(const std::string& path, lua_State* L) {
    // A failure is logged only when FileSize reports more than zero bytes, so a script of size 0
    // fails without a message.
    if (!RunScriptFile(path, L) && kit::FileSize(path) > 0) kit::Log("stage script: " + GetLastScriptError());
}

}  // namespace

StageEventInterpreter::StageEventInterpreter(StageSceneApi& scene) : scene_(scene) { FillStageCommandFactoryMap(); }

StageEventInterpreter::~StageEventInterpreter() = default;

void StageEventInterpreter::OpenScriptState() {
    // The old state is closed, running its finalizers, before the new one is made, so two stage
    // states never exist at once.
    state_.reset();
    state_.reset(luaL_newstate());
    // luaL_newstate returns null when it cannot allocate.
    if (!state_) throw std::bad_alloc();
    lua_State* L = state_.get();
    luaL_openlibs(L);
    WatchScriptCalls(L);
    OpenCommonScriptModule(L);
    OpenStageScriptModule(L);
    lua_register(L, "GetEnemyStorageElem", GuardedBinding<GetEnemyStorageElem>);
    lua_register(L, "_SayWatchKeyNeverSet", GuardedBinding<SayWatchKeyNeverSet>);
    // The libraries and bindings are registered before stage.lua runs, so its top level can
    // already call them.
    RunStageScript("data/script/stage.lua", L);
}

void StageEventInterpreter::LoadStage(int stage) {
    const std::string base = "data/stage/stage" + std::to_string(stage);
    OpenScriptState();
    // stage<N>.lua runs after stage.lua in the same state, so a global it defines replaces one of
    // the same name.
    RunStageScript(base + ".lua", state_.get());
    // ReadCommandFile appends, so the old stage's commands are cleared first, and the cursor goes
    // back to the list's start.
    commands_.clear();
    index_ = 0;
    ReadCommandFile(base + ".csv");
}

void StageEventInterpreter::ReadCommandFile(const std::string& path) {
    FileReader reader(path);
    if (!reader.IsOpen()) return;
    Kel::ForEachRow<Kel::CSVLineReader>(reader, [this, &reader](const std::vector<std::string>& row) {
        // The frame is read first, so a header row is an error even though it
        // names no command.
        const uint32_t frame = StageEvent::ReadFrameCell(row[0]);
        // A row with a frame but no keyword is skipped, but only after its frame cell has been
        // checked.
        if (row.size() < 2) return;
        // For "120,ENEMY,fairy,100,50" the frame is 120, the keyword ENEMY and the arguments
        // {fairy, 100, 50}.
        const std::vector<std::string> arguments(row.begin() + 2, row.end());
        if (Command command = MakeCommand(NameId(row[1]), frame, arguments)) {
            command->SetWhere(reader.Path() + ":" + std::to_string(reader.LineNumber()));
            // SetWhere comes first, so a missing name is reported with its file and line.
            command->SayMissingNames();
            commands_.push_back(command);
        } else {
            // The flag tells the warning whether the keyword is known, which separates "unknown
            // keyword" from "too few arguments".
            Kel::WarnRowLeftOut(reader, row[1], StageCommandFactoryMap().count(NameId(row[1])) != 0);
        }
    });
    // stable_sort keeps file order within a frame: rows at 60, 30, 60 become 30, then the first
    // 60, then the second. Frames are unsigned, so a -1 cell (4294967295) sorts last.
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const Command& a, const Command& b) { return a->frame() < b->frame(); });
}

StageEventInterpreter::Command StageEventInterpreter::MakeCommand(NameId keyword, uint32_t frame,
                                                                  const std::vector<std::string>& arguments) const {
    const auto& map = StageCommandFactoryMap();
    const auto it = map.find(keyword);
    if (it == map.end()) return nullptr;
    // The command is built before the count check because the count it needs is a virtual of the
    // command itself.
    Command command = it->second();
    if (arguments.size() < command->GetArgumentCount()) return nullptr;
    command->SetArguments(frame, arguments);
    return command;
}

void StageEventInterpreter::Step() {
    // The signed counter is read as unsigned to match the frames stored from the cells.
    const uint32_t frame = static_cast<uint32_t>(scene_.GetStageFrame());
    while (index_ < commands_.size() && commands_[index_]->frame() < frame) ++index_;
    while (index_ < commands_.size() && commands_[index_]->frame() == frame) {
        commands_[index_]->Execute(scene_, *this);
        if (scene_.IsEventJump()) {
            // The rest of this frame's commands are dropped. The next Step starts again at index 0
            // and skips forward to the new frame.
            index_ = 0;
            return;
        }
        ++index_;
    }
}
