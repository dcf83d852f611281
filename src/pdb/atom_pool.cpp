#include "pdb/atom_pool.h"

#include <cstddef>
#include <new>

#include "pdb/atom.h"

namespace {

constexpr std::size_t alignment = alignof(std::max_align_t);

constexpr std::size_t round_up(std::size_t n) { return (n + alignment - 1) / alignment * alignment; }

}  // namespace

Atom_pool::Atom_pool(std::size_t block_size)
    : size(round_up(block_size < sizeof(Free_block) ? sizeof(Free_block) : block_size)),
      free_list(nullptr),
      chunk_list(nullptr),
      cursor(nullptr),
      limit(nullptr),
      chunks(0) {}

Atom_pool::~Atom_pool() {
    while (chunk_list != nullptr) {
        Chunk* next = chunk_list->next;
        ::operator delete(static_cast<void*>(chunk_list));
        chunk_list = next;
    }
}

void* Atom_pool::allocate() {
    if (free_list != nullptr) {
        Free_block* block = free_list;
        free_list = block->next;
        return block;
    }
    if (cursor == limit) {
        // The chunk header takes one alignment unit, the blocks follow it.
        const std::size_t header = round_up(sizeof(Chunk));
        char* memory = static_cast<char*>(::operator new(header + blocks_per_chunk * size));
        Chunk* chunk = reinterpret_cast<Chunk*>(memory);
        chunk->next = chunk_list;
        chunk_list = chunk;
        ++chunks;
        cursor = memory + header;
        limit = cursor + blocks_per_chunk * size;
    }
    void* block = cursor;
    cursor += size;
    return block;
}

void Atom_pool::deallocate(void* block) noexcept {
    if (block == nullptr) return;
    Free_block* freed = static_cast<Free_block*>(block);
    freed->next = free_list;
    free_list = freed;
}

Atom_pool& Atom_pool::for_atoms() {
    // Kept until the process ends: atoms may be destroyed by static
    // destructors, after the thread's own objects are gone.
    thread_local Atom_pool* pool = new Atom_pool(sizeof(Atom));
    return *pool;
}
