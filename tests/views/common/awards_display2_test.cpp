/*
 * Checks the reward dialog that shows several groups at once: how its option table is read, how
 * groups become centred rows, how separators and markers are added, and how it reveals and closes.
 * Tests stack the view by name through open, passing the item data and the options, then move the
 * virtual clock on and inspect the list. Layout is compared as one list of x positions per row, so
 * a wrong row break and a wrong column both show. Tests that go through a table of views close
 * each one and let time pass before opening the next.
 */
#include "views/common/awards_display2.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_screens_fixture.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"

namespace {

using Rows = std::vector<std::vector<double>>;

class AwardsView2Test : public test::CommonScreensFixture {
public:
    // The local reference ends with this call, so the result is only as long-lived as the view's
    // place on the stack. A test that closes the view and still looks at it takes its own Ref
    // first.
    AwardsView2& open(const Value& itemData, const Value& params = Value()) {
        Ref<ViewBase> view = ui_->stackUI("common.awards_display2", {itemData, params});
        auto* awards = dynamic_cast<AwardsView2*>(view.get());
        EXPECT_NE(awards, nullptr);
        return *awards;
    }
    // n one-entry groups.
    static Value oneEntryGroups(int n) {
        // Groups are in map form, item id to count, and the counts run from 1 to n. With one entry
        // each, a group fills exactly one row, which makes list indices easy to predict.
        Value groups = makeTable();
        for (int i = 0; i < n; ++i)
            groups.asTable().append(makeMap({{10001, i + 1}}));
        return groups;
    }
    // A reward set of n entries in list form.
    static Value entries(int n) {
        // The same id is repeated on purpose, which only the list form can hold: a map keyed by
        // 10001 would end up with a single entry.
        Value set = makeTable();
        for (int i = 0; i < n; ++i)
            set.asTable().append(makeList({10001, i + 1}));
        return set;
    }
    // A missing node and a node that is no Text both give "<no text>", which a comparison can tell
    // from a label that is really empty.
    static std::string text(engine::Node* node) {
        auto* label = dynamic_cast<engine::Text*>(node);
        return label ? label->getString() : "<no text>";
    }
};

TEST_F(AwardsView2Test, ParamsOfTheWrongKindTakeTheirDefaults) {
    using Options = AwardsView2::Options;
    struct Case {
        const char* name;
        Value params;
        int lineNum;
        int style;
        std::string titleText;
        bool showBottomCount;
        engine::Vec2 offPos;
    };
    // An option has to be of the right kind, not merely convertible: the text "6" leaves lineNum
    // at 5, and the number 0 leaves showBottomCount true instead of turning it off. Values of the
    // right kind but out of range fall back too: style 7 gives 1, lineNum 0 or -3 gives 5.
    const Case cases[] = {
        {"nothing", Value(), 5, 1, "title_rewards", true, {0.95, 0.95}},
        {"not a record", Value("big"), 5, 1, "title_rewards", true, {0.95, 0.95}},
        {"given",
         makeMap(
             {{"title", makeMap({{"style", 2}, {"text", "draw_title"}})},
              {"center", makeMap({{"lineNum", 6},
                                  {"showBottomCount", false},
                                  {"specailTag", makeMap({{"offPos", makeList({0.5, 0.2})}})}})}}),
         6,
         2,
         "draw_title",
         false,
         {0.5, 0.2}},
        {"wrong kinds",
         makeMap({{"title", makeMap({{"style", 7}, {"text", 12}})},
                  {"center", makeMap({{"lineNum", "6"},
                                      {"showBottomCount", 0},
                                      {"specailTag", makeMap({{"offPos", "top"}})}})}}),
         5,
         1,
         "title_rewards",
         true,
         {0.95, 0.95}},
        {"lineNum below 1",
         makeMap({{"center", makeMap({{"lineNum", 0}})}}),
         5,
         1,
         "title_rewards",
         true,
         {0.95, 0.95}},
        {"lineNum negative",
         makeMap({{"center", makeMap({{"lineNum", -3}})}}),
         5,
         1,
         "title_rewards",
         true,
         {0.95, 0.95}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Options o = AwardsView2::readOptions(c.params);
        EXPECT_EQ(o.lineNum, c.lineNum);
        EXPECT_EQ(o.titleStyle, c.style);
        EXPECT_EQ(o.titleText, Value(c.titleText));
        EXPECT_EQ(o.showBottomCount, c.showBottomCount);
        EXPECT_EQ(o.tagOffPos.x, c.offPos.x);
        EXPECT_EQ(o.tagOffPos.y, c.offPos.y);
        // No case sets these three, so they are checked at their defaults each time.
        EXPECT_FALSE(o.big);
        EXPECT_FALSE(o.ani);
        EXPECT_TRUE(o.func.isNil());
    }
    // The step is the row width of 800 shared by the columns, in whole units and at most 160: 800
    // / 6 gives 133 and 800 / 8 gives 100, while 3 columns stay at 160 instead of spreading to
    // 266.
    EXPECT_EQ(AwardsView2::columnStep(6), 133);
    EXPECT_EQ(AwardsView2::columnStep(8), 100);
    EXPECT_EQ(AwardsView2::columnStep(5), 160);
    EXPECT_EQ(AwardsView2::columnStep(3), 160);
}

TEST_F(AwardsView2Test, EveryRowOfAGroupIsLaidOutForItsWidestRow) {
    struct Case {
        const char* name;
        Value itemData;
        Value lineNum;
        Rows columns;
    };
    // The rows are 800 wide: w / 2 = 400.
    const double s6[] = {67.5, 200.5, 333.5, 466.5, 599.5, 732.5};
    // A group is centred by its widest row, and its other rows start at the same left edge. Six
    // columns at step 133 start at 400 - 2.5 * 133 = 67.5, and the seventh entry goes under the
    // first instead of to the middle. Three at step 160 start at 400 - 160 = 240, two at 400 - 80
    // = 320. Each group works this out for itself, so a group of one sits at 400 above a group of
    // two at 320 and 480.
    const Case cases[] = {
        {"seven at lineNum 6: six and one in the first column",
         makeList({entries(7)}),
         6,
         {{s6[0], s6[1], s6[2], s6[3], s6[4], s6[5]}, {s6[0]}}},
        {"three at the default 5", makeList({entries(3)}), Value(), {{240, 400, 560}}},
        {"two at the default 5", makeList({entries(2)}), Value(), {{320, 480}}},
        {"a single map is one group", makeMap({{10001, 1}, {10002, 2}}), Value(), {{320, 480}}},
        {"two groups, each centred",
         makeList({entries(1), entries(2)}),
         Value(),
         {{400}, {320, 480}}},
        {"lineNum 1: a row for every entry", makeList({entries(3)}), 1, {{400}, {400}, {400}}},
        {"groups that are no reward set are left out",
         makeList({entries(1), 7, entries(1)}),
         Value(),
         {{400}, {400}}},
        {"no reward set", Value(5), Value(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A nil lineNum stands for an option that was not given, so those cases are laid out with
        // the default of 5.
        AwardsView2& view =
            open(c.itemData, makeMap({{"center", makeMap({{"lineNum", c.lineNum}})}}));
        // Keeps the view alive through onClose, whatever the stack lets go of.
        Ref<ViewBase> keep(&view);
        advance(0.5);
        EXPECT_EQ(columns(*view.list()), c.columns);
        EXPECT_EQ(view.list()->getTopPadding(), 10);
        EXPECT_EQ(view.list()->getBottomPadding(), 10);
        EXPECT_EQ(view.list()->getItemsMargin(), 2);
        EXPECT_TRUE(view.list()->isBounceEnabled());
        EXPECT_FALSE(view.list()->isScrollBarEnabled());
        view.onClose();
        advance(0.5);
    }
}

TEST_F(AwardsView2Test, SeparatorsNumberTheGroups) {
    struct Case {
        const char* name;
        Value separatorText;
        std::string first;
        std::string last;
    };
    // The text is looked up by key and takes the group number as its argument. A key that has no
    // text falls back to the bare number, so the key itself is not shown to the player.
    const Case cases[] = {
        {"the number alone", Value(), "1", "10"},
        {"a text with the number", "net_server_error", "The server could not do that (error 1).",
         "The server could not do that (error 10)."},
        {"a key without a text", "no_such_key", "1", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value center = makeMap({{"separatorLine", true}});
        // Left out altogether when nil, so the first case covers a table without the key.
        if (!c.separatorText.isNil()) center.set("separatorLineText", c.separatorText);
        AwardsView2& view = open(oneEntryGroups(10), makeMap({{"center", center}}));
        Ref<ViewBase> keep(&view);
        advance(0.5);
        // Ten groups give ten separators and ten rows. They alternate with the separator first:
        // group i, counted from 0, has its separator at 2 * i and its row at 2 * i + 1, which is
        // why the loop below goes in steps of two.
        ASSERT_EQ(view.list()->getItemCount(), 20u);
        std::vector<std::string> tags;
        for (size_t i = 0; i < 20; i += 2)
            tags.push_back(text(view.list()->getItem(i)->getChildByName("lab_tag")));
        EXPECT_EQ(tags.front(), c.first);
        EXPECT_EQ(tags.back(), c.last);
        if (c.separatorText.isNil()) {
            EXPECT_THAT(tags,
                        ::testing::ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9", "10"));
        }
        // The two lines sit 50 beside the text.
        engine::Widget* tag = view.list()->getItem(0);
        const engine::Node* lab = tag->getChildByName("lab_tag");
        const engine::Node* line2 = tag->getChildByName("img_line2");
        // Measured between the facing edges of the bounding boxes, so the gap has to follow the
        // width of the text, whatever the anchors of the two nodes are.
        EXPECT_EQ(line2->getBoundingBox().getMinX() - lab->getBoundingBox().getMaxX(), 50);
        view.onClose();
        advance(0.5);
    }
}

TEST_F(AwardsView2Test, MarkedItemsCarryTheMarker) {
    Value data = makeTable();
    // The marked items are the keys of this table: 10002 is in it, 10001 is not, so only the
    // second icon may carry the marker.
    data.set(10002, true);
    const Value params =
        makeMap({{"center", makeMap({{"specailTag", makeMap({{"data", data},
                                                             {"res", "award_yq/award_mark.astc"},
                                                             {"scale", 0.5}})}})}});
    // One list-form set is wrapped in a list: a list of lists is a list of groups.
    AwardsView2& view =
        open(makeList({makeList({makeList({10001, 1}), makeList({10002, 2})})}), params);
    advance(0.5);
    engine::Widget* row = view.list()->getItem(0);
    ASSERT_EQ(row->getChildrenCount(), 2u);
    EXPECT_EQ(row->getChildren()[0]->getChildByName("img_specail_tag"), nullptr);
    engine::Node* icon = row->getChildren()[1].get();
    engine::Node* marker = icon->getChildByName("img_specail_tag");
    ASSERT_NE(marker, nullptr);
    // No offPos is given, so the default fraction 0.95 of the icon's own size applies on both
    // axes, which puts the marker near the top right corner.
    EXPECT_EQ(marker->getPositionX(), icon->getContentSize().width * 0.95);
    EXPECT_EQ(marker->getPositionY(), icon->getContentSize().height * 0.95);
    EXPECT_EQ(marker->getScale(), 0.5);
    // Above every layer of the icon.
    for (const Ref<engine::Node>& layer : icon->getChildren())
        EXPECT_LE(layer->getLocalZOrder(), marker->getLocalZOrder());
}

TEST_F(AwardsView2Test, HeroesShowAsFiguresWhenAsked) {
    const Value params = makeMap({{"center", makeMap({{"showCardSpine", true}, {"lineNum", 3}})}});
    // Item 1 is a hero and gets a figure; 101 goes through the same row with showCardSpine on but
    // must stay an icon.
    AwardsView2& view = open(makeList({makeList({makeList({1, 1}), makeList({101, 5})})}), params);
    advance(0.5);
    engine::Widget* row = view.list()->getItem(0);
    ASSERT_EQ(row->getChildrenCount(), 2u);
    engine::Node* holder = row->getChildren()[0].get();
    EXPECT_EQ(holder->getPositionY(), row->getContentSize().height / 2 - 30);
    // The checks below go by child order: the figure is first and the name second.
    ASSERT_GE(holder->getChildrenCount(), 2u);
    auto* figure = dynamic_cast<engine::SkeletonAnimation*>(holder->getChildren()[0].get());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getRequestedFile(), "res/spine/hero/hero1/hero1.skel");
    EXPECT_EQ(figure->getCurrentAnimationName(), "stand");
    EXPECT_EQ(figure->getScale(), 0.8);
    auto* name = dynamic_cast<engine::Label*>(holder->getChildren()[1].get());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Hero 1");
    EXPECT_EQ(name->getPositionY(), -17);
    // The colour table is read one place above the quality: 3 + 1 = 4.
    const ui::Color blue = ui::TEXT_COLOR[4];  // quality 3
    EXPECT_EQ(name->getTextColor(), (engine::Color4B{blue.r, blue.g, blue.b, blue.a}));
    // The fragment is no hero: an icon.
    EXPECT_EQ(dynamic_cast<engine::SkeletonAnimation*>(row->getChildren()[1].get()), nullptr);
}

TEST_F(AwardsView2Test, TheBackdropClosesFromOneAndAHalfSecondsOnThenFuncRuns) {
    std::vector<std::string> calls;
    // The callback has to be in the options before the view exists, so it reaches the view through
    // this pointer, which is filled in once open returns. Until then it is null, and the callback
    // tests for that.
    AwardsView2* seen = nullptr;
    const Value params =
        makeMap({{"func", Value::function([&](Args) {
                      calls.push_back(seen && seen->getParent() ? "func, open" : "func, gone");
                      return Value();
                  })}});
    AwardsView2& view = open(oneEntryGroups(1), params);
    seen = &view;
    // Needed for the callback as well: it asks the view for its parent after the view has left the
    // stack, so the object has to be alive at that point.
    Ref<ViewBase> keep(&view);
    auto* layer = dynamic_cast<engine::LayerColor*>(view.getChildByName("touchLayer_"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getOpacity(), 150);
    // The taps come at 1.2 s and 1.6 s, one on each side of the 1.5 s limit. The first must
    // neither close the view nor run func.
    advance(1.2);
    tapBackdrop();
    EXPECT_NE(view.getParent(), nullptr);
    EXPECT_TRUE(calls.empty());
    advance(0.4);
    tapBackdrop();
    EXPECT_EQ(view.getParent(), nullptr);
    // Exactly one call, made when the view already had no parent: func may open another screen
    // without this one in the way.
    EXPECT_EQ(calls, std::vector<std::string>{"func, gone"});
}

TEST_F(AwardsView2Test, TheTitleStylesAndTheTallVariant) {
    struct Case {
        Value title;
        int shown;
        bool big;
    };
    const Case cases[] = {
        {Value(), 1, false},
        {makeMap({{"style", 2}, {"text", "title_rewards"}}), 2, true},
        {makeMap({{"style", 3}, {"img", "award_yq/award_mark.astc"}}), 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The first case passes a nil title, so style 1 and the text key title_rewards come from
        // the defaults; the second names the same key, and both show "Rewards".
        AwardsView2& view = open(oneEntryGroups(1), makeMap({{"title", c.title}, {"big", c.big}}));
        Ref<ViewBase> keep(&view);
        // All three styles are visited, as a style that was not chosen has to be hidden, not just
        // the chosen one shown.
        for (int style = 1; style <= 3; ++style)
            EXPECT_EQ(view.getResourceNode("node_title.style" + std::to_string(style))->isVisible(),
                      style == c.shown);
        if (c.shown == 1) {
            EXPECT_EQ(text(view.getResourceNode("node_title.style1.lab_title")), "Rewards");
        }
        if (c.shown == 2) {
            EXPECT_EQ(text(view.getResourceNode("node_title.style2.lab_title")), "Rewards");
        }
        if (c.shown == 3) {
            auto* img = dynamic_cast<engine::ImageView*>(
                view.getResourceNode("node_title.style3.img_title"));
            EXPECT_EQ(img->getPictureName(), "award_yq/award_mark.astc");
        }
        // The tall variant adds 130 to the background and 150 to the list, and moves the title up
        // by 75 and the bottom node down by 100 to make room.
        EXPECT_EQ(view.getResourceNode("img_bg")->getContentSize().height, c.big ? 450 : 320);
        EXPECT_EQ(view.list()->getContentSize().height, c.big ? 360 : 210);
        EXPECT_EQ(view.getResourceNode("node_title")->getPositionY(), c.big ? 815 : 740);
        EXPECT_EQ(view.getResourceNode("node_dowm")->getPositionY(), c.big ? 230 : 330);
        EXPECT_TRUE(view.getResourceNode("node_dowm.style1")->isVisible());
        view.onClose();
        advance(0.5);
    }
}

TEST_F(AwardsView2Test, TheRevealBringsTheTitleTheEffectTheGroupsAndTheHint) {
    const Value params = makeMap({{"ani", true}, {"title", makeMap({{"style", 3}})}});
    AwardsView2& view = open(oneEntryGroups(2), params);
    engine::Node* title = view.getResourceNode("node_title.style3.img_title");
    engine::Node* center = view.getResourceNode("node_center");
    engine::Node* hint = view.getResourceNode("node_dowm.style1");
    // Checked before any time passes: the title starts at five times its size and the hint is
    // fully transparent.
    EXPECT_EQ(title->getScale(), 5);
    EXPECT_EQ(hint->getOpacity(), 0);
    // The effect after the title's 0.2 s, 10 below the centre; the groups 0.3 s later.
    advance(0.19);
    EXPECT_EQ(center->getChildrenCount(), 1u);  // the list
    advance(0.02);
    ASSERT_EQ(center->getChildrenCount(), 2u);
    auto* effect = dynamic_cast<engine::SkeletonAnimation*>(center->getChildren()[1].get());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getPositionY(), -10);
    EXPECT_EQ(effect->getCurrentAnimationName(), "lingqudaoju");
    // The clock stands at 0.21 s here. The checks that follow fall at 0.48 s and 0.52 s, around
    // the 0.2 + 0.3 = 0.5 s at which the groups are added.
    advance(0.27);
    EXPECT_EQ(view.list()->getItemCount(), 0u);
    advance(0.04);
    EXPECT_EQ(view.list()->getItemCount(), 2u);
    // The hint comes after the groups: it is still transparent once they are in the list and fully
    // shown a second later.
    EXPECT_EQ(hint->getOpacity(), 0);
    advance(1);
    EXPECT_EQ(hint->getOpacity(), 255);
    EXPECT_EQ(title->getScale(), 1);
    EXPECT_EQ(view.list()->getOpacity(), 255);
}

}  // namespace
