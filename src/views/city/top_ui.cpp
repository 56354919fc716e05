#include "views/city/top_ui.h"

#include "base/number.h"
#include "engine/actions.h"
#include "models/game_model.h"
#include "mvc/view_registry.h"

namespace {

const mvc::ViewRegistration<TopUI> kRegistration{"city.topui"};

constexpr int kBarZOrder = 500;

}  // namespace

void TopUI::bindNodes() {
    panelTop_ = bind("panel_top");
    panelHome_ = panelTop_->getPosition();
    goldLabel_ = bind<engine::Text>("lab_gold");
}

void TopUI::onCreate(Args) {
    if (ViewBase* root = gGameUI ? gGameUI->getUIRoot() : nullptr) showOn(*root);
}

void TopUI::onEnter() {
    ViewBase::onEnter();
    // Leaving the scene (a screen it moves from, the stashed city) ends the bar's messages: it
    // listens again on every entry, and shows what changed while it was away.
    regMsg("currencyRefresh", [this](std::string_view, Args) { showGold(); });
    showGold();
}

void TopUI::showGold() {
    if (!goldLabel_ || !gGameModel) return;
    goldLabel_->setString(numberToText(gGameModel->player().get("gold").toNumber(0)));
}

void TopUI::showOn(ViewBase& screen, bool shown) {
    records_[screen.stackIndex] = {WeakRef<ViewBase>(&screen), shown};
    attachTo(screen, shown);
}

void TopUI::attachTo(ViewBase& screen, bool shown) {
    Ref<ViewBase> keep(this);
    if (getParent() != &screen) {
        removeFromParent(engine::Cleanup::No);
        screen.addChild(keep, kBarZOrder, std::string(kTopUINodeName));
    }
    setVisible(shown);
}

void TopUI::resetLastShow(SlideIn slide) {
    if (!gGameUI) return;
    const int top = gGameUI->getUIStackTopIdx();
    for (int level = top; level >= 0; --level) {
        auto it = records_.find(level);
        if (it == records_.end()) continue;
        ViewBase* screen = it->second.screen.get();
        ViewBase* open = level == 0 ? gGameUI->getUIRoot() : gGameUI->getStackViewByIdx(level);
        if (!screen || screen != open) continue;
        attachTo(*screen, it->second.shown);
        if (level == 0 && top == 0 && slide == SlideIn::Yes && it->second.shown && panelTop_) {
            panelTop_->stopAllActions();
            panelTop_->setPosition(panelHome_.x, panelHome_.y + kSlideDistance);
            panelTop_->runAction(engine::actions::moveTo(kSlideSeconds, panelHome_));
        }
        return;
    }
}
