#include "world/object_has_lua_thread.h"

#include <string>

#include "core/dropped_script_errors.h"
#include "core/script_call_limit.h"
#include "core/script_host.h"
#include "kit/kit.h"
#include "world/controlee_stack.h"

namespace {

struct NewThreadRequest {
    lua_State* thread = nullptr;
    int ref = LUA_NOREF;
};

// Run protected: running out of memory here must come back as a status, not
// unwind the C++ frames of whoever spawned the object.
int MakeAnchoredThread(lua_State* L) {
    auto* request = static_cast<NewThreadRequest*>(lua_touserdata(L, 1));
    request->thread = lua_newthread(L);
    WatchScriptCalls(request->thread);
    // Anchored in the registry: a coroutine resumed from C is otherwise not reachable
    // by the collector.
    request->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

}  // namespace

Object_HasLuaThread::Object_HasLuaThread() { NewThread(); }

Object_HasLuaThread::~Object_HasLuaThread() { ReleaseThread(); }

void Object_HasLuaThread::NewThread() {
    lua_State* L = GetScriptState();
    NewThreadRequest request;
    // Making the thread may run the collector, and with it __gc finalizers.
    ScriptCallBudget budget("making a script thread");
    if (L && lua_cpcall(L, MakeAnchoredThread, &request) != 0) {
        kit::Log(std::string("cannot make a script thread: ") + (lua_isstring(L, -1) ? lua_tostring(L, -1) : ""));
        lua_pop(L, 1);
        request = {};
    }
    thread_ = request.thread;
    threadRef_ = request.ref;
    // Without a thread there is nothing to run: the object lives without a script.
    finished_ = thread_ == nullptr;
    failed_ = false;
}

void Object_HasLuaThread::ReleaseThread() {
    lua_State* L = GetScriptState();
    if (L && threadRef_ != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, threadRef_);
    thread_ = nullptr;
    threadRef_ = LUA_NOREF;
}

void Object_HasLuaThread::ResetThread() {
    ReleaseThread();
    NewThread();
    wait_.SetMax(0);
    wait_.Reset();
    if (thread_) lua_settop(thread_, 0);
}

void Object_HasLuaThread::Wait(int32_t frames) {
    wait_.SetMax(frames);
    wait_.Reset();
}

void Object_HasLuaThread::ResumeThread() {
    if (wait_.GetCount() > 0) {
        wait_.Tick();
        return;
    }
    if (finished_ || !thread_) return;
    const int status = Resume();
    if (status == LUA_YIELD) return;
    finished_ = true;
    failed_ = status != 0;
}

int Object_HasLuaThread::Resume() {
    const bool yielded = lua_status(thread_) == LUA_YIELD;
    if (!yielded) lua_settop(thread_, 0);
    // Whatever the resume leaves (yielded values, results, an error) goes.
    LuaStackGuard guard(thread_);
    BeforeResume();
    int status;
    {
        // Before the pushes: reading the body may run the collector, and a
        // __gc with it.
        ScriptCallBudget budget("main", ScriptOwnerName());
        int argc = 1;
        if (yielded) {
            lua_pushboolean(thread_, 1);
        } else {
            argc = PushMainFunction();
            if (argc < 0) return LUA_YIELD;
        }
        ControleeScope scope(this);
        status = lua_resume(thread_, argc);
    }
    if (status != 0 && status != LUA_YIELD) ReportFailedResume(thread_);
    return status;
}

void Object_HasLuaThread::CallScriptFunction(const char* name, double number) { CallHook(name, 1, number, 0.0); }

void Object_HasLuaThread::CallScriptFunction(const char* name, double first, double second) {
    CallHook(name, 2, first, second);
}

// On the state's main thread, never on the object's own: Lua 5.1 takes a
// count-hook tick that falls inside code run on a coroutine suspended at a
// yield for a yield of the hook, and drops the running function where it
// stands. The main thread is never suspended, carries the same count hook and
// sees the same globals, so whatever a hook sets the coroutine sees.
void Object_HasLuaThread::CallHook(const char* name, int argc, double first, double second) {
    lua_State* L = GetScriptState();
    if (!thread_ || !L) return;
    LuaStackGuard guard(L);
    // The numbers, the call's stand-in, the name and the error handler.
    if (!lua_checkstack(L, 5)) {
        kit::Log(std::string("script error (dropped): no room on the Lua stack to call ") + name);
        return;
    }
    ScriptCallBudget budget(name, ScriptOwnerName());
    lua_pushnumber(L, first);
    if (argc > 1) lua_pushnumber(L, second);
    ControleeScope scope(this);
    CallGlobalDroppingErrors(L, name, argc, 0);
}

// On the thread itself: it has not started, so it is not suspended.
int Object_HasLuaThread::PushGlobalCall(const char* name, double number) {
    if (!lua_checkstack(thread_, 4) || PushGlobalDroppingErrors(thread_, name) != 0) {
        // A body that cannot be read fails at once, as one that raises does.
        finished_ = failed_ = true;
        return -1;
    }
    lua_pushnumber(thread_, number);
    return 1;
}
