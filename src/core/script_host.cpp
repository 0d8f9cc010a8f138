#include "core/script_host.h"

#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "core/data_error.h"
#include "core/dropped_script_errors.h"
#include "core/script_call_limit.h"
#include "kit/kit.h"

namespace {

constexpr size_t kHostErrorLimit = 999;

lua_State* g_state = nullptr;

std::string& LastError() {
    static std::string text;
    return text;
}

const char* StatusPrefix(int status) {
    switch (status) {
        case LUA_ERRRUN: return "SCRIPT RUNTIME ERROR: ";
        case LUA_ERRSYNTAX: return "SCRIPT SYNTAX ERROR: ";
        case LUA_ERRMEM: return "SCRIPT MEMORY ERROR: ";
        default: return "SCRIPT UNKNOWN ERROR: ";
    }
}

const char* KindText(int status) {
    switch (status) {
        case LUA_ERRRUN: return "SCRIPT RUNTIME ERROR";
        case LUA_ERRSYNTAX: return "SCRIPT SYNTAX ERROR";
        case LUA_ERRMEM: return "SCRIPT MEMORY ERROR";
        case LUA_ERRFILE: return "SCRIPT FILE ERROR";
        default: return "";
    }
}

// Run protected: debug may be anything, and reading it or its field may raise.
int FindTracebackHandler(lua_State* L) {
    auto* handler = static_cast<lua_CFunction*>(lua_touserdata(L, 1));
    lua_getglobal(L, "debug");
    lua_getfield(L, -1, "traceback");
    if (lua_iscfunction(L, -1)) *handler = lua_tocfunction(L, -1);
    return 0;
}

}  // namespace

int ReadGlobal(lua_State* L) {
    lua_gettable(L, LUA_GLOBALSINDEX);
    return 1;
}

void OpenScriptStateWith(std::initializer_list<lua_CFunction> modules) {
    if (g_state) return;
    lua_State* L = luaL_newstate();
    if (!L) throw std::runtime_error("cannot create the Lua state");
    luaL_openlibs(L);
    WatchScriptCalls(L);
    for (lua_CFunction open : modules) open(L);
    g_state = L;
}

void CloseScriptState() {
    if (!g_state) return;
    // Closing runs the scripts' __gc finalizers.
    ScriptCallBudget budget("closing the script state");
    lua_close(g_state);
    g_state = nullptr;
}

lua_State* GetScriptState() { return g_state; }

const std::string& GetLastScriptError() { return LastError(); }

void SetScriptErrorText(lua_State* L, int status) {
    LastError().clear();
    if (status == 0 || status == LUA_YIELD) return;
    LastError() = StatusPrefix(status);
    if (lua_type(L, -1) == LUA_TSTRING) LastError() += ScriptErrorValueText(L, -1);
}

bool RunScriptFile(const std::string& path, lua_State* L) {
    const int64_t size = kit::FileSize(path);
    kit::FileHandle file = size < 0 ? 0 : kit::FileOpen(path);
    if (file == 0) {
        LastError() = "SCRIPT FILE ERROR: cannot open " + path;
        return false;
    }
    if (size == 0) {
        kit::FileClose(file);
        // Said in words: the box that shows this would otherwise be blank.
        LastError() = "SCRIPT FILE ERROR: " + path + " is empty";
        return false;
    }
    std::vector<char> buffer;
    try {
        buffer.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        kit::FileClose(file);
        FatalDataError(OutOfMemoryDataError(path, 0));
    }
    const size_t got = kit::FileRead(buffer.data(), buffer.size(), file);
    kit::FileClose(file);
    if (got != buffer.size()) {
        LastError() = "SCRIPT FILE ERROR: cannot read " + path;
        return false;
    }
    // A UTF-8 byte-order mark, which some editors put first, is no Lua: it is
    // skipped, as Lua's own file loader does from 5.2 on. It stands before the
    // first line, so the line numbers stay as they are.
    std::string_view text(buffer.data(), buffer.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // Lua 5.1 runs a precompiled chunk without checking it, so a damaged one
    // crashes the game; ours are all text.
    if (text.starts_with(LUA_SIGNATURE)) {
        FatalDataError(DataError(path, 0, "precompiled (binary) Lua, but the game reads its scripts as text only"));
    }
    LuaStackGuard guard(L);
    // Loading allocates, and so may run the collector and a __gc with it.
    ScriptCallBudget budget(path.c_str());
    // "@path" is Lua's form for a chunk read from a file: messages and
    // tracebacks then read "path:line:", and a long path is shortened from
    // its start, so the file name always survives.
    const std::string chunkName = "@" + path;
    int status = luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str());
    if (status == 0) status = lua_pcall(L, 0, 0, 0);
    SetScriptErrorText(L, status);
    return status == 0;
}

