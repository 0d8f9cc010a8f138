/*
 * Prepares a headless kit for widget tests. SetUp writes a sound-effect table and a silent wave
 * file for each of four effect keys into the temporary folder, starts sound with its error output
 * swallowed, resets input and binds the default keys, then clears the call log. Poll fakes one
 * frame of key state, Calls filters the log, and Sounds reads the log and then clears it.
 */
#include "display/widget_fixture.h"

#include <algorithm>
#include <map>

#include "support/png_writer.h"
#include "support/wav_bytes.h"

namespace {

const char* const kEffectKeys[] = {"SYSTEM_CURSOR_MOVE", "SYSTEM_CURSOR_OK", "SYSTEM_CURSOR_CANCEL",
                                   "PLAYER_OVERHEAT"};

}  // namespace

void WidgetTest::SetUp() {
    HeadlessTest::SetUp();
    std::string table;
    for (const char* key : kEffectKeys) {
        table += std::string(key) + "\t" + key + ".wav\n";
        dir.Write(std::string("data/se/") + key + ".wav", WavBytes({0, 0}, 1, 44100));
    }
    dir.Write("data/se/se.tsv", table);
    dir.Write("bgm/bgm.tsv", "");
    testing::internal::CaptureStderr();
    InitSound();
    testing::internal::GetCapturedStderr();
    ResetInput();
    SetDefaultKeyConfig();
    kit().calls.clear();
}

void WidgetTest::TearDown() {
    ResetInput();
    HeadlessTest::TearDown();
}

void WidgetTest::Poll(std::initializer_list<int> buttons) {
    // Every one of the 256 key slots is zeroed first, so a button from the previous poll does not
    // stay down.
    std::fill_n(kit().keys, 256, 0);
    for (int b : buttons) kit().keys[GetButtonKeyCode(b)] = 1;
    UpdateInput();
}

std::vector<std::string> WidgetTest::Sounds() {
    UpdateSound();
    std::vector<std::string> out;
    for (const auto& c : kit().calls) {
        if (c.op != "PlaySound") continue;
        const auto it = kit().sounds().find(static_cast<int>(c.args[0]));
        if (it == kit().sounds().end()) continue;
        const std::string& path = it->second.path;
        const size_t slash = path.rfind('/');
        // Cuts the folder and the four-character extension: for "data/se/SYSTEM_CURSOR_OK.wav" the
        // slash is at 7 and the size is 28, so 28 - 7 - 5 = 16 characters give "SYSTEM_CURSOR_OK".
        out.push_back(path.substr(slash + 1, path.size() - slash - 5));
    }
    kit().calls.clear();
    return out;
}

std::vector<kit::headless::Call> WidgetTest::Calls(const std::string& op) {
    std::vector<kit::headless::Call> out;
    for (const auto& c : kit().calls) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

void WidgetTest::WriteImage(const std::string& path, int w, int h) { dir.Write(path, MakePng(w, h)); }
