/*
 * Pins down a list whose elements are addressed by integer handles rather than positions. The
 * tests build short lists, edit them by handle or at either end, and read them back in traversal
 * order through contents(). The last one edits lists while a range-for runs over them.
 */
#include "utils/containers/clist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string contents(const CList& l) {
    std::string out;
    for (auto [h, v] : l)
        out += v.describe();
    return out;
}

TEST(CList, NoticeQueue) {
    CList q;
    for (const char* s : {"n1", "n2", "n3", "n4", "n5", "n6"})
        q.push_back(s);
    while (q.size() > 5)
        q.pop_front();
    EXPECT_EQ(q.size(), 5u);
    EXPECT_EQ(q.front(), Value("n2"));
    EXPECT_EQ(q.back(), Value("n6"));
    EXPECT_FALSE(q.find("n1"));
}

TEST(CList, HandlesAndEnds) {
    CList l;
    l.push_back("b");
    l.push_front("a");
    l.push_back("c");
    std::vector<CList::Handle> handles;
    for (auto [h, v] : l)
        handles.push_back(h);
    // Handles follow the order of insertion, not the place: b came first and has 1, a has 2, c has
    // 3.
    EXPECT_EQ(handles, (std::vector<CList::Handle>{2, 1, 3}));
    EXPECT_EQ(l.index(2), Value("a"));
    EXPECT_TRUE(l.index(9).isNil());

    // Pushing false or nil adds nothing, so the size stays 3.
    l.push_back(false);
    l.push_back(Value());
    l.push_front(false);
    EXPECT_EQ(l.size(), 3u);

    EXPECT_TRUE(l.insert(3, "x"));  // before "c"
    EXPECT_FALSE(l.insert(99, "y"));
    EXPECT_EQ(contents(l), "abxc");
    EXPECT_EQ(l.erase(1), Value("b"));
    EXPECT_TRUE(l.erase(1).isNil());
    EXPECT_EQ(contents(l), "axc");
    EXPECT_EQ(l.pop_back(), Value("c"));
    EXPECT_EQ(l.pop_front(), Value("a"));
    EXPECT_EQ(l.pop_front(), Value("x"));
    EXPECT_TRUE(l.empty());
    EXPECT_TRUE(l.pop_back().isNil());
    EXPECT_TRUE(l.front().isNil());

    l.push_back("again");
    l.clear();
    l.push_back("first");
    // clear() restarts the numbering, so the next element gets handle 1 again.
    EXPECT_EQ(l.find("first"), CList::Handle{1});
}

TEST(CList, ChangesDuringTraversal) {
    CList l;
    for (const char* s : {"a", "b", "c"})
        l.push_back(s);
    std::string seen;
    for (auto [h, v] : l) {
        seen += v.describe();
        // v is read after its node is gone. d joins during b and is reached after c; e joins once
        // d is erased, so it stays unvisited.
        l.erase(h);  // the node just yielded
        if (v == Value("b")) l.push_back("d");
        if (v == Value("d")) l.push_back("e");  // appended while at the last node
    }
    EXPECT_EQ(seen, "abcd");
    EXPECT_EQ(contents(l), "e");

    // Removing the node the traversal would reach next ends it instead of reading a dead node.
    CList m;
    for (const char* s : {"a", "b", "c"})
        m.push_back(s);
    std::string visited;
    for (auto [h, v] : m) {
        visited += v.describe();
        // c is not visited either, though it stays in the list.
        if (h == 1) m.erase(2);
    }
    EXPECT_EQ(visited, "a");
}

}  // namespace
