/*
 * Checks how view proxies behave with a view, without one and after it is gone, what the recording
 * view writes down, and which battle records checkBattleData accepts. Proxies pass calls to a
 * RecordingBattleView, whose log the tests compare as text, so order and spelling both count. The
 * record check runs against the shipped design tables and their derived lookups, which its fixture
 * loads first and drops afterwards. Each record is parsed from JSON and either accepted or refused
 * with one exact message.
 */
#include "battle/view.h"

#include <gtest/gtest.h>

#include "battle/battle_data_check.h"
#include "battle/battle_fixture.h"
#include "battle/skill/fly_obj.h"
#include "shipped_tables.h"

namespace {

using namespace battle_test;

// A default proxy still gives a usable object from view(), so callers need no null check of their
// own before a direct call.
TEST(ViewProxy, WithoutAViewEveryCallIsSwallowed) {
    battle::ViewProxy none;
    EXPECT_FALSE(none.hasView());
    EXPECT_TRUE(none.notify("mainarea", "showAccDmg", 5).isNil());
    none.view().onWorldTimePause();  // the null view
    battle::SpriteProxy noSprite;
    noSprite.call("update");
}

TEST(ViewProxy, HoldsItsViewWeaklyAndLetsGoOnCleanView) {
    auto view = makeRef<battle::RecordingBattleView>();
    battle::ViewProxy proxy(view);
    proxy.notify("", "plaEndMusic", true);
    proxy.notify("mainarea", "setRoundNumber", 1, 3);
    proxy.view().onWorldTimeResume();
    // A hard stop, because the lines below index the log. The first entry shows that an empty
    // module name is written as "view"; the third, that direct calls land in the same log as
    // notifications.
    ASSERT_EQ(view->calls().size(), 3u);
    EXPECT_EQ(view->calls()[0].text(), "view.plaEndMusic(true)");
    EXPECT_EQ(view->calls()[1].text(), "mainarea.setRoundNumber(1,3)");
    EXPECT_EQ(view->calls()[2].text(), "view.onWorldTimeResume()");
    // Copied before cleanView, so there is a proxy left that was never cleaned. It must notice by
    // itself that view.reset() has dropped the last strong reference.
    battle::ViewProxy copy = proxy;
    proxy.cleanView();
    proxy.notify("", "plaEndMusic", false);
    EXPECT_EQ(view->calls().size(), 3u);
    view.reset();
    EXPECT_FALSE(copy.hasView()) << "a view that is gone reads as none";
    copy.notify("", "plaEndMusic", false);
}

TEST(RecordingBattleView, SpriteCallsJoinTheSameLogInOrder) {
    auto view = makeRef<battle::RecordingBattleView>();
    view->onProxyNotify("skillinfo", "onInit", {});
    // Args takes a pointer and a count, so the one argument sits in an array that outlives the
    // call.
    Value effect[] = {makeMap({{"res", "fx"}, {"pos", 2}})};
    battle::Scene scene;
    const battle::FlyObj fly(&scene, 1, 1, 0, Value());
    // The first key names the sprite in the log, as "sprite:fly1". The FlyObj itself leaves no
    // trace in the text, which holds just the three keys.
    battle::SpriteProxy sprite(view->onViewAddFlyObj("fly1", fly, "obj1_1", ""));
    sprite.call("addBuffEffect", Args(effect, 1));
    // After cleanView the update call must vanish, so the expected list ends with addBuffEffect.
    sprite.cleanView();
    sprite.call("update");
    std::vector<std::string> texts;
    for (const battle::ViewCall& c : view->calls())
        texts.push_back(c.text());
    EXPECT_EQ(texts,
              (std::vector<std::string>{"skillinfo.onInit()",
                                        R"(flyobjmanager.onViewAddFlyObj("fly1","obj1_1",""))",
                                        R"(sprite:fly1.addBuffEffect({"res"="fx","pos"=2}))"}));
}

// Over the shipped design rows and their derived lookups, which the unit checks read.
class CheckBattleData : public ShippedTables {
protected:
    void SetUp() override {
        ShippedTables::SetUp();
        // Must follow the base SetUp, since the lookups are derived from the tables it puts in
        // place.
        easy::loadConfig();
    }
    void TearDown() override {
        // Reverse of SetUp: the derived lookups go before the tables they came from.
        easy::resetDerivedLookups();
        ShippedTables::TearDown();
    }
};

// Accepted rows mark the limits: skills may hold 0, cfgId may replace cardId, and key 9 passes in
// scene 90000 though key 7 is refused without it. An empty dataTb passes too, while hp of 0 or
// below does not.
TEST_F(CheckBattleData, RefusesRecordsThatCannotBeFoughtAsWritten) {
    struct Case {
        const char* record;
        // A refusal names the place by a dotted path through the record, with list positions
        // counted from one: in skills [1, "a"] the text is entry 2, hence
        // roleData.cards.1.1.skills.2. Faults of the record as a whole, such as having no side at
        // all, carry no path.
        const char* error;  // empty: accepted
    };
    // Some records break several rules, and the message shows which check comes first.
    // {"randSeed": "x"} also lacks both sides, and the unit with star "7" also lacks a card id,
    // yet both are refused for the text. Ten units keyed 1 to 10 in roleData2 are refused for
    // their number, not their keys.
    const Case cases[] = {
        {R"({"roleData": {}, "roleData2": {}})", ""},
        {R"({"randSeed": 5, "roleData": {"cards": {"1": {"1": {"id": 1, "cfgId": 1,
            "skills": [1, 0], "dataTb": {"hp": 10}}}}}})",
         ""},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "cardId": 1, "dataTb": {"hp": 1e15}}}}},
            "roleData2": {"cards": {"1": {"1001": {"id": 1001, "cardId": 1201,
            "dataTb": {"hp": 1e15}}}}}})",
         ""},
        {"{}", "the battle record has neither roleData nor roleData2"},
        {R"({"chan": "test", "lan": "en"})",
         "the battle record has neither roleData nor roleData2"},
        {R"({"roleData2": {"cards": {"1": {"1": {"id": 1, "cardId": 1, "dataTb": {}}}}}})",
         "roleData2.cards.1.1: a unit keyed outside its side (1001 to 1006)"},
        {R"({"roleData": {"cards": {"1": {"7": {"id": 7, "cardId": 1, "dataTb": {}}}}}})",
         "roleData.cards.1.7: a unit keyed outside its side (1 to 6)"},
        {R"({"sceneID": 90000, "roleData": {"cards": {"1": {"9": {"id": 9, "cardId": 1,
            "dataTb": {}}}}}})",
         ""},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "dataTb": {}}}}}})",
         "roleData.cards.1.1: a unit without cardId or cfgId"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "cardId": 1}}}}})",
         "roleData.cards.1.1: a unit without dataTb"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "cardId": 77, "dataTb": {}}}}}})",
         "roleData.cards.1.1: card 77 has no design row"},
        {R"({"roleData2": {"cards": {"1": {"1001": {"id": 1001, "cardId": 1201, "star": 9,
            "dataTb": {}}}}}})",
         "roleData2.cards.1.1001: card 1201 has no card_attr row at star 9"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "cardId": 1, "skin": 8099,
            "dataTb": {}}}}}})",
         "roleData.cards.1.1: skin 8099 has no design row"},
        // Units the battle would never finish, or would take for one another.
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "cardId": 1, "dataTb": {"hp": 0}}}}}})",
         "roleData.cards.1.1.dataTb.hp: a unit that starts without hit points"},
        {R"({"roleData2": {"cards": {"1": {"1001": {"id": 1001, "cardId": 1201,
            "dataTb": {"hp": -5}}}}}})",
         "roleData2.cards.1.1001.dataTb.hp: a unit that starts without hit points"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "cardId": 1, "dataTb": {"hp": 9}},
            "2": {"id": 1, "cardId": 1, "dataTb": {"hp": 9}}}}}})",
         "roleData.cards.1.2: a unit whose id 1 is the id of roleData.cards.1.1"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1001, "cardId": 1, "dataTb": {"hp": 9}}}}},
            "roleData2": {"cards": {"1": {"1001": {"id": 1001, "cardId": 1201,
            "dataTb": {"hp": 9}}}}}})",
         "roleData2.cards.1.1001: a unit whose id 1001 is the id of roleData.cards.1.1"},
        // Each wave of a side starts anew: its ids may be those of the wave before.
        {R"({"roleData2": {"cards": {"1": {"1001": {"id": 1001, "cardId": 1201,
            "dataTb": {"hp": 9}}}, "2": {"1001": {"id": 1001, "cardId": 1201,
            "dataTb": {"hp": 9}}}}}})",
         ""},
        {"[1, 2]", "the battle record is not an object"},
        {"5", "the battle record is not an object"},
        {R"({"randSeed": "x"})", "randSeed: text where a number is expected"},
        {R"({"roleData": 3})", "roleData: not a record"},
        {R"({"roleData2": {"cards": {"1": {"1001": {"cfgId": 1}}}}})",
         "roleData2.cards.1.1001: a unit without an id"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "star": "7"}}}}})",
         "roleData.cards.1.1.star: text where a number is expected"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "dataTb": {"hp": "lots"}}}}}})",
         "roleData.cards.1.1.dataTb.hp: text where a number is expected"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "skills": [1, "a"]}}}}})",
         "roleData.cards.1.1.skills.2: text where a number is expected"},
        {R"({"roleData": {"cards": {"1": 4}}})", "roleData.cards.1: not a record"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "level": -1}}}}})",
         "roleData.cards.1.1.level: a number out of range"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "star": 2.5}}}}})",
         "roleData.cards.1.1.star: a fraction where a whole number is expected"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "posId": 10}}}}})",
         "roleData.cards.1.1.posId: a number out of range"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "skills": [1, 100000]}}}}})",
         "roleData.cards.1.1.skills.2: a number out of range"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "weaponInfo": [3, -2]}}}}})",
         "roleData.cards.1.1.weaponInfo.2: a number out of range"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "weaponInfo": ["w", 2]}}}}})",
         "roleData.cards.1.1.weaponInfo.1: text where a number is expected"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 1, "dataTb": {"atk": 1e300}}}}}})",
         "roleData.cards.1.1.dataTb.atk: a number out of range"},
        {R"({"roleData": {"cards": {"1": {"1": {"id": 4294967296}}}}})",
         "roleData.cards.1.1.id: a number out of range"},
        {R"({"gateType": -3})", "gateType: a number out of range"},
        {R"({"roleData": {"cards": {"1": {}, "2": {}, "3": {}, "4": {}}}})",
         "roleData.cards: more waves than a battle has"},
        {R"({"roleData2": {"cards": {"1": {"1": {"id": 1}, "2": {"id": 2}, "3": {"id": 3},
            "4": {"id": 4}, "5": {"id": 5}, "6": {"id": 6}, "7": {"id": 7}, "8": {"id": 8},
            "9": {"id": 9}, "10": {"id": 10}}}}})",
         "roleData2.cards.1: more units than a faction holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        auto r = battle::checkBattleData(json(c.record));
        if (*c.error == 0) {
            // The message is read just when the check fails, so error() is not called on an
            // accepted record.
            EXPECT_TRUE(r.ok()) << r.error().message;
        } else {
            // Stops here if the record was accepted, as there would be no error to read.
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error().message, c.error);
        }
    }
}

}  // namespace
