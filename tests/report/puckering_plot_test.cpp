#include "report/puckering_plot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "png_image.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "svg_text.h"

namespace {

using report::Plot_ring;
using report::Puckering_plot_data;
using testing_support::Temp_dir;

constexpr double pi = 3.14159265358979323846;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

const std::vector<std::string> six_labels = {"FLAT",         "CHAIR",      "BOAT",
                                             "TWISTED BOAT", "HALF CHAIR", "UNDEFINIED"};
const std::vector<std::string> five_labels = {"FLAT", "ENVELOPE", "TWIST", "UNDEFINIED"};

Puckering_plot_data six_rings(std::vector<Plot_ring> rings, std::string list = "inputs.txt") {
    return {6, "cyclohexane", std::move(list), six_labels, std::move(rings)};
}

Puckering_plot_data five_rings(std::vector<Plot_ring> rings) {
    return {5, "cyclopentane", "inputs.txt", five_labels, std::move(rings)};
}

std::string svg_of(const Puckering_plot_data& data) {
    std::ostringstream out;
    report::write_puckering_svg(out, data);
    return out.str();
}

// Full path of a program found on PATH; empty when there is none.
std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

testing_support::Run_result run_tool(const std::string& name, const std::vector<std::string>& args) {
    const std::string program = find_program(name);
    if (program.empty()) {
        ADD_FAILURE() << name << " is not installed (tools/prerequisites.sh installs it)";
        return {};
    }
    return testing_support::run_program(program, name, args, "", true);
}

// `count` rings at one spot (dots pile up to the label's colour).
std::vector<Plot_ring> pile(std::size_t count, Plot_ring ring) { return std::vector<Plot_ring>(count, ring); }

std::vector<Plot_ring> random_rings(std::size_t count, int ring_size, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Plot_ring> rings(count);
    for (Plot_ring& ring : rings) {
        ring.Q = 0.6 * unit(random);
        ring.theta = ring_size == 5 ? nan : 180.0 * unit(random);
        ring.phi = 360.0 * unit(random);
        ring.label = static_cast<std::uint8_t>(random() % (ring_size == 5 ? 4 : 6));
    }
    return rings;
}

struct Render_case {
    const char* name;
    Puckering_plot_data data;
    // A spot where the picture must show `colour` (as drawn over white).
    bool check_spot;
    double theta_or_Q;
    double phi;
    std::array<int, 3> colour;
};

std::array<int, 3> blend(std::array<int, 3> colour, double opacity) {
    for (int& c : colour) c = static_cast<int>(std::lround(c * opacity + 255 * (1.0 - opacity)));
    return colour;
}

// SVG coordinates of a polar position on the disk whose rim has `rim_id`,
// read from the rim drawn in the file: angle from the right,
// counter-clockwise, `fraction` of the radius from the centre.
svg_text::Point on_disk(const std::string& svg, const std::string& rim_id, double fraction,
                        double angle) {
    const std::size_t rim = svg_text::element(svg, rim_id);
    const double r = svg_text::number(svg, rim, "r") * fraction;
    return {svg_text::number(svg, rim, "cx") + r * std::cos(angle * pi / 180.0),
            svg_text::number(svg, rim, "cy") - r * std::sin(angle * pi / 180.0)};
}

// A six-ring position: theta up to 90 on the left disk, beyond on the right.
svg_text::Point sphere_point(const std::string& svg, double theta, double phi) {
    return theta <= 90.0 ? on_disk(svg, "north-rim", theta / 90.0, phi)
                         : on_disk(svg, "south-rim", (180.0 - theta) / 90.0, phi);
}

// A five-ring position on a wheel whose rim is at Q = `scale`.
svg_text::Point wheel_point(const std::string& svg, double Q, double phi2, double scale) {
    return on_disk(svg, "wheel-rim", Q / scale, phi2);
}

// Orange vermillion (CHAIR / ENVELOPE, the second label) at full opacity.
const std::array<int, 3> second_colour = {0xD5, 0x5E, 0x00};

TEST(PuckeringSvg, IsWellFormedAndRendersWhatItShows) {
    // Over the dot limit, with two piles far apart.
    std::vector<Plot_ring> dense_six = pile(6000, {0.55, 30.0, 60.0, 1});
    const std::vector<Plot_ring> boats = pile(6000, {0.6, 90.0, 200.0, 2});
    dense_six.insert(dense_six.end(), boats.begin(), boats.end());
    std::vector<Plot_ring> dense_five = pile(6000, {0.3, nan, 45.0, 1});
    const std::vector<Plot_ring> twists = pile(6000, {0.5, nan, 200.0, 2});
    dense_five.insert(dense_five.end(), twists.begin(), twists.end());

    const std::vector<Render_case> cases = {
        {"six_dots", six_rings(pile(40, {0.55, 30.0, 60.0, 1})), true, 30.0, 60.0, second_colour},
        {"six_dots_south", six_rings(pile(40, {0.55, 150.0, 200.0, 1})), true, 150.0, 200.0,
         second_colour},
        {"five_dots", five_rings(pile(40, {0.3, nan, 45.0, 1})), true, 0.3, 45.0, second_colour},
        // Over the dot limit the pile is one cell at the top shading level.
        {"six_density", six_rings(dense_six), true, 30.0, 60.0, blend(second_colour, 0.9)},
        {"five_density", five_rings(dense_five), true, 0.3, 45.0, blend(second_colour, 0.9)},
        {"six_empty", six_rings({}), false, 0, 0, {}},
        {"five_empty", five_rings({}), false, 0, 0, {}},
        {"hostile_texts",
         {6, "ring<\"&'>\x01", "\xff\xfe</title><script>alert(1)</script>&#0;\xed\xa0\x80\xc3",
          {"A&B", "<C>", "\x80\x80"}, {{0.5, 10.0, 0.0, 0}, {0.5, 50.0, 0.0, 1}, {0.5, 90.0, 0.0, 2}}},
         false, 0, 0, {}},
    };
    Temp_dir dir;
    for (const Render_case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string svg = svg_of(test.data);
        const std::string svg_path = dir.write(std::string(test.name) + ".svg", svg);
        const auto lint = run_tool("xmllint", {"--noout", svg_path});
        EXPECT_EQ(lint.status, 0) << lint.combined;
        EXPECT_EQ(lint.combined, "");

        const std::string png_path = dir.file(std::string(test.name) + ".png");
        const auto render = run_tool("rsvg-convert", {"-o", png_path, svg_path});
        ASSERT_EQ(render.status, 0) << render.combined;
        std::string error;
        const auto image = png_image::decode(testing_support::read_file(png_path), error);
        ASSERT_TRUE(image) << error;
        const std::size_t svg_tag = svg.find("<svg");
        EXPECT_EQ(image->width, svg_text::number(svg, svg_tag, "width"));
        EXPECT_EQ(image->height, svg_text::number(svg, svg_tag, "height"));
        std::size_t inked = 0;
        for (std::uint32_t y = 0; y < image->height; ++y)
            for (std::uint32_t x = 0; x < image->width; ++x)
                if (image->rgb(x, y) != std::array<int, 3>{255, 255, 255}) ++inked;
        EXPECT_GT(inked, image->width * image->height / 50) << "picture is (nearly) blank";
        if (!test.check_spot) continue;
        const svg_text::Point spot = test.data.ring_size == 5
                                         ? wheel_point(svg, test.theta_or_Q, test.phi, 0.6)
                                         : sphere_point(svg, test.theta_or_Q, test.phi);
        const auto seen = image->rgb(static_cast<std::uint32_t>(spot.x), static_cast<std::uint32_t>(spot.y));
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], test.colour[c], 24) << "channel " << c << " at " << spot.x << "," << spot.y;
    }
}

