/*
 * Feeds a GameModel with server replies written as JSON and checks what its models then hold,
 * which messages were posted in which order, and which heroes were marked for recalculation.
 * Replies go in through sync or syncFromServer, and the fixture's log_ records the posts, so a
 * test clears it before the step it measures. The keys of autoStore choose the model: here 0 is
 * the player, 1 the items, 2 the heroes, 3 the numbered records, 5 and 6 the guild. State carries
 * over between the steps and cases of one test unless it replaces the model, so their order
 * matters.
 */
#include "models/game_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fixture.h"

namespace {

using test::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GameModelMerge : public test::GameModelFixture {
protected:
    // A calculator that counts its runs and gives each hero its star count as attack.
    void countCalculations() {
        // The first function supplies the bonus data, the second computes the attributes from a
        // hero's fields. Both are set on the Card class and not on one hero, so they serve every
        // hero of the test. They capture the fixture and fetch the model only when called.
        Card::setAttrSource({[this] { return model().getCurExtData(); },
                             [this](const Value& kv, const Value&) {
                                 ++calculations_;
                                 return makeMap({{"attack", kv.getInt("star")}});
                             }});
    }
    // Reads every hero's attributes, so every hero is clean.
    void calcHeroes() {
        for (const auto& [id, card] : model().cards().getAllCards().order_pairs())
            card.asObjectOf<Card>()->getAttr();
    }
    // Counts the heroes waiting for recalculation. It reads only the flag and never calls getAttr,
    // which would clean the heroes it is counting.
    int dirtyHeroes() const {
        int n = 0;
        for (const auto& [id, card] : model_->cards().getAllCards().order_pairs())
            n += card.asObjectOf<Card>()->isDirty();
        return n;
    }

    int calculations_ = 0;
};

TEST_F(GameModelMerge, ATimeOnlyReplySetsTheClockAndPostsNothing) {
    sync(R"({"time": 1800000000})");
    EXPECT_DOUBLE_EQ(timetool::getTime(), 1800000000);
    // The server clock runs on with the device clock: 30 seconds later it reads 30 more, with no
    // further reply.
    advance(30);
    EXPECT_DOUBLE_EQ(timetool::getTime(), 1800000030);
    EXPECT_THAT(log_.names(), IsEmpty());

    model().syncFromServer(Value());  // absent data
    EXPECT_THAT(log_.names(), IsEmpty());
}

TEST_F(GameModelMerge, LevelAndVipMessagesOnlyWhenTheyMove) {
    struct Step {
        const char* player;
        std::vector<std::string> messages;
    };
    // Each step builds on the ones before. The third sends level 6 again, which the second already
    // set, so it posts no levelChange; currencyRefresh and data_change come with every player
    // record, moved or not.
    const Step steps[] = {
        // The first player record moves both from nothing.
        {R"({"level": 5, "vip": 2, "silver": 10})",
         {"currencyRefresh", "levelChange", "vipChange", "data_change"}},
        {R"({"level": 6})", {"currencyRefresh", "levelChange", "data_change"}},
        {R"({"silver": 20, "level": 6})", {"currencyRefresh", "data_change"}},
        {R"({"vip": 3})", {"currencyRefresh", "vipChange", "data_change"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.player);
        log_.clear();
        sync(std::string(R"({"autoStore": {"0": )") + s.player + "}}");
        EXPECT_EQ(log_.names(), s.messages);
    }
    // The log was cleared before the last step, so this is its record alone. It names the changed
    // keys with true and does not carry their new values.
    EXPECT_VALUE(log_.only("data_change"), R"({"0": {"vip": true}})");
    // The level and VIP level that the next merge compares with: 6 from the second step, 3 from
    // the fourth.
    EXPECT_VALUE(model().lastDatas(), R"({"level": 6, "vip": 3})");
    EXPECT_EQ(model().player().getInt("silver"), 20);
}

TEST_F(GameModelMerge, AFullReplyPostsInTheMergeOrderThenRunsTheCallback) {
    // The store lists the battle first and the player last on purpose, so the order checked below
    // cannot come from the order of the text.
    model().syncFromServer(json(R"({
        "time": 1767225600,
        "autoStoreDel": {"1": {"1001": 1}},
        "autoStore": {"battle": {"id": 1}, "3": {"64": {"1": 1}}, "1": {"1002": 4},
                      "0": {"level": 3, "vip": 1, "guildId": 9}},
        "config": {"price": {"1": {"priceId": 7, "cost": "10002,5"}}},
        "status": {"pveStamina": {"countDown": 5}},
        "playerId": 42,
        "reward": [[1002, 4]]})"),
                           [&] {
                               // Logged like a message, so the check below shows that the callback
                               // runs after the last post.
                               log_.entries.push_back({"callback", Value()});
                           });
    EXPECT_THAT(log_.names(), ElementsAre("msgGuildTansuoChange", "currencyRefresh", "itemRefresh",
                                          "levelChange", "vipChange", "data_change", "callback"));
    // One record covers the whole reply: item 1001 comes from the deletion and 1002 from the
    // update, and both stand under key 1.
    EXPECT_VALUE(log_.only("data_change"), R"({"0": {"level": true, "vip": true, "guildId": true},
        "1": {"1001": true, "1002": true}, "3": {"64": true}, "battle": {"id": true}})");
    // The row is filed under its priceId, 7, and not under the 1 it had in the reply. Its cost
    // text "10002,5" has become a list of two numbers.
    EXPECT_VALUE(serverTsv().get("price"), R"({"7": {"priceId": 7, "cost": [10002, 5]}})");
    // The reply has no account member, so the playerId is taken from its top level.
    EXPECT_EQ(model().account().getInt("playerId"), 42);
    EXPECT_EQ(model().status().getPath({"pveStamina", "countDown"}), Value(5));
}

