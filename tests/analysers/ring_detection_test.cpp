#include "analysers/ring_detection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "detection_records.h"

namespace {

using detection_support::add_benzene;
using detection_support::carbons;
using detection_support::Detection_record;
using detection_support::detection_atoms;
using detection_support::example_path;
using detection_support::read_detection_records;

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A ring by its atom names in position order, preceded by "A: " for a ring
// of altloc A.
std::string ring_names(const std::vector<Detection_record>& records, const Detected_ring& ring,
                       std::size_t first_record = 0) {
    std::string text;
    if (ring.altloc != ' ') text = std::string(1, ring.altloc) + ": ";
    for (std::size_t k = 0; k < ring.size; ++k) {
        if (k) text += ' ';
        text += trimmed(records[first_record + ring.atoms[k]].name);
    }
    return text;
}

std::vector<Detected_ring> find_rings(const std::vector<Detection_atom>& atoms, std::size_t size) {
    Ring_finder finder;
    std::vector<Detected_ring> rings;
    EXPECT_TRUE(finder.find(atoms.data(), atoms.size(), size, rings));
    return rings;
}

std::vector<std::string> rings_by_name(const std::vector<Detection_record>& records,
                                       std::size_t size) {
    std::vector<std::string> names;
    for (const Detected_ring& ring : find_rings(detection_atoms(records), size))
        names.push_back(ring_names(records, ring));
    return names;
}

// What every ring of a call must satisfy: consecutive atoms bonded,
// numbered from the lowest index towards its lower neighbour, and sorted.
void expect_well_formed(const std::vector<Detection_atom>& atoms,
                        const std::vector<Detected_ring>& rings) {
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const Detected_ring& ring = rings[r];
        std::vector<Detection_atom> listed;
        for (std::size_t k = 0; k < ring.size; ++k) listed.push_back(atoms[ring.atoms[k]]);
        EXPECT_FALSE(first_unbonded_pair(listed.data(), listed.size())) << "ring " << r;
        EXPECT_EQ(*std::min_element(ring.atoms.begin(), ring.atoms.begin() + ring.size),
                  ring.atoms[0]);
        EXPECT_LT(ring.atoms[1], ring.atoms[ring.size - 1]);
        if (r > 0) {
            const Detected_ring& before = rings[r - 1];
            EXPECT_TRUE(std::make_pair(before.atoms, before.altloc) <
                        std::make_pair(ring.atoms, ring.altloc))
                << "rings " << r - 1 << " and " << r << " out of order";
        }
    }
}

// ---- Real structures -------------------------------------------------------

struct File_case {
    const char* file;
    std::vector<std::string> six;
    std::vector<std::string> five;
};

// The rings a chemist names in each structure, in the documented order.
const std::vector<File_case>& real_cases() {
    static const std::vector<File_case> cases = {
        // Pyranose of N-acetylglucosamine.
        {"7ddo_NAG_A902.pdb", {"C1 C2 C3 C4 C5 O5"}, {}},
        // Indole: benzene and pyrrole sharing CD2-CE2.
        {"1tii_TRP_D47.pdb", {"CD2 CE2 CZ2 CH2 CZ3 CE3"}, {"CG CD1 NE1 CE2 CD2"}},
        {"1a8o_PRO_A207.pdb", {}, {"N CA CB CG CD"}},
        // Imidazole, with every hydrogen in the file.
        {"2n0n_HIS_A1.pdb", {}, {"CG ND1 CE1 NE2 CD2"}},
        {"2n0n_PHE_A6.pdb", {"CG CD1 CE1 CZ CE2 CD2"}, {}},
        // Two phenyl rings and two indanes (benzene fused to a five-ring).
        {"1d4i_BEG.pdb",
         {"C01 C02 C03 C04 C05 C06", "C07 C08 C09 C10 C11 C12", "C29 C30 C36 C33 C32 C31",
          "C39 C40 C46 C43 C42 C41"},
         {"C28 C29 C30 C37 C34", "C38 C39 C40 C47 C44"}},
        // Tetrahydropyridine, the dihydropyridine fused to it, a fluorophenyl
        // and the pyrazole fused to the dihydropyridine.
        {"4uzh_JVE.pdb",
         {"C8 N9 C10 C11 C13 C12", "C12 C13 C14 C24 C23 N26", "C16 C17 C19 C22 C21 C18"},
         {"C23 C24 C27 N28 N25"}},
        // A steroid nucleus: three six-rings and a five-ring, fused.
        {"7cfn_FX0_R401.pdb",
         {"C10 C03 C01 C02 C04 C09", "C11 C06 C05 C03 C01 C08", "C19 C20 C15 C06 C05 C14"},
         {"C12 C13 C07 C04 C02"}},
        // Tetrahydrofuran, benzyl and aniline rings; the element columns hold
        // other text, so the elements come from the names.
        {"1hpv_478_200.pdb", {"C8 C9 C11 C13 C12 C10", "C17 C18 C19 C20 C21 C22"},
         {"C1 C4 C2 C25 O6"}},
        // Ribose and cytosine.
        {"rna_C_R15.pdb", {"N1 C2 N3 C4 C5 C6"}, {"C1* C2* C3* C4* O4*"}},
    };
    return cases;
}

