/*
 * Decides whether a numbered badge shows, by combining live player data, flags in the account's
 * badge record and last-seen values from the local store. Questions enter through isShowRedDot,
 * which applies the rule of the type or asks itself about the badges a group is made of. Messages
 * enter through two handlers that renew the stored flags and counts and, for some changes, post an
 * update telling screens to ask again. Activity flags, fragment totals, counts and the card cache
 * persist between calls, and init clears them before it registers the listeners.
 */
#include "views/common/red_dot_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/game_ui.h"
#include "base/clock.h"
#include "config/records.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "models/game_model.h"
#include "uieasy/activity_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/host.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/shop_easy_mall.h"
#include "uieasy/trick_easy.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "views/city/world_boss/world_boss_qxjj.h"
#include "views/common/collection_service.h"

namespace {

const mvc::ModuleRegistration<RedDotManager> kRegistration{"common.red_dot_manager"};

// Every update is posted under this one name, with the badge type as its argument.
constexpr std::string_view kUpdate = "red_dot_update";

// Modules, server extra records and function ids the rules read.
constexpr int64_t kVipGiftRecord = 4;
constexpr int64_t kDailyTaskRecord = 14;
constexpr int64_t kWorldBossRecord = 21;
constexpr int64_t kReplayIdRecord = 55;
constexpr int64_t kGuildBossRecord = 68;
// This number goes to serverInfo, whereas the record numbers above go to hostModule; the two are
// looked up in different places.
constexpr int64_t kWorldBossDailyInfo = 12;
// The mall settings: the module of the bought counts.
constexpr int64_t kMallModuleId = 27;
// These two are keys of a data change record. The module numbers sit one level deeper, under
// kModuleModel.
constexpr int64_t kHeroModel = 2;
constexpr int64_t kModuleModel = 3;

// The values are keys inside module kReplayIdRecord, each holding the replays of one type.
enum Replay : int64_t { Pvp = 1, Weather = 2, Friend = 5 };

// An unknown name gives -1, which matches no case of isShowRedDot.
int64_t id(std::string_view name) {
    return game::RED_DOT_TYPE.find(name).value_or(-1);
}

bool open(int64_t functionId) {
    return uieasy::functionOn(Value(functionId)).open;
}

// Booleans count as they are and numbers count when not 0; nil, text and tables are all false.
bool flagOf(const Value& v) {
    if (v.isBool()) return v.asBool();
    return v.isNumber() && v.toNumber() != 0;
}

int64_t numberOr0(const Value& v) {
    return v.isNumber() ? v.toInt() : 0;
}

// The account's server badge record; nil when absent or of another kind.
Value badgeRecord() {
    // Readers call get directly on the result and treat nil as 0 or false. Code that writes a flag
    // has to test isNil first, as updateRedDotValue and pushEventHandler do.
    if (!gGameModel || gGameModel->isCleaned()) return Value();
    // data() first: a flag set on the record must land in the model's own table, not in one it
    // still shares with the merged reply.
    const Value record = gGameModel->account().data().get("redDot");
    return record.isTable() ? record : Value();
}

// A last-seen value of the local store under the template with the player id; 0 when absent or
// not a number.
int64_t seen(std::string_view keyTemplate) {
    const Value playerId = uieasy::hostPlayer().get("playerId");
    return numberOr0(userdata::getLocalData(userdata::keyWith(keyTemplate, playerId)));
}

// The largest whole-number key of the replay type in replayIdModule; -1 when none.
int64_t largestReplay(int64_t type) {
    int64_t largest = -1;
    if (const ::Table* t = uieasy::hostModule(kReplayIdRecord).get(type).tablePtr())
        t->forEach([&](const Value& key, const Value&) {
            if (key.isIntegral()) largest = std::max(largest, key.asInt());
        });
    return largest;
}

// Whether the changed set of a model names the module number (as a key or an entry).
bool namesModule(const Value& changed, int64_t module) {
    // Accepts several shapes of a change set: for module 22, the key 22 holding a true flag or a
    // table, or the number 22 listed as an entry.
    if (!changed.isTable()) return false;
    return flagOf(changed.get(module)) || changed.get(module).isTable() ||
           records::containsId(changed, module);
}

// The host may not have supplied this lookup; the answer is then nil, which callers read as 0.
Value serverInfo(int64_t id) {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    return host.serverExInfo ? host.serverExInfo(id) : Value();
}

// Nil and the empty string mean that no time was set; any other value, including a number, counts
// as set.
bool hasText(const Value& v) {
    return !v.isNil() && !(v.isString() && v.asString().empty());
}

}  // namespace

