#include "analysers/ring_detection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/elements.h"

namespace {

constexpr double bond_tolerance = 0.45;  // added to the sum of covalent radii
constexpr double shortest_bond = 0.4;    // closer atoms are not bonded

// Bonds are decided on the squared distance, far from rounding, except for
// pairs within this margin of a limit, which get the exact distance.
constexpr double prefilter_margin = 1e-6;

// Cell coordinates take 21 bits each in a cell key.
constexpr int cell_bits = 21;
constexpr double largest_cell = static_cast<double>((1 << cell_bits) - 1);

bool is_finite(const Point_3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The radius, or -1 for an atom that forms no bonds; `unknown` tells
// whether that is for want of an element.
[[gnu::always_inline]] inline double radius_or_none(const Detection_atom& atom, bool& unknown) {
    const int element =
        element_of(atom.element, atom.name, atom.pdb_name_columns, atom.alone_in_residue);
    unknown = element == unknown_element;
    if (unknown || element == hydrogen_element) return -1.0;
    if (!is_finite(atom.position)) return -1.0;
    return covalent_radius(element);
}

double radius_or_none(const Detection_atom& atom) {
    bool unknown = false;
    return radius_or_none(atom, unknown);
}

// The rule for two atoms with radii ra and rb (both >= 0). The squared
// distance settles every pair but those within prefilter_margin of a limit,
// which get the exact distance of the rule.
bool within_bond_length(double ra, double rb, const Point_3D& p, const Point_3D& q) {
    const double limit = ra + rb + bond_tolerance;
    const double dx = p.x - q.x;
    const double dy = p.y - q.y;
    const double dz = p.z - q.z;
    const double squared = dx * dx + dy * dy + dz * dz;
    const double wide = limit + prefilter_margin;
    if (squared > wide * wide) return false;
    const double narrow = limit - prefilter_margin;
    constexpr double above_shortest = shortest_bond + prefilter_margin;
    if (squared < narrow * narrow && squared > above_shortest * above_shortest) return true;
    const double d = Point_3D::distance_from(p, q);
    return d > shortest_bond && d <= limit;
}

std::uint32_t cell_index(double coordinate, double origin, double edge) {
    const double c = std::floor((coordinate - origin) / edge);
    return static_cast<std::uint32_t>(std::min(std::max(c, 0.0), largest_cell));
}

std::uint64_t cell_key(std::uint64_t cx, std::uint64_t cy, std::uint64_t cz) {
    return (cx << (2 * cell_bits)) | (cy << cell_bits) | cz;
}

// Each atom's share of the longest distance the squared-distance test of a
// small conformer lets through: the reach of two atoms, added, is their
// bond limit and the margin, but for rounding far below the margin.
constexpr double half_slack = (bond_tolerance + prefilter_margin) / 2.0;

// ---- Sets of up to 64 vertices as bits ----
std::uint64_t bit(unsigned v) { return std::uint64_t{1} << v; }
std::uint64_t below(std::size_t n) { return n >= 64 ? ~std::uint64_t{0} : bit(static_cast<unsigned>(n)) - 1; }
std::uint64_t above(unsigned v) { return v >= 63 ? 0 : ~std::uint64_t{0} << (v + 1); }
unsigned lowest(std::uint64_t bits) { return static_cast<unsigned>(__builtin_ctzll(bits)); }
bool at_most_one(std::uint64_t bits) { return (bits & (bits - 1)) == 0; }

}  // namespace

bool operator==(const Detected_ring& a, const Detected_ring& b) {
    return a.altloc == b.altloc && a.size == b.size && a.atoms == b.atoms;
}

std::optional<double> bonding_radius(const Detection_atom& atom) {
    const double r = radius_or_none(atom);
    if (r < 0.0) return std::nullopt;
    return r;
}

bool bonded(const Detection_atom& a, const Detection_atom& b) {
    const double ra = radius_or_none(a);
    const double rb = radius_or_none(b);
    return ra >= 0.0 && rb >= 0.0 && within_bond_length(ra, rb, a.position, b.position);
}

std::optional<Unbonded_pair> first_unbonded_pair(const Detection_atom* ring_atoms,
                                                 std::size_t count) {
    // Each atom's radius once (a listed ring has at most six atoms).
    constexpr std::size_t at_once = 8;
    std::array<double, at_once> radii{};
    for (std::size_t k = 0; k < count && k < at_once; ++k) radii[k] = radius_or_none(ring_atoms[k]);
    const auto radius = [&](std::size_t k) {
        return k < at_once ? radii[k] : radius_or_none(ring_atoms[k]);
    };
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t next = k + 1 == count ? 0 : k + 1;
        const double ra = radius(k);
        const double rb = radius(next);
        if (!(ra >= 0.0 && rb >= 0.0 &&
              within_bond_length(ra, rb, ring_atoms[k].position, ring_atoms[next].position))) {
            return Unbonded_pair{
                k, next,
                Point_3D::distance_from(ring_atoms[k].position, ring_atoms[next].position)};
        }
    }
    return std::nullopt;
}

