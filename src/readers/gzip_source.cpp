#include "readers/gzip_source.h"

#include <isa-l/igzip_lib.h>
#include <sys/types.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t input_size = 256 * 1024;
// Window size of the deflate data, plus 16: accept a gzip wrapper only.
constexpr int gzip_window_bits = 15 + 16;

}  // namespace

// ISA-L decodes; zlib takes over only where ISA-L stops at a fault (below).
struct Gzip_source::Stream {
    inflate_state fast;
    z_stream exact;
    bool exact_ready = false;

    ~Stream() {
        if (exact_ready) inflateEnd(&exact);
    }
};

namespace {

// Makes ISA-L's decoder ready for a new member: gzip wrapper, check value
// and length verified. The buffers are kept; nothing else (a reset would
// keep the history of the member before).
void start_member(inflate_state& state) {
    std::uint8_t* const next_in = state.next_in;
    const std::uint32_t avail_in = state.avail_in;
    std::uint8_t* const next_out = state.next_out;
    const std::uint32_t avail_out = state.avail_out;
    isal_inflate_init(&state);
    state.crc_flag = ISAL_GZIP;
    state.next_in = next_in;
    state.avail_in = avail_in;
    state.next_out = next_out;
    state.avail_out = avail_out;
}

}  // namespace

Gzip_source::Gzip_source()
    : stream(nullptr),
      fd(-1),
      over(true),
      is_damaged(false),
      input_done(true),
      in_member(false),
      exact_mode(false),
      input_offset(0),
      read_offset(0),
      member_start(0),
      member_out(0),
      to_drop(0),
      flags_checked(0),
      input() {}

Gzip_source::~Gzip_source() { delete stream; }

