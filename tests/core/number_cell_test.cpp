#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/number_cell.h"

namespace {

template <typename T>
std::string ErrorOf(const char* cell) {
    try {
        ReadNumberCell<T>(cell, "cell");
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

TEST(NumberCell, ReadsTheNumberAtTheStart) {
    EXPECT_EQ(ReadNumberCell<int32_t>("+8", "cell"), 8);
    EXPECT_EQ(ReadNumberCell<int32_t>("-7", "cell"), -7);
    EXPECT_EQ(ReadNumberCell<int32_t>("30frames", "cell"), 30);
    EXPECT_EQ(ReadNumberCell<int32_t>("-2147483648", "cell"), INT32_MIN);
    EXPECT_EQ(ReadNumberCell<float>("+.5", "cell"), 0.5f);
    EXPECT_EQ(ReadNumberCell<double>("1.5e3x", "cell"), 1500.0);
}

TEST(NumberCell, RefusesWhatIsNoNumber) {
    struct Case {
        const char* cell;
        const char* problem;
    };
    // One sign only, as strtol takes it: "+-5" is no number. Blanks are the
    // line readers' to drop, so one left in a cell is no number either.
    for (const Case& c : {Case{"", "is not a whole number"}, Case{"+", "is not a whole number"},
                          Case{"+-5", "is not a whole number"}, Case{"++5", "is not a whole number"},
                          Case{" 5", "is not a whole number"}, Case{"x1", "is not a whole number"},
                          Case{"2147483648", "is out of range"}}) {
        EXPECT_EQ(ErrorOf<int32_t>(c.cell), std::string("the cell \"") + c.cell + "\" " + c.problem);
    }
    EXPECT_EQ(ErrorOf<float>("1e39"), "the cell \"1e39\" is out of range");
    EXPECT_EQ(ErrorOf<double>("e5"), "the cell \"e5\" is not a number");
}
