// The selection bar through a small selection screen, against the test server in this process:
// the modes' limits, the fire rules, the garrison rent, saves with and without a battle, the
// launch fields, the peak arena's three teams, the head row on the frame clock and the restore
// of a choice.

#include "views/common/select_heros/bottom_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/widget.h"
#include "fake_select_heros.h"
#include "log_capture.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "views/common/select_heros/select_heros_battle.h"

namespace {

using select_heros::KeyList;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kDeviceKey = "PVE_TEAM_77001";
constexpr const char* kTeamFull = "The team is full.";
constexpr const char* kNeedHeroes = "Choose at least one hero.";
constexpr const char* kSaved = "The team is saved.";
constexpr int64_t kRentOwner = 1600009;
constexpr int64_t kRentHero = 16;

using test::Posted;

class BarTest : public test::TeamsBarFixture {
protected:
    // The options that offer only these own heroes (and the fixture's garrison hero of 901).
    Value offering(std::string_view own, bool rented = false) {
        Value options = makeMap({{"own", test::json(own)}});
        if (rented) {
            Value garrisons = makeTable();
            garrisons.set("1600009_16", this->garrisons().get("1600009_16"));
            options.set("rented", garrisons);
        }
        return options;
    }
    static std::string stored(const char* key = kDeviceKey) {
        const Value v = userdata::getLocalData(key);
        return v.isNil() ? "nothing" : jsonEncode(v);
    }
    static std::string ids(const Value& list) { return jsonEncode(list); }
    ViewBase* namingDialog() const {
        return ui_->getStackViewByName("city.myinfo.activation_team_name");
    }
    // A dungeon launch of hero 1 and the rented hero of 901: the fire button tapped.
    test::FakeSelectHeros& fireWithRented(const Value& rentZJ = Value(),
                                          int64_t instanceId = 10101) {
        Value options = offering("[1, 2]", true);
        if (!rentZJ.isNil()) options.set("rentZJ", rentZJ);
        test::FakeSelectHeros& s = open(instanceId, R"({"fight": true})", options);
        s.tap(1);
        s.tap(kRentHero, kRentOwner);
        s.bar().btnFireHandler();
        return s;
    }
};

TEST_F(BarTest, EachModeTakesItsNumberOfHeroesAndTheWorldBossItsBackups) {
    struct Case {
        const char* name;
        int64_t instanceId;
        const char* params;
        size_t limit;
    };
    const Case cases[] = {
        {"a dungeon", 10101, R"({"fight": true})", 5},
        {"the world boss, no kills", 90000, R"({"killTimes": 0})", 3},
        {"the world boss, 4 kills", 90000, R"({"killTimes": 4})", 7},
        {"the world boss, 6 kills", 90000, R"({"killTimes": 6})", 9},
        {"the world boss, 11 kills", 90000, R"({"killTimes": 11})", 9},
        {"the world boss, no count", 90000, "{}", 3},
        {"the world boss, a negative count", 90000, R"({"killTimes": -2})", 3},
        {"the world boss, a count as a text", 90000, R"({"killTimes": "4"})", 3},
        {"the world boss, a fraction", 90000, R"({"killTimes": 2.5})", 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        test::FakeSelectHeros& s = open(k.instanceId, k.params);
        BottomController& bar = s.bar();
        EXPECT_EQ(bar.getMaxSelect(), k.limit);
        for (int64_t id : {1, 2, 3, 5, 6, 7, 10, 13, 15})
            s.tap(id);
        EXPECT_EQ(bar.getTotalSelectedLen(), k.limit);
        EXPECT_EQ(bar.getCurrIdLen(), std::min<size_t>(k.limit, 5));
        // Heroes past five pioneers are the world boss's backups.
        EXPECT_EQ(bar.getCurrExtraLen(), k.limit > 5 ? k.limit - 5 : 0);
        EXPECT_EQ(bar.getCurHerosNum(), std::min<size_t>(k.limit, 5));
        const std::vector<std::string> shown = toasts();
        EXPECT_EQ(static_cast<size_t>(std::count(shown.begin(), shown.end(), kTeamFull)),
                  9 - k.limit);
        // Slot i is darkened with its lock above the limit.
        const SelectHerosScreen::BarNodes nodes = s.barNodes();
        for (size_t i = 0; i < nodes.slots.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(nodes.slots[i]->getChildByName("img_lock")->isVisible(), i + 1 > k.limit);
        }
        // A chosen hero can always be taken out, even at the limit.
        s.tap(1);
        EXPECT_EQ(bar.getTotalSelectedLen(), k.limit - 1);
        EXPECT_FALSE(bar.isSelectedThisHero(select_heros::getKey(1, 1)));
        closeMessages();
        s.onClose();
    }
}

// The fire button's rules, by how many heroes are chosen against how many may be: none, fewer,
// as many, and one rented hero beyond the own heroes the player has (the three-hero cases).
TEST_F(BarTest, TheFireButtonChecksTheChoiceBeforeItSaves) {
    startServer("saved.json");
    struct Case {
        const char* name;
        const char* own;     // the own heroes offered
        bool rented;         // the garrison hero of 901 offered
        const char* chosen;  // own heroes tapped
        bool rentedChosen;
        SelectHerosScreen::State state;
        const char* outcome;  // "toast", "box", "launch", "rent", "naming"
        const char* text = "";
    };
    using State = SelectHerosScreen::State;
    const char* rentTip = "Renting this garrison hero costs 450 silver. Rent it?";
    const Case cases[] = {
        {"nothing chosen", "[1, 2, 3, 5, 6, 7]", false, "[]", false, State::Common, "toast",
         kNeedHeroes},
        {"four of five", "[1, 2, 3, 5, 6, 7]", false, "[1, 2, 3, 5]", false, State::Common, "box",
         "Up to 5 heroes may join this battle. Go with fewer?"},
        {"five of five", "[1, 2, 3, 5, 6, 7]", false, "[1, 2, 3, 5, 6]", false, State::Common,
         "launch"},
        {"three own of three", "[1, 2, 3]", true, "[1, 2, 3]", false, State::Common, "launch"},
        {"two own and one rented of three", "[1, 2, 3]", true, "[1, 2]", true, State::Common,
         "rent", rentTip},
        {"three own and one rented of three", "[1, 2, 3]", true, "[1, 2, 3]", true, State::Common,
         "rent", rentTip},
        {"a preset with fewer", "[1, 2, 3, 5, 6, 7]", false, "[1, 2]", false, State::Team,
         "naming"},
        {"a preset in full", "[1, 2, 3, 5, 6, 7]", false, "[1, 2, 3, 5, 6]", false, State::Team,
         "naming"},
        {"a preset of none", "[1, 2, 3, 5, 6, 7]", false, "[]", false, State::Team, "toast",
         kNeedHeroes},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        userdata::setLocalData(kDeviceKey, Value());
        server_.received.clear();
        test::FakeSelectHeros& s = open(10101, R"({"fight": true})", offering(k.own, k.rented));
        s.setState(k.state);
        test::json(k.chosen).asTable().forEachIndex(
            [&](int64_t, const Value& id) { s.tap(id.asInt()); });
        if (k.rentedChosen) s.tap(kRentHero, kRentOwner);
        closeMessages();
        // Past the screen's first 0.4 s, which take every touch.
        wait(0.5);
        engine::touch::tap(engine::touch::centreOf(*s.barNodes().fire));
        test::pumpFrames(20);
        const std::string outcome = k.outcome;
        if (outcome == "toast") {
            EXPECT_THAT(toasts(), ElementsAre(k.text));
        } else if (outcome == "box" || outcome == "rent") {
            ASSERT_NE(box(), nullptr);
            EXPECT_EQ(box()->contentText(), k.text);
            // No leaves the screen as it was.
            tapBox(false);
            test::pumpFrames(5);
        } else if (outcome == "naming") {
            EXPECT_NE(namingDialog(), nullptr);
        }
        if (outcome == "launch") {
            EXPECT_THAT(sentActions(), ElementsAre("instance/start"));
            EXPECT_NE(stored(), "nothing");
        } else {
            EXPECT_THAT(sentActions(), IsEmpty());
            EXPECT_EQ(stored(), "nothing");
        }
        closeMessages();
        if (namingDialog()) namingDialog()->onClose();
        if (screen_->getParent()) screen_->onClose();
        test::pumpUntil([&] { return panelCount() > 0; }, outcome == "launch" ? 200 : 1);
        while (panelCount() > 0)
            tapPanel("btn_confirm");
    }
}

TEST_F(BarTest, FewerHeroesThanPossibleGoAheadOnlyOnYes) {
    startServer("saved.json");
    test::FakeSelectHeros& s = open(10101, R"({"fight": true})");
    for (int64_t id : {1, 2, 3, 5})
        s.tap(id);
    s.bar().btnFireHandler();
    ASSERT_NE(box(), nullptr);
    tapBox(true);
    ASSERT_TRUE(test::pumpUntil([&] { return !sentActions().empty(); }, kWatchdogFrames));
    EXPECT_THAT(sentActions(), ElementsAre("instance/start"));
    EXPECT_EQ(stored(),
              R"({"name":"pve","heros":[1,2,3,5],"extra":{},"plan":{},"reinforcements":{},)"
              R"("posIds":[1,3,2,5]})");
}

// A rented hero is paid for first: the box with its price, the coins checked, the rent request,
// and only after its reply the save and the launch. The rented hero reaches the launch fields
// but not the saved team.
TEST_F(BarTest, ARentedHeroIsPaidForBeforeTheSaveAndTheLaunch) {
    startServer("saved.json");
    Posted posted({"MsgGuideClick"});
    test::FakeSelectHeros& s = open(10101, R"({"fight": true})", offering("[1, 2, 3]", true));
    s.tap(1);
    s.tap(kRentHero, kRentOwner);
    s.tap(2);
    s.bar().btnFireHandler();
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->contentText(), "Renting this garrison hero costs 450 silver. Rent it?");
    tapBox(true);
    ASSERT_TRUE(test::pumpUntil([&] { return sentActions().size() >= 2; }, kWatchdogFrames));
    EXPECT_THAT(sentActions(), ElementsAre("guildCamp/rentGarrison", "instance/start"));
    EXPECT_EQ(lastSent("guildCamp/rentGarrison").getString("idx"), "1600009_16");
    EXPECT_EQ(stored(), R"({"name":"pve","heros":[1,2],"extra":{},"plan":{},"reinforcements":{},)"
                        R"("posIds":[1,2]})");
    const FightLaunchContext& launch = s.launchContext();
    EXPECT_EQ(ids(launch.choiceTeam), "[1,2]");
    EXPECT_EQ(ids(launch.chioceZJTeam), R"(["1600009_16"])");
    // The garrison id has no card row: it stands after the own heroes.
    EXPECT_EQ(ids(launch.posIds), R"([1,2,"1600009_16"])");
    EXPECT_THAT(posted.lines, ElementsAre("MsgGuideClick btn_fire"));
}

// What stops a rent: too few coins (the way to more coins, nothing sent) and a price setting
// that cannot divide (a line, nothing sent); the chaos trial's hero already rented for the trial
// costs nothing again.
TEST_F(BarTest, ARentThatCannotBePaidSavesNothing) {
    startServer("saved.json");
    struct Case {
        const char* name;
        const char* silver;
        const char* setting;  // the price setting ("" none), or nullptr for the shipped 2
        const char* logged;   // nullptr: the rent box shows
    };
    const Case cases[] = {
        {"too few coins", "100", nullptr, nullptr},
        {"a price setting of 0", "1000", "0", "GUILD_GARRISON_PRICE is 0: the garrison hero"},
        {"no price setting", "1000", "", "GUILD_GARRISON_PRICE is nil"},
    };
    const Value shipped = alterConfigs->config.get("GUILD_GARRISON_PRICE");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        server_.received.clear();
        sync(std::string(R"({"autoStore": {"0": {"silver": )") + k.silver + "}}}");
        if (k.setting) {
            alterConfigs->config.set("GUILD_GARRISON_PRICE",
                                     *k.setting ? Value(std::stoll(k.setting)) : Value());
        }
        test::LogCapture log;
        fireWithRented();
        if (!k.logged) {
            ASSERT_NE(box(), nullptr);
            tapBox(true);
            // The box that leads to more silver.
            ASSERT_NE(box(), nullptr);
            EXPECT_EQ(box()->contentText(), langtool::getStr("tip_go_to_jys"));
        } else {
            EXPECT_TRUE(log.contains(k.logged));
            EXPECT_EQ(box(), nullptr);
        }
        test::pumpFrames(30);
        EXPECT_THAT(sentActions(), IsEmpty());
        EXPECT_EQ(stored(), "nothing");
        EXPECT_TRUE(screen_->getParent());
        alterConfigs->config.set("GUILD_GARRISON_PRICE", shipped);
        closeMessages();
        screen_->onClose();
    }

