#include "model/elements.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Elements, EverySymbolReadsBackInAnyLetterCase) {
    for (int z = 1; z <= last_element; ++z) {
        const std::string symbol(element_symbol(z));
        ASSERT_FALSE(symbol.empty()) << z;
        std::string upper = symbol;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(element_number(symbol), z) << symbol;
        EXPECT_EQ(element_number(upper), z) << upper;
        EXPECT_GT(covalent_radius(z), 0.2) << symbol;
        EXPECT_LT(covalent_radius(z), 2.7) << symbol;
    }
    EXPECT_EQ(element_symbol(0), "");
    EXPECT_EQ(element_symbol(last_element + 1), "");
    EXPECT_EQ(covalent_radius(0), 0.0);
    EXPECT_EQ(covalent_radius(last_element + 1), 0.0);
}

TEST(Elements, RadiiOfThePublishedTable) {
    struct Case {
        const char* symbol;
        double radius;
    };
    const Case cases[] = {{"H", 0.31},  {"C", 0.76},  {"N", 0.71},  {"O", 0.66},
                          {"S", 1.05},  {"P", 1.07},  {"Cl", 1.02}, {"Br", 1.20},
                          {"Mn", 1.39}, {"Fe", 1.32}, {"Co", 1.26}, {"Zn", 1.22},
                          {"Cs", 2.44}, {"Fr", 2.60}, {"U", 1.96},  {"Cm", 1.69}};
    for (const Case& c : cases)
        EXPECT_EQ(covalent_radius(element_number(c.symbol)), c.radius) << c.symbol;
    EXPECT_EQ(element_symbol(last_element), "Cm");
}

TEST(Elements, DeuteriumIsHydrogenAndOtherTextIsUnknown) {
    EXPECT_EQ(element_number("D"), hydrogen_element);
    EXPECT_EQ(element_number("d"), hydrogen_element);
    for (const char* text : {"", " ", "X", "Q", "XX", "C1", "1", "CAL", " C"})
        EXPECT_EQ(element_number(text), unknown_element) << '"' << text << '"';
}

TEST(Elements, ElementOfARecord) {
    struct Case {
        const char* field;
        const char* name;
        bool pdb_columns;
        const char* expected;  // symbol, "" for unknown
    };
    const Case cases[] = {
        // The element field decides when it names an element.
        {" C", "CA  ", true, "C"},
        {"FE", " X  ", true, "Fe"},
        {"Se", "SE  ", true, "Se"},
        {" D", " D1 ", true, "H"},
        // Otherwise the name: the symbol right-justified in columns 13-14.
        {"  ", " CA ", true, "C"},
        // A blank element field and a name from column 13: a symbol and a
        // position, as simulation packages write them.
        {"", "CA  ", true, "C"},
        {"  ", "CD1 ", true, "C"},
        {"  ", "HE2 ", true, "H"},
        {"  ", "NE2 ", true, "N"},
        {"  ", "OD1 ", true, "O"},
        {"  ", "SG  ", true, "S"},
        {"  ", "ZN  ", true, ""},
        // Other text there keeps a known two-letter symbol of columns 13-14.
        {"17", "CA  ", true, "Ca"},
        {"17", "FE1 ", true, "Fe"},
        {"", " N  ", true, "N"},
        {"", "1HB ", true, "H"},
        {"", "FE1 ", true, "F"},
        {"", "C1  ", true, "C"},
        {"", "HB2 ", true, "H"},
        {"", "HG1 ", true, "H"},
        {"", "HG21", true, "H"},
        {"", "HD11", true, "H"},
        {"", "DG21", true, "H"},
        {"", "CL12", true, "C"},
        {"", " C", true, "C"},
        {"17", " C1 ", true, "C"},  // other text in columns 77-78
        {"Q", " O5 ", true, "O"},
        {"", "    ", true, ""},
        {"", "", true, ""},
        {"", " X1 ", true, ""},
        {"", "*C1 ", true, ""},
        {"", " 1C ", true, ""},
        // A name token: one-letter elements first.
        {"", "CA", false, "C"},
        {"", "FE", false, "F"},
        {"", "ZN", false, "Zn"},
        {"", "MG1", false, "Mg"},
        {"", "HO2'", false, "H"},
        {"", " C4'", false, "C"},
        {"", "XX", false, ""},
        {"", "1C", false, ""},
        {"", "", false, ""},
        {"ZN", "CA", false, "Zn"},
    };
    for (const Case& c : cases) {
        const int z = element_of(c.field, c.name, c.pdb_columns);
        EXPECT_EQ(element_symbol(z), c.expected)
            << "field \"" << c.field << "\" name \"" << c.name << "\" pdb " << c.pdb_columns;
    }
    // An ion alone in its residue: a two-letter name that is a symbol is
    // that element; longer names and unknown pairs still give the first
    // letter.
    const Case alone[] = {
        {"  ", "ZN  ", true, "Zn"}, {"", "CA  ", true, "Ca"}, {"", "CL  ", true, "Cl"},
        {"", "NA  ", true, "Na"},   {"", "CA1 ", true, "C"},  {"", "XX  ", true, ""},
        {" C", "CA  ", true, "C"},
    };
    for (const Case& c : alone) {
        EXPECT_EQ(element_symbol(element_of(c.field, c.name, c.pdb_columns, true)), c.expected)
            << "alone: field \"" << c.field << "\" name \"" << c.name << "\"";
    }
}

// element_of tells one-letter fields at once: for every field of one or
// two bytes it agrees with the whole rule, in both name kinds.
TEST(Elements, ShortFieldsTellTheElementAsTheWholeRule) {
    const std::string names[] = {" CA ", "CA  ", "HG21", "1HB ", "ZN", "C1'", ""};
    std::string field;
    for (int first = -1; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            field.clear();
            if (first >= 0) field.push_back(static_cast<char>(first));
            field.push_back(static_cast<char>(second));
            for (const std::string& name : names) {
                for (const bool columns : {false, true}) {
                    ASSERT_EQ(element_of(field, name, columns, columns),
                              element_of_record(field, name, columns, columns))
                        << "field \"" << field << "\" name \"" << name << "\"";
                }
            }
        }
    }
}

}  // namespace
