#ifndef RINGCONF_READERS_MMCIF_ROW_VALUES_H
#define RINGCONF_READERS_MMCIF_ROW_VALUES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "readers/mmcif_atom_site_columns.h"

// The values of an `_atom_site` row as the token reading puts it together:
// each field's value lies in the current line or in storage of its own,
// which holds the values that outlive their line (tag-value pairs, text
// fields, and the values of a loop row once it spans lines). A loop row's
// values go by field, the pairs' by field and column choice (2 * field +
// choice, see find_atom_site_column).
class Mmcif_row_values {
public:
    Mmcif_row_values() { reset(); }
    // Forgets every value, for a new file.
    void reset();

    // A row handed out keeps its stored values until the next request for a
    // row, which lets them go (release).
    void hand_out() { clear_storage = true; }
    bool handed_out() const { return clear_storage; }
    void release() {
        if (clear_storage) {
            storage.clear();
            clear_storage = false;
        }
    }

    // The value of a loop row's field: at `data` in the current line or,
    // when `stored`, at `offset` in storage.
    void set(std::uint8_t field, const char* data, std::size_t size, std::size_t offset, bool stored,
             bool null) {
        slots[field] = Slot{data, size, offset, stored, null};
    }
    // Copies the values of a row's first `column_count` columns that lie in
    // the current line into storage, before the line goes.
    void keep(const Mmcif_atom_site_columns& columns, std::size_t column_count);
    // The value of a pair (see above), as set(); it is stored when it is not.
    void set_pair(std::size_t index, const char* data, std::size_t size, std::size_t offset,
                  bool stored, bool null);
    bool has_pair(std::size_t index) const { return pair_has[index]; }

    // A text field opened by `;` on its first line, whose text after the
    // `;` is `rest`; it fills `field` (kept) or no field (f_none).
    void open_text(std::uint8_t field, std::string_view rest);
    bool in_text() const { return text_open; }
    // A further line of the open text field.
    void add_text_line(std::string_view line);
    // Closes the text field: the field it fills, and where its text lies in
    // storage (its size 0 when not kept).
    struct Text {
        std::uint8_t field;
        std::size_t offset;
        std::size_t size;
    };
    Text close_text();
    // Drops the text field, when the reading stops.
    void drop_text() { text_open = false; }

    // The texts of the loop row's fields (empty for a null value or a field
    // the loop lacks, as `present` tells).
    void row_texts(const bool* present, std::string_view* texts) const;
    // The texts of the pairs' fields, each from the field's preferred
    // column of those given, and which fields were given.
    void pair_texts(bool* present, std::string_view* texts) const;

private:
    // Where a value lies: in the current line or in `storage`.
    struct Slot {
        const char* data;
        std::size_t size;
        std::size_t offset;  // into storage, when stored
        bool stored;
        bool null;
    };
    std::string_view text_of(const Slot& slot, bool present) const {
        return !present || slot.null ? std::string_view()
                                     : std::string_view(slot.stored ? storage.data() + slot.offset
                                                                    : slot.data,
                                                        slot.size);
    }

    std::array<Slot, mmcif_field::field_count> slots;
    std::array<Slot, 2 * mmcif_field::field_count> pair_slots;
    std::array<bool, 2 * mmcif_field::field_count> pair_has;

    // The open text field.
    bool text_open;
    std::uint8_t text_field;
    bool text_kept;
    std::size_t text_offset;

    std::string storage;
    bool clear_storage;
};
#endif
