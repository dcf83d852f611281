#include "readers/gzip_source.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <sys/types.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "readers/descriptor_read.h"

namespace {

constexpr std::size_t input_size = 256 * 1024;
// Window size of the deflate data, plus 16: accept a gzip wrapper only.
constexpr int gzip_window_bits = 15 + 16;
// Negative: deflate data without a wrapper (the block headers alone).
constexpr int raw_window_bits = -15;

}  // namespace

// ISA-L decodes; zlib checks each block header before ISA-L reads it and
// takes over where ISA-L stops at a fault (below).
struct Gzip_source::Stream {
    inflate_state fast;
    isal_gzip_header wrapper;
    z_stream exact;
    bool exact_ready = false;
    z_stream headers;  // raw deflate: block headers only
    bool headers_ready = false;

    ~Stream() {
        if (exact_ready) inflateEnd(&exact);
        if (headers_ready) inflateEnd(&headers);
    }
};

namespace {

// Makes ISA-L's decoder ready for a new member: gzip wrapper, check value
// and length verified. The buffers are kept; nothing else (a reset would
// keep the history of the member before).
void ready_for_member(inflate_state& state, isal_gzip_header& wrapper) {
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
    isal_gzip_header_init(&wrapper);
}

// What zlib makes of a block header: accepted, rejected, or not whole in
// the bytes given.
enum class Header { sound, rejected, cut };

// Hands zlib a piece of deflate data that starts at a block header (after
// the bits and pieces given before it): zlib stops right after a header it
// accepts, before the block's data, and fails at a header it rejects.
// `last`: the block is the last of its member.
Header check_header_piece(z_stream& z, const std::uint8_t* bytes, std::size_t count, bool& last) {
    unsigned char sink = 0;
    z.next_in = const_cast<Bytef*>(bytes);
    z.avail_in = static_cast<uInt>(count);
    z.next_out = &sink;
    z.avail_out = 0;
    const int status = inflate(&z, Z_TREES);
    if (status != Z_OK && status != Z_BUF_ERROR) return Header::rejected;
    // 256: stopped at the end of a block header; 64: the last block.
    if ((z.data_type & 256) == 0) return Header::cut;
    last = (z.data_type & 64) != 0;
    return Header::sound;
}

// Checks the block header at ISA-L's place in the data with zlib (a raw
// deflate stream `z`, made on first use).
Header check_header(z_stream& z, bool& ready, const inflate_state& state, bool& last) {
    if (!ready) {
        std::memset(&z, 0, sizeof z);
        if (inflateInit2(&z, raw_window_bits) != Z_OK) return Header::rejected;
        ready = true;
    } else if (inflateReset(&z) != Z_OK) {
        return Header::rejected;
    }
    // The bits ISA-L has taken in and not used yet, then its input: the
    // rest of a byte, whole bytes, the bytes not taken in.
    const int held = state.read_in_length;
    const int partial = held % 8;
    if (partial > 0 &&
        inflatePrime(&z, partial, static_cast<int>(state.read_in & ((1u << partial) - 1))) != Z_OK) {
        return Header::rejected;
    }
    std::uint8_t whole[8];
    const int count = held / 8;
    for (int i = 0; i < count; ++i) {
        whole[i] = static_cast<std::uint8_t>(state.read_in >> (partial + 8 * i));
    }
    const Header header = check_header_piece(z, whole, static_cast<std::size_t>(count), last);
    if (header != Header::cut) return header;
    return check_header_piece(z, state.next_in, state.avail_in, last);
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
      wrapper_read(false),
      last_block(true),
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
    start_member();
}

void Gzip_source::start_member() {
    ready_for_member(stream->fast, stream->wrapper);
    wrapper_read = false;
    last_block = true;
}

std::size_t Gzip_source::read_input() {
    if (input_done) return 0;
    const ssize_t got = read_retrying(fd, input.data(), input.size());
    if (got <= 0) {
        input_done = true;
        return 0;
    }
    input_offset = read_offset;
    read_offset += static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
}

std::size_t Gzip_source::read_more_input() {
    if (input_done) return 0;
    inflate_state& state = stream->fast;
    std::size_t held = static_cast<std::size_t>(read_offset - input_offset);
    if (held == input.size()) {
        const std::size_t kept = state.avail_in;
        std::memmove(input.data(), state.next_in, kept);
        state.next_in = reinterpret_cast<std::uint8_t*>(input.data());
        input_offset = read_offset - kept;
        held = kept;
    }
    const ssize_t got = read_retrying(fd, input.data() + held, input.size() - held);
    if (got <= 0) {
        input_done = true;
        return 0;
    }
    read_offset += static_cast<std::uint64_t>(got);
    state.avail_in += static_cast<std::uint32_t>(got);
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
    std::size_t produced = 0;
    while (produced < capacity) {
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
        in_member = true;
        if (!wrapper_read) {
            const int status = isal_read_gzip_header(&state, &stream->wrapper);
            // Cut by the end of the input read: the rest is read first.
            if (status == ISAL_END_INPUT && state.avail_in == 0 && !input_done) continue;
            if (status != ISAL_DECOMP_OK) {
                // A bad or cut header: zlib finds what is wrong.
                start_exact();
                break;
            }
            wrapper_read = true;
        }
        if (state.block_state == ISAL_BLOCK_NEW_HDR && !check_block_header()) {
            // zlib rejects the header, though ISA-L might take it (a
            // Huffman code with unused code words): zlib stops there, with
            // every byte of the blocks before handed out.
            start_exact();
            break;
        }
        // ISA-L takes in all the input it is given and may still hold
        // decoded bytes when none is left: it is called until it stops.
        // It is given at most 32 KiB of room at a time: less than it
        // decodes ahead into its history buffer, out of which it then
        // hands out every byte (see below).
        const std::uint32_t avail_in = state.avail_in;
        const std::uint32_t avail_out = static_cast<std::uint32_t>(
            std::min<std::size_t>(capacity - produced, ISAL_DEF_HIST_SIZE));
        std::uint8_t* const start_out = reinterpret_cast<std::uint8_t*>(out + produced);
        state.next_out = start_out;
        state.avail_out = avail_out;
        const std::int32_t processed = state.tmp_out_processed;
        // A block that is not the member's last is decoded as if it were,
        // so that ISA-L stops at its end and zlib sees the next header
        // first. ISA-L would then look for the check value behind it:
        // the check value of its bytes is kept here instead.
        const bool block_by_block = !last_block;
        if (block_by_block) state.crc_flag = ISAL_DEFLATE;
        const int status = isal_inflate(&state);
        if (block_by_block) {
            state.crc_flag = ISAL_GZIP;
            state.crc = crc32_gzip_refl(state.crc, start_out, avail_out - state.avail_out);
        }
        if (status != ISAL_DECOMP_OK) {
            // A fault. What this call decoded may end in bytes of the
            // faulty symbol itself (a copy whose distance ISA-L found wrong
            // after counting its length) and ISA-L may hold back bytes
            // before it: none of it is handed out, zlib decodes the member
            // again from its start to hand out exactly the bytes the data
            // give.
            start_exact();
            break;
        }
        const std::uint32_t decoded = avail_out - state.avail_out;
        produced += decoded;
        member_out += decoded;
        if (block_by_block && (state.block_state == ISAL_BLOCK_INPUT_DONE ||
                               state.block_state == ISAL_BLOCK_FINISH)) {
            // The block has ended. Its last bytes passed through ISA-L's
            // history buffer; should any have been written straight out,
            // the history would be incomplete and zlib decodes the member
            // instead (a safeguard: the room given rules it out).
            if (static_cast<std::int64_t>(decoded) != state.tmp_out_processed - processed) {
                start_exact();
                break;
            }
            if (state.block_state == ISAL_BLOCK_FINISH) next_block();
            continue;
        }
        if (state.block_state != ISAL_BLOCK_FINISH && state.avail_in == avail_in &&
            state.avail_out == avail_out) {
            // Data cut short (no progress, no input left): ISA-L may hold
            // back the last bytes it decoded, so zlib decodes the member
            // again from its start to hand out exactly the bytes the data
            // give.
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
            start_member();
        }
    }
    return produced;
}

bool Gzip_source::check_block_header() {
    inflate_state& state = stream->fast;
    bool last = true;
    Header header = check_header(stream->headers, stream->headers_ready, state, last);
    // A header that runs past the input read is checked again with more.
    while (header == Header::cut && read_more_input() > 0) {
        header = check_header(stream->headers, stream->headers_ready, state, last);
    }
    if (header == Header::rejected) return false;
    // A header cut by the end of the file: ISA-L stops in it too.
    last_block = header == Header::cut || last;
    if (!last_block) {
        // The header's first bit says whether the block is the last: set,
        // so that ISA-L stops at the end of the block.
        if (state.read_in_length == 0) {
            state.read_in = *state.next_in;
            state.read_in_length = 8;
            ++state.next_in;
            --state.avail_in;
        }
        state.read_in |= 1;
    }
    return true;
}

void Gzip_source::next_block() {
    inflate_state& state = stream->fast;
    // ISA-L, taking the data for over, left its history buffer as it was:
    // its last 32 KiB, which the next block may copy from, are moved to
    // the front, as ISA-L does after each call, so that it decodes on
    // into that buffer.
    const std::int32_t history = ISAL_DEF_HIST_SIZE;
    if (state.tmp_out_valid > history) {
        std::memmove(state.tmp_out_buffer, state.tmp_out_buffer + state.tmp_out_valid - history,
                     static_cast<std::size_t>(history));
        state.tmp_out_valid = history;
        state.tmp_out_processed = history;
    }
    state.block_state = ISAL_BLOCK_NEW_HDR;
    state.bfinal = 0;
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
            if (got > 0) {
                z.next_in = reinterpret_cast<Bytef*>(input.data());
                z.avail_in = static_cast<uInt>(got);
            } else if (!in_member) {
                // The file ends cleanly, between two members.
                over = true;
                break;
            }
            // Otherwise zlib, all the input taken in, may still hold
            // decoded bytes: it is asked once more, and says when it holds
            // none (data cut short).
        }
        in_member = true;
        const int status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_BUF_ERROR && z.avail_in == 0) {
            over = true;
            is_damaged = true;
            break;
        }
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
