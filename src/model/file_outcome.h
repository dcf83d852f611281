#ifndef RINGCONF_MODEL_FILE_OUTCOME_H
#define RINGCONF_MODEL_FILE_OUTCOME_H

#include <deque>
#include <vector>

#include "model/diagnostic.h"
#include "model/ring_result.h"

// Why a file gave no ring, or ok.
enum class File_status : std::uint8_t {
    ok,
    cannot_open,
    not_recognized,
    atom_twice,
    missing_atoms,
    // Every-residue mode: no residue of the file is in the name list.
    no_residue,
    // Detection: the file's residues hold no ring.
    no_ring,
};

// What a file held, as far as telling its format goes.
enum class File_content : std::uint8_t {
    // At least one atom record (or mmCIF data).
    records,
    // Nothing but blank lines, or no byte at all.
    empty,
    // Text that is neither PDB (no ATOM or HETATM record) nor mmCIF.
    not_structure,
};

// Everything the analysis of one input-list line found, in the order it
// arose; nothing of it has been written anywhere yet.
struct File_outcome {
    File_status status = File_status::ok;
    // The reading stopped at damaged gzip or mmCIF data (or found no
    // mmCIF coordinates).
    bool damaged = false;
    // The file has MODEL records.
    bool has_models = false;
    File_content content = File_content::records;
    std::vector<Diagnostic> diagnostics;
    // The rings in file order; in every-residue mode also the residues
    // whose ring could not be assembled (their status says why). A deque:
    // a whole entry's tens of thousands of rings grow without ever being
    // moved into a block twice their size.
    std::deque<Ring_result> rings;
};

#endif
