/*
 * Paints a page's reward area from its row and decides what a tap on it leads to. Neither function
 * keeps state: the caller supplies the count and both flags, and has to pass the same flags to
 * draw and tapClaims for the tap to match the picture.
 */
#include "views/city/collection/collection_reward_area.h"

#include "base/format.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "views/city/collection/collection_rules.h"
#include "views/common/collection_service.h"

namespace collection_reward {

namespace {
constexpr double kRewardScale = 0.7;
}  // namespace

// The holder is emptied before the received check, so repeated calls do not stack icons. A count
// of 3 with a maxNumber of 12 reads 3/12 and sets the bar to 25.
void draw(const Area& area, const Value& pageRow, int64_t count, bool complete, bool received) {
    const int64_t max = collection::numberOr0(pageRow.get("maxNumber"));
    area.progress->setString(formatText("%s/%s", count, max));
    area.bar->setPercent(collection_rules::percent(count, max));
    area.holder->removeAllChildren();
    area.received->setVisible(received);
    if (received) return;
    const Value reward = pageRow.get("subTypeReward");
    uieasy::ItemIconParams params;
    params.light = complete;
    Ref<engine::Node> icon =
        uieasy::createItem(reward.get(int64_t{1}), reward.get(int64_t{2}), Value(0), params);
    if (!icon) return;
    icon->setName("reward_icon");
    icon->setScale(kRewardScale);
    area.holder->addChild(icon);
}

bool tapClaims(const Value& pageRow, bool complete, bool received) {
    if (received) return false;
    if (!complete) {
        // A reward that is not a pair of numbers becomes nil here, and the tap then shows nothing.
        const Value preview = collection_rules::pairAsMap(pageRow.get("subTypeReward"));
        if (preview.isTable()) uieasy::showAwards(preview, Value(false), Value(""));
        return false;
    }
    return true;
}

}  // namespace collection_reward
