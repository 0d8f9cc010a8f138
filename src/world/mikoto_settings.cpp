/*
 * Reads the second ship's attack values through CachedSetting cells of the "Player" table. The
 * per-level values use a LevelRow holding one cell for each of the columns 0 to 5 of a named row,
 * and the flat values use a single cell at column 0. Each function keeps its row or cell in a
 * function-local static, so it is built on that function's first call.
 */
#include "world/mikoto_settings.h"

#include <algorithm>

#include "core/setting_tables.h"

namespace mikoto_settings {

namespace {

constexpr int kLevels = 6;

// One row of the "Player" table with a column for each power level.
class LevelRow {
public:
    explicit LevelRow(const char* row)
        : columns_{{"Player", row, 0}, {"Player", row, 1}, {"Player", row, 2},
                   {"Player", row, 3}, {"Player", row, 4}, {"Player", row, 5}} {}
    // The level is clamped before indexing, so level 7 reads column 5 and level -1 reads column 0.
    int32_t At(int32_t level) const { return columns_[std::clamp(level, 0, kLevels - 1)].Integer(); }

private:
    CachedSetting columns_[kLevels];
};

}  // namespace

int32_t MainShotAttack(int32_t level) {
    static const LevelRow kRow("MikotoMainshotAtk");
    return kRow.At(level);
}

int32_t GalmAttack(int32_t level) {
    static const LevelRow kRow("MikotoGalmAtk");
    return kRow.At(level);
}

int32_t ElAttack(int32_t level) {
    static const LevelRow kRow("MikotoElAtk");
    return kRow.At(level);
}

int32_t KongouAttack(int32_t level) {
    static const LevelRow kRow("MikotoKongouAtk");
    return kRow.At(level);
}

int32_t SlashAttack() {
    static const CachedSetting kAttack("Player", "MikotoSlashAtk", 0);
    return kAttack.Integer();
}

int32_t GalmBombAttack() {
    static const CachedSetting kAttack("Player", "MikotoGalmBombAtk", 0);
    return kAttack.Integer();
}

int32_t ElBombAttack() {
    static const CachedSetting kAttack("Player", "MikotoElBombAtk", 0);
    return kAttack.Integer();
}

int32_t KongouBombAttack() {
    static const CachedSetting kAttack("Player", "MikotoKongouBombAtk", 0);
    return kAttack.Integer();
}

}  // namespace mikoto_settings
