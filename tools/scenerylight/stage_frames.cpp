/*
 * Turns a stage timeline CSV into the stage frame seen on each update. The first pass keeps the
 * latest waiting call with its length and go-on frame, pins it to the next GOTO one frame back,
 * and notes the first CLEAR. The second pass walks frames 0 to the clear, repeating each held
 * frame for its wait and then jumping on.
 */
#include "scenerylight/stage_frames.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

struct Wait {
    // -1 means no waiting call is pending.
    int32_t goOnAt = -1;
    int length = 0;
};

// This is a plain comma split with no quoting; getline drops a trailing empty field, so "a,b,"
// gives two fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

int32_t Number(const std::string& text, const std::string& where) {
    try {
        size_t used = 0;
        const long value = std::stol(text, &used);
        // Only text that is used up whole counts as a number: "12x" throws with the file and line.
        if (used == text.size()) return static_cast<int32_t>(value);
    } catch (const std::exception&) {
    }
    throw std::runtime_error(where + ": \"" + text + "\" is not a frame number");
}

}  // namespace

std::vector<int32_t> StageFrames(const std::string& timelinePath, const StageWaits& waits) {
    std::ifstream in(timelinePath);
    if (!in) throw std::runtime_error("cannot read " + timelinePath);

    // The wait that each holding GOTO stands for, by its frame, and the clear.
    std::map<int32_t, Wait> holds;
    Wait pending;  // the latest waiting call, until its GOTO
    int32_t clear = -1;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines and lines starting with '/' are skipped; a CR is stripped first so CRLF
        // files read the same.
        if (line.empty() || line[0] == '/') continue;
        const std::string where = timelinePath + ":" + std::to_string(lineNumber);
        const std::vector<std::string> f = Fields(line);
        if (f.size() < 2) continue;
        const int32_t frame = Number(f[0], where);
        if (f[1] == "CALL" && f.size() >= 4) {
            const std::string& call = f[2];
            const int length = call == "EventTalk" ? waits.talk
                               : call == "WatchGuard" ? waits.guard
                               : call == "WatchBoss"  ? waits.boss
                                                      : -1;
            if (length >= 0) pending = Wait{Number(f.back(), where), length};
        } else if (f[1] == "GOTO" && f.size() >= 3 && Number(f[2], where) == frame - 1) {
            // This also rejects a GOTO with no pending call, whose goOnAt of -1 is never later for
            // frames of 0 or more; pending is reset so each call feeds only one GOTO.
            if (pending.goOnAt <= frame) throw std::runtime_error(where + ": a wait with no later frame to go on at");
            holds[frame] = pending;
            pending = Wait{};
        } else if (f[1] == "CLEAR" && clear < 0) {
            clear = frame;
        }
    }
    if (clear < 0) throw std::runtime_error(timelinePath + ": no CLEAR line");

    std::vector<int32_t> frames;
    for (int32_t t = 0; t <= clear; ++t) {
        frames.push_back(t);
        const auto hold = holds.find(t);
        if (hold == holds.end()) continue;
        frames.insert(frames.end(), hold->second.length, t);
        // For example, a hold at 100 lasting 900 updates and going on at 140 gives 100, then 900
        // more 100s, then 140, and the loop continues at 141.
        t = hold->second.goOnAt;  // the loop's step makes it the frame after
        frames.push_back(t);
    }
    return frames;
}
