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
// optional sign, the digits; what follows them is ignored. A text that does not
// begin with a number, or a number beyond 32 bits, throws std::invalid_argument
// naming the keyword and the text.
int32_t ReadInteger(const std::string& text, const char* keyword);

using CommandBase = TalkEventInterpreter::CommandBase;

class Command_Open : public CommandBase {
public:
    void SetArguments(const std::vector<std::string>&) override {}
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

// Closes the window and empties both lines; the speaker's name stays.
class Command_Close : public CommandBase {
public:
    void SetArguments(const std::vector<std::string>&) override {}
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

// Later key waits end by themselves after that many frames; 0 or less: no limit.
class Command_Autoskip : public CommandBase {
public:
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(const std::vector<std::string>& arguments) override;
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;

private:
    int32_t frames_ = 0;
};

class Command_Wait : public CommandBase {
public:
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(const std::vector<std::string>& arguments) override;
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;

private:
    int32_t frames_ = 0;
};

class Command_WaitKey : public CommandBase {
public:
    void SetArguments(const std::vector<std::string>&) override {}
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

// No argument: no name, and the name plate hides.
class Command_Name : public CommandBase {
public:
    void SetArguments(const std::vector<std::string>& arguments) override;
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;

private:
    std::string name_;
};

// slot, [file]: no file fades the slot out. A slot outside 0..3 is ignored
// with a line on standard error.
class Command_Picture : public CommandBase {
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
class Command_Active : public CommandBase {
public:
    void SetArguments(const std::vector<std::string>& arguments) override;
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;

private:
    unsigned slots_ = 0;
};

// The text of one message line; no argument empties it.
class Command_Line : public CommandBase {
public:
    void SetArguments(const std::vector<std::string>& arguments) override;

protected:
    std::string text_;
};

class Command_Line1 : public Command_Line {
public:
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

class Command_Line2 : public Command_Line {
public:
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;
};

class Command_SE : public CommandBase {
public:
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(const std::vector<std::string>& arguments) override;
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;

private:
    NameId key_;
};

class Command_BGM : public CommandBase {
public:
    uint32_t GetArgumentCount() const override { return 1; }
    void SetArguments(const std::vector<std::string>& arguments) override;
    void Execute(TalkEventHost& host, TalkEventInterpreter& interpreter) override;

private:
    NameId key_;
};

// Moves the stage's frame counter (0..INT32_MAX - 1); the timeline goes on
// from there without restarting its list.
class Command_Goto : public CommandBase {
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
