/*
 * Parses and runs the talk commands. Each command parses its cells once in SetArguments, where
 * number cells go through ReadInteger and a malformed one throws std::invalid_argument. Execute
 * then hands the stored values to the TalkEventHost or to the interpreter. Base classes for the
 * shared argument shapes (frame count, text, sound key) fill protected fields that the keyword
 * classes read in Execute. The ranges are checked at different times: PICTURE checks its slot when
 * run, ACTIVE drops bad slots while parsing, and GOTO throws while parsing or when constructed.
 */
#include "script/talk_event_commands.h"

#include <algorithm>
#include <stdexcept>

#include "core/number_cell.h"
#include "core/sound.h"
#include "kit/kit.h"
#include "script/talk_event_host.h"

namespace TalkEvent {

namespace {

// Speaker slots are 0..3; ACTIVE's mask uses the low four bits.
constexpr int kSlotCount = 4;

}  // namespace

int32_t ReadInteger(const std::string& text, const char* keyword) {
    // A script's text may carry the blanks that the file reader drops.
    const size_t start = std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size());
    int32_t value = 0;
    const std::errc error = ReadLeadingNumber(std::string_view(text).substr(start), value);
    // Out of range is tested first, so "99999999999" gets the range message rather than "not a
    // whole number".
    if (error == std::errc::result_out_of_range) {
        throw std::invalid_argument(std::string(keyword) + ": the number \"" + text + "\" is out of range");
    }
    if (error != std::errc()) {
        throw std::invalid_argument(std::string(keyword) + ": \"" + text + "\" is not a whole number");
    }
    return value;
}

void FramesCommand::SetArguments(const std::vector<std::string>& arguments) {
    // Only the first cell is read; GetArgumentCount asks for one.
    frames_ = ReadInteger(arguments[0], keyword_);
}

void TextCommand::SetArguments(const std::vector<std::string>& arguments) {
    // TextCommand needs no argument, so a missing cell has to be handled here.
    text_ = arguments.empty() ? std::string() : arguments[0];
}

void KeyCommand::SetArguments(const std::vector<std::string>& arguments) {
    name_ = arguments[0];
    // The text is kept beside its key so SayMissingNames can report the name as written.
    key_ = NameId(std::string_view(name_));
}

void Command_Open::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.ShowMessageWindow(true); }

void Command_Close::Execute(TalkEventHost& host, TalkEventInterpreter&) {
    host.ShowMessageWindow(false);
    host.SetMessageLine(0, "");
    // Both lines are emptied, so the next open starts blank; the speaker name is left as it was.
    host.SetMessageLine(1, "");
}

void Command_Autoskip::Execute(TalkEventHost&, TalkEventInterpreter& interpreter) {
    interpreter.SetAutoskip(frames_);
}

void Command_Wait::Execute(TalkEventHost&, TalkEventInterpreter& interpreter) { interpreter.Wait(frames_); }

void Command_WaitKey::Execute(TalkEventHost&, TalkEventInterpreter& interpreter) { interpreter.WaitKey(); }

void Command_Name::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.SetSpeakerName(text_); }

void Command_Picture::SetArguments(const std::vector<std::string>& arguments) {
    slot_ = ReadInteger(arguments[0], "PICTURE");
    // Without a second cell file_ stays empty, which the header says fades the slot out.
    if (arguments.size() > 1) file_ = arguments[1];
}

void Command_Picture::Execute(TalkEventHost& host, TalkEventInterpreter&) {
    // The slot is checked when run, not at load: "PICTURE,4,a.png" loads and then only logs "no
    // picture slot 4".
    if (slot_ < 0 || slot_ >= kSlotCount) {
        kit::Log("PICTURE: no picture slot " + std::to_string(slot_) + " (0 to 3); ignored");
        return;
    }
    host.SetSpeakerPicture(slot_, file_);
}

void Command_Active::SetArguments(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        const int32_t slot = ReadInteger(argument, "ACTIVE");
        // One bit per slot: "ACTIVE,0,2,7" gives 0b101 = 5, and 7 is dropped. The range test also
        // keeps the shift below the width of unsigned.
        if (slot >= 0 && slot < kSlotCount) slots_ |= 1u << slot;
    }
}

void Command_Active::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.SetActiveSpeakers(slots_); }

void Command_Line1::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.SetMessageLine(0, text_); }

void Command_Line2::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.SetMessageLine(1, text_); }

void Command_SE::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.PlaySE(key_); }

void Command_SE::SayMissingNames(const PlaceFunction& place) const { CheckSEName(name_, place); }

void Command_BGM::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.PlayBGM(key_); }

void Command_BGM::SayMissingNames(const PlaceFunction& place) const { CheckBGMName(name_, place); }

// A Goto built in code passes the same range check as one read from a file.
Command_Goto::Command_Goto(int32_t frame) : frame_(CheckFrame(frame)) {}

int32_t Command_Goto::CheckFrame(int32_t frame) {
    // The target stops at INT32_MAX - 1, so the frame after it still fits a signed 32-bit counter.
    if (frame < 0 || frame > kMaxFrame) {
        throw std::invalid_argument("GOTO: " + std::to_string(frame) + " is not a stage frame (0 to " +
                                    std::to_string(kMaxFrame) + ")");
    }
    return frame;
}

void Command_Goto::SetArguments(const std::vector<std::string>& arguments) {
    frame_ = CheckFrame(ReadInteger(arguments[0], "GOTO"));
}

// Only the stage counter moves here; the talk itself goes on.
void Command_Goto::Execute(TalkEventHost& host, TalkEventInterpreter&) { host.GotoStageFrame(frame_); }

}  // namespace TalkEvent
