/*
 * Runs the fragment exchange panel against a scripted server and checks its cost, the order of its
 * refusals, its progress bar and the reward that follows a success. A test gives the player goods
 * with own(), starts a server if requests matter, opens the panel with open(), then calls
 * exchange(), which returns a text key when it refuses and nothing when the request goes out.
 * Replies are handled in settle(), so results are read after it. label() and bar() read the panel
 * kept by the latest open(), so they need one first.
 */
#include "views/common/universal_prop_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number.h"
#include "engine/ui/loading_bar.h"
#include "log_capture.h"
#include "uieasy/box_easy.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"

namespace {

using test::CityFixture;

// A server hero array of hero id at the star.
Value heroArray(int64_t id, int64_t star) {
    // The arguments fill the first two places; the others are the same for each hero.
    return makeList({id, star, 1, 4, 20, 0, makeList({1, 1, 0, 0}), makeTable(), 100});
}

class FragmentExchange : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        openCity();
    }
    void TearDown() override {
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }
    // The player's items, heroes (id -> star) and weapons (id -> level).
    void own(Value items, std::vector<std::pair<int64_t, int64_t>> heroes = {{1, 3}},
             std::vector<std::pair<int64_t, int64_t>> weapons = {}) {
        Value cards = makeTable();
        for (auto [id, star] : heroes)
            cards.set(std::to_string(id), heroArray(id, star));
        // Ids are text keys throughout. Items go in section "1" as given, heroes in "2", and
        // weapons in "3" under record "20", each as a list that starts with the level.
        Value store = makeMap({{"1", items}, {"2", cards}});
        // Without weapons, section "3" is left out altogether instead of being sent empty.
        if (!weapons.empty()) {
            Value record = makeTable();
            for (auto [id, level] : weapons)
                record.set(std::to_string(id), makeList({level}));
            store.set("3", makeMap({{"20", record}}));
        }
        merge(makeMap({{"autoStore", store}}));
    }
    WNFragmentPanel& open(int64_t universal, int64_t target) {
        Ref<ViewBase> v = ui_->stackUI("common.universal_prop_exchange", {universal, target});
        panel_ = Ref<WNFragmentPanel>(dynamic_cast<WNFragmentPanel*>(v.get()));
        EXPECT_TRUE(panel_);
        advance(0.5);
        return *panel_;
    }
    std::string label(std::string_view path) const {
        auto* t = dynamic_cast<engine::Text*>(panel_->getResourceNode(path));
        return t ? t->getString() : "<none>";
    }
    double bar() const {
        return dynamic_cast<engine::LoadingBar*>(
                   panel_->getResourceNode("panel_box.img_bar_bg.bar_exp"))
            ->getPercent();
    }
    Ref<WNFragmentPanel> panel_;
};

TEST_F(FragmentExchange, TheCostPerFragmentAndTheRefusalsInOrder) {
    own(makeMap({{"984", 40}, {"101", 3}, {"986", 3}}), {{1, 3}});
    startServer(makeMap({{"items/use", makeMap({{"code", 0}})}}));
    WNFragmentPanel& p = open(984, 101);
    EXPECT_EQ(p.need1Per(), 5);
    EXPECT_EQ(label("panel_box.sm_jh_exchange"), "5 universal fragments for 1 hero fragment");
    // 50 needed for ten: refused before anything goes out.
    EXPECT_EQ(p.exchange(10), "frag_get_jh_not_enough");
    // One fragment costs 5 of the 40 held, so nothing is returned and the request is sent.
    EXPECT_EQ(p.exchange(1), std::nullopt);
    ASSERT_TRUE(settle());
    ASSERT_EQ(received(), (std::vector<std::string>{"items/use"}));
    const Value sent = server_.received.back();
    EXPECT_EQ(sent.get("itemId"), Value(984));
    EXPECT_EQ(sent.get("param"), Value(1));
    EXPECT_EQ(sent.get("param2"), Value(101));
    // Only the refusal raised a message; the accepted exchange added none.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Not enough universal hero fragments."}));

    // A grade outside the universal item's list (hero 1 is 14; 985 takes 16 and 17).
    own(makeMap({{"985", 40}}), {{1, 3}});
    EXPECT_EQ(open(985, 101).exchange(1), "frag_get_not_enough_qualifications");
    // A weapon fragment whose weapon the player lacks, even with too few fragments.
    EXPECT_EQ(open(986, 5101).exchange(10), "frag_get_weapon_not_have");
    // Now that the weapon is owned, the check moves on to the number of universal fragments, which
    // falls short.
    own(makeTable(), {{1, 3}}, {{1, 4}});
    EXPECT_EQ(open(986, 5101).exchange(1), "frag_get_sb_not_enough");
    // The grade is checked before the amount, so even an exchange of 0 is refused for its grade.
    EXPECT_EQ(open(987, 5101).exchange(0), "frag_get_not_enough_qualifications");
    // Still the single request from above: none of the refusals reached the server.
    EXPECT_EQ(received(), (std::vector<std::string>{"items/use"}));
}

