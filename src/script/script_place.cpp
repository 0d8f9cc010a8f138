#include "script/script_place.h"

#include <string_view>

#include "core/name_id.h"
#include "script/script_error.h"
#include "world/enemy_definition_table.h"

namespace {

// The folder of the game's shared scripts, as a chunk's source names it.
constexpr std::string_view kHelperSource = "@data/script/";

TimelineCallPlace* g_timeline = nullptr;

std::string PlaceOf(const lua_Debug& ar) { return std::string(ar.short_src) + ":" + std::to_string(ar.currentline); }

// A script file of the modder's: read from a file (embedded chunks are not),
// and none of the shared helpers.
bool IsModdersScript(const lua_Debug& ar) {
    const std::string_view source(ar.source);
    return source.starts_with('@') && !source.starts_with(kHelperSource);
}

}  // namespace

std::string ScriptRequestPlace(lua_State* L) {
    std::string innermost;
    lua_Debug ar;
    for (int level = 1; lua_getstack(L, level, &ar); ++level) {
        lua_getinfo(L, "Sl", &ar);
        if (ar.currentline <= 0) continue;  // a C function
        if (IsModdersScript(ar)) return PlaceOf(ar);
        if (innermost.empty()) innermost = PlaceOf(ar);
    }
    for (const TimelineCallPlace* call = g_timeline; call; call = call->outer_) {
        if (call->state_ == L) return call->where_;
    }
    return innermost;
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
