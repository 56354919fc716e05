/*
 * Draws item widgets from table rows and checks the node trees they build: pictures, labels,
 * sizes, decorations, and what remains after a reset or after leaving the scene. The fixture adds
 * its own rows to the item table, drawn() creates a widget and steps one frame, and path()
 * addresses the nodes below the layout root. Pictures land only on the step after creation, so a
 * check on a picture belongs after advance(), unless it is the placeholder that is wanted. Nodes
 * that the widget hangs on itself are looked up by bare name, those of the layout through path().
 * The last test compares whole trees with golden files, so a change in drawing can show there even
 * when the narrower tests still pass.
 */
#include "views/common/ui_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "developer_build.h"
#include "engine/clipping_node.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "golden_file.h"
#include "item_widgets_fixture.h"
#include "log_capture.h"
#include "settings/build_settings.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

// The view covers a whole literal, so data() is null-terminated and can stand as a C string in the
// child name lists below.
constexpr std::string_view kLayout = "panel_item";

// Turns a tail such as "node_icon" into "panel_item.node_icon". The prefix matters for
// "lab_count", a name borne both by a label inside the layout and by a count line added directly
// to the widget.
std::string path(std::string_view tail) {
    return std::string(kLayout) + "." + std::string(tail);
}

class UIItemTest : public test::ItemWidgetsFixture {
public:
    void SetUp() override {
        ItemWidgetsFixture::SetUp();
        // The types the sample lacks, and rows that show the fallbacks.
        itemRow(9014, R"({"itemType": 14, "itemQuality": 4, "itemName": "item_name_901",
                          "itemDesc": "item_desc_901", "itemIcon": "item_icon/901"})");
        itemRow(9022, R"({"itemType": 22, "itemQuality": 5, "itemName": "item_name_901",
                          "itemDesc": "item_desc_901", "itemIcon": "item_icon/901"})");
        itemRow(9023, R"({"itemType": 23, "itemQuality": 6, "itemName": "item_name_901",
                          "itemDesc": "item_desc_901", "itemIcon": "item_icon/901"})");
        itemRow(9029, R"({"itemType": 29, "itemQuality": 3, "itemName": "item_name_901",
                          "itemDesc": "item_desc_901", "itemIcon": "item_icon/901"})");
        // This row and the next drive the fallbacks: 9009 has a quality without art, 9010 an icon
        // path without a picture behind it.
        itemRow(9009, R"({"itemType": 5, "itemQuality": 9, "itemName": "item_name_901",
                          "itemDesc": "item_desc_901", "itemIcon": "item_icon/901"})");
        itemRow(9010, R"({"itemType": 5, "itemQuality": 3, "itemName": "item_name_901",
                          "itemDesc": "item_desc_901", "itemIcon": "item_icon/none"})");
        // The numeric attribute5 is what gives this row its quality mark. Row 9602, added in a
        // later test, holds the same value as text and gets no mark.
        itemRow(9601, R"({"itemType": 5, "itemQuality": 4, "itemName": "item_name_601",
                          "itemDesc": "item_desc_601", "itemIcon": "item_icon/601",
                          "itemLight": 3, "attribute5": 1})");
    }

    // A widget with its pictures loaded (one frame).
    Ref<UIItem> drawn(const Value& id, const Value& count = Value(),
                      const Value& options = Value()) {
        Ref<UIItem> item = UIItem::create(id, count, options);
        advance(0.01);
        return item;
    }
    // A bad literal records a failure and yields a nil value, so the test goes on without
    // dereferencing an empty result. ASSERT_TRUE can't be used here, because it needs a function
    // that returns void.
    static Value options(const char* json) {
        auto v = jsonDecode(json);
        EXPECT_TRUE(v) << json;
        return v ? *v : Value();
    }
    // Lists direct children only, in the order getChildren() gives them, so comparing the result
    // checks order as well as presence. A child without a name appears as an empty string.
    static std::vector<std::string> names(const Node& node) {
        std::vector<std::string> out;
        for (const Ref<Node>& child : node.getChildren())
            out.push_back(child->getName());
        return out;
    }
    // Gives null when the node is missing or is not a clipping node, so callers must check the
    // result before they use it.
    static engine::ClippingNode* clipping(const UIItem& item) {
        return dynamic_cast<engine::ClippingNode*>(item.getChildByPath(path("node_icon.clipping")));
    }
};

