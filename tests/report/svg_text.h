#ifndef RINGCONF_TESTS_REPORT_SVG_TEXT_H
#define RINGCONF_TESTS_REPORT_SVG_TEXT_H

// Reading numbers and texts back out of a written SVG document. The writer
// puts one element on a line, so a plain text scan suffices.

#include <cstdlib>
#include <string>
#include <vector>

namespace svg_text {

struct Point {
    double x = 0;
    double y = 0;
};

// The value of attribute `name` in the element starting at `tag`.
inline std::string attribute(const std::string& svg, std::size_t tag, const std::string& name) {
    const std::size_t end = svg.find('>', tag);
    const std::size_t at = svg.find(" " + name + "=\"", tag);
    if (at == std::string::npos || at > end) return {};
    const std::size_t start = at + name.size() + 3;
    return svg.substr(start, svg.find('"', start) - start);
}

inline double number(const std::string& svg, std::size_t tag, const std::string& name) {
    return std::strtod(attribute(svg, tag, name).c_str(), nullptr);
}

// Start of the element with the given id; npos when there is none.
inline std::size_t element(const std::string& svg, const std::string& id) {
    const std::size_t at = svg.find(" id=\"" + id + "\"");
    return at == std::string::npos ? at : svg.rfind('<', at);
}

// The content (between the tags) of the element starting at `tag`.
inline std::string content(const std::string& svg, std::size_t tag) {
    const std::size_t start = svg.find('>', tag) + 1;
    return svg.substr(start, svg.find('<', start) - start);
}

// Centres of the circles inside the group starting at `group`.
inline std::vector<Point> circles(const std::string& svg, std::size_t group) {
    std::vector<Point> points;
    const std::size_t end = svg.find("</g>", group);
    for (std::size_t at = svg.find("<circle", group); at < end; at = svg.find("<circle", at + 1))
        points.push_back({number(svg, at, "cx"), number(svg, at, "cy")});
    return points;
}

struct Code {
    std::string text;
    Point marker;
};

// Every canonical position: the marker circle and the code after it.
inline std::vector<Code> codes(const std::string& svg) {
    std::vector<Code> found;
    for (std::size_t group = svg.find("<g class=\"codes\""); group != std::string::npos;
         group = svg.find("<g class=\"codes\"", group + 1)) {
        const std::size_t end = svg.find("</g>", group);
        for (std::size_t at = svg.find("<circle", group); at < end; at = svg.find("<circle", at + 1)) {
            const std::size_t text = svg.find("<text", at);
            found.push_back({content(svg, text), {number(svg, at, "cx"), number(svg, at, "cy")}});
        }
    }
    return found;
}

}  // namespace svg_text

#endif