bool Ring_finder::find(const Detection_atom* atoms, std::size_t count, std::size_t ring_size,
                       std::vector<Detected_ring>& out) {
    if (ring_size < 3 || ring_size > 6) {
        stopped_ = false;
        return false;
    }
    return find_sizes(atoms, count, ring_size_bit(ring_size), out);
}

bool Ring_finder::find_sizes(const Detection_atom* atoms, std::size_t count, unsigned sizes,
                             std::vector<Detected_ring>& out) {
    stopped_ = false;
    constexpr unsigned allowed_sizes = 0x78;  // 3..6
    if (sizes == 0 || (sizes & ~allowed_sizes) != 0) return false;
    if (count >= std::numeric_limits<std::uint32_t>::max()) return false;
    const std::size_t first_new = out.size();
    // Cores of lone rings are read off without a search, their steps only
    // bounded; when the bound could decide the outcome, the call is made
    // again with every search run, so that the steps counted are exact.
    cycles_read_off_ = true;
    find_rings(atoms, count, sizes, out);
    if (!stopped_ && steps_ + unsearched_steps_ > step_limit_) {
        out.resize(first_new);
        cycles_read_off_ = false;
        find_rings(atoms, count, sizes, out);
    }
    return true;
}

void Ring_finder::find_rings(const Detection_atom* atoms, std::size_t count, unsigned sizes,
                             std::vector<Detected_ring>& out) {
    stopped_ = false;
    const std::size_t ring_size = static_cast<std::size_t>(__builtin_ctz(sizes));  // the smallest
    steps_ = 0;
    unsearched_steps_ = 0;
    step_limit_ = max_steps(count);
    first_new_ = out.size();

    // The atoms that can bond, and the altloc letters among them (letters of
    // atoms without bonds would only add conformers of the blank atoms).
    radius_.resize(count);
    bonding_.clear();
    unknown_count_ = 0;
    std::array<std::uint64_t, 4> seen{};
    for (std::size_t i = 0; i < count; ++i) {
        bool unknown = false;
        const double r = radius_or_none(atoms[i], unknown);
        radius_[i] = r;
        if (unknown && unknown_count_++ == 0) first_unknown_ = i;
        if (r < 0.0) continue;
        bonding_.push_back(static_cast<std::uint32_t>(i));
        const auto code = static_cast<unsigned char>(atoms[i].altloc);
        seen[code >> 6] |= bit(code & 63u);
    }
    if (count < ring_size || bonding_.size() < ring_size) return;
    constexpr auto blank = static_cast<unsigned char>(' ');
    seen[blank >> 6] &= ~bit(blank & 63u);
    letters_.clear();
    for (std::size_t word = 0; word < seen.size(); ++word)
        for (std::uint64_t bits = seen[word]; bits != 0; bits &= bits - 1)
            letters_.push_back(static_cast<char>(static_cast<unsigned char>(word * 64 + lowest(bits))));

    const std::size_t first_new = out.size();
    if (bonding_.size() <= small_limit) {
        // One bond graph for all conformers: a conformer is a set of its
        // vertices, and no bond joins two of different letters within one.
        load_small(atoms, bonding_.data(), bonding_.size());
        collect_bonds_small();
        const std::uint64_t all = below(small_count_);
        if (letters_.empty()) {
            search_small(all, ' ', true, sizes, out);
        } else {
            for (std::size_t k = 0; k < letters_.size(); ++k) {
                std::uint64_t conformer = all & ~lettered_;
                for (std::uint64_t bits = lettered_; bits != 0; bits &= bits - 1) {
                    const unsigned v = lowest(bits);
                    if (atoms[small_index_[v]].altloc == letters_[k]) conformer |= bit(v);
                }
                search_small(conformer, letters_[k], k == 0, sizes, out);
            }
        }
    } else if (letters_.empty()) {
        search_conformer(atoms, ' ', true, sizes, out);
    } else {
        for (std::size_t k = 0; k < letters_.size(); ++k)
            search_conformer(atoms, letters_[k], k == 0, sizes, out);
    }

    if (stopped_) {
        out.resize(first_new);
        return;
    }
    if (out.size() - first_new > 1) {
        // Rings of several sizes: those that agree on their common
        // positions, the smaller first.
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first_new), out.end(),
                  [](const Detected_ring& a, const Detected_ring& b) {
                      const std::size_t common = std::min(a.size, b.size);
                      for (std::size_t k = 0; k < common; ++k)
                          if (a.atoms[k] != b.atoms[k]) return a.atoms[k] < b.atoms[k];
                      if (a.size != b.size) return a.size < b.size;
                      return static_cast<unsigned char>(a.altloc) <
                             static_cast<unsigned char>(b.altloc);
                  });
    }
}

