/*
 * Calls the uieasy helpers for toasts, boxes, award displays, the counter and the posted notice
 * against a fake screen host, then checks what reached it. Toasts and boxes are read back from the
 * recorded views_, while the counter and the small reward toast are nodes found under
 * messageLayer_. Animated results depend on simulated time, so those tests step the director
 * through advance() and compare at chosen moments.
 */
#include "views/uieasy/box_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "screen_host_fake.h"
#include "utils/message.h"

namespace {

using uieasy::Dedup;

class Boxes : public KitScreens {
protected:
    // Frames of 0.01 s for that many seconds.
    void advance(double seconds) {
        // Adding 0.5 rounds to the nearest frame, because a product can fall just short of a whole
        // number: 0.29 * 100 is 28.999..., which a bare cast would cut to 28.
        const int frames = static_cast<int>(seconds * 100 + 0.5);
        for (int i = 0; i < frames; ++i)
            director().stepFrame(0.01);
    }
    // A missing node gives a marker text instead of a null dereference, so a failed lookup shows
    // up as a readable mismatch in the comparison.
    std::string counterText() const {
        engine::Node* holder = messageLayer_->getChildByName("nodeZongZL");
        if (!holder) return "<no holder>";
        auto* label = dynamic_cast<engine::Label*>(holder->getChildByName("labZZL"));
        return label ? label->getString() : "<no label>";
    }
};

TEST_F(Boxes, ADeduplicatedToastShowsOncePerFourSeconds) {
    // The calls fall at 0, 1 and 2 s, and the loop ends at 3 s. The suppressed calls must not
    // extend the wait: at 4 s only 2 s have passed since the last one, yet the toast shows again.
    for (int i = 0; i < 3; ++i) {
        uieasy::showTip("full bag", Dedup::Yes);
        advance(1);
    }
    EXPECT_EQ(tips().size(), 1u);
    advance(1);  // 4 s after the first
    EXPECT_TRUE(uieasy::showTip("full bag", Dedup::Yes));
    EXPECT_EQ(tips().size(), 2u);

    views_.clear();
    // Without Dedup::Yes the same text may repeat, even three times within one frame.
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
    ASSERT_EQ(views_.size(), 4u);
    EXPECT_EQ(views_[0].name, "common.message_box");
    EXPECT_EQ(views_[0].args[0], params);  // the same record, not a copy
    EXPECT_TRUE(views_[0].dialog);
    EXPECT_EQ(views_[1].layer, "stack");
    EXPECT_EQ(views_[1].args, (std::vector<Value>{rewards, Value(true), Value(""), 1, 3}));
    EXPECT_EQ(views_[2].layer, "message");
    EXPECT_TRUE(views_[2].dialog);
    // Arguments the caller leaves out still arrive, as empty values, so the view gets five
    // arguments here as it does from showAwards.
    EXPECT_EQ(views_[2].args, (std::vector<Value>{rewards, {}, {}, {}, {}}));
    EXPECT_EQ(views_[3].name, "common.pingjia_box");
    EXPECT_TRUE(views_[3].dialog);
}

TEST_F(Boxes, RewardSetsInEitherFormGiveTheSameItems) {
    using Items = std::vector<std::pair<Value, Value>>;
    const Items two = {{10001, 500}, {10002, 20}};
    EXPECT_EQ(uieasy::rewardItems(makeMap({{10001, 500}, {10002, 20}})), two);
    EXPECT_EQ(uieasy::rewardItems(makeList({makeList({10001, 500}), makeList({10002, 20})})), two);
    // One table mixes both forms. A number is a count whose key is the item id, while a nested
    // list is an id and count pair whose own key is ignored, be it an index or "x".
    Value mixed = makeList({makeList({101, 3})});
    mixed.set(10001, 500);
    mixed.set("x", makeList({10002, 20}));
    EXPECT_EQ(uieasy::rewardItems(mixed), (Items{{101, 3}, {10001, 500}, {10002, 20}}));
    // An empty table and no value at all both give an empty list, so a caller need not test for
    // either.
    EXPECT_TRUE(uieasy::rewardItems(makeTable()).empty());
    EXPECT_TRUE(uieasy::rewardItems(Value()).empty());
}

TEST_F(Boxes, TheCounterWaitsCountsUpStopsAndHides) {
    int called = 0;
    Value options = makeMap({{"fromCp", 1000}, {"toCp", 1500}, {"cb", Value::function([&](Args) {
                                                                    ++called;
                                                                    return Value();
                                                                })}});
    uieasy::showZDLChange(options);
    // The options table is shared with the caller, which is why defaults filled in by the call can
    // be read here.
    EXPECT_EQ(options.getNumber("time"), 0.5);  // the defaults are written in
    EXPECT_EQ(options.getNumber("fontSize"), 80);
    engine::Node* holder = messageLayer_->getChildByName("nodeZongZL");
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->isVisible());
    EXPECT_EQ(counterText(), "1000");
    // The first half second is a wait: the start value stays on screen, and counting begins after
    // it.
    advance(0.5);
    EXPECT_EQ(counterText(), "1000");
    std::vector<std::string> shown;
    // The rise of 500 over the default 0.5 s is sampled in ten steps of 0.05 s, so each adds 50
    // and the last lands exactly on toCp.
    for (int i = 0; i < 10; ++i) {
        advance(0.05);
        shown.push_back(counterText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1050", "1100", "1150", "1200", "1250", "1300",
                                               "1350", "1400", "1450", "1500"}));
    // The finished number stays up for a while: it is still visible 0.5 s after the count ends and
    // hidden by 1.05 s.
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
    // getChildByName gives a single node, so a duplicate holder would go unnoticed there; counting
    // the children by name rules it out.
    size_t holders = 0;
    for (const auto& c : messageLayer_->getChildren())
        holders += c->getName() == "nodeZongZL";
    EXPECT_EQ(holders, 1u);
}