TEST(Ring_detection, FindsTheRingsOfRealStructuresAndNoOthers) {
    for (const File_case& c : real_cases()) {
        const auto records = read_detection_records(example_path(c.file));
        ASSERT_FALSE(records.empty()) << c.file;
        EXPECT_EQ(rings_by_name(records, 6), c.six) << c.file;
        EXPECT_EQ(rings_by_name(records, 5), c.five) << c.file;
        const auto atoms = detection_atoms(records);
        expect_well_formed(atoms, find_rings(atoms, 6));
        expect_well_formed(atoms, find_rings(atoms, 5));
    }
}

// The distance rule gives the bonds the CONECT records of these files list
// (between non-hydrogen atoms).
TEST(Ring_detection, BondsAgreeWithConectRecords) {
    for (const char* file : {"4uzh_JVE.pdb", "4i23_1C9.pdb", "small02.pdb",
                             "docked_2c6e_SKE_pH74_netcharge1.pdb"}) {
        const auto records = read_detection_records(example_path(file));
        const auto atoms = detection_atoms(records);
        std::set<std::pair<int, int>> listed;
        std::ifstream in(example_path(file));
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, 6, "CONECT") != 0) continue;
            std::istringstream fields(line.substr(6));
            int from = 0, to = 0;
            fields >> from;
            while (fields >> to) listed.insert({std::min(from, to), std::max(from, to)});
        }
        ASSERT_FALSE(listed.empty()) << file;
        std::size_t heavy_bonds = 0;
        for (std::size_t i = 0; i < atoms.size(); ++i) {
            for (std::size_t j = i + 1; j < atoms.size(); ++j) {
                if (!bonding_radius(atoms[i]) || !bonding_radius(atoms[j])) continue;
                const int a = std::min(records[i].serial, records[j].serial);
                const int b = std::max(records[i].serial, records[j].serial);
                const bool in_list = listed.count({a, b}) > 0;
                heavy_bonds += in_list;
                EXPECT_EQ(bonded(atoms[i], atoms[j]), in_list)
                    << file << ": " << records[i].name << " - " << records[j].name;
            }
        }
        EXPECT_GT(heavy_bonds, 15u) << file;
    }
}

struct Name_line {
    std::string residue;
    std::vector<std::string> names;
};

std::vector<Name_line> read_name_list(const std::string& file) {
    std::vector<Name_line> lines;
    std::ifstream in(std::string(RINGCONF_SOURCE_DIR) + "/examples/" + file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Name_line entry;
        if (!(words >> entry.residue)) continue;
        for (std::string name; words >> name;) entry.names.push_back(name);
        lines.push_back(entry);
    }
    return lines;
}

// Every ring of the example name lists is found, residue by residue, in the
// example files of its residue and atom names, with the same numbering.
TEST(Ring_detection, FindsEveryRingOfTheExampleNameLists) {
    const char* const files[] = {"1a8o_PRO_A207.pdb", "1d4i_BEG.pdb",  "1hpv_478_200.pdb",
                                 "1hpv_PRO_A81.pdb",  "1tii_PRO_D84.pdb", "1tii_TRP_D47.pdb",
                                 "1tii_TYR_D26.pdb",  "2c6e_PHE_19.pdb", "2n0n_HIS_A1.pdb",
                                 "2n0n_M1.pdb",       "2n0n_PH8_A11.pdb", "2xhe_PRO_A65.pdb",
                                 "4i23_1C9.pdb",      "4uzh_JVE.pdb",    "5dpv_PRO_A138.pdb",
                                 "7cfn_FX0_R401.pdb", "7ddo_NAG_A902.pdb", "7ddo_PHE_A72.pdb",
                                 "BEG_test.pdb",      "docked_2c6e_SKE_pH74_netcharge1.pdb",
                                 "rna_C_R15.pdb",     "small02.pdb"};
    const std::pair<const char*, std::size_t> lists[] = {
        {"names_benzene.txt", 6}, {"names_cyclohexane.txt", 6}, {"names_cyclopentane.txt", 5}};
    Ring_finder finder;
    for (const auto& list : lists) {
        const auto lines = read_name_list(list.first);
        ASSERT_FALSE(lines.empty()) << list.first;
        for (const Name_line& line : lines) {
            std::string wanted;
            for (const std::string& name : line.names) wanted += (wanted.empty() ? "" : " ") + name;
            std::size_t residues = 0, found = 0;
            for (const char* file : files) {
                const auto records = read_detection_records(example_path(file));
                const auto atoms = detection_atoms(records);
                for (const auto& run : detection_support::residue_runs(records)) {
                    if (trimmed(records[run.first].residue.substr(0, 3)) != line.residue) continue;
                    // A line serves the residues that hold all its names (BEG
                    // has two namings).
                    std::size_t named = 0;
                    for (const std::string& name : line.names)
                        for (std::size_t i = run.first; i < run.first + run.second; ++i)
                            named += trimmed(records[i].name) == name;
                    if (named < line.names.size()) continue;
                    ++residues;
                    std::vector<Detected_ring> rings;
                    ASSERT_TRUE(
                        finder.find(atoms.data() + run.first, run.second, list.second, rings));
                    bool has = false;
                    for (const Detected_ring& ring : rings)
                        has = has || ring_names(records, ring, run.first) == wanted;
                    found += has;
                    EXPECT_TRUE(has) << file << ": " << wanted;
                }
            }
            EXPECT_GT(residues, 0u) << list.first << ": " << line.residue;
            EXPECT_EQ(found, residues) << list.first << ": " << wanted;
        }
    }
}

