// The kit's free functions: settings kept until Init, state the back ends
// share, and forwarding to the installed back end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include <poll.h>
#include <unistd.h>

#include "kit/backend.h"
#include "kit/box_text.h"
#include "kit/shown_box.h"

namespace kit {
namespace {

// All kit-wide state in one place, so InstallBackend can reset it in one assignment. config
// collects the settings made before Init; later changes are stored but never reach a running back
// end, because Init returns early once initialised.
struct KitState {
    std::unique_ptr<Backend> backend;
    ScreenConfig config;
    bool initialised = false;
    // Latched by ProcessMessages once the back end reports a close. Only Init and InstallBackend
    // clear it, so it survives End.
    bool closed = false;
    Rect drawArea{0, 0, kScreenWidth, kScreenHeight};
};

// A function-local static, built on first call, so the state exists whichever kit function runs
// first.
KitState& State() {
    static KitState state;
    return state;
}

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// Only the five BlendMode values pass. Anything else, say 4 or 10, is replaced by kBlendAlpha in
// SetBlendMode.
bool KnownBlendMode(int mode) {
    return mode == kBlendNone || mode == kBlendAlpha || mode == kBlendAdd || mode == kBlendSub || mode == kBlendMul;
}

// Whether a write to the file would take some of its bytes at once.
bool ReadyToWrite(int fd) {
    // A zero timeout makes poll answer at once; a poll error and a zero result both count as not
    // ready.
    pollfd ready{fd, POLLOUT, 0};
    return poll(&ready, 1, 0) == 1 && (ready.revents & POLLOUT);
}

}  // namespace

void InstallBackend(std::unique_ptr<Backend> backend) {
    KitState& s = State();
    // The old back end is ended first if it was running. The assignment then destroys it and
    // resets every setting, so SetScreenMode and the other settings made before an install are
    // lost.
    if (s.backend && s.initialised) s.backend->End();
    s = KitState{};
    s.backend = std::move(backend);
}

Backend& ActiveBackend() {
    KitState& s = State();
    // Made on demand: any kit call before an install, even NowMs, brings up the SDL back end, and
    // a later InstallBackend replaces it.
    if (!s.backend) s.backend = MakeSdlBackend();
    return *s.backend;
}

// ---------------------------------------------------------------- window --

void SetWindowMode(bool windowed) { State().config.windowed = windowed; }

void SetScreenMode(int width, int height, int bits, int refreshHz) {
    ScreenConfig& c = State().config;
    c.width = width;
    c.height = height;
    c.bits = bits;
    c.refreshHz = refreshHz;
}

void SetWindowTitle(const std::string& title) { State().config.title = title; }
void SetAlwaysRun(bool on) { State().config.alwaysRun = on; }
void SetDrawModeBilinear(bool on) { State().config.bilinear = on; }

int Init() {
    KitState& s = State();
    // A second Init is a no-op that reports success without sending config again.
    if (s.initialised) return 0;
    // On failure initialised stays false, so End and ProcessMessages still treat the kit as not
    // started.
    if (ActiveBackend().Init(s.config) != 0) return -1;
    s.initialised = true;
    s.closed = false;
    s.drawArea = Rect{0, 0, s.config.width, s.config.height};
    // Folds the upper 32 bits of the microsecond clock onto the lower ones before the cast keeps
    // only 32; the two NowUs calls may read slightly different times.
    SeedRandom(static_cast<uint32_t>(NowUs() ^ (NowUs() >> 32)));
    return 0;
}

void End() {
    KitState& s = State();
    if (!s.initialised) return;
    s.backend->End();
    s.initialised = false;
}

bool IsInitialised() { return State().initialised; }

int ProcessMessages() {
    KitState& s = State();
    // Before Init or after End nothing is pumped, but a close seen earlier is still reported.
    if (!s.initialised) return s.closed ? 1 : 0;
    if (s.backend->PumpMessages()) s.closed = true;
    return s.closed ? 1 : 0;
}

void SetDrawScreen(int) {
    // The back buffer is the only draw screen the game uses.
}

// These go through ActiveBackend without checking initialised, so they reach the back end even
// before Init.
void ClearScreen() { ActiveBackend().ClearScreen(); }
void Flip() { ActiveBackend().Flip(); }

void SetDrawArea(int x1, int y1, int x2, int y2) {
    KitState& s = State();
    // Stored as given, not clamped to the screen; Init resets it to the full configured size.
    s.drawArea = Rect{x1, y1, x2, y2};
    ActiveBackend().SetDrawArea(s.drawArea);
}

Rect GetDrawArea() { return State().drawArea; }

void PrepareDrawing() { ActiveBackend().PrepareDrawing(); }
int SaveScreenPng(int x1, int y1, int x2, int y2, const std::string& path) {
    return ActiveBackend().SaveScreenPng(Rect{x1, y1, x2, y2}, path);
}

// ------------------------------------------------------------------ time --

uint32_t NowMs() { return ActiveBackend().NowMs(); }
uint64_t NowUs() { return ActiveBackend().NowUs(); }
void SleepMs(uint32_t ms) { ActiveBackend().SleepMs(ms); }

// ---------------------------------------------------------- message boxes --

namespace {

// Every box the game shows, whichever back end shows it.
BoxAnswer Show(const MessageBox& box, AfterBox after) {
    // Flushed before the box, so that if a request to end arrives while it is up, standard output
    // and error already hold everything written so far.
    TryFlushOutput();
    // The guard is scoped to this call, so it is alive exactly while ShowBox runs.
    const ShownBox shown(after);
    return ActiveBackend().ShowBox(box);
}

}  // namespace

BoxAnswer AskYesNo(const std::string& text, const std::string& caption) {
    // text is broken to fit the screen, while wholeText keeps the original for the copy on
    // standard error; Return answers Yes and Escape answers No.
    return Show({.text = FitBoxText(text),
                 .wholeText = text,
                 .caption = caption,
                 .question = true,
                 .buttons = {{BoxAnswer::Yes, "Yes"}, {BoxAnswer::No, "No"}},
                 .onReturn = BoxAnswer::Yes,
                 .onEscape = BoxAnswer::No},
                AfterBox::kPlayOn);
}

void ShowMessage(const std::string& text, const std::string& caption, AfterBox after) {
    // Return and Escape both answer Ok, and the answer is dropped: the caller learns only that the
    // box is gone.
    Show({.text = FitBoxText(text),
          .wholeText = text,
          .caption = caption,
          .question = false,
          .buttons = {{BoxAnswer::Ok, "OK"}},
          .onReturn = BoxAnswer::Ok,
          .onEscape = BoxAnswer::Ok},
         after);
}

// -------------------------------------------------------------------- log --

void Log(std::string_view text) {
    // The mutex keeps lines from two threads from mixing; it also means Log can wait, which TryLog
    // avoids.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
    // Adds a line end unless one is there; an empty text writes a lone newline.
    if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
}

void TryLog(std::string_view text) {
    std::string line(text);
    if (line.empty() || line.back() != '\n') line += '\n';
    std::string_view left = line;
    while (!left.empty()) {
        // Writes with write() on the descriptor, bypassing stdio and its stream lock, and checks
        // readiness before each chunk. If the stream stops taking bytes, the rest is dropped, so a
        // line can come out cut short.
        if (!ReadyToWrite(STDERR_FILENO)) return;
        const ssize_t written = write(STDERR_FILENO, left.data(), left.size());
        if (written <= 0) return;
        // A partial write moves on by the bytes taken: 40 of a 100-byte line leaves 60 for the
        // next round.
        left.remove_prefix(static_cast<size_t>(written));
    }
}

void TryFlushOutput() {
    for (FILE* stream : {stdout, stderr}) {
        if (ftrylockfile(stream) != 0) continue;
        // A stream another thread holds is skipped rather than waited for. Here this thread holds
        // the lock, so the unlocked flush can be used, and the lock is released whether or not the
        // flush ran.
        if (ReadyToWrite(fileno(stream))) fflush_unlocked(stream);
        funlockfile(stream);
    }
}

void DebugLog(std::string_view text) {
    // Looked up at each line rather than once, so a test can turn it on and off.
    const char* flag = std::getenv("ORVENNA_DEBUG");
    // Only the exact string 1 turns debug lines on; values such as "true" or "01" do not.
    if (flag != nullptr && std::string_view(flag) == "1") Log(text);
}

// ---------------------------------------------------------------- images --

int LoadImage(const std::string& path) { return ActiveBackend().LoadImage(path); }
int DeriveImage(int x, int y, int w, int h, int src) { return ActiveBackend().DeriveImage(x, y, w, h, src); }

int GetImageSize(int handle, int* w, int* h) {
    int dw = 0, dh = 0;
    int r = ActiveBackend().GetImageSize(handle, &dw, &dh);
    // On failure both sizes are zeroed, whatever the back end wrote, and either out pointer may be
    // null.
    if (r != 0) dw = dh = 0;
    if (w) *w = dw;
    if (h) *h = dh;
    return r;
}

int DeleteImage(int handle) { return ActiveBackend().DeleteImage(handle); }
void DeleteAllImages() { ActiveBackend().DeleteAllImages(); }

// ------------------------------------------------------------ 2D drawing --

void SetBlendMode(int mode, int value) {
    // For example, SetBlendMode(5, 300) reaches the back end as (kBlendAlpha, 255).
    ActiveBackend().SetBlendMode(KnownBlendMode(mode) ? mode : kBlendAlpha, Clamp255(value));
}

void SetDrawBright(int r, int g, int b) { ActiveBackend().SetDrawBright(Clamp255(r), Clamp255(g), Clamp255(b)); }

uint32_t ColorCode(int r, int g, int b) {
    // For example, ColorCode(300, 128, -5) clamps to 255, 128 and 0 and gives 0x00FF8000; the top
    // byte is always zero.
    return (static_cast<uint32_t>(Clamp255(r)) << 16) | (static_cast<uint32_t>(Clamp255(g)) << 8) |
           static_cast<uint32_t>(Clamp255(b));
}

void DrawRotated(double x, double y, double cx, double cy, double zoom, double angle, int handle, bool trans,
                 bool turn) {
    ActiveBackend().DrawRotated(x, y, cx, cy, zoom, angle, handle, trans, turn);
}

void DrawImage(int x, int y, int handle, bool trans) { ActiveBackend().DrawImage(x, y, handle, trans); }

void DrawStretched(int x1, int y1, int x2, int y2, int handle, bool trans) {
    ActiveBackend().DrawStretched(x1, y1, x2, y2, handle, trans);
}

void DrawRect(int x, int y, int sx, int sy, int sw, int sh, int handle, bool trans, bool turn) {
    ActiveBackend().DrawRect(x, y, sx, sy, sw, sh, handle, trans, turn);
}

void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, bool trans) {
    ActiveBackend().DrawQuad(x1, y1, x2, y2, x3, y3, x4, y4, handle, trans);
}

