/*
 * Checks the general item icon: which layers it has, their art, positions, draw tags and labels,
 * and what it falls back to when a row or a picture is missing. Most tests adjust a row of the
 * item table or the options, build an icon with createItem, and read the node tree back by child
 * path. The rows are shared with the code under test, so a change has to be made before the icon
 * is created. Several tests run a table of cases and use a scoped trace to name the one that
 * failed.
 */
#include "uieasy/item_easy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/number.h"
#include "def/game_def.h"
#include "engine/label.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "kit_widgets.h"
#include "log_capture.h"
#include "uieasy/include.h"
#include "uieasy/member_args.h"
#include "uieasy/table.h"

namespace {

using uieasy::createItem;
using uieasy::ItemIconParams;

constexpr int64_t kSilver = 10001;        // currency, quality 2, coin art
constexpr int64_t kHeroFragment = 101;    // quality 3
constexpr int64_t kEquipment = 306;       // quality 5
constexpr int64_t kRedChest = 913;        // quality 6
constexpr int64_t kTreasure = 40013;      // quality 5
constexpr int64_t kHeadFrameItem = 2002;  // quality 6, running light 4
constexpr int64_t kChest = 910;           // quality 3

// Rows handed out by row() are the live ones: a set() on them changes what the next createItem
// reads. icon() uses count 0 by default, which gives no count label, so tests that only look at
// layers get a bare icon.
class ItemIcon : public KitWidgets {
protected:
    static Value row(int64_t id) { return tsv::commonRow("item", Value(id)); }

    static Ref<engine::Node> icon(int64_t id, const Value& count = Value(0),
                                  const ItemIconParams& p = {}) {
        Ref<engine::Node> node = createItem(Value(id), count, Value(0), p);
        EXPECT_TRUE(node) << id;
        return node;
    }

    // The render tag of every named node of the dump, by name.
    static void tags(const Value& dump, std::map<std::string, int64_t>& out) {
        // Nodes without a text name are skipped, and when two nodes share a name the one visited
        // last wins, so the map suits trees whose named nodes are unique.
        if (dump.get("name").isString()) out[dump.getString("name")] = dump.getInt("drawTag");
        // Leaves have no children table, which ends the recursion.
        if (const ::Table* children = dump.get("children").tablePtr())
            children->forEachIndex([&](int64_t, const Value& c) { tags(c, out); });
    }
    static std::map<std::string, int64_t> tagsOf(const engine::Node& node) {
        std::map<std::string, int64_t> out;
        tags(engine::inspectTree(node), out);
        return out;
    }

