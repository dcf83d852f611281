#include "analysers/residue_rings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "analysers/ring_check.h"
#include "model/elements.h"
#include "model/text.h"

namespace {

// The alternate-location letter of a record; blank for none (PDB blank,
// mmCIF null).
char alt_letter(std::string_view alt) {
    if (alt.size() == 1) return is_c_space(alt.front()) ? ' ' : alt.front();
    const std::string_view letter = strip_view(alt);
    return letter.empty() ? ' ' : letter.front();
}

// Whether each byte is whitespace (is_c_space), as a table.
constexpr std::array<std::uint8_t, 256> c_space_bytes() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned c = 0; c < 256; ++c) table[c] = is_c_space(static_cast<char>(c)) ? 1 : 0;
    return table;
}
constexpr std::array<std::uint8_t, 256> c_space_byte = c_space_bytes();

// name_key of a name token with whitespace around it, or of more than six
// bytes.
[[gnu::noinline]] std::uint64_t padded_token_key(std::string_view name) {
    std::size_t begin = 0;
    std::size_t end = name.size();
    while (begin < end && c_space_byte[static_cast<unsigned char>(name[begin])] != 0) ++begin;
    while (end > begin && c_space_byte[static_cast<unsigned char>(name[end - 1])] != 0) --end;
    const std::size_t length = end - begin;
    if (length > 6) return 0;
    return pack_few(name.data() + begin, length) | std::uint64_t{length} << 56 |
           std::uint64_t{1} << 63;
}

// name_key of a name token (any length but PDB's four columns). A token
// (mmCIF's) has no whitespace around it: its bytes are the name's.
inline std::uint64_t token_key(std::string_view name) {
    const std::size_t size = name.size();
    if (size - 1 >= 6 || c_space_byte[static_cast<unsigned char>(name[0])] != 0 ||
        c_space_byte[static_cast<unsigned char>(name[size - 1])] != 0) {
        return padded_token_key(name);
    }
    return pack_few(name.data(), size) | std::uint64_t{size} << 56 | std::uint64_t{1} << 63;
}

// The trimmed name as one word: its bytes, its length and the top bit; 0
// for a name of more than six bytes.
inline std::uint64_t name_key(std::string_view name) {
    if (name.size() != 4) return token_key(name);
    // PDB's name columns: which of the four bytes are blanks, as bits,
    // gives the first and the last byte of the name at once.
    unsigned blanks = 0;
    for (unsigned k = 0; k < 4; ++k)
        blanks |= unsigned{c_space_byte[static_cast<unsigned char>(name[k])]} << k;
    if (blanks == 0xF) return std::uint64_t{1} << 63;
    const unsigned first = static_cast<unsigned>(__builtin_ctz(~blanks));
    const unsigned last = 31 - static_cast<unsigned>(__builtin_clz(~blanks & 0xFu));
    const unsigned length = last - first + 1;
    std::uint32_t word;
    std::memcpy(&word, name.data(), 4);
    const std::uint64_t bytes =
        (std::uint64_t{word} >> (8 * first)) & ((std::uint64_t{1} << (8 * length)) - 1);
    return bytes | std::uint64_t{length} << 56 | std::uint64_t{1} << 63;
}

// Names and element fields are a few bytes; longer ones (which no
// structure file holds) are cut to what a length byte counts.
constexpr std::size_t max_name = std::numeric_limits<std::uint8_t>::max();
// The bytes of a name_key.
constexpr std::uint64_t name_bytes = (std::uint64_t{1} << 48) - 1;

// Water is never searched for rings.
bool is_water(std::string_view residue) {
    return residue == "HOH" || residue == "WAT" || residue == "DOD";
}

}  // namespace

