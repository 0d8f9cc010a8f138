/*
 * Keeps the program-wide setting tables, loads each .tsv file the search finds into a table named
 * after the file without its last four characters, and answers lookups by table, row key and
 * column. Every lookup goes through FindTable and FindRow, which throw DataError naming the file.
 * GetSettingNumber and GetSettingInteger build on GetSettingText. CachedSetting reads each form
 * once through Cached and hands any DataError to FatalDataError. The tables must be loaded before
 * the first lookup, or FindTable reports the table as not loaded.
 */
#include "core/setting_tables.h"

#include <cmath>
#include <limits>

#include "core/data_error.h"
#include "core/file_reader.h"
#include "core/line_reader.h"
#include "core/number_cell.h"
#include "kit/kit.h"

namespace {

// Where a cell stands, for error messages.
std::string CellName(const std::string& table, const std::string& row, int column) {
    return "column " + std::to_string(column) + " of row \"" + row + "\" in setting table \"" + table + "\"";
}

const SettingTable& FindTable(const std::string& table, const std::string& row, int column) {
    const SettingTables& tables = GetSettingTables();
    auto it = tables.find(table);
    if (it == tables.end()) {
        throw DataError(kSettingDirectory + table + ".tsv", 0,
                        CellName(table, row, column) + ": the table was not loaded");
    }
    return it->second;
}

const SettingRow& FindRow(const std::string& table, const std::string& row, int column) {
    const SettingTable& t = FindTable(table, row, column);
    auto it = t.rows.find(row);
    if (it == t.rows.end()) throw DataError(t.file, 0, CellName(table, row, column) + ": the row is missing");
    return it->second;
}

// A fault in a cell that exists.
DataError CellError(const std::string& table, const std::string& row, int column, const std::string& what) {
    // Only called once GetSettingText has found the row, so both lookups succeed here and the
    // message gets the row's line.
    return DataError(FindTable(table, row, column).file, FindRow(table, row, column).line,
                     CellName(table, row, column) + what);
}

template <typename T, typename Read>
const T& Cached(std::optional<T>& cache, Read read, const std::string& table, const std::string& row, int column) {
    // An empty optional means the cell has not been read yet; a failed read leaves it empty and
    // goes to FatalDataError instead.
    if (!cache) {
        try {
            cache = read(table, row, column);
        } catch (const DataError& e) {
            FatalDataError(e);
        }
    }
    return *cache;
}

}  // namespace

SettingTables& GetSettingTables() {
    static SettingTables tables;
    return tables;
}

void LoadAllSettingTables() {
    // Clearing first drops any table whose file is no longer found.
    GetSettingTables().clear();
    LoadSettingTableFiles(kSettingTableListing.Pattern(), kSettingDirectory);
}

bool LoadSettingTableFiles(const std::string& pattern, const std::string& directory) {
    kit::FindData found;
    const int find = kit::FindFirst(pattern, &found);
    // A -1 from FindFirst means nothing matched the pattern, so there is no search handle to
    // close.
    if (find == -1) return false;
    do {
        LoadSettingTable(directory, found.name);
    } while (kit::FindNext(find, &found) == 0);
    kit::FindClose(find);
    return true;
}

void LoadSettingTable(const std::string& directory, const std::string& fileName) {
    FileReader reader(directory + fileName);
    if (!reader.IsOpen()) return;
    SettingTable table;
    table.file = reader.Path();
    try {
        Kel::ForEachRow<Kel::TSVLineReader>(reader, [&](std::vector<std::string>& cells) {
            // A row with a key but no columns, or an empty line, is dropped. A repeated key lands
            // on the same map entry, so the later row replaces the earlier one.
            if (cells.size() < 2) return;
            SettingRow& row = table.rows[cells.front()];
            row.columns.assign(std::make_move_iterator(cells.begin() + 1), std::make_move_iterator(cells.end()));
            // The reader's line number once the row has been read, kept only for error messages.
            row.line = reader.LineNumber();
        });
    } catch (const DataError& error) {
        FatalDataError(error);
    }
    // Cuts the last four characters, taken to be ".tsv": "Score.tsv" becomes table "Score", and a
    // name shorter than four characters is cut to nothing.
    const size_t cut = fileName.size() >= 4 ? fileName.size() - 4 : 0;
    // Assigning replaces a table of the same name whole, so rows from an earlier load of it do not
    // survive.
    GetSettingTables()[fileName.substr(0, cut)] = std::move(table);
}

const std::string& GetSettingText(const std::string& table, const std::string& row, int column) {
    const SettingRow& r = FindRow(table, row, column);
    // A negative column or one past the end is refused. For example, a row with 2 columns asked
    // for column 2 reports that it has only 2 columns.
    if (column < 0 || static_cast<size_t>(column) >= r.columns.size()) {
        throw CellError(table, row, column, ": the row has only " + std::to_string(r.columns.size()) +
                                                (r.columns.size() == 1 ? " column" : " columns"));
    }
    return r.columns[static_cast<size_t>(column)];
}

double GetSettingNumber(const std::string& table, const std::string& row, int column) {
    const std::string& text = GetSettingText(table, row, column);
    // Read as the other data tables read their numbers.
    const SettingTable& file = FindTable(table, row, column);
    const int line = FindRow(table, row, column).line;
    const NumberCellPlace place([&file, line] { return file.file + ":" + std::to_string(line); });
    double value = 0;
    // A read that reports any error code and a value that is infinite or NaN are both taken as a
    // malformed cell.
    if (ReadLeadingNumber(text, value) != std::errc() || !std::isfinite(value)) {
        throw CellError(table, row, column, " is \"" + text + "\", not a decimal number");
    }
    return value;
}

int GetSettingInteger(const std::string& table, const std::string& row, int column) {
    // Truncates toward zero first: 2.9 gives 2 and -2.9 gives -2. The range is then checked before
    // the cast, because converting an out-of-range double to int is undefined.
    const double value = std::trunc(GetSettingNumber(table, row, column));
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw CellError(table, row, column, " is too large for a whole number");
    }
    return static_cast<int>(value);
}

// Each accessor has its own cache, so calling Text and Number on the same setting reads the cell
// once for each.
const std::string& CachedSetting::Text() const { return Cached(text_, GetSettingText, table_, row_, column_); }

double CachedSetting::Number() const { return Cached(number_, GetSettingNumber, table_, row_, column_); }
int CachedSetting::Integer() const { return Cached(integer_, GetSettingInteger, table_, row_, column_); }
