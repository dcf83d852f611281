// Decompression alone of every gzip file named in an input list (one path per
// line), with one of two libraries, for the gzip row of the benchmark:
//
//   inflate_compare zlib LIST        zlib's streaming inflate through fixed
//                                    buffers (64 KiB in, 256 KiB out), as
//                                    ringconf reads; memory does not depend
//                                    on the file size
//   inflate_compare libdeflate LIST  libdeflate, which has no streaming
//                                    interface: the whole compressed file and
//                                    the whole decompressed file are held in
//                                    memory at once
//
// Prints the decompressed bytes (a sum over all bytes, so that nothing is
// skipped) and the most bytes of buffers held at one time. Built by
// run_gzip_bench.sh; the libdeflate mode needs the Debian package
// libdeflate-dev.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <zlib.h>
#ifdef INFLATE_COMPARE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace {

struct Totals {
    std::uint64_t bytes = 0;
    std::uint64_t checksum = 0;
    std::size_t most_held = 0;
};

void add(Totals& totals, const unsigned char* data, std::size_t size) {
    totals.bytes += size;
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum += data[i];
    totals.checksum += sum;
}

// Empty on success, else what went wrong.
std::string inflate_zlib(const std::string& path, Totals& totals) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "cannot open";
    std::vector<unsigned char> in(64 * 1024);
    std::vector<unsigned char> out(256 * 1024);
    if (in.size() + out.size() > totals.most_held) totals.most_held = in.size() + out.size();
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) {
        std::fclose(file);
        return "inflateInit2 failed";
    }
    std::string error;
    int status = Z_OK;
    bool more = true;
    while (more && error.empty()) {
        stream.avail_in = static_cast<uInt>(std::fread(in.data(), 1, in.size(), file));
        stream.next_in = in.data();
        more = stream.avail_in == in.size();
        // A full output buffer may leave output pending without new input.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            status = inflate(&stream, Z_NO_FLUSH);
            add(totals, out.data(), out.size() - stream.avail_out);
            if (status == Z_STREAM_END) {
                inflateReset(&stream);  // a further member may follow
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                error = "inflate failed";
            }
        } while ((stream.avail_in > 0 || stream.avail_out == 0) && error.empty());
    }
    if (error.empty() && status != Z_STREAM_END) error = "cut short";
    inflateEnd(&stream);
    std::fclose(file);
    return error;
}

#ifdef INFLATE_COMPARE_LIBDEFLATE
std::string inflate_libdeflate(const std::string& path, Totals& totals,
                               libdeflate_decompressor* decompressor,
                               std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return "cannot open";
    in.resize(static_cast<std::size_t>(file.tellg()));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(in.data()), static_cast<std::streamsize>(in.size()));
    if (!file) return "cannot read";
    std::size_t offset = 0;
    while (offset < in.size()) {
        // The last four bytes of a member give its size modulo 2^32; with
        // several members that is not known ahead, so the buffer grows.
        if (out.size() < 4 * (in.size() - offset)) out.resize(4 * (in.size() - offset));
        std::size_t used_in = 0;
        std::size_t produced = 0;
        const libdeflate_result result = libdeflate_gzip_decompress_ex(
            decompressor, in.data() + offset, in.size() - offset, out.data(), out.size(),
            &used_in, &produced);
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE) {
            out.resize(out.size() * 2);
            continue;
        }
        if (result != LIBDEFLATE_SUCCESS) return "libdeflate failed";
        add(totals, out.data(), produced);
        offset += used_in;
        if (in.capacity() + out.capacity() > totals.most_held)
            totals.most_held = in.capacity() + out.capacity();
    }
    return {};
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " zlib|libdeflate INPUT_LIST\n";
        return 2;
    }
    const std::string mode = argv[1];
    std::ifstream list(argv[2]);
    if (!list) {
        std::cerr << "cannot open " << argv[2] << "\n";
        return 2;
    }
#ifdef INFLATE_COMPARE_LIBDEFLATE
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    std::vector<unsigned char> in;
    std::vector<unsigned char> out;
#endif
    Totals totals;
    std::string path;
    int failures = 0;
    while (std::getline(list, path)) {
        if (path.empty()) continue;
        std::string error;
        if (mode == "zlib") {
            error = inflate_zlib(path, totals);
#ifdef INFLATE_COMPARE_LIBDEFLATE
        } else if (mode == "libdeflate") {
            error = inflate_libdeflate(path, totals, decompressor, in, out);
#endif
        } else {
            std::cerr << "unknown or unavailable mode " << mode << "\n";
            return 2;
        }
        if (!error.empty()) {
            std::cerr << path << ": " << error << "\n";
            ++failures;
        }
    }
#ifdef INFLATE_COMPARE_LIBDEFLATE
    libdeflate_free_decompressor(decompressor);
#endif
    std::printf("%llu bytes (byte sum %llu), at most %zu bytes of buffers held\n",
                static_cast<unsigned long long>(totals.bytes),
                static_cast<unsigned long long>(totals.checksum), totals.most_held);
    return failures == 0 ? 0 : 1;
}
