/*
 * Checks the mall helpers in two groups: those that only compute (price, limit, time window) and
 * those that act (buying, cost display). For the second group the fixture swaps two functions of
 * the screen host for recorders, so a purchase ends up either in requests_ or in recharges_ and
 * nothing is sent. A recorded request stays unanswered until the case calls its onSuccess, which
 * lets the case play the server. The goods rows come from one builder and differ in pay type and
 * price.
 */
#include "uieasy/shop_easy_mall.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "screen_host_fake.h"
#include "utils/foo/time.h"

namespace {

// The time given to the kit as server time. The windows below are offsets from it, so they do not
// depend on the date of the run.
constexpr double kNow = 1767225600;

class MallKit : public KitScreens {
protected:
    void SetUp() override {
        KitScreens::SetUp();
        timetool::syncServerTime(kNow);
        // Works on a copy of the host set by the base fixture, so the functions not replaced here
        // stay as they were.
        uieasy::ScreenHost h = uieasy::screenHost();
        h.doServerLogicWithErrorHandle = [this](std::string_view name, std::vector<Value> args,
                                                std::function<void(const Value&)> onSuccess,
                                                uieasy::ScreenHost::RequestError) {
            // The error callback is dropped and its slot left empty, so cases can answer only with
            // success.
            requests_.push_back({std::string(name), std::move(args), std::move(onSuccess), {}});
        };
        h.recharge = [this](const Value& type, const Value& product, const Value& extra,
                            std::string_view, std::function<void(const Value&)> done) {
            // One JSON text holds type, product and extra data, so a single comparison covers all
            // three.
            recharges_.push_back(jsonEncode(makeList({type, product, extra})));
            rechargeDone_ = std::move(done);
        };
        uieasy::setScreenHost(std::move(h));
    }
    // The goods id is fixed at 7, which is the 7 in the expected request and recharge below.
    static Value row(int64_t pay, const Value& price) {
        return makeMap({{"goodsId", 7}, {"payType", pay}, {"price", price}});
    }
    std::vector<std::string> recharges_;
    std::function<void(const Value&)> rechargeDone_;
};

TEST_F(MallKit, ThePriceOfARowFollowsItsPayType) {
    struct Case {
        const char* name;
        Value row;
        std::optional<double> price;
    };
    // The same pair [10002,100] gives 100 for pay type 1 and 10002 for pay type 2. Text that is no
    // number gives no price rather than 0, which would make the goods free.
    const Case cases[] = {
        {"game currency: the amount", row(1, makeList({10002, 100})), 100},
        {"real money: the recharge row", row(2, makeList({10002, 100})), 10002},
        {"another pay type", row(3, makeList({10002, 100})), std::nullopt},
        {"a bare text that is no number", row(1, Value("abc")), std::nullopt},
        {"a bare number", row(1, Value(30)), 30},
        {"a pair without its amount", row(1, makeList({0})), 0},
        {"no price", makeMap({{"payType", 1}}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uieasy::getMallPrice(c.row), c.price);
    }
}

// Only the part before the bar is kept: "10002,100|10001,5" becomes [10002,100]. A bare 6 becomes
// the one-element list [6], and a pair of words parses but yields no price.
TEST_F(MallKit, TheServerPriceTextGivesItsFirstPair) {
    EXPECT_EQ(jsonEncode(uieasy::mallParsePrice(Value("10002,100|10001,5"))), "[10002,100]");
    EXPECT_EQ(jsonEncode(uieasy::mallParsePrice(Value(6))), "[6]");
    EXPECT_EQ(uieasy::getMallPrice(row(1, uieasy::mallParsePrice(Value("abc,x")))), std::nullopt);
}

TEST_F(MallKit, ALimitIsAPositiveNumber) {
    EXPECT_FALSE(uieasy::shopMallIsLimit(Value("")));
    EXPECT_FALSE(uieasy::shopMallIsLimit(Value(0)));
    EXPECT_FALSE(uieasy::shopMallIsLimit(Value(-1)));
    EXPECT_FALSE(uieasy::shopMallIsLimit(Value()));
    EXPECT_TRUE(uieasy::shopMallIsLimit(Value(3)));
}

TEST_F(MallKit, TimeWindowsAdmitNowByTheirSetBounds) {
    const Value none("");
    struct Case {
        const char* name;
        Value begin, end;
        bool shown;
    };
    // Both bounds are inclusive: an end equal to kNow still shows, an end of kNow - 1 does not. A
    // begin that is set but unreadable hides the goods instead of counting as unset.
    const Case cases[] = {
        {"only begin, passed", Value(kNow - 1), none, true},
        {"only begin, ahead", Value(kNow + 1), none, false},
        {"only end, ahead", none, Value(kNow + 1), true},
        {"only end, passed", none, Value(kNow - 1), false},
        {"both, at the begin", Value(kNow), Value(kNow + 10), true},
        {"both, at the end", Value(kNow - 10), Value(kNow), true},
        {"both, after the end", Value(kNow - 10), Value(kNow - 1), false},
        {"none", none, none, true},
        {"a begin that is no number", Value("soon"), none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uieasy::canShowInThisTime(makeMap({{"beginTime", c.begin}, {"endTime", c.end}})),
                  c.shown);
    }
    // Unlike canShowInThisTime, this check needs a begin: the same open begin with an end ahead is
    // refused.
    EXPECT_FALSE(uieasy::isInLimitTime(none, Value(kNow + 10)));
    EXPECT_TRUE(uieasy::isInLimitTime(Value(kNow - 10), Value(kNow + 10)));
}

TEST_F(MallKit, BuyingFreeGoodsSendsAtOnceAndRunsDoneOnlyWithAReward) {
    int done = 0;
    // No count is given, and the request carries 1 for it.
    uieasy::mallBuyGoods(row(1, makeList({10002, 0})), std::nullopt, [&] { ++done; });
    ASSERT_EQ(requestNames(), (std::vector<std::string>{"mall/buy"}));
    EXPECT_EQ(jsonEncode(makeList({requests_[0].args[0], requests_[0].args[1]})), "[7,1]");
    // A successful reply is not enough: without a reward in its data the callback stays unrun.
    requests_[0].onSuccess(makeMap({{"data", makeTable()}}));
    EXPECT_EQ(done, 0);
    requests_[0].onSuccess(makeMap({{"data", makeMap({{"reward", makeMap({{"10001", 5}})}})}}));
    EXPECT_EQ(done, 1);
}

TEST_F(MallKit, ACountBelowOneSendsNothing) {
    uieasy::mallBuyGoods(row(1, makeList({10002, 0})), 0, {});
    EXPECT_TRUE(requests_.empty());
}

TEST_F(MallKit, APriceThatIsNoNumberBuysWithoutALocalCheck) {
    // An unreadable price does not stop the purchase; the request goes out with the full count of
    // 2.
    uieasy::mallBuyGoods(row(1, Value("abc")), 2, {});
    ASSERT_EQ(requestNames(), (std::vector<std::string>{"mall/buy"}));
    EXPECT_EQ(requests_[0].args[1].toInt(), 2);
}

TEST_F(MallKit, RealMoneyGoodsGoThroughThePurchaseFlowAsMallProducts) {
    int done = 0;
    uieasy::mallBuyGoods(row(2, makeList({6})), 1, [&] { ++done; });
    EXPECT_TRUE(requests_.empty());
    // The recharge type is 3, the product 6 is the first element of the price, and the goods id
    // travels in the extra data.
    EXPECT_EQ(recharges_, (std::vector<std::string>{R"([3,6,{"mallGoodsId":7}])"}));
}

TEST_F(MallKit, TheCostDisplayShowsFreeUnknownAndRealMoneyAsText) {
    // The helper finds the label and the holder by these names. One node serves all four calls, so
    // each call has to undo what the one before it showed or hid.
    Ref<engine::Node> node = addNode("btn_buy");
    Ref<engine::Text> label = engine::Text::create("", "", 20);
    label->setName("lab_value");
    node->addChild(label);
    Ref<engine::Node> holder = engine::Node::create();
    holder->setName("node_cost");
    node->addChild(holder);
    uieasy::mallCreateCost(node.get(), row(1, Value("abc")), {});
    EXPECT_EQ(label->getString(), "???");
    EXPECT_FALSE(holder->isVisible());
    uieasy::mallCreateCost(node.get(), row(1, makeList({10002, 0})), {});
    EXPECT_NE(label->getString(), "???");
    uieasy::mallCreateCost(node.get(), row(2, makeList({999999})), {});
    EXPECT_EQ(label->getString(), "???");  // no such recharge row
    // An ordinary amount swaps the two: the label goes and the holder, hidden by the first call,
    // comes back.
    uieasy::mallCreateCost(node.get(), row(1, makeList({10002, 50})), {});
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(holder->isVisible());
}

}  // namespace
