#include "script/script_place.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/dropped_script_errors.h"
#include "core/name_id.h"
#include "script/script_error.h"
#include "world/enemy_definition_table.h"

namespace {

// The folder of the game's shared scripts, as a chunk's source names it
// (from the game's folder, or by a whole path).
constexpr std::string_view kHelperFolder = "data/script/";

TimelineCallPlace* g_timeline = nullptr;

std::string PlaceOf(const lua_Debug& ar) { return std::string(ar.short_src) + ":" + std::to_string(ar.currentline); }

// A script file of the modder's: read from a file (embedded chunks are not),
// and none of the shared helpers.
bool IsModdersScript(const lua_Debug& ar) {
    std::string_view source(ar.source);
    if (!source.starts_with('@')) return false;
    source.remove_prefix(1);
    const size_t folder = source.rfind(kHelperFolder);
    const bool helper = folder != std::string_view::npos && (folder == 0 || source[folder - 1] == '/') &&
                        source.find('/', folder + kHelperFolder.size()) == std::string_view::npos;
    return !helper;
}

// The frame of the first line of a modder's script from level outward, in ar.
bool FindModdersLine(lua_State* L, int level, lua_Debug& ar) {
    for (; lua_getstack(L, level, &ar); ++level) {
        lua_getinfo(L, "Sl", &ar);
        if (ar.currentline > 0 && IsModdersScript(ar)) return true;
    }
    return false;
}

// The length of the "file:line: " of that frame's line that the text begins
// with; 0 when it begins otherwise. Counts without allocating.
size_t PlaceLength(std::string_view text, const lua_Debug& ar) {
    const std::string_view source(ar.short_src);
    if (!text.starts_with(source) || text.substr(source.size(), 1) != ":") return 0;
    std::array<char, 16> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), ar.currentline);
    const std::string_view line(digits.data(), static_cast<size_t>(end - digits.data()));
    const std::string_view rest = text.substr(source.size() + 1);
    if (error != std::errc() || !rest.starts_with(line) || rest.substr(line.size(), 2) != ": ") return 0;
    return source.size() + 1 + line.size() + 2;
}

}  // namespace

std::string ScriptRequestPlace(lua_State* L) {
    lua_Debug ar;
    if (FindModdersLine(L, 1, ar)) return PlaceOf(ar);
    if (const std::string* timeline = TimelineCallPlace::Current(L)) return *timeline;
    for (int level = 1; lua_getstack(L, level, &ar); ++level) {
        lua_getinfo(L, "Sl", &ar);
        if (ar.currentline > 0) return PlaceOf(ar);  // not a C function
    }
    return "";
}

size_t FindScriptErrorPlace(lua_State* L, int index, int level, std::span<char> place) {
    if (lua_type(L, index) != LUA_TSTRING || place.empty()) return 0;
    size_t size = 0;
    const char* raised = lua_tolstring(L, index, &size);
    const std::string_view text(raised, size);
    lua_Debug ar;
    for (; lua_getstack(L, level, &ar); ++level) {
        lua_getinfo(L, "Sl", &ar);
        if (ar.currentline <= 0) continue;  // a C function
        const size_t length = PlaceLength(text, ar);
        if (length == 0) continue;
        if (IsModdersScript(ar)) return 0;
        if (FindModdersLine(L, level + 1, ar)) {
            std::snprintf(place.data(), place.size(), "%s:%d", ar.short_src, ar.currentline);
        } else if (const std::string* timeline = TimelineCallPlace::Current(L)) {
            const size_t n = std::min(timeline->size(), place.size() - 1);
            std::memcpy(place.data(), timeline->data(), n);
            place[n] = '\0';
        } else {
            return 0;
        }
        return length;
    }
    return 0;
}

int PlaceErrorHandler(lua_State* L) {
    lua_settop(L, 1);
    PushPlacedScriptError(L, 1, 1);
    return 1;
}

PlaceFunction ScriptPlace(lua_State* L) {
    return [L] { return ScriptRequestPlace(L); };
}

void SayUnknownSpawnType(lua_State* L, const char* name) {
    const std::string type = TextOrEmpty(name);
    if (EnemyTypeExists(NameId(type))) return;
    SayUnknownEnemyType(type, ScriptPlace(L), "nothing is spawned and the call returns 0");
}

TimelineCallPlace::TimelineCallPlace(lua_State* L, const std::string& where)
    : state_(L), where_(where), outer_(g_timeline) {
    g_timeline = this;
}

TimelineCallPlace::~TimelineCallPlace() { g_timeline = outer_; }

const std::string* TimelineCallPlace::Current(lua_State* L) {
    for (const TimelineCallPlace* call = g_timeline; call; call = call->outer_) {
        if (call->state_ == L) return &call->where_;
    }
    return nullptr;
}
