/*
 * Works out which badges each owned hero shows and answers queries from the stored results. A
 * rebuild first takes a snapshot of the player's totals and turns the differences from the last
 * one into change flags. It then evaluates the heroes one by one, merging in the flags a hero
 * still has pending. The evaluation reads silver, skill points and the player's level from the
 * stored snapshot, so the snapshot has to be taken before it. Config rows are looked up once per
 * hero and kept until reset(), so a config change reaches a known hero only after a reset.
 */
#include "views/common/card_red_dot_cache.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/clock.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "settings/build_settings.h"
#include "uieasy/currency_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/host.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"

namespace {

constexpr int64_t kSilver = 10001;
constexpr int64_t kWeaponRecord = 20;
constexpr int64_t kSkinRecord = 24;
constexpr int64_t kSkillSlots = 4;
constexpr int64_t kEquipSlots = 6;  // MaxPos
constexpr int64_t kSkillFunction = 61;
constexpr int64_t kBondFunction = 71;
// Compared with the difference of two whole seconds by "more than", so 1 means the cut comes at a
// difference of 2.
constexpr double kBudgetSeconds = 1;
// The yes/no keys of an entry. anyBadge() and withEveryFlag() walk this list, so a new badge key
// must be added here or neither of them takes notice of it. The "skin" key is absent because it
// holds a map of states.
constexpr const char* kFlags[] = {"up1", "up5", "upStar", "skillLvUp", "jibanUp", "equip"};

// Stored in the entries as plain numbers. The order matters: skinPart() leaves alone a skin whose
// state is Owned or higher.
enum SkinState : int64_t { Unavailable = 0, InBag = 1, Makeable = 2, Owned = 3 };

bool isCurrency(const Value& id) {
    return !id.isNil() &&
           tsv::commonRow("item", id).getInt("itemType", 0) == game::ITEM_TYPE["Currency"];
}

// The held count of a cost: currencies by currency count, other ids by bag count.
double held(const Value& id) {
    return isCurrency(id) ? uieasy::getCurrencyCount(id) : uieasy::hostItemCount(id);
}

// Takes a list of id and count pairs. A missing or empty list gives false, so a skin without a
// listed cost is not reported as makeable.
bool allHeld(const Value& costs) {
    const ::Table* t = costs.tablePtr();
    if (!t || t->length() == 0) return false;
    bool ok = true;
    t->forEachIndex([&](int64_t, const Value& c) {
        ok = ok && held(c.get(int64_t{1})) >= c.getNumber(int64_t{2}, 0);
    });
    return ok;
}

// Entry n of a list of the hero record; def for a short list.
int64_t slot(const Value& list, int64_t n, int64_t def) {
    const Value v = list.get(n);
    return v.isNumber() ? v.toInt() : def;
}

Value cost(const Value& id, const Value& count) {
    return makeMap({{"id", id}, {"count", count}});
}

}  // namespace

// A flag set on either side stays set, so flags of several cut rebuilds add up. A new flag must be
// added here too, or a pending change of it is lost.
CardRedDotCache::Flags& CardRedDotCache::Flags::operator|=(const Flags& o) {
    exp = exp || o.exp;
    expItemCount = expItemCount || o.expItemCount;
    skillPoint = skillPoint || o.skillPoint;
    cardsCount = cardsCount || o.cardsCount;
    totalStar = totalStar || o.totalStar;
    SBCount = SBCount || o.SBCount;
    SBTotalLevel = SBTotalLevel || o.SBTotalLevel;
    yinLiang = yinLiang || o.yinLiang;
    playerLevel = playerLevel || o.playerLevel;
    return *this;
}

CardRedDotCache::CardRedDotCache(Clock clock) : clock_(std::move(clock)) {
    // An empty function would throw when called, so the default clock takes its place.
    if (!clock_) clock_ = [] { return clocks::monotonicSeconds(); };
}

// With the snapshot back at zeros, the next rebuild flags the inputs that are not zero; one that
// is still 0 raises no flag and its badge key may stay absent, which reads as unset. maxStar_ is 0
// until this has run, and starPart() then turns the star badge off for a hero of star 0 or more.
void CardRedDotCache::reset() {
    snapshot_ = {};
    entries_.clear();
    caches_.clear();
    pending_.clear();
    maxStar_ = easy::settingInForce("HERO_MAX_STAR").toInt(0);
}

