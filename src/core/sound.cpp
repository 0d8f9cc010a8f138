/*
 * Holds one static SoundState: the effect and BGM records loaded from two TSV tables, maps from
 * NameId keys to their indices, the playing BGM's handle and index, any fade in progress and the
 * two volume percentages. An effect request only sets a flag, which UpdateSound turns into one
 * playback per frame. A BGM request streams the file and starts it at once. UpdateSound also steps
 * the fade, and ApplySoundVolumes pushes both volumes to the kit and ends the fade. InitSound
 * resets the state and then loads both tables and setting.dat.
 */
#include "core/sound.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/data_error.h"
#include "core/file_reader.h"
#include "core/line_reader.h"
#include "core/number_cell.h"
#include "core/save_file.h"
#include "kit/kit.h"

namespace {

// Two 32-bit values in setting.dat: the BGM percent, then the SE percent.
constexpr int kSettingSize = 8;

struct SERecord {
    int handle = 0;
    int level = 0;  // own volume on the kit's 0..255 scale
    // Set by RequestEffect and cleared by UpdateSound after the playback, so repeated requests in
    // one frame play once.
    bool requested = false;
};

struct BGMRecord {
    std::string path;
    std::string title;
    int loop = 0;  // sample frames
};

struct SoundState {
    std::vector<SERecord> effects;
    std::unordered_map<NameId, size_t> effectKeys;
    std::vector<BGMRecord> music;
    std::unordered_map<NameId, size_t> musicKeys;
    int bgmHandle = 0;
    // -1 when no BGM counts as playing. StopBGM sets it without unloading the sound, and
    // IsBGMPlaying compares against it.
    int bgmIndex = -1;
    int fadeFrames = 0;
    float fadeStep = 0.0f;
    // The fade's own level on the 0..255 scale. It starts at 255 and moves by fadeStep each frame
    // while fadeFrames counts down.
    float fadeLevel = 255.0f;
    SoundVolumes volumes;
    // The names given for keys that neither table has, for the debug lines.
    std::unordered_map<NameId, std::string> unknownNames;
    SaidOnce saidEffects;
    SaidOnce saidMusic;
};

SoundState& S() {
    static SoundState state;
    return state;
}

// Squeezes a 64-bit product back into int range, so a large percent times 255 cannot overflow the
// int result.
int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Percent to the kit's scale with integer division: 100 gives 255 and 50 gives 127.
int BGMVolume() { return ClampToInt(int64_t{S().volumes.bgm} * 255 / 100); }

// Rows of a sound table; a malformed number cell ends the program.
void ForEachSoundRow(FileReader& reader, const Kel::RowFunction& each) {
    try {
        Kel::ForEachRow<Kel::TSVLineReader>(reader, each);
    } catch (const DataError& error) {
        FatalDataError(error);
    }
}

// The manager's lines are for the game's developers only: a player never sees them.
void Debug(const std::string& text) { kit::DebugLog(text); }

// How a debug line shows a key that came without its name.
std::string ShownAs(NameId key) {
    const auto& names = S().unknownNames;
    const auto it = names.find(key);
    // Uses the key's number when no name was ever recorded for it.
    return it != names.end() ? it->second : std::to_string(key.value());
}

// A name its table lacks: kept for the debug lines of its key, and said once.
void SayMissing(NameId key, const std::string& name, SaidOnce& said, const PlaceFunction& place,
                const std::string& what) {
    // emplace keeps the first name recorded for a key and ignores later ones.
    S().unknownNames.emplace(key, name);
    said.Say(name, place, "no " + what + " is named \"" + name + "\"; it plays nothing");
}

std::string EffectWhat() { return std::string("sound effect in ") + kSETableFile; }

// One request; name is how the caller named the effect, for the debug line
// (null: the key came without a name); with a place, a name the table lacks
// is also said there.
void RequestEffect(NameId key, const std::string* name, const PlaceFunction& place = {}) {
    SoundState& s = S();
    // An empty key asks for nothing and is not reported.
    if (key.empty()) return;
    auto it = s.effectKeys.find(key);
    if (it == s.effectKeys.end()) {
        // Without a place, or for a request by key alone, only the debug line is written.
        if (name != nullptr && place) SayMissing(key, *name, s.saidEffects, place, EffectWhat());
        Debug("playSE '" + (name != nullptr ? *name : ShownAs(key)) + "' が見つかりません。");
        return;
    }
    // At an effect volume of 0 the request is dropped. Setting the flag again in the same frame
    // still gives one playback.
    if (s.volumes.se != 0) s.effects[it->second].requested = true;
}

// As RequestEffect, for the BGM.
void StartMusic(NameId key, const std::string* name) {
    auto it = S().musicKeys.find(key);
    if (it == S().musicKeys.end()) {
        Debug("BGM '" + (name != nullptr ? *name : ShownAs(key)) + "' が見つかりません。");
        return;
    }
    // PlayBGMByIndex restarts the BGM even when this one is already playing.
    PlayBGMByIndex(static_cast<int>(it->second));
}

void CheckName(const std::string& name, const std::unordered_map<NameId, size_t>& table, SaidOnce& said,
               const PlaceFunction& place, const std::string& what) {
    const NameId key(name);
    // Empty names are skipped, and a name the table has is not said.
    if (!key.empty() && table.count(key) == 0) SayMissing(key, name, said, place, what);
}

}  // namespace

