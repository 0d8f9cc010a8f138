// The text functions bound in all three script modules.
#pragma once

namespace ScriptText {

// Appends the text to the on-screen debug text, as text (never as a format).
void printDx(const char* text);
// Both kept for the scripts that call them; they print nothing.
void debugOut(const char* text);
void println(const char* text);

}  // namespace ScriptText
