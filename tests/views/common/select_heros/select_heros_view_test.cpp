// The hero selection screen on the real view stack over the city, with the model of
// tests/fixtures/teams/player.json and tests/fixtures/views/select_heros/model.json (garrison
// heroes of several owners with rental counts and prices, a chaos trial status, a guild boss
// record): the grid of every caller against its golden, the tap rule and its toasts, the states
// and the preset messages, the peak arena's teams, the closes and the hand-over to the launcher.

#include "views/common/select_heros/select_heros_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "golden_file.h"
#include "teams_fixture.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/trick/trick_select_panel.h"
#include "views/common/select_heros/bottom_controller.h"
#include "views/common/team_setting.h"

namespace {

using select_heros::KeyList;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kView = "common.select_heros.select_heros";
constexpr const char* kDeviceKey = "PVE_TEAM_77001";

using test::Posted;

select_heros::Key ownKey(int64_t heroId) {
    return select_heros::getKey(heroId, tsv::commonRow("card", heroId).getInt("pos"));
}
select_heros::Key rentedKey(int64_t heroId, int64_t owner) {
    return select_heros::getKey(heroId, select_heros::kRentedPos, owner);
}

class SelectHerosViewTest : public test::TeamsFixture {
protected:
    void SetUp() override {
        TeamsFixture::SetUp();
        syncModelFromServer(test::fixtureJson("views/select_heros/model.json"), false);
    }
    void TearDown() override {
        screen_.reset();
        TeamsFixture::TearDown();
    }

    // Stacks the screen and runs frames until its grid is built.
    SelectHerosView& open(int64_t instanceId, std::string_view params = "{}") {
        return openWith({Value(instanceId), test::json(params)});
    }
    SelectHerosView& openWith(std::vector<Value> args) {
        Ref<ViewBase> v = ui_->stackUI(kView, std::move(args));
        screen_ = refCast<SelectHerosView>(v);
        EXPECT_TRUE(screen_);
        EXPECT_TRUE(test::pumpUntil([&] { return screen_->viewStatus() == 1; }, kWatchdogFrames));
        return *screen_;
    }
    // Frames past the screen's touch cover of its first moments.
    static void pastTheTouchCover() { test::pumpFrames(40); }
    bool isOpen() const { return ui_->getStackViewByName(kView) != nullptr; }

    static engine::Node* part(engine::Node& cell, std::string_view name) {
        if (engine::Node* own = nodetool::get(cell, name)) return own;
        return nodetool::get(cell, "node_badge." + std::string(name));
    }
    static bool shown(engine::Node& cell, std::string_view name) {
        engine::Node* n = part(cell, name);
        return n && n->isVisible();
    }
    static std::string text(engine::Node& cell, std::string_view name) {
        auto* t = dynamic_cast<engine::Text*>(part(cell, name));
        return t ? std::string(t->getString()) : "";
    }

    // One cell as the golden holds it: its key, name, labels or bars, and its badge.
    static Value cellSummary(engine::Widget& cell) {
        Value out = makeMap({{"key", cell.getUserField("_key")}, {"name", text(cell, "lab_name")}});
        if (auto* hp = dynamic_cast<engine::LoadingBar*>(part(cell, "bar_hp"))) {
            out.set("hp", hp->getPercent());
            out.set("mp", dynamic_cast<engine::LoadingBar*>(part(cell, "bar_mp"))->getPercent());
        } else {
            out.set("level", text(cell, "lab_level"));
            out.set("cp", text(cell, "lab_cp"));
        }
        if (shown(cell, "node_badge")) {
            Value badge = makeTable();
            for (const char* name : {"img_selected", "img_xf", "img_hb", "img_team", "img_mark"}) {
                if (!shown(cell, name)) continue;
                auto* image = dynamic_cast<engine::ImageView*>(part(cell, name));
                badge.set(name, image ? Value(image->getPictureName()) : Value(true));
            }
            out.set("badge", badge);
        }
        return out;
    }
    // The pages in their order, the top line and the combo images.
    Value gridSummary(SelectHerosView& s) {
        Value out = makeTable();
        for (int64_t page : {int64_t{0}, int64_t{1}, int64_t{2}, int64_t{3}, int64_t{10}}) {
            s.refreshHerosList(page);
            Value cells = makeTable();
            for (engine::Widget* cell : s.curItemList())
                cells.asTable().append(cellSummary(*cell));
            out.set("page " + std::to_string(page), cells);
        }
        s.refreshHerosList(0);
        engine::Text* top = s.topTip();
        out.set("top", top->isVisible() ? Value(std::string(top->getString())) : Value(false));
        engine::Node* combo = nodetool::get(*s.getResourceNode(), "panel_top.node_combo");
        out.set("combo images",
                Value(static_cast<int64_t>(combo->isVisible() ? combo->getChildren().size() : 0)));
        return out;
    }