// Backgrounds come in two families: equip_frame_db for whole items and card_suipian_db for
// fragments, and the fragment rows are also the ones with the fragment mask. Frames vary more,
// since skins and treasures have their own. The number at the end is the row's quality: 9022 is a
// type 22 row of quality 5, so it expects card_suipian_db_5 and card_suipian_5.
TEST_F(UIItemTest, ThePicturesFollowTheItemTypeAndQuality) {
    const struct {
        const char* what;
        int64_t id;
        const char* background;
        const char* frame;
        bool fragmentMask;
    } cases[] = {
        {"hero", 1, "equip_frame_db_3", "equip_frame_3", false},
        {"hero fragments", 101, "card_suipian_db_3", "card_suipian_3", true},
        {"currency", 10001, "equip_frame_db_2", "equip_frame_2", false},
        {"limited use", 901, "equip_frame_db_2", "equip_frame_2", false},
        {"sold for money", 601, "equip_frame_db_4", "equip_frame_4", false},
        {"chest", 910, "equip_frame_db_3", "equip_frame_3", false},
        {"optional chest", 920, "equip_frame_db_5", "equip_frame_5", false},
        {"head frame", 2002, "equip_frame_db_6", "equip_frame_6", false},
        {"skin", 8011, "equip_frame_db_2", "skin_frame_2", false},
        {"skin fragments", 18011, "card_suipian_db_2", "skin_pieces_2", true},
        {"training pill", 925, "equip_frame_db_4", "equip_frame_4", false},
        {"gift prop", 9014, "equip_frame_db_4", "equip_frame_4", false},
        {"draw token", 972, "equip_frame_db_5", "equip_frame_5", false},
        {"weapon", 5001, "equip_frame_db_3", "equip_frame_3", false},
        {"weapon fragments", 5101, "card_suipian_db_3", "card_suipian_3", true},
        {"treasure", 40001, "equip_frame_db_2", "baowu_bk_2", false},
        {"treasure fragments", 50001, "card_suipian_db_2", "baowu_suipian_2", true},
        {"universal fragments", 9022, "card_suipian_db_5", "card_suipian_5", true},
        {"advanced universal fragments", 9023, "card_suipian_db_6", "card_suipian_6", true},
        {"gem", 70012, "equip_frame_db_2", "equip_frame_2", false},
        {"equipment", 201, "equip_frame_db_1", "equip_frame_1", false},
        {"equipment fragments", 2211, "card_suipian_db_2", "card_suipian_2", true},
        {"item fragments", 9029, "card_suipian_db_3", "card_suipian_3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<UIItem> item = UIItem::create(Value(c.id));
        // Until the pictures arrive the layers show the transparent placeholder.
        EXPECT_EQ(at(*item, path("img_bg")).picture, UIItem::kTransparentPicture);
        EXPECT_EQ(at(*item, path("img_frame")).picture, UIItem::kTransparentPicture);
        advance(0.01);
        EXPECT_EQ(at(*item, path("img_bg")).picture,
                  "common_yq/" + std::string(c.background) + ".astc");
        EXPECT_EQ(at(*item, path("img_frame")).picture,
                  "common_yq/" + std::string(c.frame) + ".astc");
        // A fatal check, since the next lines dereference the node. When it fails, the remaining
        // rows of the table are not run.
        ASSERT_TRUE(clipping(*item));
        EXPECT_EQ(clipping(*item)->getStencil()->inspectPicture(),
                  c.fragmentMask ? UIItem::kFragmentMask : UIItem::kPlainMask);
        EXPECT_EQ(clipping(*item)->getAlphaThreshold(), UIItem::kClipAlphaThreshold);
        // The expected icon comes from the item's own row, which spares the case table a column.
        // For 9014 the cell "item_icon/901" becomes "res/img/item_icon/901.astc".
        const std::string icon = tsv::commonRow("item", Value(c.id)).getString("itemIcon");
        EXPECT_EQ(item->imgIcon()->getPictureName(), "res/img/" + icon + ".astc");
        EXPECT_EQ(item->getContentSize(), Size(112, 112));
        EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5, 0.5));
    }
}

