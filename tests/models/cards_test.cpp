#include "models/cards.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/error_hook.h"
#include "model_json.h"

namespace {

using test::json;

// A calculator that counts its runs: attack is ten per star plus the bonus record's `attack`.
class CardsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Card::setAttrSource(
            {[this] { return ext_; },
             [this](const Value& kv, const Value& ext) {
                 ++runs_;
                 return makeMap({{"attack", kv.getInt("star") * 10 + ext.getInt("attack")}});
             }});
    }
    void TearDown() override { Card::setAttrSource({}); }

    Cards cards_;
    Value ext_ = makeMap({{"attack", 1}});
    int runs_ = 0;
};

TEST_F(CardsFixture, AttributesAreRecomputedOnceAfterBeingMarked) {
    cards_.syncUpdate(json(R"({"1001": [1001, 2], "1002": [1002, 1]})"));
    Ref<Card> card = cards_.getCard(1001);
    ASSERT_TRUE(card);
    EXPECT_TRUE(cards_.checkDirty());

    EXPECT_EQ(card->getAttr("attack"), Value(21));
    EXPECT_EQ(card->getAttr("attack"), Value(21));
    EXPECT_EQ(card->getAttr("crit"), Value(0));
    EXPECT_EQ(runs_, 1);

    // A bonus source changed: every hero is marked, and recalculates on its next read only.
    ext_ = makeMap({{"attack", 5}});
    cards_.setAllCardsDirty();
    EXPECT_EQ(runs_, 1);
    EXPECT_EQ(card->getAttr("attack"), Value(25));
    EXPECT_VALUE(card->getAttr(), R"({"attack": 25})");
    EXPECT_EQ(runs_, 2);

    cards_.setCardDirty(9999);  // not owned: nothing
    cards_.setCardDirty(1001);
    EXPECT_EQ(card->getAttr("attack"), Value(25));
    EXPECT_EQ(runs_, 3);

    // An update marks the hero too.
    cards_.syncUpdate(json(R"({"1001": [1001, 3]})"));
    EXPECT_EQ(cards_.getCard(1001), card);
    EXPECT_EQ(card->getAttr("attack"), Value(35));
    EXPECT_EQ(runs_, 4);

    cards_.calcAllCards();
    EXPECT_FALSE(cards_.checkDirty());
    EXPECT_EQ(runs_, 6);
}

TEST_F(CardsFixture, AnUpdateReplacesTheWholeHero) {
    cards_.syncUpdate(json(R"({"1001": [1001, 5, 2, 3, 40, 7, [3, 3, 3, 1], [0, 0, -1, -1, -1, -1],
                                        5000, {"4": 1}, [1, 2, 3, 4, 5], [], 4, 1]})"));
    // A hero of every field over one of every field.
    cards_.syncUpdate(json(R"({"1001": [1001, 5, 2, 3, 41, 7, [3, 3, 3, 1], [], 5000, {}, [], [],
                                        9, 0]})"));
    Ref<Card> card = cards_.getCard(1001);
    EXPECT_EQ(card->get("level"), Value(41));
    EXPECT_EQ(card->get("skin"), Value(9));
    EXPECT_EQ(card->get("playState"), Value(0));

    cards_.syncUpdate(json(R"({"1001": [1001, 6]})"));
    EXPECT_EQ(card->get("star"), Value(6));
    EXPECT_EQ(card->get("level"), Value(1));
    EXPECT_VALUE(card->get("skills"), "[1, 0, 0, 0]");
    EXPECT_TRUE(card->get("skin").isNil());
    EXPECT_TRUE(card->get("playState").isNil());
    EXPECT_TRUE(card->getKVAttr("skin").isNil());
    EXPECT_VALUE(card->getOriginData(), "[1001, 6]");

    // A value that is no array leaves nothing of the hero.
    cards_.syncUpdate(json(R"({"1001": 0})"));
    EXPECT_TRUE(card->get("star").isNil());
    EXPECT_TRUE(card->get("cardId").isNil());
}