// A residue-less file: every atom of a small protein in one call (cell grid)
// gives the rings of its residues searched one by one (pairwise).
TEST(Ring_detection, WholeFileInOneResidueGivesTheRingsOfItsResidues) {
    const auto records = read_detection_records(example_path("2n0n_M1.pdb"));
    const auto atoms = detection_atoms(records);
    Ring_finder finder;
    for (std::size_t size : {5u, 6u}) {
        std::vector<Detected_ring> per_residue;
        for (const auto& run : detection_support::residue_runs(records)) {
            const std::size_t first_new = per_residue.size();
            ASSERT_TRUE(finder.find(atoms.data() + run.first, run.second, size, per_residue));
            for (std::size_t r = first_new; r < per_residue.size(); ++r)
                for (std::size_t k = 0; k < size; ++k)
                    per_residue[r].atoms[k] += static_cast<std::uint32_t>(run.first);
        }
        std::vector<Detected_ring> whole;
        ASSERT_TRUE(finder.find(atoms.data(), atoms.size(), size, whole));
        EXPECT_FALSE(whole.empty());
        EXPECT_EQ(whole, per_residue) << "size " << size;
    }
}

// ---- Hydrogens and element sources -----------------------------------------

TEST(Ring_detection, HydrogensAndMissingElementColumnsChangeNothing) {
    const auto all = read_detection_records(example_path("2n0n_HIS_A1.pdb"));
    std::vector<Detection_record> heavy, no_elements;
    for (const Detection_record& r : all) {
        if (trimmed(r.element) != "H") heavy.push_back(r);
        no_elements.push_back(r);
        no_elements.back().element.clear();
    }
    ASSERT_LT(heavy.size(), all.size());
    const std::vector<std::string> imidazole = {"CG ND1 CE1 NE2 CD2"};
    EXPECT_EQ(rings_by_name(all, 5), imidazole);
    EXPECT_EQ(rings_by_name(heavy, 5), imidazole);
    EXPECT_EQ(rings_by_name(no_elements, 5), imidazole);
    EXPECT_TRUE(rings_by_name(all, 6).empty());
}

// Five atoms on a pentagon of 1.45 A sides: a ring unless one of them forms
// no bonds.
TEST(Ring_detection, AtomsThatFormNoBondsCloseNoRing) {
    struct Case {
        const char* element;
        const char* name;
        bool ring;
    };
    const Case cases[] = {
        {"C", " C3 ", true},    {"", " C3 ", true},    {"H", " C3 ", false},
        {"D", " D3 ", false},   {"", " H3 ", false},   {"", "HG21", false},
        {"", " X3 ", false},    {"", "    ", false},   {"", "", false},
        {"XX", " *  ", false},
    };
    const double r = 1.45 / (2.0 * std::sin(M_PI / 5.0));
    for (const Case& c : cases) {
        std::vector<Detection_atom> atoms;
        for (int k = 0; k < 5; ++k) {
            const Point_3D at(r * std::cos(2 * M_PI * k / 5), r * std::sin(2 * M_PI * k / 5), 0.0);
            atoms.push_back(k == 2 ? Detection_atom{c.name, true, c.element, ' ', at}
                                   : Detection_atom{" C  ", true, "C", ' ', at});
        }
        EXPECT_EQ(find_rings(atoms, 5).size(), c.ring ? 1u : 0u)
            << "element \"" << c.element << "\" name \"" << c.name << "\"";
    }
}

// ---- Alternate conformers --------------------------------------------------

TEST(Ring_detection, OneResultPerAltlocLetterForRingsWithAltlocAtoms) {
    const auto records = read_detection_records(example_path("7ddo_HIS_A228_altlocs.pdb"));
    EXPECT_EQ(rings_by_name(records, 5),
              (std::vector<std::string>{"A: CG ND1 CE1 NE2 CD2", "B: CG ND1 CE1 NE2 CD2"}));
    // Each result holds the atoms of its own letter.
    for (const Detected_ring& ring : find_rings(detection_atoms(records), 5))
        for (std::size_t k = 0; k < ring.size; ++k)
            EXPECT_EQ(records[ring.atoms[k]].altloc, ring.altloc);
}

