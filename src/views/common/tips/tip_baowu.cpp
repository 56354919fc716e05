/*
 * Fills the treasure tip from two config rows of the same id, the item row for name, description
 * and quality and the treasure row for grade and suit. onCreate stores the id, puts up the touch
 * layer and the dark background, and then hands the rows to showPicture and showSuit. Both work on
 * nodes found by bindNodes, and showPicture also reads the stored id, so the id must be set before
 * it runs.
 */
#include "views/common/tips/tip_baowu.h"

#include <string>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/resource_manifest.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/tips_easy.h"
#include "uieasy/treasure_easy.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/common/tips/tips_node.h"

namespace {

const mvc::ViewRegistration<TipBWPanel> kRegistration{"common.tips.tip_baowu"};

constexpr int kDarkType = 0;
constexpr std::string_view kPicture = "res/spine/baowu/%s/%s.astc";
constexpr std::string_view kSkeleton = "res/spine/baowu/%s/%s.skel";
constexpr double kSuitLineGap = 15;
constexpr int kSuitColour = 2;
constexpr double kSuitFontSize = 24;

// The result can be null, so the callers test it before they add it to a node.
Ref<engine::SkeletonAnimation> loopingSpine(std::string_view path, std::string anim) {
    uieasy::SpineParams params;
    params.anim = std::move(anim);
    params.loop = true;
    return uieasy::createCommonSpine(path, params);
}

}  // namespace

// The later methods use these pointers without a test, so binding has to come before onCreate.
void TipBWPanel::bindNodes() {
    labName_ = bind<engine::Text>("panel_content.lab_name");
    imgQualification_ = bind<engine::ImageView>("panel_content.img_qualification");
    labDesc_ = bind<engine::Text>("panel_content.lab_desc");
    nodeBottom_ = bind("panel_content.node_bottom");
    nodeSpine_ = bind("panel_content.node_spine");
    nodeIcon_ = bind("panel_content.node_icon");
    nodeSuitAddition_ = bind("panel_content.node_suit_addition");
    labSkill_ = bind<engine::Text>("panel_content.lab_skill");
    noSkill_ = bind("panel_content.sm_treasure_has_not_skill");
}

void TipBWPanel::onCreate(Args args) {
    bwId_ = args.empty() ? Value() : args[0];
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkType);
    const Value item = bwId_.isNil() ? Value() : tsv::commonRow("item", bwId_);
    const Value treasure = bwId_.isNil() ? Value() : tsv::commonRow("treasure", bwId_);
    // Both rows are needed. With either one missing nothing is filled in, but the enter animation
    // below still runs.
    if (item.isTable() && treasure.isTable()) {
        const Value grade = treasure.get("qualification");
        labName_->setString(langtool::getStr(item.get("itemName")));
        // A grade without an entry in the colour table leaves the name in the colour of the
        // layout.
        if (auto c = ui::QUALIFICATION_COLOR.find(grade.toInt(0)))
            labName_->setTextColor(TipsNode::colour4(*c));
        // The load reports whether there is a picture for the grade, and the image is hidden when
        // there is none.
        imgQualification_->setVisible(uieasy::loadQualificationImage(imgQualification_, grade));
        labDesc_->setString(langtool::getStr(item.get("itemDesc")));
        showPicture(item);
        showSuit(treasure);
    }
    doEnterAni();
}

void TipBWPanel::showPicture(const Value& item) {
    nodeBottom_->removeAllChildren();
    if (Ref<engine::SkeletonAnimation> circle =
            loopingSpine(uieasy::commonSpinePath("circle_card_activity"), "animation"))
        nodeBottom_->addChild(circle);
    nodeSpine_->removeAllChildren();
    const std::string name = "baowu_" + numberToText(bwId_);
    Ref<engine::Node> picture;
    // The still picture stands for the whole animation: when the manifest lists it, the skeleton
    // of the same name is played, otherwise the item icon is made. The icon's moves of +20, -40
    // and +20 add up to zero, so it does not drift from its place over many cycles.
    if (engine::ResourceManifest::instance().hasPicture(formatText(kPicture, name, name))) {
        picture = loopingSpine(formatText(kSkeleton, name, name), "animation");
    } else if ((picture = uieasy::createItem(bwId_, Value(0)))) {
        // The icon floats for as long as the screen lives: its action ends with the node.
        picture->runAction(engine::actions::repeatForever(engine::actions::sequence(
            {engine::actions::moveBy(1, {0, kFloat}), engine::actions::moveBy(2, {0, -2 * kFloat}),
             engine::actions::moveBy(1, {0, kFloat})})));
    }
    if (!picture) return;
    picture->setName("node_picture");
    nodeSpine_->addChild(picture);
    // The quality is part of the animation name, and one that is not a number counts as 0.
    const std::string glow = "gaojizhuanguang" + numberToText(item.get("itemQuality").toNumber(0));
    if (Ref<engine::SkeletonAnimation> light =
            loopingSpine(uieasy::commonSpinePath("item_pinzhi"), glow)) {
        // Both are children of the same node, so the negative order draws the glow behind the
        // picture although it is added later.
        light->setLocalZOrder(-1);
        light->setPosition(picture->getPosition());
        nodeSpine_->addChild(light);
    }
}

void TipBWPanel::showSuit(const Value& treasure) {
    // The suit is entry 0 under the suit id. Without the config tables the value stays nil and the
    // method returns, leaving the suit part as the layout has it.
    const Value suit =
        alterConfigs ? alterConfigs->treasure_suit.get(treasure.get("suitId")).get(0) : Value();
    if (!suit.isTable()) return;
    nodeIcon_->removeAllChildren();
    double x = 0;
    if (const ::Table* members = suit.get("allSuitId").tablePtr()) {
        members->forEachIndex([&](int64_t, const Value& id) {
            Ref<engine::Node> icon = uieasy::createItem(id, Value(0));
            // A member without an icon is skipped before x moves, so it leaves no hole in the row.
            if (!icon) return;
            icon->setScale(kSuitIconScale);
            // With the anchor at the left middle, x is the left edge of the icon.
            icon->setAnchorPoint({0, 0.5});
            icon->setPosition(x, 0);
            icon->setName("suit_" + numberToText(id));
            // The box is measured after scaling: an icon 100 wide takes 70, so the next ones start
            // at 79 and 158.
            x += icon->getBoundingBox().size.width + kSuitIconGap;
            // The id is captured by value because the handler runs long after this loop's
            // reference has ended.
            nodetool::nodeOnClick(*icon, [id](engine::Node& tapped, engine::Touch&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                                     makeMap({{"itemId", id}, {"count", 0}}), &tapped);
            });
            nodeIcon_->addChild(icon);
        });
    }
    uieasy::SuitAdditionOptions options;
    options.gapY = kSuitLineGap;
    options.defColor = ui::TEXT_COLOR[kSuitColour];
    options.fontSize = kSuitFontSize;
    uieasy::treasureSetSuitAddition(nodeSuitAddition_, suit, options);
    // The call above creates the bonus labels, so this has to follow it. The text of "lab_add_2"
    // moves to the skill label and its source is hidden, or it would show twice. The cast gives
    // null when the child is missing or is not a text, and the skill label then keeps what it had.
    if (auto* four = dynamic_cast<engine::Text*>(nodeSuitAddition_->getChildByName("lab_add_2"))) {
        four->setVisible(false);
        labSkill_->setString(four->getString());
    }
    noSkill_->setVisible(false);
}