    void tapCell(SelectHerosView& s, select_heros::Key key) {
        engine::Node* cell = s.cellOf(key);
        ASSERT_NE(cell, nullptr) << key;
        s.onSelectHero(cell, SelectHerosScreen::ByTouch::Yes);
    }

    Ref<SelectHerosView> screen_;
};

// Every row of the callers table: the cells of each page in order, the marks, the chaos bars,
// the world boss's top line and the combo limit line.
TEST_F(SelectHerosViewTest, EachCallerSeesItsGrid) {
    struct Case {
        const char* name;
        int64_t instanceId;
        const char* params;
    };
    const Case cases[] = {
        {"dungeon", 10101, R"({"fight": true})"},
        {"chaos_trial", 80101, R"({"fight": true})"},
        {"tower", 120100, R"({"fight": true, "gateID": 3, "limitCombo": [1, 4]})"},
        {"world_boss_4_kills", 90000, R"({"killTimes": 4})"},
        {"world_boss_no_kills", 90000, R"({"killTimes": 0})"},
        {"guild_boss", 130101, R"({"fight": true, "hp": 100, "hpNow": 80})"},
        {"guild_boss_simulation", 130101, R"({"fight": true, "isTest": true})"},
        {"ranked_arena_defence", 10086, "{}"},
        {"weather_arena", 10087, R"({"fight": true, "limitCombo": [3, 5]})"},
        {"weather_arena_no_limit", 10087, R"({"limitCombo": [0, 3]})"},
        {"peak_arena", 10090, "{}"},
        {"official_rank", 10091, "{}"},
        {"friendly_duel", 10085, R"({"fight": true})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectHerosView& s = open(c.instanceId, c.params);
        test::expectGolden("views/select_heros", c.name,
                           jsonEncode(gridSummary(s), JsonStyle::Pretty) + "\n");
        s.onClose();
        test::pumpFrames(2);
    }
}

// The chaos trial's already-rented hero is its only garrison cell, listed without an owner and
// choosable although its owner was rented from; heroes below level 20 are not offered.
TEST_F(SelectHerosViewTest, TheChaosTrialOffersItsRentedHeroAndItsStrongHeroes) {
    SelectHerosView& s = open(80101, R"({"fight": true})");
    EXPECT_EQ(s.ownCandidateCount(), 4u);  // 1, 2, 3 and 7 reach level 20
    EXPECT_EQ(s.rentZJHeroId(), Value(16));
    ASSERT_NE(s.cellOf(rentedKey(16, 0)), nullptr);
    EXPECT_EQ(s.cellOf(rentedKey(13, 1600011)), nullptr);
    tapCell(s, rentedKey(16, 0));
    EXPECT_TRUE(s.bottomController().isSelectedThisHero(rentedKey(16, 0)));
    EXPECT_THAT(toasts(), IsEmpty());
    // Without a rented hero every strong enough garrison hero of another player is offered.
    s.onClose();
    test::pumpFrames(2);
    sync(R"({"autoStore": {"3": {"36": {"status": {"cards": {"16": {"isZhujun": false}}}}}}})");
    SelectHerosView& again = open(80101, R"({"fight": true})");
    EXPECT_EQ(again.rentZJHeroId(), Value());
    for (auto [hero, owner] :
         {std::pair{4, 1600007}, {16, 1600009}, {13, 1600011}, {2, 1600012}, {5, 1600013}})
        EXPECT_NE(again.cellOf(rentedKey(hero, owner)), nullptr) << hero;
}

// The refusals of the tap rule, tested in the Part's order on one cell carrying the flags.
TEST_F(SelectHerosViewTest, AnUnusableCellShowsItsFirstToast) {
    SelectHerosView& s = open(10101, R"({"fight": true})");
    engine::Node* cell = s.cellOf(ownKey(5));
    ASSERT_NE(cell, nullptr);
    const struct {
        const char* field;
        const char* toast;
    } bars[] = {
        {"_guild_boss_used", "guild_fb_card_used"},
        {"_ggzj_died", "card_die"},
        {"_limit_hero_combo", "select_heros_is_limit_combo"},
        {"_wfgy", "select_heros_garrison_tip_2"},
    };
    for (const auto& b : bars)
        cell->setUserField(b.field, true);
    for (const auto& b : bars) {
        SCOPED_TRACE(b.field);
        s.onSelectHero(cell, SelectHerosScreen::ByTouch::Yes);
        EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(b.toast)));
        EXPECT_FALSE(s.bottomController().isSelectedThisHero(ownKey(5)));
        closeMessages();
        cell->setUserField(b.field, Value());
    }
}