TEST_F(UIItemTest, MissingArtFallsBackAndAnUnknownIdDrawsTheErrorItem) {
    // The capture has to exist before the first widget is drawn, because the messages looked for
    // are written during drawing.
    test::LogCapture log;
    // Quality 9 has neither background nor frame: both of quality 3.
    Ref<UIItem> nine = drawn(Value(9009));
    EXPECT_EQ(at(*nine, path("img_bg")).picture, "common_yq/equip_frame_db_3.astc");
    EXPECT_EQ(at(*nine, path("img_frame")).picture, "common_yq/equip_frame_3.astc");
    EXPECT_TRUE(log.contains("itemId:9009 itemQuality:9"));

    // Icon art the package lacks: the missing-icon picture with the id on it.
    Ref<UIItem> missing = drawn(Value(9010));
    EXPECT_EQ(missing->imgIcon()->getPictureName(), "3_lingsansucai_yq/weizhi_avatar.astc");
    // The label hangs on the icon view itself, so it is looked up from there and not through
    // path().
    EXPECT_EQ(at(*missing->imgIcon(), "lab_error").text, "9010");
    EXPECT_TRUE(log.contains("iconRes:res/img/item_icon/none.astc"));

    // An id without a row and a nil id both end in the error item. They differ only in the label,
    // which shows "99999" for the first and stays empty for the second.
    for (const Value& id : {Value(99999), Value()}) {
        SCOPED_TRACE(id.describe());
        Ref<UIItem> error = drawn(id);
        EXPECT_EQ(at(*error, path("img_frame")).picture, UIItem::kErrorFrame);
        EXPECT_EQ(at(*error, path("lab_error")).text, id.isNil() ? "" : "99999");
        EXPECT_EQ(at(*error, path("lab_error")).position, Vec2(56, 56));
        // The error item puts no icon under node_icon, so code that expects an icon child there
        // must allow for none.
        EXPECT_EQ(at(*error, path("node_icon")).childCount, 0u);
        EXPECT_EQ(error->getContentSize(), Size(112, 112));
    }
}