SoundVolumes& GetSoundVolumes() { return S().volumes; }

int EffectVolume(int level, int percent) {
    // Scales the effect's own level by the percent, e.g. level 255 at 40 percent gives 102; the
    // clamp keeps the result within 0..255.
    return ClampToInt(std::clamp<int64_t>(int64_t{level} * percent / 100, 0, 255));
}

void InitSound() {
    // Replacing the whole state drops earlier records, fades and unknown names, and puts both
    // volumes back to 100 before reloading.
    S() = SoundState{};
    LoadSETable();
    LoadBGMTable();
    LoadSoundSetting();
}

void LoadSETable() {
    SoundState& s = S();
    // Every kit sound is deleted before the table file is opened, and effects are then created
    // decoded rather than streamed.
    kit::DeleteAllSounds();
    kit::SetSoundCreateType(kit::kSoundDecoded);
    FileReader reader(kSETableFile);
    if (!reader.IsOpen()) {
        Debug("SE定義ファイルが見つかりません。");
        return;
    }
    // A second load must not leave keys pointing at records that are gone.
    s.effects.clear();
    s.effectKeys.clear();
    ForEachSoundRow(reader, [&](const std::vector<std::string>& cells) {
        if (cells.size() < 2) {
            Debug(reader.Path() + ":" + std::to_string(reader.LineNumber()) + ": the effect \"" + cells[0] +
                  "\" names no file; the row is skipped");
            return;
        }
        const NameId key(cells[0]);
        const std::string path = "data/se/" + cells[1];
        // The volume is in percent and defaults to 100 when the cell is absent. A malformed cell
        // ends the program through ForEachSoundRow.
        const int volume = cells.size() > 2 ? ReadNumberCell<int32_t>(cells[2], "volume") : 100;
        const int handle = kit::LoadSound(path);
        if (handle == -1) {
            Debug("SE '" + path + "' が見つかりません。");
            return;
        }
        // For example, 80 percent gives level 204. That own level is kept for EffectVolume.
        const int level = ClampToInt(int64_t{volume} * 255 / 100);
        s.effects.push_back(SERecord{handle, level, false});
        // Set at the effect's own level, without the SE percent, until ApplySoundVolumes runs
        // (InitSound reaches it through LoadSoundSetting).
        kit::SetSoundVolume(handle, level);
        // For a repeated key, the map points to the later row's record; the earlier record stays
        // loaded in effects.
        s.effectKeys[key] = s.effects.size() - 1;
        Debug("SE '" + path + "' をロードしました。Volume: " + std::to_string(volume) +
              "% Key: " + std::to_string(key.value()));
    });
}

void LoadBGMTable() {
    SoundState& s = S();
    FileReader reader(kBGMTableFile);
    if (!reader.IsOpen()) {
        Debug("BGM定義ファイルが見つかりません。");
        return;
    }
    s.music.clear();
    s.musicKeys.clear();
    ForEachSoundRow(reader, [&](const std::vector<std::string>& cells) {
        // The path is "bgm/" plus the file cell, and the loop is 0 unless a third cell gives it.
        BGMRecord record{"bgm/" + (cells.size() > 1 ? cells[1] : std::string()), {}, 0};
        if (cells.size() > 2) record.loop = ReadNumberCell<int32_t>(cells[2], "loop frame");
        if (cells.size() < 4) {
            // Nothing shows the title, so a missing one is easily overlooked.
            Debug(reader.Path() + ":" + std::to_string(reader.LineNumber()) + ": the BGM \"" + cells[0] +
                  "\" has no title (or an empty cell before it); the row is skipped");
            return;
        }
        record.title = cells[3];
        s.music.push_back(std::move(record));
        // A repeated key is mapped to the later row.
        s.musicKeys[NameId(cells[0])] = s.music.size() - 1;
    });
}

void LoadSoundSetting() {
    SoundVolumes& v = S().volumes;
    std::vector<uint8_t> bytes;
    // The size is checked before reading and again after reading; any other size leaves the
    // volumes as they are.
    if (kit::FileSize(kSoundSettingFile) == kSettingSize && kit::ReadWholeFile(kSoundSettingFile, bytes) &&
        bytes.size() == kSettingSize) {
        const int read[2] = {GetInt32LE(bytes.data()), GetInt32LE(bytes.data() + 4)};
        const char* names[2] = {"BGM", "SE"};
        int* targets[2] = {&v.bgm, &v.se};
        for (int i = 0; i < 2; ++i) {
            if (read[i] < 0 || read[i] > 100) {
                kit::Log(std::string(kSoundSettingFile) + ": the " + names[i] + " volume " + std::to_string(read[i]) +
                         " is outside 0..100; " + std::to_string(*targets[i]) + " is kept");
            } else {
                *targets[i] = read[i];
            }
        }
    }
    // Runs even when nothing was read, which also ends any fade.
    ApplySoundVolumes();
}