[[gnu::always_inline]] inline std::uint64_t Residue_rings::columns_name_key(
    std::string_view name) {
    if (name.size() != 4) return name_key(name);
    // PDB's name columns: a file holds a few hundred different ones, each
    // met again and again, so their keys are kept by the columns' word.
    std::uint32_t columns;
    std::memcpy(&columns, name.data(), 4);
    Column_key& slot = column_keys[(columns * 0x9E3779B9u) >> (32 - column_key_bits)];
    if (slot.key == 0 || slot.columns != columns) slot = {columns, name_key(name)};
    return slot.key;
}

Residue_rings::Residue_rings(const Name_table& names_, unsigned search_sizes, bool detect_)
    : names(names_), sizes(search_sizes), detect(detect_) {}

void Residue_rings::Last_residue::set_fields(const Atom& atom) {
    const std::string_view parts[3] = {atom.residue_name, atom.chain, atom.insertion_code};
    constexpr std::size_t longest = sizeof(std::uint64_t);
    fields_fit = parts[0].size() <= longest && parts[1].size() <= longest &&
                 parts[2].size() <= longest;
    if (!fields_fit) return;
    for (std::size_t k = 0; k < 3; ++k) {
        words[k] = pack_few(parts[k].data(), parts[k].size());
        lengths[k] = static_cast<std::uint8_t>(parts[k].size());
    }
}

Residue_rings::Residue* Residue_rings::next_residue_of(const Atom& atom) {
    constexpr std::size_t columns = std::tuple_size<decltype(last.columns)>::value;
    const bool has_columns = atom.residue_columns.size() == columns;
    Residue* const residue = look_up(atom);
    last.has_columns = has_columns;
    if (has_columns) std::memcpy(last.columns.data(), atom.residue_columns.data(), columns);
    last.residue_number = atom.residue_number;
    last.model = atom.model;
    last.set_fields(atom);
    last_residue = residue;
    have_last = true;
    return residue;
}

Residue_rings::Residue* Residue_rings::look_up(const Atom& atom) {
    // The key: model and residue number, then chain, insertion code and
    // residue name, each text ended by a zero byte but the last.
    const std::size_t numbers = sizeof atom.model + sizeof atom.residue_number;
    key.resize(numbers + atom.chain.size() + 1 + atom.insertion_code.size() + 1 +
               atom.residue_name.size());
    char* at = key.data();
    std::memcpy(at, &atom.model, sizeof atom.model);
    std::memcpy(at + sizeof atom.model, &atom.residue_number, sizeof atom.residue_number);
    at += numbers;
    for (const std::string_view text : {atom.chain, atom.insertion_code}) {
        if (!text.empty()) std::memcpy(at, text.data(), text.size());
        at[text.size()] = '\0';
        at += text.size() + 1;
    }
    if (!atom.residue_name.empty()) {
        std::memcpy(at, atom.residue_name.data(), atom.residue_name.size());
    }

    // A slot holds the key's hash (its high half) and the residue + 1 (its
    // low half); 0 is a free slot.
    const std::uint64_t hash = std::hash<std::string_view>{}(key) >> 32;
    std::size_t slot = 0;
    if (!slots.empty()) {
        const std::size_t mask = slots.size() - 1;
        for (slot = hash & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
            if (slots[slot] >> 32 != hash) continue;
            const std::uint32_t known = static_cast<std::uint32_t>(slots[slot]) - 1;
            if (key_of(residues[known]) == key) return &residues[known];
        }
    }
    const std::string_view name = strip_view(atom.residue_name);
    const Ring_names* listed = listed_names(name);
    if (listed == nullptr && !(detect && !is_water(name))) return nullptr;

    const std::uint64_t residue = held;
    if (held == 0) held_model = atom.model;
    listed_any = true;
    // A slot of an earlier residue is taken again, with the memory of its
    // atoms.
    if (held == residues.size()) residues.emplace_back();
    Residue& entry = residues[held++];
    entry.atoms.clear();
    entry.next_check = 64;
    entry.lettered = false;
    entry.any_twice = false;
    entry.id.alt_location = Short_code();
    entry.id.residue_name.assign(name);
    entry.id.chain.assign(atom.chain);
    entry.id.insertion_code.assign(atom.insertion_code);
    entry.id.residue_number = atom.residue_number;
    entry.id.model = atom.model;
    entry.names = listed;
    entry.key_at = static_cast<std::uint32_t>(keys.size());
    entry.key_length = static_cast<std::uint32_t>(key.size());
    keys.append(key);
    const std::uint64_t filled = hash << 32 | (residue + 1);
    if (2 * held > slots.size()) {
        grow_index();
        const std::size_t mask = slots.size() - 1;
        for (slot = hash & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
        }
    }
    slots[slot] = filled;
    entry.slot = static_cast<std::uint32_t>(slot);
    return &entry;
}

