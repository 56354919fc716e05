// The activity pass and its purchase panels on the real view stack against the loopback server:
// the track's looks, level and start by level, the preview, the claim, the change poll on the
// virtual clock (paused under a panel), the task pages with their refreshes, and the panels'
// prices, rewards and descriptions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activity_fixture.h"
#include "base/json.h"
#include "base/random.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/message.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/widget.h"
#include "views/activity/activity142.h"
#include "views/activity/activity142_panels.h"

namespace {

using test::RawActivity;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These names serve twice. As arguments to StubViews they keep the real panel from opening and
// record the call instead, and as lookup keys they find a panel on the stack or the message layer.
constexpr const char* kAwards = "common.awards_display";
constexpr const char* kPremium = "activity.activity142_huangjinling";
constexpr const char* kLevels = "activity.activity142_levelup";

// EXPECT is used rather than ASSERT because the function returns a value. Bad text marks the test
// failed, and the caller goes on with an empty Value.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

// 30 rows of 100 experience, free 10001, premium 10002 and on even rows 969, `outstanding` at
// 10, 20 and 30.
Value levelRows(int n = 30) {
    Value rows = makeList({});
    for (int i = 1; i <= n; ++i) {
        // exp differs from row to row, so the number after the slash in the experience text shows
        // which row the screen read. Level 3 shows 104, which is 100 + 4, so the next level's row
        // is the one in use.
        Value row = makeMap({{"level", i},
                             {"exp", 100 + i},
                             {"itemId1", 10001},
                             {"itemNum1", 500},
                             {"vipItemId1", 10002},
                             {"vipItemNum1", 10},
                             {"outstanding", i % 10 == 0 ? 1 : 0}});
        // The second premium item exists on even rows only. Tests rely on this when they compare
        // rows 1 and 2, and when they count rewards.
        if (i % 2 == 0) {
            row.set("vipItemId2", 969);
            row.set("vipItemNum2", 1);
        }
        rows.asTable().append(row);
    }
    return rows;
}

// The arguments are pasted into the array as raw JSON, so a string price must bring its own quotes
// while a product number must not. That difference matters: "10011,980" is an item and an amount,
// and a bare 12 is a product bought through the recharge flow.
Value settings(std::string_view premium = R"("10002,500")", std::string_view level = "12",
               std::string_view items = R"("8011|5001|10011")") {
    // Fields are found by position, so nothing may be inserted or dropped here. The pair [3, 2]
    // agrees with the limits the tests expect on bought refreshes: three for daily tasks (type 1)
    // and two for weekly tasks (type 2).
    return json("[" + std::string(premium) + ", " + std::string(level) +
                R"(, 10, 0, 0, [3, 2], 0, 1, 0, 0, 1, 0, )" + std::string(items) + ", 8011]");
}

// Default arguments are evaluated at each call, so every reply() without arguments builds its own
// settings and rows, and a change made through one screen does not reach the next.
Value reply(Value task = settings(), Value rows = levelRows()) {
    return makeMap({{"activityTask", task}, {"activityTaskRewardOriginal", rows}});
}

// Shared ground for the screen and panel tests. A test writes the player's record, opens the
// screen with a ready-made server reply, moves the virtual clock with advance(), and reads the
// result back from named nodes. settle() is called after an action that talks to the loopback
// server, before the outcome is checked. The record and the reply are separate inputs: the reply
// brings prices and rows, the record brings level, claims and tasks.
class PassScreen : public test::ActivityFixture {
protected:
    void SetUp() override {
        ActivityFixture::SetUp();
        easy::loadConfig();
        // A fixed seed makes random draws repeat from run to run.
        generalRandom().seed64(142);
        world().activity(RawActivity(142).end(1772572018 + 5 * 86400));
    }
    void TearDown() override {
        clearScreens();
        ActivityFixture::TearDown();
    }
    // Fields left out keep their earlier value, so successive calls build on each other. After a
    // record with exp 60, writing {"level": 15} alone still leaves exp at 60. Tables of cases
    // therefore put records with "vip" after those that need a player without it.
    void record(std::string_view text) { setRecord(ModulesRecord::passRecord, json(text)); }
    // Gives null when the screen is not on the stack or has another type, which is why callers
    // assert on the result before using it.
    Activity142* open(Value data = reply()) {
        ui_->stackUI(Activity142::kViewName, {Value(142), std::move(data)});
        // Thirty rows take fifteen frames, and this wait has to cover them all, since looks()
        // reads the finished rows. A longer track may need a longer wait.
        advance(1.2);  // the track is built two rows a frame
        return dynamic_cast<Activity142*>(ui_->getStackViewByName(Activity142::kViewName));
    }
    static engine::Node* at(ViewBase& s, std::string_view path) { return s.getResourceNode(path); }
    static std::string text(ViewBase& s, std::string_view path) { return textOf(at(s, path)); }
    // "free/premium" per row: L locked, C claimable, D claimed, from the column pictures.
    static std::vector<std::string> looks(Activity142& s) {
        std::vector<std::string> out;
        auto state = [](engine::Node* n) {
            auto* image = dynamic_cast<engine::ImageView*>(n);
            // The picture name is the sole source of the letter: "_d_" gives L, "_s_" gives C, and
            // whatever is left gives D. A missing image or an unfamiliar picture name therefore
            // also reads as claimed, so check the names here first when a D is unexpected.
            const std::string p = image ? image->getPictureName() : "";
            return p.find("_d_") != std::string::npos   ? "L"
                   : p.find("_s_") != std::string::npos ? "C"
                                                        : "D";
        };
        // img_di1 is the free column and img_di2 the premium one. The first result is wrapped in
        // std::string because the lambda returns plain char pointers, which cannot be joined with
        // +.
        for (const Ref<engine::Widget>& row : s.trackRows())
            out.push_back(std::string(state(row->getChildByName("img_di1"))) + "/" +
                          state(row->getChildByName("img_di2")));
        return out;
    }
    static bool claimEnabled(Activity142& s) {
        return dynamic_cast<engine::Widget*>(at(s, "panel_awards.btn_receive"))->isEnabled();
    }
    static double listPercent(Activity142& s) {
        auto* list = dynamic_cast<engine::ListView*>(at(s, "panel_awards.list"));
        return list->getScrolledPercentHorizontal();
    }
    // Gives the rows in displayed order as progress text plus " ok" when the tick is visible, or "
    // open" when it is not.
    static std::vector<std::string> taskTexts(Activity142& s, int64_t type) {
        std::vector<std::string> out;
        // The loop has no count to go by: it ends at the first index for which taskRow gives null.
        for (size_t i = 0; auto* row = s.taskRow(type, i); ++i)
            out.push_back(textOf(row->getChildByName("lab_jindu")) +
                          (shownNode(row->getChildByName("img_ok")) ? " ok" : " open"));
        return out;
    }
};

TEST_F(PassScreen, TheTrackShowsLevelLooksAndStartsByLevel) {
    struct Case {
        const char* record;
        const char* exp;
        int bar;
        double percent;
        bool claimable;
    };
    // The bar is a whole percentage of the next row's exp: 52 of 104 is 50, and 10 of 107 is 9.3,
    // shown as 9. At level 30 there is no next row, so the text reads "70/0" and the bar stays at
    // 0 instead of dividing by zero.
    for (const Case& c : std::vector<Case>{
             {R"({"level": 0, "exp": 0})", "0/101", 0, 0, false},
             {R"({"level": 3, "exp": 52, "rewardLine": [1]})", "52/104", 50, 0, true},
             {R"({"level": 5, "exp": 0, "rewardLine": [1, 2, 3, 4, 5]})", "0/106", 0, 0, false},
             {R"({"level": 6, "exp": 10})", "10/107", 9, 20, true},
             {R"({"level": 30, "exp": 70, "vip": 1})", "70/0", 0, 100, true}}) {
        SCOPED_TRACE(c.record);
        record(c.record);
        Activity142* s = open();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->trackBuilt());
        EXPECT_EQ(text(*s, "panel_level.lab_exp"), c.exp);
        EXPECT_DOUBLE_EQ(dynamic_cast<engine::LoadingBar*>(at(*s, "panel_level.bar"))->getPercent(),
                         c.bar);
        EXPECT_NEAR(listPercent(*s), c.percent, 1e-6);
        EXPECT_EQ(claimEnabled(*s), c.claimable);
        // The old screen has to leave the stack before the next case, because open() looks the
        // screen up by name and must not find the previous one.
        s->onClose();
        advance(0.2);
    }
}

