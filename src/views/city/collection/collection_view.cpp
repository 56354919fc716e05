/*
 * Shows a panel for each category that has pages, with its progress and two chests, and beside
 * them the collection level with its own chest. readState() copies the record and the reward state
 * into members, and the draw methods paint from those members alone, so it has to run before them.
 * drawPanel() also stores each chest's state, which a later tap uses to choose between nothing, a
 * preview and a claim. Claims play the opening animation first, then ask the server, then refresh
 * and repaint.
 */
#include "views/city/collection/collection_view.h"

#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/red_dot_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/uitool.h"
#include "views/city/collection/collection_rules.h"
#include "views/common/collection_service.h"

namespace {

const mvc::ViewRegistration<CollectionView> kRegistration{CollectionView::kViewName};

// The category number fills the gap, so category 2 loads tj_rk_2.astc.
constexpr std::string_view kPanelPicture = "res/ui/Resources/tujian_yq/tj_rk_%s.astc";
constexpr std::string_view kLevelRewardView = "city.collection.collection_level_reward";
constexpr double kHalfChestInset = 80, kFullChestInset = 160;

std::string_view categoryView(int64_t category) {
    switch (category) {
        case collection::kSkin:
            return "city.collection.collection_skin";
        case collection::kCard:
            return "city.collection.collection_event";
        // Categories without a case of their own share the common view, which learns from its
        // argument which one to show.
        default:
            return "city.collection.collection_common";
    }
}

}  // namespace

void CollectionView::bindNodes() {
    btnBack_ = bind<engine::Button>("btn_back");
    listType_ = bind<engine::ListView>("list_type");
    templateType_ = bind<engine::Widget>("template_type");
    templateBox_ = bind<engine::Widget>("template_box");
    panelLevel_ = bind<engine::Widget>("panel_level");
    labLevel_ = bind<engine::Text>("panel_level.lab_level");
    barLevel_ = bind<engine::LoadingBar>("panel_level.img_bar_bg.bar_level");
    panelChest_ = bind<engine::Widget>("panel_level.panel_chest");
    nodeChest_ = bind("panel_level.panel_chest.node_chest");
}

void CollectionView::onCreate(Args) {
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(
        *btnBack_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound(ui::SOUND_NAME["back"]));
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->aniEnter({});
    templateType_->setVisible(false);
    templateBox_->setVisible(false);
    // Panels are built before the first draw and before the enter animation, as both work through
    // panels_.
    makePanels();
    uitool::addUITouchEventListenerEnded(panelLevel_, [this](engine::Widget&) {
        stackFromControl("panel_level", kLevelRewardView);
    });
    nodeChest_->removeAllChildren();
    // levelAnim_ points to a child of nodeChest_, so it is reset together with the children. If
    // the animation cannot be created it stays null, and the chest still works through nodeChest_.
    levelAnim_ = nullptr;
    if (Ref<engine::SkeletonAnimation> anim = engine::SkeletonAnimation::createWithFile(
            formatText(ui::SPINE_COMMON_PATH, "chest", "chest3"))) {
        anim->setName("ani_chest");
        anim->setAnimation(0, "baoxiang_1", true);
        nodeChest_->addChild(anim);
        levelAnim_ = anim.get();
    }
    // The listener is set once; whether the chest reacts is decided by the touch flag that
    // drawLevel() switches.
    widgetex::onClick(*panelChest_, [this](const widgetex::ClickPayload&) { onLevelChestTap(); });
    readState();
    drawPanels();
    drawLevel();
    if (onFirstInitFlag()) {
        std::vector<engine::Node*> nodes;
        for (const Panel& p : panels_)
            nodes.push_back(p.widget);
        // The nodes are passed in list order, and only when onFirstInitFlag() answers true.
        uieasy::stripViewEnterAni(nodes);
    }
    // A closing view may have changed progress or rewards, so the state is read again before both
    // areas are painted.
    regMsg("MsgViewClose", [this](std::string_view, Args) {
        readState();
        drawLevel();
        drawPanels();
    });
}