const Ring_names* Residue_rings::listed_names(std::string_view name) {
    // A file holds a few dozen residue names: each is looked up in the
    // name list once.
    if (name.size() > 7) return names.find(name);
    const std::uint64_t word = pack_name(name) | std::uint64_t{name.size() + 1} << 56;
    const std::size_t mask = looked_up.size() - 1;
    std::size_t slot = static_cast<std::size_t>((word * 0x9E3779B97F4A7C15ull) >> 58);
    for (; looked_up[slot].name != 0; slot = (slot + 1) & mask) {
        if (looked_up[slot].name == word) return looked_up[slot].names;
    }
    const Ring_names* const found = names.find(name);
    if (2 * looked_up_count >= looked_up.size()) {
        looked_up.fill(Looked_up());
        looked_up_count = 0;
        slot = static_cast<std::size_t>((word * 0x9E3779B97F4A7C15ull) >> 58);
    }
    looked_up[slot] = {word, found};
    ++looked_up_count;
    return found;
}

void Residue_rings::grow_index() {
    // Twice the slots, at least a few dozen; every residue placed again by
    // the hash its slot holds.
    std::vector<std::uint64_t> old(std::max<std::size_t>(64, 2 * slots.size()), 0);
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const std::uint64_t filled : old) {
        if (filled == 0) continue;
        std::size_t slot = (filled >> 32) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = filled;
        residues[static_cast<std::uint32_t>(filled) - 1].slot = static_cast<std::uint32_t>(slot);
    }
}

[[gnu::always_inline]] inline void Residue_rings::keep(Residue& residue, const Atom& atom, std::uint64_t key,
                                std::uint8_t position) {
    const std::string_view name = atom.atom_name.substr(0, max_name);
    const std::string_view element = atom.element.substr(0, max_name);
    if (residue.atoms.empty()) {
        // A listed residue keeps about one atom per ring position, a
        // searched one all its atoms (a few dozen at most, mostly).
        residue.atoms.reserve(residue.names != nullptr ? residue.names->size() : 24);
    }
    // Made in place: a copy of the record's fields put together on the
    // stack would be read back before its bytes were all written.
    Kept_atom& kept = residue.atoms.emplace_back();
    kept.point = atom.coordinates;
    // (A name cut to its first bytes has a key of its own.)
    kept.name_key = atom.atom_name.size() <= max_name ? key : name_key(name);
    kept.in_shared_text = false;
    kept.name_length = static_cast<std::uint8_t>(name.size());
    kept.element_length = static_cast<std::uint8_t>(element.size());
    kept.position = position;
    kept.alt_location = alt_letter(atom.alt_location);
    kept.name_in_pdb_columns = atom.name_in_pdb_columns;
    kept.twice = false;
    if (kept.alt_location != ' ') residue.lettered = true;
    if (name.size() == 4 && element.size() == 2) {
        // PDB's fields.
        std::memcpy(kept.inline_text.data(), name.data(), 4);
        std::memcpy(kept.inline_text.data() + 4, element.data(), 2);
        kept.inline_text[6] = kept.inline_text[7] = '\0';
    } else if (name.size() + element.size() <= kept.inline_text.size()) {
        // The name, then the element, as one packed word (each has at most
        // eight bytes here).
        std::uint64_t packed = pack_few(name.data(), name.size());
        if (!element.empty())
            packed |= pack_few(element.data(), element.size()) << (8 * name.size());
        store_packed(kept.inline_text.data(), packed);
    } else {
        const std::uint64_t at = text.size();
        text.append(name);
        text.append(element);
        kept.in_shared_text = true;
        std::memcpy(kept.inline_text.data(), &at, sizeof at);
    }
}

