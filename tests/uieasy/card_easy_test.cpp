/*
 * Checks the marks that describe a hero: role labels, combo badges, talents, quality letters and
 * the coloured name with its plus level. The functions look up rows of the sample tables by id,
 * and cards_ decides which heroes the player owns. That matters for talents, quality labels and
 * sort quality, where an owned and an unowned hero give different results. The widgets are
 * inspected through their pictures, positions and shaders.
 */
#include "uieasy/card_easy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "def/game_def.h"
#include "engine/label.h"
#include "engine/ui/image_view.h"
#include "kit_widgets.h"

namespace {

class HeroMarks : public KitWidgets {
protected:
    // A child without a picture adds an empty string and is not skipped, so the list has one entry
    // per child in order.
    static std::vector<std::string> pictures(const engine::Node& parent) {
        std::vector<std::string> out;
        for (const Ref<engine::Node>& c : parent.getChildren())
            out.push_back(c->inspectPicture().value_or(""));
        return out;
    }
    // The test framework builds a new fixture object for each test, so the parent starts out
    // empty.
    Ref<engine::Node> parent_ = engine::Node::create();
};

TEST_F(HeroMarks, PositionLabelsAndComboBadgesRunInARow) {
    // Hero 22's handbook names one role (4), hero 1's two.
    uieasy::createHeroPosSign(parent_.get(), Value(22));
    EXPECT_EQ(pictures(*parent_), (std::vector<std::string>{"combo/label_assistant.astc"}));
    parent_->removeAllChildren();
    uieasy::createHeroPosSign(parent_.get(), Value(1), 2);
    EXPECT_EQ(pictures(*parent_),
              (std::vector<std::string>{"combo/label_attack.astc", "combo/label_defence.astc"}));
    // The step is a label width of 60 plus a gap of 3, and the scale of 2 applies to both: the
    // second label stands at 126.
    EXPECT_EQ(parent_->getChildren()[1]->getPosition(), engine::Vec2((60 + 3) * 2, 0));
    parent_->removeAllChildren();
    uieasy::createHeroPosSign(parent_.get(), Value(999));
    EXPECT_EQ(parent_->getChildrenCount(), 0u);

    // Types whose badge is missing take no room.
    const double end = uieasy::createHeroCombo(parent_.get(), makeList({1, 99, 3}), 1, {}, {5, 7});
    EXPECT_EQ(pictures(*parent_), (std::vector<std::string>{"combo/1.astc", "combo/3.astc"}));
    EXPECT_EQ(parent_->getChildren()[1]->getPosition(), engine::Vec2(5 + 43, 7));
    EXPECT_EQ(end, 5 + 43 + 43);
    EXPECT_EQ(uieasy::createHeroCombo(parent_.get(), Value(), 1), 0);
    EXPECT_EQ(uieasy::createHeroCombo(nullptr, Value(2), 1), 0);

    EXPECT_TRUE(uieasy::createHeroComboNew(Value()).empty());
    // A single type counts as a list of one. With 2 as the second argument, three types give two
    // badges.
    EXPECT_EQ(uieasy::createHeroComboNew(Value(2)).size(), 1u);
    EXPECT_EQ(uieasy::createHeroComboNew(makeList({1, 2, 3}), 2).size(), 2u);
}

TEST_F(HeroMarks, TalentsAreGreyWhileTheOwnedHeroLacksTheirStar) {
    cards_.set(Value(3), makeMap({{"star", 5}}));
    auto talents = uieasy::createHeroTalent(Value(3), {});
    ASSERT_TRUE(talents);
    ASSERT_EQ(talents->size(), 4u);
    // At star 5 the needs of 2 and 5 are met and those of 6 and 7 are not. A need equal to the
    // hero's star counts as met.
    const std::vector<bool> grey = {false, false, true, true};  // need stars 2, 5, 6, 7
    for (size_t i = 0; i < talents->size(); ++i) {
        SCOPED_TRACE(i);
        const engine::ImageView& talent = *(*talents)[i];
        EXPECT_EQ(talent.getPictureName(), "juese_yq/card_tianfu.astc");
        // Each talent carries its own table row, 301 to 304 in display order.
        EXPECT_EQ(talent.getUserField("_userData"),
                  tsv::commonRow("card_masteries", Value(301 + static_cast<int64_t>(i))));
        const engine::NodeState icon = at(talent, "clipping.sp_icon");
        // Grey is drawn by a shader, so an empty shader name means the icon has its normal
        // colours.
        EXPECT_EQ(icon.shaderName.empty(), !grey[i]);
    }
    EXPECT_EQ(at(*(*talents)[0], "clipping.sp_icon").picture, "res/img/masteries/mastery_hp.astc");
    // Lit, or a hero the player lacks: no grey.
    for (auto [id, lit] : {std::pair{3, true}, {4, false}}) {
        auto icons = uieasy::createHeroTalent(Value(id), {1, lit});
        ASSERT_TRUE(icons);
        for (const auto& t : *icons)
            EXPECT_TRUE(at(*t, "clipping.sp_icon").shaderName.empty()) << id;
    }
    EXPECT_FALSE(uieasy::createHeroTalent(Value(), {}));
}

TEST_F(HeroMarks, QualificationLettersAndImages) {
    // Letters exist for the whole numbers 14 to 17. The neighbours 13 and 18, a missing value and
    // the fraction 14.5 give "?".
    const std::pair<Value, const char*> letters[] = {
        {Value(13), "?"},  {Value(14), "B"}, {Value(15), "A"}, {Value(16), "S"},
        {Value(17), "SS"}, {Value(18), "?"}, {Value(), "?"},   {Value(14.5), "?"}};
    for (const auto& [q, letter] : letters)
        EXPECT_EQ(uieasy::getQualificationAlphabet(q), letter) << q.describe();
    EXPECT_EQ(uieasy::getQualificationString(Value(16)), langtool::getUIStr("sm_zizhi") + "S");
    EXPECT_EQ(uieasy::getCardQualification(Value(1)), 14);
    EXPECT_EQ(uieasy::getCardQualification(Value(65)), 17);
    // Both an unknown hero and a missing id answer with -1, which lies outside the range that has
    // letters.
    EXPECT_EQ(uieasy::getCardQualification(Value(999)), -1);
    EXPECT_EQ(uieasy::getCardQualification(Value()), -1);

    Ref<engine::ImageView> image = engine::ImageView::create();
    EXPECT_TRUE(uieasy::loadQualificationImage(image.get(), Value(15)));
    EXPECT_EQ(image->getPictureName(), "text_yq/zz_15.astc");
    // A quality without a letter has no picture either, and the call reports this by returning
    // false.
    EXPECT_FALSE(uieasy::loadQualificationImage(image.get(), Value(13)));
    EXPECT_FALSE(uieasy::loadQualificationImage(nullptr, Value(15)));

    EXPECT_FALSE(uieasy::loadItemQualityImage(Value(2)));
    EXPECT_FALSE(uieasy::loadItemQualityImage(Value()));
    ASSERT_TRUE(uieasy::loadItemQualityImage(Value(3)));
    EXPECT_EQ(uieasy::loadItemQualityImage(Value(3))->getPictureName(),
              "common_icon/card_suipian_pz_3.astc");
}

TEST_F(HeroMarks, TheQualityColourAndPlusLevelOfALabel) {
    const struct {
        Value quality;
        int grade;
        const char* suffix;
    } cases[] = {{Value(5), 3, "+1"},
                 {Value(4), 3, ""},
                 {Value(0), 1, ""},
                 {Value(), 1, ""},
                 {Value(21), 6, "+5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality.describe());
        Ref<engine::Label> label = engine::Label::createWithTTF("", "x.ttf", 20);
        uieasy::setColorByQuality(label.get(), Value("hp"), c.quality);
        EXPECT_EQ(label->getString(), langtool::getStr("hp") + c.suffix);
        // The result of find is dereferenced unchecked, so each grade in the cases must exist in
        // the colour table.
        const ui::Color color = *ui::QUALITY_COLOR_2.find(c.grade);
        EXPECT_EQ(label->getTextColor(), engine::Color4B(color.r, color.g, color.b, 255));
    }
    // The owned hero's quality; a hero the player lacks leaves the label alone (logged).
    cards_.set(Value(1), makeMap({{"quality", 3}}));
    Ref<engine::Label> label = engine::Label::createWithTTF("old", "x.ttf", 20);
    uieasy::setQualityLab(Value(1), label.get(), Value("hp"));
    EXPECT_EQ(label->getString(), langtool::getStr("hp") + "+1");
    // This call asks for the "attack" text, so if it wrote anything the label would no longer read
    // as the "hp" text.
    uieasy::setQualityLab(Value(2), label.get(), Value("attack"));
    EXPECT_EQ(label->getString(), langtool::getStr("hp") + "+1");
}

TEST_F(HeroMarks, SortQualityOfHeroesAndItems) {
    // Hero 1 is owned at quality 6, which is grade 3 with plus 2. The cases that give no quality
    // take it from here.
    cards_.set(Value(1), makeMap({{"quality", 6}}));
    const Value no = Value(false);
    // With kind 3 the id is read as a hero's, otherwise as an item's. A quality passed in goes
    // before the owned hero's. False stands for a part that does not exist: item 10001 has a grade
    // but no plus level, and an unowned hero item without a given quality has neither.
    const struct {
        const char* name;
        Value id, quality, kind;
        Value grade, plus;
    } cases[] = {
        {"hero id with quality", Value(2), Value(4), Value(3), Value(3), Value(0)},
        {"hero id without a row", Value(999), Value(4), Value(3), no, no},
        {"hero item, given quality", Value(2), Value(3), Value(), Value(2), Value(1)},
        {"owned hero item", Value(1), Value(), Value(), Value(3), Value(2)},
        {"unowned hero item", Value(2), Value(), Value(), no, no},
        {"fragment of an owned hero", Value(101), Value(), Value(), Value(3), Value(2)},
        {"other item", Value(10001), Value(), Value(), Value(2), no},
        {"no row", Value(424242), Value(), Value(), no, no},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [grade, plus] = uieasy::getSortQuality(c.id, c.quality, c.kind);
        EXPECT_EQ(grade, c.grade);
        EXPECT_EQ(plus, c.plus);
    }
}

TEST_F(HeroMarks, BodyAreaSkillIconAndTheCardRecords) {
    EXPECT_EQ(uieasy::getCardBodyArea(Value(1)), engine::Size(80, 120));
    // A hero without a row still gets an area, 0 wide and 213 high.
    EXPECT_EQ(uieasy::getCardBodyArea(Value(999)), engine::Size(0, 213));
    withArt({"res/img/skill_icon/skill_a.astc"});
    // The requested name has capitals, the picture does not: the name is lowered before the
    // lookup.
    EXPECT_EQ(uieasy::createSkillItem("Skill_A")->getPictureName(),
              "res/img/skill_icon/skill_a.astc");
    EXPECT_EQ(uieasy::getCardResConfig().getString("Icon"), "res/img/card_bag/card_bag_%s_%s.astc");
    EXPECT_EQ(uieasy::getCardConfig().get("skillLvLimit").getInt(4), 40);
}

TEST(ComboAttributes, EachComboTypeNamesItsBonusAttribute) {
    // Types 1 to 11 have an attribute. 7.0 passes as a whole number, while 2.5 and the string "3"
    // do not.
    const struct {
        Value type;
        std::optional<std::string> name;
    } cases[] = {
        {Value(1), "combo1Add"},    {Value(11), "combo11Add"}, {Value(7.0), "combo7Add"},
        {Value(0), std::nullopt},   {Value(12), std::nullopt}, {Value(2.5), std::nullopt},
        {Value("3"), std::nullopt}, {Value(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.describe());
        EXPECT_EQ(uieasy::combo2ComboAdd(c.type), c.name);
        // The name is dereferenced just for the types that have one. It must also be a known hero
        // attribute, or the bonus would point at nothing.
        if (c.name) {
            EXPECT_TRUE(game::ATTR_TYPE.contains(*c.name)) << "an attribute of heroes";
        }
    }
}

}  // namespace