    // The chaos trial's hero already rented for the trial: no box, no rent.
    server_.received.clear();
    fireWithRented(Value(kRentHero), 80101);
    EXPECT_EQ(box(), nullptr);
    test::pumpFrames(30);
    EXPECT_THAT(sentActions(), ElementsAre("chaos/fight"));
}

// A garrison record without its hero array gives no head; without slot 9 of the array the rent
// costs 0.
TEST_F(BarTest, AGarrisonWithoutItsHeroArrayHasNoHeadAndNoPrice) {
    Value rented = makeTable();
    rented.set("1600008_6", test::json(R"({"player": {"playerId": 1600008}, "rentTimes": 0})"));
    rented.set("1600011_5",
               test::json(R"({"player": {"playerId": 1600011}, "hero": [5, 1, 1, 1]})"));
    test::FakeSelectHeros& s = open(10101, R"({"fight": true})",
                                    makeMap({{"own", test::json("[1]")}, {"rented", rented}}));
    s.tap(6, 1600008);
    EXPECT_EQ(s.bar().getCurrIdLen(), 1u);
    EXPECT_EQ(s.bar().getCurHerosNum(), 0u);
    s.tap(6, 1600008);
    s.tap(5, 1600011);
    EXPECT_EQ(s.bar().getCurHerosNum(), 1u);
    s.bar().btnFireHandler();
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->contentText(), "Renting this garrison hero costs 0 silver. Rent it?");
}

