// The unlock rewards: which rows are listed and in which order, the claim and its refusal, the
// refresh when a screen above closes (with the scroll kept), the go button and the close message.

#include "views/common/function_open_reward.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/json.h"
#include "config/tsv.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Status = functionOpenRwardsPanel::Status;

constexpr std::string_view kView = "common.function_open_reward";

// Features of the shipped table: 27 opens at level 40 (the fixture's player is 30), 181 and 191 at
// once; 42 is made absent from this build.
class FunctionOpenReward : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        Value features = tsv::common("function_on").deepCopy();
        features.get(Value(int64_t{42})).set("isOpen", 0);
        tsv::store().get("common").set("function_on", features);
    }
    static void rows(const char* json) {
        auto decoded = jsonDecode(json);
        ASSERT_TRUE(decoded) << json;
        tsv::store().get("common").set("function_on_reward", *decoded);
    }
    functionOpenRwardsPanel& open() {
        if (!ui_->getUIRoot()) ui_->switchUI("test.plain");
        Ref<ViewBase> v = ui_->stackUI(kView, {});
        panel_ = Ref<functionOpenRwardsPanel>(dynamic_cast<functionOpenRwardsPanel*>(v.get()));
        EXPECT_TRUE(panel_);
        advance(0.5);
        return *panel_;
    }
    // "id status" per entry in display order.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& e : panel_->entries())
            out.push_back(std::to_string(e.functionId) + " " +
                          std::to_string(static_cast<int>(e.status)));
        return out;
    }
    // The entry's visible controls, and its reward icon's name ("-" without one).
    static std::string controls(const functionOpenRwardsPanel::Entry& e) {
        std::string out;
        for (const char* name : {"btn_receive", "btn_go", "img_received"})
            if (e.node->getChildByName(name)->isVisible()) out += name;
        const auto& reward = e.node->getChildByName("node_reward")->getChildren();
        return out + " " + (reward.empty() ? "-" : reward[0]->getName());
    }
    const functionOpenRwardsPanel::Entry& entry(int64_t id) const {
        for (const auto& e : panel_->entries())
            if (e.functionId == id) return e;
        throw std::runtime_error("no entry " + std::to_string(id));
    }
    Ref<functionOpenRwardsPanel> panel_;
};

TEST_F(FunctionOpenReward, ListsClaimableThenLockedThenClaimedAndSkipsWhatTheBuildLacks) {
    rows(R"([{"functionId": 27, "reward": [4204, 1]},
             {"functionId": 191, "reward": [[], [4204, 2]]},
             {"functionId": 42, "reward": [4204, 1]},
             {"reward": [4204, 1]},
             {"functionId": 181, "reward": "4204"}])");
    // 27 in the claimed list while its feature is closed stays locked.
    setRecord(ModulesRecord::unlockRewardModule, makeMap({{"rewardLine", makeList({191, 27})}}));
    functionOpenRwardsPanel& panel = open();
    EXPECT_THAT(shown(), ElementsAre("181 2", "27 1", "191 0"));
    EXPECT_EQ(controls(entry(181)), "btn_receive -");  // a reward of the wrong kind shows none
    EXPECT_EQ(controls(entry(27)), "btn_go item_4204");
    // A pair that makes no icon gives way to the next.
    EXPECT_EQ(controls(entry(191)), "img_received item_4204");
    auto* condition =
        dynamic_cast<engine::Text*>(entry(27).node->getChildByName("lab_open_condition"));
    EXPECT_EQ(condition->getString(), "Level 40");
    EXPECT_EQ(panel.list()->getItemCount(), 3u);
}