// Dots land where theta/phi (or Q/phi2) put them: one ring per label, so
// each label's group holds exactly that ring.
TEST(PuckeringSvg, DotsSitAtTheirPuckeringCoordinates) {
    struct Six {
        double theta, phi;
    };
    const std::vector<Six> six = {{0.0, 123.0}, {45.0, 0.0},    {90.0, 90.0},   {120.0, 200.0},
                                  {180.0, 0.0}, {60.0, -30.0},  {30.0, 390.0},  {135.0, 330.0}};
    Puckering_plot_data data = six_rings({});
    data.labels = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (std::size_t k = 0; k < six.size(); ++k)
        data.rings.push_back({0.6, six[k].theta, six[k].phi, static_cast<std::uint8_t>(k)});
    std::string svg = svg_of(data);
    for (std::size_t k = 0; k < six.size(); ++k) {
        SCOPED_TRACE("theta " + std::to_string(six[k].theta) + " phi " + std::to_string(six[k].phi));
        const auto dots = svg_text::circles(svg, svg_text::element(svg, "rings-" + std::to_string(k)));
        ASSERT_EQ(dots.size(), 1u);
        const svg_text::Point expected = sphere_point(svg, six[k].theta, six[k].phi);
        EXPECT_NEAR(dots[0].x, expected.x, 0.051);
        EXPECT_NEAR(dots[0].y, expected.y, 0.051);
    }

    // The wheel's rim is max(0.6, largest Q) rounded up to 0.1 angstrom.
    struct Five {
        std::vector<double> Q;
        double scale;
    };
    for (const Five& wheel : {Five{{0.0, 0.3, 0.45}, 0.6}, Five{{0.2, 0.93, 0.61}, 1.0}}) {
        Puckering_plot_data five = five_rings({});
        for (std::size_t k = 0; k < wheel.Q.size(); ++k)
            five.rings.push_back({wheel.Q[k], nan, 72.0 * k + 10.0, static_cast<std::uint8_t>(k)});
        svg = svg_of(five);
        for (std::size_t k = 0; k < wheel.Q.size(); ++k) {
            SCOPED_TRACE("Q " + std::to_string(wheel.Q[k]));
            const auto dots = svg_text::circles(svg, svg_text::element(svg, "rings-" + std::to_string(k)));
            ASSERT_EQ(dots.size(), 1u);
            const svg_text::Point expected = wheel_point(svg, wheel.Q[k], 72.0 * k + 10.0, wheel.scale);
            EXPECT_NEAR(dots[0].x, expected.x, 0.051);
            EXPECT_NEAR(dots[0].y, expected.y, 0.051);
        }
    }
}