// A refused rent saves nothing and launches nothing; a refused defence save shows no toast;
// either way the screen stays open behind the server's error.
TEST_F(BarTest, ARefusedRentOrSaveLeavesTheScreenOpen) {
    startServer("refused.json");
    fireWithRented();
    ASSERT_NE(box(), nullptr);
    tapBox(true);
    ASSERT_TRUE(test::pumpUntil([&] { return panelCount() > 0; }, kWatchdogFrames));
    test::pumpFrames(10);
    EXPECT_THAT(sentActions(), ElementsAre("guildCamp/rentGarrison"));
    EXPECT_EQ(stored(), "nothing");
    EXPECT_TRUE(screen_->getParent());
    tapPanel("btn_confirm");
    screen_->onClose();

    server_.received.clear();
    test::FakeSelectHeros& defence = open(10086);
    defence.bar().change2CommonState(KeyList{select_heros::getKey(7, 1)});
    defence.bar().btnFireHandler();
    tapBox(true);
    ASSERT_TRUE(test::pumpUntil([&] { return panelCount() > 0; }, kWatchdogFrames));
    EXPECT_THAT(sentActions(), ElementsAre("team/setTeam"));
    EXPECT_THAT(toasts(), IsEmpty());
    EXPECT_TRUE(screen_->getParent());
}