TEST_F(GameModelMerge, TheMergedMembersLeaveTheDataAndTheRestStays) {
    Value data = json(R"({"autoStore": {"0": {"level": 1}}, "autoStoreDel": {"1": {"5": 1}},
                          "config": {}, "status": {}, "reward": {"10001": 5}})");
    // The merge takes the members out of the caller's own table, so a caller that needs one of
    // them afterwards has to keep it beforehand. Empty sections go as well, while the reward stays
    // for the caller.
    model().syncFromServer(data);
    EXPECT_VALUE(data, R"({"reward": {"10001": 5}})");
}

// A merge keeps the heroes' arrays, the item map and the numbered records without copies only
// when nothing but the data holds them: a caller that keeps a part of the reply and changes it
// afterwards never changes the model.
TEST_F(GameModelMerge, PartsOfTheReplyThatTheCallerKeepsStayApart) {
    const char* reply =
        R"({"autoStore": {"1": {"1001": 3}, "2": {"7": [7, 2]}, "3": {"20": {"1": 5}}}})";
    const struct {
        const char* name;
        std::vector<Value> kept;  // the path of the part kept, below the data
    } cases[] = {
        {"nothing kept", {}},
        {"the store", {"autoStore"}},
        {"the items", {"autoStore", 1}},
        {"the heroes", {"autoStore", 2}},
        {"one hero", {"autoStore", 2, 7}},
        {"the records", {"autoStore", 3}},
        {"one record", {"autoStore", 3, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value data = json(reply);
        // Copying a Value shares its table. The loop walks down the path and leaves kept holding
        // one part of the reply; with an empty path that is the data itself.
        Value kept = data;
        for (const Value& key : c.kept)
            kept = kept.get(key);
        model().syncFromServer(data);
        // Read after the merge, when autoStore has left the data, so the result is nil. A table
        // here would mean that the caller could still reach the items.
        Value items = data.getPath({"autoStore", 1});
        // Change every part the caller can still reach.
        for (Value part : {kept, kept.get(1), kept.get(2), kept.get(2).get(7), kept.get(7),
                           kept.get(3), kept.get(3).get(20), kept.get(20)}) {
            // Which of these lookups lead anywhere depends on the part kept; the others give nil
            // and are skipped.
            if (!part.isTable()) continue;
            // The two writes aim at values checked below: key 1001 is the item's count, which has
            // to stay 3, and position 2 of a hero's list is its star, which has to stay 2.
            part.set(1001, 99);
            part.set(2, 99);
        }
        EXPECT_TRUE(items.isNil());
        EXPECT_EQ(model().items().getOneItemById(1001), 3);
        EXPECT_VALUE(model().modules().get(20), R"({"1": 5})");
        Ref<Card> hero = model().cards().getCard(7);
        ASSERT_TRUE(hero);
        EXPECT_VALUE(hero->getOriginData(), "[7, 2]");
        EXPECT_EQ(hero->getKVAttr("star"), Value(2));
        // What the card hands out is a copy too.
        hero->getOriginData().set(2, 5);
        EXPECT_VALUE(hero->getOriginData(), "[7, 2]");
        // A new model for the next case, so that nothing merged in this one can satisfy its
        // checks.
        model_ = std::make_unique<GameModel>();
    }
}

// When nothing but the data holds them, the parts the models keep are the reply's own tables, by
// address: the item map, a numbered record and a hero's list fields are not copied.
TEST_F(GameModelMerge, PartsOfTheReplyThatOnlyTheDataHoldsAreKeptAsTheyAre) {
    Value data = json(R"({"autoStore": {"1": {"1001": 3, "1002": 4}, "2": {"7": [7, 2, 1, 1, 1,
                          0, [3, 3, 3, 1], {"1": 9}]}, "3": {"20": {"1": 5, "2": 6}}}})");
    // Addresses only: a reference held here would make the merge copy.
    auto address = [&](std::initializer_list<Value> path) { return data.getPath(path).tablePtr(); };
    const Table* items = address({"autoStore", 1});
    const Table* record = address({"autoStore", 3, 20});
    // The path is store 2, hero 7, then the position in the hero's list: the seventh entry holds
    // the skills and the eighth the equips.
    const Table* skills = address({"autoStore", 2, 7, 7});
    const Table* equips = address({"autoStore", 2, 7, 8});
    // Without this check two null addresses would compare equal below and the test would pass with
    // nothing kept.
    ASSERT_TRUE(items && record && skills && equips);
    model().syncFromServer(data);
    EXPECT_EQ(model().items().getItems().tablePtr(), items);
    EXPECT_EQ(model().modules().get(20).tablePtr(), record);
    Ref<Card> hero = model().cards().getCard(7);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->getKVAttr("skills").tablePtr(), skills);
    EXPECT_EQ(hero->getKVAttr("equips").tablePtr(), equips);
    // What the model holds is what the reply said.
    EXPECT_EQ(model().items().getOneItemById(1002), 4);
    EXPECT_VALUE(model().modules().get(20), R"({"1": 5, "2": 6})");
    EXPECT_VALUE(hero->getOriginData(), R"([7, 2, 1, 1, 1, 0, [3, 3, 3, 1], {"1": 9}])");
}