TEST(PuckeringSvg, MarksTheCanonicalPositions) {
    const std::string svg = svg_of(six_rings({}));
    const auto codes = svg_text::codes(svg);
    std::vector<std::string> names;
    for (const auto& code : codes) names.push_back(code.text);
    // Boats and skews lie on the equator, the rim of both projections.
    EXPECT_EQ(std::count(names.begin(), names.end(), "1,4B"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "1S3"), 2);
    EXPECT_EQ(names.size(), 2u + 12u + 12u + 2u * 12u);

    const auto at = [&](const std::string& name, std::size_t nth) {
        std::size_t seen = 0;
        for (const auto& code : codes)
            if (code.text == name && seen++ == nth) return code.marker;
        ADD_FAILURE() << "no code " << name;
        return svg_text::Point{};
    };
    const struct {
        const char* code;
        std::size_t nth;  // which of the codes with this name
        const char* rim;
        double fraction, phi;
    } six_positions[] = {{"1C4", 0, "north-rim", 0.0, 0.0},   {"4C1", 0, "south-rim", 0.0, 0.0},
                         {"1E", 0, "north-rim", 0.5, 0.0},    {"3H2", 0, "north-rim", 0.5, 90.0},
                         {"1H6", 0, "north-rim", 0.5, 330.0}, {"6S2", 0, "north-rim", 1.0, 90.0},
                         {"6S2", 1, "south-rim", 1.0, 90.0},  {"1S3", 1, "south-rim", 1.0, 330.0},
                         {"4E", 0, "south-rim", 0.5, 0.0},    {"6H1", 0, "south-rim", 0.5, 150.0}};
    for (const auto& position : six_positions) {
        SCOPED_TRACE(position.code);
        const svg_text::Point marker = at(position.code, position.nth);
        const svg_text::Point expected = on_disk(svg, position.rim, position.fraction, position.phi);
        EXPECT_NEAR(marker.x, expected.x, 0.051);
        EXPECT_NEAR(marker.y, expected.y, 0.051);
    }

    const std::string wheel = svg_of(five_rings({}));
    const auto wheel_codes = svg_text::codes(wheel);
    ASSERT_EQ(wheel_codes.size(), 20u);
    const struct {
        std::size_t index;
        const char* code;
    } five_positions[] = {{0, "1E"}, {5, "3T4"}, {10, "E1"}, {19, "1T5"}};
    for (const auto& position : five_positions) {
        SCOPED_TRACE(position.code);
        EXPECT_EQ(wheel_codes[position.index].text, position.code);
        const svg_text::Point expected = wheel_point(wheel, 0.6, 18.0 * position.index, 0.6);
        EXPECT_NEAR(wheel_codes[position.index].marker.x, expected.x, 0.051);
        EXPECT_NEAR(wheel_codes[position.index].marker.y, expected.y, 0.051);
    }
}

