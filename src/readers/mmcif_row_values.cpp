// The values of an `_atom_site` row as the token reading puts it together.

#include "readers/mmcif_row_values.h"

using namespace mmcif_field;

void Mmcif_row_values::reset() {
    slots.fill(Slot{nullptr, 0, 0, false, false});
    pair_slots.fill(Slot{nullptr, 0, 0, false, false});
    pair_has.fill(false);
    text_open = false;
    text_field = f_none;
    text_kept = false;
    text_offset = 0;
    storage.clear();
    clear_storage = false;
}

void Mmcif_row_values::keep(const Mmcif_atom_site_columns& columns, std::size_t column_count) {
    for (std::size_t c = 0; c < column_count; ++c) {
        const std::uint8_t f = columns.field_of(c);
        if (f == f_none || slots[f].stored) continue;
        Slot& slot = slots[f];
        slot.offset = storage.size();
        storage.append(slot.data, slot.size);
        slot.stored = true;
    }
}

void Mmcif_row_values::set_pair(std::size_t index, const char* data, std::size_t size,
                                std::size_t offset, bool stored, bool null) {
    // A pair's value outlives its line.
    if (!stored) {
        offset = storage.size();
        storage.append(data, size);
    }
    pair_slots[index] = Slot{nullptr, size, offset, true, null};
    pair_has[index] = true;
}

void Mmcif_row_values::open_text(std::uint8_t field, std::string_view rest) {
    text_open = true;
    text_field = field;
    text_kept = field != f_none;
    text_offset = storage.size();
    if (text_kept) storage.append(rest);
}

void Mmcif_row_values::add_text_line(std::string_view line) {
    if (text_kept) {
        storage.push_back('\n');
        storage.append(line);
    }
}

Mmcif_row_values::Text Mmcif_row_values::close_text() {
    text_open = false;
    return Text{text_field, text_offset, text_kept ? storage.size() - text_offset : 0};
}

void Mmcif_row_values::row_texts(const bool* present, std::string_view* texts) const {
    for (std::size_t f = 0; f < field_count; ++f) texts[f] = text_of(slots[f], present[f]);
}

void Mmcif_row_values::pair_texts(bool* present, std::string_view* texts) const {
    for (std::size_t f = 0; f < field_count; ++f) {
        const std::size_t chosen = pair_has[2 * f] ? 2 * f : 2 * f + 1;
        present[f] = pair_has[chosen];
        texts[f] = text_of(pair_slots[chosen], present[f]);
    }
}