// A label appears when the count is above one, or when a numeric total is given, in which case
// even a count of one shows as "1/5". The cmp option reddens the count's own letters when it falls
// short of the total. A count or total that is no number hides the label instead of showing odd
// text.
TEST_F(UIItemTest, TheCountLabelShowsAboveOneOrWithATotal) {
    const ui::Color red = ui::TEXT_COLOR["RED"];
    const struct {
        const char* what;
        Value count;
        const char* options;
        std::optional<std::string> text;  // nothing: no label
        // Number of leading letters expected in red: for "1/5" it is 1, so the "1" is red while
        // "/5" keeps its colour.
        int redLetters;
    } cases[] = {
        {"one", Value(1), "{}", std::nullopt, 0},
        {"two", Value(2), "{}", "2", 0},
        {"one of five, compared", Value(1), R"({"total": 5, "cmp": true})", "1/5", 1},
        {"five of five", Value(5), R"({"total": 5, "cmp": true})", "5/5", 0},
        {"one of five, not compared", Value(1), R"({"total": 5})", "1/5", 0},
        {"a count in numeric text", Value("12"), "{}", "12", 0},
        {"a count that is no number", Value("many"), "{}", std::nullopt, 0},
        {"a total that is no number", Value(3), R"({"total": "lots"})", std::nullopt, 0},
        {"below the name instead", Value(12), R"({"nameAndCount": true})", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<UIItem> item = drawn(Value(901), c.count, options(c.options));
        const engine::NodeState count = at(*item, path("lab_count"));
        EXPECT_EQ(count.visible, c.text.has_value());
        // A hidden label's text is left unchecked, and the optional must not be dereferenced when
        // it is empty.
        if (!c.text) continue;
        EXPECT_EQ(count.text, *c.text);
        auto* label = dynamic_cast<engine::Text*>(item->getChildByPath(path("lab_count")));
        // The index counts bytes of the expected text. That matches the letters one to one because
        // the texts in the table are plain ASCII.
        for (int i = 0; i < static_cast<int>(c.text->size()); ++i) {
            const engine::Color3B letter = label->getLabel()->getLetter(i)->getColor();
            // Comparing the two conditions checks both directions at once: letters before the
            // limit must be red and those after it must not be.
            EXPECT_EQ(letter == engine::Color3B(red.r, red.g, red.b), i < c.redLetters) << i;
        }
    }
    // 12000 in its short form, in a language whose short form starts at ten thousand.
    easymath::setShortNumberLocale(
        {"cn", [](std::string_view key) { return langtool::getStr(Value(key)); }});
    // 12000 divided by ten thousand gives 1.2, and the unit after it is read from the language
    // table, so the check does not depend on its wording.
    Ref<UIItem> many = drawn(Value(901), Value(12000));
    EXPECT_EQ(at(*many, path("lab_count")).text, "1.2" + langtool::getStr(Value("unit_wan")));
}

TEST_F(UIItemTest, NameAndCountGoBelowThePictureAndTheWidgetGrowsToHoldThem) {
    Ref<UIItem> item = drawn(Value(901), Value(12), options(R"({"nameAndCount": true})"));
    // With nameAndCount the layout's own count label is hidden, and a second node of the same
    // name, directly under the widget, takes over.
    EXPECT_FALSE(at(*item, path("lab_count")).visible);
    const engine::NodeState name = at(*item, "lab_name_bottom");
    const engine::NodeState count = at(*item, "lab_count");
    EXPECT_EQ(name.text, langtool::getStr(Value("item_name_901")));
    EXPECT_EQ(count.text, "x 12");
    const ui::Color bright = ui::TEXT_COLOR[2];
    EXPECT_EQ(dynamic_cast<engine::Label*>(item->getChildByName("lab_count"))->getTextColor(),
              engine::Color4B(bright.r, bright.g, bright.b, bright.a));
    // The frame's lower edge, 7 and 10 below it the name, then the count line under the name.
    const double grow = 7 + 10 + name.contentSize.height + count.contentSize.height;
    EXPECT_DOUBLE_EQ(item->getContentSize().height, 112 + grow);
    EXPECT_DOUBLE_EQ(at(*item, kLayout).position.y, 56 + grow);
    EXPECT_DOUBLE_EQ(name.boundingBox.getMaxY(), grow - 17);
    EXPECT_DOUBLE_EQ(count.boundingBox.getMaxY(), name.boundingBox.getMinY());
    // The count line ends exactly at the widget's lower edge, so the growth leaves no spare space
    // beneath it.
    EXPECT_DOUBLE_EQ(count.boundingBox.getMinY(), 0);

    // Without the count line only the name is added, and the count shows on the picture.
    Ref<UIItem> nameOnly = drawn(Value(901), Value(12), options(R"({"nameNoCount": true})"));
    EXPECT_TRUE(at(*nameOnly, path("lab_count")).visible);
    // The exact list proves that no second count line was added and that the name comes after the
    // layout.
    EXPECT_EQ(names(*nameOnly), (std::vector<std::string>{kLayout.data(), "lab_name_bottom"}));
    EXPECT_DOUBLE_EQ(nameOnly->getContentSize().height,
                     112 + 17 + at(*nameOnly, "lab_name_bottom").contentSize.height);
}

// A reset may come while pictures of the previous drawing are still on their way. The widget must
// then hold the new item's nodes alone, with nothing left of the old icon, light or count.
TEST_F(UIItemTest, AResetDrawsTheNewItemAloneAndDropsTheOldPicture) {
    Ref<UIItem> item = UIItem::create(Value(901), Value(3), options(R"({"light": true})"));
    // A weak reference does not keep the old icon view alive, so it can tell whether the reset
    // really let go of it.
    WeakRef<engine::ImageView> old(item->imgIcon());
    // Reset before the first drawing's pictures arrived: they never land on the new drawing.
    item->onReset(Value(10001), Value(7));
    // Checked before the next step on purpose: the old view must be gone by the time onReset()
    // returns, not one frame later.
    EXPECT_FALSE(old.lock());
    advance(0.01);
    // A late picture of item 901 would show up here as a second child, or as the wrong name on the
    // next line.
    EXPECT_EQ(at(*item, path("node_icon")).childCount, 1u);
    EXPECT_EQ(item->imgIcon()->getPictureName(), "res/img/item_icon/10001.astc");
    EXPECT_EQ(at(*item, path("img_bg")).picture, "common_yq/equip_frame_db_2.astc");
    EXPECT_EQ(at(*item, path("lab_count")).text, "7");
    // The light was the first drawing's.
    EXPECT_EQ(item->getChildByName("spine_light"), nullptr);
    // Even after a reset without options the parameters are still a table, so code can look up a
    // key without first testing for nil.
    EXPECT_TRUE(item->params().isTable());
    // The same item again still holds one picture.
    item->onReset(Value(10001), Value(7));
    advance(0.01);
    EXPECT_EQ(at(*item, path("node_icon")).childCount, 1u);
    // A widget gone before its pictures arrive is left alone.
    Ref<UIItem> dropped = UIItem::create(Value(901));
    // Drops the test's only reference while pictures are still due. The step that follows has no
    // assertion; getting through it without touching the destroyed widget is the check.
    dropped.reset();
    advance(0.01);
}

// The numbers follow from the 112 by 112 frame: its centre is (56, 56), and corner marks are
// measured inwards from 112. Negative z orders put a node behind the layout, positive ones in
// front.
TEST_F(UIItemTest, TheDecorationsSitAtTheFrame) {
    Ref<UIItem> item =
        drawn(Value(9601), Value(2), options(R"({"light": true, "light1": true, "selected": true,
                                                 "selectedRes": "yaan_dayuanjiao"})"));
    const engine::NodeState light = at(*item, "spine_light");
    EXPECT_EQ(light.localZOrder, -2);
    EXPECT_EQ(light.position, Vec2(56, 56));
    auto* quality = dynamic_cast<engine::SkeletonAnimation*>(item->getChildByName("spine_light"));
    // The suffix 4 is the quality of row 9601, while the running light's suffix 3 further down
    // equals the row's itemLight.
    EXPECT_EQ(quality->getCurrentAnimationName(0), "gaojizhuanguang4");
    EXPECT_EQ(at(*item, "spine_run_light").localZOrder, 10);
    auto* run = dynamic_cast<engine::SkeletonAnimation*>(item->getChildByName("spine_run_light"));
    EXPECT_EQ(run->getCurrentAnimationName(0), "eff_ui_glow3");
    const engine::NodeState hook = at(*item, path("img_frame.img_selected_hook"));
    // The selected option creates the hook at full frame size but leaves it hidden.
    EXPECT_FALSE(hook.visible);
    EXPECT_EQ(hook.contentSize, Size(112, 112));
    EXPECT_EQ(hook.localZOrder, 1);
    EXPECT_EQ(at(*item, path("img_frame.img_selected_hook.img_tick")).picture,
              "3_lingsansucai_yq/xuanzhong.astc");
    // The quality mark of a marked row.
    const engine::NodeState mark = at(*item, path("img_quality"));
    // Works out to (81, 82), measured from the upper right corner of the frame.
    EXPECT_EQ(mark.position, Vec2(112 - 31, 112 - 30));
    EXPECT_EQ(mark.localZOrder, 11);

    // The tick mask is made once.
    Node* mask = item->addItemDarkTickMask();
    // A fatal check, because the mask is dereferenced below.
    ASSERT_TRUE(mask);
    // A second call hands back the same node, so callers may ask for the mask repeatedly without
    // piling up copies.
    EXPECT_EQ(item->addItemDarkTickMask(), mask);
    // The mask belongs to the layout widget and not to the item itself, so its position is in the
    // layout's coordinates.
    EXPECT_EQ(mask->getParent(), item->uiWidget());
    EXPECT_EQ(mask->getLocalZOrder(), 4);
    EXPECT_FALSE(mask->isVisible());
    EXPECT_EQ(mask->getPosition(), Vec2(56, 56));

    // A marker moves from widget to widget.
    Ref<UIItem> other = drawn(Value(901));
    // Called without an argument, this makes a new marker. Called with an existing one, it takes
    // that node over from its present parent, which lets one marker serve many widgets.
    Node* marker = item->addSelectedLightFromOther();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->getScaleX(), 1.2);
    // The same pointer comes back, now as a child of the second widget and centred there again.
    EXPECT_EQ(other->addSelectedLightFromOther(marker), marker);
    EXPECT_EQ(marker->getParent(), other.get());
    EXPECT_EQ(marker->getPosition(), Vec2(56, 56));

    item->addItemWithFirstDrop();
    EXPECT_TRUE(item->getChildByName("spine_run_light"));

    item->setItemDarkVisible(uieasy::Dark::Yes);
    EXPECT_EQ(item->uiWidget()->getColor(), UIItem::kDarkColour);
    item->setItemDarkVisible(uieasy::Dark::No);
    // White is the neutral tint, so lifting the dark state restores the pictures' own colours.
    EXPECT_EQ(item->uiWidget()->getColor(), engine::Color3B(255, 255, 255));

    // The test keeps its own reference, so the pointer compared below stays valid.
    Ref<Node> detail = Node::create();
    item->enableTouchShowDetail(detail.get());
    EXPECT_EQ(item->detailNode(), detail.get());
}