void DrawCircleGauge(int x, int y, double percent, int handle) {
    ActiveBackend().DrawCircleGauge(x, y, percent, handle);
}

void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool fill) {
    ActiveBackend().DrawBox(x1, y1, x2, y2, color, fill);
}

void DrawCircle(int x, int y, int r, uint32_t color, bool fill) { ActiveBackend().DrawCircle(x, y, r, color, fill); }

void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness) {
    ActiveBackend().DrawLine(x1, y1, x2, y2, color, thickness);
}

// ------------------------------------------------------------ 3D drawing --

void DrawIndexed3D(const Vertex3D* vertices, int vertexCount, const uint16_t* indices, int triangleCount,
                   int handle, bool trans) {
    // Null pointers and non-positive counts return here, so the back end never gets an empty or
    // missing mesh through this path.
    if (!vertices || !indices || vertexCount <= 0 || triangleCount <= 0) return;
    ActiveBackend().DrawIndexed3D(vertices, vertexCount, indices, triangleCount, handle, trans);
}

void SetPerspective(float fovRadians) { ActiveBackend().SetPerspective(fovRadians); }
void SetCameraPosTarget(Vec3 position, Vec3 target) { ActiveBackend().SetCameraPosTarget(position, target); }
void SetCameraScreenCenter(float x, float y) { ActiveBackend().SetCameraScreenCenter(x, y); }
Matrix GetViewMatrix() { return ActiveBackend().GetViewMatrix(); }
void SetViewMatrix(const Matrix& view) { ActiveBackend().SetViewMatrix(view); }
void SetTextureAddress(int mode) { ActiveBackend().SetTextureAddress(mode); }
void SetLighting(bool on) { ActiveBackend().SetLighting(on); }

