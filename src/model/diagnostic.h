#ifndef RINGCONF_MODEL_DIAGNOSTIC_H
#define RINGCONF_MODEL_DIAGNOSTIC_H

#include <cstdint>
#include <string>

// What went wrong while a file was read or analysed. The report turns each
// kind into its text (report/texts.h) and chooses the stream.
enum class Diagnostic_kind : std::uint8_t {
    // A record of N characters or fewer (N = line).
    record_too_short,
    // A record without a serial number on line N.
    record_bad_serial,
    // A record whose coordinates could not all be read, on line N.
    record_bad_coordinates,
    // The file cannot be opened (a directory counts as such).
    cannot_open,
    // The path names a character or block device: never read, as its data
    // need not end. The original text report gives it as cannot_open.
    not_regular_file,
    // The input list's line N (`text` names the list) is longer than a
    // path may be: only its start is kept, as the path. The original text
    // report gives it as cannot_open.
    list_line_too_long,
    // gzip data damaged; N is the last complete line read.
    gzip_damaged,
    // mmCIF data damaged; N is the line where the reading stopped.
    mmcif_damaged,
    // An mmCIF file without atom coordinates.
    mmcif_without_coordinates,
    // The first record's residue is not in the name list.
    ligand_not_recognized,
    // A second record with the ring atom name `text`.
    atom_twice,
    // A ring position no record filled; `text`: the names the unfilled
    // positions accept (see append_position_names).
    missing_atoms,
    // Detection: N atoms of searched residues whose element cannot be
    // told; `text`: the residue and atom name of the first.
    unknown_elements,
};

struct Diagnostic {
    Diagnostic_kind kind;
    std::uint64_t number = 0;
    std::string text;
};

#endif
