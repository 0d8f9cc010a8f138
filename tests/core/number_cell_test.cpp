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

// What reading the cell at that place says on standard error.
template <typename T>
std::string SaidOn(const std::string& place, const std::string& cell, T* value = nullptr) {
    const NumberCellPlace at([&place] { return place; });
    testing::internal::CaptureStderr();
    const T read = ReadNumberCell<T>(cell, "cell");
    if (value) *value = read;
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(NumberCell, ReadsTheNumberAtTheStart) {
    EXPECT_EQ(ReadNumberCell<int32_t>("+8", "cell"), 8);
    EXPECT_EQ(ReadNumberCell<int32_t>("-7", "cell"), -7);
    EXPECT_EQ(ReadNumberCell<int32_t>("-2147483648", "cell"), INT32_MIN);
    EXPECT_EQ(ReadNumberCell<float>("+.5", "cell"), 0.5f);
    EXPECT_EQ(ReadNumberCell<double>("1.5e3", "cell"), 1500.0);
}

// The number at the start counts, as the C library reads it; anything but
// blanks after it is said with the place and the cell, as it is most often a
// slip of the pen (an O for a 0, a stray letter).
TEST(NumberCell, TextAfterTheNumberIsIgnoredAndSaidWithThePlace) {
    struct Case {
        const char* cell;
        double value;
        const char* readAs;  // null: nothing said
    };
    const Case whole[] = {
        {"31OO", 31, "31"},  {"24O", 24, "24"},   {"2x40", 2, "2"},     {"1e3", 1, "1"},
        {"0x10", 0, "0"},    {"2.5", 2, "2"},     {"+3x", 3, "+3"},     {"-5;", -5, "-5"},
        {"12 ", 12, nullptr}, {"12\t", 12, nullptr}, {"12\r", 12, nullptr}, {"12 \t\r", 12, nullptr},
        {"-5", -5, nullptr}, {"+3", 3, nullptr},  {"0", 0, nullptr},    {"12 x", 12, "12"},
    };
    // Each case at a place of its own, so that nothing is said only once for two.
    int line = 0;
    const auto check = [&line]<typename T>(const Case& c, const char* file, T value) {
        SCOPED_TRACE(c.cell);
        const std::string place = file + (":" + std::to_string(++line));
        const std::string said = SaidOn<T>(place, c.cell, &value);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(said, c.readAs ? place + ": the number cell \"" + c.cell + "\" is read as " + c.readAs +
                                       "; what follows the number is ignored\n"
                                 : "");
    };
    for (const Case& c : whole) check(c, "whole.csv", int32_t{-1});
    const Case fractional[] = {
        {"1g2", 1, "1"}, {"1.5.2", 1.5, "1.5"}, {"1e", 1, "1"}, {"2.5e1x", 25, "2.5e1"},
        {"1.5e3", 1500, nullptr}, {"-.5 ", -0.5, nullptr}, {"+2.", 2, nullptr},
    };
    for (const Case& c : fractional) check(c, "fractional.csv", -1.0);
}

// A file read again (a talk for every talk, a timeline for every start of
// its stage) says each of its cells once; the same cell on another line is
// said again, and the innermost place counts.
TEST(NumberCell, EachCellIsSaidOnceAtItsPlace) {
    EXPECT_NE(SaidOn<int32_t>("once.csv:1", "5five"), "");
    EXPECT_EQ(SaidOn<int32_t>("once.csv:1", "5five"), "");
    EXPECT_NE(SaidOn<int32_t>("once.csv:2", "5five"), "");
    EXPECT_NE(SaidOn<int32_t>("once.csv:1", "6six"), "");

    const NumberCellPlace outer([] { return std::string("outer.tsv:1"); });
    const std::string inner = SaidOn<float>("inner.tsv:9", "7seven");
    EXPECT_EQ(inner.rfind("inner.tsv:9: ", 0), 0u) << inner;
    testing::internal::CaptureStderr();
    ReadNumberCell<float>("8eight", "cell");
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("outer.tsv:1: ", 0), 0u) << "back to the outer place";
    EXPECT_EQ(NumberCellPlace::Current(), "outer.tsv:1");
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
                          Case{"O31", "is not a whole number"}, Case{"2147483648", "is out of range"},
                          Case{"2147483648x", "is out of range"}}) {
        EXPECT_EQ(ErrorOf<int32_t>(c.cell), std::string("the cell \"") + c.cell + "\" " + c.problem);
    }
    EXPECT_EQ(ErrorOf<float>("1e39"), "the cell \"1e39\" is out of range");
    EXPECT_EQ(ErrorOf<double>("e5"), "the cell \"e5\" is not a number");
}
