-- Loaded by the binding generator (tolua++ -L) before it reads a .pkg file.

-- The generator's own int is a number converted by a plain cast, which is
-- undefined for a NaN, an infinity or a value outside int, and lets a script
-- set any field to garbage. Here int becomes a basic type of its own: every
-- generated binding checks an int argument with tolua_isint, converts it with
-- tolua_toint and returns one with tolua_pushint (script/int_argument.h), so
-- a bad value raises the binding's own error, which names the function and
-- the argument. Each .pkg file includes that header.
_basic['int'] = 'int'
_basic_ctype['int'] = 'int'

-- The common module's read-only globals (FIELD_WIDTH, EASY, ...) are read
-- through the global table's metatable, as they must be for values that change
-- between games; the generator's warning that this is slower says nothing new.
classVariable._warning = true

-- Every module registers its functions through script/binding_guard.h, so that
-- running out of memory under a binding is the script's memory error rather
-- than a std::bad_alloc unwinding through Lua's C frames; and raises its
-- argument errors through script/argument_error.h, which says of a NaN that
-- it is not a number.
function preprocess_hook(package)
  package.code = '\n$#include "script/binding_guard.h"\n$#define tolua_function(L, name, binding) RegisterGuardedBinding<binding>(L, name)\n'
    .. '$#include "script/argument_error.h"\n$#define tolua_error(L, message, err) RaiseBindingError(L, message, err)\n'
    .. package.code
end

-- The bound functions that common.lua wraps one for one, argument for
-- argument: a script calls the wrapper, so their argument errors name it.
local wrappers = { __Wait = 'Wait', __SetHPCallback = 'SetHPCallback', __PushControleeStack = 'WithObject' }
local supcode = classFunction.supcode
function classFunction:supcode(...)
  local name = self.lname
  self.lname = wrappers[name] or name
  supcode(self, ...)
  self.lname = name
end
