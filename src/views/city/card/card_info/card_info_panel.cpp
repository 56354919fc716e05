#include "views/city/card/card_info/card_info_panel.h"

#include <fmt/format.h>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "models/plain_models.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/sound_easy.h"
#include "uieasy/star_easy.h"
#include "utils/easy/config.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/card/card_info/right_panel.h"

namespace {

const mvc::ViewRegistration<CardInfoPanel> kRegistration{CardInfoPanel::kViewName};

constexpr std::string_view kTag = "[CardInfoPanel]";
constexpr std::string_view kCpLabel = "lab_cp";
constexpr double kCpFontSize = 80;
// BATTLE_FNT_PATH with "zhandoushuzhi2", under res/ as the kit reads it.
constexpr std::string_view kCpFont = "res/font/zhandoushuzhi2.fnt";
constexpr double kComboGap = 2;
constexpr double kTalentGap = 10;

Ref<Card> heroCard(int64_t heroId) {
    if (!gGameModel || gGameModel->isCleaned()) return {};
    return gGameModel->cards().getCard(Value(heroId));
}

CardRightPanel* asRightPanel(engine::Node* node) {
    return dynamic_cast<CardRightPanel*>(node);
}

// Stacks the nodes downward (or rightward) from the parent's origin, gap apart.
template <class Nodes>
void stackNodes(engine::Node& parent, const Nodes& nodes, bool row, double gap) {
    double at = 0;
    for (const auto& n : nodes) {
        if (!n->getParent()) parent.addChild(n);
        const engine::Size s = n->getContentSize();
        n->setPosition(row ? engine::Vec2{at + s.width / 2, 0}
                           : engine::Vec2{0, -at - s.height / 2});
        at += (row ? s.width : s.height) + gap;
    }
}

}  // namespace

// --- Creation -----------------------------------------------------------------------------------

void CardInfoPanel::bindNodes() {
    blockStd_ = bind<engine::Widget>("node_hero.node_info");
    nameStd_ = bind<engine::Widget>("node_hero.node_info.lab_name");
    qualityStd_ = bind<engine::Widget>("node_hero.node_info.img_zizhi");
    comboStd_ = bind<engine::Widget>("node_hero.node_info.node_combo");
    starsStd_ = bind<engine::Widget>("node_hero.node_info.node_star");
    blockAlt_ = bind<engine::Widget>("node_hero.node_info_2");
    nameAlt_ = bind<engine::Widget>("node_hero.node_info_2.lab_name");
    qualityAlt_ = bind<engine::Widget>("node_hero.node_info_2.img_zizhi");
    comboAlt_ = bind<engine::Widget>("node_hero.node_info_2.node_combo");
    starsAlt_ = bind<engine::Widget>("node_hero.node_info_2.node_star");
    fight_ = bind<engine::Widget>("node_hero.node_fight");
    spineNode_ = bind<engine::Widget>("node_hero.node_spine");
    tapArea_ = bind<engine::Widget>("node_hero.panel_touch");
    talents_ = bind<engine::Widget>("node_hero.node_talent");
    tipNode_ = bind<engine::Widget>("node_tip");
    highlight_ = bind<engine::Widget>("panel_highlight");
    blocker_ = bind<engine::Widget>("panel_blocker");
    rightArea_ = bind<engine::Widget>("node_right_view");
    btnLeft_ = bind<engine::Button>("btn_left");
    btnRight_ = bind<engine::Button>("btn_right");
}

void CardInfoPanel::onCreate(Args args) {
    cardIdTB_.clear();
    if (!args.empty() && args[0].isTable())
        args[0].asTable().forEachIndex(
            [&](int64_t, const Value& id) { cardIdTB_.push_back(id.toInt()); });
    currIndex_ = args.size() > 1 ? args[1].toInt(1) : 1;
    widgetex::onClick(*btnLeft_, [this](const widgetex::ClickPayload&) { changeHeroPage(-1); });
    widgetex::onClick(*btnRight_, [this](const widgetex::ClickPayload&) { changeHeroPage(1); });
    highlight_->setVisible(false);
    highlight_->setLocalZOrder(kHighlightZ);
    blocker_->setVisible(false);
    blocker_->setTouchEnabled(true);
    blocker_->setSwallowTouches(true);
    if (developerAids())
        widgetex::onClick(*blocker_,
                          [](const widgetex::ClickPayload&) { uieasy::showTip("触摸拦截"); });
    if (!cpLabel_.lock()) {
        Ref<engine::Label> label = labeltool::newLabelBMF("0", kCpFontSize, kCpFont);
        if (!label) label = labeltool::newLabel("0", kCpFontSize);
        if (label) {
            label->setName(std::string(kCpLabel));
            label->setAnchorPoint({0, 0.5});
            label->setAdditionalKerning(-5);
            label->setLocalZOrder(10);
            fight_->addChild(label);
            cpLabel_ = WeakRef<engine::Node>(label.get());
        }
    }
    alternative_ = app::CHANNEL == "ulv" || app::CHANNEL == "ulvhw";
    blockStd_->setVisible(!alternative_);
    blockAlt_->setVisible(alternative_);
    registerHubMessages();
}

