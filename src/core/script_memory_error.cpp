#include "core/script_memory_error.h"

namespace {

// The state's allocator for one allocation: that one fails, so that Lua
// raises its memory error itself, with its own status and message; frees
// pass through, and the state gets its own allocator back at once.
struct FailingAllocation {
    lua_State* L;
    lua_Alloc alloc;
    void* ud;
};

void* FailOnce(void* ud, void* block, size_t oldSize, size_t newSize) {
    const auto* failing = static_cast<const FailingAllocation*>(ud);
    if (newSize == 0) return failing->alloc(failing->ud, block, oldSize, newSize);
    lua_setallocf(failing->L, failing->alloc, failing->ud);
    return nullptr;
}

}  // namespace

int RaiseScriptMemoryError(lua_State* L) {
    FailingAllocation failing{L, nullptr, nullptr};
    failing.alloc = lua_getallocf(L, &failing.ud);
    lua_setallocf(L, FailOnce, &failing);
    lua_newuserdata(L, 1);
    // Not reached: the allocation above fails and Lua unwinds.
    return lua_error(L);
}
