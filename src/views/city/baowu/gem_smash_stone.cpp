/*
 * Moves through three stages: Idle until a tap, Playing while the break animation repeats, and
 * Reveal once played_ has reached the number of gems. The animation's own completion drives the
 * loop: playOnce starts a pass and the listener set in onCreate calls onPassDone, which starts the
 * next pass or reveals. The list received is kept unchanged in list_ to be handed on, while gems_
 * is the parsed form used for counting and for the icon.
 */
#include "views/city/baowu/gem_smash_stone.h"

#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "mvc/view_registry.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/sound_easy.h"
#include "views/city/suit_gem/gem_rules.h"

namespace {

const mvc::ViewRegistration<GemSmashStoneView> kRegistration{GemSmashStoneView::kViewName};

constexpr std::string_view kTag = "[Gem]";
constexpr std::string_view kStone = "gem_za";
constexpr std::string_view kBreak = "stand2";

}  // namespace

void GemSmashStoneView::bindNodes() {
    nodeSpine_ = bind<engine::Node>("node_spine");
    nodeIcon_ = bind<engine::Node>("node_icon");
    btnReturn_ = bind<engine::Node>("btn_return");
}

void GemSmashStoneView::onCreate(Args args) {
    list_ = args.empty() ? Value() : args[0];
    // Anything but a non-empty table gives no gems. A tap then still plays one pass, after which
    // reveal goes straight to the award.
    gems_ = list_.isTable() && list_.asTable().length() > 0 ? awards::entries(list_)
                                                            : std::vector<awards::Entry>{};
    stage_ = Stage::Idle;
    played_ = 0;
    btnReturn_->setVisible(false);
    nodeIcon_->removeAllChildren();
    nodeSpine_->removeAllChildren();
    uieasy::SpineParams params;
    params.anim = "stand";
    params.loop = true;
    Ref<engine::SkeletonAnimation> stone =
        uieasy::createCommonSpine(formatText(ui::SPINE_GEM_XILIAN, kStone, kStone), params);
    // Only a plain pointer is kept, since nodeSpine_ holds the stone as its parent. It is null
    // when no skeleton was made, which playOnce checks.
    stone_ = stone.get();
    if (stone) {
        stone->setName(std::string(kStone));
        stone->setTimeScale(gem::oreTimeScale(gems_.size()));
        nodeSpine_->addChild(stone);
        const WeakRef<ViewBase> weak = weakSelf();
        stone->setCompleteListener([weak](engine::TrackEntry& entry) {
            auto* self = dynamic_cast<GemSmashStoneView*>(weak.get());
            // The looping "stand" completes too, so the name check keeps idle loops from being
            // counted as passes.
            if (self && entry.getAnimationName() == kBreak) self->onPassDone();
        });
    }
    if (!getChildByName(kSwallowLayerName))
        addSwallowTouchLayer(SwallowTap([this] { onTap(); }), {}, UseColour::No, TapSound());
}

void GemSmashStoneView::onTap() {
    // Only the first tap counts, because nothing here returns the stage to Idle short of another
    // onCreate.
    if (stage_ != Stage::Idle) return;
    stage_ = Stage::Playing;
    playOnce();
}

void GemSmashStoneView::playOnce() {
    // A stone that cannot break (the default skeleton of a missing one) counts the gems at once,
    // so the screen never waits for a completion that cannot come.
    if (!stone_ || !stone_->hasAnimation(kBreak)) {
        logf(LogLevel::Warn, kTag, "{}: the stone has no \"{}\"", kViewName, kBreak);
        played_ = gems_.size();
        reveal();
        return;
    }
    // Played without looping, so each pass completes once. With three gems, completions one and
    // two start another pass and the third reveals.
    stone_->setAnimation(0, std::string(kBreak), false);
}

void GemSmashStoneView::onPassDone() {
    if (stage_ != Stage::Playing) return;
    uieasy::playSound(ui::SOUND_NAME["gem"]);
    ++played_;
    if (played_ < gems_.size())
        playOnce();
    else
        reveal();
}

void GemSmashStoneView::reveal() {
    stage_ = Stage::Reveal;
    // Only a single gem gets its icon and a pause here; none or several go to the award at once.
    if (gems_.size() != 1) {
        openAward();
        return;
    }
    uieasy::ItemIconParams params;
    params.light = true;
    if (Ref<engine::Node> icon =
            uieasy::createItem(gems_.front().itemId, gems_.front().count, Value(0), params)) {
        icon->setName("icon");
        nodeIcon_->addChild(icon);
    }
    const WeakRef<ViewBase> weak = weakSelf();
    engine::performWithDelay(
        *this,
        [weak] {
            if (auto* self = dynamic_cast<GemSmashStoneView*>(weak.get())) self->openAward();
        },
        kIconSeconds);
}

void GemSmashStoneView::openAward() {
    const Value list = list_;
    // Keeps the view alive through onClose, which comes before the award is stacked so that the
    // two do not overlap. The list is held in a local for the same reason.
    Ref<ViewBase> keep(this);
    onClose();
    if (gGameUI) gGameUI->stackUI(gem::kSmashAward, {list});
}
