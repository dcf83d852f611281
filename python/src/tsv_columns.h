#ifndef RINGCONF_PYTHON_TSV_COLUMNS_H
#define RINGCONF_PYTHON_TSV_COLUMNS_H

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The program's TSV table cut into typed columns, for a DataFrame: numbers
// parsed, texts kept once per distinct value. Views point into the text.
struct Tsv_column {
    enum class Kind { text, integer, real } kind = Kind::text;
    std::string_view name;
    // text: each row's index into `distinct`.
    std::vector<std::string_view> distinct;
    std::vector<std::uint32_t> codes;
    // integer: values, and whether each is missing (an empty field).
    std::vector<std::int64_t> integers;
    std::vector<std::uint8_t> missing;
    // real: values, NaN for an empty field.
    std::vector<double> reals;
};

struct Tsv_table {
    std::vector<Tsv_column> columns;
    std::size_t rows = 0;
    // Empty when the table is well-formed; else what is wrong with it.
    std::string problem;
};

// Cuts the table `text` (a header line, then rows of as many tab-separated
// fields, every line ending in a newline). Columns named in `integers` or
// `reals` hold numbers; every other column texts.
Tsv_table cut_tsv(std::string_view text, const std::set<std::string, std::less<>>& integers,
                  const std::set<std::string, std::less<>>& reals);

#endif
