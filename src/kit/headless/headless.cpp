/*
 * Implements a back end that draws and plays nothing and records each call it gets. Every call
 * goes into calls as a Call with its op name, numeric arguments and text. Each call is also
 * stamped with the draw area, blend mode and brightness held in state_. logCalls and logDraws
 * decide what is kept. Public fields such as failInit, closeAfterPumps, answers, keys and the
 * onPump and onBox hooks set how it answers. Images, fonts and sounds live in handle maps with
 * handles from NextHandle. Install creates the back end, hands it to InstallBackend and returns a
 * reference for further setup.
 */
#include "kit/headless/headless.h"

#include <algorithm>

#include "kit/camera.h"
#include "kit/image_decode.h"

namespace kit::headless {
namespace {

// Counts code points by skipping continuation bytes: "héllo" is 6 bytes and 5 characters.
int Utf8Length(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// What draws or changes how the next draws look, as opposed to loading,
// sound, input and the window.
bool IsDrawing(const std::string& op) {
    static const char* const kDrawState[] = {"ClearScreen",        "Flip",
                                             "SetDrawArea",        "SetBlendMode",
                                             "SetDrawBright",      "SetPerspective",
                                             "SetCameraPosTarget", "SetCameraScreenCenter",
                                             "SetViewMatrix",      "SetTextureAddress",
                                             "SetLighting",        "DebugPrint"};
    // rfind at position 0 is a prefix test, so every "Draw..." op counts, DrawText included.
    return op.rfind("Draw", 0) == 0 ||
           std::find(std::begin(kDrawState), std::end(kDrawState), op) != std::end(kDrawState);
}

}  // namespace

HeadlessBackend& Install() {
    auto backend = std::make_unique<HeadlessBackend>();
    // The reference is taken before the move, since backend is empty afterwards.
    HeadlessBackend& ref = *backend;
    InstallBackend(std::move(backend));
    return ref;
}

Call& HeadlessBackend::Log(const std::string& op, std::vector<double> args, std::string text) {
    static Call discarded;
    // A filtered call returns a static dummy, reset each time, so a caller such as DrawIndexed3D
    // can fill in the result either way.
    if (!logCalls || (!logDraws && IsDrawing(op))) return discarded = Call{};
    // Starting from state_ stamps the call with the draw area, blend and brightness in force.
    Call call = state_;
    call.op = op;
    call.args = std::move(args);
    call.text = std::move(text);
    calls.push_back(std::move(call));
    // The reference points into calls and is invalidated by the next push_back.
    return calls.back();
}

int HeadlessBackend::Count(const std::string& op) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.op == op; }));
}

std::vector<std::string> HeadlessBackend::Ops(const std::vector<std::string>& only) const {
    std::vector<std::string> ops;
    for (const Call& c : calls)
        if (only.empty() || std::find(only.begin(), only.end(), c.op) != only.end()) ops.push_back(c.op);
    return ops;
}

// ---------------------------------------------------------------- window --

int HeadlessBackend::Init(const ScreenConfig& config) {
    // Logged before failInit is checked, so a refused Init still shows up.
    Log("Init", {config.windowed ? 1.0 : 0.0}, config.title);
    if (failInit) return -1;
    config_ = config;
    running_ = true;
    // Each Init resets the draw state and the view to their defaults.
    state_ = Call{};
    view_ = DefaultViewMatrix();
    return 0;
}

void HeadlessBackend::End() {
    Log("End");
    // DeleteAllImages logs nothing, but DeleteAllSounds logs its own entry after End.
    DeleteAllImages();
    DeleteAllSounds();
    fonts_.clear();
    running_ = false;
}

bool HeadlessBackend::PumpMessages() {
    ++pumps;
    Log("ProcessMessages", {static_cast<double>(pumps)});
    if (onPump) onPump(pumps);
    // A negative closeAfterPumps never asks to close; with 3, the third pump and every later one
    // return true.
    return closeAfterPumps >= 0 && pumps >= closeAfterPumps;
}