TEST_F(Boxes, TheCounterNeedsItsStartAndFallsNoLowerThanZero) {
    // Without fromCp, or without options at all, the call returns before it creates the holder.
    uieasy::showZDLChange(makeMap({{"toCp", 10}}));
    uieasy::showZDLChange(Value());
    EXPECT_FALSE(messageLayer_->getChildByName("nodeZongZL"));
    player_.set("cp", 80);
    // The change is -150 over 2.4 steps of 0.05 s, or -62.5 a step: 100, 37.5, then below zero.
    // The text is held at 0 although the target is -50.
    Value options = makeMap({{"fromCp", 100}, {"toCp", -50}, {"time", 0.12}});
    uieasy::showZDLChange(options);
    advance(0.5 + 0.15);  // 0.12 s is two whole steps and a third for the rest
    EXPECT_EQ(counterText(), "0");
    // With toCp left out, the player's cp, set to 80 above, becomes the target and is written into
    // the options.
    Value byPlayer = makeMap({{"fromCp", 10}});
    uieasy::showZDLChange(byPlayer);
    EXPECT_EQ(byPlayer.getNumber("toCp"), 80);
}

TEST_F(Boxes, TheSmallRewardToastRisesFromBelowTheCentre) {
    EXPECT_FALSE(uieasy::showAwardsSmall(Value(10001), Value(5), {0, 50}));  // no template
    // Stands in for the layout lookup: just this one panel is known, with the row and label names
    // that the toast searches for.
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
    // The toast starts at an offset of 30 and ends at the requested 50, so it travels 20 units
    // within the first half second.
    EXPECT_EQ(panel->getPosition(), engine::Vec2(win.width / 2, win.height / 2 + 30));
    engine::Node* row = panel->getChildByName("panel_arrange");
    auto* tip = dynamic_cast<engine::Text*>(row->getChildByName("lab_tip"));
    EXPECT_EQ(tip->getString(), "Silver x5");
    EXPECT_EQ(row->getChildrenCount(), 2u);  // the icon before the label
    advance(0.5);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(win.width / 2, win.height / 2 + 50));
    advance(0.3);
    // By 0.8 s the toast has left its layer. The local Ref keeps the node alive for this check.
    EXPECT_FALSE(panel->getParent());
}

TEST_F(Boxes, TheNoticeIsPostedWithItsText) {
    std::vector<Value> posted;
    int target = 0;
    message::regMessage("paomadeng_refresh", &target,
                        [&](int&, std::string_view, Args args) { posted.push_back(args[0]); });
    uieasy::showPaoMaDengNotice("dragon");
    // The handler refers to the local posted and is registered under the address of target, so it
    // is removed before either goes out of scope.
    message::unRegTargetMessages(&target);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], Value("dragon"));
}

}  // namespace