// Leaving the scene undoes everything the widget added to itself, but not what was handed in from
// outside nor what the layout came with. The widget must stay usable, since an item taken off the
// screen can be reset and shown again.
TEST_F(UIItemTest, LeavingTheSceneRemovesEveryAddedNode) {
    Ref<UIItem> item =
        drawn(Value(9601), Value(3), options(R"({"light": true, "light1": true, "selected": true,
                                         "nameAndCount": true})"));
    item->addItemDarkTickMask();
    item->addItemWithFirstDrop();
    Ref<Node> marker = Node::create();
    // This marker is made by the test and passed in, so it is not counted among the widget's added
    // nodes and has to survive the clean-up.
    item->addSelectedLightFromOther(marker.get());
    // The widget has to be in the running scene first, since the clean-up is tied to leaving it.
    // The local reference keeps the widget alive once it is removed.
    director().getRunningScene()->addChild(item);
    // Quality mark, lights, hook, name, count line, tick mask, badge and a second running light.
    EXPECT_EQ(item->addedNodes().size(), 9u);
    item->removeFromParent();
    EXPECT_TRUE(item->addedNodes().empty());
    EXPECT_EQ(at(*item, path("node_icon")).childCount, 0u);
    EXPECT_EQ(item->detailNode(), nullptr);
    // The screen's marker stays; the layout and its own nodes stay.
    EXPECT_EQ(names(*item), (std::vector<std::string>{kLayout.data(), ""}));
    EXPECT_EQ(at(*item, path("img_frame")).childCount, 0u);
    // And it draws again.
    item->onReset(Value(901), Value(2));
    advance(0.01);
    EXPECT_EQ(item->imgIcon()->getPictureName(), "res/img/item_icon/901.astc");
}