void HeadlessBackend::ClearScreen() { Log("ClearScreen"); }
// Carries the debug text gathered since the last DebugClear, so each frame's entry shows it.
void HeadlessBackend::Flip() { Log("Flip", {}, debugText_); }

void HeadlessBackend::SetDrawArea(const Rect& area) {
    // The state changes before Log, so this call's own entry already shows the new area; the same
    // holds for blend mode and brightness.
    state_.area = area;
    Log("SetDrawArea", {double(area.x1), double(area.y1), double(area.x2), double(area.y2)});
}

int HeadlessBackend::SaveScreenPng(const Rect& area, const std::string& path) {
    Log("SaveScreen", {double(area.x1), double(area.y1), double(area.x2), double(area.y2)}, path);
    lastSavedScreen = path;
    return 0;
}

void HeadlessBackend::PrepareDrawing() { Log("PrepareDrawing"); }

void HeadlessBackend::SleepMs(uint32_t ms) {
    Log("Sleep", {double(ms)});
    // The clock moves only when sleepAdvancesClock is set, by exactly the time asked for.
    if (sleepAdvancesClock) nowMs += ms;
}

BoxAnswer HeadlessBackend::ShowBox(const MessageBox& box) {
    boxes.push_back(box);
    Log("ShowBox", {}, box.text);
    if (onBox) onBox(box);
    // A box with one button answers with it and leaves the queue alone. Other boxes take queued
    // answers in order, or None when the queue is empty.
    if (box.buttons.size() == 1) return box.buttons[0].answer;
    if (answers.empty()) return BoxAnswer::None;
    BoxAnswer a = answers.front();
    answers.pop_front();
    return a;
}

// ---------------------------------------------------------------- images --

int HeadlessBackend::LoadImage(const std::string& path) {
    DecodedImage decoded;
    // The file is really decoded, so GetImageSize reports true sizes; a failure is logged with -1.
    if (!DecodeImageFile(path, decoded)) {
        Log("LoadImage", {-1}, path);
        return -1;
    }
    int h = NextHandle();
    images_[h] = Image{decoded.w, decoded.h, path};
    Log("LoadImage", {double(h)}, path);
    return h;
}

int HeadlessBackend::DeriveImage(int x, int y, int w, int h, int src) {
    auto it = images_.find(src);
    if (it == images_.end() || w <= 0 || h <= 0) return -1;
    // A cut reaching past the sheet is clamped to it.
    int x1 = std::clamp(x, 0, it->second.w), y1 = std::clamp(y, 0, it->second.h);
    int x2 = static_cast<int>(std::clamp<int64_t>(int64_t{x} + w, 0, it->second.w));
    int y2 = static_cast<int>(std::clamp<int64_t>(int64_t{y} + h, 0, it->second.h));
    // A cut lying wholly outside the sheet gives -1.
    if (x2 <= x1 || y2 <= y1) return -1;
    int handle = NextHandle();
    // The derived image keeps its source's path and is not logged.
    images_[handle] = Image{x2 - x1, y2 - y1, it->second.path};
    return handle;
}

int HeadlessBackend::GetImageSize(int handle, int* w, int* h) {
    auto it = images_.find(handle);
    if (it == images_.end()) return -1;
    *w = it->second.w;
    *h = it->second.h;
    return 0;
}

int HeadlessBackend::DeleteImage(int handle) {
    Log("DeleteImage", {double(handle)});
    // erase returns the number removed, so an unknown handle gives -1.
    return images_.erase(handle) ? 0 : -1;
}

// Unlike DeleteImage, this is not logged.
void HeadlessBackend::DeleteAllImages() { images_.clear(); }

// ------------------------------------------------------------ 2D drawing --

void HeadlessBackend::SetBlendMode(int mode, int value) {
    state_.blendMode = mode;
    state_.blendValue = value;
    Log("SetBlendMode", {double(mode), double(value)});
}

void HeadlessBackend::SetDrawBright(int r, int g, int b) {
    state_.bright[0] = r;
    state_.bright[1] = g;
    state_.bright[2] = b;
    Log("SetDrawBright", {double(r), double(g), double(b)});
}

