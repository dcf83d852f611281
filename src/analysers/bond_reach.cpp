#include "analysers/bond_reach.h"

#include <immintrin.h>

#include "readers/byte_masks.h"

namespace bond_reach {

void scalar_rows(const Vertices& v, std::size_t count, std::uint64_t* rows) {
    for (std::size_t a = 0; a < count; ++a) {
        std::uint64_t bits = 0;
        for (std::size_t b = a + 1; b < count; ++b) {
            const double dx = v.x[b] - v.x[a];
            const double dy = v.y[b] - v.y[a];
            const double dz = v.z[b] - v.z[a];
            const double squared = dx * dx + dy * dy + dz * dz;
            const double wide = v.reach[b] + v.reach[a];
            bits |= std::uint64_t{!(squared > wide * wide)} << b;
        }
        rows[a] = bits;
    }
}

__attribute__((target("avx2"))) void avx2_rows(const Vertices& v, std::size_t count,
                                               std::uint64_t* rows) {
    // Blocks of four vertices from a multiple of four, so that the last
    // ends at vertex most - 1 at most; the bits of the vertices up to a
    // and from count on are left out.
    const std::uint64_t present =
        count >= most ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    for (std::size_t a = 0; a < count; ++a) {
        const __m256d xa = _mm256_set1_pd(v.x[a]);
        const __m256d ya = _mm256_set1_pd(v.y[a]);
        const __m256d za = _mm256_set1_pd(v.z[a]);
        const __m256d ra = _mm256_set1_pd(v.reach[a]);
        std::uint64_t bits = 0;
        for (std::size_t b = (a + 1) & ~std::size_t{3}; b < count; b += 4) {
            const __m256d dx = _mm256_sub_pd(_mm256_loadu_pd(v.x + b), xa);
            const __m256d dy = _mm256_sub_pd(_mm256_loadu_pd(v.y + b), ya);
            const __m256d dz = _mm256_sub_pd(_mm256_loadu_pd(v.z + b), za);
            const __m256d squared =
                _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)),
                              _mm256_mul_pd(dz, dz));
            const __m256d wide = _mm256_add_pd(_mm256_loadu_pd(v.reach + b), ra);
            // Not above (true for NaN), as the portable !(squared > ...).
            const __m256d within =
                _mm256_cmp_pd(squared, _mm256_mul_pd(wide, wide), _CMP_NGT_UQ);
            bits |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_pd(within))} << b;
        }
        const std::uint64_t later = a + 1 >= most ? 0 : ~std::uint64_t{0} << (a + 1);
        rows[a] = bits & later & present;
    }
}

void rows_within_reach(const Vertices& v, std::size_t count, std::uint64_t* rows) {
    if (byte_masks::chosen_body() == byte_masks::Body::avx2) {
        avx2_rows(v, count, rows);
    } else {
        scalar_rows(v, count, rows);
    }
}

}  // namespace bond_reach
