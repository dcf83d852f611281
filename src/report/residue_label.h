#ifndef RINGCONF_REPORT_RESIDUE_LABEL_H
#define RINGCONF_REPORT_RESIDUE_LABEL_H

#include <string>
#include <string_view>

#include "model/residue_id.h"
#include "model/ring_result.h"

// A residue as the every-residue reports name it:
// CHAIN/RESNAME SEQ[ICODE][ altloc X][ model N], the model only for a file
// with MODEL records. Blanks around the file's texts are left out.
std::string residue_label(const Residue_id& residue, bool has_models);
// The same label, appended to `out`.
void append_residue_label(std::string& out, const Residue_id& residue, bool has_models);

// Why a ring could not be assembled, as the messages say it.
std::string ring_failure_text(const Ring_result& ring);

// For a listed ring whose consecutive atoms are not all bonded: which pair
// and how far apart, e.g. "not a ring: C5-C6 not bonded (3.69 Å apart)".
std::string unbonded_text(const Ring_result& ring);


// A text without the blanks around it.
std::string trim_blanks(const std::string& text);
std::string_view trim_blanks(std::string_view text);

#endif