TEST_F(PassScreen, TheDaysLeftCountWholeDaysAndNoEndReadsForever) {
    // The time is read once, while each case moves the clock on by about 1.4 s. The spare 100 s in
    // the first case keeps the remainder above three whole days when the label is made.
    const double now = timetool::getTime();
    struct Case {
        std::optional<double> end;
        const char* text;
    };
    // Part days are dropped, so one hour left reads 0, and an end already an hour past also reads
    // 0 rather than a negative count. An activity without an end gets its own text.
    for (const Case& c : std::vector<Case>{{now + 3 * 86400 + 100, "3 day(s) left"},
                                           {now + 3600, "0 day(s) left"},
                                           {now - 3600, "0 day(s) left"},
                                           {std::nullopt, "No end date"}}) {
        SCOPED_TRACE(c.text);
        world().activity(RawActivity(142).end(c.end));
        Activity142* s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(text(*s, "panel_level.lab_time"), c.text);
        s->onClose();
        advance(0.2);
    }
}

TEST_F(PassScreen, WithoutPremiumReachedRowsOfferTheFreeColumnOnly) {
    // In rewardLine a plain number is a claimed free reward and "vip_N" a claimed premium one. At
    // level 3 without premium, row 1 is D/L, row 2 is C/D because its premium claim still counts,
    // row 3 is C/L, and rows 4 and 5 are not reached.
    record(R"({"level": 3, "exp": 0, "rewardLine": [1, "vip_2"]})");
    Activity142* s = open(reply(settings(), levelRows(5)));
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(looks(*s), ElementsAre("D/L", "C/D", "C/L", "L/L", "L/L"));
    EXPECT_EQ(text(*s, "panel_level.btn_hjl.lab_hjl"), "Golden Pass");
    EXPECT_TRUE(shownNode(at(*s, "panel_awards.node_lock")));
    // Masks: hidden when claimable, 150 locked, 70 claimed; ticks only on claimed items.
    const Ref<engine::Widget>& row1 = s->trackRows()[0];
    EXPECT_EQ(row1->getChildByName("img_zhezhao_1")->getOpacity(), 70);
    EXPECT_EQ(row1->getChildByName("img_zhezhao_2")->getOpacity(), 150);
    EXPECT_FALSE(shownNode(s->trackRows()[1]->getChildByName("img_zhezhao_1")));
    EXPECT_TRUE(shownNode(row1->getChildByName("img_gou1")));
    EXPECT_FALSE(shownNode(row1->getChildByName("img_gou2")));
    // Row 2 has two premium items, both ticked; row 1's second premium place is empty.
    EXPECT_TRUE(shownNode(s->trackRows()[1]->getChildByName("img_gou3")));
    EXPECT_FALSE(shownNode(row1->getChildByName("img_gou3")));
}

