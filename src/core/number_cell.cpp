#include "core/number_cell.h"

#include <stdexcept>
#include <type_traits>

template <typename T>
T ReadNumberCell(std::string_view cell, const char* what) {
    T value{};
    const std::errc error = NumberPrefix(cell, value).ec;
    if (error == std::errc()) return value;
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
