#ifndef RINGCONF_ANALYSERS_BOND_REACH_H
#define RINGCONF_ANALYSERS_BOND_REACH_H

#include <cstddef>
#include <cstdint>

// The first look of a small conformer's bond search (ring_detection.cpp):
// which pairs of vertices lie within reach of each other, every pair at
// once. The one place of the analysers with vector instructions: a
// portable body and one with the 32-byte registers of processors that
// have them (AVX2), which give the same bits; the search uses the body of
// the readers' byte-scan choice for the process (readers/byte_masks.h:
// RINGCONF_SCAN=avx2, or the processor's fastest), so only speed depends
// on the processor.
namespace bond_reach {

// The most vertices of a conformer.
constexpr std::size_t most = 64;

// A conformer's vertices, one array per coordinate and one of reaches
// (each vertex's share of the longest distance a bond may have). Each
// array holds `most` values: those past the conformer's vertices may be
// read (their bits are left out), so they must be there, whatever they
// are.
struct Vertices {
    const double* x;
    const double* y;
    const double* z;
    const double* reach;
};

// For every vertex a of the first `count` (at most `most`), rows[a] holds
// as bits the later vertices b within reach of it: with dx = x[b] - x[a]
// (and so dy, dz) and wide = reach[b] + reach[a], those whose squared
// distance dx * dx + dy * dy + dz * dz, added in that order, is not above
// wide * wide.
void scalar_rows(const Vertices& v, std::size_t count, std::uint64_t* rows);
// The same with AVX2; runs only where byte_masks::runs_here(Body::avx2).
void avx2_rows(const Vertices& v, std::size_t count, std::uint64_t* rows);

// With the body chosen for the process.
void rows_within_reach(const Vertices& v, std::size_t count, std::uint64_t* rows);

}  // namespace bond_reach

#endif
