// What a program's output must say and must not, for a death test's matcher:
// each text shown, none of those not shown, and never a sanitizer's report.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

inline std::vector<::testing::Matcher<const std::string&>> OutputChecks(const std::vector<std::string>& shown,
                                                                        const std::vector<std::string>& notShown) {
    std::vector<::testing::Matcher<const std::string&>> checks;
    for (const std::string& text : shown) checks.push_back(::testing::HasSubstr(text));
    for (const std::string& text : notShown) checks.push_back(::testing::Not(::testing::HasSubstr(text)));
    for (const char* report : {"Sanitizer", "runtime error:"}) checks.push_back(::testing::Not(::testing::HasSubstr(report)));
    return checks;
}
