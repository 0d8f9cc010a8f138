#include "script/binding_guard.h"

#include <new>

#include "core/script_memory_error.h"

namespace {

// The registered closure; its upvalue is the binding. Lua's error is raised
// only once the catch block is left: it unwinds with longjmp.
int CallUpvalueBinding(lua_State* L) {
    const auto binding = reinterpret_cast<lua_CFunction>(lua_touserdata(L, lua_upvalueindex(1)));
    try {
        return binding(L);
    } catch (const std::bad_alloc&) {
    }
    return RaiseScriptMemoryError(L);
}

}  // namespace

void RegisterGuardedBinding(lua_State* L, const char* name, lua_CFunction binding) {
    lua_pushstring(L, name);
    lua_pushlightuserdata(L, reinterpret_cast<void*>(binding));
    lua_pushcclosure(L, CallUpvalueBinding, 1);
    lua_rawset(L, -3);
}
