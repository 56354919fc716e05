#include "views/city/bag/bag_rules.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <tuple>

#include "base/clock.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "uieasy/card_easy.h"
#include "uieasy/gem_easy.h"
#include "uieasy/treasure_easy.h"
#include "utils/easy/config.h"
#include "utils/easy/uieasy_data.h"
#include "utils/langtool.h"

namespace bag {
namespace {

namespace T {
constexpr int64_t CardFragments = 2, LimitedUse = 4, OnlySellMoney = 5, TreasureChest = 6,
                  OptionalTC = 7, ActivityProp = 8, PlanFragments = 9, HeadFrame = 10, Skin = 11,
                  SkinFragments = 12, FunctionalProp = 13, HGGiftProp = 14, ShenBingFragments = 18,
                  Treasure = 20, TreasureFragments = 21, AlmightyFragments = 22,
                  AdvAlmightyFragments = 23, FunctionalTimes = 24, Gem = 25, Equipment = 26,
                  EquipmentFragments = 27, Recharge = 28, ItemFragments = 29, GemOrigin = 30,
                  Title = 31;
}  // namespace T

constexpr int64_t kDefaultGemCap = 500;
constexpr int64_t kUnknownHeroQualification = 15;

std::vector<Section> buildSections() {
    using enum Order;
    std::vector<Section> out = {
        {"btn_xiaohao", 1, "bag_item_fragments_tag", TitleArg::None, 1, ByKey, {T::ItemFragments}},
        {"btn_xiaohao", 2, "bag_recharge_item_tag", TitleArg::None, 1, ByKey, {T::Recharge}},
        {"btn_xiaohao",
         3,
         "bag_box_item_tag",
         TitleArg::None,
         1,
         QualityUp,
         {T::TreasureChest, T::OptionalTC, T::GemOrigin}},
        {"btn_xiaohao", 4, "bag_activity_item_tag", TitleArg::None, 1, ByKey, {T::ActivityProp}},
        {"btn_xiaohao",
         5,
         "bag_supply_item_tag",
         TitleArg::None,
         1,
         ByKey,
         {T::LimitedUse, T::FunctionalTimes}},
        {"btn_xiaohao", 6, "bag_sell_item_tag", TitleArg::None, 1, QualityUp, {T::OnlySellMoney}},
        {"btn_xiaohao",
         7,
         "bag_func_item_tag",
         TitleArg::None,
         1,
         QualityUp,
         {T::HeadFrame, T::FunctionalProp, T::Title}},
        {"btn_xiaohao", 8, "bag_give_item_tag", TitleArg::None, 1, QualityUp, {T::HGGiftProp}},
        {"btn_jianghun",
         1,
         "bag_wnjh_item_tag",
         TitleArg::None,
         1,
         QualityDown,
         {T::AlmightyFragments}},
    };
    int index = 2;
    for (int64_t q : {18, 17, 16, 15, 14, 13})
        out.push_back({"btn_jianghun",
                       index++,
                       "bag_card_item_tag",
                       TitleArg::Qualification,
                       q,
                       ByKey,
                       {T::CardFragments}});
    out.push_back(
        {"btn_jianghun", 8, "bag_skin_item_tag", TitleArg::None, 1, QualityDown, {T::Skin}});
    out.push_back({"btn_jianghun",
                   9,
                   "bag_skin_fragment_item_tag",
                   TitleArg::None,
                   1,
                   QualityDown,
                   {T::SkinFragments}});
    out.push_back({"btn_zhuangbei",
                   1,
                   "bag_wnsb_fragment_item_tag",
                   TitleArg::None,
                   1,
                   QualityDown,
                   {T::AdvAlmightyFragments}});
    index = 2;
    for (int64_t q : {6, 5, 4, 3, 2, 1})
        out.push_back({"btn_zhuangbei",
                       index++,
                       "bag_euip_item_tag",
                       TitleArg::Quality,
                       q,
                       ByKey,
                       {T::Equipment}});
    index = 1;
    for (int64_t q : {1, 2, 3, 4, 5, 6})
        out.push_back({"btn_canpian",
                       index++,
                       "bag_euip_fragment_item_tag",
                       TitleArg::Quality,
                       q,
                       ByKey,
                       {T::EquipmentFragments}});
    out.push_back({"btn_canpian",
                   7,
                   "bag_weapon_fragment_item_tag",
                   TitleArg::None,
                   1,
                   QualityDown,
                   {T::ShenBingFragments}});
    out.push_back({"btn_canpian",
                   8,
                   "bag_trick_fragment_item_tag",
                   TitleArg::None,
                   1,
                   QualityDown,
                   {T::PlanFragments}});
    out.push_back({"btn_baowu",
                   1,
                   "bag_treasure_fragment_item_tag",
                   TitleArg::None,
                   1,
                   QualityDown,
                   {T::TreasureFragments}});
    out.push_back(
        {"btn_baowu", 2, "bag_treasure_item_tag", TitleArg::None, 1, Treasure, {T::Treasure}});
    index = 1;
    for (int64_t q : {6, 5, 4, 3, 2, 1})
        out.push_back(
            {"btn_baoshi", index++, "bag_gem_item_tag", TitleArg::Quality, q, Gem, {T::Gem}});
    return out;
}

bool isNumberKey(const Value& key) {
    return key.isNumber();
}

std::string keyText(const Value& key) {
    return textOrNumberText(key);
}

// The instance id after the key's letter; nothing for a key of another letter.
std::optional<Value> instanceOf(const Value& key, char letter) {
    if (!key.isString()) return std::nullopt;
    const std::string_view text = key.asString();
    if (text.size() < 2 || text.front() != letter) return std::nullopt;
    return numericKey(Value(text.substr(1)));
}

int64_t rowInt(const Value& row, const char* cell, int64_t def = 0) {
    const std::optional<double> n = numberOrNumericText(row.get(cell));
    return n ? static_cast<int64_t>(*n) : def;
}

Value itemRow(const Value& itemId) {
    return itemId.isNil() ? Value() : tsv::commonRow("item", itemId);
}

// The timed entry's field as a number; nothing when it is not one.
std::optional<double> timedField(const Value& record, int64_t field) {
    return numberOf(record.get(field));
}

}  // namespace

int64_t tabFeature(std::string_view tab) {
    if (tab == "btn_baowu") return 301;
    if (tab == "btn_baoshi") return 311;
    return 0;
}

const std::vector<Section>& sections() {
    static const std::vector<Section> table = buildSections();
    return table;
}

const Section* getShowTagAndIdx(int64_t itemType, int64_t sectionKey) {
    static const std::map<std::pair<int64_t, int64_t>, const Section*> index = [] {
        std::map<std::pair<int64_t, int64_t>, const Section*> m;
        for (const Section& s : sections())
            for (int64_t type : s.itemTypes)
                m.emplace(std::pair{type, s.argKind == TitleArg::None ? int64_t{1} : s.arg}, &s);
        return m;
    }();
    auto it = index.find({itemType, sectionKey});
    return it == index.end() ? nullptr : it->second;
}

int64_t sectionKeyOf(const Value& row) {
    const int64_t type = rowInt(row, "itemType", -1);
    if (type == T::CardFragments) {
        const int64_t q = uieasy::getCardQualification(row.get("attribute1"));
        return q < 0 ? kUnknownHeroQualification : q;
    }
    if (type == T::Gem || type == T::Equipment || type == T::EquipmentFragments)
        return rowInt(row, "itemQuality", 0);
    return 1;
}

std::string sectionTitle(const Section& section) {
    switch (section.argKind) {
        case TitleArg::None:
            return langtool::getStr(Value(section.titleKey));
        case TitleArg::Quality:
            return langtool::formatStr(
                Value(section.titleKey),
                langtool::getStr(Value("quality_color" + std::to_string(section.arg))));
        case TitleArg::Qualification:
            return langtool::formatStr(Value(section.titleKey),
                                       uieasy::getQualificationAlphabet(Value(section.arg)));
    }
    return {};
}

Value timedEntries(const Value& record66) {
    Value out = makeTable();
    if (const ::Table* t = record66.tablePtr())
        t->forEach([&](const Value& key, const Value& v) {
            if (v.isTable()) out.set(key, v);
        });
    return out;
}

Value treasureItemId(const Value& record) {
    const Value id = record.get(2);
    return id.isNumber() ? id : Value();
}

Value gemItemId(const Value& record) {
    const Value id = record.get(5);
    return id.isNumber() ? id : Value();
}

ItemConfig getItemConfig(const Value& key, const BagSources& sources) {
    if (isNumberKey(key)) return {key, Value(), {}};
    const struct {
        char letter;
        const Value& records;
        Value (*itemOf)(const Value&);
        const char* type;
    } kinds[] = {{'t', sources.treasures, treasureItemId, "Treasure"},
                 {'g', sources.gems, gemItemId, "Gem"},
                 {'r', sources.timed, [](const Value& r) { return r.get(2); }, "Recharge"}};
    for (const auto& kind : kinds) {
        std::optional<Value> id = instanceOf(key, kind.letter);
        if (!id) continue;
        const Value record = kind.records.get(*id);
        if (!record.isTable()) break;
        return {kind.itemOf(record), *id, kind.type};
    }
    return {key, Value(), {}};
}

bool entryBefore(Order order, const BagEntry& a, const BagEntry& b) {
    const std::string ka = keyText(a.key), kb = keyText(b.key);
    switch (order) {
        case Order::ByKey:
            return ka < kb;
        case Order::QualityUp: {
            const std::string qa = std::to_string(a.quality), qb = std::to_string(b.quality);
            return std::tie(qa, ka) < std::tie(qb, kb);
        }
        case Order::QualityDown: {
            const std::string qa = std::to_string(a.quality), qb = std::to_string(b.quality);
            return std::tie(qb, kb) < std::tie(qa, ka);
        }
        case Order::Treasure:
        case Order::Gem: {
            auto before = order == Order::Treasure ? uieasy::treasureSort : uieasy::gemSort;
            if (before(a.instanceId, b.instanceId)) return true;
            if (before(b.instanceId, a.instanceId)) return false;
            return ka < kb;
        }
    }
    return false;
}

SortedItems sortItemsData(const BagSources& sources) {
    SortedItems out;
    std::map<const Section*, std::vector<BagEntry>> bySection;
    auto add = [&](BagEntry entry) {
        const Value row = itemRow(entry.itemId);
        if (!row.isTable()) return;
        const Section* s = getShowTagAndIdx(rowInt(row, "itemType", -1), sectionKeyOf(row));
        if (!s) return;
        entry.quality = rowInt(row, "itemQuality", 0);
        bySection[s].push_back(std::move(entry));
    };
    if (const ::Table* items = sources.items.tablePtr())
        items->forEach([&](const Value& id, const Value& count) {
            if (isNumberKey(id) && count.isNumber() && count.asNumber() > 0)
                add({id, 0, Value(), id});
        });
    const struct {
        const Value& records;
        const char* letter;
        Value (*itemOf)(const Value&);
    } instances[] = {{sources.treasures, "t", treasureItemId},
                     {sources.gems, "g", gemItemId},
                     {sources.timed, "r", [](const Value& r) {
                          const Value id = r.get(2);
                          return id.isNumber() ? id : Value();
                      }}};
    for (const auto& kind : instances)
        if (const ::Table* t = kind.records.tablePtr())
            t->forEach([&](const Value& id, const Value& record) {
                if (!record.isTable()) return;
                const Value item = kind.itemOf(record);
                if (item.isNil()) return;
                add({Value(kind.letter + keyText(id)), 0, id, item});
            });
    for (auto& [section, entries] : bySection) {
        std::sort(entries.begin(), entries.end(),
                  [order = section->order](const BagEntry& a, const BagEntry& b) {
                      return entryBefore(order, a, b);
                  });
        out[std::string(section->tab)][section->index] = std::move(entries);
    }
    return out;
}

std::optional<double> salePrice(const Value& itemRow) {
    const Value price = itemRow.get("itemPrice");
    if (!price.isNumber() || price.asNumber() == -1) return std::nullopt;
    return price.asNumber();
}

bool isTimedChest(const Value& itemRow) {
    return rowInt(itemRow, "itemType", -1) == T::TreasureChest &&
           rowInt(itemRow, "attribute6", 0) > 0;
}

Buttons buttonsFor(const Value& key, const Value& itemRow, const Value& timedRecord) {
    const int64_t type = rowInt(itemRow, "itemType", -1);
    Buttons b;
    switch (type) {
        case T::Treasure:
            return {Panel::Treasure, Button::None, Button::None};
        case T::Gem:
            return {Panel::Gem, Button::None, Button::None};
        case T::LimitedUse:
        case T::TreasureChest:
        case T::OptionalTC:
        case T::HeadFrame:
        case T::FunctionalTimes:
        case T::Recharge:
        case T::GemOrigin:
        case T::Title:
            b = {Panel::Common, Button::Sell, Button::Use};
            break;
        case T::TreasureFragments:
            return {Panel::Common, Button::Synth, Button::Details};
        case T::ItemFragments:
            b = {Panel::Common, Button::Sell, Button::Synth};
            break;
        default:
            b = {Panel::Common, Button::Sell, Button::Details};
            break;
    }
    if (type == T::Recharge && timedRecord.isTable() && timedField(timedRecord, 1) &&
        !itemRow.get("attribute3").isNil())
        return {Panel::Common, Button::Details, Button::Use};
    // NOTE: the price is looked up by the selected key, so a timed entry ("r" key) never sells.
    if (b.left == Button::Sell && !(key.isNumber() && salePrice(itemRow))) b.left = Button::None;
    return b;
}

std::string_view buttonLabel(Button button) {
    switch (button) {
        case Button::Sell:
            return "btn_chushou";
        case Button::Use:
            return "btn_shiyong";
        case Button::Details:
            return "btn_xiangqing";
        case Button::Synth:
            return "btn_hecheng";
        case Button::None:
            break;
    }
    return {};
}

bool openedToday(const Value& timedRecord, std::string_view today) {
    const Value day = timedRecord.get(3);
    if (day.isString()) return day.asString() == today;
    // NOTE: replies turn numeric texts into numbers, so the day arrives as 20260101 too.
    return day.isIntegral() && std::to_string(day.asInt()) == today;
}

Wait waitUntil(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    if (seconds >= 3600) return {true, seconds / 3600};
    return {false, seconds / 60};
}

int64_t gemCap() {
    const std::optional<double> cap = numberOrNumericText(easy::settingInForce("GEM_MAX_NUM"));
    return cap ? static_cast<int64_t>(*cap) : kDefaultGemCap;
}

int64_t gemCount(const Value& record44) {
    int64_t n = 0;
    if (const ::Table* t = record44.tablePtr())
        t->forEach([&](const Value& key, const Value& v) {
            if (key.isNumber() && v.isTable()) ++n;
        });
    return n;
}

std::optional<int64_t> chestKey(const Value& itemRow) {
    const std::optional<double> key = numberOrNumericText(itemRow.get("attribute4"));
    if (!key || *key <= 0) return std::nullopt;
    return static_cast<int64_t>(*key);
}

std::string deviceDateText(int64_t unixSeconds) {
    const std::tm tm = clocks::deviceLocalTime(unixSeconds);
    char text[32];
    std::strftime(text, sizeof text, "[%Y-%m-%d]", &tm);
    return text;
}

bool deviceDayReached(int64_t now, int64_t moment) {
    const std::tm a = clocks::deviceLocalTime(now);
    const std::tm b = clocks::deviceLocalTime(moment);
    return std::tie(a.tm_year, a.tm_mon, a.tm_mday) >= std::tie(b.tm_year, b.tm_mon, b.tm_mday);
}

UseStep decideUse(const UseState& s) {
    using K = UseStep::Kind;
    auto tip = [](std::string key, std::vector<Value> args = {}) {
        return UseStep{K::Tip, std::move(key), std::move(args), Value()};
    };
    auto waitTip = [&](std::string_view key) {
        const Wait w = waitUntil(s.secondsToMidnight);
        return tip(std::string(key),
                   {Value(langtool::formatStr(Value(w.hours ? "xiaoshi" : "fenzhong"), w.amount))});
    };
    const Value& row = s.itemRow;
    const int64_t type = rowInt(row, "itemType", -1);
    switch (type) {
        case T::GemOrigin:
            if (s.gems >= s.gemCap) return tip("own_gem_is_touch_max", {Value(s.gemCap)});
            return {K::UseDialog, {}, {}, Value()};
        case T::TreasureChest:
        case T::OptionalTC:
            if (chestKey(row) && s.keysOwned <= 0) return tip("chose_box_empty_key");
            if (type == T::OptionalTC) return {K::ChooseDialog, {}, {}, Value()};
            if (isTimedChest(row)) {
                if (openedToday(s.timedRecord, s.today)) return waitTip("time_box_use_tip");
                return {K::SendUse, {}, {}, Value()};
            }
            return {K::UseDialog, {}, {}, Value()};
        case T::HeadFrame:
        case T::Title: {
            const bool frame = type == T::HeadFrame;
            const Value id = Value(rowInt(row, "attribute1", -1));
            const Value owned = (frame ? s.frames : s.titles).get(id);
            if (owned.isNumber() && !uieasy::isFrameOrTitleLimit(owned))
                return tip(frame ? "head_frame_is_active_cant_again"
                                 : "title_is_active_cant_again");
            return {frame ? K::SendFrame : K::SendTitle, {}, {}, id};
        }
        case T::Recharge: {
            const int64_t level = rowInt(row, "attribute2", 0);
            if (level > 0 && s.playerLevel < level)
                return tip("item_use_level_limit", {Value(level)});
            const std::optional<double> start = timedField(s.timedRecord, 1);
            const std::optional<double> days = numberOrNumericText(row.get("attribute3"));
            if (s.timedRecord.isTable() && start && days) {
                const int64_t moment =
                    static_cast<int64_t>(*start) + static_cast<int64_t>(*days) * 86400;
                if (deviceDayReached(s.now, moment)) return {K::SendUse, {}, {}, Value()};
                return tip("recharge_item_use_time_tip", {Value(deviceDateText(moment))});
            }
            return {K::UseDialog, {}, {}, Value()};
        }
        default:
            return {K::UseDialog, {}, {}, Value()};
    }
}

Limits limitsFor(Dialog dialog, const Value& row, const LimitInput& in) {
    Limits l;
    const int64_t owned = static_cast<int64_t>(std::floor(std::max(in.owned, 0.0)));
    const int64_t type = rowInt(row, "itemType", -1);
    switch (dialog) {
        case Dialog::Use:
        case Dialog::Choose: {
            l.upper = owned;
            const bool chest = type == T::TreasureChest || type == T::OptionalTC;
            if (chest && chestKey(row)) {
                if (in.keysOwned <= 0) {
                    l.closeTip = "chose_box_empty_key";
                    l.upper = 0;
                } else {
                    // Never more openings than chests, however many keys are held.
                    l.upper = std::min(owned, static_cast<int64_t>(std::floor(in.keysOwned)));
                }
            } else if (dialog == Dialog::Use && type == T::Recharge && in.timed) {
                l.upper = 1;
            } else if (dialog == Dialog::Use && type == T::GemOrigin) {
                if (owned == 1) l.useAtOnce = true;
                l.upper = std::clamp<int64_t>(std::min<int64_t>(10, owned), 0,
                                              std::max<int64_t>(in.gemCap - in.gems, 0));
            }
            l.lower = l.upper == 0 ? 0 : 1;
            l.start = clampCount(l, 1);
            return l;
        }
        case Dialog::Sell:
            l.lower = 0;
            l.upper = owned;
            l.start = clampCount(l, 1);
            return l;
        case Dialog::Synth: {
            const int64_t per = rowInt(row, "attribute1", 0);
            l.upper = per > 0 ? owned / per : 0;
            l.lower = l.upper == 0 ? 0 : 1;
            l.start = l.upper;
            return l;
        }
    }
    return l;
}

int64_t clampCount(const Limits& limits, int64_t count) {
    return std::clamp(count, limits.lower, std::max(limits.lower, limits.upper));
}

StepStates stepStates(const Limits& l, int64_t count) {
    return {count > l.lower, count < l.upper, count + 10 <= l.upper, count < l.upper};
}

std::vector<Value> changedKeys(const Value& before, const Value& after) {
    std::vector<Value> out;
    const ::Table* now = after.tablePtr();
    if (!now) return out;
    auto recordChanged = [](const Value& a, const Value& b) {
        const ::Table* ta = a.tablePtr();
        const ::Table* tb = b.tablePtr();
        if (!ta || !tb) return !deepEquals(a, b);
        if (ta->size() != tb->size()) return true;
        bool changed = false;
        tb->forEach([&](const Value& k, const Value& v) {
            if (changed) return;
            const Value old = ta->get(k);
            if (v.isTable() || old.isTable()) {
                const ::Table* lo = old.tablePtr();
                const ::Table* ln = v.tablePtr();
                changed = !lo || !ln || lo->size() != ln->size();
            } else {
                changed = !deepEquals(old, v);
            }
        });
        return changed;
    };
    now->forEach([&](const Value& key, const Value& v) {
        const Value old = before.get(key);
        if (old.isNil() || recordChanged(old, v)) out.push_back(key);
    });
    return out;
}

Value snapshot(const BagSources& sources) {
    Value out = makeTable();
    if (const ::Table* items = sources.items.tablePtr())
        items->forEach([&](const Value& id, const Value& count) {
            if (isNumberKey(id)) out.set(id, count);
        });
    const struct {
        const Value& records;
        const char* letter;
    } kinds[] = {{sources.treasures, "t"}, {sources.gems, "g"}, {sources.timed, "r"}};
    for (const auto& kind : kinds)
        if (const ::Table* t = kind.records.tablePtr())
            t->forEach([&](const Value& id, const Value& record) {
                if (record.isTable()) out.set(Value(kind.letter + keyText(id)), record.deepCopy());
            });
    return out;
}

}  // namespace bag
