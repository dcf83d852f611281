#include "tsv_columns.h"

#include <charconv>
#include <limits>
#include <unordered_map>

namespace {

// The fields of one line (without its newline).
void split_fields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

bool parse_real(std::string_view field, double& value) {
    if (field.empty()) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // Not strtod: its decimal point is the locale's.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

bool parse_integer(std::string_view field, std::int64_t& value) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

}  // namespace

Tsv_table cut_tsv(std::string_view text, const std::set<std::string, std::less<>>& integers,
                  const std::set<std::string, std::less<>>& reals) {
    Tsv_table table;
    if (text.empty()) return table;
    std::vector<std::string_view> fields;
    std::vector<std::unordered_map<std::string_view, std::uint32_t>> seen;
    std::size_t line_start = 0;
    bool header = true;
    while (line_start < text.size()) {
        const std::size_t newline = text.find('\n', line_start);
        if (newline == std::string_view::npos) {
            table.problem = "the table's last line has no newline";
            return table;
        }
        split_fields(text.substr(line_start, newline - line_start), fields);
        line_start = newline + 1;
        if (header) {
            header = false;
            for (const std::string_view name : fields) {
                Tsv_column column;
                column.name = name;
                if (integers.count(name) != 0) column.kind = Tsv_column::Kind::integer;
                if (reals.count(name) != 0) column.kind = Tsv_column::Kind::real;
                table.columns.push_back(std::move(column));
            }
            seen.resize(fields.size());
            continue;
        }
        if (fields.size() != table.columns.size()) {
            table.problem = "row " + std::to_string(table.rows + 1) + " has " +
                            std::to_string(fields.size()) + " fields, the header " +
                            std::to_string(table.columns.size());
            return table;
        }
        for (std::size_t c = 0; c < fields.size(); ++c) {
            Tsv_column& column = table.columns[c];
            const std::string_view field = fields[c];
            switch (column.kind) {
                case Tsv_column::Kind::text: {
                    const auto found = seen[c].try_emplace(
                        field, static_cast<std::uint32_t>(column.distinct.size()));
                    if (found.second) column.distinct.push_back(field);
                    column.codes.push_back(found.first->second);
                    break;
                }
                case Tsv_column::Kind::integer: {
                    std::int64_t value = 0;
                    const bool empty = field.empty();
                    if (!empty && !parse_integer(field, value)) {
                        table.problem = "row " + std::to_string(table.rows + 1) + ": " +
                                        std::string(column.name) + " is not a whole number";
                        return table;
                    }
                    column.integers.push_back(value);
                    column.missing.push_back(empty ? 1 : 0);
                    break;
                }
                case Tsv_column::Kind::real: {
                    double value = 0.0;
                    if (!parse_real(field, value)) {
                        table.problem = "row " + std::to_string(table.rows + 1) + ": " +
                                        std::string(column.name) + " is not a number";
                        return table;
                    }
                    column.reals.push_back(value);
                    break;
                }
            }
        }
        ++table.rows;
    }
    return table;
}
