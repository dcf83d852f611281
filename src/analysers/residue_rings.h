#ifndef RINGCONF_ANALYSERS_RESIDUE_RINGS_H
#define RINGCONF_ANALYSERS_RESIDUE_RINGS_H

#include <cstddef>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "analysers/ring_detection.h"
#include "model/atom.h"
#include "model/name_table.h"
#include "model/packed_name.h"
#include "model/ring_result.h"

// Finds the rings of every residue of a whole entry whose (trimmed) residue
// name is in the name list. A residue instance is one model, chain, residue
// number, insertion code and residue name; its records need not stand
// together. Each alternate-location letter among a residue's ring atoms
// gives a conformer of its own, to which the atoms with a blank letter
// belong too. Fed the file's records in order, one at a time; keeps of a
// listed residue only its ring atoms, some 32 bytes each.
//
// With detection on, every other residue but water (HOH, WAT, DOD) is kept
// whole too (its atoms with a position), and its rings are found from its
// atoms (ring_detection.h).
//
// Atoms given more than once. In a searched residue only the first atom of
// each name and alternate-location letter takes part in the search, and a
// found ring holding an atom whose name another atom of its conformer
// bears too is that ring's atom_twice result. A listed residue keeps the
// first two atoms of each ring position and letter, which is all that
// decides its conformers' atom_twice results. So a residue written many
// times over holds only its first copies, and cannot make a ring of every
// copy with every copy.
//
// A residue belongs to one model: when the records reach another model,
// the residues held are finished (finish_model) and let go, so that a
// whole entry holds the atoms of one model at most.
class Residue_rings {
public:
    // `search_sizes`: the ring sizes searched for, as ring_size_bit of each
    // (a listed residue's ring has as many atoms as its names).
    Residue_rings(const Name_table& names, unsigned search_sizes, bool detect = false);

    // Starts a file: nothing held, no residue seen. The memory of earlier
    // files' residues is kept for the next ones.
    void start_file();

    void add(const Atom& atom);

    // Whether any record belonged to a listed (or, with detection, a
    // searched) residue.
    bool any_listed() const { return listed_any; }

    // Whether the record belongs to another model than the residues held:
    // they are then to be finished before it is added.
    bool starts_new_model(const Atom& atom) const {
        return held != 0 && atom.model != held_model;
    }

    // One result per conformer of every listed residue, in the order of the
    // residues' first records, then by alternate-location letter (blank
    // first): the ring's points, or why it could not be assembled. The
    // found rings of a searched residue stand at its place, in the finder's
    // order. Records added afterwards start new residues.
    void finish(std::deque<Ring_result>& rings, Ring_finder& finder);

    // After finish: the atoms of searched residues whose element could not
    // be told (left out of the bond search), and the residue and atom name
    // of the first of them ("LIG X1").
    std::uint64_t unknown_element_atoms() const { return unknown_elements; }
    const std::string& first_unknown_element_atom() const { return first_unknown; }

private:
    // An atom kept for a residue. Its name and element field, one after the
    // other, stand in `inline_text` when they fit (as PDB's always do), else
    // in the shared text from the offset that `inline_text` then holds.
    struct Kept_atom {
        Point_3D point;
        // The trimmed name as one word (its bytes and length), for telling
        // names apart at once; 0 for a name of more than six bytes.
        std::uint64_t name_key;
        std::array<char, 8> inline_text;
        bool in_shared_text;
        std::uint8_t name_length;
        std::uint8_t element_length;
        // Listed residues: the ring position the name fills.
        std::uint8_t position;
        char alt_location;
        bool name_in_pdb_columns;
        // Searched residues: the name is given again in a conformer of
        // this atom.
        bool twice;
    };
    struct Residue {
        Residue_id id;
        // nullptr: the rings are searched for.
        const Ring_names* names;
        std::vector<Kept_atom> atoms;
        // Where its key stands in `keys`.
        std::uint32_t key_at = 0;
        std::uint32_t key_length = 0;
        // The atom count at which its atoms given again are next let go.
        std::uint32_t next_check = 64;
        // Whether an atom with an alternate-location letter was kept.
        bool lettered = false;
        // Searched residues: whether an atom is marked `twice`.
        bool any_twice = false;
        // Its place in `slots`.
        std::uint32_t slot = 0;
    };

