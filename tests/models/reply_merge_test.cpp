// A large success reply as the server link reads it, merged into the model: its text is given
// back before the merge is done, and the records the model keeps are the reply's own tables. A
// binary of its own: it watches the heap's releases through the replaced operator delete.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "model_fixture.h"
#include "net/reply_text.h"

namespace {

const void* gWatched = nullptr;  // the block whose release is noted
bool gWatchedReleased = false;

}  // namespace

void* operator new(size_t bytes) {
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    if (p && p == gWatched) gWatchedReleased = true;
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}

namespace {

using ReplyMerge = test::GameModelFixture;

TEST_F(ReplyMerge, ALargeReplysTextIsGoneBeforeTheMergeEndsAndItsRecordsAreKept) {
    // Large enough to be given back page by page as it is read.
    const std::string notice(size_t{17} << 20, 'n');
    std::string text =
        R"({"code":0,"a":1,"data":{"notice":")" + notice +
        R"(","autoStore":{"1":{"1001":"3","1002":4},"2":{"7":[7,2,1,1,1,0,[3,3,3,1],)"
        R"({"1":9}]},"3":{"20":{"1":5,"2":6}}}}})";
    gWatched = text.data();
    gWatchedReleased = false;
    // What the merge sees before its end: "itemRefresh" goes out after the records are merged.
    bool releasedInTheMerge = false;
    message::regMessage("itemRefresh", this, [&](ReplyMerge&, std::string_view, Args) {
        releasedInTheMerge = gWatchedReleased;
    });
    Result<Value> reply = replytext::decodeServerText(std::move(text));
    ASSERT_TRUE(reply) << reply.error().message;
    EXPECT_TRUE(gWatchedReleased);
    Value data = reply->get("data");
    // Addresses only: a reference held here would make the merge copy.
    auto address = [&](std::initializer_list<Value> path) { return data.getPath(path).tablePtr(); };
    const Table* items = address({"autoStore", 1});
    const Table* record = address({"autoStore", 3, 20});
    const Table* skills = address({"autoStore", 2, 7, 7});
    ASSERT_TRUE(items && record && skills);
    model().syncFromServer(data);
    message::unRegTargetMessages(this);
    gWatched = nullptr;
    EXPECT_TRUE(releasedInTheMerge);
    EXPECT_EQ(model().items().getItems().tablePtr(), items);
    EXPECT_EQ(model().modules().get(20).tablePtr(), record);
    Ref<Card> hero = model().cards().getCard(7);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->getKVAttr("skills").tablePtr(), skills);
    // Read with its numbers, as a success is.
    EXPECT_EQ(model().items().getOneItemById(1001), 3);
    EXPECT_EQ(data.get("notice").asString().size(), notice.size());
}

}  // namespace