TEST_F(GameModelMerge, ChangeRecordListsDeletedAndUpdatedKeysAndUnknownModels) {
    sync(R"({"autoStore": {"1": {"1001": 3, "1002": 1}}})");
    log_.clear();
    // Neither 7 nor 9 is a model that keeps these entries, yet both belong in the change record.
    sync(R"({"autoStoreDel": {"1": {"1001": 1}, "9": {"5": 1}},
             "autoStore": {"1": {"1003": 2}, "7": {"x": 1}}})");
    EXPECT_THAT(log_.names(), ElementsAre("itemRefresh", "data_change"));
    EXPECT_VALUE(log_.only("data_change"),
                 R"({"1": {"1001": true, "1003": true}, "7": {"x": true}, "9": {"5": true}})");
    // A deleted item reads as a count of 0. Item 1002 was in neither part of the reply, so it
    // keeps its count and is missing from the record above.
    EXPECT_EQ(model().items().getOneItemById(1001), 0);
    EXPECT_EQ(model().items().getOneItemById(1002), 1);
    EXPECT_EQ(model().items().getOneItemById(1003), 2);
}

// The keys of one model's deletion and update together, whichever of the two holds more.
TEST_F(GameModelMerge, ChangeRecordJoinsTheKeysOfADeletionAndAnUpdate) {
    // The expected record is the union of both key sets, so a key that is deleted and updated in
    // one reply, such as 1001 in the first case, appears once. For the numbered records the entry
    // names the record, 22, and not the keys inside it.
    const struct {
        const char* what;
        const char* data;
        const char* change;
    } cases[] = {
        {"an update larger than the deletion, sharing a key",
         R"({"autoStoreDel": {"1": {"1001": 1}},
             "autoStore": {"1": {"1001": 2, "1003": 1, "1004": 1, "1005": 1, "1006": 1}}})",
         R"({"1": {"1001": true, "1003": true, "1004": true, "1005": true, "1006": true}})"},
        {"an update larger than the deletion, apart",
         R"({"autoStoreDel": {"1": {"1001": 1, "1002": 1}},
             "autoStore": {"1": {"1003": 1, "1004": 1, "1005": 1}}})",
         R"({"1": {"1001": true, "1002": true, "1003": true, "1004": true, "1005": true}})"},
        {"a deletion larger than the update",
         R"({"autoStoreDel": {"1": {"1001": 1, "1002": 1, "1003": 1, "1004": 1, "1005": 1}},
             "autoStore": {"1": {"1002": 4}}})",
         R"({"1": {"1001": true, "1002": true, "1003": true, "1004": true, "1005": true}})"},
        {"records of a model at depth 2",
         R"({"autoStoreDel": {"3": {"22": {"5": 1}}},
             "autoStore": {"3": {"22": {"7": [1, 1, 1]}, "20": {"1": 1}}}})",
         R"({"3": {"22": true, "20": true}})"},
    };
    // The items left by one case stay for the next. That does not disturb the checks, since the
    // expected records follow from the keys of each reply.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        sync(c.data);
        EXPECT_VALUE(log_.only("data_change"), c.change);
    }
}

