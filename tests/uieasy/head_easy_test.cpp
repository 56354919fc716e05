/*
 * Builds player heads, name lines, titles, frames and hero heads from records and compares the
 * resulting node trees: pictures, positions, draw tags and text. Two fixtures share the widget
 * kit, one for player heads and one for hero heads. A test passes a record or parameters to a
 * create function, then reads the nodes back by name or path with at() and has(). Pictures can be
 * taken away with withoutArt, which has to happen before the widget is built, as does the start of
 * a log capture whose lines are checked.
 */
#include "uieasy/head_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "kit_widgets.h"
#include "log_capture.h"
#include "settings/build_settings.h"
#include "utils_ui/ui/node_func.h"

namespace {

using uieasy::createPlayerHead;

// This picture is expected for frame 1, for a frame without a row and for a frame whose picture is
// missing.
constexpr const char* kDefaultFrame = "res/img/card_avatar_box/avatar_box_1.astc";

Value player(std::initializer_list<std::pair<Value, Value>> fields) {
    return makeMap(fields);
}

class PlayerHead : public KitWidgets {
protected:
    // For records that must give a head; the record is printed if none comes back. Refused records
    // call createPlayerHead directly, since this helper counts a null result as a failure.
    static Ref<engine::Widget> head(const Value& record, const uieasy::PlayerHeadParams& p = {}) {
        Ref<engine::Widget> h = createPlayerHead(record, p);
        EXPECT_TRUE(h) << record.describe();
        return h;
    }
};

TEST_F(PlayerHead, TheAvatarPacksTheIconAndTheFrame) {
    // The avatar number is the frame times 100000 plus the icon, so 100001 is frame 1 with icon 1.
    Ref<engine::Widget> first = head(player({{"avatar", 100001}, {"level", 12}}));
    EXPECT_EQ(at(*first, "").name, "node_player_head");
    EXPECT_EQ(at(*first, "").contentSize, engine::Size(130, 130));
    // Draw tags rise from the background to the level badge, with the frame above the icon. The
    // gap before 9 leaves room for the tags of the VIP badge, 6 to 8.
    const struct {
        const char* path;
        const char* picture;
        int drawTag;
    } layers[] = {
        {"img_bg", "img/card_avatar_box/icon_di.astc", 1},
        {"img_icon", "item_icon/1.astc", 2},
        {"img_frame", kDefaultFrame, 3},
        {"img_level_bg", "img/card_avatar_box/avatar_box_lv_1.astc", 9},
    };
    for (const auto& l : layers) {
        SCOPED_TRACE(l.path);
        EXPECT_EQ(at(*first, l.path).picture, l.picture);
        EXPECT_EQ(at(*first, l.path).drawTag, l.drawTag);
    }
    // The icon sits in the middle of the 130 by 130 head.
    EXPECT_EQ(at(*first, "img_icon").position, engine::Vec2(65, 65));
    EXPECT_EQ(at(*first, "img_icon").scaleX, 0.85);
    // The shader is set on the image's inner renderer, not on the widget, so the cast is needed to
    // reach it.
    auto* icon = dynamic_cast<engine::ImageView*>(first->getChildByName("img_icon"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getRenderer()->getShaderName(), "cutout");
    EXPECT_EQ(at(*first, "img_level_bg.lab_level").text, "12");
    EXPECT_EQ(at(*first, "img_level_bg.lab_level").drawTag, 10);
    // A quarter of the head's height plus 7 gives 39.5.
    EXPECT_EQ(at(*first, "img_level_bg").position, engine::Vec2(26, 130.0 / 4 + 7));

    // Frame 2004 is animated and has a level badge of its own; icon 5 is a hero item.
    uieasy::PlayerHeadParams p;
    p.renderTag = 20;
    Ref<engine::Widget> animated = head(player({{"avatar", 2004 * 100000 + 5}, {"level", 3}}), p);
    // An animated frame takes the place of the picture and goes by another name, so code that
    // looks up img_frame finds nothing here.
    EXPECT_FALSE(has(*animated, "img_frame"));
    auto* frame = dynamic_cast<engine::SkeletonAnimation*>(animated->getChildByName("spine_frame"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getFile(), "res/spine/card/card_avatar_box/avatar_box_ani_2004.skel");
    EXPECT_EQ(frame->getCurrentAnimationName(), "stand");
    // The base of 20 from renderTag plus 4.
    EXPECT_EQ(frame->getDrawTag(), 24);
    EXPECT_EQ(at(*animated, "img_icon").picture, "item_icon/5.astc");
    EXPECT_EQ(at(*animated, "img_level_bg").picture, "img/card_avatar_box/avatar_box_lv_2004.astc");

    // Icon and frame given apart win over the avatar.
    Ref<engine::Widget> apart =
        head(player({{"avatar", 100001}, {"itemId", 2}, {"frameId", 2002}}));
    // The avatar alone would give icon 1 and frame 1, so both pictures show that the separate ids
    // were used.
    EXPECT_EQ(at(*apart, "img_icon").picture, "item_icon/2.astc");
    EXPECT_EQ(at(*apart, "img_frame").picture, "res/img/card_avatar_box/avatar_box_2002.astc");

    // Without an avatar both itemId and frameId are needed: a name alone, an item alone or a nil
    // record gives no head.
    EXPECT_FALSE(createPlayerHead(player({{"name", "x"}})));
    EXPECT_FALSE(createPlayerHead(player({{"itemId", 2}})));
    EXPECT_FALSE(createPlayerHead(Value()));
}

TEST_F(PlayerHead, AFrameWithoutARowOrLevelBadgeTakesFrameOnes) {
    // An avatar below 100000 has frame 0, which has no row.
    Ref<engine::Widget> zero = head(player({{"avatar", 7}, {"level", 1}}));
    EXPECT_EQ(at(*zero, "img_frame").picture, kDefaultFrame);
    // No child means no label: a frame without a row quietly becomes the default, unlike a frame
    // whose picture is missing.
    EXPECT_EQ(at(*zero, "img_frame").childCount, 0u);
    EXPECT_EQ(at(*zero, "img_level_bg").picture, "img/card_avatar_box/avatar_box_lv_1.astc");
    // Frame 2005 has no badge of its own.
    Ref<engine::Widget> plain = head(player({{"avatar", 2005 * 100000 + 1}, {"level", 1}}));
    EXPECT_EQ(at(*plain, "img_frame").picture, "res/img/card_avatar_box/avatar_box_2005.astc");
    EXPECT_EQ(at(*plain, "img_level_bg").picture, "img/card_avatar_box/avatar_box_lv_1.astc");
    // No such icon id: no icon layer.
    EXPECT_FALSE(has(*head(player({{"avatar", 100000 + 99999}})), "img_icon"));
}

TEST_F(PlayerHead, MissingPicturesFallBackAndAreLogged) {
    // Both ids still have their rows; only the pictures are gone. That is why the icon layer stays
    // and shows a placeholder, while an unknown icon id gets no layer at all.
    withoutArt({"res/img/card_avatar_box/avatar_box_2002.astc", "item_icon/1.astc"});
    test::LogCapture log;
    Ref<engine::Widget> h = head(player({{"avatar", 2002 * 100000 + 1}}));
    EXPECT_EQ(at(*h, "img_frame").picture, kDefaultFrame);
    // The one child is a label in the middle of the default frame that spells out the missing
    // file.
    ASSERT_EQ(at(*h, "img_frame").childCount, 1u);
    const engine::Node& label = *h->getChildByName("img_frame")->getChildren().front();
    EXPECT_EQ(at(label, "").text, "avatar_box_2002.astc");
    EXPECT_EQ(at(label, "").position, engine::Vec2(65, 65));
    EXPECT_EQ(at(*h, "img_icon").picture, ui::UNKNOWN_COMMON_ICON);
    EXPECT_TRUE(log.contains("cant find iconRes, itemId:1 iconRes:item_icon/1.astc"));
    EXPECT_TRUE(log.contains("frameImgName:avatar_box_2002.astc"));
}

TEST_F(PlayerHead, TheVipBadgeShowsOnlyWithPrivacyAndNudgesByDigits) {
    // The nudges are the pixels by which the V mark and the digits move sideways. One digit moves
    // them right by 5 and 3, two digits move both left by 5.
    const struct {
        const char* name;
        Value record;
        bool hideVip;
        bool badge;
        double markNudge;
        double digitNudge;
    } cases[] = {
        {"no privacy", player({{"avatar", 100001}, {"vip", 12}}), false, false, 0, 0},
        {"privacy 0", player({{"avatar", 100001}, {"vip", 12}, {"privacy", 0}}), false, false, 0,
         0},
        {"two digits", player({{"avatar", 100001}, {"vip", 12}, {"privacy", 1}}), false, true, -5,
         -5},
        {"one digit", player({{"avatar", 100001}, {"vip", 9}, {"privacy", 1}}), false, true, 5, 3},
        {"vip 0", player({{"avatar", 100001}, {"vip", 0}, {"privacy", 1}}), false, false, 0, 0},
        {"hidden", player({{"avatar", 100001}, {"vip", 9}, {"privacy", 1}}), true, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uieasy::PlayerHeadParams p;
        p.hideVip = c.hideVip;
        // Any scale other than the default would do; 2 shows that the badge's distance from the
        // middle is not a fixed one.
        p.iconScale = 2;
        Ref<engine::Widget> h = head(c.record, p);
        ASSERT_EQ(has(*h, "img_vip_bg"), c.badge);
        if (!c.badge) continue;
        const engine::NodeState badge = at(*h, "img_vip_bg");
        // At an icon scale of 2 the badge stands 100 below the middle of the head, at y -35, which
        // is outside the 130 high box.
        EXPECT_EQ(badge.position, engine::Vec2(65, 65 - 100));
        EXPECT_EQ(badge.drawTag, 6);
        // The mark and the digits are placed by fractions of the badge's own size, so the expected
        // places are worked out from it instead of being written as numbers.
        const engine::Size b = badge.contentSize;
        const engine::NodeState mark = at(*h, "img_vip_bg.img_vip_v");
        EXPECT_EQ(mark.position, engine::Vec2(b.width / 2.5 + c.markNudge, b.height / 2.2 + 1));
        EXPECT_EQ(mark.picture, "chongzhi_yq/vip_1.astc");
        EXPECT_EQ(mark.drawTag, 8);
        const engine::NodeState digits = at(*h, "img_vip_bg.img_vip_level");
        // The text is the bare number; the V beside it is a picture of its own.
        EXPECT_EQ(digits.text, c.record.get("vip").describe());
        EXPECT_EQ(digits.position, engine::Vec2(b.width * 0.6 + c.digitNudge, b.height / 2 - 1));
        EXPECT_EQ(digits.scaleX, 0.35);
        EXPECT_EQ(digits.drawTag, 7);
        // The digits are the character map: 76 pixels a glyph.
        EXPECT_EQ(digits.contentSize.width, 76.0 * static_cast<double>(digits.text->size()));
    }
}

TEST_F(PlayerHead, TheLevelBadgeShowsFromLevelZero) {
    // A fontSize without a value means that no badge is expected, as for a negative level, a
    // missing level or hideLevel.
    const struct {
        Value level;
        bool hide;
        std::optional<double> fontSize;
    } cases[] = {
        {Value(0), false, 25},          {Value(99), false, 25},
        {Value(100), false, 20},        {Value(-1), false, std::nullopt},
        {Value(), false, std::nullopt}, {Value(5), true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.describe());
        uieasy::PlayerHeadParams p;
        p.hideLevel = c.hide;
        // The scale goes on the badge, and the label is its child, so the font sizes below are the
        // unscaled ones.
        p.levelScale = 1.5;
        Ref<engine::Widget> h = head(player({{"avatar", 100001}, {"level", c.level}}), p);
        ASSERT_EQ(has(*h, "img_level_bg"), c.fontSize.has_value());
        if (!c.fontSize) continue;
        EXPECT_EQ(at(*h, "img_level_bg").scaleX, 1.5);
        auto* text = dynamic_cast<engine::Label*>(h->getChildByPath("img_level_bg.lab_level"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getString(), c.level.describe());
        // Three digits need a smaller font to fit the badge: 99 is still written at 25, 100 at 20.
        EXPECT_EQ(text->getFontSize(), *c.fontSize);
        ASSERT_TRUE(text->getOutline());
        EXPECT_EQ(text->getOutline()->size, 2);
        EXPECT_EQ(text->getPosition(), engine::Vec2(22, 21));
    }
}

TEST_F(PlayerHead, TheNameLineCarriesTheServerTagAndTheTitle) {
    // The server tag comes from the playerId: 300012 divided by 100000 gives 3, hence [S3]. A
    // title of -1 means none, so the name is the only child and starts at 0.
    Ref<engine::Widget> bare = uieasy::createPlayerName(
        makeMap({{"name", "Ann"}, {"playerId", 3 * 100000 + 12}, {"title", -1}}));
    ASSERT_TRUE(bare);
    EXPECT_EQ(at(*bare, "lab_name").text, "Ann[S3]");
    EXPECT_EQ(at(*bare, "lab_name").position, engine::Vec2(0, 0));
    EXPECT_EQ(bare->getChildrenCount(), 1u);
    const ui::Color white = ui::TEXT_COLOR[1];
    auto* label = dynamic_cast<engine::Label*>(bare->getChildByName("lab_name"));
    EXPECT_EQ(label->getTextColor(), engine::Color4B(white.r, white.g, white.b, 255));
    EXPECT_EQ(at(*bare, "").contentSize, engine::Size(label->getContentSize().width, 35));

    // The slot is the width kept free for the title on the left. A setting name that does not
    // exist gives the same 120 and scale 1 as PLAYER_TITLE_WIDTH.
    const struct {
        const char* style;
        double slot;
        double scale;
    } styles[] = {{"PLAYER_TITLE_WIDTH", 120, 1},
                  {"PLAYER_TITLE_WIDTH_CHAT", 90, 0.58},
                  {"PLAYER_TITLE_WIDTH_PLAYER_INFO", 170, 1},
                  {"NO_SUCH_SETTING", 120, 1}};
    for (const auto& s : styles) {
        SCOPED_TRACE(s.style);
        uieasy::PlayerNameStyle style;
        style.configStyle = s.style;
        style.fontSize = 24;
        Ref<engine::Widget> line =
            uieasy::createPlayerName(makeMap({{"name", "Bo"}, {"title", 2}}), style);
        ASSERT_EQ(line->getChildrenCount(), 2u);
        // This record has no playerId, so the name stands without a server tag.
        EXPECT_EQ(at(*line, "lab_name").text, "Bo");
        // The name starts where the slot ends, and the title is centred in the slot: with 120 the
        // name is at x 120 and the title at x 60.
        EXPECT_EQ(at(*line, "lab_name").position, engine::Vec2(s.slot, 0));
        // The title is the last child and is found by that place.
        const engine::NodeState title = at(*line->getChildren().back(), "");
        EXPECT_EQ(title.picture, "res/img/card_title/title_2.astc");
        EXPECT_EQ(title.position, engine::Vec2(s.slot / 2, 0));
        EXPECT_EQ(title.scaleX, s.scale);
        EXPECT_EQ(at(*line, "").contentSize,
                  engine::Size(at(*line, "lab_name").contentSize.width + s.slot, 24));
    }
}

TEST_F(PlayerHead, TitlesAndFramesAloneFallBackToThePlaceholder) {
    ASSERT_TRUE(uieasy::createCommonTitle(Value(3)));
    EXPECT_EQ(at(*uieasy::createCommonTitle(Value(3)), "").picture,
              "res/img/card_title/title_3.astc");
    // An unknown title still gives a node, the placeholder without a label, whereas a nil id gives
    // none.
    Ref<engine::Node> unknown = uieasy::createCommonTitle(Value(99));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(at(*unknown, "").picture, ui::TEXTURE_UNKNOWN_PATH);
    EXPECT_EQ(unknown->getChildrenCount(), 0u);
    EXPECT_FALSE(uieasy::createCommonTitle(Value()));

    test::LogCapture log;
    // Built alone, a frame without a row shows the placeholder with its id written on it and logs
    // an error. A player head swaps in the default frame instead.
    Ref<engine::Node> noRow = uieasy::createHeadFrame(Value(77));
    ASSERT_TRUE(noRow);
    EXPECT_EQ(at(*noRow, "").picture, ui::TEXTURE_UNKNOWN_PATH);
    ASSERT_EQ(noRow->getChildrenCount(), 1u);
    EXPECT_EQ(at(*noRow->getChildren().front(), "").text, "77");
    EXPECT_EQ(at(*noRow->getChildren().front(), "").position, engine::Vec2(40, 40));
    EXPECT_TRUE(log.contains(" [item][error]: cant find card_avatar_boxId:77"));
    // Outside a player head the skeleton is left unnamed; the name spine_frame is seen only on the
    // one inside a head.
    Ref<engine::Node> animated = uieasy::createHeadFrame(Value(2004));
    ASSERT_TRUE(dynamic_cast<engine::SkeletonAnimation*>(animated.get()));
    EXPECT_EQ(animated->getName(), "");
    EXPECT_EQ(at(*uieasy::createHeadFrame(Value(2003)), "").picture,
              "res/img/card_avatar_box/avatar_box_2003.astc");

    // Title 4 has its row but no picture, so the placeholder can carry the title's name, which an
    // unknown id does not have.
    withoutArt({"res/img/card_title/title_4.astc"});
    Ref<engine::Node> missing = uieasy::createCommonTitle(Value(4));
    EXPECT_EQ(at(*missing, "").picture, ui::TEXTURE_UNKNOWN_PATH);
    ASSERT_EQ(missing->getChildrenCount(), 1u);
    EXPECT_EQ(at(*missing->getChildren().front(), "").text, langtool::getStr("title_name_4"));
}

TEST_F(PlayerHead, AChooserCellStacksTheFrameOverItsName) {
    // The countdown adds a child in front of the name, which moves the name from index 0 to 1. The
    // frame stays last in both forms.
    for (auto countdown : {uieasy::Countdown::No, uieasy::Countdown::Yes}) {
        const bool timed = countdown == uieasy::Countdown::Yes;
        SCOPED_TRACE(timed);
        Ref<engine::Node> cell = uieasy::createKuangItem(Value(2002), countdown);
        ASSERT_TRUE(cell);
        ASSERT_EQ(cell->getChildrenCount(), timed ? 3u : 2u) << engine::describeTree(*cell);
        const engine::Node& name = *cell->getChildren()[timed ? 1 : 0];
        const double labelHeight = name.getContentSize().height;
        EXPECT_EQ(at(name, "").text, langtool::getStr("avatar_box_name_2002"));
        // Without a countdown the name stands 15 higher, because no line has to fit in below the
        // frame with it.
        EXPECT_EQ(at(name, "").position, engine::Vec2(65, timed ? 0 : 15));
        // The height depends on how tall the name turns out. With a label 25 high it is 130 + 25 -
        // 5 + 30 = 180, and the frame's y is 90 + 25 - 5 = 110.
        const double h = 130 + labelHeight - 5 + 30;
        EXPECT_EQ(at(*cell, "").contentSize, engine::Size(130, h));
        const engine::Node& frame = *cell->getChildren().back();
        EXPECT_EQ(at(frame, "").picture, "res/img/card_avatar_box/avatar_box_2002.astc");
        EXPECT_EQ(at(frame, "").position, engine::Vec2(65, h / 2 + labelHeight - 5));
        EXPECT_EQ(has(*cell, "lab_count_down"), timed);
        if (timed) {
            EXPECT_EQ(at(*cell, "lab_count_down").text, "?");
            EXPECT_EQ(at(*cell, "lab_count_down").position, engine::Vec2(65, 30));
        }
    }
    // For an unknown frame the placeholder itself is returned, not a cell around it.
    EXPECT_EQ(at(*uieasy::createKuangItem(Value(77)), "").picture, ui::TEXTURE_UNKNOWN_PATH);
}

class HeroHead : public KitWidgets {
protected:
    // The quality, star and level vary by test; the starStep is always there, so plus marks depend
    // on the quality alone.
    static Value hero(int64_t quality, int64_t star, int64_t level) {
        return makeMap({{"cardId", 1},
                        {"quality", quality},
                        {"star", star},
                        {"level", level},
                        {"starStep", 1},
                        {"skin", 0}});
    }
    // Gives the pictures of the plus marks in child order. A head without the node gives an empty
    // list, the same as a node without marks.
    static std::vector<std::string> marks(const engine::Node& head) {
        std::vector<std::string> out;
        if (engine::Node* node = head.getChildByName("node_star_step"))
            for (const Ref<engine::Node>& m : node->getChildren())
                out.push_back(*m->inspectPicture());
        return out;
    }
    // A head without a star row counts as 0 stars.
    static size_t stars(const engine::Node& head) {
        engine::Node* node = head.getChildByName("node_star");
        return node ? node->getChildrenCount() : 0;
    }
};

// Content check: every hero and skin of the sample has its avatar and battle portrait.
TEST_F(HeroHead, EverySampleHeroAndSkinHasItsPictures) {
    // Counts the rows visited, because a loop over an empty table would pass without checking a
    // thing.
    size_t heroes = 0;
    tsv::common("card").asTable().forEach([&](const Value& id, const Value& card) {
        ++heroes;
        uieasy::HeroHeadParams params;
        params.heroId = id;
        // The hero head takes its picture from cardAni, while the battle portrait further down
        // takes it from cardIcon, so each column needs its own check.
        EXPECT_EQ(at(*uieasy::createHeroHead(params), "img_icon").picture,
                  "card_avatar/" + card.getString("cardAni") + "_avatar.astc")
            << id.describe();
        // The player head looks for an item row of this id first and uses the hero's card only if
        // there is none.
        EXPECT_EQ(
            at(*createPlayerHead(makeMap({{"itemId", id}, {"frameId", 1}})), "img_icon").picture,
            tsv::commonRow("item", id).isTable()
                ? tsv::commonRow("item", id).getString("itemIcon") + ".astc"
                : "card_avatar/" + card.getString("cardIcon") + ".astc")
            << id.describe();
        EXPECT_TRUE(
            isImageExist("res/img/card_avatar_battle/" + card.getString("cardIcon") + ".astc"))
            << id.describe();
    });
    EXPECT_GT(heroes, 0u);
    tsv::common("card_skin").asTable().forEach([&](const Value&, const Value& skin) {
        // Rows with a skinId of 0 are left out; the other rows must have both pictures.
        if (skin.getInt("skinId") == 0) return;
        uieasy::HeroHeadParams params;
        params.heroId = skin.get("id");
        params.skinId = skin.get("skinId");
        EXPECT_EQ(at(*uieasy::createHeroHead(params), "img_icon").picture,
                  "card_avatar/" + skin.getString("aniName") + "_avatar.astc");
        // A skin's battle portrait ends in _avatar, which a card's does not, since here the file
        // name is built from aniName.
        EXPECT_TRUE(isImageExist("res/img/card_avatar_battle/" + skin.getString("aniName") +
                                 "_avatar.astc"));
    });
}

TEST_F(HeroHead, TheQualityPicksTheFrameBackgroundAndPlusMarks) {
    // Quality 3 gives frame 2 with one mark and quality 6 gives frame 3 with two. Nil, 0 and 99
    // all fall back to frame 1 without marks.
    const struct {
        Value quality;
        bool plusMarks;
        const char* frame;
        const char* background;
        std::vector<std::string> marks;
    } cases[] = {
        {Value(0), true, "common_icon/equip_frame_1.astc", "common_icon/equip_frame_db_1.astc", {}},
        {Value(), true, "common_icon/equip_frame_1.astc", "common_icon/equip_frame_db_1.astc", {}},
        {Value(3),
         true,
         "common_icon/equip_frame_2.astc",
         "common_icon/equip_frame_db_2.astc",
         {"common_icon/card_pinzhi_1.astc"}},
        {Value(3),
         false,
         "common_icon/equip_frame_2.astc",
         "common_icon/equip_frame_db_2.astc",
         {}},
        {Value(6),
         true,
         "common_icon/equip_frame_3.astc",
         "common_icon/equip_frame_db_3.astc",
         {"common_icon/card_pinzhi_2.astc", "common_icon/card_pinzhi_2.astc"}},
        {Value(99),
         true,
         "common_icon/equip_frame_1.astc",
         "common_icon/equip_frame_db_1.astc",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality.describe() + (c.plusMarks ? " with marks" : ""));
        Value data = makeMap({{"quality", c.quality}});
        // The marks show when the record has a starStep at all; its value does not matter, as the
        // 0 further down still gives two marks.
        if (c.plusMarks) data.set("starStep", 1);
        Ref<engine::Widget> head = uieasy::createOtherHeroHead(Value(3), data);
        ASSERT_TRUE(head);
        EXPECT_EQ(at(*head, "img_frame").picture, c.frame);
        EXPECT_EQ(at(*head, "img_bg").picture, c.background);
        // Below zero, so the background is drawn behind the head's own content and the icon.
        EXPECT_EQ(at(*head, "img_bg").localZOrder, -1);
        EXPECT_EQ(at(*head, "img_icon").picture, "card_avatar/hero3_avatar.astc");
        EXPECT_EQ(at(*head, "").contentSize, engine::Size(112, 112));
        EXPECT_EQ(marks(*head), c.marks);
        // The record has no level, so no badge is made; the same goes for the combo picture.
        EXPECT_FALSE(has(*head, "img_level_bg"));
        EXPECT_FALSE(has(*head, "img_combo"));
    }
    // Two marks overlap by 10: the second stands its width minus 10 left of the first.
    Ref<engine::Widget> two =
        uieasy::createOtherHeroHead(Value(3), makeMap({{"quality", 6}, {"starStep", 0}}));
    engine::Node* node = two->getChildByName("node_star_step");
    ASSERT_TRUE(node);
    ASSERT_EQ(node->getChildrenCount(), 2u);
    // Marks start 17 in from the right edge and 20 below the top of the 112 box, at (95, 92), and
    // grow leftwards. The picture is 22 wide, so a step of 12 puts the second at x 83.
    EXPECT_EQ(node->getChildren()[0]->getPosition(), engine::Vec2(112 - 17, 112 - 20));
    EXPECT_EQ(node->getChildren()[1]->getPosition(), engine::Vec2(112 - 17 - 12, 112 - 20));
    EXPECT_FALSE(uieasy::createOtherHeroHead(Value(3), Value()));
    // Hero 8 has no card, so there is no avatar to build a head around.
    EXPECT_FALSE(uieasy::createOtherHeroHead(Value(8), makeMap({{"quality", 1}})));
}

TEST_F(HeroHead, StarsLevelAndComboSitAtTheirPlacesOnTheirTags) {
    uieasy::HeroHeadParams params;
    params.heroId = 1;
    params.quality = 4;
    params.star = 3;
    // Level 0 is a level and shows its badge; it must not be taken for a missing one.
    params.level = 0;
    params.combo = true;
    params.renderTag = 10;
    Ref<engine::Widget> head = uieasy::createHeroHead(params);
    ASSERT_TRUE(head);
    const engine::NodeState row = at(*head, "node_star");
    EXPECT_EQ(row.position, engine::Vec2(56, 20));
    ASSERT_EQ(row.childCount, 3u);
    // The stars overlap: the step is 10.5. The row is centred on its node, so three stars stand at
    // -10.5, 0 and 10.5.
    const double spacing = 20 - 9.5;
    for (int i = 0; i < 3; ++i) {
        const engine::NodeState star = at(*head, "node_star.spStar" + std::to_string(i + 1));
        EXPECT_EQ(star.picture, "common_icon/xingxing_xiao.astc");
        EXPECT_DOUBLE_EQ(star.position.x, (i - 1) * spacing);
        EXPECT_EQ(star.position.y, 0);
        EXPECT_EQ(star.drawTag, 13);
    }
    const engine::NodeState badge = at(*head, "img_level_bg");
    EXPECT_EQ(badge.picture, "common_icon/lv_ditu.astc");
    EXPECT_EQ(badge.anchor, engine::Vec2(0, 0.5));
    // A quarter of the box height plus 10 gives 38. The anchor on the left edge lets the badge
    // grow to the right when scaled.
    EXPECT_EQ(badge.position, engine::Vec2(8, 112.0 / 4 + 10));
    EXPECT_EQ(badge.scaleX, 1.2);
    EXPECT_EQ(at(*head, "img_level_bg.lab_level").text, "0");
    EXPECT_EQ(at(*head, "img_level_bg.lab_level").drawTag, 15);
    const engine::NodeState combo = at(*head, "img_combo");
    EXPECT_EQ(combo.picture, "combo/1.astc");
    EXPECT_EQ(combo.position, engine::Vec2(25, 112 - 25));
    // Offsets from the renderTag of 10: the background adds 1, the icon 2, the frame and the badge
    // 3, the combo 4. The list is used again for the head without a tag.
    const std::vector<std::pair<const char*, int>> tags = {{"img_bg", 11},
                                                           {"img_icon", 12},
                                                           {"img_frame", 13},
                                                           {"img_level_bg", 13},
                                                           {"img_combo", 14}};
    for (const auto& [path, tag] : tags)
        EXPECT_EQ(at(*head, path).drawTag, tag) << path;

    // With no renderTag the offsets are not applied either and each tag stays 0. A player head
    // differs here: it numbers its layers even when none is given.
    params.renderTag.reset();
    Ref<engine::Widget> untagged = uieasy::createHeroHead(params);
    for (const auto& [path, tag] : tags)
        EXPECT_EQ(at(*untagged, path).drawTag, 0) << path;
    EXPECT_EQ(at(*untagged, "node_star.spStar1").drawTag, 0);
}

TEST_F(HeroHead, OwnHeroesShowTheirOwnStateWhereTheOptionsAsk) {
    cards_.set(Value(1), hero(3, 4, 27));
    // Without options the head shows all it knows of the hero: stars, level, plus marks and combo.
    // Once options are given, only the parts they name appear.
    Ref<engine::Widget> full = uieasy::createOwnHeroHead(Value(1));
    ASSERT_TRUE(full);
    EXPECT_EQ(stars(*full), 4u);
    EXPECT_EQ(at(*full, "img_level_bg.lab_level").text, "27");
    EXPECT_EQ(marks(*full).size(), 1u);
    EXPECT_TRUE(has(*full, "img_combo"));

    // The star option only switches the row on: the hero's own count shows.
    Ref<engine::Widget> starred = uieasy::createOwnHeroHead(Value(1), makeMap({{"star", 2}}));
    // Four stars from the hero's record, not the 2 from the options.
    EXPECT_EQ(stars(*starred), 4u);
    EXPECT_FALSE(has(*starred, "img_level_bg"));
    EXPECT_TRUE(marks(*starred).empty());
    EXPECT_FALSE(has(*starred, "img_combo"));
    Ref<engine::Widget> levelled = uieasy::createOwnHeroHead(
        Value(1), makeMap({{"level", true}, {"renderTag", 5}, {"combo", true}}));
    EXPECT_EQ(stars(*levelled), 0u);
    EXPECT_EQ(at(*levelled, "img_level_bg.lab_level").text, "27");
    // The renderTag of 5 plus the combo's offset of 4.
    EXPECT_EQ(at(*levelled, "img_combo").drawTag, 9);

    // Hero 2 is not among the owned ones, so there is no state to show and no head.
    EXPECT_FALSE(uieasy::createOwnHeroHead(Value(2)));
    // A record given stands for the owned hero.
    EXPECT_EQ(stars(*uieasy::createOwnHeroHead(Value(2), Value(), hero(1, 2, 1))), 2u);
}

TEST_F(HeroHead, ServerDataShowsQualityStarsLevelAndMarksButNoCombo) {
    // Hero 1, star 5, step 1, quality 6, level 40.
    Ref<engine::Widget> head =
        uieasy::createHeroHeadByServerData(makeList({1, 5, 1, 6, 40, 0, makeList({1, 0, 0, 0})}));
    ASSERT_TRUE(head);
    // The list is read by position, with the star second, the step third, the quality fourth and
    // the level fifth.
    EXPECT_EQ(stars(*head), 5u);
    // Quality 6 gives two marks, as it does for a head built from a record.
    EXPECT_EQ(marks(*head).size(), 2u);
    EXPECT_EQ(at(*head, "img_level_bg.lab_level").text, "40");
    EXPECT_FALSE(has(*head, "img_combo"));
    EXPECT_FALSE(uieasy::createHeroHeadByServerData(Value()));
}

TEST_F(HeroHead, TheAvatarFollowsTheSkinAndFallsBack) {
    uieasy::HeroHeadParams params;
    params.heroId = 1;
    params.skinId = 8011;
    EXPECT_EQ(at(*uieasy::createHeroHead(params), "img_icon").picture,
              "card_avatar/hero1_skin1_avatar.astc");
    // This form takes the animation name itself and builds only the base, which is 100 by 100
    // against 112 for a finished head. The last argument is the renderTag: 4 plus the icon's 2
    // makes 6.
    Ref<engine::Widget> base = uieasy::createHeroHeadBase("hero1", Value(1), Value(8012), 4);
    ASSERT_TRUE(base);
    EXPECT_EQ(at(*base, "img_icon").picture, "card_avatar/hero1_skin2_avatar.astc");
    EXPECT_EQ(at(*base, "img_icon").drawTag, 6);
    EXPECT_EQ(at(*base, "").contentSize, engine::Size(100, 100));
    // A skin of another hero, or none: the card's own animation.
    EXPECT_EQ(at(*uieasy::createHeroHeadBase("hero1", Value(1), Value(8021)), "img_icon").picture,
              "card_avatar/hero1_avatar.astc");
    // Hero 2 keeps its card and loses only the picture, so a head still comes back with the
    // placeholder as icon.
    withoutArt({"card_avatar/hero2_avatar.astc"});
    params.heroId = 2;
    // The skin of hero 1 from above is cleared, so the avatar asked for is the card's own.
    params.skinId = Value();
    EXPECT_EQ(at(*uieasy::createHeroHead(params), "img_icon").picture, ui::UNKNOWN_COMMON_ICON);
}

TEST_F(HeroHead, ThePortraitShowsHeroesBossesAndSkins) {
    // The hero comes from heroId or from a packed number: 200300007 is hero 7 with frame 2003,
    // which also picks the badge. A skin id may stand in heroId. A null badge means that no level
    // badge is expected, and a portrait without a value means no portrait.
    const struct {
        const char* name;
        Value heroId;
        uieasy::HeroHeadShowOptions options;
        std::optional<std::string> portrait;
        const char* badge;
    } cases[] = {
        {"boss",
         Value(1901),
         {Value(), false, Value(30), 1, false},
         "res/img/card_avatar_battle/boss_dragon.astc",
         "img/card_avatar_box/avatar_box_lv_1.astc"},
        {"packed hero",
         Value(),
         {Value(2003 * 100000 + 7), true, Value(0), 1, false},
         "res/img/card_avatar_battle/hero7.astc",
         "img/card_avatar_box/avatar_box_lv_2003.astc"},
        {"skin", Value(8011), {}, "res/img/card_avatar_battle/hero1_skin1_avatar.astc", nullptr},
        {"hero item without a card", Value(8), {}, std::string(ui::UNKNOWN_COMMON_ICON), nullptr},
        {"no hero", Value(10001), {}, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<engine::Widget> show = uieasy::createHeroHeadShow(c.heroId, c.options);
        // A widget is expected even where no portrait can be found, so the portrait is compared
        // apart from it.
        ASSERT_TRUE(show);
        const engine::NodeState root = at(*show, "");
        EXPECT_EQ(root.contentSize, engine::Size(200, 220));
        EXPECT_TRUE(show->isTouchEnabled());
        EXPECT_EQ(at(*show, "img_bg").picture, "ui/Resources/3_lingsansucai_yq/ggzj_avata_di.astc");
        EXPECT_EQ(has(*show, "img_light"), c.options.light);
        if (c.options.light) {
            EXPECT_EQ(at(*show, "img_light").position, engine::Vec2(100, 120));
        }
        std::optional<std::string> portrait;
        // The portrait is the child without a name; the other parts are named. If none is found
        // the value stays empty, which is what the case without a hero expects.
        for (const Ref<engine::Node>& child : show->getChildren())
            if (child->getName().empty()) portrait = child->inspectPicture();
        EXPECT_EQ(portrait, c.portrait);
        ASSERT_EQ(has(*show, "sp_level_bg"), c.badge != nullptr);
        if (!c.badge) continue;
        EXPECT_EQ(at(*show, "sp_level_bg").picture, c.badge);
        // A quarter of the 220 high box plus 7 gives 62.
        EXPECT_EQ(at(*show, "sp_level_bg").position, engine::Vec2(20, 220.0 / 4 + 7));
        // Level 0 in the packed case still shows a badge reading "0".
        EXPECT_EQ(at(*show, "sp_level_bg.lab_level").text, c.options.level.describe());
    }
    // With neither a heroId nor a packed number there is nothing to look up, and no widget comes
    // back.
    EXPECT_FALSE(uieasy::createHeroHeadShow(Value(), {}));
}

TEST_F(HeroHead, AClippingNodeShowsTheIconInTheStencilsShape) {
    // The first picture gives the shape and the second is what shows inside it; the 0.5 scales the
    // icon only.
    Ref<engine::ClippingNode> clip = uieasy::createSimpleClippingNode(
        "juese_yq/card_tianfu_mengban.astc", "res/img/masteries/mastery_hp.astc", 0.5);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->getName(), "clipping");
    EXPECT_DOUBLE_EQ(clip->getAlphaThreshold(), 0.1);
    EXPECT_TRUE(clip->isCascadeOpacityEnabled());
    ASSERT_TRUE(clip->getStencil());
    // The stencil is held apart from the children, so it is read through getStencil and not by
    // path like the icon.
    EXPECT_EQ(clip->getStencil()->inspectPicture(), "juese_yq/card_tianfu_mengban.astc");
    EXPECT_EQ(at(*clip, "img_icon").picture, "res/img/masteries/mastery_hp.astc");
    EXPECT_EQ(at(*clip, "img_icon").scaleX, 0.5);
    // A missing icon shows the placeholder picture.
    EXPECT_EQ(at(*uieasy::createSimpleClippingNode("juese_yq/card_tianfu_mengban.astc",
                                                   "res/img/masteries/none.astc"),
                 "img_icon")
                  .picture,
              ui::TEXTURE_UNKNOWN_PATH);
    EXPECT_FALSE(uieasy::createSimpleClippingNode("", "res/img/masteries/mastery_hp.astc"));
}

}  // namespace
