/*
 * Runs one table of strings through lstrip, rstrip, strip and strip_view; the last two must agree,
 * so they share an expected value.
 */
#include "pdb/helper_functions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Trim_case {
    std::string input;
    std::string left;   // lstrip
    std::string right;  // rstrip
    std::string both;   // strip
};

TEST(HelperFunctionsTest, TrimTable) {
    // The six characters std::isspace accepts in the C locale.
    const std::string all_space = std::string(" \t\n\v\f\r");
    // Hex escapes stand in their own literals because \x01C1 would be read as one long escape. The
    // rows with a NUL pass the length 3, since a bare "\0C1" would convert to an empty string.
    const Trim_case cases[] = {
        {"", "", "", ""},
        {all_space, "", "", ""},
        {"CA", "CA", "CA", "CA"},
        {" CA ", "CA ", " CA", "CA"},
        {" C1'", "C1'", " C1'", "C1'"},
        {"C 1 ", "C 1 ", "C 1", "C 1"},             // inner blank kept
        {" N\tA ", "N\tA ", " N\tA", "N\tA"},       // inner tab kept
        {"PHE\r", "PHE\r", "PHE", "PHE"},           // carriage return removed
        {all_space + "C1" + all_space, "C1" + all_space, all_space + "C1", "C1"},
        {"\x01" "C1\x7f", "\x01" "C1\x7f", "\x01" "C1\x7f", "\x01" "C1\x7f"},  // no whitespace
        {"\xa0" "C1\x85", "\xa0" "C1\x85", "\xa0" "C1\x85", "\xa0" "C1\x85"},  // not C-locale space
        {std::string("\0C1", 3), std::string("\0C1", 3), std::string("\0C1", 3),
         std::string("\0C1", 3)},
    };
    for (const auto& c : cases) {
        // A failed EXPECT does not stop the loop, so the trace tells which row failed.
        SCOPED_TRACE("input \"" + c.input + "\"");
        EXPECT_EQ(lstrip(c.input), c.left);
        EXPECT_EQ(rstrip(c.input), c.right);
        EXPECT_EQ(strip(c.input), c.both);
        EXPECT_EQ(strip_view(c.input), c.both);
    }
}

}  // namespace