namespace {

// The listed position as a name, for sorting with the names.
std::string_view position_key(std::uint8_t position) {
    static constexpr char keys[] = "0123456789";
    return std::string_view(keys + (position % 10), 1);
}

}  // namespace

namespace {

// Whether two keys (see may_repeat) of `atoms` are the same, through an
// open-addressing set of 2^(64 - shift) slots at `slots`, all 0 and at
// least twice as many as the atoms.
template <typename Atoms>
bool keys_repeat(const Atoms& atoms, bool by_letter, std::uint64_t* slots, unsigned shift) {
    const std::size_t mask = (std::size_t{1} << (64 - shift)) - 1;
    for (const auto& atom : atoms) {
        std::uint64_t key = atom.name_key;
        if (key == 0) return true;
        if (by_letter) key |= std::uint64_t{static_cast<unsigned char>(atom.alt_location)} << 48;
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
        while (slots[slot] != 0) {
            if (slots[slot] == key) return true;
            slot = (slot + 1) & mask;
        }
        slots[slot] = key;
    }
    return false;
}

}  // namespace

bool Residue_rings::may_repeat(const Residue& residue, bool by_letter) {
    // Each name (and letter) as one word, in an open-addressing set of at
    // least twice as many slots as atoms: for the residues of a few dozen
    // atoms that nearly all are, on the stack.
    const std::size_t count = residue.atoms.size();
    constexpr std::size_t few = 32;
    if (count <= few) {
        std::array<std::uint64_t, 2 * few> local{};
        return keys_repeat(residue.atoms, by_letter, local.data(), 64 - 6);
    }
    if (count > 4096) return true;
    unsigned shift = 60;
    while ((std::size_t{1} << (64 - shift)) < 2 * count) --shift;
    name_slots.assign(std::size_t{1} << (64 - shift), 0);
    return keys_repeat(residue.atoms, by_letter, name_slots.data(), shift);
}

void Residue_rings::drop_repeats(Residue& residue) {
    const bool searched = residue.names == nullptr;
    if (searched && !may_repeat(residue, true)) {
        residue.next_check = static_cast<std::uint32_t>(std::min<std::size_t>(
            std::numeric_limits<std::uint32_t>::max() / 2, residue.atoms.size()) * 2);
        return;
    }
    by_name.clear();
    for (std::size_t i = 0; i < residue.atoms.size(); ++i) {
        const Kept_atom& atom = residue.atoms[i];
        by_name.push_back({searched ? strip_view(name_of(atom)) : position_key(atom.position),
                           atom.alt_location, static_cast<std::uint32_t>(i)});
    }
    std::sort(by_name.begin(), by_name.end(), [](const Atom_key& x, const Atom_key& y) {
        if (x.name != y.name) return x.name < y.name;
        if (x.letter != y.letter) return x.letter < y.letter;
        return x.index < y.index;
    });
    // Of each name (position) and letter: searched residues keep the
    // first atom, listed ones the first two.
    const std::size_t kept_copies = searched ? 1 : 2;
    std::vector<bool>& gone = dropped;
    gone.assign(residue.atoms.size(), false);
    bool any = false;
    for (std::size_t begin = 0; begin < by_name.size();) {
        std::size_t end = begin + 1;
        while (end < by_name.size() && by_name[end].name == by_name[begin].name &&
               by_name[end].letter == by_name[begin].letter) {
            ++end;
        }
        if (end - begin > 1 && searched) {
            residue.atoms[by_name[begin].index].twice = true;
            residue.any_twice = true;
        }
        for (std::size_t m = begin + kept_copies; m < end; ++m) {
            gone[by_name[m].index] = true;
            any = true;
        }
        begin = end;
    }
    if (any) {
        compacted.clear();
        for (std::size_t i = 0; i < residue.atoms.size(); ++i) {
            if (!gone[i]) compacted.push_back(residue.atoms[i]);
        }
        residue.atoms.swap(compacted);
        if (residue.atoms.capacity() > 4 * residue.atoms.size() + 64) residue.atoms.shrink_to_fit();
    }
    residue.next_check = static_cast<std::uint32_t>(std::min<std::size_t>(
        std::numeric_limits<std::uint32_t>::max() / 2, std::max<std::size_t>(16, residue.atoms.size())) * 2);
}

