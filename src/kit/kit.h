// The game kit: the one door from the game to the platform.
//
// Everything above src/kit/ reaches the window, drawing, text, input, sound,
// files, time and random numbers only through the functions declared here.
// The functions forward to the installed back end (SDL2 + OpenGL for play,
// the headless back end for tests); files, random numbers and the log are
// the same for both.
//
// Handle rules, shared by images, fonts and sounds: a handle is a positive
// integer, never 0 and never reused within a run; -1 reports a failure; every
// operation given an unknown or deleted handle (-1 included) does nothing and
// reports -1 where it returns a status.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// ---------------------------------------------------------------- window --

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kDrawScreenBack = -2;

struct Rect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // half-open: [x1,x2) x [y1,y2)
    bool operator==(const Rect&) const = default;
};

// Settings made before Init.
void SetWindowMode(bool windowed);
void SetScreenMode(int width, int height, int bits, int refreshHz);
void SetWindowTitle(const std::string& title);
void SetAlwaysRun(bool on);
void SetDrawModeBilinear(bool on);

// 0 on success, -1 on failure (the reason is written to standard error).
int Init();
// Releases every image, font and sound and closes the window. Safe to call
// when Init failed or was never called.
void End();
bool IsInitialised();

// Pumps the window's events; non-zero once the window has been closed, and
// stays non-zero from then on.
int ProcessMessages();

void SetDrawScreen(int screen);  // only kDrawScreenBack exists
void ClearScreen();              // whole screen, ignoring the draw area
void Flip();                     // shows the frame, debug text on top
void SetDrawArea(int x1, int y1, int x2, int y2);
Rect GetDrawArea();
// Saves the screen rectangle as a new PNG file (8-bit r, g, b). An existing
// file of that name is never replaced: the save fails instead. 0 on
// success, -1 on failure.
int SaveScreenPng(int x1, int y1, int x2, int y2, const std::string& path);
// Readies every way of drawing the images and fonts loaded so far (each
// blend mode, alpha handling and texture addressing), drawing each once out
// of sight, so that the first frame to draw one does not wait while the
// graphics driver builds its code. Takes a while: call it while a scene sets
// up, after its images are loaded, not between frames of play.
void PrepareDrawing();

// ------------------------------------------------------------------ time --

uint32_t NowMs();
uint64_t NowUs();
void SleepMs(uint32_t ms);

// ---------------------------------------------------------------- random --

// One Mersenne Twister for the whole program, seeded from the clock by Init.
void SeedRandom(uint32_t seed);
// A random integer 0..n inclusive; 0 when n < 0.
int Rand(int n);
// The raw draw that the next Rand will make, without making it, so a check
// can compare the generator's state between two runs without changing either.
uint32_t PeekRandom();

// ---------------------------------------------------------- message boxes --

enum class BoxAnswer { Yes, No, Ok, None };

// A box as the player meets it. Its content is decided here, above the back
// ends, which show it as given: its text broken into lines that fit the
// screen (kit/box_text.h), the buttons in this order, Return picking one of
// them (the default) and Escape one.
struct BoxButton {
    BoxAnswer answer;
    std::string label;
    bool operator==(const BoxButton&) const = default;
};
struct MessageBox {
    std::string text;
    // The text as the game gave it, for the copy on standard error, which
    // no screen's size limits.
    std::string wholeText;
    std::string caption;
    bool question = false;  // the question icon, where the platform has one
    std::vector<BoxButton> buttons;
    BoxAnswer onReturn = BoxAnswer::None;
    BoxAnswer onEscape = BoxAnswer::None;
};

// What the game does once a box is answered, which is also what a request
// to end (SIGTERM: a logout, `kill`; SIGINT) does while the box is up: the
// box cannot wait for the player then, and the game ends at once, as it
// would after the answer (kit/shown_box.h). Standard output and error are
// flushed before a box shows, so they hold what they would then.
enum class AfterBox {
    kPlayOn,          // a request then ends the game as it ends play: status 0
    kEndWithFailure,  // the game ends after the box with status 1, and so on a request
};

// A question with the question icon and the buttons "Yes" (the default) and
// "No" (also Escape); None when no box can be shown. The game plays on
// after its answer.
BoxAnswer AskYesNo(const std::string& text, const std::string& caption);
// A box without icon and one "OK" button; returns when it was answered (at
// once without a display).
void ShowMessage(const std::string& text, const std::string& caption, AfterBox after);

// -------------------------------------------------------------------- log --

// One line to standard error: what a player or a modder needs to see.
void Log(std::string_view text);
// The same line, but only as far as standard error takes it at once: it never
// waits on the stream, a lock or a reader (a full pipe drops the line). For
// a thread that must not be held up by one that is stuck writing.
void TryLog(std::string_view text);
// Flushes standard output and error, but passes over a stream that another
// thread holds locked or whose file takes no write at the moment: for a
// thread that must not be held up by one stuck writing.
void TryFlushOutput();
// A debug line for the game's developers, never shown to a player: dropped
// unless the environment variable ORVENNA_DEBUG is "1", then written as Log.
void DebugLog(std::string_view text);

// ---------------------------------------------------------------- images --

int LoadImage(const std::string& path);                 // PNG or JPEG, through the file layer
int DeriveImage(int x, int y, int w, int h, int src);   // a cut of src sharing its pixels
int GetImageSize(int handle, int* w, int* h);           // 0, or -1 with 0x0
int DeleteImage(int handle);
void DeleteAllImages();

// ------------------------------------------------------------ 2D drawing --