// The marked cells of the modes refuse their taps; the guild boss simulation and the chaos
// trial's rented hero do not.
TEST_F(SelectHerosViewTest, TheModesBarTheirHeroes) {
    struct Case {
        const char* name;
        int64_t instanceId;
        const char* params;
        select_heros::Key key;
        const char* toast;  // nothing: the hero is chosen
    };
    const Case cases[] = {
        {"a hero that fought the guild boss", 130101, R"({"fight": true})", ownKey(1),
         "guild_fb_card_used"},
        {"the same in the simulation", 130101, R"({"fight": true, "isTest": true})", ownKey(1),
         nullptr},
        {"a fallen hero of the chaos trial", 80101, R"({"fight": true})", ownKey(2), "card_die"},
        {"a hero outside the tower's types", 120100, R"({"fight": true, "limitCombo": [1]})",
         ownKey(2), "select_heros_is_limit_combo"},
        {"a hero inside them", 120100, R"({"fight": true, "limitCombo": [1]})", ownKey(7), nullptr},
        {"an owner rented from before", 10101, R"({"fight": true})", rentedKey(4, 1600007),
         "select_heros_garrison_tip_2"},
        {"an owner never rented from", 10101, R"({"fight": true})", rentedKey(13, 1600011),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectHerosView& s = open(c.instanceId, c.params);
        tapCell(s, c.key);
        if (c.toast) {
            EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(c.toast)));
            EXPECT_FALSE(s.bottomController().isSelectedThisHero(c.key));
        } else {
            EXPECT_THAT(toasts(), IsEmpty());
            EXPECT_TRUE(s.bottomController().isSelectedThisHero(c.key));
        }
        closeMessages();
        s.onClose();
        test::pumpFrames(2);
    }
}

// One garrison hero a team, and one hero id once, whichever cell came first.
TEST_F(SelectHerosViewTest, AHeroIsChosenOnceAndOneGarrisonHeroATeam) {
    const struct {
        const char* name;
        select_heros::Key first;
        select_heros::Key second;
        const char* toast;
    } cases[] = {
        {"own, then its rented copy", ownKey(13), rentedKey(13, 1600011),
         "select_heros_garrison_tip_3"},
        {"rented, then the own copy", rentedKey(13, 1600011), ownKey(13),
         "select_heros_garrison_tip_3"},
        {"a second rented hero", rentedKey(13, 1600011), rentedKey(2, 1600012),
         "select_heros_garrison_tip_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectHerosView& s = open(10101, R"({"fight": true})");
        tapCell(s, c.first);
        tapCell(s, c.second);
        EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(c.toast)));
        EXPECT_TRUE(s.bottomController().isSelectedThisHero(c.first));
        EXPECT_FALSE(s.bottomController().isSelectedThisHero(c.second));
        // The chosen one still comes out.
        tapCell(s, c.first);
        EXPECT_FALSE(s.bottomController().isSelectedThisHero(c.first));
        closeMessages();
        s.onClose();
        test::pumpFrames(2);
    }
}

