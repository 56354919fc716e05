/*
 * Checks the shop helpers on real nodes with server tables, items and module data set by each
 * case. Rows of the goods list are clones lent out by an object pool and given back when the list
 * shrinks, so list length and pool size are checked together. The refresh bar is computed from a
 * shop row, a price row and two counters, and is checked both by the labels drawn and by the
 * result returned. The remaining cases cover goods cells, price choice, the slogan animation, the
 * unlock cost and the showcase figures.
 */
#include "uieasy/shop_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number.h"
#include "config/tsv.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "screen_host_fake.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"

namespace {

// Serves both as the token in the shop row and as the item whose count a case sets.
constexpr int64_t kToken = 983;
constexpr int64_t kPriceId = 11;

class ShopKit : public KitScreens {
protected:
    void SetUp() override {
        KitScreens::SetUp();
        // The price row has two steps, 20 for the first paid refresh and 50 for the second. With
        // one paid refresh used, the next one costs 50.
        serverTsv_.set(
            "price", makeMap({{kPriceId, makeMap({{"priceId", kPriceId},
                                                  {"cost", makeList({makeList({10002, 20}),
                                                                     makeList({10002, 50})})}})}}));
    }
    // Shop 1's row of the server's `shop` table with the refresh mode (any value) and token.
    void shopRow(const Value& mode) {
        // The five values take keys 1 to 5, so mode and token go to 6 and 7. The whole list is
        // then wrapped in another, because the helper reads the first element of the shop's row.
        Value config = makeList({1, "common", 0, 0, 0});
        config.set(6, mode);
        config.set(7, kToken);
        serverTsv_.set("shop", makeMap({{1, makeList({config})}}));
    }
    static std::string textOf(engine::Node& holder, std::string_view name) {
        auto* t = dynamic_cast<engine::Text*>(holder.getChildByName(name));
        return t ? t->getString() : "<none>";
    }
    static Ref<engine::Widget> rowTemplate() {
        Ref<engine::Widget> row = engine::Widget::create();
        row->setName("panel_template");
        return row;
    }
};

TEST_F(ShopKit, APoolRefillsThreeWhenEmptyAndHandsOutNothingWithoutATemplate) {
    Ref<uieasy::ObjectPool> pool = uieasy::createObjectPool(rowTemplate(), 2);
    Ref<engine::Node> parent = addNode("parent");
    EXPECT_EQ(pool->size(), 2u);
    // getItem also attaches the clone to the given parent, which is why the parent counts three
    // children after three calls.
    pool->getItem(*parent);
    pool->getItem(*parent);
    EXPECT_EQ(pool->size(), 0u);
    Ref<engine::Widget> third = pool->getItem(*parent);
    ASSERT_TRUE(third);
    EXPECT_EQ(pool->size(), 2u);  // three made, one handed out
    EXPECT_EQ(parent->getChildrenCount(), 3u);

    // A clone given back is handed out again before the others.
    third->removeFromParent();
    pool->recycleItem(third);
    EXPECT_EQ(pool->getItem(*parent).get(), third.get());

    // Without a template there is nothing to clone, so getItem returns null and the pool stays at
    // 0. A later init makes the same pool usable.
    Ref<uieasy::ObjectPool> empty = uieasy::createObjectPool();
    EXPECT_FALSE(empty->getItem(*parent));
    EXPECT_EQ(empty->size(), 0u);
    empty->init(rowTemplate(), 1);
    EXPECT_TRUE(empty->getItem(*parent));

    // clear lets the pooled clones go, in the scene or not.
    Ref<engine::Widget> pooled = pool->getItem(*parent);
    // This clone goes back while still attached to its parent, so it is clear that has to detach
    // it.
    pool->recycleItem(pooled);
    pool->clear();
    EXPECT_EQ(pool->size(), 0u);
    EXPECT_EQ(pooled->getParent(), nullptr);
}

TEST_F(ShopKit, TheGoodsListHoldsOneRowPerTwoGoods) {
    Ref<engine::ListView> list = engine::ListView::create();
    scene().addChild(list);
    Ref<uieasy::ObjectPool> pool = uieasy::createObjectPool(rowTemplate(), 2);
    // The cases share one list and one pool, so their order matters. For 7 goods, 4 rows are
    // needed: two come from the pool, the third triggers a refill of three and the fourth leaves
    // 1. Going from 8 goods to 1 gives three rows back, so 1 becomes 4.
    const struct {
        size_t goods;
        size_t rows;
        size_t pooled;
    } cases[] = {{0, 0, 2}, {7, 4, 1}, {8, 4, 1}, {1, 1, 4}, {0, 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods);
        uieasy::shopRefreshNeedItems(list.get(), c.goods, pool.get());
        EXPECT_EQ(list->getItemCount(), c.rows);
        EXPECT_EQ(pool->size(), c.pooled);
    }
    // Without a pool there is no source of rows, so three goods leave the list empty.
    uieasy::shopRefreshNeedItems(list.get(), 3, nullptr);
    EXPECT_EQ(list->getItemCount(), 0u);
}

TEST_F(ShopKit, TheLimitRecordMergesItsEntriesWithoutTheirSigns) {
    EXPECT_EQ(jsonEncode(uieasy::getM74FmtData()), "{}");
    // Both shops carry a "sign" key, which would collide in the flat record; their other keys
    // differ and are kept.
    modules_.set(74, makeMap({{1, makeMap({{"1_3", 1}, {"sign", "a1"}})},
                              {2, makeMap({{"2_1", 2}, {"sign", "b2"}})}}));
    const Value flat = uieasy::getM74FmtData();
    EXPECT_EQ(flat.getNumber("1_3"), 1);
    EXPECT_EQ(flat.getNumber("2_1"), 2);
    EXPECT_TRUE(flat.get("sign").isNil());
}

// A map can hold several costs, but the cell shows one. Text keys are turned into numbers, so
// "10002" gives the id 10002. In the case with several entries the lower id is also the cheaper
// one.
TEST_F(ShopKit, AGoodsPriceIsTheLowestCostIdOfItsMap) {
    const struct {
        const char* name;
        Value map;
        const char* cost;
    } cases[] = {
        {"one entry", makeMap({{10005, 300}}), R"({"itemId":10005,"price":300})"},
        {"a text key", makeMap({{"10002", 50}}), R"({"itemId":10002,"price":50})"},
        {"several", makeMap({{10005, 300}, {10002, 40}}), R"({"itemId":10002,"price":40})"},
        {"empty", makeTable(), "null"},
        {"not a map", Value(300), "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonEncode(uieasy::shopGetGoodsCost(c.map)), c.cost);
    }
}

TEST_F(ShopKit, TheRefreshBarFollowsTheModeTheCountersAndTheTokens) {
    const std::string free = langtool::getStr("shop_free_refresh");
    const std::string consume = langtool::getStr("shop_refresh_consume") + " ";
    const std::string max = langtool::getStr("shop_tip_refresh_times_max");
    const std::string times = langtool::getStr("number_of_times");
    struct Case {
        int mode;
        bool freeLeft;
        bool paidUsedUp;
        int tokens;
        std::string cost;   // lab_cost
        std::string tims;   // lab_tims
        std::string paid;   // the result's cost, "" without one
        std::string token;  // the result's token flag: "", "true" or "false"
        bool widget;
    };
    // Four modes, two token counts and three counter states make 24 cases. The expected values are
    // worked out here from the mode, not read from the helper.
    std::vector<Case> cases;
    for (int mode = 0; mode <= 3; ++mode) {
        for (int tokens = 0; tokens <= 1; ++tokens) {
            // A free refresh comes before everything else: whatever the mode and tokens, only the
            // free label shows, with no cost and no flag.
            cases.push_back({mode, true, false, tokens, free + " 1/1", "", "", "", false});
            // Mode 2 asks for the token even when none is held. Mode 1 takes the token if there is
            // one and falls back to the price, mode 0 uses the price, and mode 3 offers neither.
            const bool byToken = mode == 2 || (mode == 1 && tokens == 1);
            const bool byPrice = mode == 0 || (mode == 1 && tokens == 0);
            const std::string flag = byToken ? "true" : byPrice ? "false" : "";
            const std::string paid = byToken ? "983 1" : byPrice ? "10002 50" : "";
            // Paying by token shows no times label, since the paid limit does not bind it. Mode 3
            // still shows the times, though it has no cost.
            cases.push_back({mode, false, false, tokens, consume, byToken ? "" : times + "1/2",
                             paid, flag, byToken || byPrice});
            // Used up: a token still pays; otherwise the refusal alone.
            const std::string usedPaid = byToken ? "983 1" : byPrice ? "10002 50" : "";
            cases.push_back(
                {mode, false, true, tokens, byToken ? consume : max, "", usedPaid, flag, byToken});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " free " << c.freeLeft
                                          << " used up " << c.paidUsedUp << " tokens " << c.tokens);
        shopRow(Value(c.mode));
        items_.set(kToken, c.tokens);
        Ref<engine::Node> holder = addNode("node_cost");
        const auto info =
            uieasy::shopRefreshCost(holder.get(), Value(1), Value(kPriceId),
                                    uieasy::RefreshCounter{1, c.freeLeft ? 0.0 : 1.0},
                                    uieasy::RefreshCounter{2, c.paidUsedUp ? 2.0 : 1.0});
        ASSERT_TRUE(info);
        EXPECT_EQ(textOf(*holder, "lab_cost"), c.cost);
        EXPECT_EQ(textOf(*holder, "lab_tims"), c.tims);
        EXPECT_EQ(holder->getChildByName("node_currency") != nullptr, c.widget);
        const std::string paid =
            info->cost ? numberToText(info->cost->first) + " " + numberToText(info->cost->second)
                       : "";
        EXPECT_EQ(paid, c.paid);
        // The flag has three states. Unset means that no payment was chosen, which differs from
        // false, payment by price.
        EXPECT_EQ(info->refreshToken ? (*info->refreshToken ? "true" : "false") : "", c.token);
        EXPECT_TRUE(holder->isVisible());
    }
}

TEST_F(ShopKit, TheRefreshBarsEdges) {
    Ref<engine::Node> holder = addNode("node_cost");
    // One of one is used, so no free refresh hides the paid part of the bar.
    const uieasy::RefreshCounter none{1, 1};

    // A paid limit of 999 shows no times label.
    shopRow(Value(0));
    ASSERT_TRUE(uieasy::shopRefreshCost(holder.get(), Value(1), Value(kPriceId), none,
                                        uieasy::RefreshCounter{999, 3}));
    EXPECT_EQ(textOf(*holder, "lab_tims"), "");

    // A mode that is no number counts 0.
    shopRow(Value("fast"));
    const auto text = uieasy::shopRefreshCost(holder.get(), Value(1), Value(kPriceId), none,
                                              uieasy::RefreshCounter{2, 0});
    ASSERT_TRUE(text);
    // False means payment by price, as in mode 0.
    EXPECT_EQ(text->refreshToken, false);

    // A row whose first element is no list, or no row: nothing, the holder as it was.
    serverTsv_.set("shop", makeMap({{1, makeList({"common"})}}));
    EXPECT_FALSE(uieasy::shopRefreshCost(holder.get(), Value(1), Value(kPriceId), none, none));
    serverTsv_.set("shop", makeTable());
    EXPECT_FALSE(uieasy::shopRefreshCost(holder.get(), Value(1), Value(kPriceId), none, none));
    // The holder must be checked here, before the next call hides it.
    EXPECT_TRUE(holder->isVisible());

    // Without a counter the holder is hidden.
    EXPECT_FALSE(
        uieasy::shopRefreshCost(holder.get(), Value(1), Value(kPriceId), none, std::nullopt));
    EXPECT_FALSE(holder->isVisible());

    // A missing mystery page counts as mode 0 without a token.
    const auto page = uieasy::shopRefreshCost(holder.get(), Value(4), Value(35), none, none,
                                              uieasy::ShopKind::Mystery);
    ASSERT_TRUE(page);
    // Without a token the page falls back to the price, so the flag is false and not unset.
    EXPECT_EQ(page->refreshToken, false);
}

TEST_F(ShopKit, AGoodsCellShowsItsLimitBadgeOnlyForALimitedGoods) {
    Ref<engine::Node> cell = addNode("node_item_1");
    // The helper looks children up by name. Names starting with "lab" have to be text nodes,
    // because they take a string; plain nodes do for the others.
    for (const char* child :
         {"lab_name", "node_icon", "node_cost", "img_sold_out", "img_red_point", "img_limit_bj"}) {
        Ref<engine::Node> n = std::string_view(child).substr(0, 3) == "lab"
                                  ? Ref<engine::Node>(engine::Text::create("", "", 20))
                                  : engine::Node::create();
        n->setName(child);
        cell->addChild(n);
    }
    // There is no limitType yet, so this first pass expects the badge hidden.
    Value goods = makeMap({{"jishi", true},
                           {"itemId", 401},
                           {"count", 2},
                           {"cost", makeMap({{"itemId", 10002}, {"price", 1200}})},
                           {"isSoldOut", false},
                           {"need", true}});
    uieasy::shopRefreshGoods(cell.get(), goods);
    EXPECT_FALSE(cell->getChildByName("img_limit_bj")->isVisible());
    EXPECT_FALSE(cell->getChildByName("img_sold_out")->isVisible());
    EXPECT_FALSE(cell->getChildByName("img_red_point")->isVisible());
    // The helper takes the "need" mark out of the caller's own table, so the mark does not survive
    // a refresh.
    EXPECT_TRUE(goods.get("need").isNil());
    // The cell keeps the same table and not a copy, so later changes to the goods are seen through
    // the cell as well.
    EXPECT_EQ(cell->getUserField("goods").identity(), goods.identity());
    EXPECT_EQ(textOf(*cell, "lab_name"),
              langtool::getStr(tsv::commonRow("item", 401).get("itemName")));
    // The currency widget is built below node_cost by the call, and its amount is grouped by
    // thousands: 1200 reads "1,200".
    auto* amount =
        dynamic_cast<engine::Text*>(cell->getChildByPath("node_cost.node_currency.lab_count"));
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->getString(), "1,200");

    // One bought of three allowed reads "1/3", so the first number is what was bought, not what is
    // left. The limit type 2 picks the text key ending in 2.
    goods.set("limitType", 2);
    goods.set("limitTimes", 3);
    goods.set("limitBuyTimes", 1);
    goods.set("isSoldOut", true);
    uieasy::shopRefreshGoods(cell.get(), goods);
    engine::Node* badge = cell->getChildByName("img_limit_bj");
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(textOf(*badge, "lab_limit"), langtool::getStr("shop_item_times_limit_2") + " ");
    EXPECT_EQ(textOf(*badge, "lab_limit_times"), "1/3");
    EXPECT_TRUE(cell->getChildByName("img_sold_out")->isVisible());

    // Goods that are nil hide the whole cell, not just its parts.
    uieasy::shopRefreshGoods(cell.get(), Value());
    EXPECT_FALSE(cell->isVisible());
}

TEST_F(ShopKit, TheSloganBubbleGrowsAndSwingsTenThenFiveDegrees) {
    Ref<engine::Node> bubble = addNode("img_slogan_bg");
    bubble->setScale(1);
    bubble->setRotation(0);
    uieasy::shopPlayRightDialogAni(bubble.get(), uieasy::Delayed::Yes);
    EXPECT_FALSE(bubble->isVisible());
    // A frame of 0.0025 s divides the checked times evenly: 0.06 s is 24 frames and 0.185 s is 74,
    // so each check falls on the end of a turn.
    constexpr double kFrame = 1.0 / 400;
    double now = 0;
    // Times count from the start of the animation, not from the last call. The small margin
    // absorbs the rounding of the summed frames, which could otherwise add one frame too many.
    auto until = [&](double t) {
        while (now < t - 1e-9) {
            director().stepFrame(kFrame);
            now += kFrame;
        }
    };
    // One frame past the wait, so that the step that shows the bubble has run.
    until(0.06 + kFrame);
    EXPECT_TRUE(bubble->isVisible());
    // Each turn lasts 0.125 s after the 0.06 s wait.
    const struct {
        double at;
        double rotation;
    } turns[] = {{0.185, 10}, {0.31, -10}, {0.435, 5}, {0.56, -5}, {0.61, 0}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.at);
        until(t.at);
        EXPECT_NEAR(bubble->getRotation(), t.rotation, 0.1);
    }
    EXPECT_NEAR(bubble->getScaleX(), 1, 1e-9);  // grown within 0.4 s
}

