/*
 * Holds the steps both reward dialogs share: reading a reward set, placing columns, copying rows,
 * and running the title entrance and the reveal effect. The functions keep no state between calls;
 * views pass in their own nodes and callbacks.
 */
#include "views/common/awards_parts.h"

#include <cmath>
#include <memory>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "uieasy/box_easy.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"

namespace awards {

namespace {

constexpr std::string_view kTag = "[awards]";
constexpr std::string_view kEffect = "item_get";
constexpr std::string_view kEffectAnimation = "lingqudaoju";
constexpr std::string_view kRevealEvent = "inskill";

}  // namespace

// Drops a pair whose id or count is still no number after numericKey, so callers can rely on both
// being numeric.
std::vector<Entry> entries(const Value& rewardSet) {
    std::vector<Entry> out;
    for (const auto& [id, count] : uieasy::rewardItems(rewardSet)) {
        const Value itemId = numericKey(id);
        const Value amount = numericKey(count);
        if (itemId.isNumber() && amount.isNumber()) out.push_back({itemId, amount});
    }
    return out;
}

// Returns the centre of the first column so that the row is centred. With width 800 and step 160,
// five columns start at 400 - 2 * 160 = 80; four start at 320 - 160 = 160 and end at 640.
double firstColumnX(double width, int columns, double step) {
    const double centre = columns % 2 == 0 ? width / 2 - step / 2 : width / 2;
    return centre - std::floor((columns - 1) / 2.0) * step;
}

Ref<engine::Widget> rowOf(const engine::Widget& model, std::optional<double> height) {
    Ref<engine::Widget> row = refCast<engine::Widget>(model.clone());
    row->setVisible(true);
    row->setCascadeOpacity(engine::Cascade::On);
    if (height) row->setContentSize({model.getContentSize().width, *height});
    return row;
}

// The caller sets the starting scale and opacity. From there the title shrinks to 0.8 while fading
// in, then settles at 1, 0.47 s in all.
void runTitleEntrance(engine::Node& title) {
    using namespace engine::actions;
    title.setVisible(true);
    title.runAction(sequence(
        {delay(0.1), spawn({scaleTo(0.2, 0.8), fadeIn(0.2)}), delay(0.02), scaleTo(0.15, 1)}));
}

// onReveal runs at most once, possibly before this returns; it may be empty. The result is null
// when no effect was made.
Ref<engine::SkeletonAnimation> addItemGetEffect(engine::Node& parent, engine::Vec2 offset,
                                                std::function<void()> onReveal) {
    // Whichever comes first reveals; the rest find the flag set.
    auto revealed = std::make_shared<bool>(false);
    // The flag is shared because the event handler keeps its own copy of this lambda.
    auto reveal = [revealed, onReveal = std::move(onReveal)] {
        if (*revealed) return;
        *revealed = true;
        if (onReveal) onReveal();
    };
    Ref<engine::Node> node =
        spritetool::create(formatText(ui::SPINE_COMMON_PATH, kEffect, kEffect));
    Ref<engine::SkeletonAnimation> effect = refCast<engine::SkeletonAnimation>(node);
    if (!effect) {
        logWarn(kTag, "no reveal effect");
        reveal();
        return nullptr;
    }
    effect->setTwoColorTint(true);
    effect->setPosition(offset);
    parent.addChild(effect);
    spinetool::setSpriteEventHandler(effect.get(), [reveal](engine::AnimationEventType type,
                                                            engine::TrackEntry&,
                                                            const engine::SkeletonEvent* event) {
        // Completion also counts, so an animation without the event still reveals.
        if ((type == engine::AnimationEventType::Event && event && event->name == kRevealEvent) ||
            type == engine::AnimationEventType::Complete)
            reveal();
    });
    if (!spinetool::play(effect.get(), kEffectAnimation)) {
        logWarn(kTag, formatText("the reveal effect has no animation %s", kEffectAnimation));
        reveal();
    }
    return effect;
}

}  // namespace awards
