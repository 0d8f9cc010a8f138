// A movable object whose behaviour is a Lua coroutine: one thread of the global
// Lua state, kept alive by a registry reference, resumed once a frame unless it
// waits. The object's life events are global Lua functions called by name on
// the state's main thread (never on the coroutine, which is mostly suspended).
// Around every resume and call the object is pushed on the controlee stack, so
// the enemy-module functions that its script calls act on it.
//
// Script errors never stop the game: a failing coroutine is finished, a failing
// hook is dropped; both are written to standard error with their traceback.
// Each resume and call runs on a script call budget (core/script_call_limit.h),
// so one that never comes back fails the same way.
#pragma once

#include <cstdint>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "core/frame_counter.h"
#include "world/object_movable.h"

// The global Lua functions of the object protocol (defined by our start-up scripts).
namespace ScriptHook {
inline constexpr char kInitStorage[] = "__init_storage";          // (id) a new object's storage
inline constexpr char kPopStorage[] = "__pop_storage";            // (id) makes its storage current
inline constexpr char kCallInitialize[] = "__call_initialize";    // (definition id) at spawn
inline constexpr char kCallMain[] = "__call_main";                // (definition id) the coroutine body
inline constexpr char kCallFinalize[] = "__call_finalize";        // (definition id) a death with finalize
inline constexpr char kFinalizeStorage[] = "__finalize_storage";  // (id) idempotent
inline constexpr char kCallHPCallback[] = "__callHPCallback";     // (id, threshold)
}  // namespace ScriptHook

// Ids and definition ids reach scripts as the number of their 32-bit value read unsigned.
inline double ScriptNumberOfId(int32_t id) { return static_cast<double>(static_cast<uint32_t>(id)); }

class Object_HasLuaThread : public Object_Movable {
public:
    // A fresh, unstarted thread on the global state (none while the state is closed).
    Object_HasLuaThread();
    ~Object_HasLuaThread() override;

    // One frame of the script: counts a wait down, or resumes the coroutine (starting
    // it through PushMainFunction the first time).
    void ResumeThread();
    // A new unstarted coroutine in place of the old one, not waiting and not finished.
    // Never called while this object's own coroutine runs: a running object is live,
    // and only objects leaving the free pool are reset.
    void ResetThread();
    // Sleeps the coroutine for this many frames after its next yield; 0 or less: none.
    void Wait(int32_t frames);
    // Calls the global function of that name with the number, for this object.
    void CallScriptFunction(const char* name, double number);
    // The same with two numbers.
    void CallScriptFunction(const char* name, double first, double second);

    bool IsThreadFinished() const { return finished_; }
    // Finished by an error (its body could not be read, or it raised one),
    // not by returning.
    bool HasThreadFailed() const { return failed_; }
    int32_t GetWaitCount() const { return wait_.GetCount(); }
    lua_State* GetThread() const { return thread_; }

protected:
    // Pushes the function that starts the coroutine and its arguments on the thread and
    // returns the argument count; negative: nothing to run.
    virtual int PushMainFunction() { return -1; }
    // Before every resume.
    virtual void BeforeResume() {}
    // Whose script this is, for the message of a call that never returns;
    // null when not known. Must outlive the calls.
    virtual const char* ScriptOwnerName() const { return nullptr; }
    // Pushes the global function of that name and one number on the thread; returns 1.
    // When the name cannot be read (reported) the coroutine is finished; returns -1.
    int PushGlobalCall(const char* name, double number);

private:
    void NewThread();
    void ReleaseThread();
    // Resumes or starts the coroutine once; its status (LUA_YIELD also when
    // there was nothing to start). A failure is reported.
    int Resume();
    void CallHook(const char* name, int argc, double first, double second);

    lua_State* thread_ = nullptr;
    int threadRef_ = LUA_NOREF;
    FrameCounter wait_;
    bool finished_ = false;
    bool failed_ = false;
};