// ---- Small conformers ------------------------------------------------------

void Ring_finder::load_small(const Detection_atom* atoms, const std::uint32_t* indices,
                             std::size_t n) {
    small_count_ = n;
    lettered_ = 0;
    for (std::size_t v = 0; v < n; ++v) {
        const std::uint32_t i = indices[v];
        const Point_3D& p = atoms[i].position;
        small_index_[v] = i;
        x_[v] = p.x;
        y_[v] = p.y;
        z_[v] = p.z;
        small_radius_[v] = radius_[i];
        reach_[v] = radius_[i] + half_slack;
        if (atoms[i].altloc != ' ') lettered_ |= bit(static_cast<unsigned>(v));
    }
}

// Every pair, as within_bond_length decides it: the squared distance
// against the squared sum of the two reaches rules out all pairs but those
// near a bond length; of these, the ones clear of both limits by the margin
// are bonds, and the rest get the rule itself.
void Ring_finder::collect_bonds_small() {
    const std::size_t n = small_count_;
    std::fill_n(near_.begin(), n, std::uint64_t{0});
    const auto bond = [this](std::size_t a, std::size_t b) {
        near_[a] |= bit(static_cast<unsigned>(b));
        near_[b] |= bit(static_cast<unsigned>(a));
    };
    const auto by_rule = [&](std::size_t a, std::size_t b) {
        if (within_bond_length(small_radius_[a], small_radius_[b], Point_3D(x_[a], y_[a], z_[a]),
                               Point_3D(x_[b], y_[b], z_[b])))
            bond(a, b);
    };
    constexpr double shortest = shortest_bond + prefilter_margin;
    // Row by row: first, without a branch, how far each later vertex lies
    // beyond reach (a loop the compiler runs on several pairs at once; the
    // difference of two finite doubles is positive exactly when the first
    // is larger), then the few within reach are told apart.
    std::array<double, small_limit> beyond{};
    for (std::size_t a = 0; a + 1 < n; ++a) {
        const double xa = x_[a];
        const double ya = y_[a];
        const double za = z_[a];
        const double ra = reach_[a];
        for (std::size_t b = a + 1; b < n; ++b) {
            const double dx = x_[b] - xa;
            const double dy = y_[b] - ya;
            const double dz = z_[b] - za;
            const double squared = dx * dx + dy * dy + dz * dz;
            const double wide = reach_[b] + ra;
            beyond[b] = squared - wide * wide;
        }
        for (std::size_t b = a + 1; b < n; ++b) {
            if (beyond[b] > 0.0) continue;
            const double dx = x_[b] - xa;
            const double dy = y_[b] - ya;
            const double dz = z_[b] - za;
            const double squared = dx * dx + dy * dy + dz * dz;
            const double narrow = reach_[b] + ra - 2.0 * prefilter_margin;
            if (squared < narrow * narrow && squared > shortest * shortest)
                bond(a, b);
            else
                by_rule(a, b);
        }
    }
}

