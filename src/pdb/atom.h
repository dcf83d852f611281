#ifndef RINGCONF_PDB_ATOM_H
#define RINGCONF_PDB_ATOM_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "geometry/point_3D.h"
#include "pdb/atom_pool.h"

// One ATOM or HETATM record of a PDB coordinate file. String fields keep
// their columns exactly as they stand in the record, blanks included.
class Atom {
public:
    Atom();

    // Atoms are allocated from a pool (see atom_pool.h); new and delete are
    // used as for any object.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes) noexcept;

    void set_line_number(std::uint64_t n) { line_number = n; }

    // Parses one record line (without its line terminator). Problems are
    // reported on standard output; the atom keeps whatever was read.
    void read_entry(const std::string& line);
    void read_entry(std::string_view line);

    // Writes the atom as one 80-column record; nothing for a record type
    // other than ATOM or HETATM.
    void write_entry(std::ostream& out) const;

    // One-line description on standard output.
    std::ostream& print() const;

    std::string get_atom_name() const { return atom_name; }
    std::string get_residue_name() const { return residue_name; }
    int get_residue_number() const { return residue_number; }

    // True once x, y and z have all been read from the record.
    bool has_coordinates() const { return coordinates_read; }

    // An atom serves wherever a position is expected.
    operator const Point_3D&() const { return coordinates; }

    // The fields are laid out for the passes over a file's atoms: the four
    // strings first (the ring assignment reads only atom_name, destruction
    // only the strings), the small fields packed without padding.
    std::string atom_name;
    std::string residue_name;
    std::string element;
    std::string charge;
    Point_3D coordinates;
    std::uint64_t line_number;
    std::int32_t record_type;
    std::int32_t serial_number;
    std::int32_t residue_number;
    char alt_location;
    char chain_id;
    char insertion_code;
    bool has_occupancy;
    bool has_temperature_factor;
    bool coordinates_read;
    double occupancy;
    double temperature_factor;
};

// Construction, allocation and release are inline: every record of a file
// makes an atom.
inline Atom::Atom()
    : atom_name("    "),
      residue_name("   "),
      element("  "),
      charge("  "),
      coordinates(0.0, 0.0, 0.0),
      line_number(0),
      record_type(0),
      serial_number(0),
      residue_number(0),
      alt_location(' '),
      chain_id(' '),
      insertion_code(' '),
      has_occupancy(false),
      has_temperature_factor(false),
      coordinates_read(false),
      occupancy(0.0),
      temperature_factor(0.0) {}

// A file's atoms are created and destroyed by the ten thousand: they come
// from a pool of blocks instead of one heap allocation each.
inline void* Atom::operator new(std::size_t bytes) {
    if (bytes != sizeof(Atom)) return ::operator new(bytes);
    return Atom_pool::for_atoms().allocate();
}

inline void Atom::operator delete(void* block, std::size_t bytes) noexcept {
    if (bytes != sizeof(Atom)) {
        ::operator delete(block);
        return;
    }
    Atom_pool::for_atoms().deallocate(block);
}

#endif