void CollectionView::makePanels() {
    listType_->removeAllItems();
    panels_.clear();
    for (int64_t category = 1; category <= collection::kCategoryCount; ++category) {
        // A category without page rows gets no panel, so a position in panels_ is not the category
        // less one. onChestTap() searches by category for this reason.
        if (collection::pageRows(category).empty()) continue;
        Ref<engine::Widget> w = refCast<engine::Widget>(templateType_->clone());
        w->setName("panel_type_" + std::to_string(category));
        w->setVisible(true);
        listType_->pushBackCustomItem(w);
        Panel p;
        p.category = category;
        p.functionId = collection::functionIdOf(category);
        p.widget = w.get();
        p.bar = dynamic_cast<engine::LoadingBar*>(
            w->getChildByName("img_bar_bg")->getChildByName("bar_progress"));
        engine::Node* holder = w->getChildByName("node_box");
        const double width = w->getChildByName("img_bar_bg")->getContentSize().width;
        // With a bar 600 wide the half chest stands at 220 and the full chest at 440; both move
        // with the width of the bar in the layout.
        p.chests[0] = makeChest(holder, "chest1", width / 2 - kHalfChestInset);
        p.chests[1] = makeChest(holder, "chest2", width - kFullChestInset);
        for (size_t i = 0; i < p.chests.size(); ++i) {
            p.chests[i].line = static_cast<int64_t>(i) + 1;
            const int64_t line = p.chests[i].line;
            widgetex::onClick(*p.chests[i].node,
                              [this, category, line](const widgetex::ClickPayload&) {
                                  onChestTap(category, line);
                              });
        }
        panels_.push_back(p);
    }
    for (const Panel& p : panels_) {
        // The listener holds its own copy of the panel, whose chest states do not follow later
        // draws. That suits onPanelTap(), which reads just the widget, function id and category;
        // chest taps look up the live panel instead.
        const Panel copy = p;
        uitool::addUITouchEventListenerEnded(
            p.widget, [this, copy](engine::Widget&) { onPanelTap(copy); }, kPanelPressScale);
    }
}

// The name serves twice, for the node's name and for the animation file. The returned pointers do
// not own anything: the box lives under holder and the animation under the box. Without an
// animation chest.anim stays null and the box itself still takes taps.
CollectionView::Chest CollectionView::makeChest(engine::Node* holder, std::string_view name,
                                                double x) {
    Chest chest;
    Ref<engine::Widget> box = refCast<engine::Widget>(templateBox_->clone());
    box->setName(std::string("box_") + std::string(name));
    box->setVisible(true);
    box->setPosition({x, 0});
    holder->addChild(box);
    chest.node = box.get();
    chest.label = dynamic_cast<engine::Text*>(box->getChildByName("lab_num"));
    if (Ref<engine::SkeletonAnimation> anim = engine::SkeletonAnimation::createWithFile(
            formatText(ui::SPINE_COMMON_PATH, "chest", name))) {
        anim->setName("ani_chest");
        anim->setScale(kChestScale);
        anim->setAnimation(0, "baoxiang_1", true);
        box->getChildByName("node_ani")->addChild(anim);
        chest.anim = anim.get();
    }
    return chest;
}

// Both members are taken together, so that counts and reward states belong to the same moment.
void CollectionView::readState() {
    record_ = collection::record();
    state_ = collection::getTJData();
}

void CollectionView::drawPanels() {
    for (Panel& p : panels_)
        drawPanel(p);
}

void CollectionView::playLooped(engine::SkeletonAnimation* anim, int64_t state) {
    // States other than these two start nothing, so a chest not yet reached goes on with the loop
    // it had, at first the one from makeChest().
    if (!anim) return;
    if (state == collection::kReceived) anim->setAnimation(0, "baoxiang_4", true);
    if (state == collection::kCanReceive) anim->setAnimation(0, "baoxiang_2", true);
}

void CollectionView::drawPanel(Panel& p) {
    const collection_rules::Progress progress =
        collection_rules::categoryProgress(record_, p.category);
    if (auto* pic = dynamic_cast<engine::ImageView*>(p.widget->getChildByName("img_pic")))
        pic->loadTexture(formatText(kPanelPicture, p.category));
    p.bar->setPercent(collection_rules::percent(progress.count, progress.total));
    const Value lines = state_.get("TJRewards").get(p.category).get("total");
    for (Chest& chest : p.chests) {
        // A line without a numeric state is stored as -1, which playLooped() ignores and
        // onChestTap() treats as not reached.
        chest.state = lines.get(chest.line).isNumber() ? lines.getInt(chest.line) : -1;
        playLooped(chest.anim, chest.state);
        if (chest.label)
            chest.label->setString(formatText(
                "%s/%s", progress.count,
                chest.line == collection::kLineHalf ? progress.total / 2 : progress.total));
    }
    uieasy::addRedDot(p.widget, std::nullopt, collection::categoryHasCanActive(state_, p.category));
}

void CollectionView::onPanelTap(const Panel& panel) {
    // A function that is not open ends the tap here; ShowTip::Yes asks the check to tell the
    // player.
    if (!uieasy::functionOn(Value(panel.functionId), uieasy::ShowTip::Yes).open) return;
    stackFromControl(panel.widget->getName(), categoryView(panel.category),
                     {Value(panel.category)});
}

