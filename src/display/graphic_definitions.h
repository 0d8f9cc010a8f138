// Named graphics and animations, loaded at start-up from
// data/graph/define/auto/*.tx: each file names a sheet image and cuts it into
// frames collected under a graphic name and an animation key. The registry
// is filled once and only read afterwards, so sprites may keep pointers into it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/name_id.h"

namespace names {
// The key of single-animation graphics: bullets, effects, the last fallback of enemies.
inline constexpr NameId kMain{"Main"};
}  // namespace names

struct GraphicFrame {
    int32_t x = 0, y = 0, w = 0, h = 0;  // the cut in the sheet
    int32_t centerX = 0, centerY = 0;    // the rotation origin, in the frame's own pixels
    int32_t duration = 0;                // updates the frame is shown (at least one)
    NameId imageId;                      // the sheet, as named on its "file" line
    int32_t handle = 0;                  // the cut's image handle, sharing the sheet's pixels
};

struct GraphicAnimation {
    std::string key;
    std::vector<GraphicFrame> frames;
};

struct GraphicDefinition {
    std::string name;
    std::unordered_map<NameId, GraphicAnimation> animations;

    // Null when the key is absent or has no frames.
    const GraphicAnimation* FindAnimation(NameId key) const;
};

class GraphicRegistry {
public:
    static GraphicRegistry& Instance();

    // Appends a copy of the frame to the graphic's animation, creating both
    // as needed.
    void AddFrame(std::string_view name, std::string_view key, const GraphicFrame& frame);
    // Null when the name is not registered or has no animation.
    const GraphicDefinition* Find(NameId name) const;
    const std::unordered_map<NameId, GraphicDefinition>& definitions() const { return definitions_; }
    // Forgets every definition, for a fresh load.
    void Clear() { definitions_.clear(); }

private:
    std::unordered_map<NameId, GraphicDefinition> definitions_;
};

// The sheet images, each loaded once however many files name it; a sheet
// that failed to load stays cached as -1 and is not tried again.
class GraphicImageCache {
public:
    static GraphicImageCache& Instance();

    // The handle of "data/graph/" + sheet, loading it on first use.
    int Load(std::string_view sheet);
    // Forgets every sheet (the images themselves belong to the kit).
    void Clear() { handles_.clear(); }

private:
    std::unordered_map<NameId, int> handles_;
};

const GraphicDefinition* FindGraphicDefinition(NameId name);
// The handle of one frame, or -1 when the graphic, the key or the index is not there.
int GetGraphicHandle(NameId name, NameId key, int index);

// Loads every data/graph/define/auto/*.tx in the order the file search gives
// them. Before each file the window's messages are processed; once the
// window is closed loading stops, and start-up's own check after the batch
// then ends the program. false when no file was found.
bool LoadGraphicDefinitions();
// Reads one definition file into the registry; a missing file changes
// nothing. A malformed cell throws DataError naming the file and line.
void LoadGraphicDefinitionFile(const std::string& path);
