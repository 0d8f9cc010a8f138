// Every function of the generated script modules is registered through
// RegisterGuardedBinding (the generator puts it in place of tolua_function,
// see binding_generator.lua), and so is every binding written by hand: a
// std::bad_alloc thrown by the game's code under a binding becomes the
// script's memory error (core/script_memory_error.h) at the binding's edge,
// before it can reach Lua's C frames. The binding is a template argument, so
// the guard costs a call nothing.
#pragma once

#include <new>

extern "C" {
#include <lua.h>
}

#include "core/script_memory_error.h"

// The binding under the guard. Lua's error is raised only once the catch
// block is left: it unwinds with longjmp.
template <lua_CFunction binding>
int GuardedBinding(lua_State* L) {
    try {
        return binding(L);
    } catch (const std::bad_alloc&) {
    }
    return RaiseScriptMemoryError(L);
}

// What the generator's tolua_function does, with the function guarded.
template <lua_CFunction binding>
void RegisterGuardedBinding(lua_State* L, const char* name) {
    lua_pushstring(L, name);
    lua_pushcfunction(L, GuardedBinding<binding>);
    lua_rawset(L, -3);
}
