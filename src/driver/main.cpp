#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <ostream>

#include "driver/application.h"
#include "report/descriptor_output.h"

namespace {

// Memory exhausted anywhere, on any thread: one message and status 1,
// never a partial report that ends as if it were whole.
[[noreturn]] void out_of_memory() {
    constexpr char message[] = "ringconf: out of memory\n";
    const ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
    static_cast<void>(ignored);
    std::_Exit(1);
}

// A closed standard output or error gets a descriptor that cannot be
// written, so that no file opened later takes its number and its
// writes fail as they should.
void hold_standard_descriptors() {
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) == -1) {
            const int held = ::open("/dev/null", O_RDONLY);
            if (held >= 0 && held != fd) {
                ::dup2(held, fd);
                ::close(held);
            }
        }
    }
}

// The allocator grows a thread's heap by 4 MiB at a time rather than by
// what each allocation lacks: with several analysis threads, growing in
// small steps took thousands of system calls, each taking the process's
// address-space lock that every other thread's page faults wait for. The
// reserve is address space; only what is used is memory.
void grow_heaps_in_large_steps() { mallopt(M_TOP_PAD, 4 << 20); }

}  // namespace

int main(int argc, char** argv) {
    grow_heaps_in_large_steps();
    hold_standard_descriptors();
    std::set_new_handler(out_of_memory);
    // Standard error goes out at once, and first flushes what standard
    // output holds, so that the two keep their order in one file.
    Descriptor_output out_buffer(STDOUT_FILENO, 1 << 16);
    Descriptor_output err_buffer(STDERR_FILENO, 0);
    std::ostream out(&out_buffer);
    std::ostream err(&err_buffer);
    err.tie(&out);
    int status = Application(argc, argv, out, err).run();
    out.flush();
    if (out_buffer.error() != 0) {
        const std::string message = output_error_message(out_buffer.error());
        if (!message.empty()) err << message << '\n';
        status = 1;
    }
    if (err_buffer.error() != 0) status = 1;
    return status;
}
