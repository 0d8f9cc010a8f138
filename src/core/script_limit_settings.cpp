#include "core/script_limit_settings.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/data_error.h"
#include "core/script_call_limit.h"
#include "core/setting_tables.h"

namespace {

constexpr char kTable[] = "Script";

// The row's number; a malformed or negative one ends the program.
double ReadLimit(const char* row) {
    try {
        const double value = GetSettingNumber(kTable, row, 0);
        if (value < 0) {
            const SettingTable& table = GetSettingTables().at(kTable);
            throw DataError(table.file, table.rows.at(row).line,
                            std::string(row) + " is negative; 0 turns the limit off");
        }
        return value;
    } catch (const DataError& error) {
        FatalDataError(error);
    }
}

}  // namespace

void SetScriptCallLimitsFromSettings() {
    // Counted in whole instructions: a fraction is one more, and a number past
    // what the count can reach is as good as none reached.
    const double instructions = std::ceil(ReadLimit("CallInstructionLimit"));
    SetScriptCallLimit(instructions >= 0x1p62 ? INT64_C(1) << 62 : static_cast<int64_t>(instructions));
    SetScriptCallTimeLimit(ReadLimit("CallSecondsLimit"));
}