// The bar's requests and boxes belong to its screen: a reply, or a box's yes, after the screen
// closed runs nothing.
TEST_F(BarTest, NothingRunsForAScreenThatClosed) {
    startServer("saved.json");
    fireWithRented();
    tapBox(true);
    screen_->onClose();
    screen_.reset();
    test::pumpFrames(30);
    EXPECT_THAT(sentActions(), ElementsAre("guildCamp/rentGarrison"));
    EXPECT_EQ(stored(), "nothing");

    test::FakeSelectHeros& fewer = open(10101, R"({"fight": true})");
    fewer.tap(1);
    fewer.bar().btnFireHandler();
    ASSERT_NE(box(), nullptr);
    screen_->onClose();
    screen_.reset();
    test::pumpFrames(2);
    tapBox(true);
    test::pumpFrames(30);
    EXPECT_THAT(sentActions(), ElementsAre("guildCamp/rentGarrison"));
    EXPECT_EQ(stored(), "nothing");
}

// Without fight the team is saved, "select_heros_save_heros_completed" shows and the screen
// closes through its back-out (func1 runs).
TEST_F(BarTest, ASaveWithoutABattleToastsAndClosesTheScreen) {
    startServer("saved.json");
    for (int64_t instanceId : {10101, 10086}) {
        SCOPED_TRACE(instanceId);
        server_.received.clear();
        test::FakeSelectHeros::log().clear();
        test::FakeSelectHeros& s = open(instanceId);
        int func1 = 0;
        s.params().set("func1", Value::function([&](Args) {
                           ++func1;
                           return Value();
                       }));
        s.bar().change2CommonState(KeyList{select_heros::getKey(7, 1), select_heros::getKey(2, 3)});
        s.bar().btnFireHandler();
        ASSERT_NE(box(), nullptr);
        tapBox(true);
        ASSERT_TRUE(test::pumpUntil([&] { return !screen_->getParent(); }, kWatchdogFrames));
        if (instanceId == 10086) {
            // The ranked arena's defence goes to the server, in position order.
            EXPECT_THAT(sentActions(), ElementsAre("team/setTeam"));
            EXPECT_EQ(lastSent("team/setTeam").get("teamType"), Value(1));
            EXPECT_EQ(ids(lastSent("team/setTeam").get("heros")), "[7,2]");
        } else {
            EXPECT_THAT(sentActions(), IsEmpty());
            EXPECT_EQ(stored(), R"({"name":"pve","heros":[2,7],"extra":{},"plan":{},)"
                                R"("reinforcements":{},"posIds":[7,2]})");
        }
        EXPECT_THAT(toasts(), ElementsAre(kSaved));
        EXPECT_THAT(test::FakeSelectHeros::log(), testing::Contains("onClose"));
        EXPECT_EQ(func1, 1);
        closeMessages();
    }
}