TEST_F(UIItemTest, TreasuresShowLevelStarsHeroAndNameFromTheOptionsAlone) {
    const struct {
        const char* what;
        int64_t id;
        const char* options;
        bool level;
        // Children expected under node_stars, not the star level: a treasure with star 3 has five
        // of them.
        size_t stars;
        bool hero;
        bool name;
    } cases[] = {
        {"bare", 40013, "{}", false, 0, false, false},
        {"level and stars", 40013, R"({"level": 12, "star": 3})", true, 5, false, false},
        {"qualification 15 never shows stars", 40009, R"({"level": 1, "star": 3})", true, 0, false,
         false},
        {"the wearing hero", 40013, R"({"showHero": true, "bind": 1})", false, 0, true, false},
        {"a hero id without a row", 40013, R"({"showHero": true, "bind": 999})", false, 0, false,
         false},
        {"the name", 40013, R"({"showName": true})", false, 0, false, true},
    };
    // Each part of the treasure panel has its own condition. The level and the name need their
    // option, and the hero needs both showHero and a bind id that has a card row, so bind 999
    // shows nothing. The panel itself is visible even for the bare case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<UIItem> item = drawn(Value(c.id), Value(), options(c.options));
        EXPECT_TRUE(at(*item, path("panel_baowu")).visible);
        EXPECT_EQ(at(*item, path("panel_baowu.lab_level")).visible, c.level);
        EXPECT_EQ(at(*item, path("panel_baowu.node_stars")).childCount, c.stars);
        EXPECT_EQ(at(*item, path("panel_baowu.panel_bind_hero")).visible, c.hero);
        EXPECT_EQ(at(*item, path("panel_baowu.panel_baowu_info")).visible, c.name);
        // No count is passed in these cases, so the count label has nothing to show.
        EXPECT_FALSE(at(*item, path("lab_count")).visible);
    }
    Ref<UIItem> item = drawn(Value(40013), Value(), options(R"({"level": 12, "showName": true,
                                                                 "showHero": true, "bind": 1})"));
    EXPECT_EQ(at(*item, path("panel_baowu.lab_level")).text, "12" + langtool::getStr(Value("ji")));
    const engine::NodeState name = at(*item, path("panel_baowu.panel_baowu_info.lab_baowu_name"));
    EXPECT_EQ(name.text, langtool::getStr(Value("item_name_40013")));
    const auto* label = dynamic_cast<engine::Text*>(
        item->getChildByPath(path("panel_baowu.panel_baowu_info.lab_baowu_name")));
    // Dereferenced directly, so the colour table must have an entry for 16, the one that colours
    // this treasure's name.
    const ui::Color q16 = *ui::TREASURE_QUALITY_COLOR.find(16);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(q16.r, q16.g, q16.b, q16.a));
    EXPECT_EQ(at(*item, path("panel_baowu.panel_bind_hero.lab_bind_name")).text,
              langtool::getStr(tsv::commonRow("card", Value(1)).get("cardName")));
}