void CardInfoPanel::onCleanup() {
    if (currSpine_) currSpine_->removeFromParent();
    currSpine_.reset();
}

engine::Node* CardInfoPanel::cpLabel() const {
    Ref<engine::Node> label = cpLabel_.lock();
    return label.get();
}

void CardInfoPanel::registerHubMessages() {
    regMsg("card_info_switch_view", [this](std::string_view name, Args args) {
        if (args.empty() || !args[0].isString()) {
            logf(LogLevel::Warn, kTag, "{}: a view name expected", name);
            return;
        }
        createRightView(args[0].toString());
    });
    regMsg("card_info_cant_touch", [this](std::string_view, Args args) {
        showBlocker(!args.empty() && args[0].isBool() && args[0].asBool());
    });
    regMsg("card_info_highlight_hero", [this](std::string_view, Args args) {
        showHighlight(!args.empty() && args[0].isBool() && args[0].asBool());
    });
    regMsg("card_info_show_cp", [this](std::string_view name, Args args) {
        if (args.empty() || !args[0].isTable()) {
            logf(LogLevel::Warn, kTag, "{}: a record expected", name);
            return;
        }
        showCPChange(args[0]);
    });
    regMsg("card_info_level_up", [this](std::string_view name, Args args) {
        if (args.empty() || !args[0].isTable()) {
            logf(LogLevel::Warn, kTag, "{}: a record expected", name);
            return;
        }
        levelUpEventHandler(args[0]);
    });
    regMsg("card_skin_change_skin", [this](std::string_view name, Args args) {
        if (args.empty() || !args[0].isNumber()) {
            logf(LogLevel::Warn, kTag, "{}: a skin id expected", name);
            return;
        }
        resetSpine(args[0].toInt());
        resetCp();
    });
    regMsg("hide_card_info_1", [this](std::string_view, Args) { showResourceNode(false); });
    regMsg("show_card_info_1", [this](std::string_view, Args) { showResourceNode(true); });
    regMsg("MsgViewClose", [this](std::string_view, Args) {
        Ref<Card> card = heroCard(getCurrCardId());
        if (card && card->get(Value("cp")).toNumber() != currCp_) resetCp();
    });
}

// --- The redraw ---------------------------------------------------------------------------------

int64_t CardInfoPanel::getCurrCardId() const {
    if (currIndex_ < 1 || currIndex_ > static_cast<int64_t>(cardIdTB_.size())) return 0;
    return cardIdTB_[static_cast<size_t>(currIndex_ - 1)];
}

void CardInfoPanel::resetView() {
    const int64_t id = getCurrCardId();
    const Value row = tsv::commonRow("card", Value(id));
    if (!row.isTable() || !heroCard(id)) return;
    const Value attr = alterConfigs ? alterConfigs->card_attr.get(Value(id)).get(1) : Value();
    for (engine::Widget* q : {qualityStd_, qualityAlt_})
        uieasy::loadQualificationImage(dynamic_cast<engine::ImageView*>(q),
                                       attr.get("qualification"));
    for (engine::Widget* combo : {comboStd_, comboAlt_}) {
        combo->removeAllChildren();
        stackNodes(*combo, uieasy::createHeroComboNew(row.get("comboType")), combo == comboAlt_,
                   kComboGap);
    }
    resetHeroName();
    resetStars();
    resetCp();
    resetTalent();
    resetRightView();
    resetSpine();
}

void CardInfoPanel::resetHeroName() {
    const int64_t id = getCurrCardId();
    Ref<Card> card = heroCard(id);
    if (!card) return;
    const Value key = tsv::commonRow("card", Value(id)).get("cardName");
    uieasy::setColorByQuality(alternative_ ? nameAlt_ : nameStd_, key, card->get(Value("quality")));
}

void CardInfoPanel::resetStars() {
    Ref<Card> card = heroCard(getCurrCardId());
    engine::Widget* node = alternative_ ? starsAlt_ : starsStd_;
    node->removeAllChildren();
    if (!card) return;
    uieasy::StarRowParams params;
    params.node = node;
    params.star = card->get(Value("star")).toInt();
    params.scale = 1;
    uieasy::createHeroStars(params);
}