// The launch fields in the walk order of the choice, the positions in team order (smaller range
// first, then the higher id), the trick, and the hand-over to the launcher.
TEST_F(BarTest, TheFireButtonHandsTheScreenToTheLauncher) {
    startServer("saved.json");
    Posted posted({"MsgGuideClick"});
    test::FakeSelectHeros& s = open(10101, R"({"fight": true})");
    for (int64_t id : {3, 1, 5, 2, 6})
        s.tap(id);
    s.bar().resetTrick(Value(1));
    s.bar().btnFireHandler();
    ASSERT_TRUE(test::pumpUntil([&] { return !sentActions().empty(); }, kWatchdogFrames));
    EXPECT_THAT(sentActions(), ElementsAre("instance/start"));
    EXPECT_EQ(lastSent("instance/start").get("instanceId"), Value(10101));
    const FightLaunchContext& launch = s.launchContext();
    EXPECT_EQ(ids(launch.choiceTeam), "[3,1,5,2,6]");
    EXPECT_EQ(ids(launch.choosePlan), "[1]");
    EXPECT_EQ(ids(launch.posIds), "[1,3,6,2,5]");
    EXPECT_EQ(ids(launch.chioceZJTeam), "{}");
    EXPECT_EQ(stored(), R"({"name":"pve","heros":[1,2,3,5,6],"extra":{},"plan":[1],)"
                        R"("reinforcements":{},"posIds":[1,3,6,2,5]})");
    EXPECT_THAT(posted.lines, ElementsAre("MsgGuideClick btn_fire"));
}

