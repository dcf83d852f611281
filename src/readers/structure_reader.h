#ifndef RINGCONF_READERS_STRUCTURE_READER_H
#define RINGCONF_READERS_STRUCTURE_READER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "model/atom.h"
#include "readers/line_reader.h"
#include "readers/pdb_record.h"

// Hands out the atom records of a structure file one at a time, in file
// order, with their physical line numbers and model numbers. Plain and
// gzip files are read alike (see line_reader.h). One reader serves many
// files in turn and keeps its buffers from file to file.
class Structure_reader {
public:
    Structure_reader() = default;
    Structure_reader(const Structure_reader&) = delete;
    Structure_reader& operator=(const Structure_reader&) = delete;

    // Opens a file; false when it cannot be opened (or names a directory,
    // or the path holds a NUL byte, which no file name does).
    bool open(const std::string& path);

    // The next atom record; false at the end of the file. `problem` tells
    // what reading the record's columns ran into; the atom is handed out
    // whatever it is, holding what was read. The atom's views stay valid
    // until the next call.
    bool next(Atom& atom, Record_problem& problem) {
        std::string_view line;
        while (lines.next_line(line)) {
            if (is_pdb_atom_record(line)) {
                problem = read_pdb_record(line, atom);
                atom.line_number = lines.line_count();
                atom.model = model;
                return true;
            }
            if (line.size() >= 6 && line.compare(0, 6, "MODEL ") == 0) start_model(line);
        }
        return false;
    }

    // The file held gzip data whose decoding stopped at a fault; the lines
    // before it were handed out.
    bool damaged() const { return lines.damaged(); }
    // Lines read so far.
    std::uint64_t line_count() const { return lines.line_count(); }
    // Whether the file has MODEL records (so far).
    bool has_models() const { return saw_model; }
    void close() { lines.close(); }

private:
    void start_model(std::string_view line);

    Line_reader lines;
    std::int32_t model = 1;
    bool saw_model = false;
};

#endif