RedDotManager::~RedDotManager() {
    // The listeners are registered with this object as target, so they have to go before it does;
    // a later message would otherwise reach a destroyed manager.
    message::unRegTargetMessages(this);
}

void RedDotManager::init() {
    // Dropping earlier registrations first makes init repeatable, since a second run replaces the
    // listeners and does not add to them.
    message::unRegTargetMessages(this);
    cacheCheck_ = {};
    cacheCardsFragCount_.reset();
    activity_.clear();
    cards_.reset();
    // A rebuilt client starts its collection state, the treasures seen with it, anew.
    collection::resetState();
    for (std::string_view name : {"currencyRefresh", "itemRefresh", "levelChange", "data_change"})
        message::regMessage(name, this, [](RedDotManager& self, std::string_view n, Args a) {
            // The lambda captures nothing: the manager arrives as `self`, from the target given to
            // regMessage.
            self.customEventHandler(n, a);
        });
    for (std::string_view name :
         {"push_functionType_1", "push_functionType_2", "push_functionType_14"})
        message::regMessage(name, this, [](RedDotManager& self, std::string_view n, Args a) {
            self.pushEventHandler(n, a);
        });
    inited_ = true;
}

void RedDotManager::postRedDotUpdateMsg(int64_t type) {
    message::postMessage(kUpdate, Value(type));
}

void RedDotManager::updateRedDotValue(const Value& type, const Value& value) {
    if (!type.isNumber() || type.toInt() != id("guildApply")) return;
    Value record = badgeRecord();
    if (record.isNil()) return;
    // A count of 3 sets the flag; 0, nil or a non-number clears it. Nothing is posted here, so
    // screens learn of the change only if the caller posts an update.
    record.set("guildApply", numberOr0(value) > 0);
}

bool RedDotManager::replayTest(std::string_view serverField, int64_t replayType,
                               std::string_view localKeyTemplate) const {
    // The server field and the player's own replay records can each be ahead, so the larger id
    // counts. With 40 from the server, 43 in the records and 41 last seen, newest is 43 and the
    // badge shows.
    const int64_t newest =
        std::max(numberOr0(badgeRecord().get(serverField)), largestReplay(replayType));
    // With no server value and no replay the maximum of 0 and -1 is 0, so both numbers mean that
    // there is nothing to see.
    if (newest == 0 || newest == -1) return false;
    return seen(localKeyTemplate) < newest;
}

bool RedDotManager::noticeTest() const {
    const int64_t newest = numberOr0(badgeRecord().get("maxBulletinId"));
    if (newest == 0 || newest == -1) return false;
    // An unseen notice settles the answer. The reward record is read only when the newest notice
    // has been seen already.
    if (seen("GG_MAX_ID_%s") < newest) return true;
    const Value playerId = uieasy::hostPlayer().get("playerId");
    const Value rewards =
        userdata::getLocalData(userdata::keyWith("GG_REWARD_RECORD_%s", playerId));
    bool untaken = false;
    if (const ::Table* t = rewards.tablePtr())
        t->forEach([&](const Value&, const Value& v) {
            // A stored 0 marks a reward not yet taken. Other numbers and non-numeric entries do
            // not raise the badge.
            untaken = untaken || (v.isNumber() && v.toNumber() == 0);
        });
    return untaken;
}

