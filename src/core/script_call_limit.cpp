#include "core/script_call_limit.h"

#include <cstdio>

#include "core/script_watchdog.h"

namespace {

// The hook runs once every this many instructions of a thread: seldom enough
// to cost nothing visible, often enough to keep the limit to within as many.
constexpr int kInstructionsPerCount = 1000;

int64_t g_limit = 0;
ScriptCallBudget* g_current = nullptr;

void CountHook(lua_State* L, lua_Debug* ar) {
    if (g_current) {
        g_current->Count(L, ar);
    } else if (lua_gethookcount(L) != kInstructionsPerCount) {
        WatchScriptCalls(L);
    }
}

}  // namespace

void SetScriptCallLimit(int64_t instructions) { g_limit = instructions > 0 ? instructions : 0; }

int64_t GetScriptCallLimit() { return g_limit; }

void SetScriptCallTimeLimit(double seconds) { SetScriptWatchdogLimit(seconds); }

void WatchScriptCalls(lua_State* L) { lua_sethook(L, CountHook, LUA_MASKCOUNT, kInstructionsPerCount); }

ScriptCallBudget::ScriptCallBudget(const char* what, const char* about)
    : outer_(g_current),
      what_(what || !outer_ ? what : outer_->what_),
      about_(what || !outer_ ? about : outer_->about_) {
    g_current = this;
    if (!outer_) ArmScriptWatchdog();
    // An inner call without a name of its own goes on under its outer one's.
    if (!outer_ || what) NameWatchedCall(what_, about_);
}

ScriptCallBudget::~ScriptCallBudget() {
    g_current = outer_;
    if (!outer_) {
        DisarmScriptWatchdog();
    } else if (what_ != outer_->what_ || about_ != outer_->about_) {
        NameWatchedCall(outer_->what_, outer_->about_);
    }
}

void ScriptCallBudget::Count(lua_State* L, lua_Debug* ar) {
    NoteWatchedLine(L, ar);
    if (g_limit == 0 || ++count_ * kInstructionsPerCount <= g_limit) {
        // Back to the sparse count on a thread left at every instruction.
        if (lua_gethookcount(L) != kInstructionsPerCount) WatchScriptCalls(L);
        return;
    }
    // From now on at every instruction: a script that catches the error in a
    // loop of its own meets it again as soon as it runs outside its pcall.
    if (lua_gethookcount(L) != 1) lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
    if (!*stopped_) {
        lua_getinfo(L, "Sl", ar);
        std::snprintf(stopped_, sizeof stopped_,
                      "%s:%d: the call ran past %lld instructions without returning to the game; it is stopped",
                      ar->short_src, ar->currentline, static_cast<long long>(g_limit));
    }
    lua_pushstring(L, stopped_);
    lua_error(L);
}
