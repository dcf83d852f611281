#ifndef RINGCONF_READERS_MMCIF_MODEL_NOTE_H
#define RINGCONF_READERS_MMCIF_MODEL_NOTE_H

#include "readers/mmcif_atom.h"

// What the `_atom_site` reading notes of the model numbers of a file's
// coordinate records (rows whose group is ATOM or HETATM, or every row
// without a group column), handed out or passed over: the first one's
// number, and whether another one came.
class Mmcif_model_note {
public:
    // Whether the records noted so far carried more than one model number.
    bool several() const { return several_models; }

    // Whether a coordinate record of model number `model` would change the
    // note: not once it holds several, nor for the first one's number.
    bool changes_with(int model) const {
        return !several_models && !(have_first_model && model == first_model);
    }

    // Notes the model of a row, when the row is a coordinate record.
    void note(bool is_record, int model) {
        if (!is_record || !changes_with(model)) return;
        if (!have_first_model) {
            first_model = model;
            have_first_model = true;
        } else {
            several_models = true;
        }
    }

    // note() of a row handed out; its group is looked at only when the
    // note can change.
    void note_of(const Mmcif_atom& atom) {
        if (changes_with(atom.model_number)) note(atom.is_record(), atom.model_number);
    }

private:
    int first_model = 0;
    bool have_first_model = false;
    bool several_models = false;
};
#endif
