// The ring atoms' names of a result: all positions at once give what each
// position alone gives.

#include "model/ring_result.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

TEST(RingAtomNames, AllAtOnceAreEachPositionsName) {
    const char* const cases[] = {"", "C1", "C1 C2 C3 C4 C5 C6", "C1 C2 C3", "C1  C3", " C2",
                                 "C1 C2 C3 C4 C5 C6 C7", "C1 "};
    for (const char* names : cases) {
        Ring_result ring;
        ring.atom_names = names;
        std::array<std::string_view, max_ring_size> all;
        ring_atom_names(ring, all.data(), all.size());
        for (std::size_t p = 0; p < all.size(); ++p)
            EXPECT_EQ(all[p], ring_atom_name(ring, p)) << '"' << names << "\" position " << p;
    }
}
