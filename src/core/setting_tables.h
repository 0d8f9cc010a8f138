// The game-balance settings, loaded at start-up from data/setting/*.tsv.
//
// Each file is one table, named after the file without ".tsv" (case kept).
// Each line is a row: the key, a tab, then the columns separated by tabs;
// lines starting with "/" are comments, a row without columns is dropped and a
// later row with the same key replaces the earlier one. Files load in the
// sorted order of the file search, and a table loaded again is replaced whole.
//
// Reading a table, row or column that is not there, or a column that does not
// begin with a decimal number, is an error in the data: the Get functions
// throw DataError naming the file (and the row's line), and CachedSetting, the
// form the game reads through, turns it into a fatal error with a message box.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data_listings.h"

struct SettingRow {
    std::vector<std::string> columns;
    int line = 0;  // in the file, for error messages
};

struct SettingTable {
    std::string file;  // the path it was loaded from
    std::unordered_map<std::string, SettingRow> rows;
};

using SettingTables = std::unordered_map<std::string, SettingTable>;

inline constexpr const char* kSettingDirectory = kSettingTableListing.folder;

// The program-wide tables.
SettingTables& GetSettingTables();

// Clears every table, then loads every data/setting/*.tsv.
void LoadAllSettingTables();
// Loads every file the pattern finds, each as directory + its name; false when
// nothing matched.
bool LoadSettingTableFiles(const std::string& pattern, const std::string& directory);
// Loads one file; a file that cannot be opened leaves the tables as they are.
void LoadSettingTable(const std::string& directory, const std::string& fileName);

// Lookups, each throwing DataError when the value is missing or malformed.
const std::string& GetSettingText(const std::string& table, const std::string& row, int column);
// The cell must begin with a finite decimal number, read as strtod reads one
// (what follows it is ignored, and said: ReadLeadingNumber).
double GetSettingNumber(const std::string& table, const std::string& row, int column);
// The number truncated toward zero; it must fit an int.
int GetSettingInteger(const std::string& table, const std::string& row, int column);

// One setting, converted on first use and kept for the rest of the run.
// Declare it static where the value is read:
//     static const CachedSetting kKillScore("Score", "KillEnemy", 0);
//     AddScore(kKillScore.Integer());
// A missing or malformed value ends the program through FatalDataError.
class CachedSetting {
public:
    CachedSetting(std::string table, std::string row, int column)
        : table_(std::move(table)), row_(std::move(row)), column_(column) {}

    const std::string& Text() const;
    double Number() const;
    int Integer() const;

private:
    std::string table_;
    std::string row_;
    int column_;
    mutable std::optional<std::string> text_;
    mutable std::optional<double> number_;
    mutable std::optional<int> integer_;
};
