#ifndef RINGCONF_REPORT_PUCKERING_PLOT_H
#define RINGCONF_REPORT_PUCKERING_PLOT_H

// An SVG picture of the puckering of every analysed ring: six-membered rings
// on the two hemispheres of the Cremer-Pople sphere, five-membered rings on
// the pseudorotation wheel, each ring coloured by its label.
//
// Angular convention of every projection: the angle (phi, or phi2 for
// five-membered rings) is 0 degrees at the right and grows counter-clockwise,
// as in a mathematical polar plot. Both hemispheres are seen the same way.
// The radius is linear: theta from 0 (centre) to 90 degrees (rim) on the
// left disk, from 180 (centre) to 90 degrees (rim) on the right disk; Q from
// 0 to the scale maximum on the wheel.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace report {

// One ring's puckering coordinates: Q in angstrom, angles in degrees.
struct Plot_ring {
    double Q = 0.0;
    double theta = 0.0;  // six-membered rings only; ignored for five
    double phi = 0.0;    // phi (six-membered) or phi2 (five-membered)
    std::uint8_t label = 0;  // index into Puckering_plot_data::labels
};

struct Puckering_plot_data {
    int ring_size = 6;        // 5: pseudorotation wheel; anything else: sphere
    std::string ring_type;    // shown in the title, e.g. "cyclohexane"
    std::string input_list;   // the input, shown in the title: a file's name, "N files"
    std::vector<std::string> labels;  // legend names, in colour order
    std::vector<Plot_ring> rings;
    // 0: the rings are numbered by position and the canonical points carry
    // the positional codes. Otherwise every ring is numbered ring oxygen
    // first (O, C_a, ..., C_b; a carbohydrate or nucleotide ring) and a is
    // this locant: the canonical points move to where that numbering puts
    // them and carry the codes written with the locants ("OS2", "B3,O").
    unsigned first_locant = 0;
};

// Six-membered rings with Q below this (angstrom) are counted in a note,
// not plotted: their theta and phi carry no meaning.
constexpr double planar_Q_limit = 0.1;
// Up to this many plotted rings, each is one dot; above it, every label is
// drawn as a density layer of square cells shaded by their ring count.
constexpr std::size_t dot_limit = 10000;
// Side of a density cell in SVG units.
constexpr int density_cell = 5;

// Writes a self-contained SVG document (no scripts, no external resources).
// The same data gives the same bytes whatever the locale. Rings whose
// numbers are not finite or out of range (Q < 0, theta outside [0, 180])
// are counted in a note instead of being drawn; rings whose label index has
// no name are drawn in grey under "(no label)". The legend counts every ring
// of a label, drawn or not. Texts are escaped for XML; byte sequences that
// are not valid UTF-8, and characters XML does not allow, become U+FFFD.
void write_puckering_svg(std::ostream& out, const Puckering_plot_data& data);

// Several pictures in one document, one below the other (the wheel of the
// five-rings above the hemispheres of the six-rings, say); one picture is
// written as above.
void write_puckering_svg(std::ostream& out, const std::vector<Puckering_plot_data>& panels);

}  // namespace report

#endif