bool SaveSoundSetting() {
    std::vector<uint8_t> bytes;
    // The same layout LoadSoundSetting reads: BGM percent first, then SE percent.
    PutInt32LE(bytes, S().volumes.bgm);
    PutInt32LE(bytes, S().volumes.se);
    return WriteFileWhole(kSoundSettingFile, bytes);
}

void PlaySEByKey(NameId key) { RequestEffect(key, nullptr); }

void PlaySEByName(const std::string& name, const PlaceFunction& place) { RequestEffect(NameId(name), &name, place); }

void CheckSEName(const std::string& name, const PlaceFunction& place) {
    CheckName(name, S().effectKeys, S().saidEffects, place, EffectWhat());
}

void CheckBGMName(const std::string& name, const PlaceFunction& place) {
    CheckName(name, S().musicKeys, S().saidMusic, place, std::string("music in ") + kBGMTableFile);
}

void UpdateSound() {
    SoundState& s = S();
    // While the SE volume is 0, flags set before it dropped stay set and play once it rises again.
    if (s.volumes.se != 0) {
        for (SERecord& e : s.effects) {
            if (!e.requested) continue;
            kit::PlaySound(e.handle, kit::kPlayBack, true);
            e.requested = false;
        }
    }
    if (s.fadeFrames > 0) {
        s.fadeLevel += s.fadeStep;
        --s.fadeFrames;
        if (s.bgmHandle != 0) {
            // The BGM percent times the fade level: at 50 percent and level 255 this is 127.5, cut
            // to 127.
            const double volume = s.volumes.bgm * static_cast<double>(s.fadeLevel) / 100.0;
            kit::SetSoundVolume(s.bgmHandle, static_cast<int>(std::clamp(volume, 0.0, 255.0)));
        }
    }
}

void PlayBGMByKey(NameId key) { StartMusic(key, nullptr); }

void PlayBGMByName(const std::string& name) { StartMusic(NameId(name), &name); }

void PlayBGMByIndex(int index) {
    SoundState& s = S();
    // The old BGM is deleted before the index is checked, so an index outside the table simply
    // ends the BGM.
    if (s.bgmHandle != 0) kit::DeleteSound(s.bgmHandle);
    s.bgmHandle = 0;
    s.bgmIndex = -1;
    if (index < 0 || static_cast<size_t>(index) >= s.music.size()) return;
    // The BGM is streamed, unlike effects, which are decoded whole.
    kit::SetSoundCreateType(kit::kSoundStreamed);
    const BGMRecord& record = s.music[static_cast<size_t>(index)];
    const int handle = kit::LoadSound(record.path);
    // A handle of 0 or less leaves no BGM, and bgmIndex stays at -1.
    if (handle <= 0) return;
    s.bgmHandle = handle;
    kit::SetSoundLoopSample(handle, record.loop);
    // A new BGM starts at the full fade level with no fade running.
    s.fadeLevel = 255.0f;
    s.bgmIndex = index;
    s.fadeFrames = 0;
    kit::SetSoundVolume(handle, BGMVolume());
    kit::PlaySound(handle, kit::kPlayLoop, true);
}

void StopBGM() {
    SoundState& s = S();
    // Keeps the handle so that ResumeBGM can play on; only the index is cleared.
    if (s.bgmHandle != 0) kit::StopSound(s.bgmHandle);
    s.bgmIndex = -1;
}

void ResumeBGM() {
    SoundState& s = S();
    // Plays only when the kit reports the BGM as not playing.
    if (s.bgmHandle != 0 && kit::IsSoundPlaying(s.bgmHandle) == 0) kit::PlaySound(s.bgmHandle, kit::kPlayLoop, false);
}

void FadeBGM(int from, int to, int frames) {
    SoundState& s = S();
    // The fade starts from the current fadeLevel, and from only shapes the step: FadeBGM(255, 0,
    // 60) moves the level by -4.25 a frame.
    s.fadeFrames = frames;
    // No fade at all for a length of 0 or less, so nothing divides by it.
    s.fadeStep = frames > 0 ? static_cast<float>((static_cast<double>(to) - from) / frames) : 0.0f;
}

bool IsBGMPlaying(const std::string& name) {
    const SoundState& s = S();
    auto it = s.musicKeys.find(NameId(name));
    // True only when the name's index equals bgmIndex, which StopBGM and a failed start set to -1.
    return it != s.musicKeys.end() && static_cast<int>(it->second) == s.bgmIndex;
}

void ApplySoundVolumes() {
    SoundState& s = S();
    // Each effect is set to its own level scaled by the SE percent.
    for (const SERecord& e : s.effects) kit::SetSoundVolume(e.handle, EffectVolume(e.level, s.volumes.se));
    if (s.bgmHandle != 0) kit::SetSoundVolume(s.bgmHandle, BGMVolume());
    // Any running fade ends and the level goes back to 255.
    s.fadeFrames = 0;
    s.fadeStep = 0.0f;
    s.fadeLevel = 255.0f;
}
