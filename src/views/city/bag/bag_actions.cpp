#include "views/city/bag/bag_actions.h"

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "models/game_model.h"
#include "models/items.h"
#include "models/modules.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/gem_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/treasure_easy.h"
#include "utils/foo/time.h"
#include "utils/message.h"

namespace bag {
namespace {

constexpr double kAwardsDelay = 0.1;
constexpr int64_t kTimedRecord = 66;
constexpr int64_t kGemRecord = 44;
constexpr int64_t kFrameRecord = 35;
constexpr int64_t kTitleRecord = 71;

void later(std::function<void()> fn) {
    if (!gGameUI) return;
    uieasy::delayAni(&gGameUI->baseLayer(), kAwardsDelay,
                     [fn = std::move(fn)](engine::Node&) { fn(); });
}

}  // namespace

Value playerRecord(int64_t number) {
    return uieasy::hostModule(number);
}

double ownedCount(const Value& itemId) {
    return uieasy::hostItemCount(itemId);
}

int64_t playerLevel() {
    const std::optional<double> level = numberOf(uieasy::hostPlayer().get("level"));
    return level ? static_cast<int64_t>(*level) : 0;
}

Value ownedItems() {
    return gGameModel ? gGameModel->items().getItems() : makeTable();
}

BagSources currentSources() {
    BagSources s;
    s.items = ownedItems();
    const std::optional<uieasy::TreasureList> treasures =
        uieasy::treasureGetData(uieasy::Copy::Yes);
    s.treasures = treasures ? treasures->treasures : makeTable();
    const std::optional<uieasy::GemList> gems =
        uieasy::gemGetData(uieasy::Mounted::Exclude, uieasy::Copy::Yes);
    s.gems = gems ? gems->gems : makeTable();
    s.timed = timedEntries(playerRecord(kTimedRecord)).deepCopy();
    return s;
}

UseState useStateFor(const Value& key, const ItemConfig& config, double owned) {
    UseState s;
    s.key = key;
    s.itemId = config.itemId;
    s.itemRow = tsv::commonRow("item", config.itemId);
    if (config.type == "Recharge")
        s.timedRecord = timedEntries(playerRecord(kTimedRecord)).get(config.otherId);
    s.owned = owned;
    if (std::optional<int64_t> keyItem = chestKey(s.itemRow))
        s.keysOwned = ownedCount(Value(*keyItem));
    s.gems = gemCount(playerRecord(kGemRecord));
    s.gemCap = gemCap();
    s.today = timetool::getTodayString();
    s.now = static_cast<int64_t>(timetool::getTime());
    s.secondsToMidnight = timetool::getNextDayStamp() - s.now;
    s.playerLevel = playerLevel();
    s.frames = playerRecord(kFrameRecord);
    s.titles = playerRecord(kTitleRecord);
    return s;
}

void showRewardLater(const Value& reply) {
    const Value reward = reply.get("data").get("reward");
    if (reward.isNil()) return;
    if (!uieasy::isRewardSet(reward)) {
        logf(LogLevel::Warn, "[Bag]", "use reply: reward {} is no reward set", reward.describe());
        return;
    }
    later([reward] { uieasy::showAwards(reward, Value(), Value(kAwardsTitle)); });
}

void postRefresh() {
    message::postMessage(kRefreshMessage);
}

std::set<std::string> gemIds() {
    std::set<std::string> out;
    if (const ::Table* t = playerRecord(kGemRecord).tablePtr())
        t->forEach([&](const Value& id, const Value& gem) {
            if (gem.isTable()) out.insert(id.describe());
        });
    return out;
}

Value newGems(const std::set<std::string>& before) {
    Value out = makeTable();
    if (const ::Table* t = playerRecord(kGemRecord).tablePtr())
        t->forEach([&](const Value& id, const Value& gem) {
            if (gem.isTable() && !before.contains(id.describe()))
                out.asTable().append(makeList({gemItemId(gem), id}));
        });
    return out;
}

void sendUse(const Value& itemId, const Value& param, const Value& param2,
             std::function<void(const Value& reply)> after) {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    if (!host.doServerLogic) return;
    host.doServerLogic("items/use", {itemId, param, param2},
                       [after = std::move(after)](const Value& reply) {
                           postRefresh();
                           showRewardLater(reply);
                           if (after) after(reply);
                       });
}

void useGemOre(const Value& itemId, int64_t count, std::function<void()> after) {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    if (!host.doServerLogic) return;
    host.doServerLogic("items/use", {itemId, Value(count), Value()},
                       [before = gemIds(), after = std::move(after)](const Value&) {
                           postRefresh();
                           if (after) after();
                           const Value gems = newGems(before);
                           later([gems] {
                               if (!viewBuilt(kGemOreView)) return;
                               if (gGameUI) gGameUI->stackUI(kGemOreView, {gems});
                           });
                       });
}

}  // namespace bag