// A saved world boss team comes back with its backups as backups, in the order of its lists;
// leaving preset editing restores the choice held before, backups included; heroes not owned and
// a stored team that does not read are skipped.
TEST_F(BarTest, ARestoredChoiceKeepsItsOrderAndItsBackups) {
    userdata::setLocalData("PVE_TEAM_77001_9",
                           test::json(R"({"name": "pve", "heros": [1, 2, 3, 5, 6, 7, 10, 65],
                                          "plan": [1], "reinforcements": [1, 6],
                                          "posIds": [7, 1, 3, 10, 6, 2, 5]})"));
    test::FakeSelectHeros& s = open(90000, R"({"killTimes": 4})");
    BottomController& bar = s.bar();
    const auto key = [](int64_t id) {
        return select_heros::getKey(id, tsv::commonRow("card", id).getInt("pos"));
    };
    // Hero 65 is not owned: it has no cell and is skipped.
    EXPECT_EQ(bar.currId(), (KeyList{key(2), key(3), key(5), key(7), key(10)}));
    EXPECT_EQ(bar.currExtraId(), (KeyList{key(1), key(6)}));
    EXPECT_EQ(ids(bar.currPlan()), "[1]");

    // Editing a preset, then back: the choice held before.
    bar.change2TeamState(KeyList{key(10), key(13)}, makeList({Value(2)}), KeyList{});
    EXPECT_EQ(bar.currId(), (KeyList{key(10), key(13)}));
    EXPECT_EQ(ids(bar.currPlan()), "[2]");
    bar.change2CommonState();
    EXPECT_EQ(bar.currId(), (KeyList{key(2), key(3), key(5), key(7), key(10)}));
    EXPECT_EQ(bar.currExtraId(), (KeyList{key(1), key(6)}));
    EXPECT_EQ(ids(bar.currPlan()), "[1]");
    EXPECT_EQ(ids(bar.getCurrSelectedData().get("extra")), "[1,6]");
    // Saved again, the backups are its reinforcements.
    EXPECT_EQ(ids(bar.saveDataHandler().get("reinforcements")), "[1,6]");
    EXPECT_EQ(ids(bar.saveDataHandler().get("heros")), "[1,2,3,5,6,7,10]");
    s.onClose();

    for (const char* raw : {"{not json", R"({"heros": [1, "x"]})"}) {
        SCOPED_TRACE(raw);
        engine::KeyValueStore::shared().set(kDeviceKey, raw);
        test::FakeSelectHeros& again = open(10101, R"({"fight": true})");
        EXPECT_EQ(again.bar().getTotalSelectedLen(), 0u);
        again.onClose();
    }
}

// The head row on the frame clock: each head at the previous x less its width and 25, at 1.15
// times its size, in team order; a head whose place changes slides there in 0.2 s while the one
// just added stands at once; a restore fades its heads in over 0.3 s. The combat power sums the
// own heroes only.
TEST_F(BarTest, TheHeadRowPlacesSlidesAndFadesItsHeads) {
    userdata::setLocalData(kDeviceKey, test::json(R"({"name": "pve", "heros": [2], "plan": []})"));
    test::FakeSelectHeros& s = open(10101, R"({"fight": true})", offering("[1, 2, 3]", true));
    BottomController& bar = s.bar();
    engine::Widget* two = bar.headOf(select_heros::getKey(2, 3));
    ASSERT_NE(two, nullptr);
    const double w = two->getContentSize().width;
    EXPECT_DOUBLE_EQ(two->getScale(), BottomController::kHeadScale);
    EXPECT_EQ(two->getPosition(), (engine::Vec2{-(w + 25), 0}));
    EXPECT_EQ(two->getOpacity(), 0);
    wait(0.15);
    EXPECT_GT(two->getOpacity(), 0);
    EXPECT_LT(two->getOpacity(), 255);
    wait(0.2);
    EXPECT_EQ(two->getOpacity(), 255);
    EXPECT_EQ(s.barNodes().cp->getString(), "3100");

    // Hero 3 (range 20) stands before hero 2 (range 30): hero 2 slides one place on.
    s.tap(3);
    engine::Widget* three = bar.headOf(select_heros::getKey(3, 2));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getPosition(), (engine::Vec2{-(w + 25), 0}));
    EXPECT_EQ(three->getOpacity(), 255);
    EXPECT_EQ(two->getPosition(), (engine::Vec2{-(w + 25), 0}));
    wait(0.1);
    EXPECT_NEAR(two->getPosition().x, -1.5 * (w + 25), 0.1 * (w + 25));
    wait(0.12);
    EXPECT_EQ(two->getPosition(), (engine::Vec2{-2 * (w + 25), 0}));
    EXPECT_EQ(s.barNodes().cp->getString(), "5900");

    // A rented pioneer gets its head from the garrison and adds nothing to the power.
    s.tap(kRentHero, kRentOwner);
    EXPECT_EQ(bar.getCurHerosNum(), 3u);
    EXPECT_EQ(s.barNodes().cp->getString(), "5900");
    EXPECT_TRUE(bar.haveZJHero());

    // A tap on a head takes its hero out through the screen's tap rule.
    test::FakeSelectHeros::log().clear();
    wait(0.5);
    engine::touch::tap(engine::touch::centreOf(*three));
    EXPECT_THAT(test::FakeSelectHeros::log(), ElementsAre("onSelectHero 2003 off"));
    EXPECT_EQ(bar.headOf(select_heros::getKey(3, 2)), nullptr);
    EXPECT_EQ(s.barNodes().cp->getString(), "3100");

    bar.clean();
    EXPECT_EQ(bar.getCurHerosNum(), 0u);
    EXPECT_EQ(s.barNodes().cp->getString(), "0");
    EXPECT_FALSE(s.barNodes().trick->isVisible());
}

