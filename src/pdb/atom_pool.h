#ifndef RINGCONF_PDB_ATOM_POOL_H
#define RINGCONF_PDB_ATOM_POOL_H

#include <cstddef>

// Storage for many blocks of one size, taken and given back one at a time,
// as the atoms of a file are: tens of thousands created while it is read,
// all destroyed when it has been processed, then as many again for the next
// file. Blocks come from chunks that are kept for the life of the pool; a
// block given back is the next one handed out, so the next file's atoms
// reuse the memory of the last one's and the peak stays that of the largest
// file.
//
// Not synchronised: a pool is used by one thread. Atom's allocation uses one
// pool per thread (for_atoms); a block may be given back on another thread
// than the one that took it, it then joins that thread's pool.
class Atom_pool {
public:
    // Blocks of at least block_size bytes, aligned for any object type.
    explicit Atom_pool(std::size_t block_size);
    // Frees every chunk; blocks still taken become invalid.
    ~Atom_pool();
    Atom_pool(const Atom_pool&) = delete;
    Atom_pool& operator=(const Atom_pool&) = delete;

    // A block of block_size() bytes; throws std::bad_alloc when no memory
    // is left.
    void* allocate() {
        ++in_use;
        if (free_list != nullptr) {
            Free_block* block = free_list;
            free_list = block->next;
            return block;
        }
        if (cursor != limit) {
            void* block = cursor;
            cursor += size;
            return block;
        }
        return allocate_from_new_chunk();
    }
    // Gives back a block taken from this pool (or from another pool of the
    // same block size that outlives it); nullptr is ignored.
    void deallocate(void* block) noexcept {
        if (block == nullptr) return;
        --in_use;
        Free_block* freed = static_cast<Free_block*>(block);
        freed->next = free_list;
        free_list = freed;
    }

    std::size_t block_size() const { return size; }
    // Blocks that one chunk holds.
    std::size_t blocks_per_chunk() const { return per_chunk; }
    // Chunks taken from the system so far.
    std::size_t chunk_count() const { return chunks; }
    // Blocks taken from this pool and not given back to it.
    std::size_t blocks_in_use() const { return in_use; }

    // The pool behind Atom's allocation on the calling thread; created on
    // first use and kept until the process ends.
    static Atom_pool& for_atoms() {
        Atom_pool* pool = thread_pool;
        return pool != nullptr ? *pool : create_for_thread();
    }

private:
    void* allocate_from_new_chunk();
    static Atom_pool& create_for_thread();
    // Kept until the process ends: atoms may be destroyed by static
    // destructors, after the thread's own objects are gone.
    static thread_local Atom_pool* thread_pool;

    struct Free_block {
        Free_block* next;
    };
    struct Chunk {
        Chunk* next;
    };

    std::size_t size;
    std::size_t per_chunk;
    Free_block* free_list;
    Chunk* chunk_list;
    char* cursor;  // next never-used block of the newest chunk
    char* limit;   // end of the newest chunk
    std::size_t chunks;
    std::size_t in_use;
};

#endif
