// tools/kit-demo run as a program: widgets of the sample content as the node inspector's JSON
// record, and one line on stderr with status 2 for every kind of bad input.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "process_run.h"

namespace {

// The content root: the channel file, tables, manifest, fonts and skeletons under res/.
const std::string kRoot = GAME_RES_DIR "/..";

// The root goes in before the case's own arguments, so even an empty list gets past the root and
// is refused for the widget it lacks.
test::ProcessRun kitDemo(std::vector<std::string> args) {
    args.insert(args.begin(), {KIT_DEMO_PATH, "--root", kRoot});
    return test::runProcess(std::move(args), 60);
}

// The record of the child of that name.
Value child(const Value& node, std::string_view name) {
    Value found;
    // A node whose children are not a table leaves the result nil, the same answer as for a name
    // that is not found.
    if (const ::Table* children = node.get("children").tablePtr())
        children->forEachIndex([&](int64_t, const Value& c) {
            // The first child of the name is kept: once found is set, later children of the same
            // name are passed over.
            if (found.isNil() && c.getString("name") == name) found = c;
        });
    return found;
}

TEST(KitDemo, PrintsTheTreeOfAnItemIcon) {
    test::ProcessRun run = kitDemo({"item", "10001", "25"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto tree = jsonDecode(run.out);
    ASSERT_TRUE(tree.ok()) << run.out;
    EXPECT_EQ(tree->getString("type"), "Widget");
    EXPECT_EQ(child(*tree, "img_bg").getString("picture"), "common_icon/equip_frame_db_2.astc");
    EXPECT_EQ(child(*tree, "img_icon").getString("picture"), "item_icon/10001.astc");
    EXPECT_EQ(child(*tree, "lab_count").getString("text"), "25");
    // The position is compared as a whole list, so a third coordinate or a missing one fails too.
    EXPECT_TRUE(deepEquals(child(*tree, "lab_count").get("pos"), makeList({102, 5})));

    // The options record reaches the icon: render tags and the bottom name.
    test::ProcessRun tagged =
        kitDemo({"item", "101", "1", "0", R"({"renderTag": 0, "nameNoCount": true})"});
    ASSERT_EQ(tagged.status, 0) << tagged.err;
    auto icon = jsonDecode(tagged.out);
    ASSERT_TRUE(icon.ok()) << tagged.out;
    EXPECT_EQ(child(*icon, "img_frame").getInt("drawTag"), 25);
    EXPECT_EQ(child(*icon, "lab_name_bottom").getInt("drawTag"), 28);
}

// Treasures, gems and weapons take their variant's layers; without a player their options come
// from PARAMS alone.
TEST(KitDemo, PrintsTheTreasureGemAndWeaponVariants) {
    // The options record is what selects the layer here. Item 40013 appears twice, once with a gem
    // list, which must bring the gem layer, and once without, where its own icon is looked at.
    const struct {
        std::vector<std::string> args;
        const char* layer;
        const char* field;
        const char* value;
    } cases[] = {
        {{"item", "40013", "0", "0", R"({"level": 12, "star": 3, "gem": [1]})"},
         "img_gem_masic",
         "picture",
         "common_icon/gem_xiangqian.astc"},
        {{"item", "40013", "0", "0", R"({"level": 12, "star": 3})"},
         "img_icon",
         "picture",
         "treasure_icon/40013.astc"},
        {{"item", "70012", "0", "0", R"({"level": 4, "isLock": true})"},
         "lab_level",
         "text",
         "Lv.4"},
        {{"item", "5001", "5", "0", R"({"showName": true, "holder": "Ann"})"},
         "img_bind_bg",
         "picture",
         "common_icon/equip_stencil.astc"},
    };
    for (const auto& c : cases) {
        // args[1] is the item id. Two rows share 40013, so the trace alone does not tell which of
        // them failed; the compared picture does.
        SCOPED_TRACE(c.args[1]);
        test::ProcessRun run = kitDemo(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        auto tree = jsonDecode(run.out);
        ASSERT_TRUE(tree.ok()) << run.out;
        EXPECT_EQ(child(*tree, c.layer).getString(c.field), c.value);
        // None of the variants shows a count label, not even 5001, which is asked for with a count
        // of 5.
        EXPECT_TRUE(child(*tree, "lab_count").isNil());
    }
}

// The record at a dotted path of names below the node.
Value at(const Value& node, std::string_view path) {
    // Goes down one name at a time and ends with nil at the first name that is not there. For
    // "panel_item.lab_count" the first dot is at 10, so "panel_item" is looked up, start becomes
    // 11, and the rest of the path is the last name.
    Value found = node;
    size_t start = 0;
    // The bound includes path.size(), so a path that ends in a dot looks up an empty last name
    // instead of quietly returning the parent. For the same reason an empty path does not return
    // the node itself.
    while (start <= path.size() && !found.isNil()) {
        const size_t dot = path.find('.', start);
        // Without a further dot the count is npos, which makes substr take everything up to the
        // end.
        const std::string_view name = path.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        found = child(found, name);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return found;
}

TEST(KitDemo, PrintsTheItemWidgetWithItsPicturesArrived) {
    test::ProcessRun run = kitDemo({"uiitem", "101", "25", R"({"light": true})"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto tree = jsonDecode(run.out);
    ASSERT_TRUE(tree.ok()) << run.out;
    EXPECT_EQ(tree->getString("type"), "UIItem");
    EXPECT_EQ(at(*tree, "panel_item.img_bg").getString("picture"),
              "common_yq/card_suipian_db_3.astc");
    EXPECT_EQ(at(*tree, "panel_item.img_frame").getString("picture"),
              "common_yq/card_suipian_3.astc");
    // The item widget's record names the icon by its full path under res/img, unlike the plain
    // item icon above, whose picture starts at item_icon/. The two expectations are not
    // interchangeable.
    EXPECT_EQ(at(*tree, "panel_item.node_icon.clipping.img_icon").getString("picture"),
              "res/img/item_icon/101.astc");
    EXPECT_EQ(at(*tree, "panel_item.lab_count").getString("text"), "25");
    EXPECT_FALSE(child(*tree, "spine_light").isNil());
    // An id without a row: the error item with the id on it.
    test::ProcessRun error = kitDemo({"uiitem", "99999"});
    // An unknown id still ends with status 0, because the error item is a widget like the others;
    // compare "hero 999" below, which gives no widget and status 2.
    ASSERT_EQ(error.status, 0) << error.err;
    auto errorTree = jsonDecode(error.out);
    ASSERT_TRUE(errorTree.ok()) << error.out;
    EXPECT_EQ(at(*errorTree, "panel_item.lab_error").getString("text"), "99999");
}

TEST(KitDemo, PrintsTheTipsNodeOfATypeAndItsData) {
    test::ProcessRun run = kitDemo({"tip", "0", R"({"itemId": 920, "count": 1})"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto tree = jsonDecode(run.out);
    ASSERT_TRUE(tree.ok()) << run.out;
    EXPECT_EQ(tree->getString("type"), "TipsItem");
    // Both runs ask for type 0, yet item 920 is looked up under panel_select_box and item 901
    // under panel_item_tip: the data decides the layout, not the type alone.
    const Value items = at(*tree, "panel_select_box.node_items");
    ASSERT_TRUE(items.get("children").isTable());
    EXPECT_EQ(items.get("children").asTable().length(), 9u);
    // The label reads 0 although the data carries a count of 1, so it is not the count handed in.
    EXPECT_EQ(at(*tree, "panel_select_box.lab_have").getString("text"), "Owned: 0");
    test::ProcessRun potion = kitDemo({"tip", "0", R"({"itemId": 901})"});
    ASSERT_EQ(potion.status, 0) << potion.err;
    auto potionTree = jsonDecode(potion.out);
    ASSERT_TRUE(potionTree.ok()) << potion.out;
    EXPECT_EQ(at(*potionTree, "panel_item_tip.lab_tip").getString("text"),
              "Use to gain Hero experience x100.");
}

TEST(KitDemo, PrintsAPlayerHeadInItsAnimatedFrame) {
    // The two numbers after the id come back as the level, 30, and the VIP level, 12. Different
    // values are used so that swapping the two arguments would be noticed.
    test::ProcessRun run = kitDemo({"head", "200400005", "30", "12"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto tree = jsonDecode(run.out);
    ASSERT_TRUE(tree.ok()) << run.out;
    EXPECT_EQ(tree->getString("name"), "node_player_head");
    EXPECT_EQ(child(*tree, "spine_frame").getString("picture"),
              "res/spine/card/card_avatar_box/avatar_box_ani_2004.skel");
    EXPECT_EQ(child(child(*tree, "img_vip_bg"), "img_vip_level").getString("text"), "12");
    EXPECT_EQ(child(child(*tree, "img_level_bg"), "lab_level").getString("text"), "30");
    // A frame without a row and an icon id without one: the default frame, no icon.
    test::ProcessRun bare = kitDemo({"head", "1300011"});
    ASSERT_EQ(bare.status, 0) << bare.err;
    auto plain = jsonDecode(bare.out);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(child(*plain, "img_frame").getString("picture"),
              "res/img/card_avatar_box/avatar_box_1.astc");
    // A missing icon must leave no node at all, rather than a node without a picture.
    EXPECT_TRUE(child(*plain, "img_icon").isNil());
}

TEST(KitDemo, TellsWhetherAFeatureIsOpenForTheSamplePlayer) {
    struct Case {
        const char* id;
        bool open;
        std::string reason;
        std::string tip;
    };
    // The two closed features differ in their cause, a player level for 27 and a stage for 21, so
    // both forms of the reason and the tip are covered. Their texts depend on the sample player
    // and the sample tables.
    const Case cases[] = {
        {"27", false, "Level 40", "Opens at level 40: Chaos trial."},
        {"21", false, "Stage 4-3", "Pass Silent Lake to open Trial hall."},
        {"41", true, "", ""},
        {"999", false, "", ""},  // no row: closed, without a tip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        test::ProcessRun run = kitDemo({"unlock", c.id});
        // A closed feature and an unknown id still end with status 0: the answer is in the record,
        // and status 2 is kept for bad input.
        ASSERT_EQ(run.status, 0) << run.err;
        auto record = jsonDecode(run.out);
        ASSERT_TRUE(record.ok()) << run.out;
        // Compared as a Value and not by truth, so a record that lacks the field fails even where
        // the feature is closed.
        EXPECT_EQ(record->get("open"), Value(c.open));
        EXPECT_EQ(record->getString("reason"), c.reason);
        EXPECT_EQ(record->getString("tip"), c.tip);
    }
}

TEST(KitDemo, BadInputIsOneLineOnStderr) {
    struct Case {
        std::vector<std::string> args;
        std::string start;  // the line's beginning
    };
    // The first two rows give just the beginning of the widget list, so widgets added behind head
    // do not break them. "{x" is no JSON at all, whereas "7" parses and is refused because it is
    // not a record.
    const Case cases[] = {
        {{}, "kit-demo: a widget is needed (widgets: item, head"},
        {{"nope", "1"}, "kit-demo: unknown widget \"nope\" (widgets: item, head"},
        {{"hero"}, "kit-demo: usage: kit-demo hero ID [QUALITY [STAR [LEVEL]]]"},
        {{"title", "1", "2"}, "kit-demo: usage: kit-demo title ID"},
        {{"item", "abc"}, "kit-demo: ID needs a number, not \"abc\""},
        {{"item", "1", "2", "0", "{x"}, "kit-demo: PARAMS needs a JSON record, not \"{x\""},
        {{"hero", "999"}, "kit-demo: hero 999 gives no widget"},
        {{"item", "1", "1", "2"}, "kit-demo: item 1 1 2 gives no widget"},
        {{"unlock"}, "kit-demo: usage: kit-demo unlock FUNCTION_ID"},
        {{"unlock", "x"}, "kit-demo: FUNCTION_ID needs a number, not \"x\""},
        {{"uiitem", "1", "2", "7"}, "kit-demo: OPTIONS needs a JSON record, not \"7\""},
        {{"tip", "0"}, "kit-demo: usage: kit-demo tip TYPE DATA"},
        {{"tip", "99", "{}"}, "kit-demo: tip 99 {} gives no widget"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        test::ProcessRun run = kitDemo(c.args);
        // The same status holds for wrong usage, for a value of the wrong form and for arguments
        // that are well formed but give no widget.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(c.start, 0), 0u) << run.err;
        // Needed before the newline check, which an empty text would pass: both of its sides would
        // be npos.
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    // Started without kitDemo(), which would put the real root in front of the wrong one.
    test::ProcessRun noRoot =
        test::runProcess({KIT_DEMO_PATH, "--root", "/no/such", "item", "1"}, 60);
    EXPECT_EQ(noRoot.status, 2);
    EXPECT_EQ(noRoot.err.rfind("kit-demo: no design tables at /no/such/res/config: ", 0), 0u)
        << noRoot.err;
    EXPECT_EQ(noRoot.err.find('\n'), noRoot.err.size() - 1) << noRoot.err;
}

}  // namespace
