/*
 * Runs the toasts, boxes, award displays, counter and prop card against a fake screen host and
 * reads back what each one put on screen. The calls leave their results in inherited state: opened
 * views are recorded in views_, nodes land under messageLayer_, and player_, items_ and templates_
 * supply the data that the calls look up. Time moves when a test calls advance(), so waits and
 * animations are checked at exact moments. Layouts are compared as text, by turning a node tree
 * into one line per node.
 */
#include "uieasy/box_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number.h"
#include "engine/label.h"
#include "engine/node_inspector.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "screen_host_fake.h"
#include "uieasy/include.h"
#include "uieasy/member_args.h"
#include "uieasy/table.h"
#include "utils/message.h"

namespace {

using uieasy::Dedup;

// The fixture adds a clock, a text dump and a counter reader to the inherited screen host.
class Boxes : public KitScreens {
protected:
    void SetUp() override {
        // The base set-up comes first and load() second. The prop card tests then reach
        // showDetailByProp by name through uieasy::table().
        KitScreens::SetUp();
        uieasy::load();
    }
    // Frames of 0.01 s for that many seconds.
    void advance(double seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame. Without it 0.29 * 100, which is
        // 28.999999999999996 in a double, would give 28 frames in place of 29.
        const int frames = static_cast<int>(seconds * 100 + 0.5);
        for (int i = 0; i < frames; ++i)
            director().stepFrame(0.01);
    }
    // One line per node, depth first: type, position, anchor, size, scale, then text or picture.
    static std::vector<std::string> dumpOf(const engine::Node& root) {
        std::vector<std::string> lines;
        // A lambda cannot name itself in its own initialiser, so walk receives itself as the first
        // argument and passes it on when it goes down a level.
        const auto walk = [&](const auto& self, const Value& n) -> void {
            // The two components are items 1 and 2, as these lists count from one. A size prints
            // as 112x112, the other pairs as 25,-20.
            auto pair = [&](std::string_view key) {
                return numberToText(n.get(key).get(1)) + (key == "size" ? "x" : ",") +
                       numberToText(n.get(key).get(2));
            };
            std::string line = n.getString("type") + " (" + pair("pos") + ") a(" + pair("anchor") +
                               ") " + pair("size");
            // Scale, text and picture are optional, so a line carries just what the node reports.
            // For scale the first component alone is printed: 0.6 becomes " x0.6".
            if (!n.get("scale").isNil()) line += " x" + numberToText(n.get("scale").get(1));
            if (!n.get("text").isNil()) line += " \"" + n.getString("text") + "\"";
            if (!n.get("picture").isNil()) line += " " + n.getString("picture");
            // The line is stored before the children are visited, so a parent stands ahead of its
            // children. The index checks on the dumped lines depend on this order.
            lines.push_back(line);
            // The icon's own layers belong to the item widget's tests.
            if (n.getString("type") == "Widget") return;
            // A node whose record has no children table yields a null pointer here, which ends the
            // descent.
            if (const ::Table* kids = n.get("children").tablePtr())
                kids->forEachIndex([&](int64_t, const Value& c) { self(self, c); });
        };
        // The walk reads the record that inspectTree returns and does not touch the nodes
        // themselves.
        walk(walk, engine::inspectTree(root));
        return lines;
    }
    // Reads the number on show through the two node names. Each failure has its own placeholder
    // text, so a failed comparison tells which lookup went wrong. A missing label and a child of
    // another type both end in "<no label>", because dynamic_cast of a null pointer is null.
    std::string counterText() const {
        engine::Node* holder = messageLayer_->getChildByName("nodeZongZL");
        if (!holder) return "<no holder>";
        auto* label = dynamic_cast<engine::Label*>(holder->getChildByName("labZZL"));
        return label ? label->getString() : "<no label>";
    }
};

TEST_F(Boxes, ADeduplicatedToastShowsOncePerFourSeconds) {
    // The calls fall at 0, 1 and 2 s and the clock then stands at 3 s, so the first toast alone is
    // expected.
    for (int i = 0; i < 3; ++i) {
        uieasy::showTip("full bag", Dedup::Yes);
        advance(1);
    }
    EXPECT_EQ(tips().size(), 1u);
    advance(1);  // 4 s after the first
    // The refused calls at 1 and 2 s do not prolong the wait. If they did, the text would stay
    // blocked until 6 s and this call at 4 s would fail.
    EXPECT_TRUE(uieasy::showTip("full bag", Dedup::Yes));
    EXPECT_EQ(tips().size(), 2u);

    views_.clear();
    // Without the Dedup argument equal texts repeat freely, even within one frame, since no time
    // passes between these calls.
    for (int i = 0; i < 3; ++i)
        uieasy::showTip("plain");
    ASSERT_EQ(tips(), (std::vector<std::string>{"plain", "plain", "plain"}));
    for (const View& v : views_) {
        EXPECT_EQ(v.layer, "message");
        EXPECT_EQ(v.node->getLocalZOrder(), 999);
        EXPECT_FALSE(v.dialog);
    }
}

TEST_F(Boxes, BoxesAndAwardDisplaysOpenWithTheirArgumentsUnchanged) {
    const Value params = makeMap({{"content", "sure?"}});
    uieasy::showMessageBox(params);
    const Value rewards = makeMap({{10001, 500}});
    uieasy::showAwards(rewards, Value(true), Value(""), Value(1), Value(3));
    uieasy::showAwards2(rewards);
    uieasy::showPingJiaBox(makeMap({{"content", "rate us"}}));
    // This has to be an ASSERT: the lines below index views_ up to 3 and would read past the end
    // of a shorter list.
    ASSERT_EQ(views_.size(), 4u);
    EXPECT_EQ(views_[0].name, "common.message_box");
    EXPECT_EQ(views_[0].args[0], params);  // the same record, not a copy
    EXPECT_TRUE(views_[0].dialog);
    EXPECT_EQ(views_[1].layer, "stack");
    // The five arguments arrive in call order, with the empty string kept as a value of its own.
    EXPECT_EQ(views_[1].args, (std::vector<Value>{rewards, Value(true), Value(""), 1, 3}));
    EXPECT_EQ(views_[2].layer, "message");
    EXPECT_TRUE(views_[2].dialog);
    // Arguments that the caller left out still take their places as empty Values, so the view
    // receives five in either case.
    EXPECT_EQ(views_[2].args, (std::vector<Value>{rewards, {}, {}, {}, {}}));
    EXPECT_EQ(views_[3].name, "common.pingjia_box");
    EXPECT_TRUE(views_[3].dialog);
}

TEST_F(Boxes, RewardSetsInEitherFormGiveTheSameItems) {
    using Items = std::vector<std::pair<Value, Value>>;
    const Items two = {{10001, 500}, {10002, 20}};
    EXPECT_EQ(uieasy::rewardItems(makeMap({{10001, 500}, {10002, 20}})), two);
    // The same rewards as a list of {id, count} pairs. The list positions 1 and 2 must not turn up
    // as ids.
    EXPECT_EQ(uieasy::rewardItems(makeList({makeList({10001, 500}), makeList({10002, 20})})), two);
    // The mixed set has three kinds of entry. Position 1 holds a pair and gives {101, 3}; key
    // 10001 holds a plain number and gives {10001, 500}; key "x" holds a pair, so the key is
    // dropped and {10002, 20} remains.
    Value mixed = makeList({makeList({101, 3})});
    mixed.set(10001, 500);
    mixed.set("x", makeList({10002, 20}));
    EXPECT_EQ(uieasy::rewardItems(mixed), (Items{{101, 3}, {10001, 500}, {10002, 20}}));
    // A list entry gives its first two values; a shorter one is read as key and value.
    const Value one = makeList({10002});
    // The second entry has one value, too few for a pair. It therefore comes out as its position 2
    // together with the list itself.
    EXPECT_EQ(uieasy::rewardItems(makeList({makeList({10001, 5, "x"}), one})),
              (Items{{10001, 5}, {2, one}}));
    EXPECT_TRUE(uieasy::rewardItems(makeTable()).empty());
    EXPECT_TRUE(uieasy::rewardItems(Value()).empty());
}

TEST_F(Boxes, TheCounterWaitsCountsUpStopsAndHides) {
    int called = 0;
    // The callback captures the local count by reference, so it must not run after this test has
    // ended.
    Value options = makeMap({{"fromCp", 1000}, {"toCp", 1500}, {"cb", Value::function([&](Args) {
                                                                    ++called;
                                                                    return Value();
                                                                })}});
    uieasy::showZDLChange(options);
    EXPECT_EQ(options.getNumber("time"), 0.5);  // the defaults are written in
    EXPECT_EQ(options.getNumber("fontSize"), 80);
    engine::Node* holder = messageLayer_->getChildByName("nodeZongZL");
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->isVisible());
    EXPECT_EQ(counterText(), "1000");
    // The start value shows at once and then stands for half a second before the count begins.
    advance(0.5);
    EXPECT_EQ(counterText(), "1000");
    std::vector<std::string> shown;
    // Each pass moves 0.05 s, a tenth of the 0.5 s that the default time gives. The distance is
    // 500, so the label gains 50 per pass and reaches 1500 on the tenth.
    for (int i = 0; i < 10; ++i) {
        advance(0.05);
        shown.push_back(counterText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1050", "1100", "1150", "1200", "1250", "1300",
                                               "1350", "1400", "1450", "1500"}));
    // After the last number the holder stays for a while: it is still visible 0.5 s later and
    // hidden by 1.05 s. The callback has run once by then.
    advance(0.5);
    EXPECT_TRUE(holder->isVisible());
    advance(0.55);
    EXPECT_FALSE(holder->isVisible());
    EXPECT_EQ(called, 1);

    // Again: the same holder, and 0 is a value.
    uieasy::showZDLChange(makeMap({{"fromCp", 0}, {"toCp", 10}}));
    EXPECT_EQ(messageLayer_->getChildByName("nodeZongZL"), holder);
    EXPECT_TRUE(holder->isVisible());
    EXPECT_EQ(counterText(), "0");
    // A lookup by name returns a single node and would not reveal a duplicate, so the children
    // with this name are counted.
    size_t holders = 0;
    for (const auto& c : messageLayer_->getChildren())
        holders += c->getName() == "nodeZongZL";
    EXPECT_EQ(holders, 1u);
}

