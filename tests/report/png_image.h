#ifndef RINGCONF_TESTS_REPORT_PNG_IMAGE_H
#define RINGCONF_TESTS_REPORT_PNG_IMAGE_H

// A minimal PNG decoder for checking rendered pictures: 8-bit greyscale,
// RGB or RGBA, not interlaced (what the SVG renderer writes).

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace png_image {

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t channels = 0;
    std::vector<std::uint8_t> pixels;  // rows of width * channels bytes

    // Red, green, blue of a pixel, composited over white.
    std::array<int, 3> rgb(std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * channels];
        std::array<int, 3> colour{};
        for (int c = 0; c < 3; ++c) colour[c] = channels >= 3 ? p[c] : p[0];
        const int alpha = channels == 4 ? p[3] : channels == 2 ? p[1] : 255;
        for (int& c : colour) c = (c * alpha + 255 * (255 - alpha)) / 255;
        return colour;
    }
};

inline std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

// The decoded image, or nothing with `error` set.
inline std::optional<Image> decode(const std::string& file, std::string& error) {
    if (file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        error = "no PNG signature";
        return std::nullopt;
    }
    Image image;
    std::string compressed;
    for (std::size_t at = 8; at + 8 <= file.size();) {
        const std::uint32_t length = big_endian(file, at);
        const std::string type = file.substr(at + 4, 4);
        if (at + 12 + length > file.size()) break;
        const std::string data = file.substr(at + 8, length);
        if (type == "IHDR") {
            image.width = big_endian(data, 0);
            image.height = big_endian(data, 4);
            const int depth = std::uint8_t(data[8]);
            const int colour = std::uint8_t(data[9]);
            const int interlace = std::uint8_t(data[12]);
            image.channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
            if (depth != 8 || image.channels == 0 || interlace != 0) {
                error = "unsupported PNG layout";
                return std::nullopt;
            }
        } else if (type == "IDAT") {
            compressed += data;
        }
        at += 12 + length;
    }
    const std::size_t stride = std::size_t(image.width) * image.channels;
    std::vector<std::uint8_t> raw((stride + 1) * image.height);
    uLongf raw_size = raw.size();
    if (image.width == 0 ||
        uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(compressed.data()),
                   compressed.size()) != Z_OK ||
        raw_size != raw.size()) {
        error = "bad PNG image data";
        return std::nullopt;
    }
    image.pixels.assign(stride * image.height, 0);
    const std::size_t bpp = image.channels;
    for (std::size_t y = 0; y < image.height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* out = &image.pixels[y * stride];
        const std::uint8_t* up = y > 0 ? out - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= bpp ? out[i - bpp] : 0;
            const int b = up != nullptr ? up[i] : 0;
            const int c = up != nullptr && i >= bpp ? up[i - bpp] : 0;
            int predictor = 0;
            switch (filter) {
                case 0: predictor = 0; break;
                case 1: predictor = a; break;
                case 2: predictor = b; break;
                case 3: predictor = (a + b) / 2; break;
                case 4: {
                    const int p = a + b - c;
                    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default: error = "bad PNG filter"; return std::nullopt;
            }
            out[i] = std::uint8_t(in[i] + predictor);
        }
    }
    return image;
}

}  // namespace png_image

#endif