TEST_F(PassScreen, ThePassButtonOpensAPanelOrTipsAtTheTop) {
    // With both panels stubbed, a tap leaves just a name and arguments to check, and the real
    // panels' behaviour stays out of this test.
    test::StubViews stubs({kPremium, kLevels});
    struct Case {
        const char* record;
        std::vector<std::string> opened;
        std::vector<std::string> tips;
    };
    // Owning the pass is decided before the level. Without it the premium panel opens even at
    // level 30; with it, level 30 gives a tip and level 12 opens the level panel.
    for (const Case& c :
         std::vector<Case>{{R"({"level": 30})", {kPremium}, {}},
                           {R"({"level": 30, "vip": 1})", {}, {"The pass is at its highest level"}},
                           {R"({"level": 12, "vip": 1})", {kLevels}, {}}}) {
        SCOPED_TRACE(c.record);
        record(c.record);
        Activity142* s = open();
        ASSERT_NE(s, nullptr);
        tapNode(at(*s, "panel_level.btn_hjl"));
        advance(0.1);
        std::vector<std::string> names;
        for (const test::StubOpening& o : stubs.opened())
            names.push_back(o.name);
        EXPECT_EQ(names, c.opened);
        EXPECT_EQ(toasts(), c.tips);
        if (!stubs.opened().empty()) {
            EXPECT_EQ(stubs.opened()[0].args[0], Value(142));
            // The third argument depends on the panel: the tests further down pass an item id to
            // the premium panel and the reward rows to the level panel.
            EXPECT_EQ(stubs.opened()[0].args.size(), 3u);
        }
        clearScreens();
        // Openings pile up in the stub, so they are dropped here to let the next case see its own.
        stubs.clear();
    }
}

TEST_F(PassScreen, ThePreviewOffersTheNextBigRowAndKeepsTheLastWithoutOne) {
    record(R"({"level": 12})");
    Activity142* s = open();
    ASSERT_NE(s, nullptr);
    // The search looks strictly above the given level for a row marked outstanding: 12 finds 20,
    // and 25 finds 30.
    EXPECT_EQ(s->curPreviewIdx(), 20);
    EXPECT_EQ(text(*s, "panel_awards.panel_preview.lab_level"), "Grand reward at Lv.20");
    s->showAwardsPreview(25);
    EXPECT_EQ(s->curPreviewIdx(), 30);
    s->showAwardsPreview(30);
    // Nothing lies above 30, so the index falls to 0 while the label and the item stay as they
    // were. An index of 0 therefore does not mean that the preview is empty.
    EXPECT_EQ(s->curPreviewIdx(), 0);
    EXPECT_EQ(text(*s, "panel_awards.panel_preview.lab_level"), "Grand reward at Lv.30");
    EXPECT_NE(at(*s, "panel_awards.panel_preview.node_item1")->getChildByName("item"), nullptr);
}

TEST_F(PassScreen, TheShowcaseShowsAFigureByItemType) {
    // A weapon whose picture the package lacks falls back to the default weapon.
    const Value items = tsv::store().get("common").get("item");
    // This writes through a shared handle into the table the views read, so showPanelLeft(59999)
    // finds the row without a reload.
    items.set(Value(59999), makeMap({{"itemName", "item_name_5001"},
                                     {"itemDesc", "item_desc_5001"},
                                     {"itemType", 17},
                                     {"attribute2", 424242}}));
    record(R"({"level": 1})");
    Activity142* s = open();
    ASSERT_NE(s, nullptr);
    engine::Node* pos = at(*s, "panel_left.node_pos");
    // Reduces the showcase to one comparable string: "none", the file a skeleton was asked to
    // load, or the height of a plain icon. The skeleton cast comes first because whatever is not a
    // skeleton is reported as an icon.
    auto figure = [&]() -> std::string {
        engine::Node* f = pos->getChildByName("figure");
        if (!f) return "none";
        if (auto* sk = dynamic_cast<engine::SkeletonAnimation*>(f)) return sk->getRequestedFile();
        return "icon at " + std::to_string(static_cast<int>(f->getPositionY()));
    };
    struct Case {
        int64_t itemId;
        std::string figure;
    };
    // The weapons lead to their own skeleton files, the made-up 59999 to the default one, and 969
    // has no skeleton and appears as an icon at height 200.
    for (const Case& c :
         std::vector<Case>{{5001, "res/spine/weapon/weapon_1/weapon_1.skel"},
                           {5102, "res/spine/weapon/weapon_2/weapon_2.skel"},
                           {59999, "res/spine/weapon/weapon_11011/weapon_11011.skel"},
                           {969, "icon at 200"}}) {
        SCOPED_TRACE(c.itemId);
        s->showPanelLeft(Value(c.itemId));
        EXPECT_EQ(figure(), c.figure);
        EXPECT_NE(pos->getChildByName("circle"), nullptr);
    }
    // A hero's skin shows the hero's large figure; an unknown item changes nothing.
    s->showPanelLeft(Value(8011));
    auto* hero = dynamic_cast<engine::SkeletonAnimation*>(pos->getChildByName("figure"));
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(hero->getRequestedFile().find("_big"), std::string::npos);
    const std::string name = text(*s, "panel_left.lab_name");
    s->showPanelLeft(Value(777777));
    // Comparing node pointers shows that the figure was left alone, not replaced by an equal one.
    EXPECT_EQ(pos->getChildByName("figure"), hero);
    EXPECT_EQ(text(*s, "panel_left.lab_name"), name);
    // The config store is reached through a free function, not through the fixture, so the added
    // row is taken back by hand to keep it from other tests.
    items.set(Value(59999), Value());
}

