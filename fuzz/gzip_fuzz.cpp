// Decodes arbitrary gzip data with the gzip source and, as the reference,
// with zlib's streaming inflate (members one after another, a member's end
// followed only by another member or the end of the file). Both must agree
// on whether the data are damaged and give the same bytes: all of them when
// the data are sound, those zlib decodes before the fault when they are not
// (of which a reader keeps the bytes up to the last newline).
// The first byte picks the input: even, the rest is the file, given the gzip
// magic number; odd, the rest (from the sixth byte) is compressed with zlib
// at the level the second byte picks, one byte of the result is changed
// (where and to what the next three bytes say) and the result may be cut.
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "readers/gzip_source.h"
#include "support.h"

namespace {

struct Decoded {
    std::string bytes;
    bool damaged = false;
    // zlib's message at the fault, if any.
    std::string fault;
};

// What the lines of damaged data leave: the bytes up to the last newline.
std::string kept(const Decoded& decoded) {
    if (!decoded.damaged) return decoded.bytes;
    const std::size_t newline = decoded.bytes.rfind('\n');
    return newline == std::string::npos ? std::string() : decoded.bytes.substr(0, newline + 1);
}

Decoded reference(const std::string& file) {
    Decoded result;
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) fuzz_support::fail("inflateInit2");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data()));
    z.avail_in = static_cast<uInt>(file.size());
    std::vector<char> out(4096);
    bool in_member = true;
    // zlib may have taken in all the input and still hold bytes to hand
    // out when the output was full.
    bool out_full = false;
    for (;;) {
        if (z.avail_in == 0 && !out_full) {
            result.damaged = in_member;
            break;
        }
        in_member = true;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        const int status = inflate(&z, Z_NO_FLUSH);
        result.bytes.append(out.data(), out.size() - z.avail_out);
        out_full = z.avail_out == 0;
        if (status == Z_STREAM_END) {
            in_member = false;
            out_full = false;
            inflateReset(&z);
        } else if (status == Z_BUF_ERROR && z.avail_in == 0) {
            // Nothing more held: the data end inside the member.
            result.damaged = true;
            break;
        } else if (status != Z_OK) {
            result.damaged = true;
            if (z.msg != nullptr) result.fault = z.msg;
            break;
        }
    }
    inflateEnd(&z);
    return result;
}

Gzip_source* source = nullptr;

Decoded decode(const std::string& file, std::size_t piece) {
    Decoded result;
    // Through a file rather than a pipe: the data may be larger than a pipe holds.
    char name[] = "/tmp/ringconf_gzip_fuzz_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) fuzz_support::fail("mkstemp");
    unlink(name);
    if (write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) {
        fuzz_support::fail("write");
    }
    // The first bytes are read by the caller, as a line reader does.
    const std::size_t lead = file.size() < 2 ? file.size() : 2;
    lseek(fd, static_cast<off_t>(lead), SEEK_SET);
    source->start(fd, file.data(), lead);
    std::vector<char> out(piece);
    for (;;) {
        const std::size_t got = source->read(out.data(), out.size());
        if (got == 0) break;
        result.bytes.append(out.data(), got);
    }
    result.damaged = source->damaged();
    close(fd);
    return result;
}

std::string compressed(const std::string& text, int level) {
    uLongf size = compressBound(static_cast<uLong>(text.size())) + 32;
    std::string out(size, '\0');
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        fuzz_support::fail("deflateInit2");
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) fuzz_support::fail("deflate");
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    if (source == nullptr) source = new Gzip_source();
    std::string file;
    if ((data[0] & 1) == 0) {
        file = "\x1f\x8b";
        file.append(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        if (size < 6) return 0;
        const std::string text(reinterpret_cast<const char*>(data + 6), size - 6);
        file = compressed(text, data[1] % 10);
        // Two members now and then, so that member ends meet damage too.
        if ((data[0] & 2) != 0) file += compressed(text.substr(text.size() / 2), 1);
        const std::size_t at = (static_cast<std::size_t>(data[2]) << 8 | data[3]) % file.size();
        if (data[4] != 0) {
            file[at] = static_cast<char>(file[at] ^ data[4]);
        } else if (data[5] & 1) {
            file.resize(at);
        }
    }
    const std::size_t piece = 1 + (static_cast<std::size_t>(data[0]) >> 2) * 997;
    const Decoded expected = reference(file);
    const Decoded got = decode(file, piece);
    if (got.damaged != expected.damaged || got.bytes != expected.bytes) {
        std::fprintf(stderr,
                     "zlib: %zu bytes, %zu kept, damaged %d (%s); gzip source: %zu bytes, %zu kept, "
                     "damaged %d\n",
                     expected.bytes.size(), kept(expected).size(), expected.damaged,
                     expected.fault.c_str(), got.bytes.size(), kept(got).size(), got.damaged);
    }
    FUZZ_CHECK(got.damaged == expected.damaged);
    FUZZ_CHECK(got.bytes == expected.bytes);
    return 0;
}