// A selection by touch tells the guide (hero id, pioneers); a removal and a restore do not.
// The chosen badge follows the choice.
TEST_F(SelectHerosViewTest, ASelectionByTouchTellsTheGuide) {
    Posted posted({"MsgGuideEvent"});
    SelectHerosView& s = open(10101, R"({"fight": true})");
    tapCell(s, ownKey(3));
    tapCell(s, ownKey(1));
    tapCell(s, ownKey(3));
    s.onSelectHero(s.cellOf(ownKey(5)), SelectHerosScreen::ByTouch::No);
    EXPECT_THAT(posted.lines, ElementsAre("MsgGuideEvent 4 3 1", "MsgGuideEvent 4 1 2"));
    EXPECT_TRUE(shown(*s.cellOf(ownKey(1)), "node_badge"));
    EXPECT_FALSE(shown(*s.cellOf(ownKey(3)), "node_badge"));
    EXPECT_TRUE(s.checkCardChosen(1));
    EXPECT_FALSE(s.checkCardChosen(3));
    EXPECT_EQ(s.checkChosenNum(2), (std::pair<bool, size_t>{true, 2}));
    EXPECT_EQ(s.checkChosenNum(3), (std::pair<bool, size_t>{false, 2}));
    EXPECT_EQ(s.getChosenCardsHashTb(), (std::set<int64_t>{1, 5}));
    // The guide's rectangles: the hero's own cell, the page's index-th cell.
    const std::optional<engine::Rect> own = s.setGuideSelectInView(1);
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->empty());
    EXPECT_FALSE(s.setGuideSelectInView(65));
    EXPECT_EQ(s.setGuideSelectInView2(1), s.setGuideSelectInView(1));
    EXPECT_FALSE(s.setGuideSelectInView2(0));
    EXPECT_FALSE(s.setGuideSelectInView2(s.curItemList().size() + 1));
}

TEST_F(SelectHerosViewTest, TheGuideWaitsForTheGrid) {
    Ref<ViewBase> v = ui_->stackUI(kView, {Value(10101), test::json("{}")});
    screen_ = refCast<SelectHerosView>(v);
    test::pumpFrames(4);
    // Still building: 9 own heroes and 3 garrison heroes, two steps a frame.
    ASSERT_EQ(screen_->viewStatus(), 0);
    EXPECT_FALSE(screen_->waitNewbieGuideOpenFlag());
    ASSERT_TRUE(test::pumpUntil([&] { return screen_->viewStatus() == 1; }, kWatchdogFrames));
    EXPECT_TRUE(screen_->waitNewbieGuideOpenFlag());
}

// The page buttons: the modes that refuse the rented page and the presets page say why and stay.
TEST_F(SelectHerosViewTest, ThePageButtonsRefuseWhatTheModeBars) {
    const struct {
        int64_t instanceId;
        bool presets;  // the presets page, else the rented page
        const char* toast;
    } cases[] = {
        {90000, false, "select_heros_world_boss_tip"},
        {130101, false, "guild_fb_cant_use_zj"},
        {120100, false, "select_heros_garrison_wdsy_tip"},
        {10087, false, "select_heros_garrison_pvp_tip"},
        {10086, false, "select_heros_garrison_pvp_tip"},
        {10090, false, "select_heros_garrison_pvp_tip"},
        {10085, false, "select_heros_garrison_pvp_tip"},
        {10091, false, "select_heros_garrison_gp_tip"},
        {10092, false, "select_heros_garrison_gp_tip"},
        {10090, true, "select_heros_yushe_pvp_tip"},
        {10101, false, nullptr},
        {10101, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instanceId);
        SCOPED_TRACE(c.presets ? "presets" : "rented");
        SelectHerosView& s = open(c.instanceId);
        engine::Widget* button = c.presets ? s.presetsButton() : s.pageButton(10);
        s.onChangePage(button);
        if (c.toast) {
            EXPECT_THAT(toasts(), ElementsAre(langtool::getStr(c.toast)));
            EXPECT_EQ(s.getCurrPageBtn(), s.pageButton(0));
        } else {
            EXPECT_THAT(toasts(), IsEmpty());
            EXPECT_EQ(s.getCurrPageBtn(), button);
            EXPECT_FALSE(button->isEnabled());
        }
        closeMessages();
        s.onClose();
        test::pumpFrames(2);
    }
}

