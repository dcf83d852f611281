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
    // The class of the Cremer-Pople descriptor (CHAIR for 4C1, FLAT for
    // planar), as -m cremer-pople lists and counts it.
    class_,
    // The ring's number of atoms.
    size,
    // carbohydrate, nucleotide or positional: the order theta, phi and the
    // descriptor are read in.
    numbering,
    // The pseudorotation phase and amplitude of five-membered sugar rings.
    P,
    tm,
    // The sugar pucker of a nucleotide, the pucker of a proline ring.
    pucker,
};
constexpr std::size_t column_count = 22;

// The column names, in order, as the TSV header and the JSON keys give them.
// This is the one list of the columns; new ones go at the end.
constexpr std::array<std::string_view, column_count> column_names = {
    "file", "status", "ligand", "chain", "seq", "icode", "altloc", "model",
    "conformation", "descriptor", "Q", "theta", "phi", "max_dev", "message", "atoms",
    "class", "size", "numbering", "P", "tm", "pucker"};

// Whether the column holds a number (written unquoted in JSON).
constexpr bool is_numeric(Column c) {
    return c == Column::seq || c == Column::model || c == Column::Q || c == Column::theta ||
           c == Column::phi || c == Column::max_dev || c == Column::size || c == Column::P ||
           c == Column::tm;
}

// One row: each field's text, empty where the field has no value.
using Result_row = std::array<std::string, column_count>;

// Hands the rows of one input's outcome to `write`, one at a time (a whole
// entry's rows are never all held at once). `detect`: rings were found from
// the atoms, which words some messages differently.
void append_rows(const std::string& path, const File_outcome& outcome, bool detect,
                 const std::function<void(const Result_row&)>& write);

// The status column's word for a file status.
std::string_view status_name(File_status status, bool damaged);
std::string_view status_name(Ring_status status);

#endif
