/*
 * Plays the result of a star-up as a chain of timed steps: the title's entrance, the background
 * with its effect, then the values and last the close hint. onCreate hides what the later steps
 * reveal, and showValues ends the chain by clearing opening_. Without an instance id or an entry
 * table the panel hides its content and closes.
 */
#include "views/city/baowu/baowu_star_up.h"

#include "app/game_ui.h"
#include "base/log.h"
#include "engine/actions.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/treasure_easy.h"
#include "views/common/awards_parts.h"

namespace {

const mvc::ViewRegistration<BWStarUpPanel> kRegistration{BWStarUpPanel::kViewName};

constexpr std::string_view kTag = "[Treasure]";
constexpr double kTitleStartScale = 5;
constexpr double kEffectDelay = 0.2;
constexpr double kValuesDelay = 0.1;
constexpr double kHintDelay = 0.1;
constexpr double kHintFade = 0.5;
constexpr double kStarScale = 1.5;

}  // namespace

void BWStarUpPanel::bindNodes() {
    bg_ = bind<engine::Node>("img_bg");
    title_ = bind<engine::Node>("img_title");
    closeHint_ = bind<engine::Node>("sm_tap_close");
    values_ = bind<engine::Widget>("panel_value");
    effectHolder_ = bind<engine::Node>("node_effect");
}

bool BWStarUpPanel::valuesShown() const {
    return values_->isVisible();
}

void BWStarUpPanel::onCreate(Args args) {
    instanceId_ = args.size() > 0 ? args[0] : Value();
    entry_ = args.size() > 1 ? args[1] : Value();
    if (instanceId_.isNil() || !entry_.isTable()) {
        logf(LogLevel::Warn, kTag, "{}: no treasure or entry, closed", kViewName);
        showResourceNode(false);
        const WeakRef<ViewBase> weak = weakSelf();
        // The delay of 0 lets onCreate return before the view is closed. opening_ is still false
        // on this path, so nobody waits for values that will not come.
        engine::performWithDelay(
            *this,
            [weak] {
                if (Ref<ViewBase> self = weak.lock()) self->onClose();
            },
            0);
        return;
    }
    opening_ = true;
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer();
    doEnterAni();
    bg_->setVisible(false);
    // The title's starting state, five times its size and transparent, has to be in place before
    // the entrance runs.
    title_->setScale(kTitleStartScale);
    title_->setOpacity(0);
    closeHint_->setVisible(false);
    values_->setVisible(false);
    awards::runTitleEntrance(*title_);
    const WeakRef<ViewBase> weak = weakSelf();
    // The background appears after 0.2 s, and the values 0.1 s after the effect calls back. Each
    // callback holds only a weak reference, so the chain simply ends if the panel has gone
    // meanwhile.
    engine::performWithDelay(
        *this,
        [weak] {
            auto* self = dynamic_cast<BWStarUpPanel*>(weak.get());
            if (!self) return;
            self->bg_->setVisible(true);
            awards::addItemGetEffect(*self->effectHolder_, {0, 0}, [weak] {
                auto* panel = dynamic_cast<BWStarUpPanel*>(weak.get());
                if (!panel) return;
                engine::performWithDelay(
                    *panel,
                    [weak] {
                        if (auto* p = dynamic_cast<BWStarUpPanel*>(weak.get())) p->showValues();
                    },
                    kValuesDelay);
            });
        },
        kEffectDelay);
}

void BWStarUpPanel::showValues() {
    uieasy::treasureSetStarUp(values_, instanceId_, entry_);
    for (const char* name : {"node_stars", "node_next_stars"})
        if (engine::Node* stars = values_->getChildByName(name)) stars->setScale(kStarScale);
    values_->setVisible(true);
    opening_ = false;
    // Made transparent before it is made visible, so the hint does not flash up ahead of its 0.1 s
    // wait and 0.5 s fade.
    closeHint_->setOpacity(0);
    closeHint_->setVisible(true);
    closeHint_->runAction(engine::actions::sequence(
        {engine::actions::delay(kHintDelay), engine::actions::fadeIn(kHintFade)}));
}
