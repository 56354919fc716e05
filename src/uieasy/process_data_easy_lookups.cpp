/*
 * Answers questions of the screens about heroes, items, fragments, attributes, gifts and stages
 * from the design tables, the derived lookups in alterConfigs and the player's module records. The
 * functions only read, and work out their answer afresh on each call. Most start from an item or
 * card id, follow an attribute column to the hero or weapon meant, and read a count or level
 * there. addDataLookups wraps them for the table, where an empty optional becomes nil and several
 * results become a list. alterConfigs can be null, so each use of it is guarded.
 */
#include "uieasy/process_data_easy_lookups.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include "base/format.h"
#include "base/number.h"
#include "config/hero_card.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/easy/uieasy_data.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "process_data_easy";
// The keys of the player's module records that hostModule is asked for.
constexpr int64_t kFocusModule = 17;
constexpr int64_t kWeaponModule = 20;
constexpr int64_t kFrameModule = 35;
constexpr int64_t kTimedGiftModule = 67;
constexpr int64_t kGiftIndexes = 20;
constexpr int64_t kActivityModule = 12;
constexpr int64_t kOnlineActivity = 124;
// Used as the star limit when the HERO_MAX_STAR setting is no number.
constexpr double kDefaultMaxStar = 999;

// Numbers and texts end up in one form, so the number 12 and the text "12" compare equal. Other
// kinds, nil included, give an empty text.
std::string textOf(const Value& v) {
    if (v.isString()) return std::string(v.asString());
    if (v.isNumber()) return numberToText(v);
    return {};
}

Value itemRow(const Value& id) {
    return tsv::commonRow("item", id);
}

int64_t itemType(const Value& id) {
    return itemRow(id).getInt("itemType");
}

// The column is passed through langtool, so the result is the text to show; an item without a row
// or name gives an empty one.
std::string itemName(const Value& id) {
    const Value name = itemRow(id).get("itemName");
    return name.isNil() ? std::string() : langtool::getStr(name);
}

// The `qualification` of the card's attribute row at the star.
Value qualificationAt(const Value& cardId, int64_t star) {
    if (!alterConfigs) return Value();
    return alterConfigs->card_attr.get(cardId).get(star).get("qualification");
}

// The hero of a hero item (its own id) or of a hero fragment (`attribute1`).
Value heroOfItem(const Value& itemId) {
    const int64_t type = itemType(itemId);
    if (type == game::ITEM_TYPE["Card"]) return itemId;
    if (type == game::ITEM_TYPE["CardFragments"]) return itemRow(itemId).get("attribute1");
    return Value();
}

// Field 1 of the weapon's record, 0 when there is none. Callers take a level of at least 1 as
// owning the weapon.
double weaponLevel(const Value& weaponId) {
    return hostModule(kWeaponModule).get(weaponId).getNumber(1, 0);
}

bool hasCardRow(const Value& id) {
    return !id.isNil() && tsv::commonRow("card", id).isTable();
}

std::string fixed2(double v) {
    return fmt::format("{:.2f}", v);
}

std::string withDecimals(double v, int decimals) {
    return fmt::format("{:.{}f}", v, decimals);
}

std::optional<game::AttrRule> attrRule(std::string_view name) {
    return game::ATTRS.find(name);
}

}  // namespace

// Marks a player's own text with a final "a" and leaves a text that langtool can translate as it
// is. getRealMemo undoes this: "hello" is stored as "helloa" and shown as "hello".
std::string processMemo(const Value& text) {
    const std::string s = textOf(text);
    if (s.empty()) return s;
    // A lookup that answers the very same text counts as no translation, here and in the two
    // functions below.
    if (auto t = langtool::findServerPushStr(Value(s)); t && *t != s) return s;
    return s + "a";
}

std::string getRealMemo(const Value& text) {
    const std::string s = textOf(text);
    if (s.empty()) return s;
    // The translation is tried before the mark is cut, because a translatable text carries no mark
    // and may itself end in "a".
    if (auto t = langtool::findServerPushStr(Value(s)); t && *t != s) return *t;
    // Only texts that went through processMemo should come here: an unmarked "banana" would be
    // shown as "banan".
    if (s.back() == 'a') return s.substr(0, s.size() - 1);
    return s;
}

