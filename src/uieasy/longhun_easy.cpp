/*
 * Plays the gain of dragon souls: a tip with the amount, then a burst of icons whose number grows
 * with it. Each icon runs its own action sequence and removes itself at the end, so nothing has to
 * be cleaned up.
 */
#include "uieasy/longhun_easy.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "base/number.h"
#include "base/random.h"
#include "engine/actions.h"
#include "engine/node.h"
#include "uieasy/box_easy.h"
#include "utils/langtool.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kSoulIcon = "5_xiaotubiao_yq/longhun.astc";
constexpr int64_t kFewest = 10;
constexpr int64_t kMost = 100;
constexpr double kBurstSeconds = 0.3;
constexpr double kFlySeconds = 0.5;
constexpr double kMaxStagger = 0.3;

}  // namespace

int64_t longHunIconCount(double amount) {
    // Written as a negation so that a NaN amount also gives 0.
    if (!(amount > 0)) return 0;
    // 250 gives 2, raised to 10; 4550 gives 45; 20000 gives 200, cut to 100.
    return std::clamp(static_cast<int64_t>(amount / 100), kFewest, kMost);
}

void playGetLongHunAni(engine::Node* parent, double amount, engine::Vec2 to) {
    const int64_t count = longHunIconCount(amount);
    if (!parent || count == 0) return;
    showTip(langtool::formatStr(Value("get_longhun"), numberToText(amount)));
    namespace act = engine::actions;
    Random& random = generalRandom();
    for (int64_t i = 1; i <= count; ++i) {
        Ref<engine::Node> icon = spritetool::create(kSoulIcon);
        if (!icon) continue;
        icon->setName("longhun_" + std::to_string(i));
        const double angle = random.nextDouble() * 2 * std::numbers::pi;
        const double radius = random.nextDouble() * kLongHunBurstRadius;
        const engine::Vec2 burst{radius * std::cos(angle), radius * std::sin(angle)};
        // The random wait spreads the icons out on their flight, so each one lives between 0.8 and
        // 1.1 seconds.
        icon->runAction(act::sequence({act::moveTo(kBurstSeconds, burst),
                                       act::delay(random.nextDouble() * kMaxStagger),
                                       act::moveTo(kFlySeconds, to), act::removeSelf()}));
        parent->addChild(icon);
    }
}

}  // namespace uieasy