TEST_F(FunctionOpenReward, AClaimShowsTheRewardAndTheEntryMovesDownWhenTheDisplayCloses) {
    startServer(makeMap(
        {{"functionOn/getReward",
          makeList(
              {makeMap(
                   {{"when", makeMap({{"functionId", 191}})},
                    {"code", 0},
                    {"data",
                     makeMap({{"autoStore",
                               makeMap({{"3", makeMap({{"69", makeMap({{"rewardLine",
                                                                        makeList({191})}})}})}})},
                              {"reward", makeList({makeList({4204, 1})})}})}}),
               makeMap(
                   {{"when", makeMap({{"functionId", 181}})},
                    {"code", 0},
                    {"data",
                     makeMap(
                         {{"autoStore",
                           makeMap(
                               {{"3", makeMap({{"69", makeMap({{"rewardLine",
                                                                makeList({191, 181})}})}})}})}})}}),
               makeMap({{"code", 5}, {"message", "refused"}})})}}));
    // Every shipped row, enough to scroll; 191 is the first claimable.
    test::StubViews stubs({"common.awards_display"});
    functionOpenRwardsPanel& panel = open();
    ASSERT_EQ(panel.entries().front().functionId, 191);
    panel.list()->jumpToPercentVertical(50);
    const double kept = panel.list()->getScrolledPercentVertical();
    ASSERT_GT(kept, 0);

    panel.claim(191);
    ASSERT_TRUE(settle());
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, "common.awards_display");
    EXPECT_EQ(jsonEncode(stubs.opened()[0].args.at(0)), "[[4204,1]]");
    // Not yet refreshed: the display is still open over it.
    EXPECT_EQ(entry(191).status, Status::Claimable);
    ui_->getStackTopView()->onClose();
    advance(0.1);
    EXPECT_EQ(entry(191).status, Status::Claimed);
    EXPECT_EQ(controls(entry(191)).substr(0, 12), "img_received");
    // Claimed entries come after every locked one.
    bool seenClaimed = false;
    for (const auto& e : panel.entries()) {
        if (e.functionId == 191) seenClaimed = true;
        if (seenClaimed) {
            EXPECT_EQ(e.status, Status::Claimed) << e.functionId;
        }
    }
    EXPECT_DOUBLE_EQ(panel.list()->getScrolledPercentVertical(), kept);

    // A claim whose reply has no reward opens nothing and shows the entry claimed at once.
    stubs.clear();
    ASSERT_EQ(panel.entries().front().functionId, 181);
    panel.claim(181);
    ASSERT_TRUE(settle());
    EXPECT_THAT(stubs.openedLines(), IsEmpty());
    EXPECT_EQ(entry(181).status, Status::Claimed);

    // A refused claim leaves the entry claimable and opens nothing.
    const int64_t other = panel.entries().front().functionId;
    ASSERT_EQ(panel.entries().front().status, Status::Claimable);
    panel.claim(other);
    ASSERT_TRUE(settle());
    EXPECT_THAT(stubs.openedLines(), IsEmpty());
    EXPECT_EQ(entry(other).status, Status::Claimable);
}

TEST_F(FunctionOpenReward, GoOpensTheChaptersAndTheirCloseRefreshesTheList) {
    rows(R"([{"functionId": 27, "reward": [4204, 1]}, {"functionId": 191, "reward": [4204, 1]}])");
    test::StubViews stubs({"city.zone.chapter"});
    open();
    EXPECT_THAT(shown(), ElementsAre("191 2", "27 1"));
    engine::touch::tap(engine::touch::centreOf(*entry(27).node->getChildByName("btn_go")));
    advance(0.1);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.zone.chapter"));
    // The feature opened meanwhile: the list shows it claimable once the chapters close.
    setPlayer({{"level", 40}});
    ui_->getStackTopView()->onClose();
    advance(0.1);
    EXPECT_THAT(shown(), ElementsAre("27 2", "191 2"));
}

TEST_F(FunctionOpenReward, ClosingPostsTheCityRefreshAndAnEmptyTableListsNothing) {
    rows("[]");
    int posted = 0;
    struct Listener : RefCounted {};
    Ref<Listener> listener = makeRef<Listener>();
    message::regMessage("refesh_main_view_function_reward", listener,
                        [&posted](Listener&, std::string_view, Args) { ++posted; });
    functionOpenRwardsPanel& panel = open();
    EXPECT_THAT(panel.entries(), IsEmpty());
    EXPECT_EQ(panel.list()->getItemCount(), 0u);
    engine::touch::tap(engine::touch::centreOf(*panel.getResourceNode("panel_box.btn_end")));
    advance(0.1);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(panel_->getParent(), nullptr);
    message::unRegTargetMessages(listener);
}

}  // namespace
