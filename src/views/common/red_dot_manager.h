#pragma once
// RedDotManager: the red-dot manager ("common.red_dot_manager"), loaded and initialised once by
// the view stack when it is made. It answers, for every badge id of RED_DOT_TYPE, whether the
// badge shows now, worked out again from the player's data on every question; screens draw the
// answer with uieasy::addRedDot and ask again when "red_dot_update" names the badge.
//
// Order of events: init resets the state and registers the listeners once, with the manager as
// target ("currencyRefresh", "itemRefresh", "levelChange" run updateRedDot; "data_change" runs
// checkPointChange; the pushes 1, 2 and 14 set the account's badge flags and post their badge).
// The manager holds no answer but the per-hero badge cache (card_red_dot_cache.h).

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "base/value.h"
#include "mvc/red_dot_cards.h"
#include "mvc/ui_module.h"
#include "views/common/card_red_dot_cache.h"

class RedDotManager final : public UiModule, public RedDotCards {
public:
    // The show types of the activity badges.
    enum ActivityType : int64_t { XS = 1, FL = 2, CB = 3, SJ = 200, SJ2 = 400 };
    ~RedDotManager() override;

    void init() override;
    bool isInited() const { return inited_; }
    // Accepted and without effect.
    void setEnabled(bool) {}

    bool isShowRedDot(const Value& type);
    // Posts "red_dot_update"(type).
    void postRedDotUpdateMsg(int64_t type);
    // guildApply only: the account's flag becomes whether value (absent 0) is above 0.
    void updateRedDotValue(const Value& type, const Value& value);

    // The recomputation on currency, item and level changes; the counting on data changes, whose
    // flags (a count that moved) go to the collection service and last for that one change.
    void updateRedDot();
    void checkPointChange(const Value& changeRecord);
    void customEventHandler(std::string_view name, Args args);
    void pushEventHandler(std::string_view name, Args args);

    // The activity badges by show type: checkAllActivity keeps, for every running activity that
    // activity_show lists under the show type, whether something in it can be claimed
    // (uieasy::checkActivityHasCanReceive); getActivityRedDot gives the last map kept (all of
    // them by show type for nil). The ranking races (show type 3) are never evaluated.
    void checkAllActivity(int64_t showType);
    Value getActivityRedDot(const Value& showType) const;

    // The counts of the last data change: heroes, their stars and qualities, and the entries of
    // modules 22 (treasures), 24 (skins) and 20 (weapons).
    struct Counts {
        int64_t CardCount = 0;
        int64_t CardStarCount = 0;
        int64_t CardQualityCount = 0;
        int64_t treasureCount = 0;
        int64_t skinCount = 0;
        int64_t SBCount = 0;
    };
    const Counts& cacheCheck() const { return cacheCheck_; }
    // The per-hero badge entries and cost caches.
    bool upateAllCardsRedDot() { return cards_.upateAllCardsRedDot(); }
    std::optional<Value> getCardCache(const Value& cardId) const override {
        return cards_.getCardCache(cardId);
    }
    Value getAllCardsRedDotInfo() const override { return cards_.getAllCardsRedDotInfo(); }
    std::optional<Value> getCardRedDotInfo(const Value& cardId) const {
        return cards_.getCardRedDotInfo(cardId);
    }
    // Tests give the cache a clock of their own.
    void setCardClock(CardRedDotCache::Clock clock) { cards_ = CardRedDotCache(std::move(clock)); }

private:
    bool replayTest(std::string_view serverField, int64_t replayType,
                    std::string_view localKeyTemplate) const;
    bool noticeTest() const;
    bool vipGiftTest() const;
    bool worldBossTest() const;
    bool taskTest() const;
    bool mallTest() const;
    bool cardsTest();
    bool unlockRewardTest() const;

    bool inited_ = false;
    Counts cacheCheck_;
    std::optional<std::map<int64_t, std::pair<Value, int64_t>>> cacheCardsFragCount_;
    std::map<int64_t, Value> activity_;
    CardRedDotCache cards_;
};