TEST_F(UIItemTest, GemsAndWeaponsDrawTheirVariants) {
    Ref<UIItem> gem = drawn(Value(70012), Value(), options(R"({"isLock": true})"));
    const engine::NodeState level = at(*gem, path("img_frame.lab_level"));
    // The options give no level, and the label then reads 0 instead of being hidden.
    EXPECT_EQ(level.text, langtool::getStr(Value("level")) + "0");
    EXPECT_EQ(level.position, Vec2(8, 112 - 15));
    // Anchored at its left edge, so a longer level text grows to the right and stays inside the
    // frame.
    EXPECT_EQ(level.anchor, Vec2(0, 0.5));
    const engine::NodeState lock = at(*gem, path("img_frame.img_lock"));
    EXPECT_TRUE(lock.visible);
    EXPECT_EQ(lock.picture, UIItem::kGemLock);
    EXPECT_EQ(lock.position, Vec2(112 - 17, 112 - 20));
    EXPECT_FALSE(at(*gem, path("panel_baowu")).visible);
    // The same gem without the isLock option keeps the lock hidden. The temporary widget lives
    // until the end of the statement, long enough for its state to be read.
    EXPECT_FALSE(at(*drawn(Value(70012)), path("img_frame.img_lock")).visible);

    Ref<UIItem> weapon = drawn(Value(5001), Value(), options(R"({"showName": true, "iconGray": true,
                                                 "holder": "Ann"})"));
    // Weapons share the treasure panel for their name and holder, but leave its level label hidden
    // and add the level to the name instead.
    EXPECT_TRUE(at(*weapon, path("panel_baowu")).visible);
    EXPECT_FALSE(at(*weapon, path("panel_baowu.lab_level")).visible);
    EXPECT_EQ(at(*weapon, path("panel_baowu.panel_baowu_info.lab_baowu_name")).text,
              langtool::getStr(Value("item_name_5001")));
    EXPECT_EQ(at(*weapon, path("panel_baowu.panel_bind_hero.lab_bind_name")).text, "Ann");
    EXPECT_EQ(at(*weapon, kLayout).shaderName, "hslgray");
    // The weapons record keyed by the item id adds the level to the name.
    modules_.set(20, makeMap({{5001, makeList({7})}}));
    Ref<UIItem> forged = drawn(Value(5001), Value(), options(R"({"showName": true})"));
    EXPECT_EQ(at(*forged, path("panel_baowu.panel_baowu_info.lab_baowu_name")).text,
              langtool::getStr(Value("item_name_5001")) + "+7");
    EXPECT_EQ(at(*forged, kLayout).shaderName, "");
    // Without a holder option the owner's panel stays hidden, unlike on the first weapon.
    EXPECT_FALSE(at(*forged, path("panel_baowu.panel_bind_hero")).visible);
}

