#include "report/puckering_plot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "analysers/locant_code.h"
#include "model/conformation_codes.h"

namespace report {

namespace {

constexpr double pi = 3.14159265358979323846;

// Okabe-Ito colours, told apart under the common colour-vision deficiencies.
// More labels than colours repeat them in order.
constexpr std::array<const char*, 8> palette = {"#0072B2", "#D55E00", "#009E73", "#CC79A7",
                                                "#E69F00", "#56B4E9", "#000000", "#F0E442"};
constexpr const char* unlabelled_colour = "#999999";

// Density levels: a cell holding c rings is drawn at level bit_width(c), so
// 1, 2-3, 4-7, ... rings, and 128 or more share the top level.
constexpr int density_levels = 8;
constexpr std::array<const char*, density_levels> level_opacity = {
    "0.15", "0.25", "0.35", "0.45", "0.55", "0.65", "0.78", "0.9"};

// ---- text ------------------------------------------------------------------

void append_int(std::string& out, long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Fixed-point with one decimal, ".0" left out; integer arithmetic only, so
// no locale can change it.
void append_number(std::string& out, double value) {
    long long tenths = std::llround(value * 10.0);
    if (tenths < 0) {
        out += '-';
        tenths = -tenths;
    }
    append_int(out, tenths / 10);
    if (tenths % 10 != 0) {
        out += '.';
        out += static_cast<char>('0' + tenths % 10);
    }
}

// Whether a code point may appear in an XML 1.0 document.
bool xml_char(char32_t c) {
    if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code points of a byte string; every byte that does not start a valid,
// shortest-form UTF-8 sequence, and every character XML does not allow,
// becomes U+FFFD.
std::u32string decode(std::string_view text) {
    std::u32string points;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1, c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        }
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        if (valid && c < minimum) valid = false;
        if (!valid) {
            points += U'\uFFFD';
            ++i;
            continue;
        }
        points += xml_char(c) ? c : U'\uFFFD';
        i += length;
    }
    return points;
}

// Escaped for XML character data and attribute values.
void append_escaped(std::string& out, const std::u32string& points) {
    for (const char32_t c : points) {
        switch (c) {
            case U'&': out += "&amp;"; break;
            case U'<': out += "&lt;"; break;
            case U'>': out += "&gt;"; break;
            case U'"': out += "&quot;"; break;
            case U'\'': out += "&apos;"; break;
            default: append_utf8(out, c);
        }
    }
}

void append_escaped(std::string& out, std::string_view text) { append_escaped(out, decode(text)); }

// At most `limit` characters: a longer text keeps its end (where a file
// name has its distinctive part) after an ellipsis.
std::u32string shortened(std::string_view text, std::size_t limit) {
    std::u32string points = decode(text);
    if (points.size() <= limit) return points;
    return U"\u2026" + points.substr(points.size() - (limit - 1));
}

std::string plural(std::size_t count, const char* one, const char* many) {
    std::string text;
    append_int(text, static_cast<long long>(count));
    text += ' ';
    text += count == 1 ? one : many;
    return text;
}

// ---- geometry --------------------------------------------------------------

struct Disk {
    double cx;
    double cy;
    double r;
};

struct Point {
    double x;
    double y;
};

// Polar position: angle in degrees from the right, counter-clockwise (SVG's
// y axis points down); fraction of the disk radius from the centre.
Point polar(const Disk& disk, double fraction, double angle_degrees) {
    const double angle = angle_degrees * (pi / 180.0);
    return {disk.cx + disk.r * fraction * std::cos(angle),
            disk.cy - disk.r * fraction * std::sin(angle)};
}

// ---- document pieces ---------------------------------------------------------

class Svg {
public:
    std::string text;

