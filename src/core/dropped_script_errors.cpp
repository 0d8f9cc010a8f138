#include "core/dropped_script_errors.h"

#include <array>
#include <new>
#include <string_view>

extern "C" {
#include <lauxlib.h>
}

#include "core/script_call_limit.h"
#include "core/script_host.h"
#include "kit/kit.h"

namespace {

ScriptErrorPlacer g_placer = nullptr;

// Room for a place: a chunk's short name (at most LUA_IDSIZE) and a line, or
// a timeline's "file:line".
constexpr size_t kPlaceCapacity = 512;

// The text of a string, cut as ScriptErrorValueText cuts it.
std::string CutErrorText(std::string_view text) {
    if (text.size() <= kScriptErrorTextLimit) return std::string(text);
    // Cut before a character, never inside one.
    size_t cut = kScriptErrorTextLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size() - cut) + " more bytes)";
}

// Reporting must not be what runs out of memory: with little left, the
// error is dropped unreported.
void Report(lua_State* L, int index, int level) {
    try {
        // On a coroutine that has failed the value cannot be replaced (that
        // would allocate where no raise is caught): its text is placed here.
        std::array<char, kPlaceCapacity> place{};
        const size_t replaced = g_placer ? g_placer(L, index, level, place) : 0;
        std::string text;
        if (replaced == 0) {
            text = ScriptErrorValueText(L, index);
        } else {
            size_t size = 0;
            const char* raised = lua_tolstring(L, index, &size);
            text = CutErrorText(std::string(place.data()) + ": " + std::string(raised + replaced, size - replaced));
        }
        kit::Log("script error (dropped): " + text + "\n" + ScriptTraceback(L, level));
    } catch (const std::bad_alloc&) {
    }
}

// The error handler: runs where the error was raised, so the frames are
// still there to trace. The error value is placed, and otherwise stays as it
// was.
int ReportingHandler(lua_State* L) {
    lua_settop(L, 1);
    if (PushPlacedScriptError(L, 1, 1)) lua_replace(L, 1);
    Report(L, 1, 1);
    return 1;
}

// The called function's stand-in: its arguments are the name, then the call's own.
int CallNamedGlobal(lua_State* L) {
    lua_pushvalue(L, 1);
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

}  // namespace

std::string ScriptTraceback(lua_State* L, int level) {
    std::string out = "stack traceback:";
    lua_Debug ar;
    for (; lua_getstack(L, level, &ar); ++level) {
        lua_getinfo(L, "Snl", &ar);
        out += "\n\t";
        out += ar.short_src;
        // Piece by piece: GCC 12 wrongly warns (-Wrestrict) about a literal + a temporary string.
        if (ar.currentline > 0) out.append(":").append(std::to_string(ar.currentline));
        out += ": in ";
        if (*ar.namewhat) {
            out += std::string("function '") + ar.name + "'";
        } else if (*ar.what == 'm') {
            out += "main chunk";
        } else if (*ar.what == 'C') {
            out += "?";
        } else {
            out += std::string("function <") + ar.short_src + ":" + std::to_string(ar.linedefined) + ">";
        }
    }
    return out;
}

int CallDroppingErrors(lua_State* L, int nargs, int nresults) {
    const int function = lua_gettop(L) - nargs;
    lua_pushcfunction(L, ReportingHandler);
    lua_insert(L, function);
    ScriptCallBudget budget;
    const int status = lua_pcall(L, nargs, nresults, function);
    lua_remove(L, function);
    return status;
}

int CallGlobalDroppingErrors(lua_State* L, const char* name, int nargs, int nresults) {
    const int first = lua_gettop(L) - nargs + 1;
    lua_pushcfunction(L, CallNamedGlobal);
    lua_insert(L, first);
    lua_pushstring(L, name);
    lua_insert(L, first + 1);
    return CallDroppingErrors(L, nargs + 1, nresults);
}

int PushGlobalDroppingErrors(lua_State* L, const char* name) {
    lua_pushcfunction(L, ReadGlobal);
    lua_pushstring(L, name);
    return CallDroppingErrors(L, 1, 1);
}

void ReportFailedResume(lua_State* thread) { Report(thread, -1, 0); }

void SetScriptErrorPlacer(ScriptErrorPlacer placer) { g_placer = placer; }

bool PushPlacedScriptError(lua_State* L, int index, int level) {
    if (!g_placer) return false;
    index = index < 0 ? lua_gettop(L) + 1 + index : index;
    std::array<char, kPlaceCapacity> place{};
    const size_t replaced = g_placer(L, index, level, place);
    if (replaced == 0) return false;
    size_t size = 0;
    const char* raised = lua_tolstring(L, index, &size);
    // Only Lua's own strings from here: a raise leaves nothing behind.
    lua_pushstring(L, place.data());
    lua_pushliteral(L, ": ");
    lua_pushlstring(L, raised + replaced, size - replaced);
    lua_concat(L, 3);
    return true;
}

std::string ScriptErrorValueText(lua_State* L, int index) {
    if (!lua_isstring(L, index)) return std::string("(error value of type ") + luaL_typename(L, index) + ")";
    size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return CutErrorText(std::string_view(text, size));
}