TEST_F(Boxes, TheCounterNeedsItsStartAndFallsNoLowerThanZero) {
    // Without fromCp, or without a record, nothing is built: the holder node does not come into
    // being.
    uieasy::showZDLChange(makeMap({{"toCp", 10}}));
    uieasy::showZDLChange(Value());
    EXPECT_FALSE(messageLayer_->getChildByName("nodeZongZL"));
    player_.set("cp", 80);
    Value options = makeMap({{"fromCp", 100}, {"toCp", -50}, {"time", 0.12}});
    uieasy::showZDLChange(options);
    advance(0.5 + 0.15);  // 0.12 s is two whole steps and a third for the rest
    // The target is -50, yet the label stops at 0.
    EXPECT_EQ(counterText(), "0");
    Value byPlayer = makeMap({{"fromCp", 10}});
    uieasy::showZDLChange(byPlayer);
    // With toCp left out, the player's cp of 80 becomes the target and is written back into the
    // caller's record.
    EXPECT_EQ(byPlayer.getNumber("toCp"), 80);
}

TEST_F(Boxes, TheSmallRewardToastRisesFromBelowTheCentre) {
    EXPECT_FALSE(uieasy::showAwardsSmall(Value(10001), Value(5), {0, 50}));  // no template
    // Answers for one layout and child pair and gives null for other requests. The panel is built
    // anew on each call, with the row and label names that the checks below look up.
    templates_ = [](std::string_view layout, std::string_view child) -> Ref<engine::Node> {
        if (layout != "ui_other" || child != "panel_tips_small") return nullptr;
        Ref<engine::Node> panel = engine::Node::create();
        panel->setContentSize({400, 60});
        Ref<engine::Node> row = engine::Node::create();
        row->setName("panel_arrange");
        row->setPositionX(200);
        Ref<engine::Text> tip = engine::Text::create("", "", 20);
        tip->setName("lab_tip");
        row->addChild(tip);
        panel->addChild(row);
        return panel;
    };
    Ref<engine::Node> panel = uieasy::showAwardsSmall(Value(10001), Value(5), {0, 50});
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getParent(), messageLayer_.get());
    const engine::Size win = director().getWinSize();
    // The offset passed in is 50, but the toast starts 20 lower, at 30 above the centre. It covers
    // those 20 units within the next half second.
    EXPECT_EQ(panel->getPosition(), engine::Vec2(win.width / 2, win.height / 2 + 30));
    engine::Node* row = panel->getChildByName("panel_arrange");
    auto* tip = dynamic_cast<engine::Text*>(row->getChildByName("lab_tip"));
    EXPECT_EQ(tip->getString(), "Silver x5");
    EXPECT_EQ(row->getChildrenCount(), 2u);  // the icon before the label
    advance(0.5);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(win.width / 2, win.height / 2 + 50));
    // At 0.8 s in total the toast has left the layer. The local reference keeps the panel alive,
    // so its parent can still be asked for.
    advance(0.3);
    EXPECT_FALSE(panel->getParent());
}