TEST_F(PassScreen, TheSelectionFrameFollowsTheTappedIconAndLeavesAChangedPreview) {
    record(R"({"level": 3})");
    Activity142* s = open();
    ASSERT_NE(s, nullptr);
    // Counts direct children named "kuang", so the frame has to hang on the row or on the preview
    // panel itself. One placed deeper, inside an icon, would count as 0.
    auto frames = [&](engine::Node& parent) {
        size_t n = 0;
        for (const Ref<engine::Node>& c : parent.getChildren())
            if (c->getName() == "kuang") ++n;
        return n;
    };
    engine::Widget& row2 = *s->trackRows()[1];
    engine::Node& preview = *at(*s, "panel_awards.panel_preview");
    // Tapping the premium item of row 2 puts Gold on the left panel. The later tap on the
    // preview's first item shows Silver, so the name proves which tap took effect.
    tapNode(row2.getChildByName("node_item2")->getChildByName("item"));
    advance(0.1);
    EXPECT_EQ(frames(row2), 1u);
    EXPECT_EQ(text(*s, "panel_left.lab_name"), "Gold");
    tapNode(preview.getChildByName("node_item1")->getChildByName("item"));
    advance(0.1);
    EXPECT_EQ(frames(row2), 0u);
    EXPECT_EQ(frames(preview), 1u);
    EXPECT_EQ(text(*s, "panel_left.lab_name"), "Silver");
    // A new preview row takes the frame away with its old contents.
    s->showAwardsPreview(10);
    EXPECT_EQ(frames(preview), 0u);
}

TEST_F(PassScreen, AClaimRenewsTheSnapshotAndEveryRowsLook) {
    // The reply claims less than was open: all three free rewards but just the first premium one.
    // Rows 2 and 3 must then read D/C, which shows that the looks follow the record in autoStore
    // and not an assumption that a claim takes everything.
    Value claim = makeMap(
        {{"code", 0},
         {"data",
          makeMap({{"reward", makeMap({{"10001", 1500}})},
                   {"autoStore",
                    makeMap({{"3",
                              makeMap({{"39", makeMap({{"rewardLine",
                                                        makeList({1, 2, 3, "vip_1"})}})}})}})}})}});
    startServer(makeMap({{"activityTask/getReward", claim}}));
    test::StubViews stubs({kAwards});
    record(R"({"level": 3, "vip": 1, "rewardLine": [1]})");
    Activity142* s = open(reply(settings(), levelRows(4)));
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(looks(*s), ElementsAre("D/C", "C/C", "C/C", "L/L"));
    tapNode(at(*s, "panel_awards.btn_receive"));
    settle();
    advance(0.1);
    // The request has an empty body: the client does not name the rows it wants.
    EXPECT_THAT(sent("activityTask/getReward"), ElementsAre("{}"));
    EXPECT_THAT(looks(*s), ElementsAre("D/D", "D/C", "D/C", "L/L"));
    // The button stays enabled because the premium rewards of rows 2 and 3 are still open.
    EXPECT_TRUE(claimEnabled(*s));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, kAwards);
    // Free claims are kept apart from premium ones, so "vip_1" does not count and the size is 3,
    // not 4.
    EXPECT_EQ(s->serverData().freeClaimed.size(), 3u);
}