// Replaces the stored snapshot, so a difference is reported once: a second call straight
// afterwards returns no flags. The caller must therefore hand the flags to every hero or park them
// in pending_.
CardRedDotCache::Flags CardRedDotCache::takeSnapshot(const Value& heroes) {
    Snapshot now;
    const Value player = uieasy::hostPlayer();
    now.exp = player.getNumber("heroExp", 0);
    for (int64_t item : {901, 902, 903, 904})
        now.expItemCount += uieasy::hostItemCount(Value(item));
    now.skillPoint = player.getNumber("skillPt", 0);
    now.yinLiang = uieasy::getCurrencyCount(Value(kSilver));
    heroes.asTable().forEach([&](const Value&, const Value& h) {
        ++now.ownCardCount;
        now.allCardStar += h.getInt("star", 0);
    });
    if (const ::Table* w = uieasy::hostModule(kWeaponRecord).tablePtr())
        w->forEach([&](const Value&, const Value& e) {
            ++now.ownSBCount;
            // The first value of a weapon's record is its level; one that is not a number adds 0.
            now.allSBLevel += e.get(int64_t{1}).toInt(0);
        });
    now.playerLevel = player.getInt("level", 0);
    Flags f;
    f.exp = now.exp != snapshot_.exp;
    f.expItemCount = now.expItemCount != snapshot_.expItemCount;
    f.skillPoint = now.skillPoint != snapshot_.skillPoint;
    f.cardsCount = now.ownCardCount != snapshot_.ownCardCount;
    f.totalStar = now.allCardStar != snapshot_.allCardStar;
    f.SBCount = now.ownSBCount != snapshot_.ownSBCount;
    f.SBTotalLevel = now.allSBLevel != snapshot_.allSBLevel;
    f.yinLiang = now.yinLiang != snapshot_.yinLiang;
    f.playerLevel = now.playerLevel != snapshot_.playerLevel;
    // Stored only after all comparisons, since they need the old values, while the evaluation that
    // follows needs the new ones.
    snapshot_ = now;
    return f;
}

// Entries are added or replaced here but not removed: a hero who is no longer owned keeps an entry
// until reset().
bool CardRedDotCache::upateAllCardsRedDot() {
    const std::optional<Value> owned =
        uieasy::host().ownedCards ? uieasy::host().ownedCards() : std::nullopt;
    if (!owned || !owned->isTable() || owned->asTable().size() == 0) return false;
    const double start = std::floor(clock_());
    const Flags flags = takeSnapshot(*owned);
    std::vector<std::pair<Value, Value>> heroes;
    owned->asTable().forEach([&](const Value& id, const Value& h) { heroes.emplace_back(id, h); });
    // Sorting by numeric id fixes which heroes come first, and so which ones a cut leaves over. An
    // id that is no number sorts as 0 and is skipped in the loop.
    std::sort(heroes.begin(), heroes.end(), [](const auto& a, const auto& b) {
        return a.first.toNumber(0) < b.first.toNumber(0);
    });
    for (size_t i = 0; i < heroes.size(); ++i) {
        const auto& [id, hero] = heroes[i];
        if (!id.isIntegral()) continue;
        Flags mine = flags;
        // The parked flags are used up by this evaluation, so they are erased; left in place, they
        // would force the same work again on the next rebuild.
        if (auto p = pending_.find(id.asInt()); p != pending_.end()) {
            mine |= p->second;
            pending_.erase(p);
        }
        auto previous = entries_.find(id.asInt());
        entries_[id.asInt()] = checkOneCardRedDotInfo(
            id, hero, mine, previous == entries_.end() ? makeTable() : previous->second);
        // Tested after a hero is done, so a rebuild always gets past the first one. Both readings
        // are rounded down: a start at 10.9 counts as 10 and the cut comes from 12.0, after 1.1 s,
        // while a start at 10.0 runs for 2 s.
        if (std::floor(clock_()) - start > kBudgetSeconds) {
            // The heroes not reached keep this rebuild's flags for the next one.
            for (size_t j = i + 1; j < heroes.size(); ++j)
                if (heroes[j].first.isIntegral()) pending_[heroes[j].first.asInt()] |= flags;
            return true;
        }
    }
    return true;
}