TEST_F(Boxes, TheNoticeIsPostedWithItsText) {
    std::vector<Value> posted;
    int target = 0;
    // The address of the local integer serves as the key of the registration, and the same address
    // removes it again.
    message::regMessage("paomadeng_refresh", &target,
                        [&](int&, std::string_view, Args args) { posted.push_back(args[0]); });
    uieasy::showPaoMaDengNotice("dragon");
    // Removal comes before the ASSERT, which returns from the test on failure. A handler left
    // behind would refer to locals that no longer exist.
    message::unRegTargetMessages(&target);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], Value("dragon"));
}

// Instance 10101 of the sample holds the props {101, 1, 10} (a hero fragment sold for 150) and
// {10001, 300, 20} (silver, which cannot be sold). The icon is 112 px square, scaled to 67.2.
TEST_F(Boxes, ThePropDetailCardLaysTheItemOutOnThePlate) {
    withArt({"5_xiaotubiao_yq/yinliang.astc"});
    items_.set(101, 7);
    Ref<engine::Node> parent = addNode("parent");
    // The call by name takes a node handle and one record, and returns a list: the card first, its
    // background plate second.
    const Value made = uieasy::table().call("showDetailByProp", uieasy::margs::handle(parent),
                                            makeMap({{"battleId", 10101}, {"propIdx", 1}}));
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    engine::Node* card = uieasy::margs::node(made.get(1));
    ASSERT_EQ(card, parent->getChildren()[0].get());
    // Child 0 is the plate and child 1 the node that holds the contents. The plate is 360 wide and
    // 127.2 high, centred on the card, so its top left corner is at (-180, 63.6). The contents are
    // placed from that corner, which makes their y values negative. The scaled icon ends at 25 +
    // 67.2 = 92.2, and the name starts at 105.2.
    ASSERT_EQ(card->getChildrenCount(), 2u);
    // Height: the scaled icon 67.2, the description 20 and the margins 40.
    EXPECT_EQ(dumpOf(*card), (std::vector<std::string>{
                                 "Node (0,0) a(0,0) 0x0",
                                 "Sprite (-180,63.6) a(0,1) 360x127.2 3_lingsansucai_yq/tips.astc",
                                 "Node (-180,63.6) a(0,0) 0x0",
                                 "Widget (25,-20) a(0,1) 112x112 x0.6",
                                 "Label (105.2,-20) a(0,1) 315x35 \"Fragment of hero 1\"",
                                 "Label (335,-20) a(1,1) 80x20 \"Owned: 7\"",
                                 "Label (335,-48) a(1,1) 30x20 \"150\"",
                                 "Sprite (298.5,-58) a(1,0.5) 64x64 x0.5 "
                                 "5_xiaotubiao_yq/yinliang.astc",
                                 "RichText (25,-115.2) a(0,1) 310x20 \"item_desc_101\"",
                             }));
    EXPECT_EQ(uieasy::margs::node(made.get(2)), card->getChildren()[0].get());
    const auto colour = [&](size_t i) {
        // A child that is not a Label gives a default colour, so a changed order shows up as a
        // failed comparison and not as a null access.
        auto* l = dynamic_cast<engine::Label*>(card->getChildren()[1]->getChildren()[i].get());
        return l ? l->getTextColor() : engine::Color4B{};
    };
    EXPECT_EQ(colour(1), engine::Color4B(151, 97, 79, 255));  // the name
    EXPECT_EQ(colour(2), engine::Color4B(219, 107, 7, 255));  // the count and the price
    EXPECT_EQ(colour(3), engine::Color4B(219, 107, 7, 255));

    // Silver cannot be sold: no price and no coin.
    auto silver = uieasy::showDetailByProp(parent.get(), 10101, 2);
    ASSERT_TRUE(silver);
    const std::vector<std::string> lines = dumpOf(*silver->card);
    // The first card had nine lines. Without the price label and the coin sprite seven remain, and
    // the count label is still at index 5.
    EXPECT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], "Label (335,-20) a(1,1) 80x20 \"Owned: 0\"");
}