// Strips the vertices with fewer than two bonds, as find_cycle_core does,
// then grows chordless paths from each vertex left, as extend does.
void Ring_finder::search_small(std::uint64_t conformer, char letter, bool first_conformer,
                               unsigned sizes, std::vector<Detected_ring>& out) {
    std::uint64_t core = conformer;
    std::uint64_t pending = 0;
    for (std::uint64_t bits = core; bits != 0; bits &= bits - 1) {
        const unsigned v = lowest(bits);
        if (at_most_one(near_[v] & core)) pending |= bit(v);
    }
    // A vertex is pending only while in the core, and leaves it when taken.
    while (pending != 0) {
        const unsigned v = lowest(pending);
        pending &= pending - 1;
        core &= ~bit(v);
        for (std::uint64_t bits = near_[v] & core; bits != 0; bits &= bits - 1) {
            const unsigned u = lowest(bits);
            if (at_most_one(near_[u] & core)) pending |= bit(u);
        }
    }

    if (core != 0 && cycles_read_off_ && read_off_cycles(core, letter, first_conformer, sizes, out))
        return;

    // The core holds the cycles of every size.
    for (unsigned rest = sizes; rest != 0 && !stopped_; rest &= rest - 1) {
        const auto ring_size = static_cast<std::size_t>(__builtin_ctz(rest));
        for (std::uint64_t starts = core; starts != 0 && !stopped_; starts &= starts - 1) {
            const unsigned start = lowest(starts);
            allowed_ = core & above(start);
            // Its ring leaves the start by two neighbours above it.
            if (at_most_one(near_[start] & allowed_)) continue;
            path_[0] = start;
            extend_small(1, bit(start), ring_size, letter, first_conformer, out);
        }
    }
}

// A core whose every vertex has two bonds within it is a set of separate
// cycles, each the one chordless cycle of its vertices: its rings are read
// off by going round each, from its lowest vertex towards the lower of its
// two neighbours (the numbering of extend_small). The search would take at
// most 9 steps per vertex and size (from each start, one path of one
// vertex and at most two longer ones per length, one each way round); that
// much is added to unsearched_steps_. False, with nothing done, for any
// other core.
bool Ring_finder::read_off_cycles(std::uint64_t core, char letter, bool first_conformer,
                                  unsigned sizes, std::vector<Detected_ring>& out) {
    for (std::uint64_t bits = core; bits != 0; bits &= bits - 1) {
        const std::uint64_t neighbours = near_[lowest(bits)] & core;
        // (Every core vertex has two bonds or more within it.)
        if (!at_most_one(neighbours & (neighbours - 1))) return false;
    }
    unsigned size_count = 0;
    for (unsigned rest = sizes; rest != 0; rest &= rest - 1) ++size_count;
    for (std::uint64_t rest = core; rest != 0 && !stopped_;) {
        const unsigned start = lowest(rest);
        std::array<unsigned, small_limit> cycle{};
        std::size_t length = 0;
        std::uint64_t members = bit(start);
        cycle[length++] = start;
        unsigned previous = start;
        unsigned at = lowest(near_[start] & core);
        while (at != start) {
            cycle[length++] = at;
            members |= bit(at);
            const std::uint64_t onward = near_[at] & core & ~bit(previous);
            previous = at;
            at = lowest(onward);
        }
        rest &= ~members;
        unsearched_steps_ += 9 * static_cast<std::uint64_t>(length) * size_count;
        if (length > 6 || (sizes & ring_size_bit(length)) == 0) continue;
        Detected_ring ring{' ', static_cast<std::uint8_t>(length), {}};
        if ((members & lettered_) != 0)
            ring.altloc = letter;
        else if (!first_conformer)
            continue;  // already reported from the first conformer
        for (std::size_t k = 0; k < length; ++k) ring.atoms[k] = small_index_[cycle[k]];
        add_ring(ring, out);
    }
    return true;
}