TEST_F(GameModelMerge, TreasureUpdatesMarkEveryHeroAndDeletionsMarkNone) {
    countCalculations();
    sync(R"({"autoStore": {"2": {"1": [1, 2], "2": [2, 5]}, "3": {"22": {"5": [701, 1, 1]}}}})");
    // Newly merged heroes have to be calculated once, or they would already count as dirty before
    // the treasure update.
    calcHeroes();
    ASSERT_EQ(dirtyHeroes(), 0);
    log_.clear();

    sync(R"({"autoStore": {"3": {"22": {"7": [702, 1, 0]}}}})");
    EXPECT_THAT(log_.names(), ElementsAre("itemRefresh", "data_change"));
    EXPECT_VALUE(log_.only("data_change"), R"({"3": {"22": true}})");
    // The update names no hero, but a treasure's bonus goes into the attributes of all of them, so
    // both are marked.
    EXPECT_EQ(dirtyHeroes(), 2);
    // Cleans the heroes again, so that the zero after the deletion is the deletion's own result.
    calcHeroes();
    log_.clear();

    sync(R"({"autoStoreDel": {"3": {"22": {"5": 1}}}})");
    EXPECT_THAT(log_.names(), ElementsAre("itemRefresh", "data_change"));
    EXPECT_VALUE(log_.only("data_change"), R"({"3": {"22": true}})");
    EXPECT_EQ(dirtyHeroes(), 0);
    // The treasure is really gone from the record, though no hero was marked for it.
    EXPECT_TRUE(model().modules().record(ModulesRecord::treasureModule).get(5).isNil());
}

TEST_F(GameModelMerge, OnlyBonusSourcesMarkHeroes) {
    struct Case {
        const char* store;
        bool marks;
    };
    // The mark depends on the record inside the model as well as on the model: under 3, records 20
    // and 73 mark heroes but 40 does not, and under 5, record 11 does but 1 does not.
    const Case cases[] = {
        {R"({"3": {"20": {"1": [1, 1, 0, 1]}}})", true},
        {R"({"3": {"73": {"5_1": {"1": 1}}}})", true},
        {R"({"5": {"11": {"level": {"3": 2}}}})", true},
        {R"({"3": {"40": {"10120": [1]}}})", false},
        {R"({"5": {"1": {"7": {}}}})", false},
        {R"({"4": {"13": {"1": 1}}})", false},
    };
    countCalculations();
    // The guild id is needed for the cases under key 5, because guild entries are not kept while
    // it is 0. The single hero makes the expected count 1 or 0.
    sync(R"({"autoStore": {"0": {"guildId": 9}, "2": {"1": [1, 2]}}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        // Clears the mark of the case before, which would otherwise count for this one.
        calcHeroes();
        sync(std::string(R"({"autoStore": )") + c.store + "}");
        EXPECT_EQ(dirtyHeroes(), c.marks ? 1 : 0);
    }
}

