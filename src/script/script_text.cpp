/*
 * printDx forwards its text to the kit's debug print, with null read as empty text.
 */
#include "script/script_text.h"

#include "kit/kit.h"
#include "script/script_error.h"

namespace ScriptText {

void printDx(const char* text) { kit::DebugPrint(TextOrEmpty(text)); }
void debugOut(const char*) {}
void println(const char*) {}

}  // namespace ScriptText