// ------------------------------------------------------------- values --

ScriptValue& ScriptValueList::Next() {
    if (count_ >= kCapacity) throw std::length_error("more than 20 script values in one call");
    ScriptValue& v = values_[count_++];
    v = ScriptValue{};
    return v;
}

void ScriptValueList::AddNumber(double value) {
    ScriptValue& v = Next();
    v.tag = ScriptValue::kNumber;
    v.number = value;
}

void ScriptValueList::AddString(const std::string& value) {
    ScriptValue& v = Next();
    v.tag = ScriptValue::kString;
    v.string = value;
}

void ScriptValueList::AddBoolean(bool value) {
    ScriptValue& v = Next();
    v.tag = ScriptValue::kBoolean;
    v.boolean = value;
}

void ScriptValueList::AddNil() { Next(); }

double ScriptValueList::GetNumber(int index) const {
    if (index < 0 || index >= count_ || values_[index].tag != ScriptValue::kNumber) return 0;
    return values_[index].number;
}

const std::string* ScriptValueList::GetString(int index) const {
    if (index < 0 || index >= count_ || values_[index].tag != ScriptValue::kString) return nullptr;
    return &values_[index].string;
}

int ScriptValueList::PushAll(lua_State* L) const {
    for (int i = 0; i < count_; ++i) {
        const ScriptValue& v = values_[i];
        switch (v.tag) {
            case ScriptValue::kBoolean: lua_pushboolean(L, v.boolean); break;
            case ScriptValue::kNumber: lua_pushnumber(L, v.number); break;
            case ScriptValue::kString: lua_pushlstring(L, v.string.data(), v.string.size()); break;
            default: lua_pushnil(L); break;
        }
    }
    return count_;
}

void ScriptValueList::ReadResults(lua_State* L, int n) {
    Clear();
    for (int i = -n; i < 0; ++i) {
        switch (lua_type(L, i)) {
            case LUA_TBOOLEAN: AddBoolean(lua_toboolean(L, i) != 0); break;
            case LUA_TNUMBER: AddNumber(lua_tonumber(L, i)); break;
            case LUA_TSTRING: {
                size_t len = 0;
                const char* s = lua_tolstring(L, i, &len);
                AddString(std::string(s, len));
                break;
            }
            default: AddNil(); break;
        }
    }
}

// --------------------------------------------------------------- host --

ScriptHost::ScriptHost(lua_State* L) : L_(L) {
    // A debug that is not a table, or that raises when read, gives no handler.
    LuaStackGuard guard(L_);
    ScriptCallBudget budget;
    lua_cpcall(L_, FindTracebackHandler, &handler_);
}

void ScriptHost::SetError(std::string text) {
    if (text.size() > kHostErrorLimit) text.resize(kHostErrorLimit);
    error_ = std::move(text);
}

bool ScriptHost::CallFunction(const char* name, ScriptValueList* results, int n, const ScriptValueList* args) {
    LuaStackGuard guard(L_);
    if (results) results->Clear();
    if (n < 0 || n > ScriptValueList::kCapacity) throw std::length_error("more than 20 script results asked");
    const std::string where = std::string("calling function<") + name + ">";
    // Room for the handler, the function and a full argument list.
    if (!lua_checkstack(L_, ScriptValueList::kCapacity + 2)) {
        SetError(where + " : " + KindText(LUA_ERRMEM) + " : stack overflow");
        return false;
    }
    // Before the first push: a push may run the collector, and a __gc with it.
    ScriptCallBudget budget(name);
    int handlerIndex = 0;
    if (handler_) {
        lua_pushcfunction(L_, handler_);
        handlerIndex = lua_gettop(L_);
    }
    const auto failed = [&](int status) {
        SetError(where + " : " + KindText(status) + " : " + (lua_isstring(L_, -1) ? ScriptErrorValueText(L_, -1) : ""));
        return false;
    };
    lua_pushcfunction(L_, ReadGlobal);
    lua_pushstring(L_, name);
    if (const int status = lua_pcall(L_, 1, 1, handlerIndex); status != 0) return failed(status);
    if (!lua_isfunction(L_, -1)) {
        SetError(where + " : the function not found.");
        return false;
    }
    const int argc = args ? args->PushAll(L_) : 0;
    if (const int status = lua_pcall(L_, argc, n, handlerIndex); status != 0) return failed(status);
    if (results) results->ReadResults(L_, n);
    return true;
}
