// The weather arena's promotion on the real view stack: its bracket lines and their rewards up
// to the first free place, the first-place showcase on its pedestal, the rebuild on a currency
// or item change, and the chain messages of its close and go, a go refused by a lock included.

#include "views/city/pvp/fyyw_activity_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "badge_model.h"
#include "base/json.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/message.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kPromotion = FYYWActivityView::kViewName;

// Nil is returned after a failed parse, so the mistake is reported together with its text.
Value json(const char* text) {
    Result<Value> v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// Each row serves one case: a single place, a bracket with an empty third id before a filled
// fourth, the first place, and a row whose first id is no number. The first place is third on
// purpose for the checks, since the showcase must find it by its place and not by its position.
Value config() {
    return json(R"({"rewardOriginalTsvData": [
        {"min": 3, "max": 3, "rewardItemId1": 10002, "rewardItemNum1": 300},
        {"min": 4, "max": 10, "rewardItemId1": 10002, "rewardItemNum1": 200,
         "rewardItemId2": 10001, "rewardItemNum2": 500, "rewardItemId3": "",
         "rewardItemId4": 981, "rewardItemNum4": 2},
        {"min": 1, "max": 1, "rewardItemId1": 5001, "rewardItemNum1": 1},
        {"min": 11, "max": 20, "rewardItemId1": "x", "rewardItemId2": 10001}]})");
}

// The chain messages posted, in order; a continuation is run when it is one.
struct Chain {
    std::vector<std::string> posted;
};

// The fixture listens to both chain messages, so a test can tell how a promotion left the screen.
// Its open passes the rows and a flag that says whether the chain or the city opened the view.
class FYYWActivityViewTest : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        test::BadgeModel model;
        model.serverInfo(11, makeMap({{"2", makeMap({{"status", 1}, {"endTimer", 0}})}}));
        merge(model.reply());
        for (const char* name : {"msgOnNextPopUp", "msgOnClosePopUp"})
            message::regMessage(name, &chain_, [](Chain& self, std::string_view msg, Args args) {
                self.posted.emplace_back(msg);
                // Running the continuation lets whatever the view left to it happen within the
                // test, as the go cases need to reach the arena.
                if (!args.empty() && args[0].isFunction()) args[0].call({});
            });
    }
    // The handlers hold the address of chain_, so they are removed before the fixture and that
    // member go away.
    void TearDown() override {
        message::unRegTargetMessages(&chain_);
        CityFixture::TearDown();
    }
    // The flag travels as the second argument. A null result means that another kind of view is on
    // top.
    FYYWActivityView* open(const Value& data, bool popup) {
        ui_->stackUI(kPromotion, {data, Value(popup)});
        advance(0.6);
        return dynamic_cast<FYYWActivityView*>(ui_->getStackTopView());
    }
    // The index is not checked here, so the list must have that many lines.
    std::string lineText(FYYWActivityView& v, size_t i) {
        auto* list = dynamic_cast<engine::ListView*>(v.getResourceNode("panel_main.li_reward"));
        auto* t = list ? dynamic_cast<engine::Text*>(list->getItems()[i]->getChildByName("lab_no"))
                       : nullptr;
        return t ? t->getString() : "<none>";
    }
    // The names come in display order, and a line without a holder gives an empty list.
    std::vector<std::string> lineItems(FYYWActivityView& v, size_t i) {
        auto* list = dynamic_cast<engine::ListView*>(v.getResourceNode("panel_main.li_reward"));
        std::vector<std::string> names;
        if (engine::Node* holder = list->getItems()[i]->getChildByName("node_items"))
            for (const Ref<engine::Node>& c : holder->getChildren())
                names.push_back(c->getName());
        return names;
    }
    Chain chain_;
};

