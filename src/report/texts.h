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

// Command-line errors.
constexpr const char* single_ring_type = "Single and valid molecule type is required!";
constexpr const char* one_report_option = "Only one of -l/-s/-a options can be specified!";
constexpr const char* missing_arguments = "Some required arguments are missing!";
constexpr const char* terminating = "Terminating...";

}  // namespace texts

#endif