bool RedDotManager::vipGiftTest() const {
    const Value gifts = uieasy::hostModule(kVipGiftRecord);
    // Without a gift record nothing can have been marked as taken, so the badge shows whatever the
    // VIP level.
    if (!gifts.isTable()) return true;
    const Value table =
        uieasy::screenHost().serverTsv ? uieasy::screenHost().serverTsv("vipGift") : Value();
    const int64_t rows = table.isTable() ? static_cast<int64_t>(table.asTable().size()) : 0;
    // Levels are capped by the rows of the gift table: VIP 12 with 10 rows checks levels 1 to 10.
    // Without the table the cap is 0, the loop does not run and the badge stays off.
    const int64_t top = std::min(numberOr0(uieasy::hostPlayer().get("vip")), rows);
    for (int64_t level = 1; level <= top; ++level)
        if (gifts.get(level).isNil()) return true;
    return false;
}

bool RedDotManager::worldBossTest() const {
    if (!open(141)) return false;
    const Value claimed = uieasy::hostModule(kWorldBossRecord).get("rewardLine");
    const Value daily = serverInfo(kWorldBossDailyInfo);
    // The comparison of kills with claimed lines is left to the boss panel's own function, so
    // badge and panel follow one rule.
    return WorldBossQXJJPanel::anyReady(numberOr0(daily.get("dateKillBossTimes")), claimed);
}

bool RedDotManager::taskTest() const {
    // A claimable task is enough by itself; the score chests below are examined only when there is
    // none.
    if (uieasy::anyTaskClaimable()) return true;
    const Value record = uieasy::hostModule(kDailyTaskRecord);
    const Value chests = tsv::common("daily_task_activity");
    const ::Table* rows = chests.tablePtr();
    if (!record.isTable() || !rows) return false;
    const int64_t score = numberOr0(record.get("score"));
    const Value claimed = record.get("scoreRewardLine");
    // The row index doubles as the chest's id in the claimed list. With a score of 60, a first row
    // needing 40 raises the badge unless 1 is listed in scoreRewardLine.
    for (int64_t i = 1; i <= static_cast<int64_t>(rows->length()); ++i)
        if (rows->get(i).getInt("needNum", 0) <= score && !records::containsId(claimed, i))
            return true;
    return false;
}

// Two things raise this badge: an entry in the per-hero cache, or a hero not yet owned whose
// fragments suffice to summon it.
bool RedDotManager::cardsTest() {
    if (cards_.anyBadge()) return true;
    if (!cacheCardsFragCount_) {
        // Built on the first question and kept until init. Only the fragment id and the total
        // needed are stored, since they come from configuration; the number of fragments held is
        // read anew below.
        cacheCardsFragCount_.emplace();
        if (const ::Table* t = tsv::common("card_handbook").tablePtr())
            t->forEach([&](const Value& heroId, const Value& row) {
                if (!heroId.isIntegral() || row.getInt("isOpen", 0) != 1) return;
                if (uieasy::ownedCard(heroId).value_or(Value()).isTable()) return;
                // The hero's id is also the key of its item row, and attribute1 of that row names
                // the fragment item.
                const Value fragId = tsv::commonRow("item", heroId).get("attribute1");
                // A total that is not a number becomes -1 and is passed over by the `total <= 0`
                // test below.
                const int64_t total = uieasy::getFragCountAccCardId(heroId).toInt(-1);
                cacheCardsFragCount_->emplace(heroId.asInt(), std::pair{fragId, total});
            });
    }
    for (const auto& [heroId, frag] : *cacheCardsFragCount_) {
        const auto& [fragId, total] = frag;
        if (fragId.isNil() || total <= 0) continue;
        // A hero owned since the cache was built is summoned already.
        if (uieasy::ownedCard(Value(heroId)).value_or(Value()).isTable()) continue;
        // Reaching the total exactly is enough: 80 fragments held for a total of 80 raise the
        // badge.
        if (uieasy::hostItemCount(fragId) >= static_cast<double>(total)) return true;
    }
    return false;
}

