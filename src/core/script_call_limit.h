// A script call that never comes back to the game (a loop without a yield)
// would freeze it for good: no frame, no window events, no way out but a kill.
// So every Lua state the game runs scripts in carries a count hook, and every
// call the game makes into Lua (a resume, a hook or timeline call, a script
// file) runs inside a ScriptCallBudget. The hook counts the instructions of
// the innermost budget's call; once they pass the limit it raises an error in
// the running script, naming where it stood, and the caller drops and reports
// that error as it does any other script error. The game goes on.
//
// A call made from inside another (a spawn running the new enemy's hooks) has
// a budget of its own; the outer call's count waits for it. Lua code running
// outside any budget is not limited.
//
// The hook cannot see everything: Lua runs an xpcall error handler raised
// from the hook, and __gc finalizers, with hooks off, and one long C call (a
// pattern match that backtracks for ever) runs no instructions at all. For
// those a watchdog thread keeps the last line: when the outermost budgets'
// calls have held up one frame for longer than the time limit (one call that
// never returns, or many short ones), it names the call and the last line
// the hook saw, and ends the process with status 1 (core/script_watchdog.h).
// It cannot unwind the stuck thread, so it runs nothing of the normal
// shutdown (the settings files are left as they were).
#pragma once

#include <cstdint>

extern "C" {
#include <lua.h>
}

// The instructions one call may run; 0: no limit. Start-up sets it from the
// setting before its first script runs (core/script_limit_settings.h).
void SetScriptCallLimit(int64_t instructions);
int64_t GetScriptCallLimit();

// The wall time the calls of one frame may take before the game ends; 0 or
// less: none. The first positive limit starts the watchdog thread.
void SetScriptCallTimeLimit(double seconds);

// Sets the count hook on a state or a thread. Threads that Lua makes from a
// hooked thread (coroutine.create in a script) start with its hook.
void WatchScriptCalls(lua_State* L);

class ScriptCallBudget {
public:
    // what and about name the call in the watchdog's message (the function
    // or file, and whose it is); both must outlive the call (the watchdog
    // copies them). An inner budget without them is named by its outer one.
    explicit ScriptCallBudget(const char* what = nullptr, const char* about = nullptr);
    ~ScriptCallBudget();
    ScriptCallBudget(const ScriptCallBudget&) = delete;
    ScriptCallBudget& operator=(const ScriptCallBudget&) = delete;

    // For the hook: counts one run of it, and raises once past the limit.
    void Count(lua_State* L, lua_Debug* ar);

private:
    ScriptCallBudget* outer_;
    const char* what_;
    const char* about_;
    int64_t count_ = 0;  // hook runs
    // Where the call stood when it was stopped; raised again as it was, so a
    // script that catches it and runs on is still reported at the runaway.
    char stopped_[320] = "";
};