// What is not drawn is still accounted for: planar six-rings, rings without
// usable numbers, and rings whose label has no name.
TEST(PuckeringSvg, CountsRingsThatAreNotDrawn) {
    Puckering_plot_data data = six_rings({{0.05, 10.0, 0.0, 0},
                                          {0.09, 170.0, 0.0, 0},
                                          {0.02, 90.0, 0.0, 1},
                                          {0.5, 0.0, 0.0, 1},
                                          {nan, 30.0, 0.0, 1},
                                          {0.5, 181.0, 0.0, 2},
                                          {0.5, 30.0, std::numeric_limits<double>::infinity(), 2},
                                          {-0.5, 30.0, 0.0, 2},
                                          {0.5, 30.0, 0.0, 17}});
    const std::string svg = svg_of(data);
    EXPECT_THAT(svg, testing::HasSubstr(">3 planar rings (Q &lt; 0.1 \u00C5) not plotted: 2 FLAT, 1 CHAIR<"));
    EXPECT_THAT(svg, testing::HasSubstr(">4 rings without valid coordinates not plotted<"));
    EXPECT_THAT(svg, testing::HasSubstr(">FLAT (2)<"));
    EXPECT_THAT(svg, testing::HasSubstr(">CHAIR (3)<"));
    EXPECT_THAT(svg, testing::HasSubstr(">BOAT (3)<"));
    EXPECT_THAT(svg, testing::HasSubstr(">(no label) (1)<"));
    EXPECT_EQ(svg_text::circles(svg, svg_text::element(svg, "rings-0")).size(), 0u);
    EXPECT_EQ(svg_text::circles(svg, svg_text::element(svg, "rings-1")).size(), 1u);
    EXPECT_EQ(svg_text::circles(svg, svg_text::element(svg, "rings-6")).size(), 1u);
    EXPECT_THAT(svg, testing::HasSubstr("<g id=\"rings-6\" fill=\"#999999\""));

    // Five-rings have no planar cut: a tiny Q sits at the centre.
    const std::string wheel = svg_of(five_rings({{0.01, nan, 0.0, 0}}));
    EXPECT_EQ(wheel.find("not plotted"), std::string::npos);
    EXPECT_EQ(svg_text::circles(wheel, svg_text::element(wheel, "rings-0")).size(), 1u);
}

TEST(PuckeringSvg, SaysSoWhenThereIsNoRing) {
    for (const Puckering_plot_data& data : {six_rings({}), five_rings({})}) {
        const std::string svg = svg_of(data);
        EXPECT_THAT(svg, testing::HasSubstr(": 0 rings from inputs.txt</text>"));
        EXPECT_EQ(svg_text::content(svg, svg_text::element(svg, "no-rings")), "No ring was analysed");
        EXPECT_EQ(svg.find("<g id=\"rings-"), std::string::npos);
    }
    EXPECT_EQ(svg_of(six_rings({{0.5, 0.0, 0.0, 1}})).find("no-rings"), std::string::npos);
}