void HeadlessBackend::DrawRotated(double x, double y, double cx, double cy, double zoom, double angle, int handle,
                                  bool trans, bool turn) {
    Log("DrawRotated", {x, y, cx, cy, zoom, angle, double(handle), double(trans), double(turn)});
}

void HeadlessBackend::DrawImage(int x, int y, int handle, bool trans) {
    Log("DrawImage", {double(x), double(y), double(handle), double(trans)});
}

void HeadlessBackend::DrawStretched(int x1, int y1, int x2, int y2, int handle, bool trans) {
    Log("DrawStretched", {double(x1), double(y1), double(x2), double(y2), double(handle), double(trans)});
}

void HeadlessBackend::DrawRect(int x, int y, int sx, int sy, int sw, int sh, int handle, bool trans, bool turn) {
    Log("DrawRect", {double(x), double(y), double(sx), double(sy), double(sw), double(sh), double(handle),
                     double(trans), double(turn)});
}

void HeadlessBackend::DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle,
                               bool trans) {
    Log("DrawQuad", {double(x1), double(y1), double(x2), double(y2), double(x3), double(y3), double(x4),
                     double(y4), double(handle), double(trans)});
}

void HeadlessBackend::DrawCircleGauge(int x, int y, double percent, int handle) {
    Log("DrawCircleGauge", {double(x), double(y), percent, double(handle)});
}

void HeadlessBackend::DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool fill) {
    Log("DrawBox", {double(x1), double(y1), double(x2), double(y2), double(color), double(fill)});
}

void HeadlessBackend::DrawCircle(int x, int y, int r, uint32_t color, bool fill) {
    Log("DrawCircle", {double(x), double(y), double(r), double(color), double(fill)});
}

void HeadlessBackend::DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness) {
    Log("DrawLine", {double(x1), double(y1), double(x2), double(y2), double(color), double(thickness)});
}

// ------------------------------------------------------------ 3D drawing --

void HeadlessBackend::DrawIndexed3D(const Vertex3D* vertices, int vertexCount, const uint16_t* indices,
                                    int triangleCount, int handle, bool trans) {
    // The arrays are copied into the entry, three indices per triangle, so the record survives the
    // caller's buffers.
    Call& call = Log("DrawIndexed3D", {double(vertexCount), double(triangleCount), double(handle), double(trans)});
    call.vertices.assign(vertices, vertices + vertexCount);
    call.indices.assign(indices, indices + 3 * static_cast<size_t>(triangleCount));
}

void HeadlessBackend::SetPerspective(float fovRadians) { Log("SetPerspective", {fovRadians}); }

void HeadlessBackend::SetCameraPosTarget(Vec3 position, Vec3 target) {
    // Only the view is tracked; perspective and screen centre are merely logged.
    view_ = LookAtLH(position, target, {0, 1, 0});
    Log("SetCameraPosTarget", {position.x, position.y, position.z, target.x, target.y, target.z});
}

void HeadlessBackend::SetCameraScreenCenter(float x, float y) { Log("SetCameraScreenCenter", {x, y}); }

void HeadlessBackend::SetViewMatrix(const Matrix& view) {
    view_ = view;
    Log("SetViewMatrix");
}

void HeadlessBackend::SetTextureAddress(int mode) { Log("SetTextureAddress", {double(mode)}); }
void HeadlessBackend::SetLighting(bool on) { Log("SetLighting", {double(on)}); }

// ------------------------------------------------------------------ text --

int HeadlessBackend::CreateFont(const std::string& face, int size, int thickness, int type, bool edge,
                                bool italic) {
    int handle = NextHandle();
    // A size of 0 or less takes the default size, which TextWidth then uses.
    fonts_[handle] = Font{face, size > 0 ? size : kDefaultFontSize};
    Log("CreateFont", {double(handle), double(size), double(thickness), double(type), double(edge), double(italic)},
        face);
    return handle;
}

int HeadlessBackend::DeleteFont(int handle) {
    Log("DeleteFont", {double(handle)});
    return fonts_.erase(handle) ? 0 : -1;
}