TEST_F(ShopKit, TheUnlockCostIsGoldAtTheSettingInForceAndNothingWithoutIt) {
    const auto cost = uieasy::shopGetUnlockCost();
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->first, 10002);
    EXPECT_EQ(cost->second, Value(400));

    tsv::common("config").set("SHOP_MYSTERY_OPEN_PRICE", Value());
    // The setting is loaded again after its row is blanked; the change to the table has to come
    // first to take effect.
    easy::loadConfig();
    EXPECT_FALSE(uieasy::shopGetUnlockCost());
}

TEST_F(ShopKit, TheShowcaseShowsEachItemKindInItsOwnFigure) {
    struct Case {
        const char* name;
        int64_t itemId;
        int64_t type;
        const char* file;  // the skeleton; null: an item icon
        const char* playing;
    };
    // A null file has two meanings. With an animation named, a skeleton is required but its path
    // is not compared, as for the skin; with neither, the figure must be an icon and no skeleton.
    const Case cases[] = {
        {"a hero plays skill1 first", 1, 1, "res/spine/hero_big/hero1_big/hero1_big.skel",
         "skill1"},
        {"a skin in its look", 8011, 11, nullptr, "skill1"},
        {"a weapon", 5001, 17, "res/spine/weapon/weapon_1/weapon_1.skel", "stand2"},
        {"a treasure with its skeleton", 40013, 20, "res/spine/baowu/baowu_40013/baowu_40013.skel",
         "animation"},
        {"a treasure without one: its icon", 40002, 20, nullptr, nullptr},
        {"a currency: its icon", 10002, 3, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uieasy::ShowcaseItem shown = uieasy::shopShowItemLogic(Value(c.itemId), Value(1));
        EXPECT_EQ(shown.itemType, c.type);
        // An unknown item gives a null node, so this must hold before the node is used.
        ASSERT_TRUE(shown.node);
        auto* spine = dynamic_cast<engine::SkeletonAnimation*>(shown.node.get());
        if (!c.playing) {
            EXPECT_EQ(spine, nullptr);
            continue;
        }
        ASSERT_NE(spine, nullptr);
        if (c.file) {
            EXPECT_EQ(spine->getFile(), c.file);
        }
        EXPECT_EQ(spine->getCurrentAnimationName(), c.playing);
    }
    // The hero's skill plays once; "stand" is queued after it.
    const uieasy::ShowcaseItem hero = uieasy::shopShowItemLogic(Value(1), Value(1));
    auto* spine = dynamic_cast<engine::SkeletonAnimation*>(hero.node.get());
    ASSERT_NE(spine, nullptr);
    ASSERT_TRUE(spine->getCurrent());
    // A looping skill would never reach its end and hand over to the queued "stand".
    EXPECT_FALSE(spine->getCurrent()->getLoop());
    EXPECT_FALSE(uieasy::shopShowItemLogic(Value(424242), Value(1)).node);
}

}  // namespace