TEST_F(GameModelMerge, GuildRecordsNeedAGuildIdOtherThanZero) {
    struct Case {
        const char* name;
        const char* player;
        bool kept;
    };
    // The case without a guild runs first, on empty guild models, so nil there means that the
    // entries were refused.
    const Case cases[] = {
        {"no guild", R"({"guildId": 0})", false},
        {"a new guild", R"({"guildId": 3001})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The guild entries come before the player's in the text; the player merges first.
        sync(std::string(R"({"autoStore": {"6": {"id": 3001}, "5": {"1": {"7": {"job": 1}}},
                                           "0": )") +
             c.player + "}}");
        // Both guild models follow the same rule: a guild id of 0 in the same reply keeps their
        // entries out, and 3001 lets them in.
        EXPECT_EQ(model().guildInfo().get("id").isNil(), !c.kept);
        EXPECT_EQ(model().guildExInfo().get(1).isNil(), !c.kept);
    }
    // Leaving the guild drops what the guild models held.
    sync(R"({"autoStore": {"0": {"guildId": 0}}})");
    EXPECT_TRUE(model().guildInfo().get("id").isNil());
    EXPECT_TRUE(model().guildExInfo().get(1).isNil());
}

TEST_F(GameModelMerge, ASecondBattleEntryReplacesTheFirst) {
    sync(R"({"autoStore": {"battle": {"id": 1, "seed": 5}}})");
    // Used only for the null check. The second entry replaces the battle, so this pointer must not
    // be followed after the next sync.
    Battle* first = model().battle();
    ASSERT_NE(first, nullptr);
    sync(R"({"autoStore": {"battle": {"id": 2}}})");
    ASSERT_NE(model().battle(), nullptr);
    EXPECT_EQ(model().battle()->getInt("id"), 2);
    // The seed was sent only with the first battle; nil shows that the second was not merged into
    // it.
    EXPECT_TRUE(model().battle()->get("seed").isNil());
}

TEST_F(GameModelMerge, ServerRowsReplaceTheirTableWhole) {
    sync(R"({"config": {"price": {"1": {"priceId": 7, "cost": "1,2|3,4"}},
                        "vipGift": {"1": {"vipLevel": 2, "item": 5}}}})");
    sync(R"({"config": {"price": {"1": {"priceId": 8, "cost": 9}}, "odd": 12}})");
    // Row 7 is gone although the second reply never mentions it, because a table that is sent
    // replaces the held one entirely. The vipGift table was not in that reply and stays.
    EXPECT_VALUE(serverTsv().get("price"), R"({"8": {"priceId": 8, "cost": 9}})");
    EXPECT_VALUE(serverTsv().get("vipGift"), R"({"2": {"vipLevel": 2, "item": 5}})");
    EXPECT_EQ(serverTsv().get("odd"), Value(12));  // not rows: kept as they came
    // Config alone posts nothing, not even data_change, so a screen showing these rows learns of
    // new ones in no message from here.
    EXPECT_THAT(log_.names(), IsEmpty());
}

TEST_F(GameModelMerge, AccountMergesItsMemberOrElseTheTopLevelFields) {
    sync(R"({"playerId": 5, "reconnectSign": "r1", "reward": 1})");
    EXPECT_EQ(model().account().getInt("playerId"), 5);
    EXPECT_EQ(model().account().getString("reconnectSign"), "r1");
    // Only the account's own fields are picked from the top level; the reward beside them is left
    // out.
    EXPECT_TRUE(model().account().get("reward").isNil());

    // An account member wins: the top-level fields beside it are not taken.
    sync(R"({"account": {"accountId": 9}, "playerId": 6})");
    EXPECT_EQ(model().account().getInt("accountId"), 9);
    // Still 5 from the first reply, as the 6 stood beside an account member.
    EXPECT_EQ(model().account().getInt("playerId"), 5);
}

