#ifndef RINGCONF_PYTHON_RING_ARRAYS_H
#define RINGCONF_PYTHON_RING_ARRAYS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ring_type.h"

// The analysis of arrays of rings for the Python package: `count` rings of
// `size` points (5 or 6) each, in ring order, as count x size x 3 doubles
// (x, y, z of every point, C order). Plain loops over the core's own
// functions; no Python objects, so they run without the interpreter lock.

// The codes of a run's rings as small numbers: index k stands for texts[k].
// Index 0 is the empty text (no code). The table keeps its own copies.
class Code_table {
public:
    Code_table() : texts{std::string()}, keys{nullptr} {}
    // The index of the code `written`, added at its first use. `key` is
    // the positional code it is written from, a view of a constant text
    // (conformation_descriptor): within one numbering each positional code
    // is written one way, so rings are told apart by the key's address.
    std::uint8_t index_of(std::string_view key, std::string_view written);
    // The index of the code, found by its text.
    std::uint8_t index_of_text(std::string_view written);
    const std::vector<std::string>& all() const { return texts; }

private:
    std::vector<std::string> texts;
    std::vector<const char*> keys;
};

// Where the results of ring k go: element k of each array.
struct Puckering_columns {
    double* Q;
    double* theta;
    double* phi;
    double* max_dev;
    // Altona-Sundaralingam phase and amplitude (NaN but for five-membered
    // carbohydrate and nucleotide rings).
    double* P;
    double* tm;
    // Indices into the code table: the code as the ring's field writes it.
    std::uint8_t* descriptor;
    // The code's class, as a Conformation value; unanalysed for a ring
    // with a coordinate that is NaN or infinite.
    std::uint8_t* descriptor_class;
    // The pucker's name, as a Pucker value.
    std::uint8_t* pucker;
};

// Cremer-Pople parameters, code, class and field description of every
// ring, numbered as its atom names call for (describe_puckering): names
// holds the `size` names of the ring atoms in ring order, the same for
// every ring (null: positional numbering).
void puckering_of_rings(const double* coordinates, std::size_t count, std::size_t size,
                        const std::string_view* names, const Puckering_columns& columns,
                        Code_table& codes);

// The code points of a UTF-8 text (the texts of this program are valid
// UTF-8; a stray byte stands for itself).
std::vector<std::uint32_t> code_points_of(std::string_view text);

// Writes texts[index[k]] for k in [0, count) into a numpy array of
// fixed-width texts: `width` UCS-4 code points per element, padded with
// zeros. `texts` holds each text's code points (code_points_of), none
// longer than `width`.
void write_texts(const std::uint8_t* index, std::size_t count,
                 const std::vector<std::vector<std::uint32_t>>& texts, std::size_t width,
                 std::uint32_t* out);

// The conformation the ring type's rules give each ring (ring_size(type)
// points), as a Conformation value; unanalysed for a ring with a
// coordinate that is NaN or infinite.
void classify_rings(const double* coordinates, std::size_t count, Ring_type type,
                    std::uint8_t* conformations);

#endif