    // The residue of the record, registered on its first record; null when
    // it is neither listed nor searched. (A reference to an element of
    // the vector stays valid until the next residue is registered.)
    Residue* residue_of(const Atom& atom) {
        // Records of one residue nearly always follow one another: the
        // fields of the last record's residue are compared first, as they
        // stand (for PDB, the residue columns at once).
        if (have_last && atom.model == last.model) {
            if (atom.residue_columns.size() == last.columns.size() && last.has_columns &&
                std::memcmp(atom.residue_columns.data(), last.columns.data(),
                            last.columns.size()) == 0) {
                return last_residue;
            }
            if (atom.residue_number == last.residue_number && last.same_fields(atom)) {
                return last_residue;
            }
        }
        return next_residue_of(atom);
    }
    // residue_of for a record of another residue than the last record's.
    Residue* next_residue_of(const Atom& atom);
    Residue* look_up(const Atom& atom);
    // The name list's entry of a (trimmed) residue name.
    const Ring_names* listed_names(std::string_view name);
    void grow_index();
    // Empties the index: the slots of the residues held.
    void clear_index();
    std::string_view key_of(const Residue& residue) const {
        return std::string_view(keys).substr(residue.key_at, residue.key_length);
    }
    std::string_view name_of(const Kept_atom& atom) const {
        if (!atom.in_shared_text) return std::string_view(atom.inline_text.data(), atom.name_length);
        return std::string_view(text).substr(shared_at(atom), atom.name_length);
    }
    std::string_view element_of(const Kept_atom& atom) const {
        if (!atom.in_shared_text) {
            return std::string_view(atom.inline_text.data() + atom.name_length,
                                    atom.element_length);
        }
        return std::string_view(text).substr(shared_at(atom) + atom.name_length,
                                             atom.element_length);
    }
    // A kept atom as the ring checks and the bond search take it, written
    // into `d` field by field: an atom put together on the stack and
    // copied would be read back before its bytes were all written.
    void fill_detection_atom(Detection_atom& d, const Kept_atom& atom, char altloc,
                             bool alone_in_residue) const {
        d.name = name_of(atom);
        d.pdb_name_columns = atom.name_in_pdb_columns;
        d.element = element_of(atom);
        d.altloc = altloc;
        d.position = atom.point;
        d.alone_in_residue = alone_in_residue;
    }
    static std::uint64_t shared_at(const Kept_atom& atom) {
        std::uint64_t at;
        std::memcpy(&at, atom.inline_text.data(), sizeof at);
        return at;
    }
    // The name_key (see Kept_atom) of a name in PDB's columns.
    std::uint64_t columns_name_key(std::string_view name);
    // `key`: the atom name's name_key.
    void keep(Residue& residue, const Atom& atom, std::uint64_t key, std::uint8_t position);
    // Lets go of the atoms given again (see above) and marks, in a
    // searched residue, the first atom of each name given again.
    void drop_repeats(Residue& residue);
    // Whether two atoms of a searched residue may share a name (and, with
    // `by_letter`, a letter): false only when none do; exact for the
    // residues of a few dozen atoms with short names that nearly all are.
    bool may_repeat(const Residue& residue, bool by_letter);
    // Whether an atom without a letter shares its name with a lettered one
    // (or a name is too long to tell at once).
    bool blank_name_shared(const Residue& residue);
    // Marks every atom of a searched residue that shares its name with
    // another atom of one of its conformers.
    void mark_shared_names(Residue& residue);    void assemble(const Residue& residue, std::deque<Ring_result>& rings);
    void search(Residue& residue, Ring_finder& finder, std::deque<Ring_result>& rings);

    const Name_table& names;
    unsigned sizes;
    bool detect;
    std::uint64_t unknown_elements = 0;
    std::string first_unknown;
    // The residues held, residues[0..held), in the order of their first
    // records. The slots after them keep the memory of earlier residues
    // (at most kept_slots slots, each of at most kept_capacity atoms), so
    // that a run of files of usual residues allocates nothing for them.
    std::vector<Residue> residues;
    std::size_t held = 0;
    static constexpr std::size_t kept_slots = 2048;
    static constexpr std::size_t kept_capacity = 48;
    // Every residue's key (model, number, chain, insertion code and name as
    // they stand), one after another, and an open-addressing index of them
    // (see look_up).
    std::string keys;
    std::vector<std::uint64_t> slots;
    // The names and element fields of every kept atom, one after another.
    std::string text;
    // The last record's residue fields (as they stand) and what they gave;
    // `key` is scratch for the index.
    struct Last_residue {
        // The record's PDB residue columns, when it had them.
        std::array<char, 10> columns{};
        bool has_columns = false;
        std::int32_t residue_number = 0;
        std::int32_t model = 0;
        // The residue name, chain and insertion code, each as one word
        // (pack_few), when none has more than eight bytes (else no record
        // is told to be of this residue by them).
        std::array<std::uint64_t, 3> words{};
        std::array<std::uint8_t, 3> lengths{};
        bool fields_fit = false;
        void set_fields(const Atom& atom);
        bool same_fields(const Atom& atom) const {
            if (!fields_fit || atom.residue_name.size() != lengths[0] ||
                atom.chain.size() != lengths[1] || atom.insertion_code.size() != lengths[2]) {
                return false;
            }
            // The lengths agree, so each field has at most eight bytes.
            return pack_few(atom.residue_name.data(), lengths[0]) == words[0] &&
                   pack_few(atom.chain.data(), lengths[1]) == words[1] &&
                   pack_few(atom.insertion_code.data(), lengths[2]) == words[2];
        }
    };
    Last_residue last;
    std::string key;
    // The residue names looked up in the name list (those of up to seven
    // bytes, as one word each: bytes, then length) and what they gave, in
    // an open-addressing set; emptied when half full.
    struct Looked_up {
        std::uint64_t name = 0;  // 0: a free slot
        const Ring_names* names = nullptr;
    };
    std::array<Looked_up, 64> looked_up{};
    // The keys of PDB name columns met, by a hash of the columns' word
    // (key 0: a free slot; a key of four columns is never 0).
    struct Column_key {
        std::uint32_t columns = 0;
        std::uint64_t key = 0;
    };
    static constexpr unsigned column_key_bits = 11;
    std::array<Column_key, std::size_t{1} << column_key_bits> column_keys{};
    std::size_t looked_up_count = 0;
    Residue* last_residue = nullptr;
    bool have_last = false;
    // The model of the residues held.
    std::int32_t held_model = 0;
    bool listed_any = false;
    // Scratch of assemble and search.
    std::string conformers;
    struct Atom_key {
        std::string_view name;
        char letter;
        std::uint32_t index;
    };
    std::vector<Atom_key> by_name;
    std::vector<Kept_atom> compacted;
    std::vector<bool> dropped;
    std::vector<std::uint64_t> name_slots;
    std::vector<Detection_atom> detection_atoms;
    std::vector<Detected_ring> found;
};

#endif