TEST(Ring_detection, RingSplitAcrossConformersByOneAtom) {
    auto records = read_detection_records(example_path("7ddo_NAG_A902.pdb"));
    ASSERT_EQ(trimmed(records[2].name), "C3");
    Detection_record second = records[2];
    records[2].altloc = 'A';
    second.altloc = 'B';
    second.position.x += 0.3;
    records.insert(records.begin() + 3, second);
    const auto rings = find_rings(detection_atoms(records), 6);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(ring_names(records, rings[0]), "A: C1 C2 C3 C4 C5 O5");
    EXPECT_EQ(ring_names(records, rings[1]), "B: C1 C2 C3 C4 C5 O5");
    EXPECT_EQ(rings[0].atoms[2], 2u);
    EXPECT_EQ(rings[1].atoms[2], 3u);
}

TEST(Ring_detection, RingOfBlankAtomsIsReportedOnceWhateverTheConformers) {
    auto records = read_detection_records(example_path("1tii_TRP_D47.pdb"));
    ASSERT_EQ(trimmed(records[4].name), "CB");
    // CB in three conformers, the backbone carbonyl in one of them.
    for (char letter : {'C', 'B'}) {
        Detection_record copy = records[4];
        copy.altloc = letter;
        copy.position.z += letter == 'B' ? 0.2 : -0.2;
        records.insert(records.begin() + 5, copy);
    }
    records[4].altloc = 'A';
    records[3].altloc = 'B';
    EXPECT_EQ(rings_by_name(records, 6), (std::vector<std::string>{"CD2 CE2 CZ2 CH2 CZ3 CE3"}));
    EXPECT_EQ(rings_by_name(records, 5), (std::vector<std::string>{"CG CD1 NE1 CE2 CD2"}));
}

// The rings of each conformer searched alone (its atoms with the letters
// taken off), reported as documented: a ring with an atom of letter L for L,
// a ring of blank atoms once.
std::vector<Detected_ring> rings_conformer_by_conformer(const std::vector<Detection_atom>& atoms,
                                                        std::size_t size) {
    std::set<char> letters;
    for (const Detection_atom& a : atoms)
        if (a.altloc != ' ') letters.insert(a.altloc);
    std::vector<Detected_ring> rings;
    bool first = true;
    for (char letter : letters) {
        std::vector<Detection_atom> alone;
        std::vector<std::uint32_t> index;
        for (std::uint32_t i = 0; i < atoms.size(); ++i) {
            if (atoms[i].altloc != ' ' && atoms[i].altloc != letter) continue;
            alone.push_back(atoms[i]);
            alone.back().altloc = ' ';
            index.push_back(i);
        }
        for (Detected_ring ring : find_rings(alone, size)) {
            bool lettered = false;
            for (std::size_t k = 0; k < size; ++k) {
                ring.atoms[k] = index[ring.atoms[k]];
                lettered = lettered || atoms[ring.atoms[k]].altloc != ' ';
            }
            if (lettered) ring.altloc = letter;
            if (lettered || first) rings.push_back(ring);
        }
        first = false;
    }
    std::sort(rings.begin(), rings.end(), [](const Detected_ring& a, const Detected_ring& b) {
        return std::make_pair(a.atoms, a.altloc) < std::make_pair(b.atoms, b.altloc);
    });
    return rings;
}

// Benzenes in turn blank, of letter A, of letter B, and split (one atom in A
// and B): one bond graph for every conformer (residues of up to 64 atoms),
// conformers searched one by one (larger residues), and conformers through
// the cell grid (more than 64 atoms each).
TEST(Ring_detection, ConformersOfEverySize) {
    for (int benzenes : {4, 16, 40}) {
        const std::vector<Point_3D> points = detection_support::benzene_lattice(benzenes);
        std::vector<Detection_atom> atoms;
        for (int n = 0; n < benzenes; ++n) {
            for (int k = 0; k < 6; ++k) {
                Detection_atom atom{" C  ", true, "C", ' ', points[6 * n + k]};
                if (n % 4 == 1) atom.altloc = 'A';
                if (n % 4 == 2) atom.altloc = 'B';
                if (n % 4 == 3 && k == 2) {
                    atom.altloc = 'B';
                    atoms.push_back(atom);
                    atom.altloc = 'A';
                    atom.position.z += 0.2;
                }
                atoms.push_back(atom);
            }
        }
        const auto rings = find_rings(atoms, 6);
        EXPECT_EQ(rings.size(), static_cast<std::size_t>(benzenes / 4 * 5)) << benzenes;
        EXPECT_EQ(rings, rings_conformer_by_conformer(atoms, 6)) << benzenes;
        expect_well_formed(atoms, rings);
    }
}

// ---- Built systems ---------------------------------------------------------

// Hexagons of 1.40 A sides around the given centres (in units of the
// distance between neighbouring centres, sqrt(3) * 1.40), shared corners
// once. Returns the points and, per hexagon, the indices of its corners.
std::pair<std::vector<Point_3D>, std::vector<std::set<std::uint32_t>>> hexagons(
    const std::vector<std::pair<double, double>>& centres) {
    const double side = 1.40;
    const double step = std::sqrt(3.0) * side;
    std::vector<Point_3D> points;
    std::vector<std::set<std::uint32_t>> rings;
    for (const auto& c : centres) {
        std::set<std::uint32_t> ring;
        for (int k = 0; k < 6; ++k) {
            const double angle = M_PI / 6.0 + k * M_PI / 3.0;
            const Point_3D p(c.first * step + side * std::cos(angle),
                             c.second * step + side * std::sin(angle), 0.0);
            std::uint32_t index = 0;
            while (index < points.size() && Point_3D::distance_from(points[index], p) > 0.01)
                ++index;
            if (index == points.size()) points.push_back(p);
            ring.insert(index);
        }
        rings.push_back(ring);
    }
    return {points, rings};
}