    void open_text(double x, double y, const char* attributes) {
        text += "<text x=\"";
        append_number(text, x);
        text += "\" y=\"";
        append_number(text, y);
        text += '"';
        if (*attributes != '\0') {
            text += ' ';
            text += attributes;
        }
        text += '>';
    }
    void label(double x, double y, const char* attributes, const std::u32string& content) {
        open_text(x, y, attributes);
        append_escaped(text, content);
        text += "</text>\n";
    }
    void label(double x, double y, const char* attributes, std::string_view content) {
        label(x, y, attributes, decode(content));
    }
    void circle(double cx, double cy, double r, const char* attributes) {
        text += "<circle cx=\"";
        append_number(text, cx);
        text += "\" cy=\"";
        append_number(text, cy);
        text += "\" r=\"";
        append_number(text, r);
        text += '"';
        if (*attributes != '\0') {
            text += ' ';
            text += attributes;
        }
        text += "/>\n";
    }
    void line(Point a, Point b) {
        text += "<line x1=\"";
        append_number(text, a.x);
        text += "\" y1=\"";
        append_number(text, a.y);
        text += "\" x2=\"";
        append_number(text, b.x);
        text += "\" y2=\"";
        append_number(text, b.y);
        text += "\"/>\n";
    }
};

// Concentric circles at the given fractions of the radius, each labelled
// where it crosses the half-way line below the 0-degree spoke, and spokes
// every `spoke_degrees`; the outermost circle is the rim, drawn solid with
// an id.
void draw_frame(Svg& svg, const Disk& disk, const char* id,
                const std::vector<std::pair<double, std::string>>& rings, int spoke_degrees) {
    svg.text += "<g fill=\"none\" stroke=\"#d0d0d0\" stroke-width=\"0.8\">\n";
    for (int angle = 0; angle < 360; angle += spoke_degrees)
        svg.line(polar(disk, 0.0, angle), polar(disk, 1.0, angle));
    for (std::size_t k = 0; k + 1 < rings.size(); ++k)
        svg.circle(disk.cx, disk.cy, disk.r * rings[k].first, "stroke-dasharray=\"3 3\"");
    svg.text += "</g>\n";
    std::string rim = "id=\"";
    rim += id;
    rim += "\" fill=\"none\" stroke=\"#555\" stroke-width=\"1.2\"";
    svg.circle(disk.cx, disk.cy, disk.r, rim.c_str());
    svg.text +=
        "<g font-size=\"9\" fill=\"#777\" stroke=\"#fff\" stroke-width=\"3\" paint-order=\"stroke\" "
        "text-anchor=\"middle\">\n";
    for (const auto& [fraction, name] : rings) {
        const Point at = polar(disk, fraction, -spoke_degrees / 2.0);
        svg.label(at.x, at.y + 3.0, "", name);
    }
    svg.text += "</g>\n";
}

// A canonical position: a small open marker and its code, set off outward
// (below the marker at the centre), the text leaning away from the centre.
void draw_code(Svg& svg, const Disk& disk, double fraction, double angle, std::string_view code) {
    constexpr double offset = 9.0;
    const Point at = polar(disk, fraction, angle);
    svg.circle(at.x, at.y, 2.2, "fill=\"#fff\" stroke=\"#222\" stroke-width=\"1\"");
    if (fraction == 0.0) {
        svg.label(at.x, at.y + 13.0, "", code);
        return;
    }
    Point text_at = polar(disk, fraction + offset / disk.r, angle);
    text_at.y += 3.5;
    const double across = std::cos(angle * (pi / 180.0));
    const char* anchor = across > 0.3 ? "text-anchor=\"start\"" : across < -0.3 ? "text-anchor=\"end\"" : "";
    svg.label(text_at.x, text_at.y, anchor, code);
}

void open_codes(Svg& svg) {
    svg.text +=
        "<g class=\"codes\" font-size=\"10\" fill=\"#222\" stroke=\"#fff\" stroke-width=\"3\" "
        "paint-order=\"stroke\" text-anchor=\"middle\">\n";
}

void close_codes(Svg& svg) { svg.text += "</g>\n"; }

struct Placed {
    Point at;
    std::size_t slot;  // label index; labels.size() for rings without a name
};

// Everything derived from the data before drawing.
struct Layout {
    bool wheel = false;
    int width = 0;
    std::vector<Disk> disks;
    std::vector<std::vector<Placed>> placed;  // per disk
    std::vector<std::size_t> label_counts;    // per slot, every ring
    std::vector<std::size_t> planar_counts;   // per slot
    std::size_t planar = 0;
    std::size_t invalid = 0;
    std::size_t plotted = 0;
    int scale_tenths = 6;  // wheel: Q at the rim, tenths of an angstrom
    int step_tenths = 1;   // wheel: between radius circles
};

std::size_t slot_of(const Plot_ring& ring, std::size_t label_count) {
    return ring.label < label_count ? ring.label : label_count;
}

Layout lay_out(const Puckering_plot_data& data) {
    Layout layout;
    const std::size_t slots = data.labels.size() + 1;
    layout.label_counts.assign(slots, 0);
    layout.planar_counts.assign(slots, 0);
    layout.wheel = data.ring_size == 5;
    if (layout.wheel) {
        layout.width = 700;
        layout.disks = {{350.0, 350.0, 230.0}};
        double largest = 0.0;
        for (const Plot_ring& ring : data.rings)
            if (std::isfinite(ring.Q) && ring.Q >= 0.0 && std::isfinite(ring.phi))
                largest = std::max(largest, ring.Q);
        layout.scale_tenths = std::max(6, static_cast<int>(std::min(std::ceil(largest * 10.0), 1e6)));
        if (layout.scale_tenths > 20)
            layout.step_tenths = (layout.scale_tenths + 4) / 5;
        else if (layout.scale_tenths > 10)
            layout.step_tenths = 2;
        layout.scale_tenths =
            (layout.scale_tenths + layout.step_tenths - 1) / layout.step_tenths * layout.step_tenths;
    } else {
        layout.width = 1000;
        layout.disks = {{245.0, 350.0, 205.0}, {755.0, 350.0, 205.0}};
    }
    layout.placed.resize(layout.disks.size());
    const double scale = layout.scale_tenths / 10.0;
    for (const Plot_ring& ring : data.rings) {
        const std::size_t slot = slot_of(ring, data.labels.size());
        ++layout.label_counts[slot];
        const bool valid = std::isfinite(ring.Q) && ring.Q >= 0.0 && std::isfinite(ring.phi) &&
                           (layout.wheel || (std::isfinite(ring.theta) && ring.theta >= 0.0 &&
                                             ring.theta <= 180.0));
        if (!valid) {
            ++layout.invalid;
            continue;
        }
        if (!layout.wheel && ring.Q < planar_Q_limit) {
            ++layout.planar;
            ++layout.planar_counts[slot];
            continue;
        }
        ++layout.plotted;
        if (layout.wheel) {
            layout.placed[0].push_back({polar(layout.disks[0], ring.Q / scale, ring.phi), slot});
        } else if (ring.theta <= 90.0) {
            layout.placed[0].push_back({polar(layout.disks[0], ring.theta / 90.0, ring.phi), slot});
        } else {
            layout.placed[1].push_back(
                {polar(layout.disks[1], (180.0 - ring.theta) / 90.0, ring.phi), slot});
        }
    }
    return layout;
}

const char* colour_of(std::size_t slot, std::size_t label_count) {
    return slot < label_count ? palette[slot % palette.size()] : unlabelled_colour;
}

void draw_dots(Svg& svg, const Layout& layout, std::size_t label_count) {
    const bool few = layout.plotted <= 1000;
    const double radius = few ? 2.6 : 1.8;
    for (std::size_t slot = 0; slot <= label_count; ++slot) {
        if (layout.label_counts[slot] == 0) continue;
        svg.text += "<g id=\"rings-";
        append_int(svg.text, static_cast<long long>(slot));
        svg.text += "\" fill=\"";
        svg.text += colour_of(slot, label_count);
        svg.text += few ? "\" fill-opacity=\"0.7\">\n" : "\" fill-opacity=\"0.45\">\n";
        for (const auto& disk : layout.placed)
            for (const Placed& ring : disk)
                if (ring.slot == slot) svg.circle(ring.at.x, ring.at.y, radius, "");
        svg.text += "</g>\n";
    }
}

int level_of(std::uint32_t count) {
    int level = 0;
    while (count != 0 && level < density_levels) {
        count >>= 1;
        ++level;
    }
    return level;
}

// Per label and disk, the rings are counted in square cells over the disk's
// bounding square; each shading level is one path of rectangles, cells of
// the same level next to each other in a row merged into one.
void draw_density(Svg& svg, const Layout& layout, std::size_t label_count) {
    std::vector<std::uint32_t> counts;
    for (std::size_t slot = 0; slot <= label_count; ++slot) {
        if (layout.label_counts[slot] == 0) continue;
        svg.text += "<g id=\"density-";
        append_int(svg.text, static_cast<long long>(slot));
        svg.text += "\" fill=\"";
        svg.text += colour_of(slot, label_count);
        svg.text += "\">\n";
        for (std::size_t d = 0; d < layout.disks.size(); ++d) {
            const Disk& disk = layout.disks[d];
            const double x0 = disk.cx - disk.r;
            const double y0 = disk.cy - disk.r;
            const auto cells = static_cast<std::size_t>(std::ceil(2.0 * disk.r / density_cell));
            counts.assign(cells * cells, 0);
            bool any = false;
            for (const Placed& ring : layout.placed[d]) {
                if (ring.slot != slot) continue;
                const auto cell = [&](double offset) {
                    const double index = std::floor(offset / density_cell);
                    return static_cast<std::size_t>(
                        std::clamp(index, 0.0, static_cast<double>(cells - 1)));
                };
                ++counts[cell(ring.at.y - y0) * cells + cell(ring.at.x - x0)];
                any = true;
            }
            if (!any) continue;
            for (int level = 1; level <= density_levels; ++level) {
                bool open = false;
                for (std::size_t row = 0; row < cells; ++row) {
                    std::size_t column = 0;
                    while (column < cells) {
                        if (level_of(counts[row * cells + column]) != level) {
                            ++column;
                            continue;
                        }
                        const std::size_t start = column;
                        while (column < cells && level_of(counts[row * cells + column]) == level)
                            ++column;
                        if (!open) {
                            svg.text += "<path fill-opacity=\"";
                            svg.text += level_opacity[static_cast<std::size_t>(level - 1)];
                            svg.text += "\" d=\"";
                            open = true;
                        }
                        const auto width = static_cast<long long>((column - start) * density_cell);
                        svg.text += 'M';
                        append_number(svg.text, x0 + static_cast<double>(start * density_cell));
                        svg.text += ' ';
                        append_number(svg.text, y0 + static_cast<double>(row * density_cell));
                        svg.text += 'h';
                        append_int(svg.text, width);
                        svg.text += 'v';
                        append_int(svg.text, density_cell);
                        svg.text += 'h';
                        append_int(svg.text, -width);
                        svg.text += 'z';
                    }
                }
                if (open) svg.text += "\"/>\n";
            }
        }
        svg.text += "</g>\n";
    }
}

std::string degrees(int value) {
    std::string text;
    append_int(text, value);
    text += "\u00B0";
    return text;
}

std::string angstrom(int tenths) {
    std::string text;
    append_number(text, tenths / 10.0);
    text += " \u00C5";
    return text;
}

void draw_sphere_frames(Svg& svg, const Layout& layout) {
    const std::vector<std::pair<double, std::string>> north = {
        {1.0 / 3.0, degrees(30)}, {2.0 / 3.0, degrees(60)}, {1.0, degrees(90)}};
    const std::vector<std::pair<double, std::string>> south = {
        {1.0 / 3.0, degrees(150)}, {2.0 / 3.0, degrees(120)}, {1.0, degrees(90)}};
    draw_frame(svg, layout.disks[0], "north-rim", north, 30);
    draw_frame(svg, layout.disks[1], "south-rim", south, 30);
    svg.text += "<g font-size=\"12\" fill=\"#333\" text-anchor=\"middle\">\n";
    svg.label(layout.disks[0].cx, 80.0, "", "\u03B8 0\u00B0 (centre) to 90\u00B0 (rim)");
    svg.label(layout.disks[1].cx, 80.0, "", "\u03B8 180\u00B0 (centre) to 90\u00B0 (rim)");
    svg.text += "</g>\n";
}

// Draws a canonical point given by its positional code and place (disk 0
// for theta < 90, 1 for theta > 90) where the plot's numbering puts it.
// Ring oxygen first is the carbon-first numbering started one atom earlier:
// theta -> 180 - theta and phi -> phi - 120 (six-rings) or phi2 -> phi2 -
// 144 (five-rings); the code is written with the locants.
void draw_numbered_code(Svg& svg, const Layout& layout, const Puckering_plot_data& data,
                        std::size_t disk, double fraction, double angle,
                        std::string_view code) {
    if (data.first_locant == 0) {
        draw_code(svg, layout.disks[disk], fraction, angle, code);
        return;
    }
    const bool wheel = layout.wheel;
    const Ring_code written = locant_code(code, wheel ? 5 : 6, data.first_locant);
    angle = std::fmod(angle + (wheel ? 216.0 : 240.0), 360.0);
    draw_code(svg, layout.disks[wheel ? disk : 1 - disk], fraction, angle, written.view());
}

void draw_sphere_codes(Svg& svg, const Layout& layout, const Puckering_plot_data& data) {
    open_codes(svg);
    draw_numbered_code(svg, layout, data, 0, 0.0, 0.0, conformation_codes::north_pole);
    draw_numbered_code(svg, layout, data, 1, 0.0, 0.0, conformation_codes::south_pole);
    for (std::size_t k = 0; k < 12; ++k) {
        const double angle = 30.0 * static_cast<double>(k);
        draw_numbered_code(svg, layout, data, 0, 0.5, angle, conformation_codes::north[k]);
        draw_numbered_code(svg, layout, data, 1, 0.5, angle, conformation_codes::south[k]);
        draw_numbered_code(svg, layout, data, 0, 1.0, angle, conformation_codes::equator[k]);
        draw_numbered_code(svg, layout, data, 1, 1.0, angle, conformation_codes::equator[k]);
    }
    close_codes(svg);
}

void draw_wheel_frame(Svg& svg, const Layout& layout) {
    std::vector<std::pair<double, std::string>> rings;
    for (int tenths = layout.step_tenths; tenths <= layout.scale_tenths; tenths += layout.step_tenths)
        rings.emplace_back(static_cast<double>(tenths) / layout.scale_tenths, angstrom(tenths));
    draw_frame(svg, layout.disks[0], "wheel-rim", rings, 18);
    svg.label(layout.disks[0].cx, 80.0, "font-size=\"12\" fill=\"#333\" text-anchor=\"middle\"",
              "Q 0 (centre) to " + angstrom(layout.scale_tenths) + " (rim)");
}

void draw_wheel_codes(Svg& svg, const Layout& layout, const Puckering_plot_data& data) {
    open_codes(svg);
    for (std::size_t k = 0; k < conformation_codes::wheel.size(); ++k)
        draw_numbered_code(svg, layout, data, 0, 1.0, 18.0 * static_cast<double>(k),
                           conformation_codes::wheel[k]);
    close_codes(svg);
}

// Notes in the top right corner: rings that are counted but not drawn.
void draw_notes(Svg& svg, const Layout& layout, const Puckering_plot_data& data) {
    std::vector<std::string> notes;
    if (layout.planar > 0) {
        std::string note = plural(layout.planar, "planar ring", "planar rings");
        note += " (Q < 0.1 \u00C5) not plotted:";
        const char* separator = " ";
        for (std::size_t slot = 0; slot <= data.labels.size(); ++slot) {
            if (layout.planar_counts[slot] == 0) continue;
            note += separator;
            append_int(note, static_cast<long long>(layout.planar_counts[slot]));
            note += ' ';
            note += slot < data.labels.size() ? data.labels[slot] : "(no label)";
            separator = ", ";
        }
        notes.push_back(note);
    }
    if (layout.invalid > 0)
        notes.push_back(plural(layout.invalid, "ring", "rings") + " without valid coordinates not plotted");
    if (notes.empty()) return;
    svg.text += "<g class=\"notes\" font-size=\"11\" fill=\"#333\" text-anchor=\"end\">\n";
    double y = 50.0;
    for (const std::string& note : notes) {
        svg.label(layout.width - 14.0, y, "", shortened(note, 120));
        y += 14.0;
    }
    svg.text += "</g>\n";
}

// Legend entries in rows below the picture; returns the y below the legend.
double draw_legend(Svg& svg, const Layout& layout, const Puckering_plot_data& data, double top) {
    constexpr double entry_width = 160.0;
    constexpr double row_height = 18.0;
    const auto per_row = static_cast<std::size_t>((layout.width - 60.0) / entry_width);
    svg.text += "<g class=\"legend\" font-size=\"12\" fill=\"#222\">\n";
    std::size_t entry = 0;
    for (std::size_t slot = 0; slot <= data.labels.size(); ++slot) {
        if (slot == data.labels.size() && layout.label_counts[slot] == 0) break;
        const double x = 30.0 + entry_width * static_cast<double>(entry % per_row);
        const double y = top + row_height * static_cast<double>(entry / per_row);
        std::string fill = "fill=\"";
        fill += colour_of(slot, data.labels.size());
        fill += '"';
        svg.circle(x + 5.0, y - 4.0, 5.0, fill.c_str());
        std::u32string text =
            shortened(slot < data.labels.size() ? data.labels[slot] : "(no label)", 16);
        std::string count = " (";
        append_int(count, static_cast<long long>(layout.label_counts[slot]));
        count += ')';
        text += decode(count);
        svg.label(x + 15.0, y, "", text);
        ++entry;
    }
    svg.text += "</g>\n";
    const std::size_t rows = entry == 0 ? 0 : (entry + per_row - 1) / per_row;
    return top + row_height * static_cast<double>(rows);
}

// The caption states the drawn convention; in density mode a key of the
// shading levels follows. Returns the y below it.
double draw_caption(Svg& svg, const Layout& layout, bool density, double top) {
    std::vector<std::string> lines;
    if (layout.wheel) {
        lines.push_back(
            "Pseudorotation wheel: the angle is \u03C6\u2082, 0\u00B0 at the right, increasing "
            "counter-clockwise;");
        lines.push_back("the distance from the centre is the puckering amplitude Q, linear.");
    } else {
        lines.push_back(
            "Cremer\u2013Pople sphere as two polar projections, \u03B8 linear from the centre to "
            "the rim;");
        lines.push_back(
            "the angle is \u03C6, 0\u00B0 at the right, increasing counter-clockwise, both "
            "hemispheres seen the same way.");
    }
    if (density) {
        std::string line = "Over ";
        append_int(line, static_cast<long long>(dot_limit));
        line += " rings each label is drawn as a density: cells of ";
        append_int(line, density_cell);
        line += " units shaded by their ring count:";
        lines.push_back(line);
    } else {
        lines.push_back("One dot per ring, coloured by its label.");
    }
    svg.text += "<g class=\"caption\" font-size=\"11\" fill=\"#444\">\n";
    double y = top;
    for (const std::string& line : lines) {
        svg.label(30.0, y, "", line);
        y += 14.0;
    }
    svg.text += "</g>\n";
    if (!density) return y;
    svg.text += "<g font-size=\"10\" fill=\"#444\">\n";
    const char* names[density_levels] = {"1", "2\u20133", "4\u20137", "8\u201315", "16\u201331",
                                         "32\u201363", "64\u2013127", "128+"};
    for (int level = 0; level < density_levels; ++level) {
        const double x = 30.0 + 70.0 * level;
        svg.text += "<rect x=\"";
        append_number(svg.text, x);
        svg.text += "\" y=\"";
        append_number(svg.text, y - 9.0);
        svg.text += "\" width=\"10\" height=\"10\" fill=\"#000\" fill-opacity=\"";
        svg.text += level_opacity[static_cast<std::size_t>(level)];
        svg.text += "\"/>\n";
        svg.label(x + 14.0, y, "", names[level]);
    }
    svg.text += "</g>\n";
    return y + 14.0;
}

}  // namespace

namespace {

// One picture: its body (title included) and its size.
struct Panel {
    std::string text;
    int width = 0;
    long long height = 0;
};

std::string title_of(const Puckering_plot_data& data) {
    std::string title = data.ring_type.empty() ? std::string("rings") : data.ring_type;
    title += ": ";
    title += plural(data.rings.size(), "ring", "rings");
    title += " from ";
    return title;
}

Panel draw_panel(const Puckering_plot_data& data) {
    const Layout layout = lay_out(data);
    const bool density = layout.plotted > dot_limit;

    const std::string title = title_of(data);
    std::u32string shown_title = decode(title);
    shown_title += shortened(data.input_list, 70);

    Svg body;
    body.label(layout.width / 2.0, 30.0, "id=\"title\" font-size=\"17\" font-weight=\"bold\" "
               "fill=\"#111\" text-anchor=\"middle\"",
               shown_title);
    body.text += "<g class=\"frame\">\n";
    if (layout.wheel)
        draw_wheel_frame(body, layout);
    else
        draw_sphere_frames(body, layout);
    body.text += "</g>\n";
    if (density)
        draw_density(body, layout, data.labels.size());
    else
        draw_dots(body, layout, data.labels.size());
    if (layout.wheel)
        draw_wheel_codes(body, layout, data);
    else
        draw_sphere_codes(body, layout, data);
    if (data.rings.empty())
        body.label(layout.width / 2.0, 54.0,
                   "id=\"no-rings\" font-size=\"14\" fill=\"#b00\" text-anchor=\"middle\"",
                   "No ring was analysed");
    draw_notes(body, layout, data);
    const double below_legend = draw_legend(body, layout, data, 622.0);
    const double bottom = draw_caption(body, layout, density, below_legend + 12.0);
    return {std::move(body.text), layout.width, static_cast<long long>(std::ceil(bottom))};
}

void open_document(std::string& text, int width, long long height, const std::string& title) {
    text +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- Ring puckering. Angles: 0 degrees at the right, counter-clockwise. -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    append_int(text, width);
    text += "\" height=\"";
    append_int(text, height);
    text += "\" viewBox=\"0 0 ";
    append_int(text, width);
    text += ' ';
    append_int(text, height);
    text += "\" font-family=\"sans-serif\">\n<title>";
    append_escaped(text, title);
    text += "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
}

}  // namespace

void write_puckering_svg(std::ostream& out, const Puckering_plot_data& data) {
    const Panel panel = draw_panel(data);
    std::string text;
    text.reserve(panel.text.size() + 1024);
    open_document(text, panel.width, panel.height, title_of(data) + data.input_list);
    text += panel.text;
    text += "</svg>\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void write_puckering_svg(std::ostream& out, const std::vector<Puckering_plot_data>& panels) {
    if (panels.size() == 1) {
        write_puckering_svg(out, panels.front());
        return;
    }
    // The pictures one below the other, each in a viewport of its own.
    std::vector<Panel> drawn;
    int width = 0;
    long long height = 0;
    std::string title;
    std::size_t rings = 0;
    for (const Puckering_plot_data& data : panels) {
        drawn.push_back(draw_panel(data));
        width = std::max(width, drawn.back().width);
        height += drawn.back().height;
        if (!title.empty()) title += " and ";
        title += data.ring_type;
        rings += data.rings.size();
    }
    title += ": " + plural(rings, "ring", "rings") + " from ";
    if (!panels.empty()) title += panels.front().input_list;
    std::string text;
    open_document(text, width, height, title);
    long long top = 0;
    for (const Panel& panel : drawn) {
        // A narrower picture stands in the middle.
        text += "<svg x=\"";
        append_int(text, (width - panel.width) / 2);
        text += "\" y=\"";
        append_int(text, top);
        text += "\" width=\"";
        append_int(text, panel.width);
        text += "\" height=\"";
        append_int(text, panel.height);
        text += "\">\n";
        text += panel.text;
        text += "</svg>\n";
        top += panel.height;
    }
    text += "</svg>\n";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace report
