// Reads arbitrary bytes as an mmCIF file with the `_atom_site` reader. It
// must neither crash nor hang, every view it hands out must be readable,
// and it must hand out whole rows only: the file cut after any of its lines
// gives a leading part of the rows of the whole file (unless its only row
// is the one of tag-value pairs, which the cut may complete).
// The general token reading alone (no one-pass reading of row lines) must
// give the same rows, statuses and stop lines. Told of an interest in no
// row, the reader must hand out, of the whole reading's rows, each one whose
// coordinates do not read (others it may pass over), with the same ending
// and the same note of several models.
// Read through a source that reads ahead (in pieces of a size the first
// byte picks, with the portable and the wider scan), the reader must give
// exactly what it gives line by line, under an interest in no row and one
// in a few atom names.
// The first byte picks the line after which the file is cut.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/readers/mmcif_rows.h"
#include "model/name_table.h"
#include "readers/mmcif_atom_site_reader.h"
#include "readers/mmcif_row_interest.h"
#include "support.h"

namespace {

class Memory_lines {
public:
    explicit Memory_lines(std::string_view text_) : text(text_) {}
    bool next_line(std::string_view& line) {
        if (pos >= text.size()) return false;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        line = text.substr(pos, end - pos);
        pos = end + 1;
        return true;
    }
    // A source that reads nothing ahead (see mmcif_atom_site_reader.h).
    bool damaged() const { return false; }
    std::string_view pending() const { return std::string_view(); }
    void skip(std::size_t, std::uint64_t) {}
    bool read_more() { return false; }

private:
    std::string_view text;
    std::size_t pos = 0;
};

// A row as text, every field touched.
std::string describe(const Mmcif_atom& a) {
    std::string s;
    for (std::string_view v : {a.group, a.atom_name, a.alt_id, a.residue_name, a.chain,
                               a.insertion_code, a.element}) {
        s.append(v);
        s.push_back('\x1f');
    }
    const auto number = [&](double d) {
        const auto* bytes = reinterpret_cast<const char*>(&d);
        s.append(bytes, sizeof d);
    };
    number(a.coordinates.x);
    number(a.coordinates.y);
    number(a.coordinates.z);
    number(a.occupancy);
    number(a.b_factor);
    s += std::to_string(a.residue_number) + ' ' + std::to_string(a.model_number) + ' ' +
         std::to_string(a.line_number) + ' ' + std::to_string(a.has_group) +
         std::to_string(a.has_residue_number) + std::to_string(a.coordinates_read) +
         std::to_string(a.has_occupancy) + std::to_string(a.has_b_factor);
    return s;
}

struct Result {
    std::vector<std::string> rows;
    std::vector<bool> readable;  // per row: coordinates_read
    Mmcif_status status;
    std::uint64_t stop_line;
    std::uint64_t lines;
    bool models_differ;
};

template <typename Source>
Result read_from(Source& lines, bool line_rows, const Mmcif_row_interest* interest,
                 bool wide_scan) {
    Mmcif_atom_site_reader<Source> reader(lines, line_rows, wide_scan);
    reader.set_row_interest(interest);
    Result result;
    Mmcif_atom atom;
    while (reader.next(atom)) {
        FUZZ_CHECK(atom.line_number >= 1);
        result.rows.push_back(describe(atom));
        result.readable.push_back(atom.coordinates_read);
    }
    result.status = reader.status();
    result.stop_line = reader.stop_line();
    result.models_differ = reader.models_differ();
    FUZZ_CHECK(result.status != Mmcif_status::reading);
    FUZZ_CHECK(!reader.next(atom));
    if (result.status == Mmcif_status::no_coordinates) FUZZ_CHECK(result.rows.empty());
    return result;
}

Result read(std::string_view text, bool line_rows = true,
            const Mmcif_row_interest* interest = nullptr) {
    Memory_lines lines(text);
    return read_from(lines, line_rows, interest, true);
}

void check_same(const Result& a, const Result& b) {
    FUZZ_CHECK(a.rows == b.rows);
    FUZZ_CHECK(a.status == b.status);
    FUZZ_CHECK(a.stop_line == b.stop_line);
    FUZZ_CHECK(a.models_differ == b.models_differ);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Result whole = read(text);
    const Result general = read(text, false);
    FUZZ_CHECK(general.rows == whole.rows);
    FUZZ_CHECK(general.status == whole.status);
    FUZZ_CHECK(general.stop_line == whole.stop_line);

    Mmcif_row_interest no_row;
    no_row.set(atom_name_filter(nullptr, 0));
    const Result some = read(text, true, &no_row);
    FUZZ_CHECK(some.status == whole.status);
    FUZZ_CHECK(some.stop_line == whole.stop_line);
    FUZZ_CHECK(some.models_differ == whole.models_differ);
    std::size_t next = 0;
    for (std::size_t i = 0; i < whole.rows.size(); ++i) {
        if (next < some.rows.size() && some.rows[next] == whole.rows[i]) {
            ++next;
        } else {
            FUZZ_CHECK(whole.readable[i]);
        }
    }
    FUZZ_CHECK(next == some.rows.size());

    Name_table names;
    names.add_variant("LIG", {"N", "CA", "C1'", "O"});
    Mmcif_row_interest atom_names;
    atom_names.set(atom_name_filter(names.find("LIG"), 3));
    const Result by_name = read(text, true, &atom_names);
    const std::size_t piece = 1 + std::size_t{data[0]} * 131;
    for (const bool wide : {false, true}) {
        testing_support::String_buffer for_no_row(std::string(text), piece);
        check_same(read_from(for_no_row, true, &no_row, wide), some);
        testing_support::String_buffer for_names(std::string(text), piece);
        check_same(read_from(for_names, true, &atom_names, wide), by_name);
    }

    std::vector<std::size_t> line_ends;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') line_ends.push_back(i + 1);
    }
    if (line_ends.empty()) return 0;
    const std::size_t cut_at = line_ends[data[0] % line_ends.size()];
    const Result cut = read(text.substr(0, cut_at));
    if (cut.rows.size() == 1 && (whole.rows.empty() || whole.rows[0] != cut.rows[0])) return 0;
    FUZZ_CHECK(cut.rows.size() <= whole.rows.size());
    for (std::size_t i = 0; i < cut.rows.size(); ++i) FUZZ_CHECK(cut.rows[i] == whole.rows[i]);
    return 0;
}
