#include "model/packed_name.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace {

// pack_few reads a name as two overlapping words or as three bytes: for
// every size it must give pack_name's word, whatever the bytes (high bytes
// and zeros included), and store_packed must write the name's bytes back.
TEST(PackedNameTest, FewBytesPackAsPackName) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t size = 0; size <= 8; ++size) {
        for (int trial = 0; trial < 200; ++trial) {
            std::string name(size, '\0');
            for (char& c : name) c = static_cast<char>(byte(random));
            if (trial == 0) name.assign(size, '\xff');
            const std::uint64_t packed = pack_few(name.data(), size);
            ASSERT_EQ(packed, pack_name(name)) << "size " << size;
            std::array<char, 8> stored{};
            stored.fill('x');
            store_packed(stored.data(), packed);
            EXPECT_EQ(std::string(stored.data(), size), name);
            for (std::size_t k = size; k < stored.size(); ++k) EXPECT_EQ(stored[k], '\0');
        }
    }
}

}  // namespace
