// The sound manager: sound effects and BGM by key, their volumes and the BGM
// fade, over the kit's sound functions.
//
// Effects come from data/se/se.tsv (key, file under data/se/, own volume in
// percent) and are decoded whole at start-up; music comes from bgm/bgm.tsv
// (key, file under bgm/, loop frame, title) and is streamed when started.
// Effect requests made during a frame play once each at the next UpdateSound.
#pragma once

#include <string>

#include "core/name_id.h"
#include "core/said_once.h"

inline constexpr char kSETableFile[] = "data/se/se.tsv";
inline constexpr char kBGMTableFile[] = "bgm/bgm.tsv";
inline constexpr char kSoundSettingFile[] = "setting.dat";

// The two volume settings in percent, 0..100. The configuration screen
// changes them directly and then calls ApplySoundVolumes.
struct SoundVolumes {
    int bgm = 100;
    int se = 100;
};
SoundVolumes& GetSoundVolumes();

// Starts the manager afresh: the effect table, the BGM table, setting.dat.
void InitSound();
void LoadSETable();
void LoadBGMTable();
// Reads setting.dat when it is exactly 8 bytes (BGM percent, SE percent;
// little-endian 32-bit); a value outside 0..100 is refused with a message
// and the old one kept. Applies the volumes in every case.
void LoadSoundSetting();
// Writes setting.dat whole; false (with a message) when it failed.
bool SaveSoundSetting();

// One playback at the next UpdateSound, however often it is asked for in a
// frame. Requests made while the effect volume is 0 are dropped; key 0 asks
// for nothing. Each request for an effect that data/se/se.tsv lacks writes a
// debug line naming the effect: by the name it came with, or that CheckSEName
// was given for its key, else by its number.
void PlaySEByKey(NameId key);
// With the place that asked (a script's line), a name data/se/se.tsv lacks is
// also said there, as CheckSEName says it.
void PlaySEByName(const std::string& name, const PlaceFunction& place = {});

// A sound's name that data or a script gives, checked where it is given (the
// request itself may come later, by key). A name that its table lacks is said
// on standard error, the first time only, with the place that asked for it,
// and is kept for the debug lines of the requests for its key. The empty name
// asks for no sound and is never said.
void CheckSEName(const std::string& name, const PlaceFunction& place);
void CheckBGMName(const std::string& name, const PlaceFunction& place);

// Once a frame: plays the requested effects and steps the BGM fade.
void UpdateSound();

// Starts a BGM from its beginning, also the one already playing. An unknown
// key only writes a debug line (named as for effects); an index outside the
// table ends the BGM.
void PlayBGMByKey(NameId key);
void PlayBGMByName(const std::string& name);
void PlayBGMByIndex(int index);
// Stops the BGM but keeps it loaded: ResumeBGM goes on from there.
void StopBGM();
void ResumeBGM();
// Fades the BGM from its current level by (to - from) over frames frames.
void FadeBGM(int from, int to, int frames);
// True when the BGM started last under this name has not been stopped since.
bool IsBGMPlaying(const std::string& name);

// Applies both volumes to every loaded sound and ends a running fade.
void ApplySoundVolumes();

// The kit volume (0..255) of an effect of the given level at an effect
// volume of percent: the percentage scales it over its whole range.
int EffectVolume(int level, int percent);
