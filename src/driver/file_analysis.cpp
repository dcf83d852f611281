#include "driver/file_analysis.h"

#include <algorithm>

#include "analysers/classify.h"
#include "analysers/conformation_descriptor.h"
#include "analysers/ligand_assignment.h"
#include "analysers/ring_description.h"
#include "readers/file_kind.h"

namespace {

Diagnostic record_diagnostic(Record_problem problem, std::uint64_t line) {
    switch (problem) {
        case Record_problem::too_short:
            return {Diagnostic_kind::record_too_short, line, {}};
        case Record_problem::bad_serial:
            return {Diagnostic_kind::record_bad_serial, line, {}};
        default:
            return {Diagnostic_kind::record_bad_coordinates, line, {}};
    }
}

}  // namespace

void describe_ring(Ring_type type, Order_rule order, Ring_result& ring) {
    ring.conformation = classify_ring(type, ring.points.data());
    std::array<std::string_view, max_ring_size> names;
    ring_atom_names(ring, names.data(), std::min<std::size_t>(ring.size, names.size()));
    const Ring_description d = describe_puckering(ring.points.data(), names.data(), ring.size, order);
    ring.puckering = d.puckering;
    ring.descriptor = d.positional_code;
    ring.convention = d.convention;
    ring.descriptor_class = conformation_of_label(descriptor_class(ring.descriptor));
}

namespace {

// The ring sizes of every-residue mode: every size the five- and six-rings,
// else the size of the ring type.
unsigned searched_sizes(const Analysis_settings& settings) {
    return settings.every_size ? ring_size_bit(5) | ring_size_bit(6)
                               : ring_size_bit(ring_size(settings.ring_type));
}

}  // namespace

File_analyser::File_analyser(const Analysis_setup& setup_)
    : setup(setup_),
      settings(setup.settings),
      residues(*setup.names, searched_sizes(settings), settings.detect),
      residue_filter(residue_name_filter(*setup.names)) {
    reader.inflate_ahead(setup.inflate_ahead);
}

File_outcome File_analyser::analyse(const std::string& path) {
    File_outcome outcome;
    if (is_device(path)) {
        outcome.status = File_status::cannot_open;
        outcome.diagnostics.push_back({Diagnostic_kind::not_regular_file, 0, {}});
        return outcome;
    }
    if (!reader.open(path)) {
        outcome.status = File_status::cannot_open;
        outcome.diagnostics.push_back({Diagnostic_kind::cannot_open, 0, {}});
        return outcome;
    }
    if (settings.every_residue || settings.detect) {
        read_every_residue(outcome);
    } else {
        read_ligand(outcome);
    }
    // A file without any atom record: empty, or no structure file at all
    // (damaged data and mmCIF files say what they lack themselves).
    if (!outcome.damaged && !reader.is_mmcif() && !reader.saw_atom_record()) {
        outcome.content =
            reader.saw_content() ? File_content::not_structure : File_content::empty;
    }
    reader.close();
    return outcome;
}

void File_analyser::note_record_problem(File_outcome& outcome, Record_problem problem,
                                        const Atom& atom) {
    outcome.diagnostics.push_back(record_diagnostic(problem, atom.line_number));
}

void File_analyser::note_end(File_outcome& outcome) {
    outcome.has_models = reader.has_models();
    switch (reader.ending()) {
        case Structure_reader::Ending::complete:
            return;
        case Structure_reader::Ending::gzip_damaged:
            outcome.diagnostics.push_back({Diagnostic_kind::gzip_damaged, reader.ending_line(), {}});
            break;
        case Structure_reader::Ending::mmcif_damaged:
            outcome.diagnostics.push_back(
                {Diagnostic_kind::mmcif_damaged, reader.ending_line(), {}});
            break;
        case Structure_reader::Ending::mmcif_without_coordinates:
            outcome.diagnostics.push_back({Diagnostic_kind::mmcif_without_coordinates, 0, {}});
            break;
    }
    outcome.damaged = true;
}

void File_analyser::read_ligand(File_outcome& outcome) {
    const std::size_t size = ring_size(settings.ring_type);
    Ligand_assignment assignment(*setup.names, size);
    Atom atom;
    Record_problem problem = Record_problem::none;
    bool first = true;
    while (reader.next(atom, problem)) {
        note_problem(outcome, problem, atom);
        assignment.add(atom);
        if (first) {
            // The first record has named the ligand (as it stands, blanks
            // included): from now on only its ring atoms matter.
            first = false;
            ligand_filter = atom_name_filter(setup.names->find(atom.residue_name), size);
            reader.set_filter(&ligand_filter);
        }
    }
    note_end(outcome);

    Ring_result ring;
    std::string detail;
    outcome.status = assignment.finish(ring, detail);
    switch (outcome.status) {
        case File_status::ok:
            describe_ring(settings.ring_type, settings.order, ring);
            outcome.rings.push_back(std::move(ring));
            break;
        case File_status::not_recognized:
            outcome.diagnostics.push_back({Diagnostic_kind::ligand_not_recognized, 0, {}});
            break;
        case File_status::atom_twice:
            outcome.diagnostics.push_back({Diagnostic_kind::atom_twice, 0, std::move(detail)});
            break;
        case File_status::missing_atoms:
            outcome.diagnostics.push_back({Diagnostic_kind::missing_atoms, 0, std::move(detail)});
            break;
        default:
            break;
    }
}

void File_analyser::read_every_residue(File_outcome& outcome) {
    residues.start_file();
    Atom atom;
    Record_problem problem = Record_problem::none;
    // Detection searches every residue: no record may be passed over.
    if (!settings.detect) reader.set_filter(&residue_filter);
    while (reader.next(atom, problem)) {
        note_problem(outcome, problem, atom);
        // A model's residues are finished as the next model starts.
        if (residues.starts_new_model(atom)) residues.finish(outcome.rings, finder);
        residues.add(atom);
    }
    note_end(outcome);
    if (!residues.any_listed()) {
        outcome.status = File_status::no_residue;
        return;
    }
    residues.finish(outcome.rings, finder);
    if (residues.unknown_element_atoms() > 0) {
        outcome.diagnostics.push_back({Diagnostic_kind::unknown_elements,
                                       residues.unknown_element_atoms(),
                                       residues.first_unknown_element_atom()});
    }
    if (settings.detect && outcome.rings.empty()) {
        outcome.status = File_status::no_ring;
        return;
    }
    for (Ring_result& ring : outcome.rings) {
        if (ring.status == Ring_status::ok) {
            describe_ring(rules_for(settings, ring.size), settings.order, ring);
        }
    }
}

File_outcome too_long_line_outcome(const std::string& list_path, std::uint64_t line) {
    File_outcome outcome;
    outcome.status = File_status::cannot_open;
    outcome.diagnostics.push_back({Diagnostic_kind::list_line_too_long, line, list_path});
    return outcome;
}
