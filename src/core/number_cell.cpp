/*
 * Parses numbers at the head of data cells with std::from_chars, warns once per place and cell
 * about trailing text, and turns parse failures into std::invalid_argument messages.
 * NumberCellPlace objects form a per-thread stack through innermost and outer_, so a warning can
 * name the file and line of the innermost living place.
 */
#include "core/number_cell.h"

#include <charconv>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace {

// What may follow a number without a word: the blanks that strtol would skip
// before one, a CR left at a line's end among them.
constexpr std::string_view kBlanks = " \t\r\n\v\f";

// Top of the per-thread stack of places; places must be destroyed in the reverse order of their
// creation for this to stay right.
thread_local NumberCellPlace* innermost = nullptr;

// Said once for each place and cell: a talk file is read again for every
// talk, a timeline for every start of its stage.
void SayTextAfterNumber(std::string_view cell, size_t numberLength) {
    static SaidOnce said;
    const std::string where = NumberCellPlace::Current();
    const std::string text = "the number cell \"" + std::string(cell) + "\" is read as " +
                             std::string(cell.substr(0, numberLength)) + "; what follows the number is ignored";
    // The key joins place and cell, so the same cell at two places is said twice, but at one place
    // only once.
    said.Say(where + '\n' + std::string(cell), [&where] { return where; }, text);
}

}  // namespace

template <typename T>
std::errc ReadLeadingNumber(std::string_view cell, T& value) {
    const char* first = cell.data();
    const char* last = first + cell.size();
    // A plus is skipped unless a minus follows: "+7" reads 7, while "+-7" keeps its plus and
    // fails, since from_chars takes no plus.
    if (first != last && *first == '+' && (last - first < 2 || first[1] != '-')) ++first;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (error == std::errc()) {
        const std::string_view rest(stop, static_cast<size_t>(last - stop));
        if (rest.find_first_not_of(kBlanks) != std::string_view::npos) {
            // For "31OO" the number stops after two characters, so the message says the cell is
            // read as 31.
            SayTextAfterNumber(cell, static_cast<size_t>(stop - cell.data()));
        }
    }
    return error;
}

template std::errc ReadLeadingNumber<int32_t>(std::string_view, int32_t&);
template std::errc ReadLeadingNumber<float>(std::string_view, float&);
template std::errc ReadLeadingNumber<double>(std::string_view, double&);

template <typename T>
T ReadNumberCell(std::string_view cell, const char* what) {
    T value{};
    const std::errc error = ReadLeadingNumber(cell, value);
    if (error == std::errc()) return value;
    // from_chars gives result_out_of_range for a value too big for T, and invalid_argument when no
    // number begins the cell.
    const char* problem = error == std::errc::result_out_of_range ? "is out of range"
                          : std::is_integral_v<T>                 ? "is not a whole number"
                                                                  : "is not a number";
    ThrowBadCell(what, cell, problem);
}

template int32_t ReadNumberCell<int32_t>(std::string_view, const char*);
template float ReadNumberCell<float>(std::string_view, const char*);
template double ReadNumberCell<double>(std::string_view, const char*);

void ThrowBadCell(const char* what, std::string_view cell, const std::string& problem) {
    throw std::invalid_argument(std::string("the ") + what + " \"" + std::string(cell) + "\" " + problem);
}

NumberCellPlace::NumberCellPlace(PlaceFunction place) : place_(std::move(place)), outer_(innermost) {
    innermost = this;
}

NumberCellPlace::~NumberCellPlace() { innermost = outer_; }

std::string NumberCellPlace::Current() {
    return innermost && innermost->place_ ? innermost->place_() : std::string();
}
