// The layer over the embedded Lua 5.1: the global state, running script
// files, calling global functions by name, and the last script error text.
#pragma once

#include <initializer_list>
#include <string>

extern "C" {
#include <lua.h>
}

// Opens the global state when it is closed: Lua's standard libraries, then
// each module in order. The game opens it with its own modules through
// OpenScriptState (script/script_modules.h).
void OpenScriptStateWith(std::initializer_list<lua_CFunction> modules);
void CloseScriptState();
lua_State* GetScriptState();  // null while closed
bool RunScriptFile(const std::string& path, lua_State* L);
const std::string& GetLastScriptError();
void SetScriptErrorText(lua_State* L, int status);

// For a protected call: the value of the global named by the one argument.
// Reading a global runs the globals table's __index, which a script may have
// made raise (the usual guard against mistyped names); so the game reads
// globals only inside protected calls.
int ReadGlobal(lua_State* L);

struct ScriptValue {
    enum Tag { kNil = 0, kBoolean = 1, kNumber = 3, kString = 4 };
    Tag tag = kNil;
    bool boolean = false;
    double number = 0;
    std::string string;
};

class ScriptValueList {
public:
    static constexpr int kCapacity = 20;
    void Clear() { count_ = 0; }
    void AddNumber(double value);
    void AddString(const std::string& value);
    void AddBoolean(bool value);
    void AddNil();
    int Count() const { return count_; }
    const ScriptValue& At(int index) const { return values_[index]; }
    double GetNumber(int index) const;
    const std::string* GetString(int index) const;  // null when not a string
    int PushAll(lua_State* L) const;
    void ReadResults(lua_State* L, int n);

private:
    ScriptValue& Next();
    ScriptValue values_[kCapacity];
    int count_ = 0;
};

class ScriptHost {
public:
    explicit ScriptHost(lua_State* L);
    bool CallFunction(const char* name, ScriptValueList* results, int n, const ScriptValueList* args);
    const std::string& GetErrorText() const { return error_; }
    lua_State* state() const { return L_; }

private:
    void SetError(std::string text);
    lua_State* L_;
    std::string error_;
    lua_CFunction handler_ = nullptr;
};

// Puts the stack top back where it was, when the stack has grown.
class LuaStackGuard {
public:
    explicit LuaStackGuard(lua_State* L) : L_(L), top_(L ? lua_gettop(L) : 0) {}
    ~LuaStackGuard() {
        if (L_ && lua_gettop(L_) > top_) lua_settop(L_, top_);
    }
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

private:
    lua_State* L_;
    int top_;
};