bool RedDotManager::unlockRewardTest() const {
    bool found = false;
    if (const ::Table* t = tsv::common("function_on_reward").tablePtr())
        t->forEachIndex([&](int64_t, const Value& row) {
            // The table walk cannot be broken off, so once a claimable reward is found the
            // remaining rows return at once and cannot overwrite the result.
            if (found) return;
            const Value functionId = row.get("functionId");
            if (!functionId.isNumber()) return;
            if (tsv::commonRow("function_on", functionId).getInt("isOpen", 0) != 1) return;
            found = uieasy::unlockRewardState(functionId) == uieasy::UnlockReward::Claimable;
        });
    return found;
}

// Looks for one good the player may see, can take for nothing and has not used up. The goods come
// from the badge record, the counts already bought from module kMallModuleId.
bool RedDotManager::mallTest() const {
    const Value goods = badgeRecord().get("mall");
    const ::Table* t = goods.tablePtr();
    if (!t) return false;
    const int64_t vip = numberOr0(uieasy::hostPlayer().get("vip"));
    const Value bought = uieasy::hostModule(kMallModuleId);
    bool shows = false;
    t->forEach([&](const Value&, const Value& g) {
        if (shows || !g.isTable()) return;
        if (g.getNumber("pageVip", 0) > vip || g.getNumber("vipShow", 0) > vip) return;
        if (g.get("offline").toNumber(0) == 1) return;
        const std::optional<double> price = uieasy::getMallPrice(g);
        // A good with a price other than 0 drops out here; a price of 0, or none reported, goes on
        // to the limit.
        if (price && *price != 0) return;
        const Value limit = g.get("maxBuyTimes");
        if (!uieasy::shopMallIsLimit(limit)) {
            shows = true;
            return;
        }
        const bool windowed = hasText(g.get("beginTime")) || hasText(g.get("endTime"));
        if (windowed && !uieasy::canShowInThisTime(g)) return;
        // Field 1 of the good's entry holds the count bought, with a missing entry read as 0. With
        // a limit of 3, two bought still raise the badge and three do not.
        shows = numberOr0(bought.get(g.get("goodsId")).get(int64_t{1})) < limit.toNumber(0);
    });
    return shows;
}

