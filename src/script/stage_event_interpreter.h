// The stage timeline: the commands of data/stage/stage<N>.csv, each run when
// the stage's frame counter reaches its frame, and the stage's own Lua state
// (common and stage modules, GetEnemyStorageElem, data/script/stage.lua and
// data/stage/stage<N>.lua) in which CALL commands call functions.
//
// Timeline file lines: frame,KEYWORD,arg0,arg1,... A line starting with "/" is
// a comment; blanks are dropped everywhere and the first empty cell ends the
// line. A line without a keyword is skipped; an unknown keyword or too few
// arguments drops the line, with a warning on standard error naming the file
// and line (a typo must not make an enemy vanish unseen). A line naming an
// enemy type that no data/enemy/*.lua defines is kept (it spawns nothing), and
// said in the same way, once for each such name in the file. A malformed number
// (frame, GOTO or SETNEXT argument, position or parameter) is a DataError
// naming the file and line; the stage scene reports it with FatalDataError.
//
// Timing. Frames compare as unsigned numbers: a negative frame cell names the
// frame 2^32 above it, so its line comes after all others (-1 is the last).
// Step runs, once a play frame before the stage's update, the
// commands of the current frame in file order; commands whose frame has
// passed are skipped, never run late. When a command leaves the stage's jump
// flag set (GOTO, or a CALL whose function calls Goto), the rest of that
// frame's commands are not run and the list is taken from its start again:
// after GOTO n the stage's update moves the counter to n + 1, so the next
// commands run are those of frame n + 1. A jump made elsewhere (a talk, an
// enemy script) does not restart the list: the commands it passes over are
// not run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "core/name_id.h"
#include "core/said_once.h"
#include "core/script_call_limit.h"

class StageSceneApi;

class StageEventInterpreter {
public:
    class CommandBase {
    public:
        virtual ~CommandBase() = default;
        // The fewest argument cells the command needs.
        virtual uint32_t GetArgumentCount() const { return 0; }
        // Stores the frame and parses the cells after the keyword, once, at
        // load. A malformed cell throws std::invalid_argument saying which.
        virtual void SetArguments(uint32_t frame, const std::vector<std::string>& arguments) = 0;
        virtual void Execute(StageSceneApi& scene, StageEventInterpreter& interpreter) = 0;
        uint32_t frame() const { return frame_; }
        // "file:line" of the timeline line it came from, for messages.
        void SetWhere(std::string where) { where_ = std::move(where); }
        // Says on standard error what the command names that the game does
        // not have (once a name); called at load, after SetWhere.
        virtual void SayMissingNames() const {}

    protected:
        // The line, for the names said missing.
        PlaceFunction Where() const {
            return [this] { return where_; };
        }
        uint32_t frame_ = 0;
        std::string where_;
    };
    using Command = std::shared_ptr<CommandBase>;

    explicit StageEventInterpreter(StageSceneApi& scene);
    ~StageEventInterpreter();
    StageEventInterpreter(const StageEventInterpreter&) = delete;
    StageEventInterpreter& operator=(const StageEventInterpreter&) = delete;

    // A fresh Lua state running the two stage scripts (a missing or failing
    // script leaves what it defined so far; the failure is logged), then the
    // timeline data/stage/stage<stage>.csv read anew. The stage's counter is
    // expected back at 0. Throws DataError for a malformed timeline.
    void LoadStage(int stage);
    // Appends the commands of one timeline file and sorts the list by frame,
    // keeping file order within a frame. A missing file adds nothing.
    void ReadCommandFile(const std::string& path);
    // A new command for the keyword, or null when the keyword is unknown or
    // the arguments are too few.
    Command MakeCommand(NameId keyword, uint32_t frame, const std::vector<std::string>& arguments) const;
    void Step();

    // The stage's Lua state; null before the first load.
    lua_State* ScriptState() const { return state_.get(); }
    const std::vector<Command>& Commands() const { return commands_; }

private:
    struct StateCloser {
        // Closing runs the scripts' __gc finalizers.
        void operator()(lua_State* L) const {
            ScriptCallBudget budget("closing the stage's script state");
            lua_close(L);
        }
    };
    void OpenScriptState();

    StageSceneApi& scene_;
    std::unique_ptr<lua_State, StateCloser> state_;
    std::vector<Command> commands_;
    size_t index_ = 0;
};
