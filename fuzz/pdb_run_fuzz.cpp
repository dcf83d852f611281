// Analyses an arbitrary structure file (PDB or mmCIF) against the example
// name lists and writes its report, as a run does. The first byte picks the
// ring type (its value modulo 3) and, in its higher bits, every-residue mode,
// ring detection (of the ring type, or of every ring size) and the report
// format; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "driver/file_analysis.h"
#include "model/ring_type.h"
#include "readers/name_list_reader.h"
#include "report/machine_report.h"
#include "report/text_report.h"
#include "support.h"

namespace {

const Ring_type ring_types[] = {Ring_type::cyclohexane, Ring_type::cyclopentane,
                                Ring_type::benzene};

// Per ring type its example name list and one analyser kept from input to
// input, as a run keeps it from file to file.
struct Ring_setup {
    Name_list names;
    File_analyser* analyser;
    File_analyser* every_residue;
    File_analyser* detect;
    // Detection of every ring size, the ring type's name list pinning its
    // residues.
    File_analyser* every_size;
};

Ring_setup* setups = nullptr;
fuzz_support::Memory_file* pdb_file = nullptr;

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool is_record_diagnostic(Diagnostic_kind kind) {
    return kind == Diagnostic_kind::record_too_short || kind == Diagnostic_kind::record_bad_serial ||
           kind == Diagnostic_kind::record_bad_coordinates;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setups = new Ring_setup[3];
    for (int t = 0; t < 3; ++t) {
        const Ring_type type = ring_types[t];
        const std::string name(ring_type_name(type));
        setups[t].names = read_name_list(fuzz_support::example_names_path(name.c_str()),
                                         ring_size(type));
        if (!setups[t].names.opened || setups[t].names.table.empty()) {
            fuzz_support::fail("the example name lists cannot be read");
        }
        Analysis_settings ligand;
        ligand.ring_type = type;
        Analysis_settings every_residue = ligand;
        every_residue.every_residue = true;
        Analysis_settings detect = every_residue;
        detect.detect = true;
        setups[t].analyser = new File_analyser({ligand, &setups[t].names.table});
        setups[t].every_residue = new File_analyser({every_residue, &setups[t].names.table});
        setups[t].detect = new File_analyser({detect, &setups[t].names.table});
        Analysis_settings every_size = detect;
        every_size.every_size = true;
        setups[t].every_size = new File_analyser({every_size, &setups[t].names.table});
    }
    pdb_file = new fuzz_support::Memory_file();
    return 0;
}

// Every-residue and detection runs: whatever the file, the outcome is
// consistent and every report writes it without failing.
void check_residue_run(const std::string& path, const File_outcome& outcome, Ring_type type,
                       bool detect, bool every_size, int format) {
    Analysis_settings analysis;
    analysis.ring_type = type;
    analysis.every_residue = true;
    analysis.detect = detect;
    analysis.every_size = every_size;
    for (const Ring_result& ring : outcome.rings) {
        // A residue-wide result of a run over both sizes (its search
        // stopped, or no ring found behind a name given twice) has no size.
        const bool residue_wide = ring.status == Ring_status::too_many_rings ||
                                  ring.status == Ring_status::atom_twice;
        FUZZ_CHECK(every_size ? ring.size == 5 || ring.size == 6 || (residue_wide && ring.size == 0)
                              : ring.size == ring_size(type));
        if (ring.status == Ring_status::ok) {
            // Labelled by the rules of its size.
            bool listed = false;
            for (const Conformation c : conformations_of(rules_for(analysis, ring.size)))
                listed = listed || c == ring.conformation;
            FUZZ_CHECK(listed && ring.conformation != Conformation::unanalysed);
            for (std::size_t p = 0; p < ring.size; ++p) FUZZ_CHECK(!ring_atom_name(ring, p).empty());
        }
    }
    // Every file gives a row: a ring, or a status that says why none.
    FUZZ_CHECK(outcome.status != File_status::ok || !outcome.rings.empty());
    Report_settings settings;
    settings.format = format == 0 ? Format::text : format == 1 ? Format::tsv : Format::json;
    settings.method = (format & 1) != 0 ? Method::cremer_pople : Method::rules;
    std::ostringstream out;
    std::ostringstream err;
    const auto report = make_report(analysis, settings, out, err);
    report->add_file(path, outcome);
    report->finish();
    if (settings.format == Format::tsv) {
        // A header, then one line per ring, or one for the file.
        std::size_t lines = 0;
        for (const char c : out.str()) lines += c == '\n';
        const std::size_t rows = outcome.status == File_status::ok ? outcome.rings.size() : 1;
        FUZZ_CHECK(lines == 1 + rows);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int t = data[0] % 3;
    const Ring_type type = ring_types[t];
    pdb_file->assign(data + 1, size - 1);
    const std::string& path = pdb_file->path();
    const int mode = (data[0] >> 2) & 3;  // 0, 1: one ligand; 2: every residue; 3: detection
    if (mode >= 2) {
        const bool detect = mode == 3;
        // Detection of every ring size for the upper half of the top bits.
        const bool every_size = detect && (data[0] >> 4) >= 8;
        File_analyser& analyser = every_size ? *setups[t].every_size
                                  : detect   ? *setups[t].detect
                                             : *setups[t].every_residue;
        check_residue_run(path, analyser.analyse(path), type, detect, every_size,
                          (data[0] >> 4) % 3);
        return 0;
    }

    const File_outcome outcome = setups[t].analyser->analyse(path);

    // One ring exactly when the file is kept, classified by its type's rules.
    FUZZ_CHECK((outcome.status == File_status::ok) == (outcome.rings.size() == 1));
    FUZZ_CHECK(outcome.rings.size() <= 1);
    if (outcome.status == File_status::ok) {
        const Ring_result& ring = outcome.rings[0];
        FUZZ_CHECK(ring.size == ring_size(type));
        bool listed = false;
        for (const Conformation c : conformations_of(type)) listed = listed || c == ring.conformation;
        FUZZ_CHECK(listed && ring.conformation != Conformation::unanalysed);
    }
    // Record diagnostics in line order, then at most one gzip diagnostic,
    // then at most one for the status.
    std::uint64_t last_line = 0;
    std::size_t i = 0;
    const auto& diagnostics = outcome.diagnostics;
    for (; i < diagnostics.size() && is_record_diagnostic(diagnostics[i].kind); ++i) {
        // Rows of an mmCIF loop may share a line.
        FUZZ_CHECK(diagnostics[i].number >= last_line);
        last_line = diagnostics[i].number;
    }
    const bool damage_noted =
        i < diagnostics.size() && (diagnostics[i].kind == Diagnostic_kind::gzip_damaged ||
                                   diagnostics[i].kind == Diagnostic_kind::mmcif_damaged ||
                                   diagnostics[i].kind == Diagnostic_kind::mmcif_without_coordinates);
    FUZZ_CHECK(damage_noted == outcome.damaged);
    if (damage_noted) ++i;
    FUZZ_CHECK(diagnostics.size() - i == (outcome.status == File_status::ok ? 0u : 1u));

    std::ostringstream out;
    std::ostringstream err;
    Analysis_settings analysis;
    analysis.ring_type = type;
    Report_settings settings;
    settings.show_summary = false;
    Text_report report(analysis, settings, out, err);
    report.add_file(path, outcome);
    report.finish();
    if (outcome.status == File_status::ok) {
        const std::string line = std::string(file_name_of(path)) + ": " +
                                 std::string(conformation_label(outcome.rings[0].conformation)) +
                                 "\n";
        FUZZ_CHECK(ends_with(out.str(), line));
    } else {
        FUZZ_CHECK(ends_with(out.str(), path + ": ommited\n"));
        FUZZ_CHECK(!err.str().empty());
    }
    return 0;
}