// This row's attribute5 is the text "1", where 9601 has the number 1. It is not converted: the
// mark is left out and the log names the item and the cell, so a bad table cell can be traced.
TEST_F(UIItemTest, ACellOfTheWrongKindReadsAsAbsentAndIsLogged) {
    itemRow(9602, R"({"itemType": 5, "itemQuality": 4, "itemName": "item_name_601",
                      "itemDesc": "item_desc_601", "itemIcon": "item_icon/601",
                      "attribute5": "1"})");
    test::LogCapture log;
    Ref<UIItem> item = drawn(Value(9602));
    EXPECT_EQ(item->uiWidget()->getChildByName("img_quality"), nullptr);
    EXPECT_TRUE(log.contains("item 9602: attribute5 is not a number"));
}

TEST_F(UIItemTest, TheTestLayerShowsOnlyWithTheDeveloperAids) {
    SKIP_WITHOUT_DEVELOPER_BUILD();
    // Both settings outlive the test, so they are saved here and put back at the end. The checks
    // in between are non-fatal, because a fatal one would return early and skip the restoring.
    const int debug = DEBUG();
    const bool editor = gBuildSettings.EDITOR_ENABLE;
    setDEBUG(1);
    Ref<UIItem> plain = drawn(Value(901), Value(), options(R"({"test": true})"));
    EXPECT_EQ(plain->getChildByName("layer_test"), nullptr);
    // The layer is expected with debug level 2 and the editor setting on. At level 1, tried above,
    // the test option alone creates nothing.
    setDEBUG(2);
    gBuildSettings.EDITOR_ENABLE = true;
    Ref<UIItem> aided = drawn(Value(901), Value(), options(R"({"test": true})"));
    const engine::NodeState layer = at(*aided, "layer_test");
    EXPECT_TRUE(layer.visible);
    EXPECT_EQ(layer.localZOrder, -1);
    EXPECT_EQ(layer.contentSize, Size(112, 112));
    // A reset without the test option hides the layer but leaves it in the tree, so it can still
    // be looked up by name.
    aided->onReset(Value(901));
    EXPECT_FALSE(at(*aided, "layer_test").visible);
    setDEBUG(debug);
    gBuildSettings.EDITOR_ENABLE = editor;
}

// The widgets' trees against their golden files under tests/fixtures/views/uiitem/.
TEST_F(UIItemTest, TheTreesMatchTheirGoldens) {
    // The name also selects the golden file, so renaming a case means renaming its file.
    const struct {
        const char* name;
        Value id;
        Value count;
        const char* options;
    } cases[] = {
        {"hero_fragments_light", Value(101), Value(25), R"({"light": true, "light1": true})"},
        {"potion_name_and_count", Value(901), Value(12), R"({"nameAndCount": true,
                                                            "nameColor": true})"},
        {"potion_of_total", Value(901), Value(1), R"({"total": 5, "cmp": true})"},
        {"treasure", Value(40013), Value(), R"({"level": 12, "star": 3, "showName": true})"},
        {"gem", Value(70012), Value(), R"({"showName": true})"},
        {"weapon", Value(5001), Value(), R"({"showName": true, "iconGray": true})"},
        {"error_item", Value(99999), Value(), "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tree is taken after the loading step, so the goldens hold the final pictures and not
        // the placeholder.
        Ref<UIItem> item = drawn(c.id, c.count, options(c.options));
        // Pretty printing spreads the tree over many lines, so a mismatch points at the node that
        // changed. The newline is part of the compared text.
        test::expectGolden("views/uiitem", c.name,
                           jsonEncode(engine::inspectTree(*item), JsonStyle::Pretty) + "\n");
    }
}

}  // namespace
