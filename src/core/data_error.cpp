#include "core/data_error.h"

#include <cstdlib>

#include "core/script_watchdog.h"
#include "kit/kit.h"

namespace {

std::string Describe(const std::string& file, int line, const std::string& message) {
    // Piece by piece: GCC 12 wrongly warns (-Wrestrict) about a literal + a temporary string.
    std::string text = file;
    if (line > 0) text.append(":").append(std::to_string(line));
    return text.append(": ").append(message);
}

}  // namespace

DataError::DataError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(Describe(file, line, message)), file_(file), line_(line), message_(message) {}

DataError OutOfMemoryDataError(const std::string& file, int line) {
    return DataError(file, line, "not enough memory to read the file this far");
}

void FatalDataError(const DataError& error) {
    // A script call may have reached the file (a timeline's talk); the box
    // waits for the player, and the game ends after it.
    ScriptWatchdogPause pause;
    // The play back end echoes its message boxes on standard error.
    if (kit::IsInitialised()) {
        kit::ShowMessage(error.what(), kDataErrorCaption, kit::AfterBox::kEndWithFailure);
    } else {
        kit::Log(std::string("orvenna: ") + error.what());
    }
    kit::End();
    std::exit(1);
}