// ------------------------------------------------------------------ text --

int CreateFont(const std::string& face, int size, int thickness, int type, bool edge, bool italic) {
    return ActiveBackend().CreateFont(face, size, thickness, type, edge, italic);
}

int DeleteFont(int handle) { return ActiveBackend().DeleteFont(handle); }
int LoadFontFile(const std::string& path) { return ActiveBackend().LoadFontFile(path); }

void DrawText(int x, int y, const std::string& text, uint32_t color, int font) {
    ActiveBackend().DrawText(x, y, text, color, font);
}

int TextWidth(const std::string& text, int font) { return ActiveBackend().TextWidth(text, font); }
void DebugPrint(const std::string& text) { ActiveBackend().DebugPrint(text); }
void DebugClear() { ActiveBackend().DebugClear(); }

// ----------------------------------------------------------------- input --

void GetKeyStates(uint8_t states[256]) { ActiveBackend().GetKeyStates(states); }
uint32_t GetPad1State() { return ActiveBackend().GetPad1State(); }
std::string KeyName(int keyNumber) {
    // Only 0..255 reaches the back end, matching the 256-entry key table; any other number gets
    // the empty name.
    if (keyNumber < 0 || keyNumber > 255) return {};
    return ActiveBackend().KeyName(keyNumber);
}

// ----------------------------------------------------------------- sound --

void SetSoundCreateType(int type) { ActiveBackend().SetSoundCreateType(type); }
int LoadSound(const std::string& path) { return ActiveBackend().LoadSound(path); }
int PlaySound(int handle, int playType, bool fromStart) { return ActiveBackend().PlaySound(handle, playType, fromStart); }
int StopSound(int handle) { return ActiveBackend().StopSound(handle); }
int IsSoundPlaying(int handle) { return ActiveBackend().IsSoundPlaying(handle); }
int SetSoundVolume(int handle, int volume) { return ActiveBackend().SetSoundVolume(handle, volume); }
int SetSoundLoopSample(int handle, int64_t frame) { return ActiveBackend().SetSoundLoopSample(handle, frame); }
int DeleteSound(int handle) { return ActiveBackend().DeleteSound(handle); }
void DeleteAllSounds() { ActiveBackend().DeleteAllSounds(); }

}  // namespace kit