enum BlendMode : int {
    kBlendNone = 0,
    kBlendAlpha = 1,
    kBlendAdd = 2,
    kBlendSub = 3,
    kBlendMul = 11,
};

void SetBlendMode(int mode, int value);  // value clamped to 0..255; unknown modes draw as alpha
void SetDrawBright(int r, int g, int b);  // tints every draw
uint32_t ColorCode(int r, int g, int b);  // 0x00RRGGBB

// The image point (cx,cy) lands on (x,y); zoom and rotation (radians) about it;
// turn mirrors the image left to right.
void DrawRotated(double x, double y, double cx, double cy, double zoom, double angle, int handle,
                 bool trans, bool turn);
void DrawImage(int x, int y, int handle, bool trans);
void DrawStretched(int x1, int y1, int x2, int y2, int handle, bool trans);
// Draws the source rectangle (sx,sy,sw,sh) of the image at (x,y); the part of the
// rectangle outside the image is not drawn.
void DrawRect(int x, int y, int sx, int sy, int sw, int sh, int handle, bool trans, bool turn);
// Corners in the order top-left, top-right, bottom-right, bottom-left of the image.
void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, bool trans);
// The sector from 12 o'clock clockwise over percent (0..100) of the turn.
void DrawCircleGauge(int x, int y, double percent, int handle);
void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool fill);
void DrawCircle(int x, int y, int r, uint32_t color, bool fill);
void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness);

// ------------------------------------------------------------ 3D drawing --

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Vertex3D {
    Vec3 pos;
    Vec3 norm;
    uint8_t dif[4] = {255, 255, 255, 255};  // r, g, b, a
    uint8_t spc[4] = {0, 0, 0, 0};
    float u = 0, v = 0, su = 0, sv = 0;
};

struct Matrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    bool operator==(const Matrix&) const = default;
};

enum TextureAddress : int { kAddressClamp = 0, kAddressMirror = 2 };

void DrawIndexed3D(const Vertex3D* vertices, int vertexCount, const uint16_t* indices, int triangleCount,
                   int handle, bool trans);
void SetPerspective(float fovRadians);
void SetCameraPosTarget(Vec3 position, Vec3 target);
void SetCameraScreenCenter(float x, float y);
Matrix GetViewMatrix();
void SetViewMatrix(const Matrix& view);
void SetTextureAddress(int mode);
void SetLighting(bool on);

// ------------------------------------------------------------------ text --

// Font handles follow the handle rules; handle 0 names the default font.
// thickness >= 7 is bold; type 2 is anti-aliased.
int CreateFont(const std::string& face, int size, int thickness, int type, bool edge, bool italic);
int DeleteFont(int handle);
// Registers the font file's faces (read through the file layer) so that
// CreateFont finds them by family name. 0 on success, -1 on failure.
int LoadFontFile(const std::string& path);
void DrawText(int x, int y, const std::string& text, uint32_t color, int font = 0);
int TextWidth(const std::string& text, int font = 0);

// On-screen debug text, drawn over the frame by Flip. The text is printed as
// is: it is never used as a format.
void DebugPrint(const std::string& text);
void DebugClear();

// ----------------------------------------------------------------- input --

// Fills 256 entries indexed by key number (DirectInput scan codes); non-zero = down.
void GetKeyStates(uint8_t states[256]);
// Bits of the first joypad: 0x1 down, 0x2 left, 0x4 right, 0x8 up, 0x10 << i button i.
uint32_t GetPad1State();
// The display name of a key number, or "" when it has none.
std::string KeyName(int keyNumber);

// ----------------------------------------------------------------- sound --

enum SoundCreateType : int { kSoundDecoded = 0, kSoundStreamed = 3 };
enum PlayType : int { kPlayBack = 1, kPlayLoop = 3 };

void SetSoundCreateType(int type);
int LoadSound(const std::string& path);  // WAV or Ogg Vorbis, through the file layer
// fromStart false resumes where the sound stopped.
int PlaySound(int handle, int playType, bool fromStart);
int StopSound(int handle);
int IsSoundPlaying(int handle);            // 1, 0, or -1 for an unknown handle
int SetSoundVolume(int handle, int volume);  // 0..255; 255 and above full, 0 and below silent
int SetSoundLoopSample(int handle, int64_t frame);
int DeleteSound(int handle);
void DeleteAllSounds();

// ----------------------------------------------------------------- files --

// Reads go through the data archives first (once installed), then the plain
// file system. File handles are non-zero; 0 reports a failure.
using FileHandle = int;

struct FindData {
    std::string name;  // without the directory
    bool directory = false;
    int64_t size = 0;
};

int64_t FileSize(const std::string& path);  // -1 when missing
FileHandle FileOpen(const std::string& path);
// Reads up to n bytes; returns the count read.
size_t FileRead(void* buffer, size_t n, FileHandle handle);
// Reads the next line without its line end (CR LF or LF) into buffer, at most
// n - 1 bytes and a terminating zero; a longer line is cut and its rest comes
// back as the next line; a UTF-8 sequence is never split. Returns the number
// of bytes stored, or -1 at the end of the file.
int FileGets(char* buffer, int n, FileHandle handle);
bool FileEof(FileHandle handle);  // true once the position has reached the size
int64_t FileTell(FileHandle handle);
int FileSeek(FileHandle handle, int64_t position);
void FileClose(FileHandle handle);
// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

// Wildcards * and ? in the last path element, matched without regard to
// case; names come back sorted in byte order. -1 when nothing matches.
int FindFirst(const std::string& pattern, FindData* out);
int FindNext(int findHandle, FindData* out);  // 0, or -1 when no more
void FindClose(int findHandle);

}  // namespace kit
