#include "support/gzip_data.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace testing_support {

namespace {

void deflate_piece(z_stream& z, const char* data, std::size_t size, int flush, std::string& out) {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = static_cast<uInt>(size);
    char chunk[16384];
    int status;
    do {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = deflate(&z, flush);
        if (status == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
        out.append(chunk, sizeof chunk - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

}  // namespace

Gzip_member gzip_member(const std::string& content, std::size_t flush_after, int level) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    Gzip_member member{std::string(), 0};
    std::size_t done = 0;
    if (flush_after < content.size()) {
        deflate_piece(z, content.data(), flush_after, Z_FULL_FLUSH, member.bytes);
        member.flush_offset = member.bytes.size();
        done = flush_after;
    }
    deflate_piece(z, content.data() + done, content.size() - done, Z_FINISH, member.bytes);
    deflateEnd(&z);
    if (flush_after >= content.size()) member.flush_offset = member.bytes.size();
    return member;
}

std::string gzip(const std::string& content) {
    return gzip_member(content).bytes;
}

std::string zlib_decoded(const std::string& bytes, bool* complete) {
    if (complete != nullptr) *complete = false;
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::string();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buffer[1 << 16];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    if (complete != nullptr) *complete = status == Z_STREAM_END;
    return out;
}

std::string gunzip(const std::string& bytes) {
    bool complete = false;
    std::string out = zlib_decoded(bytes, &complete);
    return complete ? out : std::string();
}

std::string sample_text(std::size_t size) {
    std::string text;
    for (unsigned i = 0; text.size() < size; ++i) {
        text += "HETATM" + std::to_string(i) + std::string(i * 7 % 97, 'x') + "\n";
    }
    return text;
}

}  // namespace testing_support
