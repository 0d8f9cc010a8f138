/*
 * Builds a talk's command list from an event file or from script calls, then steps through it once
 * per update. One static table maps each keyword to a factory. MakeCommand builds a command,
 * checks its argument count and hands it the arguments; the file reader and PushCommand append
 * what it returns. Step runs commands while the timer has expired, and a command can stop that run
 * by calling Wait or WaitKey, which rearm the timer. Update runs Step only while running_ is set
 * and clears running_ once the list is finished.
 */
#include "script/talk_event_interpreter.h"

#include <algorithm>

#include "core/data_error.h"
#include "core/file_reader.h"
#include "core/input.h"
#include "core/line_reader.h"
#include "core/number_cell.h"
#include "kit/kit.h"
#include "script/talk_event_commands.h"

namespace {

constexpr char kEventDirectory[] = "data/event/";

template <class T>
TalkEventInterpreter::Factory Make() {
    // The factory calls this lambda for each row, so every line gets a fresh command object of its
    // own.
    return [] { return std::make_shared<T>(); };
}

}  // namespace

const TalkEventInterpreter::TalkCommandFactoryMap& TalkEventInterpreter::CommandFactories() {
    using namespace TalkEvent;
    // As a function-local static, the table is built once on the first call and shared by every
    // interpreter.
    static const TalkCommandFactoryMap map = {
        {NameId("OPEN"), Make<Command_Open>()},         {NameId("CLOSE"), Make<Command_Close>()},
        {NameId("AUTOSKIP"), Make<Command_Autoskip>()}, {NameId("WAIT"), Make<Command_Wait>()},
        {NameId("WAITKEY"), Make<Command_WaitKey>()},   {NameId("NAME"), Make<Command_Name>()},
        {NameId("PICTURE"), Make<Command_Picture>()},   {NameId("ACTIVE"), Make<Command_Active>()},
        {NameId("LINE1"), Make<Command_Line1>()},       {NameId("LINE2"), Make<Command_Line2>()},
        {NameId("SE"), Make<Command_SE>()},             {NameId("BGM"), Make<Command_BGM>()},
        {NameId("GOTO"), Make<Command_Goto>()},
    };
    return map;
}

// Calling CommandFactories here builds the table up front, not when the first file line is read.
TalkEventInterpreter::TalkEventInterpreter(TalkEventHost& host) : host_(host) { CommandFactories(); }

void TalkEventInterpreter::Reset() {
    commands_.clear();
    finished_ = false;
    keyWait_ = false;
    next_ = 0;
    SetTimer(0);
    // -1 means no autoskip, because WaitKey uses autoskip_ only when it is above zero.
    autoskip_ = -1;
}

void TalkEventInterpreter::Load(const std::string& name) {
    Reset();
    try {
        // For example, the name intro reads data/event/intro.csv.
        ReadEventFile(kEventDirectory + name + ".csv");
    } catch (const DataError& error) {
        // Only a malformed number throws and ends the program here; a missing file just logs a
        // line and returns.
        FatalDataError(error);
    }
}

void TalkEventInterpreter::ReadEventFile(const std::string& path) {
    FileReader file(path);
    if (!file.IsOpen()) {
        kit::Log("talk event file " + path + " is missing; the talk ends at once");
        return;
    }
    Kel::ForEachRow<Kel::CSVLineReader>(file, [this, &file](std::vector<std::string>& cells) {
        // The keyword is copied first because the erase below shifts the cells.
        const std::string name = cells[0];
        const NameId keyword{std::string_view(name)};
        // Removing the keyword cell puts arg0 at index 0, which is the layout SetArguments reads.
        cells.erase(cells.begin());
        if (Command command = MakeCommand(keyword, cells)) {
            // The place lambda is evaluated only when a missing name is reported, and gives text
            // like path:12.
            command->SayMissingNames([&file] { return file.Path() + ":" + std::to_string(file.LineNumber()); });
            commands_.push_back(std::move(command));
        } else {
            // The last flag tells the warning whether the keyword is known, so it can tell too few
            // arguments apart from an unknown keyword.
            Kel::WarnRowLeftOut(file, name, CommandFactories().count(keyword) != 0);
        }
    });
}

TalkEventInterpreter::Command TalkEventInterpreter::MakeCommand(NameId keyword,
                                                                const std::vector<std::string>& arguments) {
    const auto& factories = CommandFactories();
    const auto it = factories.find(keyword);
    if (it == factories.end()) return nullptr;
    Command command = it->second();
    // The command has to exist before this check because its own GetArgumentCount gives the
    // minimum; any extra cells are passed on as well.
    if (arguments.size() < command->GetArgumentCount()) return nullptr;
    command->SetArguments(arguments);
    return command;
}

void TalkEventInterpreter::PushCommand(const std::string& keyword, const std::vector<std::string>& arguments,
                                       const PlaceFunction& place) {
    if (keyword.empty()) return;
    const NumberCellPlace cells(place);
    if (Command command = MakeCommand(NameId(std::string_view(keyword)), arguments)) {
        command->SayMissingNames(place);
        commands_.push_back(std::move(command));
    }
}

void TalkEventInterpreter::AddGoto(int32_t frame) { commands_.push_back(std::make_shared<TalkEvent::Command_Goto>(frame)); }

void TalkEventInterpreter::Update() {
    if (!running_) return;
    Step();
    // running_ clears in the same update that ran the last command, even when that command only
    // set a wait.
    running_ = !finished_;
}

void TalkEventInterpreter::Step() {
    if (finished_) return;
    // An empty talk (a missing file, a script that pushed nothing) would keep
    // the hit tests off for the rest of the stage: it ends at once.
    if (commands_.empty()) {
        finished_ = true;
        return;
    }
    if (!keyWait_) {
        // The loop stops when a command sets a positive Wait or a WaitKey, or when the list runs
        // out.
        while (timer_.IsExpired() && !finished_) {
            // Held here in case the command changes the list.
            const Command command = commands_[next_++];
            // finished_ is set before Execute, so the last command runs exactly once; with 3
            // commands, running index 2 makes next_ 3 and sets finished_.
            if (next_ >= commands_.size()) finished_ = true;
            command->Execute(host_, *this);
        }
    } else if (IsButtonPressed(kButtonOk) || IsButtonDown(kButtonSkip) || timer_.IsExpired()) {
        keyWait_ = false;
        // This branch runs no command, so the zeroed timer lets the next command run in the
        // following update.
        SetTimer(0);
    }
    timer_.Tick();
}

// A negative count is clamped to 0, which means no wait.
void TalkEventInterpreter::Wait(int32_t frames) { SetTimer(std::max(frames, 0)); }

void TalkEventInterpreter::WaitKey() {
    keyWait_ = true;
    // For example, after AUTOSKIP 90 the key wait ends by itself after 90 frames; with autoskip_
    // at -1 or 0 it lasts kKeyWaitLimit.
    SetTimer(autoskip_ > 0 ? autoskip_ : kKeyWaitLimit);
}

void TalkEventInterpreter::SetTimer(int32_t frames) {
    timer_.SetMax(frames);
    timer_.Reset();
}