// The star rows are found through the hero's qualification and class. Without loaded configs just
// the fragment id is filled in, and that result is what the hero's cache keeps.
CardRedDotCache::HeroStatic CardRedDotCache::staticPart(const Value& heroId) const {
    HeroStatic s;
    s.fragId = tsv::commonRow("item", heroId).get("attribute1");
    if (alterConfigs) {
        const Value qualification =
            alterConfigs->card_attr.get(heroId).get(int64_t{1}).get("qualification");
        const Value classes = tsv::commonRow("card", heroId).get("classes");
        s.starRows = alterConfigs->card_star_attr.get(qualification).get(classes);
        if (const ::Table* ids = alterConfigs->card_connection.get(heroId).tablePtr())
            ids->forEachIndex([&](int64_t, const Value& bondId) {
                const Value row = tsv::commonRow("card_connection", bondId);
                // Bonds without a config row are dropped, so the bond check can use each row as it
                // is.
                if (row.isTable()) s.bonds.emplace_back(bondId, row);
            });
        s.skinRows = alterConfigs->skin.get(heroId);
    }
    return s;
}

// Builds the cost list of the hero's next star step and tests it against what the player holds. At
// star 2, step 3, the costs come from row 4 if there is one; otherwise from the final costs of row
// 3, provided its maxStarStep is 3.
void CardRedDotCache::starPart(CardCache& cache, Value& entry) {
    const Value rows = cache.fixed.starRows.get(cache.star);
    if (cache.star >= maxStar_ || !cache.fixed.starRows.isTable() || !rows.isTable()) {
        entry.set("upStar", false);
        return;
    }
    Value costs = makeTable();
    const Value next = rows.get(cache.starStep + 1);
    if (next.isTable()) {
        costs.asTable().append(cost(cache.fixed.fragId, next.get("costFragmentNum")));
        costs.asTable().append(cost(next.get("costItemId1"), next.get("costItemNum1")));
    } else {
        const Value last = rows.get(cache.starStep);
        // The default of -1 matches no real step, so a row without maxStarStep offers no final
        // costs and the list stays empty.
        if (last.isTable() && last.getInt("maxStarStep", -1) == cache.starStep)
            for (int n = 1; n <= 3; ++n)
                costs.asTable().append(cost(last.get("finalCostItemId" + std::to_string(n)),
                                            last.get("finalCostItemNum" + std::to_string(n))));
    }
    // An empty cost list means there is no step to take, not a free one, so it starts as not
    // affordable.
    bool affordable = costs.asTable().length() > 0;
    bool silverEnough = true;
    costs.asTable().forEachIndex([&](int64_t, const Value& c) {
        // The check stops at the first cost that falls short. activeSilverEnough is therefore
        // false only when silver is that first cost: with fragments short and silver listed after
        // them, it stays true.
        if (!affordable) return;
        const Value id = c.get("id");
        const double need = c.getNumber("count", 0);
        const bool ok = held(id) >= need;
        if (isCurrency(id) && id.toInt(0) == kSilver) silverEnough = ok;
        affordable = ok;
    });
    cache.params = costs;
    cache.canActive = affordable;
    cache.activeSilverEnough = silverEnough;
    entry.set("upStar", affordable);
}