TEST(Ring_detection, FusedSixRingSystemsGiveEachRing) {
    const double h = std::sqrt(3.0) / 2.0;
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> centres;
    };
    const Case cases[] = {
        {"anthracene", {{0, 0}, {1, 0}, {2, 0}}},
        {"phenanthrene", {{0, 0}, {1, 0}, {1.5, h}}},
        {"phenalene", {{0, 0}, {1, 0}, {0.5, h}}},
        {"pyrene", {{0, 0}, {1, 0}, {0.5, h}, {1.5, h}}},
    };
    for (const Case& c : cases) {
        auto built = hexagons(c.centres);
        // The file order is scrambled so that numbering has work to do.
        std::vector<std::uint32_t> order(built.first.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = (i * 5 + 3) % order.size();
        ASSERT_EQ(std::set<std::uint32_t>(order.begin(), order.end()).size(), order.size());
        std::vector<Point_3D> placed(order.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) placed[order[i]] = built.first[i];
        std::set<std::set<std::uint32_t>> expected;
        for (const auto& ring : built.second) {
            std::set<std::uint32_t> moved;
            for (std::uint32_t i : ring) moved.insert(order[i]);
            expected.insert(moved);
        }

        const auto atoms = carbons(placed);
        const auto rings = find_rings(atoms, 6);
        std::set<std::set<std::uint32_t>> found;
        for (const Detected_ring& ring : rings)
            found.insert(std::set<std::uint32_t>(ring.atoms.begin(), ring.atoms.begin() + 6));
        EXPECT_EQ(rings.size(), c.centres.size()) << c.name;
        EXPECT_EQ(found, expected) << c.name;
        expect_well_formed(atoms, rings);
        EXPECT_TRUE(find_rings(atoms, 5).empty()) << c.name;
    }
}

// Bicyclo[3.1.0]hexane: a five-ring and a three-ring sharing a bond, whose
// six-atom perimeter has that bond as a chord. In every file order of its
// atoms (so that the chord meets the search at every place) the perimeter is
// no six-ring.
TEST(Ring_detection, CycleWithAChordIsNoRing) {
    const double side = 1.5;
    const double r = side / (2.0 * std::sin(M_PI / 5.0));
    std::vector<Point_3D> skeleton;
    for (int k = 0; k < 5; ++k) {
        const double a = M_PI / 2.0 + 2.0 * M_PI * k / 5.0;
        skeleton.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
    }
    // The apex of the three-ring over the bond of atoms 0 and 1, folded up.
    const double mx = (skeleton[0].x + skeleton[1].x) / 2.0;
    const double my = (skeleton[0].y + skeleton[1].y) / 2.0;
    const double out = std::hypot(mx, my);
    const double h = side * std::sqrt(3.0) / 2.0;
    skeleton.emplace_back(mx + mx / out * h * 0.5, my + my / out * h * 0.5,
                          h * std::sqrt(0.75));

    std::vector<std::uint32_t> order = {0, 1, 2, 3, 4, 5};
    do {
        std::vector<Point_3D> placed(6);
        for (std::size_t i = 0; i < 6; ++i) placed[order[i]] = skeleton[i];
        const auto atoms = carbons(placed);
        const auto five = find_rings(atoms, 5);
        const auto three = find_rings(atoms, 3);
        ASSERT_TRUE(find_rings(atoms, 6).empty());
        ASSERT_EQ(five.size(), 1u);
        ASSERT_EQ(three.size(), 1u);
        const std::set<std::uint32_t> five_atoms(five[0].atoms.begin(), five[0].atoms.begin() + 5);
        EXPECT_EQ(five_atoms, (std::set<std::uint32_t>{order[0], order[1], order[2], order[3],
                                                       order[4]}));
        expect_well_formed(atoms, five);
    } while (std::next_permutation(order.begin(), order.end()));
}

// A regular dodecahedron of C-C bonds: twelve pentagonal faces, nothing else.
TEST(Ring_detection, CageGivesEveryFace) {
    const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
    const double scale = 1.54 / (2.0 / phi);  // edge 2/phi -> 1.54 A
    std::vector<Point_3D> points;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            for (int sz : {-1, 1}) points.emplace_back(sx * scale, sy * scale, sz * scale);
    for (int a : {-1, 1}) {
        for (int b : {-1, 1}) {
            points.emplace_back(0.0, a * scale / phi, b * scale * phi);
            points.emplace_back(a * scale / phi, b * scale * phi, 0.0);
            points.emplace_back(a * scale * phi, 0.0, b * scale / phi);
        }
    }
    const auto atoms = carbons(points);
    const auto faces = find_rings(atoms, 5);
    EXPECT_EQ(faces.size(), 12u);
    expect_well_formed(atoms, faces);
    // Each edge borders two faces.
    std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (const Detected_ring& f : faces)
        for (std::size_t k = 0; k < 5; ++k)
            edges.insert(std::minmax(f.atoms[k], f.atoms[(k + 1) % 5]));
    EXPECT_EQ(edges.size(), 30u);
    EXPECT_TRUE(find_rings(atoms, 6).empty());
}