TEST_F(BarTest, TheTrickCellShowsAnOwnedTrickOnly) {
    test::FakeSelectHeros& s = open(10101, R"({"fight": true})");
    engine::Node* trick = s.barNodes().trick;
    EXPECT_FALSE(trick->isVisible());
    s.bar().resetTrick(Value(1));
    EXPECT_TRUE(trick->isVisible());
    EXPECT_EQ(trick->getChildByName("node_icon")->getChildrenCount(), 1u);
    // Trick 2 is not the player's.
    s.bar().resetTrick(Value(2));
    EXPECT_FALSE(trick->isVisible());
    EXPECT_EQ(ids(s.bar().currPlan()), "[2]");
    EXPECT_FALSE(dynamic_cast<engine::Widget*>(trick)->isTouchEnabled());
}

// --- The peak arena -----------------------------------------------------------------------------

class PeakArenaTest : public BarTest {
protected:
    // The switch the screen's team buttons make.
    void switchTo(test::FakeSelectHeros& s, int team) {
        s.bar().saveCurTeamData(s.teamIdx());
        s.setTeamIdx(team);
        s.bar().initSelected();
        s.bar().setMoreTeamCommonState();
    }
    static std::string heroes(const BottomController& bar, int team) {
        return jsonEncode(bar.moreTeam(team).get("heros"));
    }
};

TEST_F(PeakArenaTest, AHeroMovedToAnotherTeamIsListedOnlyThere) {
    test::FakeSelectHeros& s = open(10090);
    BottomController& bar = s.bar();
    EXPECT_EQ(heroes(bar, 1), "[1,2]");
    EXPECT_EQ(bar.getTotalSelectedLen(), 2u);
    // The heroes of the other teams carry their flags.
    EXPECT_EQ(s.cellOfHero(3)->getUserField("team"), Value(2));
    EXPECT_EQ(s.cellOfHero(6)->getUserField("team"), Value(3));
    EXPECT_EQ(s.cellOfHero(1)->getUserField("team"), Value(1));

    switchTo(s, 2);
    EXPECT_EQ(bar.getTotalSelectedLen(), 1u);
    EXPECT_TRUE(bar.isSelectedThisHero(select_heros::getKey(3, 2)));
    EXPECT_EQ(s.cellOfHero(1)->getUserField("team"), Value(1));
    // Hero 1 of team 1: the first tap takes it out of its team, the second puts it in this one.
    test::FakeSelectHeros::log().clear();
    s.tap(1);
    s.tap(1);
    EXPECT_THAT(test::FakeSelectHeros::log(),
                ElementsAre("onSelectHero 1001 touch off", "onSelectHero 1001 touch on"));
    EXPECT_EQ(s.cellOfHero(1)->getUserField("team"), Value(2));

    switchTo(s, 3);
    EXPECT_EQ(heroes(bar, 1), "[2]");
    EXPECT_EQ(heroes(bar, 2), "[1,3]");
    EXPECT_EQ(heroes(bar, 3), "[5,6]");
    // A hero only taken out is in no team after the switch.
    s.tap(5);
    switchTo(s, 1);
    EXPECT_EQ(heroes(bar, 3), "[6]");
    EXPECT_EQ(bar.getTotalSelectedLen(), 1u);
}