TEST_F(Boxes, APropThatIsNotThereShowsNothing) {
    Ref<engine::Node> parent = addNode("parent");
    struct Case {
        Value battleId, propIdx;
    };
    // The instance holds two props counted from one, so 0 and 3 lie just outside the range. An
    // index given as the string "1" is refused too, not converted.
    for (const Case& c : {Case{999999, 1},
                          {101, 1},
                          {10101, 0},
                          {10101, 3},
                          {10101, "1"},
                          {10101, Value()},
                          {Value(), 1}}) {
        SCOPED_TRACE(c.battleId.describe() + " " + c.propIdx.describe());
        EXPECT_FALSE(uieasy::showDetailByProp(parent.get(), c.battleId, c.propIdx));
        // The call by name has to agree with the direct one: where that gives an empty result,
        // this gives nil.
        EXPECT_TRUE(uieasy::table()
                        .call("showDetailByProp", uieasy::margs::handle(parent),
                              makeMap({{"battleId", c.battleId}, {"propIdx", c.propIdx}}))
                        .isNil());
    }
    // Not one of the failed calls may leave a half-built card under the parent.
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_FALSE(uieasy::showDetailByProp(nullptr, 10101, 1));
    EXPECT_TRUE(uieasy::table().call("showDetailByProp").isNil());
}

}  // namespace
