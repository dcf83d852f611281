#ifndef RINGCONF_ANALYSERS_RESIDUE_RINGS_H
#define RINGCONF_ANALYSERS_RESIDUE_RINGS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysers/ring_detection.h"
#include "model/atom.h"
#include "model/name_table.h"
#include "model/ring_result.h"

// Finds the rings of every residue of a whole entry whose (trimmed) residue
// name is in the name list. A residue instance is one model, chain, residue
// number, insertion code and residue name; its records need not stand
// together. Each alternate-location letter among a residue's ring atoms
// gives a conformer of its own, to which the atoms with a blank letter
// belong too. Fed the file's records in order, one at a time; keeps only
// the ring atoms of listed residues.
//
// With detection on, every other residue but water (HOH, WAT, DOD) is kept
// whole too, and its rings are found from its atoms (ring_detection.h).
class Residue_rings {
public:
    Residue_rings(const Name_table& names, std::size_t ring_size, bool detect = false);

    void add(const Atom& atom);

    // Whether any record belonged to a listed residue.
    bool any_listed() const { return !residues.empty(); }

    // One result per conformer of every listed residue, in the order of the
    // residues' first records, then by alternate-location letter (blank
    // first): the ring's points, or why it could not be assembled. The
    // found rings of a searched residue stand at its place, in the finder's
    // order.
    void finish(std::vector<Ring_result>& rings, Ring_finder& finder);

private:
    struct Residue {
        Residue_id id;
        // nullptr: the rings are searched for.
        const Ring_names* names;
    };
    // An atom of a searched residue.
    struct Searched_atom {
        Point_3D point;
        std::uint32_t residue;
        char alt_location;
        bool name_in_pdb_columns;
        std::string name;
        std::string element;
    };
    struct Candidate {
        Point_3D point;
        std::uint32_t residue;
        std::uint8_t position;
        char alt_location;
        bool name_in_pdb_columns;
        // The name as it stands in the file, and its element field.
        std::string name;
        std::string element;
    };

    // The residue of the record, registered on its first record; -1 when
    // its name is not listed.
    std::int64_t residue_of(const Atom& atom);
    void assemble(std::uint32_t residue, const std::vector<const Candidate*>& atoms,
                  std::vector<Ring_result>& rings) const;
    void search(std::uint32_t residue, const std::vector<const Searched_atom*>& atoms,
                Ring_finder& finder, std::vector<Ring_result>& rings);

    const Name_table& names;
    std::size_t size;
    bool detect;
    std::vector<Residue> residues;
    std::vector<Candidate> candidates;
    std::vector<Searched_atom> searched;
    // Scratch of search.
    std::vector<Detection_atom> detection_atoms;
    std::vector<Detected_ring> found;
    std::unordered_map<std::string, std::uint32_t> index;
    // The key of the last record's residue and what it gave: records of one
    // residue nearly always follow one another.
    std::string key;
    std::string last_key;
    std::int64_t last_residue = -1;
    bool have_last = false;
};

#endif