TEST_F(PeakArenaTest, TheDefenceTeamsAreSavedTogetherOnceNoneIsEmpty) {
    startServer("saved.json");
    Posted posted({select_heros_battle::kMsgResetTeamsDefenceCards});
    test::FakeSelectHeros& s = open(10090);
    switchTo(s, 3);
    s.tap(5);
    s.tap(6);
    s.bar().btnFireHandler();
    EXPECT_THAT(toasts(), ElementsAre("Each of the three teams needs at least one hero."));
    test::pumpFrames(10);
    EXPECT_THAT(sentActions(), IsEmpty());
    closeMessages();

    s.tap(7);
    s.bar().btnFireHandler();
    ASSERT_TRUE(test::pumpUntil([&] { return !screen_->getParent(); }, kWatchdogFrames));
    EXPECT_THAT(sentActions(), ElementsAre("teamGroup/setTeam"));
    EXPECT_EQ(jsonEncode(lastSent("teamGroup/setTeam").get("teams")),
              R"({"1":{"heros":[1,2],"plan":[1]},"2":{"heros":[3],"plan":{}},)"
              R"("3":{"heros":[7],"plan":{}}})");
    EXPECT_THAT(posted.lines,
                ElementsAre(std::string(select_heros_battle::kMsgResetTeamsDefenceCards)));
    EXPECT_THAT(toasts(), IsEmpty());
}

TEST_F(PeakArenaTest, AttackTeamsGoToThePeakArenaWithoutARequest) {
    startServer("saved.json");
    Posted posted({select_heros_battle::kMsgResetTeamsAttackCards});
    test::FakeSelectHeros& s =
        open(10090, R"({"isAttackTeams": true, "attackTeams": {"1": {"heros": [7], "plan": [1]},
                        "2": {"heros": [10]}, "3": {"heros": [15, 13], "plan": ["x"]}}})");
    EXPECT_TRUE(s.bar().isSelectedThisHero(select_heros::getKey(7, 1)));
    s.bar().btnFireHandler();
    test::pumpFrames(10);
    EXPECT_THAT(sentActions(), IsEmpty());
    EXPECT_FALSE(screen_->getParent());
    ASSERT_EQ(posted.lines.size(), 1u);
    EXPECT_EQ(jsonEncode(posted.args.at(0)),
              R"([{"heros":[7],"plan":[1]},{"heros":[10],"plan":{}},{"heros":[13,15],"plan":{}}])");
}

// Attack teams keyed by the texts "1" to "3" read as those keyed by numbers.
TEST_F(PeakArenaTest, AttackTeamsKeyedByTextsReadAlike) {
    Value params = makeMap({{"isAttackTeams", true}});
    params.set("attackTeams", makeMap({{"1", test::json(R"({"heros": [7], "plan": [1]})")},
                                       {"2", test::json(R"({"heros": [10]})")},
                                       {"3", test::json(R"({"heros": [13]})")}}));
    Ref<ViewBase> v =
        ui_->stackUI("test.select_heros", {Value(10090), params, makeMap({{"own", ownedIds()}})});
    auto* s = dynamic_cast<test::FakeSelectHeros*>(v.get());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->bar().isSelectedThisHero(select_heros::getKey(7, 1)));
    EXPECT_EQ(heroes(s->bar(), 3), "[13]");
}

TEST_F(PeakArenaTest, TheClearButtonEmptiesAllThreeTeams) {
    test::FakeSelectHeros& s = open(10090);
    s.bar().cleanAllTeamData();
    s.bar().setMoreTeamCommonState();
    for (int team = 1; team <= 3; ++team)
        EXPECT_EQ(heroes(s.bar(), team), "{}");
    EXPECT_EQ(s.bar().getTotalSelectedLen(), 0u);
    EXPECT_EQ(s.bar().getCurHerosNum(), 0u);
    EXPECT_FALSE(s.bar().isInMoreTeams(1));
}

}  // namespace