TEST_F(FYYWActivityViewTest, LinesReadTheirBracketAndStopAtTheFirstFreePlace) {
    startServer();
    openCity();
    FYYWActivityView* v = open(config(), false);
    ASSERT_NE(v, nullptr);
    auto* list = dynamic_cast<engine::ListView*>(v->getResourceNode("panel_main.li_reward"));
    ASSERT_NE(list, nullptr);
    // Each row has its line in the order given, without sorting, and the row that yields no items
    // keeps its line too.
    ASSERT_EQ(list->getItems().size(), 4u);
    // When min and max are equal the text is a single place set between spaces; otherwise it is
    // the bracket with a dash.
    EXPECT_EQ(lineText(*v, 0), "No. 3 ");
    EXPECT_EQ(lineText(*v, 1), "No.4-10");
    EXPECT_EQ(lineText(*v, 2), "No. 1 ");
    // The empty third id ends the line, so item 981 in the fourth place is not shown.
    EXPECT_THAT(lineItems(*v, 1), ElementsAre("item_10002", "item_10001"));
    EXPECT_THAT(lineItems(*v, 3), IsEmpty());  // an id that is no number ends the line
    // The showcase is the first-place reward, over the looping pedestal.
    engine::Node* reward = v->getResourceNode("panel_main.node_reward");
    ASSERT_NE(reward->getChildByName("node_showcase"), nullptr);
    ASSERT_NE(reward->getChildByName("spine_pedestal"), nullptr);

    // A currency or item change builds the same content again.
    message::postMessage("itemRefresh");
    // Still four lines, so the rebuild empties the list before filling it. The list node itself
    // stays, as the pointer from before the message is used again.
    ASSERT_EQ(list->getItems().size(), 4u);
    EXPECT_EQ(lineText(*v, 1), "No.4-10");
    // The two children are the showcase and the pedestal, replaced and not added a second time.
    EXPECT_EQ(reward->getChildrenCount(), 2u);
}

TEST_F(FYYWActivityViewTest, WithoutRowsTheListIsEmptyAndNoShowcaseStands) {
    startServer();
    openCity();
    FYYWActivityView* v = open(makeTable(), false);
    ASSERT_NE(v, nullptr);
    auto* list = dynamic_cast<engine::ListView*>(v->getResourceNode("panel_main.li_reward"));
    EXPECT_TRUE(list->getItems().empty());
    engine::Node* reward = v->getResourceNode("panel_main.node_reward");
    EXPECT_EQ(reward->getChildByName("node_showcase"), nullptr);
    // The pedestal does not depend on the rows and stands even with nothing on it.
    EXPECT_NE(reward->getChildByName("spine_pedestal"), nullptr);
}

TEST_F(FYYWActivityViewTest, CloseAndGoPostExactlyOneChainMessageFromTheChainAndNoneElse) {
    startServer(makeMap(
        {{"pvpWeather/clientGetEnemyList", makeMap({{"code", 0}, {"data", makeTable()}})}}));
    openCity();
    // Level 60 is above the arena's 33, so the lock does not stop the go cases.
    setPlayer({{"level", 60}});
    struct Case {
        const char* name;
        bool popup;
        bool go;
        std::vector<std::string> posted;
        size_t requests;  // the weather arena's entry
    };
    // From the chain, a close asks for the next promotion and a go ends the chain; from the city
    // neither posts anything. The request counts add up over the loop, because nothing clears them
    // between cases: the second go brings the total to 2.
    const Case cases[] = {
        {"closed from the chain", true, false, {"msgOnNextPopUp"}, 0},
        {"closed from the city", false, false, {}, 0},
        {"go from the chain", true, true, {"msgOnClosePopUp"}, 1},
        {"go from the city", false, true, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chain_.posted.clear();
        FYYWActivityView* v = open(config(), c.popup);
        ASSERT_NE(v, nullptr);
        if (c.go)
            v->tapGo();
        else
            v->closeWith(FYYWActivityView::Go::No);
        // The request of a go is answered before the messages and the stack are checked.
        ASSERT_TRUE(settle());
        advance(0.1);
        EXPECT_EQ(chain_.posted, c.posted);
        EXPECT_FALSE(ui_->isTheViewInTop(kPromotion));
        EXPECT_EQ(sent("pvpWeather/clientGetEnemyList").size(), c.requests);
    }
}

TEST_F(FYYWActivityViewTest, AGoStoppedByALockShowsItsTipStaysAndPostsNothing) {
    startServer();
    openCity();
    setPlayer({{"level", 20}});  // the weather arena opens at 33
    // The view is opened from the chain, where a go that went through would post msgOnClosePopUp.
    // An empty list therefore shows that the refusal came first and left the chain where it was.
    FYYWActivityView* v = open(config(), true);
    ASSERT_NE(v, nullptr);
    v->tapGo();
    advance(0.1);
    EXPECT_FALSE(toasts().empty());
    EXPECT_TRUE(chain_.posted.empty());
    EXPECT_TRUE(ui_->isTheViewInTop(kPromotion));
    EXPECT_TRUE(sent("pvpWeather/clientGetEnemyList").empty());
}

}  // namespace