TEST_F(FragmentExchange, AHeroNotOwnedIsRefusedFirst) {
    // Both reasons to refuse hold here, no universal fragments and no hero 1, so the returned key
    // shows which is tested first.
    own(makeMap({{"984", 0}}), {{2, 1}});
    startServer();
    EXPECT_EQ(open(984, 101).exchange(10), "frag_get_card_not_have");
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Recruit the hero first."}));
    EXPECT_TRUE(received().empty());
}

TEST_F(FragmentExchange, TheNeededCountAndTheBar) {
    // Hero 1 not owned: the fragments that summon it.
    own(makeMap({{"101", 3}}), {{2, 1}});
    WNFragmentPanel& hero = open(984, 101);
    const double summon = hero.neededCount();
    // Guards the division below, where the needed count is the divisor.
    ASSERT_GT(summon, 0);
    EXPECT_EQ(label("panel_box.lab_exp"), "3/" + numberToText(summon));
    // The bar is capped at 100, however many fragments are held.
    EXPECT_DOUBLE_EQ(bar(), std::min(100.0, 3 / summon * 100));
    // A weapon at level 1 needs its level's chipNum; one the player lacks needs 0: a full bar.
    own(makeMap({{"5101", 2}}), {{1, 3}}, {{1, 1}});
    EXPECT_EQ(open(986, 5101).neededCount(), 5);
    EXPECT_EQ(label("panel_box.lab_exp"), "2/5");
    // 2 of 5 fragments is 40 percent.
    EXPECT_DOUBLE_EQ(bar(), 40);
    EXPECT_EQ(label("panel_box.sm_jh_exchange"), "5 universal fragments for 1 weapon fragment");
    WNFragmentPanel& unknown = open(986, 5102);
    EXPECT_EQ(unknown.neededCount(), 0);
    EXPECT_EQ(unknown.need1Per(), 1);
    EXPECT_EQ(label("panel_box.lab_exp"), "0/0");
    // A need of 0 can't be divided by, so the bar is expected full instead.
    EXPECT_DOUBLE_EQ(bar(), 100);
}

TEST_F(FragmentExchange, AfterASuccessTheRewardShowsOverThePanelWithItsCountsNew) {
    own(makeMap({{"984", 40}, {"101", 3}}), {{1, 3}});
    // Stands in for the reward view, so the test can inspect the arguments it was opened with.
    test::StubViews stubs({"common.awards_display"});
    const Value reply = makeMap(
        {{"code", 0},
         {"data", makeMap({{"reward", makeMap({{"101", 1}})},
                           {"autoStore", makeMap({{"1", makeMap({{"984", 35}, {"101", 4}})}})}})}});
    // The replies are used in order: the first exchange gets the proper reward, the second gets
    // the text "lots". The new store fits the cost: 40 - 5 = 35 universal fragments and 3 + 1 = 4
    // hero fragments.
    startServer(makeMap(
        {{"items/use",
          makeList({reply, makeMap({{"code", 0}, {"data", makeMap({{"reward", "lots"}})}})})}}));
    WNFragmentPanel& p = open(984, 101);
    p.exchange(1);
    ASSERT_TRUE(settle());
    // A fatal check, because the first entry is indexed right after it.
    ASSERT_EQ(stubs.opened().size(), 1u);
    const auto rewards = uieasy::rewardItems(stubs.opened()[0].args[0]);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].first.toNumber(0), 101);
    EXPECT_EQ(rewards[0].second, Value(1));
    EXPECT_EQ(stubs.opened()[0].args[2], Value("chouka_yq/ck_gxhd.astc"));
    EXPECT_TRUE(p.isRunning());
    // Only the held count is compared, so the test does not depend on how many fragments the
    // hero's next star needs.
    EXPECT_EQ(label("panel_box.lab_exp").substr(0, 2), "4/");
    // A reward that is not a reward set refreshes the panel alone.
    test::LogCapture log;
    p.exchange(1);
    ASSERT_TRUE(settle());
    // The count is still the one from the first exchange: the malformed reward opened no second
    // view.
    EXPECT_EQ(stubs.opened().size(), 1u);
    EXPECT_TRUE(log.contains("reward is not a reward set"));
}

}  // namespace