int HeadlessBackend::LoadFontFile(const std::string& path) {
    // A font file counts as loaded when it exists and is not empty, through the archive layer too;
    // nothing is parsed.
    const bool ok = FileSize(path) > 0;
    Log("LoadFontFile", {ok ? 0.0 : -1.0}, path);
    return ok ? 0 : -1;
}

void HeadlessBackend::DrawText(int x, int y, const std::string& text, uint32_t color, int font) {
    Log("DrawText", {double(x), double(y), double(color), double(font)}, text);
}

// A 16-pixel font measures "abc" as 3 * 8 = 24. Odd sizes round down, so 15 gives 7 per character.
// Font 0 uses the default size, and an unknown font measures 0.
int HeadlessBackend::TextWidth(const std::string& text, int font) {
    // Fixed metrics: every character is half the font size wide.
    int size = kDefaultFontSize;
    if (font != 0) {
        auto it = fonts_.find(font);
        if (it == fonts_.end()) return 0;
        size = it->second.size;
    }
    return Utf8Length(text) * (size / 2);
}

void HeadlessBackend::DebugPrint(const std::string& text) {
    // Text accumulates until DebugClear, and Flip logs the whole of it.
    debugText_ += text;
    Log("DebugPrint", {}, text);
}

// Not logged.
void HeadlessBackend::DebugClear() { debugText_.clear(); }

// ----------------------------------------------------------------- input --

void HeadlessBackend::GetKeyStates(uint8_t states[256]) { std::copy_n(keys, 256, states); }

// Names are synthetic: key 30 is "KEY30".
std::string HeadlessBackend::KeyName(int keyNumber) { return "KEY" + std::to_string(keyNumber); }

// ----------------------------------------------------------------- sound --

void HeadlessBackend::SetSoundCreateType(int type) { Log("SetSoundCreateType", {double(type)}); }

int HeadlessBackend::LoadSound(const std::string& path) {
    // The same existence test as LoadFontFile: a missing or empty file fails and is logged with
    // -1.
    if (FileSize(path) <= 0) {
        Log("LoadSound", {-1}, path);
        return -1;
    }
    int handle = NextHandle();
    sounds_[handle] = Sound{path};
    Log("LoadSound", {double(handle)}, path);
    return handle;
}

int HeadlessBackend::PlaySound(int handle, int playType, bool fromStart) {
    // Logged before the lookup, so calls with unknown handles still appear.
    Log("PlaySound", {double(handle), double(playType), double(fromStart)});
    auto it = sounds_.find(handle);
    if (it == sounds_.end()) return -1;
    // Stays playing until StopSound; nothing ends a sound here on its own.
    it->second.playing = true;
    it->second.playType = playType;
    return 0;
}

int HeadlessBackend::StopSound(int handle) {
    Log("StopSound", {double(handle)});
    auto it = sounds_.find(handle);
    if (it == sounds_.end()) return -1;
    it->second.playing = false;
    return 0;
}

int HeadlessBackend::IsSoundPlaying(int handle) {
    // Not logged, since this query may be polled often.
    auto it = sounds_.find(handle);
    if (it == sounds_.end()) return -1;
    return it->second.playing ? 1 : 0;
}

int HeadlessBackend::SetSoundVolume(int handle, int volume) {
    Log("SetSoundVolume", {double(handle), double(volume)});
    auto it = sounds_.find(handle);
    if (it == sounds_.end()) return -1;
    // Kept in 0 to 255, so 300 is stored as 255 and -5 as 0.
    it->second.volume = std::clamp(volume, 0, 255);
    return 0;
}

int HeadlessBackend::SetSoundLoopSample(int handle, int64_t frame) {
    Log("SetSoundLoopSample", {double(handle), double(frame)});
    auto it = sounds_.find(handle);
    if (it == sounds_.end()) return -1;
    it->second.loopSample = frame;
    return 0;
}

int HeadlessBackend::DeleteSound(int handle) {
    Log("DeleteSound", {double(handle)});
    return sounds_.erase(handle) ? 0 : -1;
}

void HeadlessBackend::DeleteAllSounds() {
    Log("DeleteAllSounds");
    sounds_.clear();
}

}  // namespace kit::headless
