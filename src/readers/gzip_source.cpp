#include "readers/gzip_source.h"

#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t input_size = 256 * 1024;
// Window size of the deflate data, plus 16: accept a gzip wrapper only.
constexpr int gzip_window_bits = 15 + 16;

}  // namespace

struct Gzip_source::Stream {
    z_stream z;
    bool ready = false;
};

Gzip_source::Gzip_source()
    : stream(nullptr),
      fd(-1),
      over(true),
      is_damaged(false),
      input_done(true),
      in_member(false),
      input() {}

Gzip_source::~Gzip_source() {
    if (stream != nullptr && stream->ready) inflateEnd(&stream->z);
    delete stream;
}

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
    if (input.size() < input_size) input.resize(input_size);
    if (count > input.size()) input.resize(count);
    std::memcpy(input.data(), lead, count);

    if (stream == nullptr) stream = new Stream();
    z_stream& z = stream->z;
    int status;
    if (stream->ready) {
        status = inflateReset(&z);
    } else {
        std::memset(&z, 0, sizeof z);
        status = inflateInit2(&z, gzip_window_bits);
        stream->ready = status == Z_OK;
    }
    z.next_in = reinterpret_cast<Bytef*>(input.data());
    z.avail_in = static_cast<uInt>(count);
    if (status != Z_OK) {
        // No decoder: the file cannot be decoded at all.
        over = true;
        is_damaged = true;
    }
}

bool Gzip_source::refill() {
    z_stream& z = stream->z;
    if (z.avail_in > 0) return true;
    if (input_done) return false;
    ssize_t got;
    do {
        got = ::read(fd, input.data(), input.size());
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        input_done = true;
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(input.data());
    z.avail_in = static_cast<uInt>(got);
    return true;
}

std::size_t Gzip_source::read(char* out, std::size_t capacity) {
    if (over || capacity == 0) return 0;
    z_stream& z = stream->z;
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = static_cast<uInt>(capacity);
    while (z.avail_out > 0) {
        if (!refill()) {
            // The file ends here: cleanly only between two members.
            over = true;
            is_damaged = in_member;
            break;
        }
        in_member = true;
        const int status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            // A member ends; whatever follows must be another member.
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
