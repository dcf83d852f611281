#include "model/text.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <string_view>

namespace {

TEST(TextTest, StripViewTable) {
    const std::string all_space = std::string(" \t\n\v\f\r");
    const struct {
        std::string input;
        std::string stripped;
    } cases[] = {
        {"", ""},
        {all_space, ""},
        {"CA", "CA"},
        {" CA ", "CA"},
        {" C1'", "C1'"},
        {"C 1 ", "C 1"},                          // inner blank kept
        {" N\tA ", "N\tA"},                       // inner tab kept
        {"PHE\r", "PHE"},                         // carriage return removed
        {all_space + "C1" + all_space, "C1"},
        {"\x01" "C1\x7f", "\x01" "C1\x7f"},       // no whitespace
        {"\xa0" "C1\x85", "\xa0" "C1\x85"},       // not C-locale space
        {std::string("\0C1", 3), std::string("\0C1", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("input \"" + c.input + "\"");
        const std::string_view stripped = strip_view(c.input);
        EXPECT_EQ(stripped, c.stripped);
        // A view into the caller's characters.
        if (!stripped.empty()) {
            EXPECT_GE(stripped.data(), c.input.data());
            EXPECT_LE(stripped.data() + stripped.size(), c.input.data() + c.input.size());
        }
    }
}

TEST(TextTest, SpaceIsTheClassicLocaleSet) {
    const std::locale& classic = std::locale::classic();
    for (int c = -128; c < 128; ++c) {
        const char ch = static_cast<char>(c);
        EXPECT_EQ(is_c_space(ch), std::isspace(ch, classic)) << c;
    }
}

}  // namespace
