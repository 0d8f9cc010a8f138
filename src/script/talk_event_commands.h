// The talk commands, one class per keyword, and the reader of their number
// arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/name_id.h"
#include "script/talk_event_interpreter.h"

namespace TalkEvent {

// A decimal integer as the C library reads one: leading blanks skipped, an
// optional sign, the digits; what follows them is ignored (and said, unless
// blanks: ReadLeadingNumber). A text that does not begin with a number, or a
// number beyond 32 bits, throws std::invalid_argument naming the keyword and
// the text.
int32_t ReadInteger(const std::string& text, const char* keyword);

using CommandBase = TalkEventInterpreter::CommandBase;

// The argument shapes that several keywords share; each keyword's class adds
// its Execute.

// A frame count; the keyword names the command in the error for a malformed one.
class FramesCommand : public CommandBase {
public:
    explicit FramesCommand(const char* keyword) : keyword_(keyword) {}
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(const std::vector<std::string>& arguments) override;

protected:
    int32_t frames_ = 0;

private:
    const char* keyword_;
};

// A text; no argument gives the empty text.
class TextCommand : public CommandBase {
public:
    void SetArguments(const std::vector<std::string>& arguments) override;

protected:
    std::string text_;
};

// The name of a sound.
class KeyCommand : public CommandBase {
public:
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(const std::vector<std::string>& arguments) override;

protected:
    std::string name_;
    NameId key_;
};

class Command_Open final : public CommandBase {
public:
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

// Closes the window and empties both lines; the speaker's name stays.
class Command_Close final : public CommandBase {
public:
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

class Command_WaitKey final : public CommandBase {
public:
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

// Later key waits end by themselves after that many frames; 0 or less: no limit.
class Command_Autoskip final : public FramesCommand {
public:
    Command_Autoskip() : FramesCommand("AUTOSKIP") {}
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

class Command_Wait final : public FramesCommand {
public:
    Command_Wait() : FramesCommand("WAIT") {}
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

// No name hides the name plate.
class Command_Name final : public TextCommand {
public:
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

// The text of one message line; no text empties it.
class Command_Line1 final : public TextCommand {
public:
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

class Command_Line2 final : public TextCommand {
public:
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

class Command_SE final : public KeyCommand {
public:
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
    void SayMissingNames(const PlaceFunction& place) const override;
};

class Command_BGM final : public KeyCommand {
public:
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
    void SayMissingNames(const PlaceFunction& place) const override;
};

// slot, [file]: no file fades the slot out. A slot outside 0..3 is ignored
// with a line on standard error.
class Command_Picture final : public CommandBase {
public:
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(const std::vector<std::string>& arguments) override;
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;

private:
    int32_t slot_ = 0;
    std::string file_;
};

// The listed slots (0..3; other numbers are ignored) speak, the rest are
// dimmed; no argument dims all four.
class Command_Active final : public CommandBase {
public:
    void SetArguments(const std::vector<std::string>& arguments) override;
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;

private:
    unsigned slots_ = 0;
};

// Moves the stage's frame counter (0..INT32_MAX - 1); the timeline goes on
// from there without restarting its list.
class Command_Goto final : public CommandBase {
public:
    static constexpr int32_t kMaxFrame = INT32_MAX - 1;

    Command_Goto() = default;
    // Throws std::invalid_argument for a frame out of range.
    explicit Command_Goto(int32_t frame);
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(const std::vector<std::string>& arguments) override;
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;

private:
    static int32_t CheckFrame(int32_t frame);

    int32_t frame_ = 0;
};

}  // namespace TalkEvent
