// The field conventions of ring puckering: which numbering a ring's atom
// names call for, the codes written with locants, the Altona-Sundaralingam
// pseudorotation of sugar rings and the proline pucker.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analysers/locant_code.h"
#include "analysers/proline_pucker.h"
#include "analysers/pseudorotation.h"
#include "analysers/ring_description.h"
#include "analysers/ring_numbering.h"
#include "geometry/angle.h"
#include "ring_geometry.h"

namespace {

using ring_geometry::regular_ring;

std::vector<std::string_view> words(const char* text) {
    std::vector<std::string_view> out;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        out.push_back(rest.substr(0, blank));
        if (blank == std::string_view::npos) break;
        rest.remove_prefix(blank + 1);
    }
    return out;
}

Field_numbering numbering_of(const char* names) {
    const std::vector<std::string_view> w = words(names);
    return field_numbering(w.data(), w.size());
}

// The IUPAC-IUB conformational codes of monosaccharide rings (Pure Appl.
// Chem. 53, 1901, 1981): 38 for pyranoses, 20 for furanoses; O is the ring
// oxygen, the other figures the carbons' locants (from C1).
const std::vector<std::string> iupac_six = {
    "4C1", "1C4",                                                      // chairs
    "3,OB", "B1,4", "2,5B", "B3,O", "1,4B", "B2,5",                     // boats
    "1S3", "5S1", "2SO", "1S5", "OS2", "3S1",                           // skews
    "OH1", "2H1", "2H3", "4H3", "4H5", "OH5",                           // half chairs
    "1HO", "1H2", "3H2", "3H4", "5H4", "5HO",
    "OE", "E1", "2E", "E3", "4E", "E5", "EO", "1E", "E2", "3E", "E4", "5E"};  // envelopes
const std::vector<std::string> iupac_five = {
    "3E", "E3", "2E", "E2", "1E", "E1", "OE", "EO", "4E", "E4",
    "3T2", "2T3", "1T2", "2T1", "OT1", "1TO", "OT4", "4TO", "3T4", "4T3"};

// Lifts the atoms written before a code's letter by h and lowers those after
// it, on a regular ring numbered carbon first (C_a at position 0, the ring
// oxygen last): the ideal ring of a code with locants.
std::vector<double> locant_displacements(const std::string& code, std::size_t n, unsigned a,
                                         double h) {
    std::vector<double> z(n, 0.0);
    double side = h;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == 'O') {
            z[n - 1] = side;
        } else if (c >= '0' && c <= '9') {
            unsigned locant = static_cast<unsigned>(c - '0');
            while (i + 1 < code.size() && code[i + 1] >= '0' && code[i + 1] <= '9') {
                locant = locant * 10 + static_cast<unsigned>(code[++i] - '0');
            }
            z[locant - a] = side;
        } else if (c != ',') {
            side = -h;
        }
    }
    return z;
}

// A sugar ring built carbon first, described as listed from the ring oxygen
// on with names O<b> C<a>..C<b>.
Ring_description sugar_listed_from_oxygen(const std::vector<Point_3D>& carbon_first,
                                          unsigned a) {
    const std::size_t n = carbon_first.size();
    std::vector<Point_3D> points{carbon_first.back()};
    points.insert(points.end(), carbon_first.begin(), carbon_first.end() - 1);
    std::vector<std::string> names{"O" + std::to_string(a + n - 2)};
    for (std::size_t k = 0; k + 1 < n; ++k) names.push_back("C" + std::to_string(a + k));
    const std::vector<std::string_view> views(names.begin(), names.end());
    return describe_puckering(points.data(), views.data(), n, Order_rule::automatic);
}

