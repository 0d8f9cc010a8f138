#include "core/dropped_script_errors.h"

#include <new>

extern "C" {
#include <lauxlib.h>
}

#include "core/script_call_limit.h"
#include "core/script_host.h"
#include "kit/kit.h"

namespace {

// Reporting must not be what runs out of memory: with little left, the
// error is dropped unreported.
void Report(lua_State* L, int index, int level) {
    try {
        kit::Log("script error (dropped): " + ScriptErrorValueText(L, index) + "\n" + ScriptTraceback(L, level));
    } catch (const std::bad_alloc&) {
    }
}

// The error handler: runs where the error was raised, so the frames are
// still there to trace. The error value stays as it was.
int ReportingHandler(lua_State* L) {
    Report(L, 1, 1);
    lua_settop(L, 1);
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

std::string ScriptErrorValueText(lua_State* L, int index) {
    if (!lua_isstring(L, index)) return std::string("(error value of type ") + luaL_typename(L, index) + ")";
    size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    if (size <= kScriptErrorTextLimit) return std::string(text, size);
    // Cut before a character, never inside one.
    size_t cut = kScriptErrorTextLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text, cut) + "... (" + std::to_string(size - cut) + " more bytes)";
}
