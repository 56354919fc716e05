/*
 * Opens the popup for a trick's result: it checks the record passed in, fills the contents while
 * they are hidden and lets the entrance animation reveal them. onCreate() sets the trick and star
 * before onOpened() and fillContents() run. The animation's two callbacks then show the contents
 * and mark the entrance as ended.
 */
#include "views/city/trick/trick_result_popup.h"

#include "engine/layer.h"
#include "mvc/close_soon.h"
#include "uieasy/ani_easy.h"
#include "uieasy/common_easy.h"
#include "utils/easy/config.h"

namespace {

constexpr double kEffectRise = 50;
constexpr double kEffectScaleY = 0.9;

}  // namespace

void TrickResultPopup::bindNodes() {
    panelMain_ = bind<engine::Node>("panel_main");
    nodeEffect_ = bind<engine::Node>("panel_main.node_effect");
    imgTitle_ = bind<engine::Node>("panel_main.img_title");
    labCloseTip_ = bind<engine::Node>("lab_close_tip");
    panelTrick_ = bind<engine::Node>("panel_main.panel_trick");
    nodeDesc_ = bind<engine::Node>("panel_main.node_desc");
}

void TrickResultPopup::onCreate(Args args) {
    if (!getChildByName(kSwallowLayerName))
        addSwallowTouchLayer(SwallowTap([this] {
            if (tapCloses()) onClose();
        }));
    if (!getChildByName("black_layer")) {
        Ref<engine::LayerColor> black = uieasy::addBlackLayer();
        black->setName("black_layer");
        black->setLocalZOrder(-2);
        addChild(black);
    }
    entranceEnded_ = false;
    closing_ = false;
    const Value record = args.size() > 1 ? args[1] : Value();
    state_ = uieasy::trickStateOf(record);
    // A record with a numeric level supplies the star itself; otherwise defaultStar() decides.
    star_ = record.isTable() && record.get("level").isNumber() ? state_.level : defaultStar();
    // Without a config row for this id and star the popup closes before any content is filled.
    const bool known =
        record.isTable() && alterConfigs && alterConfigs->trick.get(state_.id).get(star_).isTable();
    if (!known) {
        closeSoon();
        return;
    }
    onOpened(args);
    doEnterAni();
    uieasy::TrickIconOptions icon;
    icon.name = true;
    icon.star = uieasy::TrickStarOption{};
    uieasy::trickRefreshIcon(panelTrick_, {Value(state_.id), Value(star_), true}, icon);
    fillContents();
    // Hidden only after being filled, so the first callback just has to switch visibility.
    panelTrick_->setVisible(false);
    showContents(false);
    playEntrance();
}

void TrickResultPopup::playEntrance() {
    uieasy::PopupWinOptions options;
    options.scale = {1, kEffectScaleY};
    // The effect sits 50 above the panel's centre: a height of 600 gives 300 + 50 = 350.
    options.pos = {panelMain_->getContentSize().width / 2,
                   panelMain_->getContentSize().height / 2 + kEffectRise};
    // The callbacks run during the animation and may outlive the popup, so they hold a weak
    // reference; once it is gone the cast gives null and nothing happens.
    options.process1 = [weak = weakSelf()](engine::Node&) {
        Ref<ViewBase> self = weak.lock();
        if (auto* popup = dynamic_cast<TrickResultPopup*>(self.get())) {
            popup->panelTrick_->setVisible(true);
            popup->showContents(true);
        }
    };
    options.process2 = [weak = weakSelf()](engine::Node&) {
        Ref<ViewBase> self = weak.lock();
        if (auto* popup = dynamic_cast<TrickResultPopup*>(self.get())) popup->entranceEnded_ = true;
    };
    uieasy::playPopupWinCommonAni1(panelMain_, nodeEffect_, imgTitle_, labCloseTip_,
                                   std::move(options));
}

void TrickResultPopup::closeSoon() {
    closing_ = true;
    closeViewSoon(*this);
}
