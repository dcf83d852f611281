#include "ring_arrays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "analysers/classify.h"
#include "analysers/conformation_descriptor.h"
#include "analysers/puckering.h"
#include "analysers/ring_description.h"
#include "geometry/point_3D.h"
#include "model/conformation.h"

namespace {

// Ring k's points, and whether every coordinate is finite.
bool load_ring(const double* coordinates, std::size_t size, std::array<Point_3D, 6>& points) {
    bool finite = true;
    for (std::size_t j = 0; j < size; ++j) {
        const double* p = coordinates + 3 * j;
        points[j] = Point_3D(p[0], p[1], p[2]);
        finite = finite && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
    }
    return finite;
}

}  // namespace

std::uint8_t Code_table::index_of(std::string_view key, std::string_view written) {
    if (written.empty()) return 0;
    for (std::size_t k = 1; k < keys.size(); ++k) {
        if (keys[k] == key.data()) return static_cast<std::uint8_t>(k);
    }
    const std::uint8_t index = index_of_text(written);
    keys[index] = key.data();
    return index;
}

std::uint8_t Code_table::index_of_text(std::string_view written) {
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (texts[k] == written) return static_cast<std::uint8_t>(k);
    }
    texts.emplace_back(written);
    keys.push_back(nullptr);
    return static_cast<std::uint8_t>(texts.size() - 1);
}

void puckering_of_rings(const double* coordinates, std::size_t count, std::size_t size,
                        const std::string_view* names, const Puckering_columns& columns,
                        Code_table& codes) {
    // Every code shows up again and again: the class of each is found once
    // (from the positional code: a locant code such as "B3,O" has no class
    // of its own, but the same numbering writes each positional code one way).
    std::vector<std::uint8_t> class_of_code;
    std::array<Point_3D, 6> points;
    for (std::size_t k = 0; k < count; ++k) {
        const bool finite = load_ring(coordinates + 3 * size * k, size, points);
        const Ring_description d =
            describe_puckering(points.data(), names, size, Order_rule::automatic);
        columns.Q[k] = d.puckering.Q;
        columns.theta[k] = d.puckering.theta;
        columns.phi[k] = d.puckering.phi;
        columns.max_dev[k] = d.puckering.max_dev;
        columns.P[k] = d.convention.P;
        columns.tm[k] = d.convention.tm;
        const std::uint8_t code = codes.index_of(d.positional_code, d.convention.code.view());
        columns.descriptor[k] = code;
        if (code >= class_of_code.size()) {
            class_of_code.resize(code + 1u, static_cast<std::uint8_t>(Conformation::undefined));
            class_of_code[code] = static_cast<std::uint8_t>(
                conformation_of_label(descriptor_class(d.positional_code)));
        }
        columns.descriptor_class[k] =
            finite ? class_of_code[code] : static_cast<std::uint8_t>(Conformation::unanalysed);
        columns.pucker[k] = static_cast<std::uint8_t>(d.convention.pucker);
    }
}

void classify_rings(const double* coordinates, std::size_t count, Ring_type type,
                    std::uint8_t* conformations) {
    const std::size_t size = ring_size(type);
    std::array<Point_3D, 6> points;
    for (std::size_t k = 0; k < count; ++k) {
        const bool finite = load_ring(coordinates + 3 * size * k, size, points);
        conformations[k] = static_cast<std::uint8_t>(
            finite ? classify_ring(type, points.data()) : Conformation::unanalysed);
    }
}

std::vector<std::uint32_t> code_points_of(std::string_view text) {
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        if (byte < 0x80 || byte < 0xC0 || i + length > text.size()) {
            points.push_back(byte);
            ++i;
            continue;
        }
        std::uint32_t point = byte & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

void write_texts(const std::uint8_t* index, std::size_t count,
                 const std::vector<std::vector<std::uint32_t>>& texts, std::size_t width,
                 std::uint32_t* out) {
    // Each text's padded code points once; then one copy per element.
    std::vector<std::uint32_t> patterns(texts.size() * width, 0);
    for (std::size_t t = 0; t < texts.size(); ++t) {
        std::copy(texts[t].begin(), texts[t].end(), patterns.begin() + t * width);
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t* pattern = patterns.data() + index[k] * width;
        std::copy(pattern, pattern + width, out + k * width);
    }
}
