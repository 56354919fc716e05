/*
 * Tests the unlock conditions of `function_on` rows against a snapshot of the player. functionOn
 * checks them in a fixed order and returns at the first that fails; functionOnTrace and
 * pendingCityAnimations call it and so follow the same rules. levelPreview looks only at the open
 * level, not at the other conditions. With an empty lookup no text is built, and a refusal carries
 * just its reason.
 */
#include "config/function_on.h"

#include <algorithm>
#include <map>

#include "base/format.h"
#include "base/value_order.h"
#include "config/records.h"
#include "config/tsv.h"

namespace function_on {

namespace {

// Instance ids of chaptered stages: dungeon type x 10000 + chapter x 100 + place.
int64_t instanceIdOf(int64_t type, int64_t chapter, int64_t place) {
    // Type 1, chapter 12, place 3 gives 11203. Ids stay distinct only while chapter and place are
    // below 100.
    return type * 10000 + chapter * 100 + place;
}

// Holds the lookup by reference, so the lookup must outlive it. Calling an empty std::function
// throws, so wanted() has to be asked before str() is given a key that is not empty.
class Texts {
public:
    explicit Texts(const StrLookup& lookup) : lookup_(lookup) {}
    bool wanted() const { return static_cast<bool>(lookup_); }
    std::string str(std::string_view key) const {
        return key.empty() ? std::string() : lookup_(key);
    }

private:
    const StrLookup& lookup_;
};

Unlock refuse(Refusal why, std::string longText = {}, std::string shortText = {}) {
    return Unlock{false, why, std::move(longText), std::move(shortText)};
}

}  // namespace

Unlock functionOn(int64_t id, const PlayerState& player, const StrLookup& lookup) {
    Value row = tsv::commonRow("function_on", id);
    if (!row.isTable()) return refuse(Refusal::NoRow);
    Texts texts(lookup);
    // Comes before the player's conditions, so a closed row refuses at any level. Both texts are
    // the same line.
    if (row.getInt("isOpen") == 0) {
        std::string text = texts.wanted() ? texts.str("to_be_continued") : std::string();
        return refuse(Refusal::Closed, text, text);
    }
    std::string name = texts.wanted() ? texts.str(row.getString("functionName")) : std::string();

    // An absent cell reads as 0, which no player state falls below.
    int64_t level = row.getInt("openLevel");
    if (player.level < level) {
        if (!texts.wanted()) return refuse(Refusal::Level);
        return refuse(Refusal::Level, formatText(texts.str("function_on_tip_level"), level, name),
                      formatText(texts.str("function_on_tip_level_short"), level));
    }

    Value stage = row.get("openBttle");
    // A cell that is not a table sets no stage condition.
    if (stage.isTable() && !records::stagePassed(player.dungeon, stage)) {
        if (!texts.wanted()) return refuse(Refusal::Stage);
        int64_t type = stage.getInt(1), chapter = stage.getInt(2), place = stage.getInt(3);
        Value info = tsv::dataRow("instance_info", instanceIdOf(type, chapter, place));
        std::string stageName = texts.str(info.getString("guanqia_name"));
        return refuse(Refusal::Stage,
                      formatText(texts.str("function_on_tip_instance"), stageName, name),
                      formatText(texts.str("function_on_tip_instance_short"),
                                 formatText("%s-%s", chapter, place)));
    }

    int64_t vip = row.getInt("openVip");
    if (player.vip < vip) {
        if (!texts.wanted()) return refuse(Refusal::Vip);
        // Reuses the level tip behind a "VIP" prefix; the short text stays empty, as it does for
        // the refusals below.
        return refuse(Refusal::Vip,
                      "VIP" + formatText(texts.str("function_on_tip_level"), vip, name));
    }

    int64_t official = row.getInt("openOfficial");
    if (player.officialLevel < official) {
        if (!texts.wanted()) return refuse(Refusal::Official);
        Value rank = tsv::commonRow("guanpin", official);
        std::string rankName =
            texts.str(rank.getString("levelSuperName")) + texts.str(rank.getString("levelName"));
        return refuse(Refusal::Official,
                      formatText(texts.str("function_on_tip_guanpin"), rankName, name));
    }

    Value tech = row.get("openTechnology");
    // A first entry of 0 or below means no technology is required, and guild membership is then
    // not tested either. Membership is checked first so that a player without a guild is told to
    // join one.
    if (tech.getInt(1) > 0) {
        if (!player.inGuild) {
            return refuse(Refusal::NotInGuild, texts.wanted()
                                                   ? texts.str("not_joined_guild_and_please_join")
                                                   : std::string());
        }
        // The first operand keeps an unset callback from being called; it counts as not active.
        bool active =
            player.technologyActive && player.technologyActive(tech.getInt(1), tech.getInt(2));
        if (!active) {
            return refuse(Refusal::Technology,
                          texts.wanted() ? texts.str("ui_guild_keji_weijiesuo") : std::string());
        }
    }

    int64_t money = row.getInt("openMoney");
    if (player.totalRecharge < money) {
        if (!texts.wanted()) return refuse(Refusal::Money);
        return refuse(Refusal::Money,
                      formatText(texts.str("function_on_tip_recharge"), money, name));
    }
    return Unlock{true, Refusal::None, {}, {}};
}

Unlock functionOnTrace(std::span<const int64_t> ids, const PlayerState& player,
                       const StrLookup& texts) {
    static constexpr int64_t kGuildShop[] = {91, 101, 105};
    // The span is pointed at an array with static storage, so it stays valid through the loop.
    // Only a lone 105 is expanded; in a longer list 105 is tested as itself.
    if (ids.size() == 1 && ids[0] == 105) ids = kGuildShop;
    for (int64_t id : ids) {
        if (id <= 0) continue;
        Unlock u = functionOn(id, player, texts);
        if (!u.open) return u;
    }
    return Unlock{true, Refusal::None, {}, {}};
}

// Rising from 10 to 13 with one feature each at 11, 12 and 13 yields those of 12 and 11: the
// downward walk already finds two, so 13 is not visited.
std::vector<PreviewEntry> levelPreview(int64_t from, int64_t to, int64_t maxLevel) {
    std::map<int64_t, std::vector<int64_t>> byLevel;  // open level -> ids, ascending
    Value table = tsv::common("function_on");
    if (const Table* t = table.tablePtr()) {
        for (const Value& key : sortedKeys(*t)) {
            Value row = t->get(key);
            if (key.isInt() && row.getInt("levelPreview") == 1) {
                byLevel[row.getInt("openLevel")].push_back(key.asInt());
            }
        }
    }
    std::vector<PreviewEntry> out;
    // Appends the whole level before counting, so the list can exceed two; the resize at the end
    // then drops the surplus.
    auto take = [&](int64_t level, const std::vector<int64_t>& ids) {
        for (int64_t id : ids)
            out.push_back({id, level, level <= to});
        return out.size() >= 2;
    };
    bool done = false;
    // Walk the levels that hold features only, so a huge maximum costs nothing.
    if (to - from > 1) {
        // lower_bound gives the first level at or above `to`, and stepping back before reading
        // leaves `to` itself to the upward loop. The break excludes `from`, whose features were
        // already reached before the rise.
        for (auto it = byLevel.lower_bound(to); it != byLevel.begin() && !done;) {
            --it;
            if (it->first <= from) break;
            done = take(it->first, it->second);
        }
    }
    for (auto it = byLevel.lower_bound(to); it != byLevel.end() && it->first <= maxLevel && !done;
         ++it) {
        done = take(it->first, it->second);
    }
    if (out.size() > 2) out.resize(2);
    return out;
}

std::vector<int64_t> pendingCityAnimations(const PlayerState& player, const Value& shown) {
    std::vector<int64_t> out;
    Value table = tsv::common("function_on");
    if (const Table* t = table.tablePtr()) {
        t->forEach([&](const Value& key, const Value& row) {
            if (!key.isInt() || row.getInt("cityAni") != 1) return;
            int64_t id = key.asInt();
            // The shown set is checked first, which spares the unlock test for animations already
            // played. No lookup is passed, since only `open` matters here.
            if (!records::containsId(shown, id) && functionOn(id, player).open) out.push_back(id);
        });
    }
    // The ids were gathered in the table's own iteration order, so the result needs its own sort.
    std::sort(out.begin(), out.end(), std::greater<>());
    return out;
}

// For example 25 maps to 21, while an id outside the listed groups, such as 50, maps to itself.
int64_t cityButtonOf(int64_t functionId) {
    if (functionId >= 22 && functionId <= 27) return 21;
    if (functionId >= 42 && functionId <= 44) return 41;
    if (functionId == 82) return 81;
    if (functionId == 122) return 121;
    return functionId;
}

}  // namespace function_on