TEST(RingNumbering, NamesDecideTheConvention) {
    const struct {
        const char* names;
        Numbering numbering;
        unsigned first_locant;
        std::vector<unsigned> carbon_first;
    } cases[] = {
        {"C1 C2 C3 C4 C5 O5", Numbering::carbohydrate, 1, {0, 1, 2, 3, 4, 5}},
        {"O5 C1 C2 C3 C4 C5", Numbering::carbohydrate, 1, {1, 2, 3, 4, 5, 0}},
        {"C1 O5 C5 C4 C3 C2", Numbering::carbohydrate, 1, {0, 5, 4, 3, 2, 1}},  // backwards
        {"C2 C3 C4 C5 C6 O6", Numbering::carbohydrate, 2, {0, 1, 2, 3, 4, 5}},  // sialic acid
        {"O4 C1 C2 C3 C4", Numbering::carbohydrate, 1, {1, 2, 3, 4, 0}},        // furanose
        {"C2 C3 C4 C5 O5", Numbering::carbohydrate, 2, {0, 1, 2, 3, 4}},        // ketofuranose
        {"C10 C11 C12 C13 C14 O1", Numbering::carbohydrate, 10, {0, 1, 2, 3, 4, 5}},
        {"C1' C2' C3' C4' O4'", Numbering::nucleotide, 1, {0, 1, 2, 3, 4}},
        {"C4* O4* C1* C2* C3*", Numbering::nucleotide, 1, {2, 3, 4, 0, 1}},  // old names, file order
        {"O4' C4' C3' C2' C1'", Numbering::nucleotide, 1, {4, 3, 2, 1, 0}},
        // Every other ring is numbered as listed.
        {"C1 C2 C3 C4 C5 C6", Numbering::positional, 0, {0, 1, 2, 3, 4, 5}},
        {"C1 C3 C2 C4 C5 O5", Numbering::positional, 0, {0, 1, 2, 3, 4, 5}},  // not in locant order
        {"C1 C2 C3 C4 O4 O5", Numbering::positional, 0, {0, 1, 2, 3, 4, 5}},  // two oxygens
        {"C1 C2 C3 C4 C6 O5", Numbering::positional, 0, {0, 1, 2, 3, 4, 5}},  // locant gap
        {"C01 C02 C03 C04 C05 O05", Numbering::positional, 0, {0, 1, 2, 3, 4, 5}},
        {"C1' C2' C3' C4' C5' O5'", Numbering::positional, 0, {0, 1, 2, 3, 4, 5}},  // primed pyranose
        {"C1' C2' C3' C4 O4'", Numbering::positional, 0, {0, 1, 2, 3, 4}},  // mixed primes
        {"C2' C3' C4' C5' O5'", Numbering::positional, 0, {0, 1, 2, 3, 4}},
        {"N CA CB CG CD", Numbering::positional, 0, {0, 1, 2, 3, 4}},
        {"C1 C2 C3 C4 C5 N5", Numbering::positional, 0, {0, 1, 2, 3, 4, 5}},
        {"C1 C2 C3 C4 C5 O5A", Numbering::positional, 0, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        const Field_numbering f = numbering_of(c.names);
        EXPECT_EQ(f.numbering, c.numbering);
        EXPECT_EQ(f.first_locant, c.first_locant);
        for (std::size_t k = 0; k < c.carbon_first.size(); ++k) {
            EXPECT_EQ(f.carbon_first[k], c.carbon_first[k]) << k;
        }
    }
    EXPECT_EQ(field_numbering(nullptr, 6).numbering, Numbering::positional);
    const std::vector<std::string_view> seven = words("C1 C2 C3 C4 C5 C6 O6");
    EXPECT_EQ(field_numbering(seven.data(), seven.size()).numbering, Numbering::positional);
}

TEST(LocantCode, PositionsBecomeLocantsAndTheLastTheRingOxygen) {
    const struct {
        const char* positional;
        std::size_t size;
        unsigned a;
        const char* written;
    } cases[] = {{"B3,6", 6, 1, "B3,O"}, {"6S2", 6, 1, "OS2"},   {"4C1", 6, 1, "4C1"},
                 {"3,6B", 6, 1, "3,OB"}, {"1C4", 6, 2, "2C5"},   {"E5", 5, 1, "EO"},
                 {"5T4", 5, 2, "OT5"},   {"1C4", 6, 9, "9C12"},  {"planar", 6, 2, "planar"},
                 {"", 5, 1, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(locant_code(c.positional, c.size, c.a).view(), c.written) << c.positional;
    }
}

// An ideal ring built at each IUPAC code, handed over from its ring oxygen
// on, is written with that code: the tables give exactly the 38 and 20
// IUPAC names. The pyranose 4C1 chair sits at theta near 0 ring oxygen first.
TEST(RingDescription, IdealRingsOfEveryIupacCodeGetTheirCode) {
    for (const double h : {0.25, 0.7}) {
        for (const auto* table : {&iupac_six, &iupac_five}) {
            const std::size_t n = table == &iupac_six ? 6 : 5;
            std::set<std::string> seen;
            for (const std::string& code : *table) {
                SCOPED_TRACE(code);
                const Ring_description d =
                    sugar_listed_from_oxygen(regular_ring(locant_displacements(code, n, 1, h)), 1);
                EXPECT_EQ(d.convention.numbering, Numbering::carbohydrate);
                EXPECT_EQ(d.convention.code.view(), code);
                seen.insert(code);
            }
            EXPECT_EQ(seen.size(), n == 6 ? 38u : 20u);
        }
    }
    const Ring_description chair =
        sugar_listed_from_oxygen(regular_ring(locant_displacements("4C1", 6, 1, 0.7)), 1);
    EXPECT_NEAR(chair.puckering.theta, 0.0, 1e-6);
    EXPECT_NEAR(chair.convention.code_theta, 180.0, 1e-6);
    const Ring_description inverted =
        sugar_listed_from_oxygen(regular_ring(locant_displacements("1C4", 6, 1, 0.7)), 1);
    EXPECT_NEAR(inverted.puckering.theta, 180.0, 1e-6);
}

// Equivalent descriptions of one conformation (a chair seen from each of its
// three reference planes, a skew from each of its two) are written with the
// one IUPAC name; sialic acids (C2..C6, O6) use their own locants.
TEST(RingDescription, EquivalentDescriptionsAndOtherLocants) {
    const struct {
        const char* built;
        unsigned a;
        const char* written;
    } cases[] = {
        {"4C1", 1, "4C1"}, {"OC3", 1, "4C1"}, {"2C5", 1, "4C1"},
        {"1C4", 1, "1C4"}, {"3CO", 1, "1C4"}, {"5C2", 1, "1C4"},
        {"1S3", 1, "1S3"}, {"4SO", 1, "1S3"}, {"5S1", 1, "5S1"}, {"2S4", 1, "5S1"},
        {"2SO", 1, "2SO"}, {"5S3", 1, "2SO"}, {"1S5", 1, "1S5"}, {"4S2", 1, "1S5"},
        {"OS2", 1, "OS2"}, {"3S5", 1, "OS2"}, {"3S1", 1, "3S1"}, {"OS4", 1, "3S1"},
        {"2C5", 2, "2C5"}, {"4CO", 2, "2C5"}, {"6C3", 2, "2C5"}, {"5C2", 2, "5C2"},  // sialic acid
        {"B4,O", 2, "B4,O"}, {"3,6B", 2, "3,6B"}, {"OS3", 2, "OS3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.built);
        const Ring_description d =
            sugar_listed_from_oxygen(regular_ring(locant_displacements(c.built, 6, c.a, 0.5)), c.a);
        EXPECT_EQ(d.convention.first_locant, c.a);
        EXPECT_EQ(d.convention.code.view(), c.written);
    }
}

TEST(RingDescription, OrderRulePositionalKeepsTheListedNumbering) {
    const std::vector<Point_3D> ring = regular_ring(locant_displacements("4C1", 6, 1, 0.6));
    const std::vector<std::string_view> names = words("C1 C2 C3 C4 C5 O5");
    const Ring_description listed =
        describe_puckering(ring.data(), names.data(), 6, Order_rule::positional);
    EXPECT_EQ(listed.convention.numbering, Numbering::positional);
    EXPECT_EQ(listed.convention.code.view(), "4C1");
    EXPECT_NEAR(listed.puckering.theta, 180.0, 1e-6);
    EXPECT_TRUE(std::isnan(listed.convention.P));
    // A boat with the ring oxygen in its code: positional 6, carbohydrate O.
    const std::vector<Point_3D> boat = regular_ring(locant_displacements("B3,O", 6, 1, 0.6));
    EXPECT_EQ(describe_puckering(boat.data(), names.data(), 6, Order_rule::positional)
                  .convention.code.view(),
              "B3,6");
    EXPECT_EQ(describe_puckering(boat.data(), names.data(), 6, Order_rule::automatic)
                  .convention.code.view(),
              "B3,O");
}

// The MDAnalysis nucleic-acid tests give the pseudorotation phase of
// residues 1 and 11 of their 1k5i.pdb as 8.565 and 151.397 degrees, in the
// Fourier form of the phase from the same endocyclic torsions (see
// tests/data/conventions/README.md). The torsions here give those values;
// the Altona-Sundaralingam phase of the same rings lies within 2 degrees,
// in the sectors of A-form RNA (C3'-endo) and of C2'-endo.
TEST(Pseudorotation, RnaSugarsAgreeWithPublishedPhases) {
    // O4', C1', C2', C3', C4' of 1k5i residues 1 (GUA) and 11 (URA).
    const Point_3D rings[2][5] = {
        {{10.447, 8.893, 8.241}, {11.013, 8.887, 6.946}, {9.918, 9.307, 5.968},
         {8.674, 8.817, 6.702}, {9.016, 9.132, 8.153}},
        {{-16.724, 0.221, -3.304}, {-16.446, -0.061, -4.662}, {-17.800, -0.411, -5.278},
         {-18.708, 0.588, -4.569}, {-18.079, 0.733, -3.189}}};
    const double fourier_phase[2] = {8.565, 151.397};
    const Pucker sector[2] = {Pucker::c3_endo, Pucker::c2_endo};
    for (int r = 0; r < 2; ++r) {
        const Point_3D* p = rings[r];
        // nu2, nu3, nu4, nu0, nu1 in the order of the published method.
        const double nu[5] = {torsion_angle(p[1], p[2], p[3], p[4]),
                              torsion_angle(p[2], p[3], p[4], p[0]),
                              torsion_angle(p[3], p[4], p[0], p[1]),
                              torsion_angle(p[4], p[0], p[1], p[2]),
                              torsion_angle(p[0], p[1], p[2], p[3])};
        double a = 0.0, b = 0.0;
        for (int j = 0; j < 5; ++j) {
            const double angle = 4.0 * ring_geometry::pi * j / 5.0;
            a += nu[j] * std::cos(angle) * 2.0 / 5.0;
            b -= nu[j] * std::sin(angle) * 2.0 / 5.0;
        }
        const double fourier = std::fmod(std::atan2(b, a) * 180.0 / ring_geometry::pi + 360.0, 360.0);
        EXPECT_NEAR(fourier, fourier_phase[r], 5e-4);

        const Pseudorotation as = altona_sundaralingam(p);
        EXPECT_NEAR(as.P, fourier_phase[r], 2.0);
        EXPECT_NEAR(as.tm, nu[0] / std::cos(as.P * ring_geometry::pi / 180.0), 1e-9);
        EXPECT_GT(as.tm, 30.0);
        EXPECT_LT(as.tm, 45.0);
        EXPECT_EQ(sugar_pucker(as.P), sector[r]);

        const std::vector<std::string_view> names = words("O4' C1' C2' C3' C4'");
        const Ring_description d = describe_puckering(p, names.data(), 5, Order_rule::automatic);
        EXPECT_EQ(d.convention.numbering, Numbering::nucleotide);
        EXPECT_EQ(d.convention.pucker, sector[r]);
        EXPECT_DOUBLE_EQ(d.convention.P, as.P);
        // P is near phi2 + 90 in the ring-oxygen-first order, not equal to it.
        const double gap = std::fmod(d.convention.P - d.puckering.phi2 - 90.0 + 720.0, 360.0);
        EXPECT_LT(std::fmin(gap, 360.0 - gap), 5.0);
    }
}

TEST(Pseudorotation, SectorsAndTheirEdges) {
    const struct {
        double P;
        Pucker pucker;
    } cases[] = {{0.0, Pucker::c3_endo},      {35.999, Pucker::c3_endo}, {36.0, Pucker::c4_exo},
                 {90.0, Pucker::o4_endo},     {126.0, Pucker::c1_exo},   {144.0, Pucker::c2_endo},
                 {179.999, Pucker::c2_endo},  {180.0, Pucker::c3_exo},   {234.0, Pucker::c4_endo},
                 {270.0, Pucker::o4_exo},     {306.0, Pucker::c1_endo},  {324.0, Pucker::c2_exo},
                 {359.999, Pucker::c2_exo},   {360.0, Pucker::c3_endo},  {-18.0, Pucker::c2_exo}};
    for (const auto& c : cases) EXPECT_EQ(sugar_pucker(c.P), c.pucker) << c.P;
    EXPECT_EQ(sugar_pucker(std::nan("")), Pucker::none);
    EXPECT_EQ(pucker_name(Pucker::c3_endo), "C3'-endo");
    EXPECT_EQ(pucker_name(Pucker::cg_exo), "C\u03B3-exo");
}

// Each furanose envelope lies in the middle of the sector that names it the
// same way: 3E is C3'-endo, E4 C4'-exo, OE O4'-endo and so on round the wheel.
TEST(Pseudorotation, EveryEnvelopeIsInItsOwnSector) {
    const struct {
        const char* code;
        Pucker pucker;
    } envelopes[] = {{"3E", Pucker::c3_endo}, {"E4", Pucker::c4_exo},  {"OE", Pucker::o4_endo},
                     {"E1", Pucker::c1_exo},  {"2E", Pucker::c2_endo}, {"E3", Pucker::c3_exo},
                     {"4E", Pucker::c4_endo}, {"EO", Pucker::o4_exo},  {"1E", Pucker::c1_endo},
                     {"E2", Pucker::c2_exo}};
    const std::vector<std::string_view> names = words("O4' C1' C2' C3' C4'");
    for (const auto& e : envelopes) {
        SCOPED_TRACE(e.code);
        const std::vector<Point_3D> carbon_first = regular_ring(locant_displacements(e.code, 5, 1, 0.6));
        const Point_3D oxygen_first[5] = {carbon_first[4], carbon_first[0], carbon_first[1],
                                          carbon_first[2], carbon_first[3]};
        const Ring_description d = describe_puckering(oxygen_first, names.data(), 5, Order_rule::automatic);
        EXPECT_EQ(d.convention.code.view(), e.code);
        EXPECT_EQ(d.convention.pucker, e.pucker);
        const double centre = 36.0 * (static_cast<int>(e.pucker) - static_cast<int>(Pucker::c3_endo)) + 18.0;
        // Exact for the envelopes whose torsions follow the pseudorotation
        // model's symmetry (flap at C3', C2' or O4'); within 1.5 degrees
        // for those with the flap next to the ring oxygen.
        EXPECT_NEAR(d.convention.P, centre, 1.5) << d.convention.P;
    }
    // A flat sugar ring is planar, whatever its phase.
    const std::vector<Point_3D> flat = regular_ring({0.01, -0.01, 0.0, 0.01, 0.0});
    const Ring_description d = describe_puckering(flat.data(), names.data(), 5, Order_rule::automatic);
    EXPECT_EQ(d.convention.pucker, Pucker::planar);
    EXPECT_FALSE(std::isnan(d.convention.P));
    // Degenerate points: no code, no phase, no pucker.
    const Point_3D same[5] = {};
    const Ring_description none = describe_puckering(same, names.data(), 5, Order_rule::automatic);
    EXPECT_EQ(none.convention.code.view(), "");
    EXPECT_TRUE(std::isnan(none.convention.P));
    EXPECT_EQ(none.convention.pucker, Pucker::none);
}

// Proline pucker from chi1 = N-CA-CB-CG, whatever the ring's listed order;
// the crambin prolines of tests/data/conventions/1crn_prolines.pdb.
TEST(ProlinePucker, SignOfChi1) {
    const std::vector<std::string_view> names = words("N CA CB CG CD");
    const struct {
        Point_3D ring[5];
        Pucker pucker;
    } prolines[] = {
        {{{3.329, 4.795, -4.543}, {2.792, 5.376, -5.797}, {1.358, 5.766, -5.472},
          {1.223, 5.694, -3.993}, {2.421, 4.941, -3.408}}, Pucker::cg_endo},  // PRO 19
        {{{4.971, 12.703, -3.176}, {6.143, 13.513, -2.696}, {5.703, 14.969, -2.920},
          {4.676, 14.893, -3.996}, {3.964, 13.567, -3.811}}, Pucker::cg_exo},  // PRO 22
        {{{17.880, 13.266, 14.426}, {17.924, 13.421, 15.877}, {17.076, 14.658, 16.145},
          {16.098, 14.689, 14.997}, {16.859, 14.150, 13.779}}, Pucker::cg_endo},  // PRO 41
    };
    for (const auto& p : prolines) {
        EXPECT_TRUE(is_proline_ring(names.data(), 5));
        EXPECT_EQ(proline_pucker(p.ring, names.data(), 5), p.pucker);
        const Ring_description d = describe_puckering(p.ring, names.data(), 5, Order_rule::automatic);
        EXPECT_EQ(d.convention.numbering, Numbering::positional);
        EXPECT_EQ(d.convention.pucker, p.pucker);
        EXPECT_TRUE(std::isnan(d.convention.P));
        // Listed from CD backwards: the same atoms, the same pucker.
        const Point_3D backwards[5] = {p.ring[4], p.ring[3], p.ring[2], p.ring[1], p.ring[0]};
        const std::vector<std::string_view> back_names = words("CD CG CB CA N");
        EXPECT_EQ(proline_pucker(backwards, back_names.data(), 5), p.pucker);
    }
    const std::vector<std::string_view> other = words("N CA CB CG CE");
    EXPECT_FALSE(is_proline_ring(other.data(), 5));
    EXPECT_EQ(proline_pucker(prolines[0].ring, other.data(), 5), Pucker::none);
    const std::vector<std::string_view> twice = words("N CA CB CG CG");
    EXPECT_FALSE(is_proline_ring(twice.data(), 5));
}

}  // namespace
