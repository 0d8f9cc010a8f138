#include "script/int_argument.h"

int tolua_isint(lua_State* L, int index, int def, tolua_Error* err) {
    if (!tolua_isnumber(L, index, def, err)) return 0;
    // A left-out optional argument reads as 0 here and takes its default.
    if (FitsInt(lua_tonumber(L, index))) return 1;
    err->index = index;
    err->array = 0;
    err->type = "number from -2147483648 to 2147483647";
    return 0;
}
