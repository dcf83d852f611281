#include "pdb/atom_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "pdb/atom.h"

TEST(AtomPool, BlocksAreDistinctAlignedAndUsableAcrossChunks) {
    Atom_pool pool(40);
    EXPECT_GE(pool.block_size(), 40u);
    const std::size_t count = pool.blocks_per_chunk() + 5;  // spills into a second chunk
    std::vector<void*> blocks;
    std::set<void*> distinct;
    for (std::size_t i = 0; i < count; ++i) {
        void* block = pool.allocate();
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        std::memset(block, static_cast<int>(i & 0xff), pool.block_size());
        blocks.push_back(block);
        distinct.insert(block);
    }
    EXPECT_EQ(distinct.size(), count);
    EXPECT_EQ(pool.chunk_count(), 2u);
    // No block overlaps the next one written: each still holds its own bytes.
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* bytes = static_cast<const unsigned char*>(blocks[i]);
        ASSERT_EQ(bytes[0], i & 0xff);
        ASSERT_EQ(bytes[pool.block_size() - 1], i & 0xff);
    }
}

TEST(AtomPool, FileAfterFileReusesTheSameMemory) {
    Atom_pool pool(sizeof(Atom));
    std::vector<void*> file(3 * pool.blocks_per_chunk());
    for (int round = 0; round < 5; ++round) {
        for (void*& block : file) block = pool.allocate();
        for (void* block : file) pool.deallocate(block);
        EXPECT_EQ(pool.chunk_count(), 3u) << "round " << round;
    }
    // The block given back last is the next one handed out.
    void* a = pool.allocate();
    pool.deallocate(a);
    EXPECT_EQ(pool.allocate(), a);
    pool.deallocate(nullptr);  // ignored
}

TEST(AtomPool, BlocksLargerThanAChunkStillFit) {
    Atom_pool pool(3u << 20);
    EXPECT_GE(pool.blocks_per_chunk(), 1u);
    void* a = pool.allocate();
    void* b = pool.allocate();
    std::memset(a, 1, pool.block_size());
    std::memset(b, 2, pool.block_size());
    EXPECT_EQ(static_cast<unsigned char*>(a)[pool.block_size() - 1], 1);
}

TEST(AtomPool, AtomsComeFromThePoolAndStartFresh) {
    Atom* first = new Atom();
    first->read_entry(std::string(
        "HETATM 6415  C1  NAG A 902      95.723 103.020  69.355  1.00 60.56           C  "));
    ASSERT_EQ(first->atom_name, " C1 ");
    delete first;

    Atom* second = new Atom();
    EXPECT_EQ(second, first);  // the storage just given back
    EXPECT_EQ(second->atom_name, "    ");
    EXPECT_EQ(second->residue_name, "   ");
    EXPECT_EQ(second->record_type, 0);
    EXPECT_FALSE(second->has_coordinates());
    EXPECT_EQ(second->coordinates.x, 0.0);

    Atom* copy = new Atom(*second);  // ring atoms are copies made with new
    EXPECT_NE(copy, second);
    delete copy;
    delete second;
}