// The closes: func1 before the removal, func2 after it, each once; values that are no function
// are ignored; "select_heros_view_close" on both.
TEST_F(SelectHerosViewTest, TheClosesRunTheirCallbacksOnce) {
    Posted posted({"select_heros_view_close"});
    std::vector<std::string> order;
    Value params = makeTable();
    params.set("func1", Value::function([&](Args) -> Value {
                   order.push_back(isOpen() ? "func1 open" : "func1 closed");
                   return Value();
               }));
    params.set("func2", Value::function([&](Args) -> Value {
                   order.push_back(isOpen() ? "func2 open" : "func2 closed");
                   return Value();
               }));
    SelectHerosView& s = openWith({Value(10101), params});
    s.onClose2();
    s.onClose2();
    s.onClose();
    test::pumpFrames(2);
    EXPECT_THAT(order, ElementsAre("func2 closed"));
    EXPECT_THAT(posted.lines, ElementsAre("select_heros_view_close"));

    order.clear();
    posted.lines.clear();
    SelectHerosView& back = openWith({Value(10101), params});
    back.onClose();
    back.onClose();
    test::pumpFrames(2);
    EXPECT_THAT(order, ElementsAre("func1 open"));
    EXPECT_THAT(posted.lines, ElementsAre("select_heros_view_close"));

    SelectHerosView& plain =
        openWith({Value(10101), test::json(R"({"func1": 3, "func2": "no function"})")});
    plain.onClose2();
    test::pumpFrames(2);
    EXPECT_FALSE(isOpen());
}

// Bad arguments: an instance without a row or of an unknown dungeon type closes at once through
// onClose; params that are no record count as empty.
TEST_F(SelectHerosViewTest, ABadInstanceClosesAtOnce) {
    int func1 = 0;
    Value params = makeTable();
    params.set("func1", Value::function([&](Args) -> Value {
                   ++func1;
                   return Value();
               }));
    for (const Value& instance : {Value(424242), Value(80199), Value("10101x"), Value()}) {
        SCOPED_TRACE(instance.describe());
        ui_->stackUI(kView, {instance, params});
        test::pumpFrames(3);
        EXPECT_FALSE(isOpen());
    }
    EXPECT_EQ(func1, 4);
    SelectHerosView& s = openWith({Value(10101), Value("not a record")});
    EXPECT_TRUE(s.params().isTable());
    EXPECT_EQ(s.params().asTable().length(), 0u);
}

// limitCombo that is no list of numbers sets no limit; one that starts with 0 neither.
TEST_F(SelectHerosViewTest, ABadComboLimitSetsNone) {
    for (const char* params : {R"({"limitCombo": 3})", R"({"limitCombo": [1, "x"]})",
                               R"({"limitCombo": [0, 1]})", R"({"limitCombo": []})"}) {
        SCOPED_TRACE(params);
        SelectHerosView& s = open(10087, params);
        EXPECT_THAT(s.limitCombo(), IsEmpty());
        EXPECT_FALSE(s.topTip()->isVisible());
        tapCell(s, ownKey(2));
        EXPECT_TRUE(s.bottomController().isSelectedThisHero(ownKey(2)));
        s.onClose();
        test::pumpFrames(2);
    }
}

