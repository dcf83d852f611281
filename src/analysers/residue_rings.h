#ifndef RINGCONF_ANALYSERS_RESIDUE_RINGS_H
#define RINGCONF_ANALYSERS_RESIDUE_RINGS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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
class Residue_rings {
public:
    Residue_rings(const Name_table& names, std::size_t ring_size);

    void add(const Atom& atom);

    // Whether any record belonged to a listed residue.
    bool any_listed() const { return !residues.empty(); }

    // One result per conformer of every listed residue, in the order of the
    // residues' first records, then by alternate-location letter (blank
    // first): the ring's points, or why it could not be assembled.
    void finish(std::vector<Ring_result>& rings);

private:
    struct Residue {
        Residue_id id;
        const Ring_names* names;
    };
    struct Candidate {
        Point_3D point;
        std::uint32_t residue;
        std::uint8_t position;
        char alt_location;
        std::string name;
    };

    // The residue of the record, registered on its first record; -1 when
    // its name is not listed.
    std::int64_t residue_of(const Atom& atom);
    void assemble(std::uint32_t residue, const std::vector<const Candidate*>& atoms,
                  std::vector<Ring_result>& rings) const;

    const Name_table& names;
    std::size_t size;
    std::vector<Residue> residues;
    std::vector<Candidate> candidates;
    std::unordered_map<std::string, std::uint32_t> index;
    // The key of the last record's residue and what it gave: records of one
    // residue nearly always follow one another.
    std::string key;
    std::string last_key;
    std::int64_t last_residue = -1;
    bool have_last = false;
};

#endif
