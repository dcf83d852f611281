#ifndef RINGCONF_REPORT_RESULT_ROWS_H
#define RINGCONF_REPORT_RESULT_ROWS_H

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/file_outcome.h"

// The rows of the machine-readable reports: one per analysed ring, one per
// input-list line that gave none.

enum class Column : std::size_t {
    file,
    status,
    ligand,
    chain,
    seq,
    icode,
    altloc,
    model,
    conformation,
    descriptor,
    Q,
    theta,
    phi,
    max_dev,
    message,
    atoms,
};
constexpr std::size_t column_count = 16;

// The column names, in order, as the TSV header and the JSON keys give them.
constexpr std::array<std::string_view, column_count> column_names = {
    "file", "status", "ligand", "chain", "seq", "icode", "altloc", "model",
    "conformation", "descriptor", "Q", "theta", "phi", "max_dev", "message", "atoms"};

// Whether the column holds a number (written unquoted in JSON).
constexpr bool is_numeric(Column c) {
    return c == Column::seq || c == Column::model || c == Column::Q || c == Column::theta ||
           c == Column::phi || c == Column::max_dev;
}

// One row: each field's text, empty where the field has no value.
using Result_row = std::array<std::string, column_count>;

// Hands the rows of one input-list line's outcome to `write`, one at a
// time (a whole entry's rows are never all held at once). `detect`: the
// rings were searched for (the message of a file without a residue says
// so).
void append_rows(const std::string& path, const File_outcome& outcome, bool detect,
                 const std::function<void(const Result_row&)>& write);

// The status column's word for a file status.
std::string_view status_name(File_status status, bool damaged);
std::string_view status_name(Ring_status status);

#endif