// A saved team naming heroes not owned restores the others.
TEST_F(SelectHerosViewTest, TheSavedTeamComesBackWithoutHeroesNotOwned) {
    userdata::setLocalData(kDeviceKey, test::json(R"({"name": "pve", "heros": [3, 65, 1, 999],
        "plan": [], "posIds": [3, 65, 1, 999]})"));
    SelectHerosView& s = open(10101, R"({"fight": true})");
    EXPECT_EQ(s.bottomController().currId(), (KeyList{ownKey(3), ownKey(1)}));
    EXPECT_TRUE(shown(*s.cellOf(ownKey(3)), "node_badge"));
}

// The world boss line counts pioneers and backups against the day's slots.
TEST_F(SelectHerosViewTest, TheWorldBossLineCountsPioneersAndBackups) {
    SelectHerosView& s = open(90000, R"({"killTimes": 4})");
    for (int64_t id : {1, 2, 3, 5, 6, 7})
        tapCell(s, ownKey(id));
    const std::string line = std::string(s.topTip()->getString());
    EXPECT_EQ(line, langtool::getStr("select_heros_pioneer") + ":5/5   " +
                        langtool::getStr("select_heros_back_up") + ":1/2");
    // The sixth is a backup: its backup mark shows.
    EXPECT_TRUE(shown(*s.cellOf(ownKey(7)), "img_hb"));
    EXPECT_FALSE(shown(*s.cellOf(ownKey(7)), "img_xf"));
    EXPECT_TRUE(shown(*s.cellOf(ownKey(1)), "img_xf"));
}

// The fire button saves and hands the screen to the launcher with its launch fields.
TEST_F(SelectHerosViewTest, TheFireButtonReachesTheLauncher) {
    startServer("saved.json");
    SelectHerosView& s = open(10101, R"({"fight": true})");
    for (int64_t id : {3, 1, 5, 2, 6})
        tapCell(s, ownKey(id));
    s.bottomController().resetTrick(Value(1));
    pastTheTouchCover();
    engine::touch::tap(engine::touch::centreOf(*s.fireButton()));
    ASSERT_TRUE(test::pumpUntil([&] { return !sentActions().empty(); }, kWatchdogFrames));
    EXPECT_THAT(sentActions(), ElementsAre("instance/start"));
    EXPECT_EQ(lastSent("instance/start").get("instanceId"), Value(10101));
    const FightLaunchContext& launch = s.launchContext();
    EXPECT_EQ(jsonEncode(launch.choiceTeam), "[3,1,5,2,6]");
    EXPECT_EQ(jsonEncode(launch.chioceZJTeam), "{}");
    EXPECT_EQ(jsonEncode(launch.choosePlan), "[1]");
    EXPECT_EQ(jsonEncode(launch.posIds), "[1,3,6,2,5]");
    // The refused start leaves the screen open with the team saved.
    test::pumpFrames(10);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(jsonEncode(userdata::getLocalData(kDeviceKey).get("heros")), "[1,2,3,5,6]");
}