TEST_F(PassScreen, ThePollAnimatesChangesOnlyWhileOnTop) {
    // Tasks are keyed by type, then by id, and hold progress followed by a done flag. Here daily
    // task 1 stands at 4 and is not done.
    record(R"({"level": 5, "exp": 60, "task": {"1": {"1": [4, 0], "2": [3, 0]}}})");
    Activity142* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(looks(*s)[4], "C/L");

    // Premium bought: the label at once, the premium columns 0.5 s later.
    record(R"({"vip": 1})");
    // 0.55 s is enough for the poll to see the new record but ends before the delayed premium
    // columns change, so the two steps can be checked apart.
    advance(0.55);
    EXPECT_EQ(text(*s, "panel_level.btn_hjl.lab_hjl"), "Buy Levels");
    EXPECT_EQ(looks(*s)[4], "C/L");
    advance(0.55);
    EXPECT_EQ(looks(*s)[4], "C/C");

    // Paused under a panel; on top again a block of ten levels flies 30 icons.
    {
        test::StubViews stubs({kLevels});
        tapNode(at(*s, "panel_level.btn_hjl"));
        advance(0.1);
        record(R"({"level": 15})");
        // This is far longer than the poll needs, so a snapshot still at level 5 means that
        // polling is paused and not merely late.
        advance(1.5);
        EXPECT_EQ(s->serverData().level, 5);
        EXPECT_EQ(s->flyingIcons(), 0u);
        ui_->getStackTopView()->onClose();
        advance(0.55);
        EXPECT_EQ(s->flyingIcons(), 30u);
        EXPECT_EQ(s->serverData().level, 15);
        // The snapshot already says 15, yet the text keeps row 6's 106 while the icons fly. It
        // moves to row 16's 116 once they have landed, so the snapshot and the labels differ for a
        // moment by design.
        EXPECT_EQ(text(*s, "panel_level.lab_exp"), "60/106");
        advance(1.5);
        EXPECT_EQ(s->flyingIcons(), 0u);
        EXPECT_EQ(text(*s, "panel_level.lab_exp"), "60/116");
    }

    // A rise of another size waits; tasks only in the record count nothing.
    record(R"({"level": 17, "task": {"1": {"1": [4, 0], "2": [3, 0], "9": [5, 1]}}})");
    advance(1);
    EXPECT_EQ(s->serverData().level, 15);
    // A changed task that is done: 10 icons, and the level comes along.
    record(R"({"task": {"1": {"1": [10, 1], "2": [3, 0], "9": [5, 1]}}})");
    // Task 1 goes from [4, 0] to [10, 1]. This finished task triggers the update, and the waiting
    // level 17 from the earlier record is taken over in the same step.
    advance(0.55);
    EXPECT_EQ(s->flyingIcons(), 10u);
    EXPECT_EQ(s->serverData().level, 17);
}

TEST_F(PassScreen, AnOpenTaskChangeRebuildsTheListInViewWithoutIcons) {
    record(R"({"level": 1, "task": {"1": {"3": [0, 0], "1": [10, 1], "2": [5, 0]}},
               "times": {"1": 1}})");
    Activity142* s = open();
    ASSERT_NE(s, nullptr);
    tapNode(at(*s, "node_ani_left.btn_daily_task"));
    advance(0.2);
    EXPECT_EQ(s->curPageName(), "btn_daily_task");
    // Open tasks come first by rising id, then the done ones, whatever order the record has them
    // in.
    EXPECT_THAT(s->taskIds(1), ElementsAre(2, 3, 1));
    // Task 2 moves from 5 to 6 of 10 and stays open, so the snapshot and the row change while no
    // icons fly.
    record(R"({"task": {"1": {"3": [0, 0], "1": [10, 1], "2": [6, 0]}}})");
    advance(0.6);
    EXPECT_EQ(s->flyingIcons(), 0u);
    EXPECT_EQ(s->serverData().tasks.at(1).at(2).progress, 6);
    EXPECT_EQ(textOf(s->taskRow(1, 0)->getChildByName("lab_jindu")), "6/10");
}

TEST_F(PassScreen, ARebuildKeepsTheSnapshotAndAnimatesWhatChanged) {
    test::StubViews stubs({"battle.view"});
    openCity();
    record(R"({"level": 2, "task": {"2": {"1": [0, 0]}}})");
    Activity142* s = open();
    ASSERT_NE(s, nullptr);
    tapNode(at(*s, "node_ani_left.btn_week_task"));
    advance(0.1);
    // Swapping the root away and back makes the screen be built a second time. The record changes
    // in between, so the new screen starts with an older snapshot than the record.
    ui_->closeUIRoot();
    ui_->switchUI("battle.view");
    advance(0.2);
    record(R"({"level": 3, "task": {"2": {"1": [5, 1]}}})");
    ui_->closeUIRoot();
    ui_->switchUI("city.view");
    advance(0.5);
    // The earlier pointer belongs to the screen from before the swap and must not be used again,
    // so the new one is looked up.
    s = dynamic_cast<Activity142*>(ui_->getStackViewByName(Activity142::kViewName));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->curPageName(), "btn_week_task");
    EXPECT_TRUE(shownNode(at(*s, "panel_week_task")));
    // The level must still be the old one here. If the rebuild read the record afresh, the next
    // poll would find no difference and nothing would be animated.
    EXPECT_EQ(s->serverData().level, 2);
    advance(0.6);
    // The ten icons come from the weekly task that was finished meanwhile. A rise of one level
    // starts none by itself.
    EXPECT_EQ(s->flyingIcons(), 10u);
    EXPECT_EQ(s->serverData().level, 3);
}