bool Gzip_source::has_magic(const char* bytes, std::size_t count) {
    return count >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

void Gzip_source::start(int descriptor, const char* lead, std::size_t count) {
    fd = descriptor;
    over = false;
    is_damaged = false;
    input_done = false;
    in_member = true;
    exact_mode = false;
    if (input.size() < input_size) input.resize(input_size);
    if (count > input.size()) input.resize(count);
    std::memcpy(input.data(), lead, count);
    input_offset = 0;
    read_offset = count;
    member_start = 0;
    member_out = 0;
    to_drop = 0;
    flags_checked = 0;

    if (stream == nullptr) {
        stream = new Stream();
    }
    inflate_state& state = stream->fast;
    state.next_in = reinterpret_cast<std::uint8_t*>(input.data());
    state.avail_in = static_cast<std::uint32_t>(count);
    start_member(state);
}

std::size_t Gzip_source::read_input() {
    if (input_done) return 0;
    ssize_t got;
    do {
        got = ::read(fd, input.data(), input.size());
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        input_done = true;
        return 0;
    }
    input_offset = read_offset;
    read_offset += static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
}

std::size_t Gzip_source::read(char* out, std::size_t capacity) {
    if (over || capacity == 0) return 0;
    std::size_t produced = 0;
    if (!exact_mode) {
        produced = read_fast(out, capacity);
        if (!exact_mode || over) return produced;
    }
    return produced + read_exact(out + produced, capacity - produced);
}

std::size_t Gzip_source::read_fast(char* out, std::size_t capacity) {
    inflate_state& state = stream->fast;
    state.next_out = reinterpret_cast<std::uint8_t*>(out);
    state.avail_out = static_cast<std::uint32_t>(capacity);
    while (state.avail_out > 0) {
        if (member_out == 0 && reserved_flags()) {
            // ISA-L would read past them; zlib stops there.
            start_exact();
            break;
        }
        if (state.avail_in == 0) {
            const std::size_t got = read_input();
            if (got > 0) {
                state.next_in = reinterpret_cast<std::uint8_t*>(input.data());
                state.avail_in = static_cast<std::uint32_t>(got);
            } else if (!in_member) {
                // The file ends cleanly, between two members.
                over = true;
                break;
            }
        }
        // ISA-L takes in all the input it is given and may still hold
        // decoded bytes when none is left: it is called until it stops.
        in_member = true;
        const std::uint32_t avail_in = state.avail_in;
        const std::uint32_t avail_out = state.avail_out;
        const int status = isal_inflate(&state);
        member_out += avail_out - state.avail_out;
        if (status != ISAL_DECOMP_OK ||
            (state.block_state != ISAL_BLOCK_FINISH && state.avail_in == avail_in &&
             state.avail_out == avail_out)) {
            // A fault, or data cut short (no progress, no input left): ISA-L
            // may hold back the last bytes it decoded, so zlib decodes the
            // member again from its start to hand out exactly the bytes
            // the data give.
            start_exact();
            break;
        }
        if (state.block_state == ISAL_BLOCK_FINISH) {
            // A member ends; whatever follows must be another member. The
            // decoder has handed back the input bytes it read ahead.
            in_member = false;
            member_start = input_offset + static_cast<std::uint64_t>(
                                              reinterpret_cast<char*>(state.next_in) - input.data());
            member_out = 0;
            start_member(state);
        }
    }
    return capacity - state.avail_out;
}

bool Gzip_source::reserved_flags() {
    if (flags_checked == member_start + 1) return false;
    flags_checked = member_start + 1;
    // The flag byte is the member's fourth; bits 5 to 7 are reserved.
    const std::uint64_t at = member_start + 3;
    unsigned char flags = 0;
    if (at >= input_offset && at < read_offset) {
        flags = static_cast<unsigned char>(input[static_cast<std::size_t>(at - input_offset)]);
    } else if (::pread(fd, &flags, 1, static_cast<off_t>(at)) != 1) {
        return false;  // cut short, or not seekable: ISA-L finds what is wrong
    }
    return (flags & 0xe0) != 0;
}

void Gzip_source::start_exact() {
    exact_mode = true;
    z_stream& z = stream->exact;
    int status;
    if (stream->exact_ready) {
        status = inflateReset(&z);
    } else {
        std::memset(&z, 0, sizeof z);
        status = inflateInit2(&z, gzip_window_bits);
        stream->exact_ready = status == Z_OK;
    }
    if (status != Z_OK) {
        over = true;
        is_damaged = true;
        return;
    }
    z.avail_in = 0;
    to_drop = member_out;
    if (member_start < input_offset) {
        // The member began before the bytes in the buffer: read it again.
        const off_t at = static_cast<off_t>(member_start);
        if (::lseek(fd, at, SEEK_SET) != at) {
            // Not seekable: what ISA-L handed out is all there is.
            over = true;
            is_damaged = true;
            return;
        }
        input_done = false;
        read_offset = member_start;
    } else {
        const std::size_t skip = static_cast<std::size_t>(member_start - input_offset);
        const std::size_t held = static_cast<std::size_t>(read_offset - input_offset);
        z.next_in = reinterpret_cast<Bytef*>(input.data() + skip);
        z.avail_in = static_cast<uInt>(held - skip);
    }
}

std::size_t Gzip_source::read_exact(char* out, std::size_t capacity) {
    std::size_t produced = 0;
    while (produced < capacity && !over) {
        // Bytes handed out before the fault are decoded again and dropped.
        const std::size_t room = to_drop > 0 && to_drop < capacity - produced
                                     ? static_cast<std::size_t>(to_drop)
                                     : capacity - produced;
        const std::size_t got = inflate_exact(out + produced, room);
        if (to_drop > 0) {
            to_drop -= got;
        } else {
            produced += got;
        }
        if (got == 0) break;
    }
    return produced;
}

std::size_t Gzip_source::inflate_exact(char* out, std::size_t capacity) {
    z_stream& z = stream->exact;
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = static_cast<uInt>(capacity);
    while (z.avail_out > 0) {
        if (z.avail_in == 0) {
            const std::size_t got = read_input();
            if (got == 0) {
                over = true;
                is_damaged = in_member;
                break;
            }
            z.next_in = reinterpret_cast<Bytef*>(input.data());
            z.avail_in = static_cast<uInt>(got);
        }
        in_member = true;
        const int status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            in_member = false;
            if (inflateReset(&z) != Z_OK) {
                over = true;
                is_damaged = true;
                break;
            }
        } else if (status != Z_OK) {
            over = true;
            is_damaged = true;
            break;
        }
    }
    return capacity - z.avail_out;
}
