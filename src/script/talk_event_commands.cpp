#include "script/talk_event_commands.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "kit/kit.h"
#include "script/talk_event_host.h"

namespace TalkEvent {

namespace {

constexpr int kSlotCount = 4;

const std::string& ArgumentOrEmpty(const std::vector<std::string>& arguments) {
    static const std::string kEmpty;
    return arguments.empty() ? kEmpty : arguments[0];
}

}  // namespace

int32_t ReadInteger(const std::string& text, const char* keyword) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
    if (last - first > 1 && *first == '+' && std::isdigit(static_cast<unsigned char>(first[1]))) ++first;
    int32_t value = 0;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        throw std::invalid_argument(std::string(keyword) + ": the number \"" + text + "\" is out of range");
    }
    if (error != std::errc()) {
        throw std::invalid_argument(std::string(keyword) + ": \"" + text + "\" is not a whole number");
    }
    return value;
}

void Command_Open::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.ShowMessageWindow(true); }

void Command_Close::Execute(TalkEventHost& host, TalkEventInterpreter&) {
    host.ShowMessageWindow(false);
    host.SetMessageLine(0, "");
    host.SetMessageLine(1, "");
}

void Command_Autoskip::SetArguments(const std::vector<std::string>& arguments) {
    frames_ = ReadInteger(arguments[0], "AUTOSKIP");
}

void Command_Autoskip::Execute(TalkEventHost&, TalkEventInterpreter& interpreter) {
    interpreter.SetAutoskip(frames_);
}

void Command_Wait::SetArguments(const std::vector<std::string>& arguments) {
    frames_ = ReadInteger(arguments[0], "WAIT");
}

void Command_Wait::Execute(TalkEventHost&, TalkEventInterpreter& interpreter) { interpreter.Wait(frames_); }

void Command_WaitKey::Execute(TalkEventHost&, TalkEventInterpreter& interpreter) { interpreter.WaitKey(); }

void Command_Name::SetArguments(const std::vector<std::string>& arguments) { name_ = ArgumentOrEmpty(arguments); }

void Command_Name::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.SetSpeakerName(name_); }

void Command_Picture::SetArguments(const std::vector<std::string>& arguments) {
    slot_ = ReadInteger(arguments[0], "PICTURE");
    if (arguments.size() > 1) file_ = arguments[1];
}

void Command_Picture::Execute(TalkEventHost& host, TalkEventInterpreter&) {
    if (slot_ < 0 || slot_ >= kSlotCount) {
        kit::Log("PICTURE: no picture slot " + std::to_string(slot_) + " (0 to 3); ignored");
        return;
    }
    host.SetSpeakerPicture(slot_, file_);
}

void Command_Active::SetArguments(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        const int32_t slot = ReadInteger(argument, "ACTIVE");
        if (slot >= 0 && slot < kSlotCount) slots_ |= 1u << slot;
    }
}

void Command_Active::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.SetActiveSpeakers(slots_); }

void Command_Line::SetArguments(const std::vector<std::string>& arguments) { text_ = ArgumentOrEmpty(arguments); }

void Command_Line1::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.SetMessageLine(0, text_); }

void Command_Line2::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.SetMessageLine(1, text_); }

void Command_SE::SetArguments(const std::vector<std::string>& arguments) { key_ = NameId(std::string_view(arguments[0])); }

void Command_SE::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.PlaySE(key_); }

void Command_BGM::SetArguments(const std::vector<std::string>& arguments) {
    key_ = NameId(std::string_view(arguments[0]));
}

void Command_BGM::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.PlayBGM(key_); }

Command_Goto::Command_Goto(int32_t frame) : frame_(CheckFrame(frame)) {}

int32_t Command_Goto::CheckFrame(int32_t frame) {
    if (frame < 0 || frame > kMaxFrame) {
        throw std::invalid_argument("GOTO: " + std::to_string(frame) + " is not a stage frame (0 to " +
                                    std::to_string(kMaxFrame) + ")");
    }
    return frame;
}

void Command_Goto::SetArguments(const std::vector<std::string>& arguments) {
    frame_ = CheckFrame(ReadInteger(arguments[0], "GOTO"));
}

void Command_Goto::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.GotoStageFrame(frame_); }

}  // namespace TalkEvent