// Grows the chordless path path_[0..depth-1] (the vertex set `path`) by one
// vertex, under the rules of extend.
void Ring_finder::extend_small(std::size_t depth, std::uint64_t path, std::size_t ring_size,
                               char letter, bool first_conformer,
                               std::vector<Detected_ring>& out) {
    if (!step()) return;
    const unsigned start = path_[0];
    const unsigned last = path_[depth - 1];
    const bool closing = depth + 1 == ring_size;
    std::uint64_t candidates = near_[last] & allowed_ & ~path;
    // The path vertices a new vertex must not touch: all but `last`, and
    // but `start` too when it closes the ring.
    std::uint64_t forbidden = path & ~bit(last);
    if (closing) {
        candidates &= near_[start] & above(path_[1]);
        forbidden &= ~bit(start);
    }
    for (; candidates != 0 && !stopped_; candidates &= candidates - 1) {
        const unsigned w = lowest(candidates);
        if ((near_[w] & forbidden) != 0) continue;
        path_[depth] = w;
        if (!closing) {
            extend_small(depth + 1, path | bit(w), ring_size, letter, first_conformer, out);
            continue;
        }
        Detected_ring ring{' ', static_cast<std::uint8_t>(ring_size), {}};
        if (((path | bit(w)) & lettered_) != 0)
            ring.altloc = letter;
        else if (!first_conformer)
            continue;  // already reported from the first conformer
        for (std::size_t k = 0; k < ring_size; ++k) ring.atoms[k] = small_index_[path_[k]];
        add_ring(ring, out);
    }
}

// ---- Large conformers ------------------------------------------------------

void Ring_finder::search_conformer(const Detection_atom* atoms, char letter, bool first_conformer,
                                   unsigned sizes, std::vector<Detected_ring>& out) {
    members_.clear();
    for (const std::uint32_t i : bonding_) {
        if (atoms[i].altloc == ' ' || atoms[i].altloc == letter) members_.push_back(i);
    }
    if (members_.size() < static_cast<std::size_t>(__builtin_ctz(sizes))) return;
    if (members_.size() <= small_limit) {
        load_small(atoms, members_.data(), members_.size());
        collect_bonds_small();
        search_small(below(small_count_), letter, first_conformer, sizes, out);
        return;
    }

    bonds_.clear();
    collect_bonds_grid(atoms);
    if (stopped_) return;
    build_adjacency();
    if (!find_cycle_core()) return;

    const auto n = static_cast<std::uint32_t>(members_.size());
    for (unsigned rest = sizes; rest != 0 && !stopped_; rest &= rest - 1) {
        const auto ring_size = static_cast<std::size_t>(__builtin_ctz(rest));
        for (std::uint32_t start = 0; start < n && !stopped_; ++start) {
            if (!in_core_[start]) continue;
            path_[0] = start;
            extend(1, ring_size, atoms, letter, first_conformer, out);
        }
    }
}

void Ring_finder::test_pair(const Detection_atom* atoms, std::uint32_t a, std::uint32_t b) {
    if (++steps_ > step_limit_) stopped_ = true;
    const std::uint32_t ia = members_[a];
    const std::uint32_t ib = members_[b];
    if (within_bond_length(radius_[ia], radius_[ib], atoms[ia].position, atoms[ib].position))
        bonds_.emplace_back(a, b);
}

