#ifndef RINGCONF_ANALYSERS_RING_DETECTION_H
#define RINGCONF_ANALYSERS_RING_DETECTION_H

// Rings found from the structure itself: a bond graph from interatomic
// distances and covalent radii, and every chordless cycle of a given size in
// it.
//
// Bonds. Two atoms are bonded when neither is a hydrogen (element H or D),
// both have a known element (see element_of in model/elements.h) and a
// finite position, and their distance d satisfies
//     0.4 < d <= r1 + r2 + 0.45      (Angstrom, d by Point_3D::distance_from)
// with r1, r2 their covalent radii. An atom whose element is unknown, or
// whose position is not finite, forms no bonds and so is in no ring.
//
// Conformers. Every altloc letter among the atoms gives one conformer: the
// atoms of that letter and the blank-altloc (' ') atoms. Atoms without any
// letter make one conformer. Bonds are looked for within a conformer only.
//
// Rings. Every chordless cycle of the asked size (3 to 6) of a conformer's
// bond graph: each ring of a fused system, each face of a cage, and no small
// ring out of a larger cycle. A ring of blank-altloc atoms only is reported
// once, with altloc ' ', however many conformers there are; a ring with an
// atom of letter L is reported once for L.
//
// Numbering. Position 1 is the ring atom with the lowest input index,
// position 2 the one of its two ring neighbours with the lower input index,
// then on around the ring.
//
// Bounds. One call gives at most max_rings rings and takes at most
// max_steps(count) steps (a bond test of the grid, or a path grown by one
// atom): past either, it stops, appends nothing, and stopped() says so. A
// real residue, however large, stays far below both; a few kilobytes of
// atoms piled up can otherwise make millions of rings.
//
// Order. The rings of one call are sorted by the input indices of their
// atoms in position order (position 1 first, then position 2, ...), and rings
// with the same atoms by altloc letter (blank first, then by character code).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry/point_3D.h"

// One atom of a residue as ring detection needs it. The views must stay
// valid for the call they are passed to.
struct Detection_atom {
    // As in the file: the 4-column PDB name field with its blanks, or a name
    // token (mmCIF).
    std::string_view name;
    // True when `name` is the 4-column PDB field: the element is then read
    // from the columns the symbol stands in.
    bool pdb_name_columns;
    // The element field (PDB columns 77-78, mmCIF type_symbol); may be empty
    // or blank.
    std::string_view element;
    // ' ' for none. A reader of mmCIF passes '.' and '?' as ' '.
    char altloc;
    Point_3D position;
    // The atom is its residue's only one, or its name is the residue's:
    // an ion, whose two-letter name is an element (see element_of).
    bool alone_in_residue = false;
};

// A ring size as one bit of a set of sizes (see Ring_finder::find_sizes).
constexpr unsigned ring_size_bit(std::size_t ring_size) { return 1u << ring_size; }

// One ring: indices into the input array, in position order.
struct Detected_ring {
    char altloc;                         // ' ' for a ring of blank-altloc atoms
    std::uint8_t size;                   // number of atoms (3..6)
    std::array<std::uint32_t, 6> atoms;  // atoms[0..size-1]; the rest are 0
};

bool operator==(const Detected_ring& a, const Detected_ring& b);

// The bonding radius of an atom: its covalent radius, or nothing when it
// forms no bonds (hydrogen, unknown element, position not finite).
std::optional<double> bonding_radius(const Detection_atom& atom);

// The bonding rule above for two atoms.
bool bonded(const Detection_atom& a, const Detection_atom& b);

// A consecutive pair of a listed ring that is not bonded: list indices
// (0-based; the ring positions are first + 1 and second + 1) and distance.
struct Unbonded_pair {
    std::size_t first;
    std::size_t second;  // first + 1, or 0 for the closing pair
    double distance;
};

// Checks a ring given in its listed order: the first pair k, k+1 (and, last,
// the closing pair count-1, 0) that is not bonded under the rule above, or
// nothing when every consecutive pair is bonded. Nothing for an empty list;
// a list of one atom gives the pair (0, 0) at distance 0.
std::optional<Unbonded_pair> first_unbonded_pair(const Detection_atom* ring_atoms,
                                                 std::size_t count);

// Finds rings. Keeps its working memory between calls, so that searching
// residue after residue allocates nothing once the largest residue has been
// seen. Not for use by two threads at once; one finder per thread.
class Ring_finder {
public:
    // Appends the rings of `ring_size` atoms among `atoms[0..count-1]` (one
    // residue) to `out`, sorted as described above; earlier contents of
    // `out` are kept. Returns false, appending nothing, when ring_size is
    // outside 3..6 or count does not fit 32-bit indices.
    bool find(const Detection_atom* atoms, std::size_t count, std::size_t ring_size,
              std::vector<Detected_ring>& out);
    // The same for several ring sizes at once (`sizes`: ring_size_bit of
    // each), the bond graph built once: the rings of every size, sorted by
    // the input indices of their common positions, then the smaller ring
    // first. False, appending nothing, when `sizes` is empty or holds a size
    // outside 3..6.
    bool find_sizes(const Detection_atom* atoms, std::size_t count, unsigned sizes,
                    std::vector<Detected_ring>& out);

