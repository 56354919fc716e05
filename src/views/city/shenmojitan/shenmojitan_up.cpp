/*
 * Fills a popup with a god's board, its picture fragments up to the given level, and its skill.
 * Everything is done once in onCreate from the arguments, which playReveal in the altar view
 * supplies, so the popup reads no live god state. Bad arguments hide the layout and lead to a
 * deferred close.
 */
#include "views/city/shenmojitan/shenmojitan_up.h"

#include <string>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/image_view.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/common_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/member_args.h"
#include "utils/langtool.h"
#include "utils_ui/ui/richtext.h"
#include "views/city/shenmojitan/shenmojitan_view.h"

namespace {

const mvc::ViewRegistration<SMUpPanel> kRegistration{SMUpPanel::kViewName};

constexpr std::string_view kTag = "[altar]";
constexpr double kSkillIconScale = 0.96;
constexpr double kDescFont = 22;
constexpr int64_t kDescColour = 6;
// Upper bound of the fragment loop; a higher level still shows nine pieces.
constexpr int64_t kMaxFragments = 9;

}  // namespace

void SMUpPanel::bindNodes() {
    boardNode_ = bind("node_board");
    board_ = bind<engine::ImageView>("node_board.img_board");
    iconHolder_ = bind("img_skill_detail_bg.node_icon");
    labSkillName_ = bind<engine::Text>("img_skill_detail_bg.lab_skill_name");
    detailHolder_ = bind("img_skill_detail_bg.node_skill_detail");
}

void SMUpPanel::onCreate(Args args) {
    // Missing arguments become nil here and are caught by the type test below, before any of them
    // is used to draw.
    const Value godId = args.size() > 1 ? args[1] : Value();
    const Value level = args.size() > 2 ? args[2] : Value();
    const Value skillRow = args.size() > 3 ? args[3] : Value();
    const std::string key = args.size() > 4 && args[4].isString()
                                ? std::string(args[4].asString())
                                : altar::godLook(godId.toInt()).value_or(altar::GodLook{}).key;
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    if (!godId.isNumber() || !level.isNumber() || !skillRow.isTable()) {
        logf(LogLevel::Warn, kTag, "{}: no god, level or skill row, closed", kViewName);
        // Hides the unfilled layout for the time until the deferred close runs.
        showResourceNode(false);
        const WeakRef<ViewBase> weak = weakSelf();
        // Deferred so that the view is not closed from inside its own onCreate; the weak reference
        // covers a view already gone.
        engine::performWithDelay(
            *this,
            [weak] {
                if (Ref<ViewBase> self = weak.lock()) self->onClose();
            },
            0);
        return;
    }
    // The blurred backdrop is optional: without a node in args[0] the rest is still drawn.
    if (args.size() > 0)
        if (engine::Node* altarRoot = uieasy::margs::node(args[0]))
            uieasy::getBlurBg(this, altarRoot);
    board_->loadTexture(formatText(kBoardRes, godId.toInt()));
    for (int64_t k = 1; k <= kMaxFragments; ++k) {
        const std::string name = formatText("img_frag_%d", k);
        // Removal comes before the level test, so stale pieces above the level go too. At level 4,
        // pieces 1 to 4 are created and any old 5 to 9 are dropped.
        if (engine::Node* old = boardNode_->getChildByName(name)) old->removeFromParent();
        if (k > level.toInt()) continue;
        Ref<engine::ImageView> frag =
            engine::ImageView::create(formatText("jitan/touxiang_%s_%d.astc", key, k));
        frag->setName(name);
        frag->setPosition(board_->getPosition());
        boardNode_->addChild(frag);
    }
    iconHolder_->removeAllChildren();
    std::string path = skillRow.get("iconPath").toString();
    // Drops the leading "res/", so "res/icon/a.png" becomes "icon/a.png"; other paths pass
    // unchanged.
    if (path.starts_with("res/")) path = path.substr(4);
    if (Ref<engine::Node> icon =
            uieasy::createSimpleClippingNode(SMJTView::SkillMengBan, path, kSkillIconScale))
        iconHolder_->addChild(icon);
    labSkillName_->setString(langtool::getStr(skillRow.get("name")));
    detailHolder_->removeAllChildren();
    // With asPercent false the text carries upValue times the level: 2.5 at level 4 gives 10.
    Ref<engine::RichText> desc = richtext::createByStr(
        altar::skillDescText(skillRow, level.toInt(), kDescColour, false), kDescFont);
    desc->setName("rich_desc");
    desc->setAnchorPoint({0, 0.5});
    detailHolder_->addChild(desc);
}
