#include "base/value_arena.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/value.h"

namespace {

// A record of tables and long and short strings, made wherever memory currently comes from.
Value makeRecord(int n) {
    Value list = makeTable();
    for (int i = 1; i <= n; ++i)
        list.asTable().append(makeMap({{"id", i}, {"name", std::string(40, 'a' + i % 26)}}));
    return makeMap({{"list", list}, {"title", "a title longer than fourteen"}, {"n", n}});
}

void expectRecord(const Value& v, int n) {
    ASSERT_TRUE(v.isTable());
    EXPECT_EQ(v.getInt("n"), n);
    EXPECT_EQ(v.getString("title"), "a title longer than fourteen");
    ASSERT_EQ(v.get("list").asTable().length(), static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(v.getPath({"list", i, "id"}).toInt(), i);
        EXPECT_EQ(v.getPath({"list", i, "name"}).toString(), std::string(40, 'a' + i % 26));
    }
}

// Blocks of every small size, given back and taken again by size, hold all the bytes asked for
// (the sanitizers see a write past the end).
TEST(ValueArena, EverySmallBlockHoldsItsBytes) {
    for (int round = 0; round < 2; ++round) {
        std::vector<void*> blocks;
        for (size_t bytes = 1; bytes <= 600; ++bytes) {
            void* b = valuemem::allocate(bytes);
            std::memset(b, 0x5a, bytes);
            blocks.push_back(b);
        }
        for (size_t bytes = 600; bytes >= 1; --bytes) {
            void* b = valuemem::allocate(bytes);
            std::memset(b, 0xa5, bytes);
            valuemem::release(b);
        }
        for (void* b : blocks)
            valuemem::release(b);
    }
}

TEST(ValueArena, ValuesOutliveTheArenaAndMixWithOthers) {
    Value fromArena, kept;
    Value outside = makeRecord(3);
    {
        ValueArena arena(1024);
        fromArena = makeRecord(200);  // more than the first chunk holds
        // Values of either kind refer to each other freely.
        fromArena.set("outside", outside);
        kept = fromArena.get("list").get(7);
    }
    expectRecord(fromArena, 200);
    expectRecord(fromArena.get("outside"), 3);
    // Tables of the arena grow after it closed, and their old slots are given back.
    for (int i = 0; i < 100; ++i)
        fromArena.set("extra" + std::to_string(i), std::string(30, 'x'));
    fromArena.get("list").asTable().append(makeRecord(2));
    outside.set("inside", fromArena.get("list"));
    fromArena = Value();
    // A part still held keeps what it needs.
    EXPECT_EQ(kept.getInt("id"), 7);
    EXPECT_EQ(outside.get("inside").asTable().length(), 201u);
    outside = Value();
    kept = Value();
}

TEST(ValueArena, NestedArenasAndAnEmptyOne) {
    Value outer, inner;
    {
        ValueArena a(0);
        outer = makeRecord(5);
        {
            ValueArena b(0);
            inner = makeRecord(6);
        }
        { ValueArena unused(1 << 20); }
        outer.set("inner", inner);
    }
    inner = Value();
    expectRecord(outer, 5);
    expectRecord(outer.get("inner"), 6);
    outer = Value();
    // Later arenas reuse the kept chunks.
    for (int round = 0; round < 3; ++round) {
        ValueArena again(4096);
        Value v = makeRecord(50);
        expectRecord(v, 50);
    }
}

TEST(ValueArena, FilledOnAThreadThatEndsAndReleasedHere) {
    // The design tables are decoded on threads that end before their values go: the join hands
    // the values over. Mapped chunks grow past the first and past the size of large pages.
    for (ArenaChunks chunks : {ArenaChunks::Heap, ArenaChunks::Mapped}) {
        SCOPED_TRACE(chunks == ArenaChunks::Mapped ? "mapped" : "heap");
        Value filled;
        std::thread([&] {
            ValueArena arena(4096, chunks);
            filled = makeRecord(30000);
        }).join();
        expectRecord(filled, 30000);
        filled.get("list").asTable().append(makeRecord(2));
        Value kept = filled.get("list").get(9);
        filled = Value();
        EXPECT_EQ(kept.getInt("id"), 9);
    }
}

// Whether every page of [p, p + bytes) is mapped. It allocates nothing: an allocation could map
// pages into the range just given back and make it read as still mapped.
bool mapped(const void* p, size_t bytes) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = reinterpret_cast<uintptr_t>(p) & ~(page - 1);
    const size_t length = reinterpret_cast<uintptr_t>(p) + bytes - from;
    static unsigned char resident[(size_t{4} << 20) / 4096 + 1];  // ranges of up to 4 MB
    if (length / page + 1 > sizeof resident) ADD_FAILURE() << "a range over 4 MB";
    return mincore(reinterpret_cast<void*>(from), length, resident) == 0 || errno != ENOMEM;
}

// Pages given back serve the next ask they hold, and no ask far smaller; returning free memory
// unmaps them.
TEST(ValueArena, KeptPagesServeTheAsksTheyFitUntilMemoryIsReturned) {
    valuemem::returnFreeMemory();
    size_t smallBytes = 64 << 10, largeBytes = 1 << 20;
    void* small = valuemem::takePages(smallBytes);
    void* large = valuemem::takePages(largeBytes);
    EXPECT_GE(smallBytes, size_t{64} << 10);
    EXPECT_GE(largeBytes, size_t{1} << 20);
    std::memset(small, 1, smallBytes);
    std::memset(large, 2, largeBytes);
    valuemem::givePages(small, smallBytes);
    valuemem::givePages(large, largeBytes);

    size_t more = 300 << 10;  // more than the small pages hold
    void* taken = valuemem::takePages(more);
    EXPECT_EQ(taken, large);
    EXPECT_EQ(more, largeBytes);
    std::memset(taken, 3, more);
    size_t tiny = 100;  // too little for the small pages
    void* fresh = valuemem::takePages(tiny);
    EXPECT_NE(fresh, small);
    size_t same = 64 << 10;
    EXPECT_EQ(valuemem::takePages(same), small);
    EXPECT_EQ(same, smallBytes);

    for (auto [p, bytes] : {std::pair{taken, more}, {fresh, tiny}, {small, same}})
        valuemem::givePages(p, bytes);
    EXPECT_TRUE(mapped(large, largeBytes));
    valuemem::returnFreeMemory();
    for (auto [p, bytes] : {std::pair{large, largeBytes}, {fresh, tiny}, {small, smallBytes}})
        EXPECT_FALSE(mapped(p, bytes));
}

// The chunks of an arena of mapped chunks stay mapped once its values are released, and the
// next such arena takes them again, warm, until free memory is returned.
TEST(ValueArena, MappedChunksAreTakenAgainByTheNextArena) {
    valuemem::returnFreeMemory();
    const Table* first[2];
    for (const Table*& f : first) {
        std::thread([&] {
            Value filled;
            {
                ValueArena arena(1 << 20, ArenaChunks::Mapped);
                filled = makeRecord(10000);
            }
            f = &filled.get("list").asTable();  // the arena's first block
            expectRecord(filled, 10000);
        }).join();
        EXPECT_TRUE(mapped(f, sizeof(Table)));
    }
    EXPECT_EQ(first[1], first[0]);
    valuemem::returnFreeMemory();
    EXPECT_FALSE(mapped(first[0], sizeof(Table)));
}

}  // namespace