// Group types hold no state of their own: type 3, for example, asks 201 and 202 again through this
// method, so a group cannot disagree with its parts. A new type needs a case here, as unknown
// numbers answer false.
bool RedDotManager::isShowRedDot(const Value& type) {
    // This switch comes before the type check, so while it is on even a nil or unknown type
    // answers true.
    if (CardRedDotCache::showAllBadges()) return true;
    if (!type.isIntegral()) return false;
    const Value record = badgeRecord();
    switch (type.asInt()) {
        case 0:  // mail
            return flagOf(record.get("mail"));
        case 1:  // friend
            return open(151) && replayTest("maxFriendReplayId", Friend, "FRIEND_MSG_COUNT_%s");
        case 2:  // gonggao
            return noticeTest();
        case 3:  // pvpZQDJ
            return open(42) && (isShowRedDot(Value(201)) || isShowRedDot(Value(202)));
        case 4:  // pvpFYYW
            return isShowRedDot(Value(203)) || isShowRedDot(Value(204));
        case 6:  // guild
            return isShowRedDot(Value(301)) || isShowRedDot(Value(302));
        case 50:
            return vipGiftTest();
        case 51:
            return worldBossTest();
        case 52:  // pub
            // The two counters are added, so one remaining use on either side is enough.
            return open(181) &&
                   uieasy::getLastTimeById(Value(10066)) + uieasy::getLastTimeById(Value(10067)) >=
                       1;
        case 70:  // trick
            return open(111) && uieasy::trickAnyRedDotOrUp().value_or(false);
        case 71:
            return taskTest();
        case 72:  // shenBing
            return open(81) && uieasy::anyWeaponUpgradable();
        case 73:
            return mallTest();
        case 90:
            return cardsTest();
        case 99:
            return unlockRewardTest();
        case 101:
        case 102:
        case 103:
        case 104: {
            const int64_t showType = type.asInt() == 101   ? FL
                                     : type.asInt() == 102 ? XS
                                     : type.asInt() == 103 ? SJ
                                                           : SJ2;
            // Evaluated afresh before reading, so the answer does not depend on updateRedDot
            // having run since the last change.
            checkAllActivity(showType);
            const Value flags = activity_[showType];
            bool any = false;
            if (const ::Table* t = flags.tablePtr())
                t->forEach([&](const Value&, const Value& v) { any = any || flagOf(v); });
            return any;
        }
        case 201:  // pvpRemainTimes
            return open(42) && uieasy::getLastTimeById(Value(10058)) > 0;
        case 202:  // pvpReplay
            return open(42) && replayTest("maxPvpReplayId", Pvp, "PVP_ZQDJ_REPLAY_MAX_ID_%s");
        case 203:  // pvpWeatherTimes
            return open(43) && uieasy::checkCityFYYWIconShow() &&
                   (uieasy::getLastTimeById(Value(10061)) > 0 ||
                    uieasy::hostItemCount(Value(981)) > 0);
        case 204:  // pvpWeatherReplay
            return open(43) && uieasy::checkCityFYYWIconShow() &&
                   replayTest("maxPvpWeatherReplayId", Weather, "PVP_FYYW_REPLAY_MAX_ID_%s");
        case 301:
            return flagOf(record.get("guildApply"));
        case 302:
            return flagOf(record.get("guildStoreApply"));
        case 303:
            // This type stands apart: the guild badge, type 6, asks 301 and 302 only.
            return numberOr0(uieasy::hostModule(kGuildBossRecord).get("times")) > 0;
        case 91:
            return collection::hasBadge(collection::getTJData());
        case 10151:
        case 10171:
        case 10172:
        case 10183:
        case 10305:
        case 10306: {
            // The pairs are spelled out because subtracting 10000 does not hold throughout: 10151
            // gives 151, but 10172 maps to 179 and 10183 to 83. A case label added above needs a
            // pair here too, since `at` throws for a missing key.
            static const std::map<int64_t, int64_t> kActivityOf = {
                {10151, 151}, {10171, 171}, {10172, 179}, {10183, 83}, {10305, 305}, {10306, 306}};
            return uieasy::checkActivityHasCanReceive(Value(kActivityOf.at(type.asInt()))).truthy();
        }
        default:
            return false;
    }
}

void RedDotManager::checkAllActivity(int64_t showType) {
    if (showType == CB) return;
    // The map is built from nothing and then replaces the old one, so an activity that has stopped
    // running drops out of it.
    Value flags = makeTable();
    uieasy::runningActivityIds().asTable().forEachIndex([&](int64_t, const Value& id) {
        // Only activities of this show type get an entry. A false entry therefore means nothing to
        // claim, while no entry means the activity does not belong here.
        if (uieasy::activityHasShowType(id, Value(showType)))
            flags.set(id, uieasy::checkActivityHasCanReceive(id).truthy());
    });
    activity_[showType] = flags;
}

// Returns what checkAllActivity last stored and evaluates nothing, so the flags are as old as that
// run. A show type not evaluated yet gives an empty table.
Value RedDotManager::getActivityRedDot(const Value& showType) const {
    if (showType.isNil()) {
        Value all = makeTable();
        for (const auto& [type, flags] : activity_)
            all.set(type, flags);
        return all;
    }
    auto it = activity_.find(showType.toInt(0));
    return it == activity_.end() ? makeTable() : it->second;
}

// Refreshes the stored activity flags without posting anything for them; only the card cache, when
// its update returns true, leads to a message.
void RedDotManager::updateRedDot() {
    checkAllActivity(XS);
    checkAllActivity(FL);
    for (int64_t showType : {SJ, SJ2})
        if (uieasy::checkCityHasActivityShowType(Value(showType))) checkAllActivity(showType);
    if (cards_.upateAllCardsRedDot()) postRedDotUpdateMsg(id("cards"));
}