TEST_F(CardsFixture, CopiesGoOutAndHeroesComeAndGo) {
    Value origin = json(R"({"1003": [1003, 1, 1, 1, 1, 0, [2, 1, 0, 0]], "1001": [1001]})");
    cards_.syncUpdate(origin);
    Ref<Card> card = cards_.getCard(1003);

    Value copy = card->getOriginData();
    copy.get(7).set(1, 9);
    card->getBattleData().get("skills").set(1, 9);
    EXPECT_EQ(card->getKVAttr("skills").get(1), Value(2));
    EXPECT_EQ(card->getOriginData().get(7).get(1), Value(2));
    origin.getPath({1003, 7}).set(1, 7);  // the reply the hero came from
    EXPECT_EQ(card->getOriginData().get(7).get(1), Value(2));

    std::vector<Value> order;
    for (auto [id, handle] : cards_.getAllCards().order_pairs())
        order.push_back(id);
    EXPECT_EQ(order, (std::vector<Value>{1001, 1003}));
    EXPECT_EQ(cards_.getCardsNum(), 2u);

    cards_.syncDel(json(R"({"1003": 1, "4040": 1})"));
    EXPECT_FALSE(cards_.getCard(1003));
    EXPECT_FALSE(cards_.isOwnCard(1003));
    EXPECT_TRUE(cards_.isOwnCard(1001));
    EXPECT_EQ(cards_.getCardsNum(), 1u);
}

// A hero's fields and its record start out alike; a change to one never shows in the other.
TEST(Card, FieldsAndRecordChangeApart) {
    struct Case {
        const char* what;
        std::function<void(Card&)> change;
        int64_t fieldStar, recordStar;
    };
    const Case cases[] = {
        {"a local change", [](Card& c) { c.set("star", 9); }, 9, 5},
        {"through the fields handed out", [](Card& c) { c.data().set("star", 9); }, 9, 5},
        {"through the record handed out", [](Card& c) { c.kvData().set("star", 9); }, 5, 9},
        {"a merge",
         [](Card& c) {
             c.ModelBase::syncUpdate(makeMap({{"star", 9}}), {});
         },
         9, 5},
        {"a deletion",
         [](Card& c) {
             c.syncDel(makeMap({{"star", 1}}));
         },
         0, 5},
        {"a clean", [](Card& c) { c.clean(); }, 0, 5},
    };
    for (const Case& c : cases) {
        Card card;
        card.syncUpdate(makeList({1001, 5}));
        c.change(card);
        EXPECT_EQ(card.getInt("star"), c.fieldStar) << c.what;
        EXPECT_EQ(card.kvData().getInt("star"), c.recordStar) << c.what;
        // The next update is merged into the fields, whatever they shared.
        card.syncUpdate(makeList({1001, 6}));
        EXPECT_EQ(card.getInt("star"), 6) << c.what;
        EXPECT_EQ(card.kvData().getInt("star"), 6) << c.what;
        card.set("level", 40);
        EXPECT_EQ(card.kvData().getInt("level"), 1) << c.what;
    }

    // The calculator writes into the record only.
    Card::setAttrSource({nullptr, [](const Value& kv, const Value&) {
                             kv.set("weaponInfo", 1);
                             return makeTable();
                         }});
    Card card;
    card.syncUpdate(makeList({1001, 5}));
    card.getAttr();
    EXPECT_EQ(card.kvData().getInt("weaponInfo"), 1);
    EXPECT_TRUE(card.get("weaponInfo").isNil());
    Card::setAttrSource({});

    // Fields read before the first update are the ones it fills.
    Card early;
    Value fields = early.data();
    early.syncUpdate(makeList({1001, 5}));
    EXPECT_EQ(fields.getInt("star"), 5);
    fields.set("star", 7);
    EXPECT_EQ(early.kvData().getInt("star"), 5);
}