TEST(Ring_detection, MacrocycleGivesNoSmallRing) {
    const double r = 1.52 / (2.0 * std::sin(M_PI / 12.0));
    std::vector<Point_3D> points;
    for (int k = 0; k < 12; ++k)
        points.emplace_back(r * std::cos(2 * M_PI * k / 12), r * std::sin(2 * M_PI * k / 12),
                            k % 2 ? 0.4 : -0.4);
    const auto atoms = carbons(points);
    for (std::size_t size = 3; size <= 6; ++size)
        EXPECT_TRUE(find_rings(atoms, size).empty()) << size;
}

// 834 benzenes, 5,004 atoms, on a jittered lattice 6 A apart: the cell grid
// finds each ring once, with its own atoms.
// Both sizes in one call: the rings of the two calls of one size, in the
// order of their common positions, the five-ring first where they agree;
// the large-residue path (the grid) too.
// Lone rings (a core of separate cycles, read off without a search): a
// hexagon and a pentagon apart, with a tail atom on the hexagon, in many
// file orders, with one or both sizes asked: each ring once, numbered from
// its lowest index towards its lower neighbour; a cycle of another size
// gives nothing.
TEST(Ring_detection, LoneRingsInEveryFileOrder) {
    std::vector<Point_3D> skeleton;
    for (int k = 0; k < 6; ++k)
        skeleton.emplace_back(1.39 * std::cos(M_PI * k / 3), 1.39 * std::sin(M_PI * k / 3), 0.0);
    const double r5 = 1.5 / (2.0 * std::sin(M_PI / 5.0));
    for (int k = 0; k < 5; ++k)
        skeleton.emplace_back(10.0 + r5 * std::cos(2 * M_PI * k / 5), r5 * std::sin(2 * M_PI * k / 5),
                              0.0);
    skeleton.emplace_back(2.9, 0.0, 0.0);  // bonded to atom 0 only
    const std::size_t n = skeleton.size();
    Ring_finder finder;
    for (std::uint32_t shift = 0; shift < 4 * n; ++shift) {
        // A different scramble of the file order each round.
        std::vector<std::uint32_t> order(n);
        for (std::uint32_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>((i * 5 + shift) % n);
        if (shift >= n) std::reverse(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shift % n));
        std::vector<Point_3D> placed(n);
        for (std::size_t i = 0; i < n; ++i) placed[order[i]] = skeleton[i];
        const auto atoms = carbons(placed);
        std::set<std::uint32_t> hexagon, pentagon;
        for (std::uint32_t i = 0; i < 6; ++i) hexagon.insert(order[i]);
        for (std::uint32_t i = 6; i < 11; ++i) pentagon.insert(order[i]);
        for (const unsigned sizes : {ring_size_bit(6), ring_size_bit(5) | ring_size_bit(6),
                                     ring_size_bit(4)}) {
            std::vector<Detected_ring> rings;
            ASSERT_TRUE(finder.find_sizes(atoms.data(), atoms.size(), sizes, rings));
            std::set<std::set<std::uint32_t>> found, expected;
            for (const Detected_ring& ring : rings)
                found.insert(std::set<std::uint32_t>(ring.atoms.begin(), ring.atoms.begin() + ring.size));
            if (sizes & ring_size_bit(6)) expected.insert(hexagon);
            if (sizes & ring_size_bit(5)) expected.insert(pentagon);
            EXPECT_EQ(found, expected) << shift << " " << sizes;
            EXPECT_EQ(rings.size(), expected.size()) << shift << " " << sizes;
            expect_well_formed(atoms, rings);
        }
    }
}

TEST(Ring_detection, SeveralSizesInOneSearch) {
    const unsigned both = ring_size_bit(5) | ring_size_bit(6);
    const auto merged = [](const std::vector<Detection_atom>& atoms) {
        std::vector<Detected_ring> rings = find_rings(atoms, 5);
        const std::vector<Detected_ring> six = find_rings(atoms, 6);
        rings.insert(rings.end(), six.begin(), six.end());
        std::sort(rings.begin(), rings.end(), [](const Detected_ring& a, const Detected_ring& b) {
            for (std::size_t k = 0; k < std::min(a.size, b.size); ++k)
                if (a.atoms[k] != b.atoms[k]) return a.atoms[k] < b.atoms[k];
            return a.size != b.size ? a.size < b.size : a.altloc < b.altloc;
        });
        return rings;
    };
    Ring_finder finder;
    // The atoms' names are views of their records, which must outlive them
    // (moving a vector of records keeps their storage).
    std::vector<std::vector<Detection_record>> records;
    std::vector<std::vector<Detection_atom>> residues;
    for (const File_case& c : real_cases()) {
        records.push_back(read_detection_records(example_path(c.file)));
        residues.push_back(detection_atoms(records.back()));
    }
    std::vector<Point_3D> lattice = detection_support::benzene_lattice(20);
    residues.push_back(carbons(lattice));
    for (const auto& atoms : residues) {
        std::vector<Detected_ring> rings;
        ASSERT_TRUE(finder.find_sizes(atoms.data(), atoms.size(), both, rings));
        EXPECT_EQ(rings, merged(atoms));
    }
    std::vector<Detected_ring> rings;
    for (const unsigned bad : {0u, ring_size_bit(2), ring_size_bit(7), ring_size_bit(6) | 1u})
        EXPECT_FALSE(finder.find_sizes(residues[0].data(), residues[0].size(), bad, rings));
    EXPECT_TRUE(rings.empty());
}

