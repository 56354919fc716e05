#pragma once
// The memory of the parts of Values: tables, their slots and long strings.
//
// Model: every block carries an owner word in front of it. While no arena is open on the
// thread, a block comes from malloc (owner: its size) and goes back with free; a bounded number
// of small ones are kept for the next block of their size. While a ValueArena is open, blocks are
// carved one after the other from the arena's chunks (owner: the arena), and freeing one only
// counts it. When the arena has been closed and its last block freed, its chunks go back at once:
// a decoded reply costs a few chunk releases instead of a free per part. Large chunks are mapped
// and unmapped directly, so that a large reply's memory leaves the process with it, and backed by
// large pages where the system has them.
// NOTE: a block that outlives the others keeps its whole arena, so arenas suit values whose
// parts live and die together, such as a large reply.
// One thread at a time: an arena is open only on the thread that opened it, and its count is not
// atomic (like the counts of the values it holds). Its blocks may be released on another thread
// once the thread that filled it has been joined.

#include <cstddef>
#include <new>

namespace valuemem {

namespace detail {
struct Arena;
}

// A block of at least `bytes`, aligned for any Value part (8 bytes).
void* allocate(size_t bytes);
void release(void* block) noexcept;

// Mapped pages for a buffer that the next of its kind takes again: of at least `bytes`, which is
// set to their size. They come from those given back when some fit, and go back there up to a
// bound, as do the chunks of arenas of mapped chunks (ArenaChunks::Mapped); any thread may take
// and give them.
void* takePages(size_t& bytes);
// The pages, of `size`, grown to at least `bytes` (set to their size), moved where they must be;
// null, with the pages left as they were, when they cannot grow.
void* growPages(void* pages, size_t size, size_t& bytes) noexcept;
void givePages(void* pages, size_t bytes) noexcept;

// Gives the kept mapped pages back to the system, and the free pages of the heap when they are
// many: malloc keeps what a large value or data model freed (most of it below blocks still in
// use) until it is asked.
void returnFreeMemory() noexcept;

// Whether an arena is open on this thread.
bool arenaOpen() noexcept;
// Whether a part that holds on to the block keeps no other memory alive than what it is made in
// now: the block comes from malloc, or from the arena open on this thread.
bool shareable(const void* block) noexcept;

// A standard allocator over allocate/release, for the containers inside a table.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() noexcept = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T) / 2) throw std::bad_array_new_length();
        return static_cast<T*>(valuemem::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t) noexcept { valuemem::release(p); }
    friend bool operator==(const Allocator&, const Allocator&) noexcept { return true; }
};

}  // namespace valuemem

// Where an arena's chunks come from: below the large size, from malloc, which hands their warm
// pages to the next arena; or all mapped, for an arena filled on a thread that ends before its
// values go, whose heap would keep the chunks once they are freed. Mapped chunks go back among
// the kept pages (takePages), so the next such arena takes them warm.
enum class ArenaChunks { Heap, Mapped };

// Opens an arena on this thread for the Value parts made until it closes (at its end);
// `expectedBytes` sizes its first chunk. Arenas nest: the innermost takes.
class ValueArena {
public:
    explicit ValueArena(size_t expectedBytes, ArenaChunks chunks = ArenaChunks::Heap);
    ~ValueArena();
    ValueArena(const ValueArena&) = delete;
    ValueArena& operator=(const ValueArena&) = delete;

private:
    valuemem::detail::Arena* arena_;
    valuemem::detail::Arena* outer_;
};