void RedDotManager::checkPointChange(const Value& changeRecord) {
    if (!changeRecord.isTable()) return;
    collection::ChangeFlags flags;
    // Compares with the previous count and then replaces it, so a flag lasts for one change. After
    // init the kept counts are 0, so the first count of a non-empty set is reported as moved.
    auto store = [](int64_t now, int64_t& kept, bool& flag) {
        flag = now != kept;
        kept = now;
    };
    // Heroes are recounted only when the change names their model; otherwise the kept counts stand
    // and their flags are left alone.
    if (!changeRecord.get(kHeroModel).isNil() && gGameModel && !gGameModel->isCleaned()) {
        Counts now;
        for (const auto& entry : gGameModel->cards().getAllCards().order_pairs()) {
            const std::optional<Value> card = uieasy::ownedCard(entry.first);
            if (!card || !card->isTable()) continue;
            ++now.CardCount;
            // Sums over all heroes reveal an upgrade that the hero count misses: raising one hero
            // from 3 to 4 stars moves the star sum by 1 and leaves CardCount unchanged.
            now.CardStarCount += card->getInt("star", 0);
            now.CardQualityCount += card->getInt("quality", 0);
        }
        store(now.CardCount, cacheCheck_.CardCount, flags.CardCount);
        store(now.CardStarCount, cacheCheck_.CardStarCount, flags.CardStarCount);
        store(now.CardQualityCount, cacheCheck_.CardQualityCount, flags.CardQualityCount);
    }
    const Value modules = changeRecord.get(kModuleModel);
    auto count = [&](int64_t module, int64_t& into, bool& flag) {
        // A module the change does not name is skipped entirely, which prevents its kept count
        // from being compared or overwritten.
        if (!namesModule(modules, module)) return;
        const ::Table* t = uieasy::hostModule(module).tablePtr();
        // Only the number of entries is compared, so an entry altered in place raises no flag. A
        // module without a table counts as 0.
        store(t ? static_cast<int64_t>(t->size()) : 0, into, flag);
    };
    count(22, cacheCheck_.treasureCount, flags.treasureCount);
    count(24, cacheCheck_.skinCount, flags.skinCount);
    count(20, cacheCheck_.SBCount, flags.SBCount);
    // Called even when no count moved, since the full change record goes along with the flags. The
    // service is handed the callback through which the collection badge is posted.
    collection::dataChangeLogic(changeRecord, flags,
                                [this] { postRedDotUpdateMsg(id("collection")); });
}

void RedDotManager::customEventHandler(std::string_view name, Args args) {
    // Only this message has its argument read, as the change record. The other three lead to the
    // same full refresh whatever they carry.
    if (name == "data_change") {
        checkPointChange(args.empty() ? Value() : args[0]);
        return;
    }
    updateRedDot();
}

void RedDotManager::pushEventHandler(std::string_view name, Args args) {
    // Without a badge record there is nowhere to keep a flag, so the push is dropped and no update
    // is posted.
    Value record = badgeRecord();
    if (record.isNil()) return;
    if (name == "push_functionType_1") {
        // The new id is written into the field that replayTest reads, so the friend badge shows
        // once the id exceeds the last one seen. With no replay the field stays as it was.
        const int64_t newest = largestReplay(Friend);
        if (newest != -1) {
            record.set("maxFriendReplayId", newest);
            postRedDotUpdateMsg(id("friend"));
        }
        const Value store =
            gGameModel ? gGameModel->guildExInfo().get(Value(4)).get("apply") : Value();
        // Handled independently of the friend part above, as this push can touch both. An empty
        // list clears the flag and still posts, so a badge can go out; without a list the flag
        // keeps its value.
        if (const ::Table* list = store.tablePtr()) {
            record.set("guildStoreApply", list->size() > 0);
            // The group badge is posted although the flag belongs to type 302, because type 6
            // takes its answer from 301 and 302.
            postRedDotUpdateMsg(id("guild"));
        }
    } else if (name == "push_functionType_2") {
        record.set("mail", true);
        postRedDotUpdateMsg(id("mail"));
    } else if (name == "push_functionType_14") {
        const Value push = args.empty() ? Value() : args[0];
        // A push that names no target player is ignored, leaving the application flag untouched.
        if (push.get("targetPlayerId").isNil()) return;
        record.set("guildApply", true);
        postRedDotUpdateMsg(id("guild"));
    }
}