// The preset list's messages: use in the common state, edit into the team state, the finish
// button back; a save names the edited team and hands it to the list.
TEST_F(SelectHerosViewTest, ThePresetMessagesSwitchTheStates) {
    SelectHerosView& s = open(10101, R"({"fight": true})");
    message::postMessage("use_pre_set_team", test::json("[1, 2]"), Value(1), test::json("[]"));
    EXPECT_EQ(s.state(), SelectHerosScreen::State::Common);
    EXPECT_EQ(s.getCurrPageBtn(), s.presetsButton());
    EXPECT_EQ(s.bottomController().currId(), (KeyList{ownKey(1), ownKey(2)}));

    message::postMessage("edit_pre_set_team", test::json("[5]"), Value(), test::json("[]"));
    EXPECT_EQ(s.state(), SelectHerosScreen::State::Team);
    EXPECT_TRUE(s.teamEndButton()->isVisible());
    EXPECT_FALSE(s.endButton()->isVisible());
    EXPECT_FALSE(s.pageButton(10)->isVisible());
    EXPECT_FALSE(s.presetsButton()->isVisible());
    EXPECT_EQ(s.bottomController().currId(), (KeyList{ownKey(5)}));
    // A use while editing changes nothing.
    message::postMessage("use_pre_set_team", test::json("[7]"), Value(), test::json("[]"));
    EXPECT_EQ(s.bottomController().currId(), (KeyList{ownKey(5)}));

    tapCell(s, ownKey(6));
    message::postMessage("save_team_count_change", Value("mine"));
    EXPECT_EQ(s.state(), SelectHerosScreen::State::Common);
    const Value saved = s.teamView()->presets();
    ASSERT_EQ(saved.asTable().length(), 1u);
    EXPECT_EQ(saved.get(1).getString("name"), "mine");
    EXPECT_EQ(jsonEncode(saved.get(1).get("heros")), "[5,6]");
    // Back in picking, the choice held before editing.
    EXPECT_EQ(s.bottomController().currId(), (KeyList{ownKey(1), ownKey(2)}));

    // The add button's message opens editing; the finish button leaves it.
    message::postMessage("open_or_close_selected_heros_view", Value(1));
    EXPECT_EQ(s.state(), SelectHerosScreen::State::Team);
    pastTheTouchCover();
    engine::touch::tap(engine::touch::centreOf(*s.teamEndButton()));
    test::pumpFrames(2);
    EXPECT_EQ(s.state(), SelectHerosScreen::State::Common);
    // A "save_team_count_change" outside editing changes nothing.
    message::postMessage("save_team_count_change", Value("other"));
    EXPECT_EQ(s.teamView()->presets().asTable().length(), 1u);
}

// From the hero roster: straight into editing, closed after the save.
TEST_F(SelectHerosViewTest, FromTheRosterItOpensIntoEditingAndClosesAfterTheSave) {
    SelectHerosView& s = open(10101, R"({"fromCard": true})");
    EXPECT_EQ(s.state(), SelectHerosScreen::State::Team);
    tapCell(s, ownKey(2));
    message::postMessage("save_team_count_change", Value("roster"));
    test::pumpFrames(2);
    EXPECT_FALSE(isOpen());
    const Value stored = userdata::getLocalData("PRESUPPOSITION_TEAM_77001");
    ASSERT_TRUE(stored.isTable());
    EXPECT_EQ(stored.get(1).getString("name"), "roster");
}

// The peak arena: team flags, the presets page refused, the clear button.
TEST_F(SelectHerosViewTest, ThePeakArenaKeepsThreeTeams) {
    SelectHerosView& s = open(10090);
    auto flagOf = [&](int64_t id) {
        engine::Node& cell = *s.cellOf(ownKey(id));
        auto* image = dynamic_cast<engine::ImageView*>(part(cell, "img_team"));
        return shown(cell, "img_team") ? std::string(image->getPictureName()) : "";
    };
    // The server's teams: 1 and 2 in team 1, 3 in team 2, 5 and 6 in team 3.
    EXPECT_EQ(s.teamIdx(), 1);
    EXPECT_EQ(flagOf(1), SelectHerosScreen::Config::team1);
    EXPECT_EQ(flagOf(3), SelectHerosScreen::Config::team2);
    EXPECT_EQ(flagOf(5), SelectHerosScreen::Config::team3);
    EXPECT_EQ(flagOf(7), "");
    s.onChangeTeam(2);
    EXPECT_EQ(s.teamIdx(), 2);
    EXPECT_EQ(s.bottomController().currId(), (KeyList{ownKey(3)}));
    EXPECT_FALSE(s.teamButton(2)->isEnabled());
    EXPECT_EQ(flagOf(1), SelectHerosScreen::Config::team1);

    s.onCleanTeams();
    EXPECT_THAT(s.bottomController().currId(), IsEmpty());
    for (int team = 1; team <= 3; ++team)
        EXPECT_EQ(jsonEncode(s.bottomController().moreTeam(team).get("heros")), "{}") << team;
    for (int64_t id : {1, 3, 5})
        EXPECT_EQ(flagOf(id), "") << id;
}