void CardInfoPanel::resetCp() {
    Ref<Card> card = heroCard(getCurrCardId());
    currCp_ = card ? card->get(Value("cp")).toNumber() : 0;
    if (engine::Node* label = cpLabel()) labeltool::setString(*label, numberToText(currCp_));
}

void CardInfoPanel::resetTalent() {
    talents_->removeAllChildren();
    const int64_t id = getCurrCardId();
    const auto icons = uieasy::createHeroTalent(Value(id), {});
    if (!icons) return;
    stackNodes(*talents_, *icons, false, kTalentGap);
}

void CardInfoPanel::resetSpine(std::optional<int64_t> skinId) {
    tapArea_->setTouchEnabled(false);
    tapArea_->stopAllActions();
    if (currSpine_) currSpine_->removeFromParent();
    currSpine_.reset();
    const int64_t id = getCurrCardId();
    Ref<Card> card = heroCard(id);
    if (!card) return;
    uieasy::SpineParams params;
    params.effect = true;
    params.name = "spine_hero";
    params.scale = kSpineScale;
    params.skinId = skinId ? *skinId : card->get(Value("skin")).toInt();
    currSpine_ = uieasy::createBigHeroSpine(Value(id), params);
    if (currSpine_) spineNode_->addChild(currSpine_);
    tapArea_->setTouchEnabled(true);
}

// --- The right area -----------------------------------------------------------------------------

ViewBase* CardInfoPanel::getCurView() const {
    const auto& children = rightArea_->getChildren();
    if (children.size() != 1) return nullptr;
    return dynamic_cast<ViewBase*>(children.front().get());
}

void CardInfoPanel::createRightView(std::string_view viewName) {
    if (viewName.empty()) return;
    showBlocker(false);
    showHighlight(false);
    const auto children = rightArea_->getChildren();
    if (children.size() > 1) {
        for (const Ref<engine::Node>& c : children)
            c->removeFromParent();
    } else if (children.size() == 1) {
        engine::Node* shown = children.front().get();
        CardRightPanel* panel = asRightPanel(shown);
        if (shown->getName() == viewName && panel && panel->canReset()) {
            panel->resetView(getCurrCardId(), true);
            return;
        }
        if (auto* view = dynamic_cast<ViewBase*>(shown))
            view->onClose();
        else
            shown->removeFromParent();
    }
    if (!gGameUI) return;
    Ref<ViewBase> view = gGameUI->createView(viewName, rightArea_);
    if (!view) return;
    if (CardRightPanel* panel = asRightPanel(view.get())) panel->setTipNode(tipNode_);
    view->init({Value(getCurrCardId())});
}

void CardInfoPanel::resetRightView() {
    ViewBase* view = getCurView();
    CardRightPanel* panel = asRightPanel(view);
    if (panel && panel->canReset()) {
        panel->resetView(getCurrCardId(), true);
    } else if (view) {
        // A panel that cannot show another hero is made anew for it.
        const std::string name = view->getName();
        view->onClose();
        createRightView(name);
    }
}

bool CardInfoPanel::changeHeroPage(int step) {
    if (highlight_->isVisible()) return false;
    const auto n = static_cast<int64_t>(cardIdTB_.size());
    if (n <= 1) return false;
    const int64_t next = (currIndex_ - 1 + step % n + n) % n + 1;
    if (next == currIndex_) return false;
    currIndex_ = next;
    resetView();
    return true;
}

// --- Effects ------------------------------------------------------------------------------------

void CardInfoPanel::showBlocker(bool on) {
    blocker_->setVisible(on);
}

void CardInfoPanel::showHighlight(bool on) {
    highlight_->setVisible(on);
}

void CardInfoPanel::showCPChange(const Value& record) {
    resetCp();
    if (!record.get("fromCp").isNumber()) return;
    Value options = record.deepCopy();
    const engine::Vec2 at = tapArea_->convertToWorldSpaceAR({0, 0});
    options.set("pos", makeList({at.x - 100, at.y - 50}));
    uieasy::showZDLChange(options);
}

void CardInfoPanel::levelUpEventHandler(const Value& record) {
    uieasy::playSound(ui::SOUND_NAME["hero_lvlup"]);
    WeakRef<ViewBase> self = weakSelf();
    const Value copy = record.deepCopy();
    engine::performWithDelay(
        *this,
        [self, copy] {
            if (Ref<ViewBase> v = self.lock()) static_cast<CardInfoPanel&>(*v).showCPChange(copy);
        },
        record.getNumber("num", 0));
}