// Few members or more than there are account fields: the same fields are taken.
TEST_F(GameModelMerge, AccountFieldsAmongFewOrManyMembers) {
    // The same four members, alone and then among ten more, 14 in all. Token and guest are account
    // fields; tips and the key 7 are not.
    const struct {
        const char* what;
        const char* data;
    } cases[] = {
        {"few", R"({"token": "t", "guest": 1, "7": 2, "tips": "x"})"},
        {"many", R"({"token": "t", "guest": 1, "7": 2, "tips": "x", "m1": 1, "m2": 1, "m3": 1,
                     "m4": 1, "m5": 1, "m6": 1, "m7": 1, "m8": 1, "m9": 1, "m10": 1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sync(c.data);
        EXPECT_EQ(model().account().getString("token"), "t");
        EXPECT_EQ(model().account().getInt("guest"), 1);
        EXPECT_TRUE(model().account().get("tips").isNil());
        // Looked up as a number, because keys that look numeric are numbers by the time the data
        // is merged.
        EXPECT_TRUE(model().account().get(Value(7)).isNil());
    }
}

TEST_F(GameModelMerge, ModelSyncNeverPostsDataChange) {
    sync(R"({"autoStore": {"0": {"level": 1, "skillPt": 10, "silver": 100}}})");
    log_.clear();
    // Without the optional arguments modelSync changes the player and posts nothing, even though
    // the level moves from 1 to 2.
    model().modelSync("player", json(R"({"skillPt": 9, "silver": 90, "level": 2})"));
    EXPECT_THAT(log_.names(), IsEmpty());
    EXPECT_EQ(model().player().getInt("skillPt"), 9);

    model().modelSync("cards", json(R"({"7": [7, 3]})"), RunHook::Yes, Refresh::Yes);
    // Refresh::Yes adds the two refresh messages and still no data_change. The unknown model below
    // gets the same two, so they do not show that anything was merged.
    EXPECT_THAT(log_.names(), ElementsAre("currencyRefresh", "itemRefresh"));
    EXPECT_EQ(model().cards().getCard(7)->getInt("star"), 3);

    log_.clear();
    model().modelSync("noSuchModel", json(R"({"a": 1})"), RunHook::Yes, Refresh::Yes);
    EXPECT_THAT(log_.names(), ElementsAre("currencyRefresh", "itemRefresh"));

    // The level that modelSync moved is announced by the next merge.
    log_.clear();
    // The reply carries only silver. The levelChange arises because the last level announced was 1
    // and the player now has 2.
    sync(R"({"autoStore": {"0": {"silver": 80}}})");
    EXPECT_THAT(log_.names(), ElementsAre("currencyRefresh", "levelChange", "data_change"));
}

TEST_F(GameModelMerge, BonusDataIsCachedUntilASourceChanges) {
    // Record 19 holds the player's title, a source of the bonus data. VIP 1 is below what the
    // frame needs, so its attributes start empty.
    sync(R"({"autoStore": {"0": {"vip": 1}, "3": {"19": {"playerTitle": 3}}}})");
    Value first = model().getCurExtData();
    EXPECT_VALUE(first.get("titleAttrs"), R"({"hp": 100})");
    EXPECT_VALUE(first.get("frameAttrs"), "{}");  // frame 2002 needs VIP 3

    first.set("titleAttrs", Value());  // the caller's copy
    EXPECT_VALUE(model().getCurExtData().get("titleAttrs"), R"({"hp": 100})");

    // A VIP change is no bonus source: the cache stays until one changes.
    sync(R"({"autoStore": {"0": {"vip": 3}}})");
    // VIP 3 would now satisfy the frame, but the cached data was built at VIP 1 and is returned
    // unchanged.
    EXPECT_VALUE(model().getCurExtData().get("frameAttrs"), "{}");
    sync(R"({"autoStore": {"3": {"19": {"playerTitle": 4}}}})");
    Value second = model().getCurExtData();
    // The new title drops the cache, and the rebuild reads everything afresh, so the frame's bonus
    // for VIP 3 appears together with the title's.
    EXPECT_VALUE(second.get("titleAttrs"), R"({"attack": 7})");
    EXPECT_VALUE(second.get("frameAttrs"), R"({"hp": 50})");
}

TEST_F(GameModelMerge, CleanDropsEveryModel) {
    sync(R"({"autoStore": {"0": {"level": 1}}, "status": {"pveStamina": {"countDown": 5}}})");
    model().clean();
    EXPECT_TRUE(model().isCleaned());
    // After clean the model accessors throw instead of returning an empty model, while status
    // gives nil. Code that may run after a clean can ask isCleaned first.
    EXPECT_THROW(model().player(), ClientError);
    EXPECT_THROW(model().cdManager(), ClientError);
    EXPECT_TRUE(model().status().isNil());
    model().update(1.0 / 60);  // nothing left to step
}

TEST(GameModelInstance, TheNewestInstanceIsTheGlobalOne) {
    {
        GameModel first;
        EXPECT_EQ(gGameModel, &first);
        {
            GameModel second;
            EXPECT_EQ(gGameModel, &second);
        }
        // Destroying the newest instance clears the global pointer and does not hand it back to
        // the first, although that one is still alive.
        EXPECT_EQ(gGameModel, nullptr);
    }
    EXPECT_EQ(gGameModel, nullptr);
    // This test has no fixture to tidy up after it. The attribute source and the lookups outlive a
    // model, so both are cleared here and nothing can call into the two destroyed instances.
    Card::setAttrSource({});
    setExtLookups({});
}

}  // namespace