// Cells as wide as the longest bond the conformer's atoms can make: bonded
// atoms lie in the same cell or in one of the 26 around it. The atoms are
// sorted by cell key (x, then y, then z cell), so the cells x+dx, y+dy,
// z-1..z+1 of one row are one run of the sorted atoms. Each cell meets
// itself, the next cell of its row (z+1) and the four rows (dx, dy) =
// (0, 1), (1, -1), (1, 0), (1, 1) that follow it, so every pair of
// neighbouring cells is visited once; as the cells go up, where each row
// starts only goes up too, and one cursor per row walks the atoms once.
void Ring_finder::collect_bonds_grid(const Detection_atom* atoms) {
    const auto n = static_cast<std::uint32_t>(members_.size());
    Point_3D low = atoms[members_[0]].position;
    double largest_radius = 0.0;
    for (std::uint32_t v = 0; v < n; ++v) {
        const Point_3D& p = atoms[members_[v]].position;
        low.x = std::min(low.x, p.x);
        low.y = std::min(low.y, p.y);
        low.z = std::min(low.z, p.z);
        largest_radius = std::max(largest_radius, radius_[members_[v]]);
    }
    // A little wider than the longest bond, so that rounding in the cell
    // index never separates two bonded atoms by more than one cell.
    const double edge = (2.0 * largest_radius + bond_tolerance + prefilter_margin) * (1.0 + 1e-9);

    cell_of_.clear();
    for (std::uint32_t v = 0; v < n; ++v) {
        const Point_3D& p = atoms[members_[v]].position;
        cell_of_.emplace_back(cell_key(cell_index(p.x, low.x, edge), cell_index(p.y, low.y, edge),
                                       cell_index(p.z, low.z, edge)),
                              v);
    }
    std::sort(cell_of_.begin(), cell_of_.end());

    constexpr std::int64_t field = (std::int64_t{1} << cell_bits) - 1;
    constexpr int rows = 4;
    constexpr int row_dx[rows] = {0, 1, 1, 1};
    constexpr int row_dy[rows] = {1, -1, 0, 1};
    std::array<std::size_t, rows> cursor{};
    const std::size_t total = cell_of_.size();
    for (std::size_t begin = 0; begin < total && !stopped_;) {
        const std::uint64_t key = cell_of_[begin].first;
        std::size_t end = begin + 1;
        while (end < total && cell_of_[end].first == key) ++end;
        const auto cx = static_cast<std::int64_t>(key >> (2 * cell_bits));
        const auto cy = static_cast<std::int64_t>((key >> cell_bits) & field);
        const auto cz = static_cast<std::int64_t>(key & field);

        // The cell itself and the next one of its row.
        std::size_t next_end = end;
        while (cz < field && next_end < total && cell_of_[next_end].first == key + 1) ++next_end;
        for (std::size_t i = begin; i < end && !stopped_; ++i)
            for (std::size_t j = i + 1; j < next_end; ++j)
                test_pair(atoms, cell_of_[i].second, cell_of_[j].second);

        for (int r = 0; r < rows; ++r) {
            const std::int64_t x = cx + row_dx[r], y = cy + row_dy[r];
            if (x > field || y < 0 || y > field) continue;
            const auto row = [&](std::int64_t z) {
                return cell_key(static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y),
                                static_cast<std::uint64_t>(z));
            };
            const std::uint64_t first = row(std::max<std::int64_t>(cz - 1, 0));
            const std::uint64_t last = row(std::min<std::int64_t>(cz + 1, field));
            std::size_t& at = cursor[static_cast<std::size_t>(r)];
            while (at < total && cell_of_[at].first < first) ++at;
            for (std::size_t j = at; j < total && cell_of_[j].first <= last && !stopped_; ++j)
                for (std::size_t i = begin; i < end; ++i)
                    test_pair(atoms, cell_of_[i].second, cell_of_[j].second);
        }
        begin = end;
    }
}