TEST(PuckeringSvg, EscapesTextsAndReplacesBytesThatAreNotCharacters) {
    const std::string list =
        "a&b<c>\"d'e</title><script>x</script>\x01\xff\xc3(\xed\xa0\x80\xef\xbf\xbe\xe2\x82\xac";
    const std::string svg = svg_of(six_rings({}, list));
    const std::string replacement = "\xef\xbf\xbd";
    const std::string expected = "cyclohexane: 0 rings from a&amp;b&lt;c&gt;&quot;d&apos;e&lt;/title&gt;"
                                 "&lt;script&gt;x&lt;/script&gt;" +
                                 replacement + replacement + replacement + "(" + replacement +
                                 replacement + "\xe2\x82\xac";
    EXPECT_EQ(svg_text::content(svg, svg.find("<title>")), expected);
    EXPECT_EQ(svg_text::content(svg, svg_text::element(svg, "title")), expected);
    EXPECT_EQ(svg.find("<script"), std::string::npos);

    // A long name is cut in the visible title, keeping its end, but kept
    // whole in the document title.
    const std::string long_name = std::string(200, 'x') + "/last_part.txt";
    const std::string long_svg = svg_of(six_rings({}, long_name));
    EXPECT_EQ(svg_text::content(long_svg, long_svg.find("<title>")), "cyclohexane: 0 rings from " + long_name);
    const std::string shown = svg_text::content(long_svg, svg_text::element(long_svg, "title"));
    EXPECT_LT(shown.size(), 120u);
    EXPECT_THAT(shown, testing::EndsWith("/last_part.txt"));
}

// A locale whose numbers look different from the C locale's.
struct Comma_numbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\1"; }
};

TEST(PuckeringSvg, SameDataGivesTheSameBytesWhateverTheLocale) {
    const Puckering_plot_data data = six_rings(random_rings(3000, 6, 11));
    const Puckering_plot_data dense = six_rings(random_rings(30000, 6, 12));
    const std::string plain = svg_of(data);
    const std::string plain_dense = svg_of(dense);
    EXPECT_EQ(svg_of(data), plain);

    const std::locale comma(std::locale::classic(), new Comma_numbers);
    const std::locale previous = std::locale::global(comma);
    std::ostringstream out;
    out.imbue(comma);
    report::write_puckering_svg(out, data);
    std::ostringstream dense_out;
    dense_out.imbue(comma);
    report::write_puckering_svg(dense_out, dense);
    std::locale::global(previous);
    EXPECT_EQ(out.str(), plain);
    EXPECT_EQ(dense_out.str(), plain_dense);
}

// Density layers keep the biggest archives small: 100,000 rings spread over
// the whole sphere (the worst case for the cells) stay under 5 MB.
TEST(PuckeringSvg, HundredThousandRingsStayUnderFiveMegabytes) {
    for (const int size : {6, 5}) {
        SCOPED_TRACE(size);
        const Puckering_plot_data data =
            size == 6 ? six_rings(random_rings(100000, 6, 3)) : five_rings(random_rings(100000, 5, 4));
        const std::string svg = svg_of(data);
        EXPECT_LT(svg.size(), 5u * 1000 * 1000);
        EXPECT_EQ(svg.find("<g id=\"rings-"), std::string::npos);
        EXPECT_NE(svg.find("<g id=\"density-0\""), std::string::npos);
        testing::Test::RecordProperty("svg_bytes_" + std::to_string(size), std::to_string(svg.size()));
        Temp_dir dir;
        const auto lint = run_tool("xmllint", {"--noout", "--huge", dir.write("big.svg", svg)});
        EXPECT_EQ(lint.status, 0) << lint.combined;
    }
    // Up to the limit every ring is its own dot; one more, and it is cells.
    std::vector<Plot_ring> rings = pile(report::dot_limit, {0.5, 30.0, 0.0, 1});
    std::string svg = svg_of(six_rings(rings));
    EXPECT_EQ(svg_text::circles(svg, svg_text::element(svg, "rings-1")).size(), report::dot_limit);
    EXPECT_EQ(svg.find("<g id=\"density-"), std::string::npos);
    rings.push_back({0.5, 30.0, 0.0, 1});
    svg = svg_of(six_rings(rings));
    EXPECT_EQ(svg.find("<g id=\"rings-"), std::string::npos);
    EXPECT_NE(svg.find("<g id=\"density-1\""), std::string::npos);
}

}  // namespace