    // After a call that returned true: how many of its atoms were left out
    // for want of a known element, and the input index of the first.
    std::size_t unknown_elements() const { return unknown_count_; }
    std::size_t first_unknown_element() const { return first_unknown_; }

    // Whether the last find stopped at a bound.
    bool stopped() const { return stopped_; }

    static constexpr std::size_t max_rings = 10000;
    static constexpr std::uint64_t max_steps(std::size_t count) {
        return 10000000 + 1000 * static_cast<std::uint64_t>(count);
    }

private:
    // Conformers of up to this many bonding atoms keep their bond graph as
    // one bit mask of neighbours per atom; larger ones use neighbour lists
    // and find their bonds through a cell grid.
    static constexpr std::size_t small_limit = 64;

    // find_sizes once, cores of lone rings read off or not.
    void find_rings(const Detection_atom* atoms, std::size_t count, unsigned sizes,
                    std::vector<Detected_ring>& out);

    // ---- Conformers of up to small_limit atoms (vertices 0..n-1) ----
    void load_small(const Detection_atom* atoms, const std::uint32_t* indices, std::size_t n);
    void collect_bonds_small();
    // Rings of every size of `sizes` (ring_size_bit of each).
    void search_small(std::uint64_t conformer, char letter, bool first_conformer,
                      unsigned sizes, std::vector<Detected_ring>& out);
    bool read_off_cycles(std::uint64_t core, char letter, bool first_conformer, unsigned sizes,
                         std::vector<Detected_ring>& out);
    void extend_small(std::size_t depth, std::uint64_t path, std::size_t ring_size, char letter,
                      bool first_conformer, std::vector<Detected_ring>& out);

    // ---- Larger conformers ----
    void search_conformer(const Detection_atom* atoms, char letter, bool first_conformer,
                          unsigned sizes, std::vector<Detected_ring>& out);
    void collect_bonds_grid(const Detection_atom* atoms);
    void test_pair(const Detection_atom* atoms, std::uint32_t a, std::uint32_t b);
    void build_adjacency();
    bool find_cycle_core();
    void extend(std::size_t depth, std::size_t ring_size, const Detection_atom* atoms, char letter,
                bool first_conformer, std::vector<Detected_ring>& out);
    // Count a step, and append a ring; past a bound stopped_ is set (and
    // step returns false).
    bool step() {
        if (++steps_ > step_limit_) stopped_ = true;
        return !stopped_;
    }
    void add_ring(const Detected_ring& ring, std::vector<Detected_ring>& out) {
        out.push_back(ring);
        if (out.size() - first_new_ > max_rings) stopped_ = true;
    }

    std::vector<double> radius_;              // per input atom; < 0: forms no bonds
    std::vector<std::uint32_t> bonding_;      // input indices of the atoms that can bond
    std::vector<char> letters_;               // their altloc letters, ascending
    std::size_t unknown_count_ = 0;           // atoms of unknown element
    std::size_t first_unknown_ = 0;

    // Small conformers, per vertex.
    std::array<double, small_limit> x_{}, y_{}, z_{};
    std::array<double, small_limit> reach_{};        // radius + half tolerance and margin
    std::array<double, small_limit> small_radius_{};
    std::array<std::uint32_t, small_limit> small_index_{};  // vertex -> input index
    std::array<std::uint64_t, small_limit> near_{};         // neighbours as bits
    std::uint64_t lettered_ = 0;                              // vertices with an altloc letter
    std::uint64_t allowed_ = 0;                               // core vertices above path_[0]
    std::size_t small_count_ = 0;

    // Large conformers.
    std::vector<std::uint32_t> members_;      // conformer vertex -> input index
    std::vector<std::pair<std::uint32_t, std::uint32_t>> bonds_;  // vertex pairs
    std::vector<std::uint32_t> offsets_;      // adjacency: vertex v's neighbours
    std::vector<std::uint32_t> neighbours_;   //   are neighbours_[offsets_[v]..offsets_[v+1])
    std::vector<std::pair<std::uint64_t, std::uint32_t>> cell_of_;  // (cell key, vertex)
    std::vector<std::uint8_t> in_core_;       // per vertex: may lie on a cycle
    std::vector<std::uint32_t> degree_;       // bonds left while stripping
    std::vector<std::uint32_t> stripped_;     // vertices stripped, in order
    std::array<std::uint32_t, 6> path_{};

    // The bounds of the current call.
    std::uint64_t steps_ = 0;
    std::uint64_t step_limit_ = 0;
    // Steps the cores read off would have taken at most, and whether cores
    // are read off.
    std::uint64_t unsearched_steps_ = 0;
    bool cycles_read_off_ = true;
    std::size_t first_new_ = 0;
    bool stopped_ = false;
};

#endif