std::string getGuildNotice(const Value& text) {
    const std::string s = textOf(text);
    // "0" stands for no notice, just as an empty text does.
    if (s.empty() || s == "0") return {};
    if (auto t = langtool::findServerPushStr(Value(s)); t && *t != s) return *t;
    // The last byte is cut whatever it is, so an untranslated notice is expected to carry a
    // one-byte end mark.
    return s.substr(0, s.size() - 1);
}

bool isStringAllSpaceOrEmpty(const Value& text) {
    if (text.isNil()) return true;
    const std::string s = textOf(text);
    // Only the space character counts, so a tab or line break makes the answer false. An empty
    // text passes, and so does a value that is neither text nor number.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

// Splits an avatar id into hero, frame and skin. The picture half can name a skin item instead of
// a hero; then the hero is looked up in the skin's attribute1 and the skin id is returned as well.
std::optional<AvatarSplit> getAvatarSeprateId(const Value& avatarId) {
    auto parts = getHeroIDAFrameID(avatarId);
    if (!parts) return std::nullopt;
    const Value low(parts->iconId);
    const Value frame(parts->frameId);
    if (itemType(low) == game::ITEM_TYPE["Skin"]) {
        const Value card = itemRow(low).get("attribute1");
        // The column may hold the id as text: "1001" becomes the number 1001, and something
        // unreadable becomes 0.
        return AvatarSplit{card.isNumber() ? card : Value(margs::dataNumber(card, 0)), frame, low};
    }
    return AvatarSplit{low, frame, Value()};
}

// Compares the top-level fields in two passes, and a change outweighs an addition. From {a: 1} to
// {a: 2, b: 1} gives "TRUE", to {a: 1, b: 1} gives "FALSE", and to {a: 1} gives "NOTHING". "FALSE"
// thus means that fields were only added, not that the records are equal.
int64_t compareDataSingleDeep(const Value& oldRecord, const Value& newRecord) {
    bool changed = false;
    if (const ::Table* t = oldRecord.tablePtr())
        t->forEach([&](const Value& k, const Value& v) {
            const Value now = newRecord.get(k);
            // A field that has vanished from the new record counts as changed.
            if (!now.truthy() || !(now == v)) changed = true;
        });
    if (changed) return game::RETURN_CODE["TRUE"];
    bool added = false;
    if (const ::Table* t = newRecord.tablePtr())
        t->forEach([&](const Value& k, const Value&) {
            if (oldRecord.get(k).isNil()) added = true;
        });
    return added ? game::RETURN_CODE["FALSE"] : game::RETURN_CODE["NOTHING"];
}

// Order: cards with a row first, then those with a range, then the smaller range, then the larger
// id. Range 100 comes before 300; with equal ranges, id 1005 comes before 1002. Equal ids give
// false both ways, as a sort comparator must.
bool sortHerosInTeamByCardId(const Value& a, const Value& b) {
    // NOTE: the rows' own rule (a missing card or range ties with everything) is no strict weak
    // ordering; missing rows and ranges go last instead.
    const bool rowA = hasCardRow(a), rowB = hasCardRow(b);
    if (rowA != rowB) return rowA;
    if (!rowA) return margs::dataNumber(a, 0) > margs::dataNumber(b, 0);
    const Value rangeA = tsv::commonRow("card", a).get("range");
    const Value rangeB = tsv::commonRow("card", b).get("range");
    if (rangeA.isNumber() != rangeB.isNumber()) return rangeA.isNumber();
    if (rangeA.isNumber() && rangeA.asNumber() != rangeB.asNumber())
        return rangeA.asNumber() < rangeB.asNumber();
    return margs::dataNumber(a, 0) > margs::dataNumber(b, 0);
}

// The cost rises in a straight line from the given level, by slot. Slot 1 costs 100 at level 1,
// 500 at level 2 and 1000 at level 3; slot 3 costs 10500 at level 2; slot 4 costs 22000 at level
// 3. An unknown slot or a level that is no number has no cost.
std::optional<double> getSkillLevelUpCost(const Value& slot, const Value& level) {
    if (!level.isNumber()) return std::nullopt;
    const double l = level.asNumber();
    switch (slot.toInt(0)) {
        case 1:
        case 2:
            return l == 1 ? 100 : (l - 1) * 500;
        case 3:
            return l == 1 ? 10000 : 10000 + (l - 1) * 500;
        case 4:
            return l == 1 ? 20000 : 20000 + (l - 1) * 1000;
        default:
            return std::nullopt;
    }
}

double getSkillMaxLevel(const Value& slot, const Value& heroLevel) {
    const Value offsets = easy::settingInForce("HERO_MAX_SKILL_CLEVEL");
    // The setting holds, per slot, how far the skill stays behind the hero. With an offset of 20,
    // a hero of level 50 allows 30; at level 20 the difference is 0 and the answer is raised to 1.
    const double max = heroLevel.toNumber(0) - offsets.getNumber(slot, 0);
    return max > 0 ? max : 1;
}

Value getTalentCfg(const Value& cardId, const Value& index) {
    const Value talents = tsv::commonRow("card", cardId).get("talents");
    // Without an index the card's first talent is meant.
    const Value id = talents.get(index.isNil() ? Value(1) : index);
    if (id.isNil()) return Value();
    const Value row = tsv::commonRow("card_masteries", id);
    return row.isTable() ? row : Value();
}

std::string getTalentDetailByCfg(const Value& row) {
    // Prefers the written description. Without one it builds a sentence from the attribute's name
    // and value, and it gives an empty text when the attribute number is missing or unknown.
    if (!row.isTable()) return {};
    const std::string desc = langtool::getStr(row.get("desc"));
    if (!desc.empty()) return desc;
    const Value type = row.get("propertyType");
    if (!type.isNumber()) return {};
    const std::optional<std::string_view> name = game::ATTR_NUM.find(type.toInt());
    if (!name) return {};
    const double value = row.getNumber("propertyValue", 0);
    const std::optional<game::AttrRule> rule = attrRule(*name);
    // The attribute's own format decides how the value looks; without one the plain number is
    // followed by the translated "dot".
    const std::string valueText = rule && !rule->format.empty()
                                      ? formatText(rule->format, value)
                                      : numberToText(value) + langtool::getStr("dot");
    return langtool::formatStr("tip_talent_promote", langtool::getStr(Value(*name)), valueText);
}

Value getOwnFrames() {
    return getOwnFrameData(hostPlayer().getInt("vip"), hostModule(kFrameModule),
                           timetool::getTime());
}

// Maps each gift still on offer to the list of its recorded indexes. Entries read "gift_index":
// with record 12_1 and 12_2 and buyRecord 12_1, index 2 is still open, so the result is 12 with
// {1, 2}. The bought index stays in the list. Once 12_2 is bought too, gift 12 drops out.
Value getLimitGiftIds() {
    const Value gifts = hostModule(kTimedGiftModule);
    std::set<std::string> record, bought;
    auto collect = [](const Value& list, std::set<std::string>& into) {
        if (const ::Table* t = list.tablePtr())
            t->forEach([&](const Value&, const Value& v) { into.insert(textOf(v)); });
    };
    collect(gifts.get("record"), record);
    collect(gifts.get("buyRecord"), bought);
    std::map<std::string, std::set<int64_t>> indexes;
    for (const std::string& entry : record) {
        // Splits at the last underscore, so a gift id may contain underscores itself.
        const size_t bar = entry.rfind('_');
        if (bar == std::string::npos) continue;
        auto index = parseFiniteNumber(entry.substr(bar + 1));
        // An entry whose index is no number is skipped, like one without an underscore.
        if (!index) continue;
        indexes[entry.substr(0, bar)].insert(index->toInt());
    }
    Value out = makeTable();
    for (const auto& [gift, list] : indexes) {
        bool onOffer = false;
        // The gift is on offer as soon as one index from 1 to 20 is recorded and not bought; the
        // loop stops there.
        for (int64_t i = 1; i <= kGiftIndexes && !onOffer; ++i) {
            const std::string key = formatText("%s_%s", gift, i);
            onOffer = record.count(key) > 0 && bought.count(key) == 0;
        }
        if (!onOffer) continue;
        Value ids = makeTable();
        for (int64_t i : list)
            ids.asTable().append(Value(i));
        // A gift id that reads as a number becomes a number key, so callers find gift 12 under 12
        // and not under "12".
        auto giftId = parseFiniteNumber(gift);
        out.set(giftId ? *giftId : Value(gift), ids);
    }
    return out;
}

// Finds the first entry of the activity whose index is not among the claimed ones. Gives nothing
// when the host supplies no entries or when as many rewards are claimed as there are entries.
std::optional<OnlineReward> getActivity124Data() {
    const ScreenHost& h = screenHost();
    const Value entries = h.activity ? h.activity(kOnlineActivity).get("itemDatas") : Value();
    const ::Table* list = entries.tablePtr();
    if (!list) return std::nullopt;
    std::set<int64_t> claimed;
    if (const ::Table* lines =
            hostModule(kActivityModule).get(kOnlineActivity).get("rewardLine").tablePtr())
        lines->forEach([&](const Value&, const Value& i) { claimed.insert(i.toInt(0)); });
    if (claimed.size() >= list->length()) return std::nullopt;
    std::optional<OnlineReward> next;
    list->forEachIndex([&](int64_t i, const Value& entry) {
        // The walk is not stopped early, so the first hit is protected by the test of next.
        if (next || claimed.count(i)) return;
        const Value rewards = entry.get(5);
        // Field 1 is multiplied by 60 to give seconds: a 5 there means 300. Missing rewards become
        // an empty table, so callers can walk them without a test.
        next = OnlineReward{i, entry.getNumber(1, 0) * 60, rewards.isNil() ? makeTable() : rewards};
    });
    return next;
}

std::optional<std::pair<std::string, std::string>> getAttrNameAndValue(const Value& attrTypeId,
                                                                       const Value& value,
                                                                       const Value& valueType) {
    const std::optional<std::string_view> name =
        attrTypeId.isNumber() ? game::ATTR_NUM.find(attrTypeId.toInt()) : std::nullopt;
    if (!name) return std::nullopt;
    const double v = value.toNumber(0);
    std::string text;
    // Two ways to write the value. Without a valueType the attribute's rule sets decimals and
    // format; with one the rule is not consulted and only the number and the type count.
    if (valueType.isNil()) {
        const std::optional<game::AttrRule> rule = attrRule(*name);
        // Without a decimals entry the value is rounded up to a whole number.
        text =
            rule && rule->decimals ? withDecimals(v, *rule->decimals) : numberToText(std::ceil(v));
        if (rule && !rule->format.empty()) text = formatText(rule->format, text);
    } else {
        // Values strictly between 0 and 1 keep two decimals, since rounding up would turn them all
        // into 1. So 0.256 with type 2 gives "0.26%", and 12.3 gives "13%".
        text = v > 0 && v < 1 ? fixed2(v) : numberToText(std::ceil(v));
        if (valueType.toInt() == 2) text += "%";
    }
    return std::pair{langtool::getStr(Value(*name)), text};
}

bool judegIsWatch(const Value& playerId) {
    bool found = false;
    // The id is compared as it comes, with no conversion between text and number.
    if (const ::Table* t = hostModule(kFocusModule).get("watch").tablePtr())
        t->forEach([&](const Value&, const Value& v) { found = found || v == playerId; });
    return found;
}

StageInfo getBattleInfoByChapterIdx(const Value& dungeonType, const Value& chapter,
                                    const Value& stageIndex) {
    const Value id = alterConfigs
                         ? alterConfigs->instance.get(dungeonType).get(chapter).get(stageIndex)
                         : Value();
    // Without a stage id the default StageInfo is returned and the "instance" table is not asked.
    if (id.isNil()) return {};
    return {id, tsv::commonRow("instance", id)};
}

// Builds a set: the keys are server ids and each value is true. Several roles on one server fall
// together into one key.
Value getHasRoleServerId() {
    const ScreenHost& h = screenHost();
    Value servers = makeTable();
    const Value roles = h.accountRoles ? h.accountRoles() : Value();
    if (const ::Table* t = roles.tablePtr())
        t->forEach([&](const Value& playerId, const Value&) {
            // The account's roles are keyed by player id, possibly as text, so the key is read as
            // a number before the server is derived from it.
            servers.set(getActualServerID(Value(margs::dataNumber(playerId, 0))), true);
        });
    return servers;
}

// Writes the value by the attribute's rule. Without decimals in the rule, 5.2 is rounded up to
// "6"; with two decimals 5.5 becomes "5.50", while a whole 5 stays "5". With no format a plus sign
// is put in front, as in "+5".
std::optional<std::string> getAttrValueAccName(const Value& attrName, double value) {
    const std::optional<game::AttrRule> rule =
        attrName.isString() ? attrRule(attrName.asString()) : std::nullopt;
    if (!rule) return std::nullopt;
    std::string text;
    if (!rule->decimals)
        text = numberToText(std::ceil(value));
    else if (value != std::floor(value))
        text = withDecimals(value, *rule->decimals);
    else
        text = numberToText(value);
    return rule->format.empty() ? "+" + text : formatText(rule->format, text);
}

std::optional<bool> isMiniItem(const Value& itemId) {
    static const std::set<int64_t> kMini = {2, 3, 8, 9, 12, 13, 14, 15, 18, 20, 21, 22, 23, 27};
    const double n = itemId.toNumber(0);
    // Ids between 400 and 500, both ends excluded, are answered without their row. Others need
    // one, and an item without a row gives nothing rather than false.
    if (n > 400 && n < 500) return true;
    const Value row = itemRow(itemId);
    if (!row.isTable()) return std::nullopt;
    return kMini.count(row.getInt("itemType")) > 0;
}

// Decides by id range alone: 201 to 399 is equipment, 401 to 499 is not. The borders 200, 400 and
// 500, and ids outside, give nothing.
std::optional<bool> type26IsEquipment(const Value& itemId) {
    const double id = itemId.toNumber(0);
    if (id > 200 && id < 400) return true;
    if (id > 400 && id < 500) return false;
    return std::nullopt;
}

bool isOwnCardOrShenBing(const Value& itemId) {
    const Value row = itemRow(itemId);
    // The type decides which id to follow. Type 1 is looked up by the item's own id and type 2 by
    // attribute1, both among the owned cards. Types 17 and 18 lead to a weapon, through attribute2
    // and attribute1 respectively, so the two columns must not be swapped.
    switch (row.getInt("itemType")) {
        case 1:
            return ownedCard(itemId).has_value();
        case 2:
            return ownedCard(row.get("attribute1")).has_value();
        case 17:
            return weaponLevel(row.get("attribute2")) >= 1;
        case 18:
            return weaponLevel(row.get("attribute1")) >= 1;
        default:
            return false;
    }
}

// Nothing means that the card has no skin entry at all; false means that it has one, but each
// skinId in it is 0 or missing.
std::optional<bool> haveAnySkin(const Value& cardId) {
    if (!alterConfigs) return std::nullopt;
    const ::Table* skins = alterConfigs->skin.get(cardId).tablePtr();
    if (!skins) return std::nullopt;
    bool any = false;
    skins->forEach(
        [&](const Value&, const Value& row) { any = any || row.getNumber("skinId", 0) != 0; });
    return any;
}

// The composite count belongs to the card's qualification at star 1, not to the card itself. A nil
// id gives nil, while a card without qualification or count gives -1, so callers can tell the two
// apart.
Value getFragCountAccCardId(const Value& cardId) {
    if (cardId.isNil()) return Value();
    const Value q = qualificationAt(cardId, 1);
    if (!alterConfigs || q.isNil()) return Value(-1);
    const Value n = alterConfigs->card_star.get(q).get(1).get("composite");
    return n.isNumber() ? n : Value(-1);
}

// The number of fragments to show as the goal for a hero. For a hero not owned it is the count
// that composes the card; for an owned one, the count of this fragment in the cost of the next
// star. It is 0 at the star limit, without a cost, or when the cost does not name the fragment.
Value getCurrShowCardFrag(const Value& fragmentItemId) {
    const Value hero = itemRow(fragmentItemId).get("attribute1");
    if (hero.isNil()) return Value(0);
    const std::optional<Value> card = ownedCard(hero);
    if (!card) return getFragCountAccCardId(hero);
    const Value max = easy::settingInForce("HERO_MAX_STAR");
    const double star = card->getNumber("star", 0);
    if (star <= 0 || star >= (max.isNumber() ? max.asNumber() : kDefaultMaxStar)) return Value(0);
    const Host& h = host();
    const std::optional<Value> cost = h.cardStarUpCost ? h.cardStarUpCost(hero) : std::nullopt;
    std::optional<Value> count;
    if (const ::Table* entries = cost ? cost->tablePtr() : nullptr)
        entries->forEachIndex([&](int64_t, const Value& entry) {
            // Only the first cost entry for this fragment counts.
            if (count || !(entry.get("id") == fragmentItemId)) return;
            const Value n = entry.get("count");
            // An entry without a count gives -1, which differs from the 0 for no entry.
            count = n.isNil() ? Value(-1) : n;
        });
    return count.value_or(Value(0));
}

double getCard2CardFragCount(const Value& cardId, const Value& star) {
    const Value q = qualificationAt(cardId, 1);
    if (!alterConfigs || q.isNil()) return 0;
    return alterConfigs->card_star.get(q).get(star).getNumber("split", 0);
}

double getWeapon2WeaponFragCount(const Value& weaponId) {
    return tsv::commonRow("weapon", weaponId).getNumber("split", 0);
}

// Registers the lookups under the same module name as addProcessDataEasy. Arguments are read by
// position, and a missing one arrives as nil.
void addDataLookups(Table& table) {
    table.setFunction(kModule, "processMemo",
                      [](Args a) { return Value(processMemo(margs::at(a, 0))); });
    table.setFunction(kModule, "getRealMemo",
                      [](Args a) { return Value(getRealMemo(margs::at(a, 0))); });
    table.setFunction(kModule, "getGuildNotice",
                      [](Args a) { return Value(getGuildNotice(margs::at(a, 0))); });
    table.setFunction(kModule, "isStringAllSpaceOrEmpty",
                      [](Args a) { return Value(isStringAllSpaceOrEmpty(margs::at(a, 0))); });
    table.setFunction(kModule, "judegIsWatch",
                      [](Args a) { return Value(judegIsWatch(margs::at(a, 0))); });
    table.setFunction(kModule, "getAvatarSeprateId", [](Args a) -> Value {
        auto s = getAvatarSeprateId(margs::at(a, 0));
        if (!s) return Value();
        Value out = makeList({s->cardId, s->frameId});
        // The list has two entries for a plain hero and a third only when a skin is worn, so its
        // length tells the cases apart.
        if (!s->skinItemId.isNil()) out.asTable().append(s->skinItemId);
        return out;
    });
    table.setFunction(kModule, "compareDataSingleDeep", [](Args a) {
        return Value(compareDataSingleDeep(margs::at(a, 0), margs::at(a, 1)));
    });
    // (dungeon type, chapter, stage index): the stage id (-1 when missing) and its row.
    table.setFunction(kModule, "getBattleInfoByChapterIdx", [](Args a) {
        const StageInfo stage =
            getBattleInfoByChapterIdx(margs::at(a, 0), margs::at(a, 1), margs::at(a, 2));
        return makeList({stage.id, stage.row});
    });
    table.setFunction(kModule, "getHasRoleServerId", [](Args) { return getHasRoleServerId(); });
    table.setFunction(kModule, "sortHerosInTeamByCardId", [](Args a) {
        return Value(sortHerosInTeamByCardId(margs::at(a, 0), margs::at(a, 1)));
    });
    // Three members share one comparator and differ in where the card id comes from: the arguments
    // themselves, the cardId field of two records here, or the "_cardId" user field of two nodes
    // below.
    table.setFunction(kModule, "sortHerosDataInTeam", [](Args a) {
        return Value(
            sortHerosInTeamByCardId(margs::at(a, 0).get("cardId"), margs::at(a, 1).get("cardId")));
    });
    table.setFunction(kModule, "sortHerosInTeam", [](Args a) {
        auto cardOf = [](const Value& v) {
            engine::Node* node = margs::node(v);
            // A value that is no node gives a nil card id, which the comparator puts last.
            return node ? node->getUserField("_cardId") : Value();
        };
        return Value(sortHerosInTeamByCardId(cardOf(margs::at(a, 0)), cardOf(margs::at(a, 1))));
    });
    table.setFunction(kModule, "getSkillLevelUpCost", [](Args a) -> Value {
        auto cost = getSkillLevelUpCost(margs::at(a, 0), margs::at(a, 1));
        return cost ? Value(*cost) : Value();
    });
    table.setFunction(kModule, "getSkillMaxLevel", [](Args a) {
        return Value(getSkillMaxLevel(margs::at(a, 0), margs::at(a, 1)));
    });
    table.setFunction(kModule, "getTalentCfg",
                      [](Args a) { return getTalentCfg(margs::at(a, 0), margs::at(a, 1)); });
    table.setFunction(kModule, "getTalentDetail", [](Args a) {
        return Value(getTalentDetailByCfg(getTalentCfg(margs::at(a, 0), margs::at(a, 1))));
    });
    table.setFunction(kModule, "getTalentDetailByCfg",
                      [](Args a) { return Value(getTalentDetailByCfg(margs::at(a, 0))); });
    // (attrTypeId, value, valueType): the attribute's name text and the value text.
    table.setFunction(kModule, "getAttrNameAndValue", [](Args a) -> Value {
        const auto named = getAttrNameAndValue(margs::at(a, 0), margs::at(a, 1), margs::at(a, 2));
        if (!named) return Value();
        return makeList({named->first, named->second});
    });
    table.setFunction(kModule, "getFmtValueAccType", [](Args a) -> Value {
        const Value v = margs::at(a, 0), type = margs::at(a, 1);
        // Type 1 rounds up and type 2 shows two decimals with a percent sign: 12.5 becomes "13" or
        // "12.50%". A missing argument gives an empty text, an unknown type nil.
        if (v.isNil() || type.isNil()) return Value("");
        if (type.toInt() == 1) return Value(numberToText(std::ceil(v.toNumber(0))));
        if (type.toInt() == 2) return Value(fixed2(v.toNumber(0)) + "%");
        return Value();
    });
    table.setFunction(kModule, "getAttrValueAccName", [](Args a) {
        return margs::orNil(getAttrValueAccName(margs::at(a, 0), margs::at(a, 1).toNumber(0)));
    });
    table.setFunction(kModule, "isFrameOrTitleLimit",
                      [](Args a) { return Value(isFrameOrTitleLimit(margs::at(a, 0))); });
    table.setFunction(kModule, "getOwnFrameData", [](Args) { return getOwnFrames(); });
    table.setFunction(kModule, "getLimitGiftIds", [](Args) { return getLimitGiftIds(); });
    // The next reward of the online-time activity: (index, seconds online needed, rewards).
    table.setFunction(kModule, "getActivity124Data", [](Args) -> Value {
        auto next = getActivity124Data();
        if (!next) return Value();
        return makeList({next->index, next->seconds, next->rewards});
    });

    // Hero, item and fragment lookups.
    table.setFunction(kModule, "isItemOfThisType", [](Args a) {
        const Value type = itemRow(margs::at(a, 0)).get("itemType");
        // The nil test keeps an item without a type from matching when the type asked for is
        // missing too.
        return Value(!type.isNil() && type == margs::at(a, 1));
    });
    table.setFunction(kModule, "type26IsEquipment", [](Args a) -> Value {
        const std::optional<bool> wearable = type26IsEquipment(margs::at(a, 0));
        return wearable ? Value(*wearable) : Value();
    });
    table.setFunction(kModule, "isMiniItem",
                      [](Args a) { return margs::orNil(isMiniItem(margs::at(a, 0))); });
    table.setFunction(kModule, "isOwnCardOrShenBing",
                      [](Args a) { return Value(isOwnCardOrShenBing(margs::at(a, 0))); });
    table.setFunction(kModule, "isOwnTheSB",
                      [](Args a) { return Value(weaponLevel(margs::at(a, 0)) > 0); });
    table.setFunction(kModule, "getCardQualAccItemId", [](Args a) {
        const Value q = qualificationAt(heroOfItem(margs::at(a, 0)), 1);
        // 15 is the answer when no number is found for the hero's qualification at star 1.
        return q.isNumber() ? q : Value(15);
    });
    table.setFunction(kModule, "getCardComboTypes", [](Args a) {
        return margs::list(config::comboTypes(tsv::commonRow("card", margs::at(a, 0))));
    });
    table.setFunction(kModule, "haveAnySkin",
                      [](Args a) { return margs::orNil(haveAnySkin(margs::at(a, 0))); });
    table.setFunction(kModule, "getCard2CardFragCount", [](Args a) {
        const int64_t star = margs::at(a, 1).toInt(1);
        const Value q = qualificationAt(margs::at(a, 0), star);
        if (!alterConfigs || q.isNil()) return Value(0);
        return Value(alterConfigs->card_star.get(q).get(star).getNumber("split", 0));
    });
    table.setFunction(kModule, "getWeapon2WeaponFragCount", [](Args a) {
        return Value(tsv::commonRow("weapon", margs::at(a, 0)).getNumber("split", 0));
    });
    table.setFunction(kModule, "getFragCountAccCardId",
                      [](Args a) { return getFragCountAccCardId(margs::at(a, 0)); });
    table.setFunction(kModule, "getCard2CardFragCount", [](Args a) {
        return Value(getCard2CardFragCount(margs::at(a, 0), margs::at(a, 1)));
    });
    table.setFunction(kModule, "getWeapon2WeaponFragCount",
                      [](Args a) { return Value(getWeapon2WeaponFragCount(margs::at(a, 0))); });
    table.setFunction(kModule, "getCurrShowCardFrag",
                      [](Args a) { return getCurrShowCardFrag(margs::at(a, 0)); });
    table.setFunction(kModule, "getCardFragInfo", [](Args a) -> Value {
        // attribute1 of a fragment names the hero it makes, and both the count and the name
        // returned are that hero's.
        const Value hero = itemRow(margs::at(a, 0)).get("attribute1");
        if (hero.isNil()) return Value();
        return makeList({getFragCountAccCardId(hero), itemName(hero)});
    });
    table.setFunction(kModule, "getEquipFragInfo", [](Args a) -> Value {
        // Equipment fragments keep their target in attribute3, where card and treasure fragments
        // use attribute1.
        const Value equip = itemRow(margs::at(a, 0)).get("attribute3");
        if (equip.isNil()) return Value();
        return makeList({tsv::commonRow("equip", equip).get("fusionFragmentNum"), itemName(equip)});
    });
    table.setFunction(kModule, "getTreasureFragInfo", [](Args a) -> Value {
        const Value treasure = itemRow(margs::at(a, 0)).get("attribute1");
        if (treasure.isNil()) return Value();
        const Value n = tsv::commonRow("treasure", treasure).get("composeFragmentNum");
        // A treasure without a fragment count shows -1, the same marker that getFragCountAccCardId
        // uses.
        return makeList({n.isNumber() ? n : Value(-1), itemName(treasure)});
    });
}

}  // namespace uieasy