// True in two cases: an empty slot can be filled from the bag, or all six slots are filled and the
// quality is below its cap. Either way the hero must first reach needLv of the row for the current
// quality; a missing needLv reads as 9999, which keeps the badge off at normal levels.
bool CardRedDotCache::equipPart(const Value& heroId, const Value& hero) const {
    const int64_t level = hero.getInt("level", 0);
    const int64_t quality = hero.getInt("quality", 0);
    const Value row = alterConfigs ? alterConfigs->card_adv.get(heroId).get(quality) : Value();
    if (!row.isTable() || row.getInt("needLv", 9999) > level) return false;
    const Value equips = hero.get("equips");
    int64_t filled = 0;
    for (int64_t s = 1; s <= kEquipSlots; ++s) {
        // A slot holding -1 is empty, and so is one missing from a short or absent list.
        if (slot(equips, s, -1) != -1) {
            ++filled;
            continue;
        }
        const std::string n = std::to_string(s);
        if (level >= row.getInt("needLv_" + n, 0) &&
            uieasy::hostItemCount(row.get("equip_" + n)) >= 1)
            return true;
    }
    // Without a numeric setting the cap is 99999, in effect no limit.
    const Value top = easy::settingInForce("HERO_MAX_QUALITY");
    return filled == kEquipSlots && quality < (top.isNumber() ? top.toInt() : 99999);
}

// Starts from the skin map of the previous entry and marks all owned skins first, so the pass over
// the hero's rows can skip them. The other skins are judged anew each time: one that was InBag
// drops back to Unavailable when its item is gone and its cost is not held.
void CardRedDotCache::skinPart(const CardCache& cache, Value& entry) const {
    Value skins = entry.get("skin");
    if (!skins.isTable()) skins = makeTable();
    if (const ::Table* owned = uieasy::hostModule(kSkinRecord).tablePtr())
        owned->forEach([&](const Value& id, const Value&) { skins.set(id, int64_t{Owned}); });
    if (const ::Table* rows = cache.fixed.skinRows.tablePtr())
        rows->forEachIndex([&](int64_t, const Value& row) {
            const Value id = row.get("skinId");
            if (!id.isNumber()) return;
            // Skin id 0 counts as owned without asking the record or the bag.
            if (id.toInt() == 0) {
                skins.set(id, int64_t{Owned});
                return;
            }
            const Value state = skins.get(id);
            if (state.isNumber() && state.toInt() >= Owned) return;
            // The bag is asked before the cost, so a skin both in the bag and affordable is InBag.
            int64_t now = Unavailable;
            if (uieasy::hostItemCount(id) > 0)
                now = InBag;
            else if (allHeld(tsv::commonRow("card_skin_item", id).get("cost")))
                now = Makeable;
            skins.set(id, now);
        });
    entry.set("skin", skins);
}

// Blocks under a flag test clear their badge before working it out; when skipped, they leave the
// value of the previous entry standing. Star, equipment and skin parts run regardless of the
// flags.
Value CardRedDotCache::checkOneCardRedDotInfo(const Value& heroId, const Value& hero,
                                              const Flags& flags, const Value& previous) {
    Value entry = previous.isTable() ? previous : makeTable();
    const int64_t id = heroId.toInt(0);
    auto found = caches_.find(id);
    if (found == caches_.end()) found = caches_.emplace(id, CardCache{staticPart(heroId)}).first;
    CardCache& cache = found->second;
    const int64_t level = hero.getInt("level", 0);

    if (flags.exp || flags.expItemCount || flags.playerLevel) {
        entry.set("up1", false);
        entry.set("up5", false);
        // Any experience at all is enough; the amount a level costs is not checked. With the
        // player at 30, a hero at 25 gets both badges, one at 26 just "up1", and one at 30
        // neither.
        if ((snapshot_.exp > 0 || snapshot_.expItemCount > 0) && level < snapshot_.playerLevel) {
            entry.set("up1", true);
            entry.set("up5", snapshot_.playerLevel - level >= 5);
        }
    }
    cache.star = hero.getInt("star", 0);
    cache.starStep = hero.getInt("starStep", 0);
    cache.frag = uieasy::hostItemCount(cache.fixed.fragId);
    starPart(cache, entry);

    if (flags.skillPoint || flags.yinLiang || flags.exp) {
        entry.set("skillLvUp", false);
        if (snapshot_.skillPoint > 0 && snapshot_.yinLiang > 0) {
            const Value skills = hero.get("skills");
            for (int64_t s = 1; s <= kSkillSlots; ++s) {
                const int64_t l = slot(skills, s, 0);
                const std::optional<double> price = uieasy::getSkillLevelUpCost(Value(s), Value(l));
                // The slot must be learned (level above 0), below the cap for the hero's level,
                // and have a known price that the silver covers. One such slot is enough, hence
                // the break.
                if (l > 0 && l < uieasy::getSkillMaxLevel(Value(s), Value(level)) && price &&
                    *price <= snapshot_.yinLiang) {
                    entry.set("skillLvUp", true);
                    break;
                }
            }
        }
    }
    if (flags.cardsCount || flags.totalStar || flags.SBCount || flags.SBTotalLevel ||
        flags.yinLiang) {
        entry.set("jibanUp", false);
        for (const auto& [bondId, row] : cache.fixed.bonds) {
            const std::optional<uieasy::BondProcess> p =
                uieasy::getCardJBProcessData(bondId, heroId, row);
            // A bond counts when its condition is met, it is not at its maximum and its own
            // currency covers the price.
            if (p && p->state.conditionMeet && !p->state.max &&
                uieasy::getCurrencyCount(Value(p->state.currency)) >= p->state.count) {
                entry.set("jibanUp", true);
                break;
            }
        }
    }
    entry.set("equip", equipPart(heroId, hero));
    skinPart(cache, entry);
    // Done last and outside the flag blocks, so a badge carried over from the previous entry also
    // goes out while its function is closed.
    if (!uieasy::functionOn(Value(kSkillFunction)).open) entry.set("skillLvUp", false);
    if (!uieasy::functionOn(Value(kBondFunction)).open) entry.set("jibanUp", false);
    return entry;
}

