// A conversation during a stage: a list of small commands (open or close the
// message window, name the speaker, show pictures, write the two lines, wait
// for frames or for a key, play sounds, move the stage timeline) stepped once
// a play frame while the talk runs. The stage scene owns one interpreter for
// the whole play and calls Update in its play update; hit tests stay off while
// IsRunning.
//
// A list comes from data/event/<name>.csv (Load) or from a stage script that
// builds it with CMD inside TALK (Reset, PushCommand ..., Start).
//
// Event file lines: KEYWORD,arg0,arg1,... (CR LF or LF, 255 bytes at most; a
// longer line goes on as the next line). A line starting with "/" is a
// comment. Blanks and tabs are dropped everywhere in a cell and the first
// empty cell ends the line, so a text with blanks must come from a script.
// A line without a keyword is skipped; an unknown keyword or too few
// arguments drops the line, from a file and from a script alike; from a file
// with a warning on standard error naming the file and line.
//
// Timing, in updates: commands run in the update that reaches them, as many as
// come before a wait. WAIT n run in update F lets the next command run in
// F + n (n <= 0: no wait). WAITKEY run in F tests the keys from F + 1 on; OK
// newly pressed or Skip held in update P lets the next command run in P + 1,
// so holding Skip passes each key wait in two updates. After AUTOSKIP a
// (a > 0), a key wait ends by itself in F + a. The talk stops running in the
// update in which its last command ran, even when that was a wait.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/frame_counter.h"
#include "core/name_id.h"
#include "core/said_once.h"

class TalkEventHost;

class TalkEventInterpreter {
public:
    // The longest key wait without autoskip (about 16 hours at 60 frames a second).
    static constexpr int32_t kKeyWaitLimit = 3600000;

    class CommandBase {
    public:
        virtual ~CommandBase() = default;
        // The fewest argument cells the command needs.
        virtual uint32_t GetArgumentCount() const { return 0; }
        // Reads the arguments once, when the command is made; a command
        // without arguments keeps this one. A malformed number throws
        // std::invalid_argument saying which.
        virtual void SetArguments(const std::vector<std::string>&) {}
        virtual void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) = 0;
        // Says on standard error what the command names that the game does
        // not have (once a name), at the place its line came from.
        virtual void SayMissingNames(const PlaceFunction&) const {}
    };
    using Command = std::shared_ptr<CommandBase>;
    using Factory = std::function<Command()>;
    using TalkCommandFactoryMap = std::unordered_map<NameId, Factory>;

    // An empty, stopped talk. The first interpreter fills the keyword table.
    explicit TalkEventInterpreter(TalkEventHost& host);
    TalkEventInterpreter(const TalkEventInterpreter&) = delete;
    TalkEventInterpreter& operator=(const TalkEventInterpreter&) = delete;

    // The thirteen keywords, OPEN to GOTO, and their factories.
    static const TalkCommandFactoryMap& CommandFactories();

    // Empties the list and clears every wait and the autoskip. Whether the
    // talk runs is left as it is.
    void Reset();
    // Reset, then data/event/<name>.csv. A missing file leaves the list empty
    // (with a line on standard error), so a talk started on it ends at once.
    // A malformed file ends the program with a data error naming its line.
    void Load(const std::string& name);
    // Appends the commands of one event file; a missing file adds nothing and
    // says so on standard error. Throws DataError (file and line) for a
    // malformed number.
    void ReadEventFile(const std::string& path);
    // A new command, or null when the keyword is unknown or the arguments are
    // too few. Throws std::invalid_argument for a malformed number.
    static Command MakeCommand(NameId keyword, const std::vector<std::string>& arguments);
    // Appends one command from a script, its texts used as they stand (blanks,
    // commas and empty texts included); an empty keyword adds nothing. Throws
    // std::invalid_argument, naming the command, for a malformed number: the
    // script binding turns it into a Lua error in the calling script, naming
    // _PushTalkCommand and the command. place is the script line that asked,
    // named also by the word about a number with text after it.
    void PushCommand(const std::string& keyword, const std::vector<std::string>& arguments,
                     const PlaceFunction& place = {});
    // Appends a GOTO to that stage frame.
    void AddGoto(int32_t frame);

    // The talk runs from the next Update on; commands appended after the end of
    // a finished list are not run until the next Reset.
    void Start() { running_ = true; }
    // Stops the talk where it stands (the stage start does, after Reset).
    void Stop() { running_ = false; }
    bool IsRunning() const { return running_; }
    bool IsFinished() const { return finished_; }
    // One play frame; nothing unless running. The talk stops running in the
    // update that finishes its list, and at once when the list is empty.
    void Update();

    // For the commands.
    void SetAutoskip(int32_t frames) { autoskip_ = frames; }
    // The next command runs that many updates later.
    void Wait(int32_t frames);
    void WaitKey();

    int32_t autoskip() const { return autoskip_; }
    bool IsWaitingForKey() const { return keyWait_; }
    const std::vector<Command>& commands() const { return commands_; }

private:
    void Step();
    void SetTimer(int32_t frames);

    TalkEventHost& host_;
    bool running_ = false;
    bool finished_ = false;
    bool keyWait_ = false;
    size_t next_ = 0;
    int32_t autoskip_ = -1;
    FrameCounter timer_;
    std::vector<Command> commands_;
};