    static std::vector<std::string> childNames(const engine::Node& node) {
        std::vector<std::string> names;
        for (const Ref<engine::Node>& c : node.getChildren())
            names.push_back(c->getName());
        return names;
    }
};

// Content check: every item of the sample draws its own art (a treasure its treasure icon), and
// every currency its coin.
TEST_F(ItemIcon, EverySampleItemHasItsArt) {
    // The capture has to exist before the first icon is built, or errors logged during the loop
    // would be missed by the count at the end.
    test::LogCapture log;
    size_t items = 0;
    tsv::common("item").asTable().forEach([&](const Value& id, const Value& r) {
        ++items;
        Ref<engine::Node> node = createItem(id);
        // Inside a lambda a failed ASSERT leaves only that call, so the walk still goes on to the
        // remaining items.
        ASSERT_TRUE(node) << id.describe();
        const std::string art = r.getInt("itemType") == game::ITEM_TYPE["Treasure"]
                                    ? "treasure_icon/" + numberToText(id)
                                    : r.getString("itemIcon");
        EXPECT_EQ(at(*node, "img_icon").picture, art + ".astc") << id.describe();
        // Show type 1 gives the coin picture as the root node itself, hence the empty path. Rows
        // without coin art are left out here because they would give a placeholder.
        if (r.get("itemIconCoin").isString()) {
            EXPECT_EQ(at(*createItem(id, Value(0), Value(1)), "").picture,
                      r.getString("itemIconCoin") + ".astc");
        }
    });
    // Without this an empty item table would pass, as no check in the loop would ever run.
    EXPECT_GT(items, 0u);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(ItemIcon, ACommonIconCentresBackgroundIconAndFrameInTheBackgroundsSize) {
    Ref<engine::Node> silver = icon(kSilver, Value(25));
    // The order matters as well as the names: children with equal z order draw in the order they
    // were added, so the frame lies over the icon and the icon over the background.
    EXPECT_EQ(childNames(*silver),
              (std::vector<std::string>{"img_bg", "img_icon", "img_frame", "lab_count"}));
    const engine::NodeState root = at(*silver, "");
    EXPECT_EQ(root.contentSize, engine::Size(112, 112));
    EXPECT_EQ(root.anchor, engine::Vec2(0.5, 0.5));
    for (auto [path, picture] : {std::pair{"img_bg", "common_icon/equip_frame_db_2.astc"},
                                 {"img_icon", "item_icon/10001.astc"},
                                 {"img_frame", "common_icon/equip_frame_2.astc"}}) {
        SCOPED_TRACE(path);
        const engine::NodeState layer = at(*silver, path);
        EXPECT_EQ(layer.picture, picture);
        // Half of the background's 112 by 112 size, which puts all three layers on the same
        // centre.
        EXPECT_EQ(layer.position, engine::Vec2(56, 56));
    }
    const engine::NodeState count = at(*silver, "lab_count");
    EXPECT_EQ(count.text, "25");
    EXPECT_EQ(count.anchor, engine::Vec2(1, 0));
    // The label hangs on its lower right corner, 10 in from the right edge (112 - 10 = 102), so
    // longer numbers grow to the left and stay inside the frame.
    EXPECT_EQ(count.position, engine::Vec2(102, 5));
}

TEST_F(ItemIcon, BackgroundFrameAndCutOutFollowTheItemType) {
    // The digit at the end of the background and frame names is the item's quality. Fragments use
    // their own background, and skin fragments also their own frame; equipment fragments are the
    // one kind of fragment listed that is not cut out.
    const struct {
        const char* name;
        int64_t id;
        const char* background;
        const char* frame;
        bool cutOut;
    } cases[] = {
        {"hero", 1, "common_icon/equip_frame_db_3.astc", "common_icon/equip_frame_3.astc", false},
        {"hero fragments", kHeroFragment, "common_icon/card_suipian_db_3.astc",
         "common_icon/card_suipian_3.astc", true},
        {"equipment fragments", 2211, "common_icon/card_suipian_db_2.astc",
         "common_icon/card_suipian_2.astc", false},
        {"skin fragments", 18011, "common_icon/card_suipian_db_2.astc",
         "common_icon/skin_pieces_2.astc", true},
        {"weapon fragments", 5101, "common_icon/card_suipian_db_3.astc",
         "common_icon/card_suipian_3.astc", true},
        {"skin", 8011, "common_icon/equip_frame_db_2.astc", "common_icon/skin_frame_2.astc", false},
        {"treasure", kTreasure, "common_icon/equip_frame_db_5.astc", "common_icon/baowu_bk_5.astc",
         false},
        {"equipment", kEquipment, "common_icon/equip_frame_db_5.astc",
         "common_icon/equip_frame_5.astc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<engine::Node> node = icon(c.id);
        EXPECT_EQ(at(*node, "img_bg").picture, c.background);
        EXPECT_EQ(at(*node, "img_frame").picture, c.frame);
        // The cut-out shader sits on the image view's inner renderer, not on the view, so the node
        // has to be cast before its shader name can be read.
        auto* image = dynamic_cast<engine::ImageView*>(node->getChildByName("img_icon"));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getRenderer()->getShaderName(), c.cutOut ? "cutout" : "");
    }
}

TEST_F(ItemIcon, TheCountLabelShowsAboveOneInTheShortFormOfTheLanguage) {
    // An empty number means that no label may exist at all. Short forms are cut, not rounded:
    // 123456 in "cn" is 12.3456 units and shows 12.34, where rounding would give 12.35. The same
    // count in "en" stays whole, and 1234567 becomes 1.23 of the larger unit.
    const struct {
        const char* language;
        double count;
        std::optional<std::string> number;
        const char* unit;
    } cases[] = {
        {"en", 1, std::nullopt, ""},  {"en", 0, std::nullopt, ""},
        {"en", 2, "2", ""},           {"cn", 123456, "12.34", "unit_wan"},
        {"en", 123456, "123456", ""}, {"en", 1234567, "1.23", "unit_baiwan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.count));
        // The language has to be set before the icon is built, because the label's text is fixed
        // at creation.
        setLanguage(c.language);
        Ref<engine::Node> node = icon(kSilver, Value(c.count));
        auto label = engine::inspectNode(*node, "lab_count");
        std::optional<std::string> text;
        if (c.number) text = *c.number + (*c.unit ? langtool::getStr(c.unit) : "");
        // Comparing optionals covers both outcomes at once: a missing label equals only an
        // expected nullopt, so a label where none belongs fails too.
        EXPECT_EQ(label ? label->text : std::nullopt, text);
    }
    // A count that arrives as text is read as a number.
    EXPECT_EQ(at(*icon(kSilver, Value("7")), "lab_count").text, "7");
}

TEST_F(ItemIcon, WithATotalTheCountPartIsRedWhileBelowIt) {
    const ui::Color red = ui::TEXT_COLOR["RED"];
    // redLetters counts the leading characters that must be red, which are the digits of the
    // count: 2 for "12/100". The slash and the total keep their colour. Reaching the total exactly
    // is enough to lose the red, and with cmp off a low count is not marked.
    const struct {
        double count;
        double total;
        bool cmp;
        const char* text;
        int redLetters;
    } cases[] = {
        {0, 5, true, "0/5", 1},
        {12, 100, true, "12/100", 2},
        {5, 5, true, "5/5", 0},
        {0, 5, false, "0/5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ItemIconParams p;
        p.total = c.total;
        p.cmp = c.cmp;
        Ref<engine::Node> node = icon(kSilver, Value(c.count), p);
        auto* label = dynamic_cast<engine::Label*>(node->getChildByName("lab_count"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getString(), c.text);
        // Each letter is checked in both directions: red while i is below redLetters, and not red
        // from there on.
        for (int i = 0; i < static_cast<int>(label->getStringLength()); ++i) {
            engine::Sprite* letter = label->getLetter(i);
            ASSERT_TRUE(letter) << i;
            EXPECT_EQ(letter->getColor() == engine::Color3B(red.r, red.g, red.b), i < c.redLetters)
                << i;
        }
    }
}

TEST_F(ItemIcon, ARowWithoutQualityTakesTheDefaultBackgroundAndFrameAndNoLight) {
    // Setting a nil value makes the row read as having no quality. The two defaults then differ,
    // quality 2 for the background and 3 for the frame, and the light asked for below is dropped
    // because its animation depends on the quality.
    row(kSilver).set("itemQuality", Value());
    ItemIconParams p;
    p.light = true;
    Ref<engine::Node> node = icon(kSilver, Value(0), p);
    EXPECT_EQ(at(*node, "img_bg").picture, "common_icon/equip_frame_db_2.astc");
    EXPECT_EQ(at(*node, "img_frame").picture, "common_icon/equip_frame_3.astc");
    EXPECT_FALSE(has(*node, "spine_bg_light"));
}

TEST_F(ItemIcon, EveryLayerTakesTheBaseRenderTagPlusItsOffset) {
    // The options together bring out every layer in the map below. The total is needed for
    // "lab_count", since a count of 1 shows no label by itself.
    ItemIconParams p;
    p.light = true;
    p.light1 = true;
    p.bottomName = true;
    p.total = 3;
    const std::map<std::string, int64_t> withBase = {
        {"spine_bg_light", 1},   {"img_bg", 2},     {"img_icon", 3},         {"img_frame", 25},
        {"spine_run_light", 26}, {"lab_count", 27}, {"lab_name_bottom", 28},
    };
    // A base of 0 is not the same as no base: with 0 the layers still get their offsets, while
    // after reset() below every tag stays 0.
    p.renderTag = 0;
    EXPECT_EQ(tagsOf(*icon(kHeadFrameItem, Value(1), p)), withBase);
    p.renderTag = 100;
    // With a base of 100 the background moves from 2 to 102 and the frame from 25 to 125, so the
    // gaps between layers, and with them the draw order, stay the same.
    std::map<std::string, int64_t> shifted = withBase;
    for (auto& [name, tag] : shifted)
        tag += 100;
    EXPECT_EQ(tagsOf(*icon(kHeadFrameItem, Value(1), p)), shifted);
    p.renderTag.reset();
    for (const auto& [name, tag] : tagsOf(*icon(kHeadFrameItem, Value(1), p)))
        EXPECT_EQ(tag, 0) << name;
}

TEST_F(ItemIcon, ATimedChestShowsTheOpeningsLeftAndNoCount) {
    // The row allows 3 openings and record 77 has used 1 of them, so its badge reads 2. For such a
    // chest the count argument is the key of the timed record, not an amount.
    row(kChest).set("attribute6", Value(3));
    timedItems_.set(Value(77), makeMap({{1, 0}, {2, kChest}, {4, 1}}));
    timedItems_.set(Value(78), makeMap({{1, 0}, {2, kChest}}));
    Ref<engine::Node> opened = icon(kChest, Value(77));
    const engine::NodeState badge = at(*opened, "");
    // The badge has no name to look up and is taken as the last child. The fixed count of four
    // (background, icon, frame, badge) guards that choice.
    ASSERT_EQ(opened->getChildrenCount(), 4u) << engine::describeTree(*opened);
    const engine::Node& times = *opened->getChildren().back();
    EXPECT_EQ(at(times, "").picture, "res/img/common/treasure_box_times_bg.astc");
    EXPECT_EQ(at(times, "").anchor, engine::Vec2(0, 1));
    // Anchored at its upper left corner, 5 in from the left and 5 below the top: (5, 107) on a 112
    // high icon.
    EXPECT_EQ(at(times, "").position, engine::Vec2(5, badge.contentSize.height - 5));
    EXPECT_EQ(at(times, "lab_level").text, "2" + langtool::getStr("unit_count"));
    EXPECT_FALSE(has(*opened, "lab_count"));

    // Without the openings in its record: no badge, and still no count.
    Ref<engine::Node> fresh = icon(kChest, Value(78));
    EXPECT_EQ(childNames(*fresh), (std::vector<std::string>{"img_bg", "img_icon", "img_frame"}));
    // A total still shows.
    ItemIconParams p;
    p.total = 2;
    // The record key 78 does not leak into the text: a timed chest counts as one item, giving
    // "1/2".
    EXPECT_EQ(at(*icon(kChest, Value(78), p), "lab_count").text, "1/2");
}

TEST_F(ItemIcon, TheShowTypesGiveThePlainCoinPictureOrNothing) {
    // Both types skip the layered icon and ignore the count, so the result is one bare picture
    // without children.
    for (int64_t type : {1, 3}) {
        SCOPED_TRACE(type);
        Ref<engine::Node> coin = createItem(Value(kSilver), Value(5), Value(type));
        ASSERT_TRUE(coin);
        EXPECT_EQ(at(*coin, "").picture, "10001_coin.astc");
        EXPECT_EQ(coin->getChildrenCount(), 0u);
        // No coin art: the placeholder with the id written on it.
        Ref<engine::Node> hero = createItem(Value(1), Value(5), Value(type));
        ASSERT_TRUE(hero);
        EXPECT_EQ(at(*hero, "").picture, ui::UNKNOWN_COMMON_ICON);
        ASSERT_EQ(hero->getChildrenCount(), 1u);
        EXPECT_EQ(at(*hero->getChildren().front(), "").text, "1");
    }
    // Unknown types, whether a number or a text, give no node, and neither does a nil id; callers
    // have to check the result before they use it.
    for (const Value& type : {Value(2), Value(7), Value("common")})
        EXPECT_FALSE(createItem(Value(kSilver), Value(5), type)) << type.describe();
    EXPECT_FALSE(createItem(Value(), Value(5)));
}

TEST_F(ItemIcon, AnItemWithoutARowIsThePlaceholderWithItsId) {
    ItemIconParams p;
    p.renderTag = 10;
    // The placeholder takes the background's place, so it carries that layer's name and tag (10 +
    // 2). The id label draws at 10 + 27, the offset the count label has on a normal icon.
    Ref<engine::Node> node = createItem(Value(424242), Value(3), Value(0), p);
    ASSERT_TRUE(node);
    const engine::NodeState s = at(*node, "");
    EXPECT_EQ(s.name, "img_bg");
    EXPECT_EQ(s.picture, ui::UNKNOWN_COMMON_ICON);
    EXPECT_EQ(s.drawTag, 12);
    EXPECT_EQ(at(*node, "lab_error").text, "424242");
    EXPECT_EQ(at(*node, "lab_error").drawTag, 37);
}

TEST_F(ItemIcon, MissingArtFallsBackAndIsLogged) {
    // The art has to be gone before any icon is built, since the fallback is chosen while the
    // layers are created.
    withoutArt({"item_icon/10001.astc", "item_icon/70012.astc", "common_icon/equip_frame_db_6.astc",
                "common_icon/equip_frame_6.astc", "common_icon/skin_frame_2.astc"});
    test::LogCapture log;
    Ref<engine::Node> silver = icon(kSilver);
    EXPECT_EQ(at(*silver, "img_icon").picture, ui::UNKNOWN_COMMON_ICON);
    EXPECT_EQ(at(*silver, "img_icon.lab_error").text, "10001");
    EXPECT_TRUE(log.contains(
        " [item][error]: cant find iconRes, itemId:10001 iconRes:item_icon/10001.astc"));
    // A gem's art comes from its instance: no id on the placeholder.
    Ref<engine::Node> gem = icon(70012);
    EXPECT_EQ(at(*gem, "img_icon").picture, ui::UNKNOWN_COMMON_ICON);
    EXPECT_FALSE(has(*gem, "img_icon.lab_error"));
    // Background and frame of a missing quality: quality 3 of the pattern, and the default frame.
    Ref<engine::Node> chest = icon(kRedChest);
    EXPECT_EQ(at(*chest, "img_bg").picture, "common_icon/equip_frame_db_3.astc");
    EXPECT_EQ(at(*chest, "img_frame").picture, "common_icon/equip_frame_3.astc");
    EXPECT_TRUE(log.contains(" [item][error]: item itemQuality error, itemId:913 itemQuality:6"));
    // The skin has quality 2, but its missing frame is replaced by the default frame of quality 3,
    // not by the plain frame of its own quality.
    EXPECT_EQ(at(*icon(8011), "img_frame").picture, "common_icon/equip_frame_3.astc");
}

TEST_F(ItemIcon, TheQualityMarkShowsForMarkedRowsAboveQualityTwo) {
    // attribute5 is set on each row, so the cases differ in quality and in the hide option alone.
    // Silver is marked like the others and still shows nothing, as its quality is 2.
    const struct {
        int64_t id;
        bool hide;
        std::optional<std::string> mark;
    } cases[] = {
        {kEquipment, false, "common_icon/card_suipian_pz_5.astc"},
        {kEquipment, true, std::nullopt},
        {kSilver, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        row(c.id).set("attribute5", Value(1));
        ItemIconParams p;
        p.hideQualitySign = c.hide;
        Ref<engine::Node> node = icon(c.id, Value(0), p);
        auto mark = engine::inspectNode(*node, "img_quality");
        EXPECT_EQ(mark ? mark->picture : std::nullopt, c.mark);
        if (mark) {
            // 30 in from the right and top edges of the 112 wide icon.
            EXPECT_EQ(mark->position, engine::Vec2(82, 82));
        }
    }
}

TEST_F(ItemIcon, LightsPlayTheQualityAndTheLightStyleAtTheFrame) {
    // Gives the fragment row a running light of style 2. Fragments have their own animation, named
    // by quality and style, which is why "eff_ui_glow6b2" is expected here while the head frame's
    // style 4 gives plain "eff_ui_glow4".
    row(kHeroFragment).set("itemLight", Value(2));
    const struct {
        const char* name;
        int64_t id;
        const char* bgLight;
        const char* runLight;
    } cases[] = {
        {"head frame", kHeadFrameItem, "gaojizhuanguang6", "eff_ui_glow4"},
        {"fragments", kHeroFragment, "gaojizhuanguang3", "eff_ui_glow6b2"},
        {"no running light", kTreasure, "gaojizhuanguang5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemIconParams p;
        p.light = true;
        p.light1 = true;
        Ref<engine::Node> node = icon(c.id, Value(0), p);
        // The cast reaches the file and animation names, which belong to the skeleton and not to a
        // plain node. The number at the end of the background light's animation is the item's
        // quality.
        auto* bg = dynamic_cast<engine::SkeletonAnimation*>(node->getChildByName("spine_bg_light"));
        ASSERT_TRUE(bg);
        EXPECT_EQ(bg->getFile(), "res/spine/common/item_pinzhi/item_pinzhi.skel");
        EXPECT_EQ(bg->getCurrentAnimationName(), c.bgLight);
        // A negative z order puts this light behind the other layers, whereas the running light at
        // 10 goes in front of them.
        EXPECT_EQ(bg->getLocalZOrder(), -2);
        EXPECT_EQ(bg->getPosition(), at(*node, "img_frame").position);
        auto* run =
            dynamic_cast<engine::SkeletonAnimation*>(node->getChildByName("spine_run_light"));
        EXPECT_EQ(run != nullptr, c.runLight != nullptr);
        // A row without a running light ends its case here, after the check above has confirmed
        // that none was made.
        if (!run) continue;
        EXPECT_EQ(run->getCurrentAnimationName(), c.runLight);
        EXPECT_EQ(run->getLocalZOrder(), 10);
    }
}

TEST_F(ItemIcon, TheTickBackingWaitsHiddenOnTheFrame) {
    // The option only prepares the tick. Its backing starts invisible and covers the whole frame,
    // so showing it later takes no new nodes, and the tick inside appears and disappears with its
    // parent.
    ItemIconParams p;
    p.selected = true;
    Ref<engine::Node> node = icon(kSilver, Value(0), p);
    const engine::NodeState backing = at(*node, "img_frame.img_tick_bg");
    EXPECT_FALSE(backing.visible);
    EXPECT_EQ(backing.localZOrder, 1);
    EXPECT_EQ(backing.contentSize, engine::Size(112, 112));
    EXPECT_EQ(backing.picture, "3_lingsansucai/yaan_dayuanjiao.astc");
    EXPECT_EQ(at(*node, "img_frame.img_tick_bg.img_tick").picture,
              "3_lingsansucai_yq/xuanzhong.astc");
}

TEST_F(ItemIcon, TheBottomNameGrowsTheIconDownwards) {
    ItemIconParams plain;
    // The same icon without a name serves as the reference, so the shift of each layer is measured
    // instead of written down as fixed positions.
    Ref<engine::Node> without = icon(kRedChest, Value(5), plain);
    ItemIconParams named;
    named.bottomName = true;
    named.nameColor = true;
    Ref<engine::Node> with = icon(kRedChest, Value(5), named);
    const engine::NodeState name = at(*with, "lab_name_bottom");
    EXPECT_EQ(name.text, langtool::getStr("item_name_913"));
    // The chest has quality 6 and its name takes entry 7 of the colours, one above the quality.
    const ui::Color red = ui::TEXT_COLOR[7];
    auto* label = dynamic_cast<engine::Label*>(with->getChildByName("lab_name_bottom"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(red.r, red.g, red.b, 255));
    EXPECT_EQ(name.anchor, engine::Vec2(0.5, 1));
    // The icon gains the 7 wide gap plus the height of the label. With the origin at the bottom
    // left, the layers have to move up by the same amount to free the room for the name below
    // them.
    const double grow = 7 + name.contentSize.height;
    EXPECT_EQ(at(*with, "").contentSize, engine::Size(112, 112 + grow));
    for (const char* layer : {"img_bg", "img_icon", "img_frame", "lab_count"}) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(at(*with, layer).position, at(*without, layer).position + engine::Vec2(0, grow));
    }
    // The name's top edge sits 7 below the frame.
    EXPECT_DOUBLE_EQ(name.position.y, at(*with, "img_frame").boundingBox.getMinY() - 7);

    // Either option draws the same name.
    auto dump = [&](const char* option) {
        uieasy::load();
        return jsonEncode(engine::inspectTree(*uieasy::margs::node(
            uieasy::table().call("createItem", kRedChest, 5, 0, makeMap({{option, true}})))));
    };
    EXPECT_EQ(dump("nameAndCount"), dump("nameNoCount"));
}

TEST_F(ItemIcon, ATitleItemCarriesItsBadgeAtTheCentre) {
    // Turns the chest row into a title item by its type alone, so its art and quality stay those
    // of the chest. The badge comes on top as an unnamed fourth child and is therefore read from
    // the back.
    row(kChest).set("itemType", Value(31));
    Ref<engine::Node> title = icon(kChest);
    ASSERT_EQ(title->getChildrenCount(), 4u);
    const engine::NodeState badge = at(*title->getChildren().back(), "");
    EXPECT_EQ(badge.picture, "common_icon/chenghao_jb.astc");
    EXPECT_EQ(badge.position, engine::Vec2(56, 56));
}

}  // namespace
