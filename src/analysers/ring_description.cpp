#include "analysers/ring_description.h"

#include "analysers/conformation_descriptor.h"
#include "analysers/locant_code.h"
#include "analysers/proline_pucker.h"
#include "analysers/pseudorotation.h"
#include "analysers/puckering.h"
#include "analysers/ring_numbering.h"

Ring_description describe_puckering(const Point_3D* points, const std::string_view* names,
                                    std::size_t count, Order_rule rule) {
    Ring_description d;
    Ring_convention& c = d.convention;
    const Field_numbering numbering = rule == Order_rule::automatic
                                          ? field_numbering(names, count)
                                          : field_numbering(nullptr, count);
    if (numbering.numbering == Numbering::positional || points == nullptr) {
        d.puckering = cremer_pople(points, count);
        d.positional_code = conformation_descriptor(d.puckering, count);
        c.code = Ring_code(d.positional_code);
        c.code_theta = d.puckering.theta;
        c.code_phi = d.puckering.phi;
        if (is_proline_ring(names, count) && !d.positional_code.empty()) {
            c.pucker = d.positional_code == "planar" ? Pucker::planar
                                                     : proline_pucker(points, names, count);
        }
        return d;
    }

    Point_3D carbon_first[6];
    Point_3D oxygen_first[6];
    for (std::size_t k = 0; k < count; ++k) {
        carbon_first[k] = points[numbering.carbon_first[k]];
        oxygen_first[(k + 1) % count] = carbon_first[k];
    }
    const Puckering by_code = cremer_pople(carbon_first, count);
    d.positional_code = conformation_descriptor(by_code, count);
    d.puckering = cremer_pople(oxygen_first, count);
    c.numbering = numbering.numbering;
    c.first_locant = numbering.first_locant;
    c.code = locant_code(d.positional_code, count, numbering.first_locant);
    c.code_theta = by_code.theta;
    c.code_phi = by_code.phi;
    if (count == 5) {
        const Pseudorotation p = altona_sundaralingam(oxygen_first);
        c.P = p.P;
        c.tm = p.tm;
        if (c.numbering == Numbering::nucleotide && !d.positional_code.empty()) {
            c.pucker = d.positional_code == "planar" ? Pucker::planar : sugar_pucker(p.P);
        }
    }
    return d;
}
