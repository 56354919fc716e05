#include "base/value_arena.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include <sanitizer/asan_interface.h>

namespace valuemem::detail {

// A chunk of an arena; its header sits at its start.
struct Chunk {
    Chunk* next;
    size_t size;  // bytes, header included
    bool mapped;  // mapped by the arena itself, else from malloc
    bool kept;    // of an arena of mapped chunks: kept for the next when given back
};

struct Arena {
    char* cur = nullptr;
    char* end = nullptr;
    size_t live = 0;  // blocks taken and not yet released
    bool open = true;
    bool mapped = false;  // every chunk mapped (ArenaChunks::Mapped)
    size_t nextChunk = 0;
    Chunk* chunks = nullptr;
};

}  // namespace valuemem::detail

namespace valuemem {

namespace {

using detail::Arena;
using detail::Chunk;

constexpr size_t kOwnerBytes = 8;
// The owner word of a block from malloc: odd, so it never reads as an arena. Small blocks carry
// their size class (malloc chunks of class * 16 bytes, holding class * 16 - 8 bytes with the
// owner word), others class 0.
constexpr uintptr_t kMallocTag = 1;
constexpr size_t kClassBytes = 16;
// The size word malloc keeps in front of each chunk it hands out.
constexpr size_t kMallocWord = sizeof(size_t);
constexpr size_t kClasses = 32;
// Small blocks given back while no arena is open are kept for the next of their size, up to this
// many bytes in all: tables and their slots come and go in bursts as replies are merged and
// released, and malloc keeps only a few of each size at hand.
constexpr size_t kKeptBytes = size_t{1} << 20;
constexpr size_t kMinChunk = size_t{64} << 10;
constexpr size_t kMaxChunk = size_t{256} << 20;
// Chunks from this size on are mapped and unmapped by the arena, so that a large reply's memory
// leaves the process with it; smaller ones come from malloc, which hands their warm pages to the
// next arena.
constexpr size_t kMappedChunk = size_t{32} << 20;
// An arena of mapped chunks (ArenaChunks::Mapped) takes large pages from this size: below it, a
// large page each would be zeroed for a chunk that is mostly left unused.
constexpr size_t kMappedLargePages = size_t{2} << 20;

// Free heap memory up to this much stays with malloc when memory is given back.
constexpr size_t kKeptFreeHeap = size_t{4} << 20;

thread_local Arena* tOpen = nullptr;

struct FreeBlock {
    FreeBlock* next;
};

#if defined(__SANITIZE_ADDRESS__)
#define GAME_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_ASAN 1
#endif
#endif
#ifdef GAME_ASAN
// Nothing is kept under AddressSanitizer, so that it still sees every use after a release.
constexpr bool kKeepFreed = false;
#else
constexpr bool kKeepFreed = true;
#endif

// The kept small blocks of this thread, by size class; freed when the thread ends.
thread_local bool tKeptGone = false;
struct Kept {
    FreeBlock* lists[kClasses + 1] = {};
    size_t bytes = 0;
    ~Kept() {
        for (FreeBlock*& list : lists) {
            while (list) {
                FreeBlock* b = list;
                list = b->next;
                std::free(reinterpret_cast<char*>(b) - kOwnerBytes);
            }
        }
        tKeptGone = true;
    }
};
thread_local Kept tKept;

size_t pageRound(size_t bytes) {
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Mapped pages given back by the arenas of mapped chunks and by takePages' callers, kept for the
// next that asks, up to kKeptPages in all: a reload of the design tables takes again what the
// last load's store gave back, without faulting in and zeroing fresh pages, and nothing is
// unmapped (which stops every running thread) when a store goes. returnFreeMemory unmaps them.
constexpr size_t kKeptPages = size_t{16} << 20;
// Kept pages serve an ask of at least this fraction of their size.
constexpr size_t kKeptFit = 4;

struct KeptPages {
    KeptPages* next;
    size_t size;
};

std::mutex gKeptPagesLock;
KeptPages* gKeptPages = nullptr;
size_t gKeptPagesBytes = 0;

// Mapped pages of at least `bytes` (page-rounded): the fewest kept ones that do, else fresh ones,
// backed by large pages from `largeFrom` on.
void* mapPages(size_t& bytes, size_t largeFrom) {
    bytes = pageRound(bytes);
    {
        std::lock_guard lock(gKeptPagesLock);
        KeptPages** best = nullptr;
        for (KeptPages** k = &gKeptPages; *k; k = &(*k)->next) {
            if ((*k)->size >= bytes && (*k)->size / kKeptFit <= bytes &&
                (!best || (*k)->size < (*best)->size))
                best = k;
        }
        if (best) {
            KeptPages* k = *best;
            *best = k->next;
            gKeptPagesBytes -= k->size;
            bytes = k->size;
            ASAN_UNPOISON_MEMORY_REGION(k, bytes);
            return k;
        }
    }
    void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    // A no-op where the system has no large pages.
    if (bytes >= largeFrom) madvise(m, bytes, MADV_HUGEPAGE);
    return m;
}

void unmapPages(void* pages, size_t bytes, bool keep) noexcept {
    if (keep) {
        std::lock_guard lock(gKeptPagesLock);
        if (gKeptPagesBytes + bytes <= kKeptPages) {
            auto* k = static_cast<KeptPages*>(pages);
            k->next = gKeptPages;
            k->size = bytes;
            gKeptPages = k;
            gKeptPagesBytes += bytes;
            // AddressSanitizer reports a use of kept pages as a use after release.
            ASAN_POISON_MEMORY_REGION(k + 1, bytes - sizeof(KeptPages));
            return;
        }
    }
    munmap(pages, bytes);
}

void unmapKeptPages() noexcept {
    KeptPages* list;
    {
        std::lock_guard lock(gKeptPagesLock);
        list = gKeptPages;
        gKeptPages = nullptr;
        gKeptPagesBytes = 0;
    }
    while (list) {
        KeptPages* k = list;
        list = k->next;
        // No poison is left where later mappings may land.
        ASAN_UNPOISON_MEMORY_REGION(k, k->size);
        munmap(k, k->size);
    }
}

Chunk* takeChunk(size_t bytes, bool mapped) {
    Chunk* c;
    if (bytes < kMappedChunk && !mapped) {
        c = static_cast<Chunk*>(std::malloc(bytes));
        if (!c) throw std::bad_alloc();
        c->mapped = false;
        c->kept = false;
    } else {
        // Large pages: a chunk this size is filled from its start, and faulting it in by small
        // pages took a large part of a design-store load.
        c = static_cast<Chunk*>(mapPages(bytes, mapped ? kMappedLargePages : kMappedChunk));
        c->mapped = true;
        // A large reply's chunks leave the process with it.
        c->kept = mapped;
    }
    c->size = bytes;
    return c;
}

void giveChunk(Chunk* c) {
    if (c->mapped) {
        unmapPages(c, c->size, c->kept);
    } else {
        std::free(c);
    }
}

void destroy(Arena* a) noexcept {
    size_t bytes = 0;
    while (a->chunks) {
        Chunk* c = a->chunks;
        a->chunks = c->next;
        bytes += c->size;
        giveChunk(c);
    }
    delete a;
    // The smaller chunks of a large arena went back to malloc, which keeps them.
    if (bytes >= kMappedChunk) returnFreeMemory();
}

void grow(Arena* a, size_t need) {
    Chunk* c = takeChunk(std::max(need + sizeof(Chunk), a->nextChunk), a->mapped);
    a->nextChunk = std::min(kMaxChunk, std::max(a->nextChunk, c->size) * 2);
    c->next = a->chunks;
    a->chunks = c;
    a->cur = reinterpret_cast<char*>(c) + sizeof(Chunk);
    a->end = reinterpret_cast<char*>(c) + c->size;
}

}  // namespace

void* takePages(size_t& bytes) {
    return mapPages(bytes, SIZE_MAX);
}

void* growPages(void* pages, size_t size, size_t& bytes) noexcept {
    bytes = pageRound(bytes);
    void* m = mremap(pages, size, bytes, MREMAP_MAYMOVE);
    return m == MAP_FAILED ? nullptr : m;
}

void givePages(void* pages, size_t bytes) noexcept {
    unmapPages(pages, bytes, true);
}

void returnFreeMemory() noexcept {
    unmapKeptPages();
    // Below this, the pages are left for the next reply: giving them back and faulting them in
    // again costs more than they weigh.
    if (mallinfo2().fordblks >= kKeptFreeHeap) malloc_trim(0);
}

bool arenaOpen() noexcept {
    return tOpen != nullptr;
}

bool shareable(const void* block) noexcept {
    const uintptr_t tag =
        *reinterpret_cast<const uintptr_t*>(static_cast<const char*>(block) - kOwnerBytes);
    return (tag & kMallocTag) != 0 || reinterpret_cast<Arena*>(tag) == tOpen;
}

void* allocate(size_t bytes) {
    if (Arena* a = tOpen) {
        const size_t need = (bytes + kOwnerBytes + 7) & ~size_t{7};
        if (static_cast<size_t>(a->end - a->cur) < need) grow(a, need);
        char* p = a->cur;
        a->cur += need;
        *reinterpret_cast<Arena**>(p) = a;
        ++a->live;
        return p + kOwnerBytes;
    }
    const size_t total = bytes + kOwnerBytes;
    // Classes by the size of malloc's chunk, which adds its own size word: a block of a class is
    // the most the chunk holds, so that the owner word and the rounding share one 16-byte step.
    const size_t cls = (total + kMallocWord + kClassBytes - 1) / kClassBytes;
    if (cls <= kClasses) {
        if (FreeBlock* b = tKept.lists[cls]) {
            tKept.lists[cls] = b->next;
            tKept.bytes -= cls * kClassBytes;
            return b;
        }
        void* m = std::malloc(cls * kClassBytes - kMallocWord);
        if (!m) throw std::bad_alloc();
        *static_cast<uintptr_t*>(m) = kMallocTag | (cls << 1);
        return static_cast<char*>(m) + kOwnerBytes;
    }
    void* m = std::malloc(total);
    if (!m) throw std::bad_alloc();
    *static_cast<uintptr_t*>(m) = kMallocTag;
    return static_cast<char*>(m) + kOwnerBytes;
}

void release(void* block) noexcept {
    if (!block) return;
    char* p = static_cast<char*>(block) - kOwnerBytes;
    const uintptr_t tag = *reinterpret_cast<uintptr_t*>(p);
    if (tag & kMallocTag) {
        const size_t cls = tag >> 1;
        const size_t bytes = cls * kClassBytes;
        if (kKeepFreed && cls != 0 && !tKeptGone && tKept.bytes + bytes <= kKeptBytes) {
            auto* b = static_cast<FreeBlock*>(block);
            b->next = tKept.lists[cls];
            tKept.lists[cls] = b;
            tKept.bytes += bytes;
            return;
        }
        std::free(p);
        return;
    }
    Arena* owner = reinterpret_cast<Arena*>(tag);
    if (--owner->live == 0 && !owner->open) destroy(owner);
}

}  // namespace valuemem

ValueArena::ValueArena(size_t expectedBytes, ArenaChunks chunks)
    : arena_(new valuemem::detail::Arena), outer_(valuemem::tOpen) {
    arena_->mapped = chunks == ArenaChunks::Mapped;
    arena_->nextChunk = std::clamp(expectedBytes, valuemem::kMinChunk, valuemem::kMaxChunk);
    valuemem::tOpen = arena_;
}

ValueArena::~ValueArena() {
    valuemem::tOpen = outer_;
    arena_->open = false;
    if (arena_->live == 0) valuemem::destroy(arena_);
}
