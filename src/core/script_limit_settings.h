// The limits on a script call, as data/setting/Script.tsv gives them.
#pragma once

// Sets the instruction limit and the wall-time limit (core/script_call_limit.h)
// from the rows CallInstructionLimit and CallSecondsLimit. Only 0 turns a
// limit off: a positive value too small to count is the smallest limit, and a
// negative one is a data error naming the row, which ends the program.
void SetScriptCallLimitsFromSettings();