TEST(Ring_detection, LargeResidueOfManyBenzenes) {
    const std::vector<Point_3D> points = detection_support::benzene_lattice(834);
    ASSERT_EQ(points.size(), 5004u);
    const auto atoms = carbons(points);
    const auto rings = find_rings(atoms, 6);
    ASSERT_EQ(rings.size(), 834u);
    for (std::uint32_t n = 0; n < rings.size(); ++n) {
        EXPECT_EQ(rings[n].atoms[0], 6 * n);
        EXPECT_EQ(*std::max_element(rings[n].atoms.begin(), rings[n].atoms.end()), 6 * n + 5);
    }
    expect_well_formed(atoms, rings);
    EXPECT_TRUE(find_rings(atoms, 5).empty());
}

// Coordinates far beyond the cell range, and a position that is not a number:
// the grid still pairs the near atoms and nothing breaks.
TEST(Ring_detection, ExtremeAndInvalidCoordinates) {
    // 57 atoms that can bond (all pairs) and 117 (the cell grid).
    for (int spacers : {40, 100}) {
        std::vector<Point_3D> points;
        add_benzene(points, Point_3D(-1e9, 0.0, 0.0), 0.0);
        add_benzene(points, Point_3D(1e9, 1e9, -1e9), 0.3);
        for (int k = 0; k < spacers; ++k) points.emplace_back(k * 5.0, 0.0, 0.0);
        points.emplace_back(std::nan(""), 0.0, 0.0);
        points.emplace_back(std::numeric_limits<double>::infinity(), 0.0, 0.0);
        add_benzene(points, Point_3D(3.0, 3.0, 3.0), 0.0);
        points[points.size() - 1].y = std::nan("");
        const auto rings = find_rings(carbons(points), 6);
        ASSERT_EQ(rings.size(), 2u) << spacers;
        EXPECT_EQ(rings[0].atoms[0], 0u);
        EXPECT_EQ(rings[1].atoms[0], 6u);
    }
}

TEST(Ring_detection, SmallAndInvalidCalls) {
    Ring_finder finder;
    std::vector<Detected_ring> rings(1, Detected_ring{'Z', 6, {}});
    const std::vector<Detection_atom> one = carbons({Point_3D(0, 0, 0)});
    EXPECT_TRUE(finder.find(one.data(), 1, 6, rings));
    EXPECT_TRUE(finder.find(nullptr, 0, 5, rings));
    std::vector<Point_3D> benzene;
    add_benzene(benzene, Point_3D(), 0.0);
    const auto six = carbons(benzene);
    for (std::size_t size : {0u, 2u, 7u}) EXPECT_FALSE(finder.find(six.data(), 6, size, rings));
    EXPECT_EQ(rings.size(), 1u);  // earlier contents kept, nothing added
    EXPECT_TRUE(finder.find(six.data(), 6, 6, rings));
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].altloc, 'Z');
    EXPECT_EQ(rings[1].size, 6u);
}

// ---- Checking a ring given by names ----------------------------------------

TEST(Ring_detection, FirstUnbondedPairOfAListedRing) {
    const auto records = read_detection_records(example_path("7ddo_NAG_A902.pdb"));
    const auto atoms = detection_atoms(records);
    auto listed = [&](const std::vector<const char*>& names) {
        std::vector<Detection_atom> ring;
        for (const char* name : names)
            for (std::size_t i = 0; i < records.size(); ++i)
                if (trimmed(records[i].name) == name) ring.push_back(atoms[i]);
        EXPECT_EQ(ring.size(), names.size());
        return ring;
    };

    const auto right = listed({"C1", "C2", "C3", "C4", "C5", "O5"});
    EXPECT_FALSE(first_unbonded_pair(right.data(), right.size()));
    const auto backwards = listed({"O5", "C5", "C4", "C3", "C2", "C1"});
    EXPECT_FALSE(first_unbonded_pair(backwards.data(), backwards.size()));

    // C6 in place of O5: C5-C6 is a bond, C6 back to C1 is not.
    const auto wrong = listed({"C1", "C2", "C3", "C4", "C5", "C6"});
    const auto pair = first_unbonded_pair(wrong.data(), wrong.size());
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first, 5u);
    EXPECT_EQ(pair->second, 0u);
    EXPECT_NEAR(pair->distance, 3.7, 0.1);

    // Two atoms swapped: the first broken pair is reported.
    const auto swapped = listed({"C1", "C3", "C2", "C4", "C5", "O5"});
    const auto early = first_unbonded_pair(swapped.data(), swapped.size());
    ASSERT_TRUE(early);
    EXPECT_EQ(early->first, 0u);
    EXPECT_EQ(early->second, 1u);

    EXPECT_FALSE(first_unbonded_pair(nullptr, 0));
    const auto single = first_unbonded_pair(right.data(), 1);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->second, 0u);
    EXPECT_EQ(single->distance, 0.0);
}