bool Residue_rings::blank_name_shared(const Residue& residue) {
    // The names of the atoms without a letter, then the lettered atoms
    // looked up among them.
    const std::size_t count = residue.atoms.size();
    unsigned shift = 60;
    while ((std::size_t{1} << (64 - shift)) < 2 * count) --shift;
    const std::size_t mask = (std::size_t{1} << (64 - shift)) - 1;
    name_slots.assign(mask + 1, 0);
    const auto slot_of = [&](std::uint64_t key) {
        std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
        while (name_slots[slot] != 0 && name_slots[slot] != key) slot = (slot + 1) & mask;
        return slot;
    };
    for (const Kept_atom& atom : residue.atoms) {
        if (atom.name_key == 0) return true;
        if (atom.alt_location == ' ') name_slots[slot_of(atom.name_key)] = atom.name_key;
    }
    for (const Kept_atom& atom : residue.atoms) {
        if (atom.alt_location != ' ' && name_slots[slot_of(atom.name_key)] != 0) return true;
    }
    return false;
}

void Residue_rings::mark_shared_names(Residue& residue) {
    // Nearly every residue: no name twice in a conformer (alternate
    // locations of one atom share its name, but no conformer).
    // (Without a letter, no name of a blank atom is shared with a lettered
    // one.)
    if (residue.atoms.size() <= 4096 && !may_repeat(residue, true) &&
        (!residue.lettered || !blank_name_shared(residue))) {
        return;
    }
    drop_repeats(residue);
    // Atoms of different letters never share a conformer; an atom without
    // a letter shares every one.
    by_name.clear();
    for (std::size_t i = 0; i < residue.atoms.size(); ++i) {
        by_name.push_back({strip_view(name_of(residue.atoms[i])), residue.atoms[i].alt_location,
                           static_cast<std::uint32_t>(i)});
    }
    std::sort(by_name.begin(), by_name.end(), [](const Atom_key& x, const Atom_key& y) {
        return x.name != y.name ? x.name < y.name : x.index < y.index;
    });
    for (std::size_t begin = 0; begin < by_name.size();) {
        std::size_t end = begin + 1;
        bool blank = by_name[begin].letter == ' ';
        while (end < by_name.size() && by_name[end].name == by_name[begin].name) {
            blank = blank || by_name[end].letter == ' ';
            ++end;
        }
        if (blank && end - begin > 1) {
            for (std::size_t m = begin; m < end; ++m) residue.atoms[by_name[m].index].twice = true;
            residue.any_twice = true;
        }
        begin = end;
    }
}

void Residue_rings::add(const Atom& atom) {
    Residue* const found = residue_of(atom);
    if (found == nullptr) return;
    Residue& residue = *found;
    // A record whose coordinates could not all be read never fills a ring
    // position, and bonds to nothing.
    std::uint8_t position = 0;
    const std::uint64_t key =
        atom.name_in_pdb_columns ? columns_name_key(atom.atom_name) : name_key(atom.atom_name);
    if (residue.names != nullptr) {
        // The key holds the trimmed name's bytes when it has at most six.
        const int listed =
            key != 0 ? residue.names->position_of_packed(key & name_bytes, key >> 56 & 0x7F)
                     : residue.names->position_of(strip_view(atom.atom_name));
        if (listed < 0 || static_cast<std::size_t>(listed) >= residue.names->size()) return;
        position = static_cast<std::uint8_t>(listed);
    }
    if (!atom.coordinates_read) return;
    keep(residue, atom, key, position);
    if (residue.atoms.size() >= residue.next_check) drop_repeats(residue);
}

