#pragma once
// CardRedDotCache: the red-dot manager's per-hero badge entries (`cardsRedDotInfo`) and cost
// caches (`cacheCards`), rebuilt on currency, item and level changes.
//
// Order of events: a rebuild reads the snapshot of its inputs (hero experience, experience items,
// skill points, silver, heroes and their stars, weapons and their levels, the player's level),
// sets a change flag for each input that moved, then evaluates the owned heroes in roster order
// until its budget is spent (more than one whole second of the injected steady clock). Star,
// equipment and skins are worked out for every hero; level, skills and bonds only when their
// inputs changed. A hero a cut rebuild did not reach keeps the flags of that rebuild pending, and
// the next rebuild evaluates it with those and its own together, so no entry keeps a badge of old
// inputs.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "base/value.h"

class CardRedDotCache {
public:
    // Seconds of a steady clock; the budget reads it in whole seconds.
    using Clock = std::function<double()>;
    explicit CardRedDotCache(Clock clock = {});

    // Empties the entries, the cost caches and the snapshot; reads HERO_MAX_STAR.
    void reset();

    // The change flags of one rebuild.
    struct Flags {
        bool exp = false;
        bool expItemCount = false;
        bool skillPoint = false;
        bool cardsCount = false;
        bool totalStar = false;
        bool SBCount = false;
        bool SBTotalLevel = false;
        bool yinLiang = false;
        bool playerLevel = false;
        Flags& operator|=(const Flags& o);
    };

    // False (nothing changes) when the player owns no hero; else true, also when the budget cut
    // the rebuild short.
    bool upateAllCardsRedDot();
    // The hero's entry, updated from the previous one (or an empty one) under the flags.
    Value checkOneCardRedDotInfo(const Value& heroId, const Value& hero, const Flags& flags,
                                 const Value& previous);

    Value getAllCardsRedDotInfo() const;
    std::optional<Value> getCardRedDotInfo(const Value& heroId) const;
    // {`fragId`, `star`, `starStep`, `frag`, `params`, `canActive`, `activeSilverEnough`}.
    std::optional<Value> getCardCache(const Value& heroId) const;

    // Whether some entry shows a hero badge: a flag set, or a skin in state 1 or 2.
    bool anyBadge() const;

    // The developer build's show-all-badges switch is in force (debug level 2, editor on); the
    // entries are then read as copies with every yes/no flag set, the skin map as it is.
    static bool showAllBadges();
    static Value withEveryFlag(const Value& entry);

private:
    struct Snapshot {
        double exp = 0;
        double expItemCount = 0;
        double skillPoint = 0;
        double yinLiang = 0;
        int64_t ownCardCount = 0;
        int64_t allCardStar = 0;
        int64_t ownSBCount = 0;
        int64_t allSBLevel = 0;
        int64_t playerLevel = 0;
    };
    struct HeroStatic {
        Value fragId;
        Value starRows;                              // star -> step -> row
        std::vector<std::pair<Value, Value>> bonds;  // bond id, row
        Value skinRows;                              // list of `card_skin` rows by skin id
    };
    struct CardCache {
        HeroStatic fixed;
        int64_t star = 0;
        int64_t starStep = 0;
        double frag = 0;
        Value params = makeTable();
        bool canActive = false;
        bool activeSilverEnough = false;
    };

    Flags takeSnapshot(const Value& heroes);
    HeroStatic staticPart(const Value& heroId) const;
    void starPart(CardCache& cache, Value& entry);
    bool equipPart(const Value& heroId, const Value& hero) const;
    void skinPart(const CardCache& cache, Value& entry) const;

    Clock clock_;
    Snapshot snapshot_;
    int64_t maxStar_ = 0;
    std::map<int64_t, Value> entries_;
    std::map<int64_t, CardCache> caches_;
    std::map<int64_t, Flags> pending_;
};
