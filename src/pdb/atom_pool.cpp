#include "pdb/atom_pool.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "pdb/atom.h"

namespace {

// Blocks are 32-byte aligned in chunks that start on a cache line, so a
// block's first 32 bytes never straddle two lines: Atom keeps there the name
// that the passes over a file's atoms read from each.
constexpr std::size_t cache_line = 64;
constexpr std::size_t alignment = 32;
static_assert(alignment >= alignof(std::max_align_t) && cache_line % alignment == 0,
              "blocks must stay aligned for any object");

constexpr std::size_t round_up(std::size_t n, std::size_t unit = alignment) {
    return (n + unit - 1) / unit * unit;
}

// Chunks are one huge page each: a large file's atoms then cost a few
// page faults instead of thousands (where the system grants huge pages on
// request; elsewhere the advice is ignored).
constexpr std::size_t huge_page = std::size_t{2} << 20;
constexpr std::size_t chunk_header = round_up(sizeof(void*), cache_line);

// Whole huge pages, room for the header and at least one block.
std::size_t chunk_bytes_for(std::size_t block_size) {
    const std::size_t needed = chunk_header + block_size;
    return (needed + huge_page - 1) / huge_page * huge_page;
}

void* new_chunk(std::size_t bytes) {
    void* memory = std::aligned_alloc(huge_page, bytes);
    if (memory == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return memory;
}

}  // namespace

Atom_pool::Atom_pool(std::size_t block_size)
    : size(round_up(block_size < sizeof(Free_block) ? sizeof(Free_block) : block_size)),
      per_chunk((chunk_bytes_for(size) - chunk_header) / size),
      free_list(nullptr),
      chunk_list(nullptr),
      cursor(nullptr),
      limit(nullptr),
      chunks(0),
      in_use(0) {}

Atom_pool::~Atom_pool() {
    while (chunk_list != nullptr) {
        Chunk* next = chunk_list->next;
        std::free(chunk_list);
        chunk_list = next;
    }
}

void* Atom_pool::allocate_from_new_chunk() {
    // The chunk header takes one cache line, the blocks follow it.
    char* memory = static_cast<char*>(new_chunk(chunk_bytes_for(size)));
    Chunk* chunk = reinterpret_cast<Chunk*>(memory);
    chunk->next = chunk_list;
    chunk_list = chunk;
    ++chunks;
    cursor = memory + chunk_header;
    limit = cursor + per_chunk * size;
    void* block = cursor;
    cursor += size;
    return block;
}

thread_local Atom_pool* Atom_pool::thread_pool = nullptr;

Atom_pool& Atom_pool::create_for_thread() {
    thread_pool = new Atom_pool(sizeof(Atom));
    return *thread_pool;
}