bool CardRedDotCache::showAllBadges() {
#ifdef GAME_DEVELOPER_BUILD
    return ui::SHOW_RED_DOT && debugLevel() == 2 && editorEnabled();
#else
    return false;
#endif
}

// Copies into a new table so that the forced flags do not end up in the stored entry. Flags the
// entry lacks are added as well.
Value CardRedDotCache::withEveryFlag(const Value& entry) {
    Value copy = makeTable();
    if (const ::Table* t = entry.tablePtr())
        t->forEach([&](const Value& k, const Value& v) { copy.set(k, v); });
    for (const char* flag : kFlags)
        copy.set(flag, true);
    return copy;
}

Value CardRedDotCache::getAllCardsRedDotInfo() const {
    const bool all = showAllBadges();
    Value map = makeTable();
    for (const auto& [id, entry] : entries_)
        map.set(id, all ? withEveryFlag(entry) : entry);
    return map;
}

// No value for an id that is not a whole number or a hero not evaluated since the last reset,
// which tells these apart from a hero whose badges are all off.
std::optional<Value> CardRedDotCache::getCardRedDotInfo(const Value& heroId) const {
    if (!heroId.isIntegral()) return std::nullopt;
    auto it = entries_.find(heroId.asInt());
    if (it == entries_.end()) return std::nullopt;
    return showAllBadges() ? withEveryFlag(it->second) : it->second;
}

// The figures are those of the hero's last evaluation; bag and currency counts may have moved
// since.
std::optional<Value> CardRedDotCache::getCardCache(const Value& heroId) const {
    if (!heroId.isIntegral()) return std::nullopt;
    auto it = caches_.find(heroId.asInt());
    if (it == caches_.end()) return std::nullopt;
    const CardCache& c = it->second;
    return makeMap({{"fragId", c.fixed.fragId},
                    {"star", c.star},
                    {"starStep", c.starStep},
                    {"frag", c.frag},
                    {"params", c.params},
                    {"canActive", c.canActive},
                    {"activeSilverEnough", c.activeSilverEnough}});
}

// Reads the stored entries directly, so the show-all switch has no effect here. Skin states 0 and
// 3 raise no badge.
bool CardRedDotCache::anyBadge() const {
    for (const auto& [id, entry] : entries_) {
        for (const char* flag : kFlags)
            if (entry.get(flag).truthy()) return true;
        bool skin = false;
        if (const ::Table* t = entry.get("skin").tablePtr())
            t->forEach([&](const Value&, const Value& s) {
                skin = skin || (s.isNumber() && (s.toInt() == InBag || s.toInt() == Makeable));
            });
        if (skin) return true;
    }
    return false;
}
