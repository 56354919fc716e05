/*
 * Supplies the star-up popup's blurred background and effect text, and holds back taps outside for
 * a short time after opening.
 */
#include "views/city/trick/trick_up_panel.h"

#include <cmath>

#include "def/ui_def.h"
#include "mvc/view_registry.h"
#include "uieasy/common_easy.h"
#include "uieasy/member_args.h"
#include "utils/foo/time.h"

namespace {

const mvc::ViewRegistration<TrickUpPanel> kRegistration{TrickUpPanel::kViewName};

constexpr double kDescFont = 16;

double wholeSeconds() {
    return std::floor(timetool::getTime());
}

}  // namespace

void TrickUpPanel::onOpened(Args args) {
    openedAt_ = wholeSeconds();
    if (engine::Node* widgets = args.empty() ? nullptr : uieasy::margs::node(args[0]))
        uieasy::getBlurBg(this, widgets);
}

void TrickUpPanel::fillContents() {
    nodeDesc_->removeAllChildren();
    uieasy::trickSetEffectDetail(nodeDesc_, {Value(state_.id), Value(star_), true},
                                 {kDescFont, ui::TEXT_COLOR[4]});
}

void TrickUpPanel::showContents(bool shown) {
    nodeDesc_->setVisible(shown);
}

bool TrickUpPanel::tapCloses() const {
    // Both times are whole seconds, so the real wait can be shorter than 2 s: opened at 10.9 and
    // tapped at 12.0 gives 12 - 10 = 2, which closes.
    return entranceEnded_ || wholeSeconds() - openedAt_ >= kGuardSeconds;
}