TEST_F(PassScreen, TasksStandOpenBeforeDoneAndShowTheirTargets) {
    // Daily tasks 1 (target 10), 3 and 4 (target 3) of the shipped pool; 99 has no row.
    record(R"({"task": {"1": {"4": [3, 0], "3": [1, 1], "1": [4, 0], "99": [0, 0]}},
               "times": {"1": 0}})");
    Activity142* s = open();
    ASSERT_NE(s, nullptr);
    s->showPage("btn_daily_task");
    advance(0.1);
    EXPECT_THAT(s->taskIds(1), ElementsAre(1, 99, 3, 4));
    EXPECT_THAT(taskTexts(*s, 1), ElementsAre("4/10 open", "0/1 open", "3/3 ok", "3/3 ok"));
    engine::Widget* unknown = s->taskRow(1, 1);
    EXPECT_EQ(textOf(unknown->getChildByName("lab_task_exp")), "0");
    EXPECT_EQ(textOf(unknown->getChildByName("lab_task_desc")), "Complete 1 task(s)");
    EXPECT_EQ(text(*s, "panel_daily_task.lab_left_count"), "0");
    EXPECT_TRUE(shownNode(at(*s, "panel_daily_task.btn_refresh")));
}

TEST_F(PassScreen, ARefreshReplacesItsRowInPlaceOrTipsWithNoneLeft) {
    // The reply's task list drops 1 and brings in 30. The screen has to work out from the two
    // lists which task replaced the one that was refreshed.
    Value flush = makeMap(
        {{"code", 0},
         {"data",
          makeMap({{"autoStore",
                    json(R"({"3": {"39": {"task": {"1": {"2": [3, 0], "5": [1, 1], "30": [0, 0]}},
                                          "times": {"1": 0}}}})")}})}});
    startServer(makeMap({{"activityTask/flushTask", flush}}));
    record(R"({"task": {"1": {"1": [4, 0], "2": [3, 0], "5": [1, 1]}}, "times": {"1": 1}})");
    Activity142* s = open();
    ASSERT_NE(s, nullptr);
    s->showPage("btn_daily_task");
    advance(0.1);
    EXPECT_THAT(s->taskIds(1), ElementsAre(1, 2, 5));
    engine::Widget* first = s->taskRow(1, 0);
    tapNode(first->getChildByName("btn_task_refresh"));
    settle();
    advance(0.1);
    EXPECT_THAT(sent("activityTask/flushTask"), ElementsAre(R"({"taskType":1,"taskId":1})"));
    // Task 30 takes row 1's place though it sorts last; the other rows stay as they were.
    EXPECT_THAT(s->taskIds(1), ElementsAre(30, 2, 5));
    // The widget is the same as before the tap: the row is refilled in place, so the list is
    // neither rebuilt nor sorted again.
    EXPECT_EQ(s->taskRow(1, 0), first);
    EXPECT_EQ(text(*s, "panel_daily_task.lab_left_count"), "0");
    EXPECT_TRUE(shownNode(at(*s, "panel_daily_task.btn_refresh")));

    // No refresh is left after the first one, so the call is refused on the client. The number of
    // requests stays at 1 and just the tip appears.
    s->taskRefresh(1, 1);
    settle();
    EXPECT_EQ(sent("activityTask/flushTask").size(), 1u);
    EXPECT_THAT(toasts(), ElementsAre("No refreshes left"));
}

TEST_F(PassScreen, BoughtRefreshesChargeByPriceRowAndStopAtTheLimit) {
    Value bought = makeMap({{"code", 0}, {"data", makeMap({{"autoStore", json(R"({"3": {"39": {
                                "times": {"2": 1}, "buyTimes": {"2": 2}}}})")}})}});
    startServer(makeMap({{"activityTask/buyFlushTimes", bought}}));
    // Weekly refreshes are priced by row 31 and daily ones by row 30. Entries are picked by the
    // number already bought: with one bought, the second entry applies and the price is 80.
    merge(json(R"({"config": {"price": {"31": {"priceId": "31", "cost": "10002,40|10002,80"}}}})"));
    setPlayer({{"gold", 1000}});
    record(R"({"times": {"2": 0}, "buyTimes": {"2": 1}})");
    Activity142* s = open();
    ASSERT_NE(s, nullptr);
    s->showPage("btn_week_task");
    advance(0.1);
    s->buyRefresh(2);
    advance(0.1);
    ViewBase* box =
        dynamic_cast<ViewBase*>(ui_->messageLayer().getChildByName("common.message_box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->initArgs()[0].getString("content"),
              "Spend 80 gold on one refresh? (1 left to buy)");
    // Calling the callback stands in for tapping the yes button. The argument is empty because the
    // answer needs no data.
    box->initArgs()[0].get("yesCb").call(Args{});
    settle();
    advance(0.1);
    EXPECT_THAT(sent("activityTask/buyFlushTimes"), ElementsAre(R"({"taskType":2})"));
    EXPECT_EQ(text(*s, "panel_week_task.lab_left_count"), "1");
    // The buy button shows when no free refresh is left, and the purchase has just raised the
    // count to 1.
    EXPECT_FALSE(shownNode(at(*s, "panel_week_task.btn_refresh")));
    // Whatever the layer still holds is removed, so a box found by the last check could only come
    // from the second buyRefresh call.
    ui_->messageLayer().removeAllChildren();
    // Two bought of two: the tip, and no box.
    s->buyRefresh(2);
    advance(0.1);
    EXPECT_THAT(toasts(), ElementsAre("No more refreshes can be bought"));
    EXPECT_EQ(ui_->messageLayer().getChildByName("common.message_box"), nullptr);
}

TEST_F(PassScreen, BuyingPastThePriceRowsEndChargesItsLastEntry) {
    // Two prices stand against a limit of three purchases. With 0, 1 and 2 bought the cost is 20,
    // 50 and 50, because the last entry repeats, and 3, 2 and 1 purchases are left.
    merge(json(R"({"config": {"price": {"30": {"priceId": "30", "cost": "10002,20|10002,50"}}}})"));
    for (int bought : {0, 1, 2}) {
        SCOPED_TRACE(bought);
        record(R"({"times": {"1": 0}, "buyTimes": {"1": )" + std::to_string(bought) + "}}");
        Activity142* s = open();
        ASSERT_NE(s, nullptr);
        s->showPage("btn_daily_task");
        s->buyRefresh(1);
        advance(0.1);
        auto* box =
            dynamic_cast<ViewBase*>(ui_->messageLayer().getChildByName("common.message_box"));
        ASSERT_NE(box, nullptr);
        const char* cost = bought == 0 ? "20" : "50";
        EXPECT_EQ(box->initArgs()[0].getString("content"),
                  "Spend " + std::string(cost) + " gold on one refresh? (" +
                      std::to_string(3 - bought) + " left to buy)");
        clearScreens();
    }
}

TEST_F(PassScreen, RepliesOfTheWrongShapeOpenAnEmptyTrack) {
    record(R"({"level": "high", "task": [1, 2], "rewardLine": "all"})");
    // The three replies go wrong at different depths: the whole reply is a string, its members
    // have the wrong types, or the members fit but the settings are empty and the one row has no
    // exp. All of them must end in the same empty state, with "0/0" and no claim.
    for (const char* data :
         {R"("none")", R"({"activityTask": "x", "activityTaskRewardOriginal": 3})",
          R"({"activityTask": [], "activityTaskRewardOriginal": [{"level": 1}]})"}) {
        SCOPED_TRACE(data);
        Activity142* s = open(json(data));
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->trackBuilt());
        EXPECT_FALSE(claimEnabled(*s));
        EXPECT_EQ(text(*s, "panel_level.lab_exp"), "0/0");
        s->showPage("btn_daily_task");
        EXPECT_THAT(s->taskIds(1), IsEmpty());
        s->onClose();
        advance(0.2);
    }
}

TEST_F(PassScreen, ADeliveredPurchaseOfThePassShowsItsRewardOverThePanel) {
    record(R"({"level": 5})");
    Activity142* s = open();
    ASSERT_NE(s, nullptr);
    const auto post = [](int64_t product) {
        message::postMessage(
            "push_functionType_13",
            makeMap({{"functionType", 13},
                     {"productId", product},
                     {"activityTask",
                      makeMap({{"reward", makeMap({{Value(int64_t{10002}), Value(50)}})}})}}));
    };
    // Product 7 is not the pass's product, which is 12 in settings(). The 0.2 s wait is longer
    // than the 0.15 s in which the matching push shows its reward, so finding nothing means the
    // push was ignored.
    post(7);
    advance(0.2);
    EXPECT_EQ(ui_->messageLayer().getChildByName(kAwards), nullptr);
    post(12);
    // The reward is delayed a little after the push: still absent at 0.05 s and present by 0.15 s.
    advance(0.05);
    EXPECT_EQ(ui_->messageLayer().getChildByName(kAwards), nullptr);
    advance(0.1);
    EXPECT_NE(ui_->messageLayer().getChildByName(kAwards), nullptr);
}

// ---- The purchase panels

class PassPanels : public PassScreen {};

TEST_F(PassPanels, AnItemPriceAsksThenBuysAndCloses) {
    startServer(makeMap({{"activityTask/buy", makeMap({{"code", 0}})}}));
    setPlayer({{"rechargeGold", 2000}});
    // A price written as "item,amount" is paid from the player's own goods, here 980 of item
    // 10011, so the button shows an icon and the plain number. The player is given 2000 beforehand
    // to be able to pay.
    ui_->stackUI(kPremium, {Value(142), settings(R"("10011,980")"), Value(8011)});
    advance(0.6);
    auto* p = dynamic_cast<Huangjinling*>(ui_->getStackViewByName(kPremium));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text(*p, "panel_main.btn_buy.lab_cost"), "980");
    EXPECT_TRUE(shownNode(at(*p, "panel_main.btn_buy.img_cost")));
    tapNode(at(*p, "panel_main.btn_buy"));
    advance(0.1);
    ViewBase* box =
        dynamic_cast<ViewBase*>(ui_->messageLayer().getChildByName("common.message_box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->initArgs()[0].getString("content"), "Spend 980 diamonds?");
    // Nothing may reach the server until the box is answered, so this check has to stand before
    // the callback is called.
    EXPECT_THAT(sent("activityTask/buy"), IsEmpty());
    box->initArgs()[0].get("yesCb").call(Args{});
    settle();
    advance(0.1);
    // The flag separates the two purchases: premium sends vip 1, while the level panel's order
    // carries vip 0.
    EXPECT_THAT(sent("activityTask/buy"), ElementsAre(R"({"vip":1})"));
    EXPECT_EQ(ui_->getStackViewByName(kPremium), nullptr);
}

TEST_F(PassPanels, PremiumRewardsStandThreeOnLineOneAndTheRestOnLineTwo) {
    ui_->stackUI(
        kPremium,
        {Value(142), settings(R"("10002,500")", "12", R"("10001|10002|10011|969|970|972|901")"),
         Value(969)});
    advance(0.6);
    auto* p = dynamic_cast<Huangjinling*>(ui_->getStackViewByName(kPremium));
    ASSERT_NE(p, nullptr);
    std::vector<double> ys;
    for (const Ref<engine::Node>& icon :
         at(*p, "panel_main.panel_right.node_item_pos")->getChildren())
        ys.push_back(icon->getPositionY());
    // The count is asserted before the ranges are checked, because begin() + 3 needs at least
    // three elements.
    ASSERT_EQ(ys.size(), 7u);
    EXPECT_TRUE(std::all_of(ys.begin(), ys.begin() + 3, [](double y) { return y == 0; }));
    EXPECT_TRUE(std::all_of(ys.begin() + 3, ys.end(), [&](double y) { return y < 0; }));
    // Not a hero, fragment or skin: name and description only.
    EXPECT_THAT(at(*p, "panel_main.panel_left.node_pos")->getChildren(), IsEmpty());
    EXPECT_NE(text(*p, "panel_main.panel_left.lab_name"), "");
}

TEST_F(PassPanels, ARechargePriceShowsTheCurrencyAndGoesToThePurchaseFlow) {
    startServer(makeMap(
        {{"recharge/recharge", makeMap({{"code", 0}, {"data", makeMap({{"orderId", "o1"}})}})}}));
    // The bare 12 makes this a recharge price: the button shows a currency text without an item
    // icon, and buying goes to recharge/recharge instead of activityTask/buy.
    ui_->stackUI(kLevels, {Value(142), settings(R"("10002,500")", "12"), levelRows()});
    advance(0.6);
    auto* p = dynamic_cast<BuyLevelUp*>(ui_->getStackViewByName(kLevels));
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(shownNode(at(*p, "panel_main.btn_buy.img_cost")));
    // The price text is read from the button and used again in the expected question, so the test
    // does not depend on a particular currency or amount.
    const std::string cost = text(*p, "panel_main.btn_buy.lab_cost");
    EXPECT_FALSE(cost.empty());
    tapNode(at(*p, "panel_main.btn_buy"));
    advance(0.1);
    ViewBase* box =
        dynamic_cast<ViewBase*>(ui_->messageLayer().getChildByName("common.message_box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->initArgs()[0].getString("content"), "Buy pass levels for " + cost + "?");
    box->initArgs()[0].get("yesCb").call(Args{});
    settle();
    advance(0.1);
    const std::vector<std::string> orders = sent("recharge/recharge");
    ASSERT_EQ(orders.size(), 1u);
    const Value order = json(orders[0]).get("productParam");
    EXPECT_EQ(order.get("productType"), Value(5));
    EXPECT_EQ(order.get("productId"), Value(12));
    EXPECT_EQ(order.get("vip"), Value(0));
    // The desktop's order completes in its reply, and the panel closes.
    EXPECT_EQ(ui_->getStackViewByName(kLevels), nullptr);
}

TEST_F(PassPanels, TheLevelPanelListsTheRowsThatExistAndItsDescription) {
    struct Case {
        int level;
        size_t rewards;
        size_t lines;
        const char* channel;
        const char* desc;
    };
    // The reward figures add up free items, premium items and the extra 969 of even rows. From
    // level 27 just rows 28 to 30 remain, which gives 3 + 3 + 2 = 8. The list holds five rewards a
    // line, so 8 need 2 lines and 27 need 6.
    for (const Case& c : std::vector<Case>{
             {0, 11 + 11 + 5, 6, "", "Buy 10 levels: reach Lv.10 and get these 27 rewards at once"},
             {27, 3 + 3 + 2, 2, "", "Buy 10 levels: reach Lv.37 and get these 8 rewards at once"},
             {30, 0, 0, "", "Buy 10 levels: reach Lv.40 and get these 0 rewards at once"},
             {30, 0, 0, "strelo", "Buy 40 levels: reach Lv.0 and get these %s rewards at once"}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.channel);
        if (*c.channel) app::CHANNEL = c.channel;
        record(R"({"level": )" + std::to_string(c.level) + "}");
        ui_->stackUI(kLevels, {Value(142), settings(), levelRows()});
        advance(0.6);
        auto* p = dynamic_cast<BuyLevelUp*>(ui_->getStackViewByName(kLevels));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->rewardCount(), c.rewards);
        EXPECT_EQ(dynamic_cast<engine::ListView*>(at(*p, "panel_main.list"))->getItemCount(),
                  c.lines);
        auto* desc =
            dynamic_cast<engine::RichText*>(at(*p, "panel_main.node_desc")->getChildByName("desc"));
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->getLaidOutText(), c.desc);
        // A tap beside the panel closes it.
        clearScreens();
        // The channel is global state outside the fixture, so it is put back at the end of each
        // case.
        app::CHANNEL.reset();
    }
}

}  // namespace