void CollectionView::onChestTap(int64_t category, int64_t line) {
    Panel* panel = nullptr;
    for (Panel& p : panels_)
        if (p.category == category) panel = &p;
    if (!panel) return;
    // line has to be 1 or 2, because the index is not checked; makePanels() passes no other
    // values.
    Chest& chest = panel->chests[static_cast<size_t>(line - 1)];
    const int64_t state = chest.state < 0 ? collection::kUnReach : chest.state;
    if (state == collection::kReceived) return;
    if (state != collection::kCanReceive) {
        const Value preview = collection_rules::chestPreview(category, line);
        // A chest without a configured reward has no preview, and the tap ends silently.
        if (!preview.isTable()) return;
        uieasy::delayAni(this, 0, [preview](engine::Node&) {
            uieasy::showAwards(preview, Value(false), Value(""));
        });
        return;
    }
    // The callback runs when the animation calls it, and the view may be closed by then. The weak
    // reference is tested before any member is touched, since the captured this does not keep the
    // view alive.
    WeakRef<ViewBase> self = weakSelf();
    // Without a skeleton the opening effect is given the box node, so the claim does not depend on
    // the animation file.
    uieasy::openBoxAni(chest.anim ? static_cast<engine::Node*>(chest.anim) : chest.node,
                       [this, self, category, line] {
                           if (!self || !gGameNet) return;
                           gGameNet->doServerLogic(
                               "atlas/getTypeLineReward",
                               [this, category](const Value& reply) {
                                   const Value reward = reply.get("data").get("reward");
                                   if (reward.isTable()) uieasy::showAwards(reward);
                                   // The category's data is refreshed before the members are
                                   // replaced, because drawPanels() paints from the members alone.
                                   collection::refeshTJOne(category);
                                   record_ = collection::record();
                                   state_ = collection::redDot();
                                   drawPanels();
                               },
                               {Value(category), Value(line)}, ReplyOwner(this));
                       });
}

// The touch flag of the panel is the only record of whether the level chest can be claimed;
// drawLevel() sets it.
bool CollectionView::levelChestTakesTaps() const {
    return panelChest_->isTouchEnabled();
}

void CollectionView::drawLevel() {
    const int64_t level = collection::numberOr0(record_.get("level"));
    const Value levels = tsv::common("tujian_level");
    // The number of rows is the highest level. If the table is missing it is 0, and the branch
    // below then switches the chest off.
    const int64_t max = levels.isTable() ? static_cast<int64_t>(levels.asTable().length()) : 0;
    labLevel_->setString(langtool::formatStr("tujian_level", formatText(" %s/%s", level, max)));
    // At the highest level there is no further reward to claim, so the chest stops taking taps.
    if (level >= max) {
        panelChest_->setTouchEnabled(false);
        return;
    }
    const bool ready = state_.getInt("TJLvRewardState") == collection::kCanReceive;
    // The flag is written on each pass below the highest level, so a claim that leaves no further
    // reward ready also closes the chest to taps.
    panelChest_->setTouchEnabled(ready);
    if (ready && levelAnim_) levelAnim_->setAnimation(0, "baoxiang_2", true);
    const Value need = levels.get(level).get("exp");
    // A missing or zero requirement becomes 1 to avoid a division by zero. With 30 exp and a need
    // of 120 the bar stands at 25.
    const double e = need.isNumber() && need.toNumber() != 0 ? need.toNumber() : 1;
    barLevel_->setPercent(static_cast<double>(collection::numberOr0(record_.get("exp"))) / e * 100);
}

void CollectionView::onLevelChestTap() {
    // The flag is tested here too, so a direct call keeps to the same rule as a tap.
    if (!levelChestTakesTaps()) return;
    WeakRef<ViewBase> self = weakSelf();
    uieasy::openBoxAni(
        levelAnim_ ? static_cast<engine::Node*>(levelAnim_) : nodeChest_, [this, self] {
            // As with the category chests, the view may have closed during the animation, so self
            // is tested before the request is sent.
            if (!self || !gGameNet) return;
            gGameNet->doServerLogic(
                "atlas/levelUp",
                [this](const Value& reply) {
                    const Value reward = reply.get("data").get("reward");
                    if (reward.isTable())
                        uieasy::delayAni(this, 0,
                                         [reward](engine::Node&) { uieasy::showAwards(reward); });
                    // The state has to be read before drawLevel(), which takes the new level, the
                    // exp and the chest's readiness from the members.
                    readState();
                    drawLevel();
                },
                {}, ReplyOwner(this));
        });
}
