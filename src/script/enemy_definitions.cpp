#include "script/enemy_definitions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "core/data_listings.h"
#include "core/script_host.h"
#include "core/script_watchdog.h"
#include "display/graphic_definitions.h"
#include "kit/kit.h"

namespace {

constexpr char kCaption[] = "ERROR";

// Start-up goes on loading the other files.
void Report(const std::string& path, const std::string& detail) {
    kit::ShowMessage("enemy '" + path + "' " + detail, kCaption, kit::AfterBox::kPlayOn);
}

// A script's number as a whole count: truncated toward zero, 0 for anything but a
// finite number, and held inside the 32-bit range rather than overflowing it.
int32_t WholeNumber(const ScriptValueList& values, int index) {
    const double v = values.GetNumber(index);
    if (!std::isfinite(v)) return 0;
    if (v <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (v >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(v));
}

// ":line" of the file's first line that holds the text in quotes; "" when none does
// (a name the script builds) or the file cannot be read again.
std::string LineQuoting(const std::string& path, const std::string& text) {
    std::vector<uint8_t> bytes;
    if (!kit::ReadWholeFile(path, bytes)) return {};
    const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t at = std::string_view::npos;
    for (const char quote : {'"', '\''}) at = std::min(at, file.find(quote + text + quote));
    if (at == std::string_view::npos) return {};
    // Piece by piece: GCC 12 wrongly warns (-Wrestrict) about a literal + a temporary string.
    std::string line = ":";
    line += std::to_string(1 + std::count(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    return line;
}

// A type whose graphic is not defined would fly invisible: said once, at its load.
// Start-up reads the graphics first; with none read at all (a test of the scripts
// alone) there is nothing to look the name up in.
void WarnIfGraphicMissing(const std::string& path, const std::string& graphic) {
    if (GraphicRegistry::Instance().definitions().empty() || FindGraphicDefinition(NameId(std::string_view(graphic))))
        return;
    kit::Log(path + LineQuoting(path, graphic) + ": setting.graph names no graphic: \"" + graphic +
             "\" is in no data/graph/define/auto/*.tx; the enemy is not drawn");
}

// A third of the smaller side of the first frame the enemy sprite shows standing
// (its MoveStop animation, else its Main one); 0 when the graphic has neither.
int32_t PictureRadius(NameId graphic) {
    const GraphicDefinition* definition = FindGraphicDefinition(graphic);
    if (!definition) return 0;
    const GraphicAnimation* standing = definition->FindAnimation(names::kMoveStop);
    if (!standing) standing = definition->FindAnimation(names::kMain);
    if (!standing) return 0;
    const GraphicFrame& frame = standing->frames.front();
    return std::max(std::min(frame.w, frame.h), 0) / 3;
}

// False when the window was closed after one of the files.
bool LoadEnemyDefinitionFiles(const std::string& pattern, const std::string& directory) {
    kit::FindData found;
    const int search = kit::FindFirst(pattern, &found);
    if (search == -1) return true;
    bool open = true;
    do {
        if (found.directory) continue;
        LoadEnemyDefinition(directory + found.name);
        if (kit::ProcessMessages() != 0) {
            open = false;
            break;
        }
    } while (kit::FindNext(search, &found) == 0);
    kit::FindClose(search);
    return open;
}

}  // namespace

void LoadEnemyDefinitions() {
    RestartEnemyDefinitionIds();
    // A closed window ends the loading quietly: start-up then sees the close itself.
    LoadEnemyDefinitionFiles(kEnemyDefinitionListing.Pattern(), kEnemyDefinitionListing.folder);
}

void LoadEnemyDefinition(const std::string& path) {
    // Each enemy file is a unit of time of its own, as a frame is.
    AdvanceScriptWatchdogFrame();
    lua_State* L = GetScriptState();
    ScriptHost host(L);
    if (kit::FileSize(path) == -1) {
        Report(path, "was not found.");
        return;
    }
    if (!RunScriptFile(path, L)) {
        Report(path, "could not be loaded.\n" + GetLastScriptError());
        return;
    }
    EnemyDefinition record;
    ScriptValueList args, results;
    // A name that is not a text is as good as none.
    const std::string* name = nullptr;
    if (host.CallFunction("__enemy_preregist_get_name", &results, 1, nullptr)) name = results.GetString(0);
    if (!name) {
        Report(path, "could not be loaded.\nsetting.name is missing.");
        return;
    }
    record.name = *name;
    record.nameKey = NameId(std::string_view(record.name));

    record.id = NextEnemyDefinitionId();
    args.AddNumber(record.id);
    if (!host.CallFunction("__registEnemy", nullptr, 0, &args)) {
        Report(path, "could not be loaded.\n" + host.GetErrorText());
        return;
    }
    // Failed queries leave the defaults.
    if (host.CallFunction("__enemy_get_graph", &results, 1, &args)) {
        if (const std::string* graphic = results.GetString(0)) {
            record.graphicKey = NameId(std::string_view(*graphic));
            record.pictureR = PictureRadius(record.graphicKey);
            WarnIfGraphicMissing(path, *graphic);
        }
    }
    if (host.CallFunction("__enemy_get_hp", &results, 1, &args)) record.hp = WholeNumber(results, 0);
    if (host.CallFunction("__enemy_get_r", &results, 1, &args)) record.r = WholeNumber(results, 0);
    if (host.CallFunction("__enemy_get_item", &results, 4, &args)) {
        for (int i = 0; i < 4; ++i) record.items[i] = WholeNumber(results, i);
    }
    AddEnemyDefinition(std::move(record));
}