// The bond limit is inclusive, and atoms closer than 0.4 A are not bonded.
TEST(Ring_detection, BondLimits) {
    auto pair_at = [](double d) {
        return std::make_pair(Detection_atom{" C  ", true, "C", ' ', Point_3D(0, 0, 0)},
                              Detection_atom{" N  ", true, "N", ' ', Point_3D(d, 0, 0)});
    };
    const double limit = 0.76 + 0.71 + 0.45;
    struct Case {
        double distance;
        bool bonded;
    };
    const Case cases[] = {{0.3, false},  {0.4, false},   {0.41, true},
                          {1.47, true},  {limit, true},  {std::nextafter(limit, 9.0), false},
                          {2.5, false}};
    for (const Case& c : cases) {
        const auto p = pair_at(c.distance);
        EXPECT_EQ(bonded(p.first, p.second), c.bonded) << c.distance;
    }
}


// The ring search decides each bond as `bonded` does, also for distances
// within rounding of a limit: a three-ring of two clear bonds and one pair at
// such a distance, in many directions, is found exactly when that pair is
// bonded. The triangle sits among far atoms in every place of the order, so
// that the pair meets the search at each position of its pairwise loop, and
// among enough of them for the cell grid.
TEST(Ring_detection, RingSearchBondsAsTheBondRule) {
    const double c_n = 0.76 + 0.71 + 0.45;
    const double c_s = 0.76 + 1.05 + 0.45;
    std::vector<double> distances;
    for (double limit : {c_n, c_s, 0.4}) {
        for (double offset : {0.0, 1e-6, -1e-6, 2e-6, -2e-6}) {
            double d = limit + offset;
            for (int k = 0; k < 3; ++k) d = std::nextafter(d, 0.0);
            for (int k = 0; k < 7; ++k, d = std::nextafter(d, 9.0)) distances.push_back(d);
        }
    }
    const Point_3D origin(123.456, -7.891, 0.0137);  // differences that round
    std::size_t bonded_pairs = 0, pairs = 0;
    for (const char* element : {"N", "S"}) {
        for (double d : distances) {
            for (int turn = 0; turn < 4; ++turn) {
                // a-b along (cos t, sin t, 0.3), c 1.3 A from both, off that line.
                const double t = 0.5 + turn * M_PI / 2.0;
                const double norm = std::sqrt(1.09);
                const double ux = std::cos(t) / norm, uy = std::sin(t) / norm, uz = 0.3 / norm;
                const Detection_atom a{" C  ", true, "C", ' ', origin};
                const Detection_atom b{
                    " X  ", true, element, ' ',
                    Point_3D(origin.x + d * ux, origin.y + d * uy, origin.z + d * uz)};
                const double half = d / 2.0;
                const double out = std::sqrt(1.3 * 1.3 - half * half);
                const double vx = -std::sin(t), vy = std::cos(t);
                const Detection_atom c{" C  ", true, "C", ' ',
                                       Point_3D(origin.x + half * ux + out * vx,
                                                origin.y + half * uy + out * vy,
                                                origin.z + half * uz)};
                ASSERT_TRUE(bonded(a, c) && bonded(b, c)) << d;
                const bool expected = bonded(a, b);
                bonded_pairs += expected ? 1 : 0;
                ++pairs;
                const std::size_t spacer_counts[] = {0, 1, 2, 3, 70};
                for (std::size_t spacers : spacer_counts) {
                    if (spacers == 70 && turn != 0) continue;
                    for (std::size_t place = 0; place <= spacers; ++place) {
                        std::vector<Detection_atom> atoms;
                        for (std::size_t k = 0; k < spacers; ++k) {
                            if (k == place) atoms.insert(atoms.end(), {a, c, b});
                            atoms.push_back(Detection_atom{
                                " C  ", true, "C", ' ', Point_3D(k * 10.0 - 400.0, 50.0, 0.0)});
                        }
                        if (place == spacers) atoms.insert(atoms.end(), {b, a, c});
                        EXPECT_EQ(find_rings(atoms, 3).size(), expected ? 1u : 0u)
                            << element << " " << d << " turn " << turn << " spacers " << spacers
                            << " at " << place;
                    }
                }
            }
        }
    }
    // Both outcomes occur near the limits.
    EXPECT_GT(bonded_pairs, pairs / 3);
    EXPECT_LT(bonded_pairs, pairs * 2 / 3);
}

}  // namespace