void Ring_finder::build_adjacency() {
    const std::size_t n = members_.size();
    offsets_.assign(n + 1, 0);
    for (const auto& bond : bonds_) {
        ++offsets_[bond.first];
        ++offsets_[bond.second];
    }
    std::uint32_t running = 0;
    for (std::size_t v = 0; v < n; ++v) {
        running += offsets_[v];
        offsets_[v] = running;
    }
    offsets_[n] = running;
    neighbours_.resize(running);
    for (const auto& bond : bonds_) {
        neighbours_[--offsets_[bond.first]] = bond.second;
        neighbours_[--offsets_[bond.second]] = bond.first;
    }
}

// Strips, again and again, the atoms with fewer than two bonds: what is left
// (in_core_) holds every cycle. False when nothing is left, as for most
// residues.
bool Ring_finder::find_cycle_core() {
    const std::size_t n = members_.size();
    in_core_.assign(n, 1);
    degree_.resize(n);
    stripped_.clear();
    for (std::size_t v = 0; v < n; ++v) {
        degree_[v] = offsets_[v + 1] - offsets_[v];
        if (degree_[v] < 2) {
            in_core_[v] = 0;
            stripped_.push_back(static_cast<std::uint32_t>(v));
        }
    }
    for (std::size_t k = 0; k < stripped_.size(); ++k) {
        const std::uint32_t v = stripped_[k];
        for (std::uint32_t e = offsets_[v]; e < offsets_[v + 1]; ++e) {
            const std::uint32_t w = neighbours_[e];
            if (in_core_[w] && --degree_[w] < 2) {
                in_core_[w] = 0;
                stripped_.push_back(w);
            }
        }
    }
    return stripped_.size() < n;
}

// Grows the chordless path path_[0..depth-1] by one vertex. Every vertex of
// the path has a higher number than path_[0], so each ring is found from its
// lowest vertex (which is its lowest input index too: members_ ascends), and
// going round it from the lower of that vertex's two ring neighbours.
void Ring_finder::extend(std::size_t depth, std::size_t ring_size, const Detection_atom* atoms,
                         char letter, bool first_conformer, std::vector<Detected_ring>& out) {
    const std::uint32_t start = path_[0];
    const std::uint32_t last = path_[depth - 1];
    const bool closing = depth + 1 == ring_size;
    if (!step()) return;
    for (std::uint32_t e = offsets_[last]; e < offsets_[last + 1] && !stopped_; ++e) {
        const std::uint32_t w = neighbours_[e];
        if (w <= start || !in_core_[w]) continue;
        if (closing && w < path_[1]) continue;
        bool on_path = false;
        for (std::size_t k = 1; k < depth; ++k) on_path = on_path || path_[k] == w;
        if (on_path) continue;

        // No chord: w may touch no path vertex but `last`, and `start` only
        // when it closes the ring.
        bool chord = false;
        bool touches_start = false;
        for (std::uint32_t f = offsets_[w]; f < offsets_[w + 1] && !chord; ++f) {
            const std::uint32_t u = neighbours_[f];
            if (u == last) continue;
            if (u == start) {
                touches_start = true;
                chord = !closing;
                continue;
            }
            for (std::size_t k = 1; k + 1 < depth; ++k) chord = chord || path_[k] == u;
        }
        if (chord || (closing && !touches_start)) continue;

        path_[depth] = w;
        if (!closing) {
            extend(depth + 1, ring_size, atoms, letter, first_conformer, out);
            continue;
        }

        Detected_ring ring{' ', static_cast<std::uint8_t>(ring_size), {}};
        bool holds_letter = false;
        for (std::size_t k = 0; k < ring_size; ++k) {
            ring.atoms[k] = members_[path_[k]];
            holds_letter = holds_letter || atoms[ring.atoms[k]].altloc != ' ';
        }
        if (holds_letter)
            ring.altloc = letter;
        else if (!first_conformer)
            continue;  // already reported from the first conformer
        add_ring(ring, out);
    }
}