// The record's list fields start out as the array's own tables; an edit through any value handed
// out reaches the record and the fields (one table, as ever), never the array kept as originData.
TEST(Card, ListFieldsHandedOutNeverChangeTheArray) {
    struct Case {
        const char* what;
        std::function<Value(Card&)> skills;  // the skills table as handed out
    };
    const Case cases[] = {
        {"the record", [](Card& c) { return c.kvData().get("skills"); }},
        {"one record field", [](Card& c) { return c.getKVAttr("skills"); }},
        {"one member", [](Card& c) { return c.get("skills"); }},
        {"the members", [](Card& c) { return c.data().get("skills"); }},
        {"a member after a local change",
         [](Card& c) {
             c.set("star", 9);
             return c.get("skills");
         }},
        {"a member after a merge",
         [](Card& c) {
             c.ModelBase::syncUpdate(makeMap({{"star", 9}}), {});
             return c.get("skills");
         }},
        {"the calculator",
         [](Card& c) {
             Value seen;
             Card::setAttrSource({nullptr, [&](const Value& kv, const Value&) {
                                      seen = kv.get("skills");
                                      return makeTable();
                                  }});
             c.getAttr();
             Card::setAttrSource({});
             return seen;
         }},
    };
    for (Ownership ownership : {Ownership::Taken, Ownership::Shared}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Card card;
            card.syncUpdate(makeList({1001, 5, 1, 1, 1, 0, makeList({3, 3, 3, 1})}), ownership);
            Value skills = c.skills(card);
            ASSERT_TRUE(skills.isTable());
            skills.set(1, 8);
            EXPECT_VALUE(card.getOriginData().get(7), "[3, 3, 3, 1]");
            EXPECT_EQ(card.getKVAttr("skills").get(1), Value(8));
            EXPECT_EQ(card.getBattleData().getPath({"skills", 1}), Value(8));
            // The next array shares again, with the same guard.
            card.syncUpdate(makeList({1001, 5, 1, 1, 1, 0, makeList({4, 4, 4, 1})}), ownership);
            c.skills(card).set(1, 8);
            EXPECT_VALUE(card.getOriginData().get(7), "[4, 4, 4, 1]");
        }
    }

    // Members held before an update reach its list fields without asking.
    Card card;
    Value fields = card.data();
    card.syncUpdate(makeList({1001, 5, 1, 1, 1, 0, makeList({3, 3, 3, 1})}), Ownership::Taken);
    fields.get("skills").set(1, 8);
    EXPECT_VALUE(card.getOriginData().get(7), "[3, 3, 3, 1]");
    EXPECT_EQ(card.getKVAttr("skills").get(1), Value(8));

    // A shared array stays the caller's: its later edits reach no part of the hero.
    Value origin = makeList({1001, 5, 1, 1, 1, 0, makeList({3, 3, 3, 1})});
    Card copied;
    copied.syncUpdate(origin, Ownership::Shared);
    origin.get(7).set(1, 8);
    EXPECT_EQ(copied.getKVAttr("skills").get(1), Value(3));
    EXPECT_EQ(copied.getOriginData().getPath({7, 1}), Value(3));
}

// A new hero's fields and record are made at their first use; whatever that use is, the hero
// then reads as one whose fields were made by the update itself (one read before it).
TEST(Card, ANewHerosFieldsMadeLaterReadAsMadeAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Card&)> firstUse;
    };
    const Case cases[] = {
        {"none", [](Card&) {}},
        {"a read", [](Card& c) { EXPECT_EQ(c.getInt("star"), 5); }},
        {"the record", [](Card& c) { EXPECT_EQ(c.kvData().getInt("level"), 1); }},
        {"the battle data", [](Card& c) { EXPECT_EQ(c.getBattleData().getInt("star"), 5); }},
        {"a local change", [](Card& c) { c.set("star", 9); }},
        {"a merge",
         [](Card& c) {
             c.ModelBase::syncUpdate(makeMap({{"exp", 9}}), {});
         }},
        {"a deletion",
         [](Card& c) {
             c.syncDel(makeMap({{"exp", 1}}));
         }},
        {"a clean", [](Card& c) { c.clean(); }},
        {"the next update",
         [](Card& c) {
             c.syncUpdate(makeList({1001, 6, 2}));
         }},
    };
    auto array = [] { return makeList({1001, 5, 1, 1, 1, 0, makeList({3, 3, 3, 1})}); };
    for (Ownership ownership : {Ownership::Taken, Ownership::Shared}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Card later, atOnce;
            later.syncUpdate(array(), ownership);
            EXPECT_EQ(later.getOriginData().get(2), Value(5));
            atOnce.syncUpdate(makeList({1002}));
            atOnce.getInt("star");
            atOnce.syncUpdate(array(), ownership);
            c.firstUse(later);
            c.firstUse(atOnce);
            EXPECT_TRUE(deepEquals(later.data(), atOnce.data())) << jsonEncode(later.data());
            EXPECT_TRUE(deepEquals(later.kvData(), atOnce.kvData()));
            EXPECT_TRUE(deepEquals(later.getOriginData(), atOnce.getOriginData()));
            later.clean();
            atOnce.clean();
            EXPECT_TRUE(deepEquals(later.data(), atOnce.data())) << jsonEncode(later.data());
        }
    }
}

TEST(Card, AttributesWithoutACalculatorAreAProgrammingError) {
    Card card;
    card.syncUpdate(makeList({1001}));
    EXPECT_THROW(card.getAttr("hp"), ClientError);
}

}  // namespace
