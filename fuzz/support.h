#ifndef RINGCONF_FUZZ_SUPPORT_H
#define RINGCONF_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz_support {

// Sends what the program writes to std::cout and std::cerr nowhere: its
// messages would only slow the fuzzer down. The fuzzer's own reports are
// unaffected.
void silence_program_output();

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

// Stops the process with a message when a property does not hold; the
// fuzzer records the input as a crash.
[[noreturn]] void fail(const char* what);

}  // namespace fuzz_support

#define FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : ::fuzz_support::fail(#condition))

#endif