// The selection key: owner × 100000 + position × 1000 + hero id, 64 bits wide, and back.
TEST_F(SelectHerosViewTest, TheSelectionKeyRoundTrips) {
    const struct {
        int64_t hero, pos, owner;
        select_heros::Key key;
    } cases[] = {
        {16, 10, 1600009, 160000910016},
        {1, 1, 0, 1001},
        {999, 99, 0, 99999},
        {65, 10, 2147483647, 214748364710065},
        {7, 3, 92233720368, 9223372036803007},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(select_heros::getKey(c.hero, c.pos, c.owner), c.key);
        const select_heros::KeyParts parts = select_heros::separateKey(c.key);
        EXPECT_EQ(parts.heroId, c.hero);
        EXPECT_EQ(parts.pos, c.pos);
        EXPECT_EQ(parts.ownerId, c.owner);
    }
    // Ids without a card row, and entries that are no id, are dropped.
    EXPECT_EQ(select_heros::changeHerosKey(test::json(R"([3, 424242, "x", 1, 3])")),
              (KeyList{ownKey(3), ownKey(1)}));
    EXPECT_THAT(select_heros::changeHerosKey(test::json("[]")), IsEmpty());
    // The add button's message may carry the keys to edit.
    SelectHerosView& s = open(10101);
    message::postMessage("open_or_close_selected_heros_view", Value(1),
                         test::json("[2003, 1001, \"x\"]"), test::json("[1]"), Value());
    EXPECT_EQ(s.state(), SelectHerosScreen::State::Team);
    EXPECT_EQ(s.bottomController().currId(), (KeyList{ownKey(3), ownKey(1)}));
}

// The screen shows itself again only when the close names its own stack size.
TEST_F(SelectHerosViewTest, OnlyItsOwnStackSizeShowsIt) {
    SelectHerosView& s = open(10101);
    s.setVisible(false);
    message::postMessage("MsgViewClose", Value(s.stackIndex + 1), Value("other"));
    EXPECT_FALSE(s.isVisible());
    message::postMessage("MsgViewClose", Value(s.stackIndex), Value("other"));
    EXPECT_TRUE(s.isVisible());
}

// The trick selection stacked over the screen: its close sets the edited team's trick, or takes
// it off and hides the bar's trick icon.
TEST_F(SelectHerosViewTest, TheTrickSelectionsCloseSetsOrTakesOffTheTeamsTrick) {
    SelectHerosView& s = open(10101, R"({"fight": true})");
    engine::Node* icon = s.barNodes().trick;
    ASSERT_NE(icon, nullptr);
    auto selection = [&](std::vector<Value> args) {
        ui_->stackUI(TrickSelectPanel::kViewName, std::move(args));
        test::pumpFrames(40);
        auto* panel =
            dynamic_cast<TrickSelectPanel*>(ui_->getStackViewByName(TrickSelectPanel::kViewName));
        EXPECT_NE(panel, nullptr);
        return panel;
    };
    TrickSelectPanel* panel = selection({});
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->focusedId().has_value());
    const int64_t first = *panel->focusedId();
    engine::touch::tap(engine::touch::centreOf(*panel->getResourceNode("panel_board.btn_equip")));
    test::pumpFrames(5);
    EXPECT_EQ(ui_->getStackViewByName(TrickSelectPanel::kViewName), nullptr);
    EXPECT_EQ(jsonEncode(s.bottomController().currPlan()), "[" + std::to_string(first) + "]");
    EXPECT_TRUE(icon->isVisible());

    panel = selection({Value(first)});
    ASSERT_NE(panel, nullptr);
    engine::touch::tap(engine::touch::centreOf(*panel->getResourceNode("panel_board.btn_unload")));
    test::pumpFrames(5);
    engine::touch::tap({10, 10});
    test::pumpFrames(5);
    EXPECT_EQ(ui_->getStackViewByName(TrickSelectPanel::kViewName), nullptr);
    EXPECT_EQ(jsonEncode(s.bottomController().currPlan()), "{}");
    EXPECT_FALSE(icon->isVisible());
}

}  // namespace
