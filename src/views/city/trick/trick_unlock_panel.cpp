/*
 * Supplies the unlock popup's own contents, an effect text and a list of part bonuses, which the
 * base class has filled and shown through its hooks.
 */
#include "views/city/trick/trick_unlock_panel.h"

#include "def/ui_def.h"
#include "mvc/view_registry.h"

namespace {

const mvc::ViewRegistration<TrickUnlockPanel> kRegistration{TrickUnlockPanel::kViewName};

constexpr double kDescFont = 20;

}  // namespace

void TrickUnlockPanel::bindNodes() {
    TrickResultPopup::bindNodes();
    panelBonus_ = bind<engine::Node>("panel_main.panel_bonus");
    bonusTemplate_ = bind<engine::Node>("panel_bonus_row");
}

void TrickUnlockPanel::fillContents() {
    bonusTemplate_->setVisible(false);
    nodeDesc_->removeAllChildren();
    uieasy::trickSetEffectDetail(nodeDesc_, {Value(state_.id), Value(star_), true},
                                 {kDescFont, ui::TEXT_COLOR[4]});
    uieasy::trickShowPartAddition(panelBonus_, bonusTemplate_, state_);
}

void TrickUnlockPanel::showContents(bool shown) {
    nodeDesc_->setVisible(shown);
    // Even when contents are to be shown, the bonus panel stays hidden for a trick that is locked
    // or has no parts.
    panelBonus_->setVisible(shown && state_.isActive && !state_.allPart.empty());
}
