#ifndef RINGCONF_REPORT_TEXTS_H
#define RINGCONF_REPORT_TEXTS_H

// The texts users and their scripts see, exactly as they must stay (typos
// included: scripts parse them). Every message is built from these.
namespace texts {

constexpr const char* omitted = ": ommited";
constexpr const char* too_short_before = "The line number ";
constexpr const char* too_short_after = " is too short!";
constexpr const char* line = "Line ";
constexpr const char* bad_serial = ": Error reading atom number!";
constexpr const char* bad_coordinates = ": Error while reading coordinates!";
constexpr const char* could_not_open = "Could not open file ";
constexpr const char* could_not_open_end = "...";
constexpr const char* input_list_error = "Error while opening file ";
// Every mode but the original text report: a device as a structure file.
constexpr const char* not_regular_file = ": not a regular file";
constexpr const char* gzip_damaged = ": damaged gzip data, reading stopped after line ";
constexpr const char* mmcif_damaged = ": damaged mmCIF data, reading stopped at line ";
constexpr const char* mmcif_without_coordinates = ": mmCIF file without atom coordinates";
constexpr const char* not_recognized = "Ligand not recognized!";
constexpr const char* atom_twice = " atom found twice!";
constexpr const char* missing_atoms = "Not all atoms were found!";
constexpr const char* wrong_syntax = ": Wrong syntax on line nr. ";
constexpr const char* wrong_count = ": Wrong number of atom names on line nr. ";
constexpr const char* no_molecules = "No molecules detected!";
constexpr const char* summary_title = "SUMMARY";
constexpr const char* summary_rule = "-------";
constexpr const char* total = "TOTAL: ";
// Every-residue mode: a file none of whose residues the name list names.
constexpr const char* no_residue = ": no residue from the name list";
// Detection: a residue whose ring search passed its bounds.
constexpr const char* too_many_rings =
    "too many rings: the search stopped (over 10000 rings, or too many bonds and paths)";
// Detection: a file without any residue to search (water only, or none).
constexpr const char* no_residue_to_search = ": no residue to search for rings";
// Detection: a file whose residues hold no ring.
constexpr const char* no_ring = ": no ring found";
// The modes where every message names the file: a ring position no atom
// filled (followed by the names it accepts), a file without any atom
// record, and atoms detection could not use.
constexpr const char* missing_ring_atoms = "missing ring atoms ";
constexpr const char* empty_file = "empty file";
constexpr const char* not_structure_file = "not a PDB or mmCIF file";
constexpr const char* unknown_elements_after =
    " atoms of unknown element left out of ring detection (first: ";

// A folder named as input that holds no structure file.
constexpr const char* no_structure_files =
    ": no structure files (.pdb, .ent, .cif, .mmcif, plain or .gz) in this folder";

// Command-line errors.
constexpr const char* single_ring_type = "Single and valid molecule type is required!";
constexpr const char* one_report_option = "Only one of -l/-s/-a options can be specified!";
constexpr const char* missing_arguments = "Some required arguments are missing!";
constexpr const char* terminating = "Terminating...";
constexpr const char* every_residue_needs_names =
    "-e needs a name list (-n); -d finds rings without one";
constexpr const char* plot_not_svg = "The plot is an SVG picture: its file name must end in .svg";

}  // namespace texts

#endif
