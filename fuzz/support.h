#ifndef RINGCONF_FUZZ_SUPPORT_H
#define RINGCONF_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/atom.h"

namespace fuzz_support {

// A file that lives in memory only, rewritten with each input, and a path
// under which the program can open it like any other file.
class Memory_file {
public:
    Memory_file();
    ~Memory_file();
    Memory_file(const Memory_file&) = delete;
    Memory_file& operator=(const Memory_file&) = delete;

    void assign(const std::uint8_t* data, std::size_t size);
    const std::string& path() const { return file_path; }

private:
    int fd;
    std::string file_path;
};

// The path of an example name list (examples/names_<ring_type>.txt).
std::string example_names_path(const char* ring_type);

// Writes the fields that read_pdb_record keeps back into an 80-column ATOM
// record (serial number 1, the columns it does not read blank, element
// blank when the atom has none); empty when the residue number or a
// coordinate does not fit its columns.
std::string write_record(const Atom& atom);

// Stops the process with a message when a property does not hold; the
// fuzzer records the input as a crash.
[[noreturn]] void fail(const char* what);

}  // namespace fuzz_support

#define FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : ::fuzz_support::fail(#condition))

#endif
