// Every function of the generated script modules is registered through
// RegisterGuardedBinding (the generator puts it in place of tolua_function,
// see binding_generator.lua), and so is every binding written by hand: a
// std::bad_alloc thrown by the game's code under a binding becomes the
// script's memory error (core/script_memory_error.h) at the binding's edge,
// before it can reach Lua's C frames.
#pragma once

extern "C" {
#include <lua.h>
}

// What the generator's tolua_function does, with the function wrapped.
void RegisterGuardedBinding(lua_State* L, const char* name, lua_CFunction binding);