void Residue_rings::assemble(const Residue& residue, std::deque<Ring_result>& rings) {
    // The conformers: every letter among the ring atoms, in byte order, or
    // only the blank.
    conformers.clear();
    for (const Kept_atom& atom : residue.atoms) {
        if (atom.alt_location != ' ' &&
            std::find(conformers.begin(), conformers.end(), atom.alt_location) == conformers.end()) {
            conformers.push_back(atom.alt_location);
        }
    }
    std::sort(conformers.begin(), conformers.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
    if (conformers.empty()) conformers.push_back(' ');
    const std::size_t conformer_count = conformers.size();
    const std::size_t size = residue.names->size();
    for (std::size_t k = 0; k < conformer_count; ++k) {
        const char conformer = conformers[k];
        Ring_result& ring = rings.emplace_back();
        ring.residue = residue.id;
        ring.residue.alt_location.assign(1, conformer);
        ring.size = static_cast<std::uint8_t>(size);
        std::array<const Kept_atom*, max_ring_size> filled{};
        for (const Kept_atom& atom : residue.atoms) {
            if (atom.alt_location != ' ' && atom.alt_location != conformer) continue;
            if (filled[atom.position] != nullptr) {
                ring.status = Ring_status::atom_twice;
                ring.atom_names.assign(strip_view(name_of(atom)));
                break;
            }
            filled[atom.position] = &atom;
        }
        if (ring.status == Ring_status::ok) {
            // The names the unfilled positions accept, for the message.
            for (std::size_t p = 0; p < size; ++p) {
                if (filled[p] != nullptr) continue;
                ring.status = Ring_status::missing_atoms;
                if (!ring.atom_names.empty()) ring.atom_names.push_back(' ');
                append_position_names(ring.atom_names, *residue.names, p);
            }
        }
        if (ring.status == Ring_status::ok) {
            std::array<Detection_atom, max_ring_size> listed;
            std::array<std::string_view, max_ring_size> ring_names;
            for (std::size_t p = 0; p < size; ++p) {
                const Kept_atom& atom = *filled[p];
                ring.points[p] = atom.point;
                ring_names[p] = strip_view(name_of(atom));
                fill_detection_atom(listed[p], atom, ' ', false);
            }
            set_ring_atom_names(ring, ring_names.data(), size);
            check_listed_ring(ring, listed);
        }
    }
}

namespace {

// A result for the residue as a whole (all conformers, no ring): the
// search stopped, or a name given twice may have hidden its ring. Its size
// is the one searched for, when only one was.
Ring_result& residue_result(const Residue_id& id, unsigned sizes, Ring_status status,
                            std::deque<Ring_result>& rings) {
    Ring_result& ring = rings.emplace_back();
    ring.residue = id;
    ring.residue.alt_location.assign(1, ' ');
    if ((sizes & (sizes - 1)) == 0) ring.size = static_cast<std::uint8_t>(__builtin_ctz(sizes));
    ring.status = status;
    return ring;
}

}  // namespace

void Residue_rings::search(Residue& residue, Ring_finder& finder,
                           std::deque<Ring_result>& rings) {
    mark_shared_names(residue);
    // An ion alone in its residue: its two-letter name may be an element.
    const bool one_atom = residue.atoms.size() == 1;
    const std::string_view residue_name = residue.id.residue_name;
    // (The scratch only grows: its first atoms are the residue's.)
    const std::size_t count = residue.atoms.size();
    if (detection_atoms.size() < count) detection_atoms.resize(count);
    for (std::size_t i = 0; i < residue.atoms.size(); ++i) {
        const Kept_atom& atom = residue.atoms[i];
        Detection_atom& d = detection_atoms[i];
        fill_detection_atom(d, atom, atom.alt_location, one_atom);
        // So is an atom that bears its residue's two-letter name.
        if (residue_name.size() == 2 && strip_view(d.name) == residue_name) {
            d.alone_in_residue = true;
        }
    }
    found.clear();
    if (!finder.find_sizes(detection_atoms.data(), count, sizes, found)) return;
    if (finder.unknown_elements() > 0 && unknown_elements == 0) {
        first_unknown.assign(residue_name);
        first_unknown.push_back(' ');
        first_unknown.append(strip_view(detection_atoms[finder.first_unknown_element()].name));
    }
    unknown_elements += finder.unknown_elements();
    if (finder.stopped()) {
        residue_result(residue.id, sizes, Ring_status::too_many_rings, rings);
        return;
    }
    if (found.empty() && residue.any_twice) {
        // No ring, but a non-hydrogen atom name given twice: the copies left
        // out of the search may have been ring atoms (a ligand whose atoms
        // are all named "C"), so the residue says so rather than nothing.
        for (std::size_t i = 0; i < residue.atoms.size(); ++i) {
            const Kept_atom& atom = residue.atoms[i];
            const Detection_atom& d = detection_atoms[i];
            if (!atom.twice ||
                ::element_of(d.element, d.name, d.pdb_name_columns, d.alone_in_residue) ==
                    hydrogen_element) {
                continue;
            }
            residue_result(residue.id, sizes, Ring_status::atom_twice, rings)
                .atom_names.assign(strip_view(name_of(atom)));
            return;
        }
    }
    for (const Detected_ring& detected : found) {
        Ring_result& ring = rings.emplace_back();
        ring.residue = residue.id;
        ring.residue.alt_location.assign(1, detected.altloc);
        ring.size = detected.size;
        std::array<std::string_view, max_ring_size> ring_names;
        for (std::size_t p = 0; p < detected.size; ++p) {
            const Kept_atom& atom = residue.atoms[detected.atoms[p]];
            if (atom.twice) {
                // Which atom of that name is meant cannot be told.
                ring.status = Ring_status::atom_twice;
                ring.atom_names.assign(strip_view(name_of(atom)));
                break;
            }
            ring.points[p] = atom.point;
            ring_names[p] = strip_view(name_of(atom));
        }
        if (ring.status == Ring_status::ok)
            set_ring_atom_names(ring, ring_names.data(), detected.size);
    }
}

void Residue_rings::finish(std::deque<Ring_result>& rings, Ring_finder& finder) {
    // Nothing more is looked up: the index goes before the rings are made,
    // and each residue's atoms as soon as its rings are.
    clear_index();
    keys.clear();
    have_last = false;
    last_residue = nullptr;
    for (std::size_t k = 0; k < held; ++k) {
        Residue& residue = residues[k];
        if (residue.names == nullptr) {
            search(residue, finder, rings);
        } else {
            assemble(residue, rings);
        }
        // The slot keeps the memory of a residue of usual size for the
        // next one; a large residue's atoms are let go at once.
        if (residue.atoms.capacity() > kept_capacity) {
            std::vector<Kept_atom>().swap(residue.atoms);
        } else {
            residue.atoms.clear();
        }
    }
    held = 0;
    // The slots and index of a very large model are not kept for the next
    // model or file.
    if (residues.size() > kept_slots) {
        residues.resize(kept_slots);
        residues.shrink_to_fit();
    }
    if (slots.size() > 4 * kept_slots) std::vector<std::uint64_t>().swap(slots);
    text.clear();
}

void Residue_rings::clear_index() {
    for (std::size_t k = 0; k < held; ++k) slots[residues[k].slot] = 0;
}

void Residue_rings::start_file() {
    clear_index();
    keys.clear();
    have_last = false;
    last_residue = nullptr;
    for (std::size_t k = 0; k < held; ++k) residues[k].atoms.clear();
    held = 0;
    text.clear();
    unknown_elements = 0;
    first_unknown.clear();
    listed_any = false;
}
