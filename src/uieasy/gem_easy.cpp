/*
 * Reads the player's gems from one module record and derives what gem screens show and decide:
 * active attributes, experience and level forecasts, sort order, wash orders, labels and icons.
 * Most functions start at gemGetOneData, take the attribute lines through linesOf, which drops
 * malformed ones, and look up the configuration rows by the gem's item id. Extra lines are
 * numbered from 1 in list order, and that number is matched against a setting of unlock levels. A
 * missing gem gives an empty answer or false. The last function wraps it all for the module table.
 */
#include "uieasy/gem_easy.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/gear.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "engine/ui/image_view.h"
#include "engine/ui/widget.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/node_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "gem_easy";
constexpr std::string_view kTag = "[uieasy]";
// The record maps instance ids to gems, and a gem is read by position: 1 level, 2 experience
// beyond that level, 5 item id (the key of both the `item` and the `gem` row), 6 attribute lines,
// 7 holder, 8 lock, 9 lock flags of the extra lines. A line holds its attribute type, kind, value,
// maximum and quality at 1 to 5.
constexpr int64_t kGemModule = 44;
// The height of one base line, by which gemRefreshAttrArrange shifts a layout made for two.
constexpr double kLineHeight = 28;
// Kinds 1 and 2 are base lines that count at once; kind 3 lines count from their open level on.
constexpr int64_t kExtraLine = 3;
constexpr int64_t kMainLine = 1;
constexpr int64_t kDefaultLineQuality = 2;
constexpr std::string_view kOpenLevels = "GEM_OTHER_ATTR_OPEN_LEVEL";
constexpr std::string_view kEatConversion = "GEM_EAT_EXP_CONVERSION";
constexpr std::string_view kSignPicture = "res/ui/Resources/5_xiaotubiao_yq/gem_xilian_%s.astc";
constexpr std::string_view kIconBg = "taozhuang_yq/bs_bj_%s.astc";
constexpr std::string_view kIconMask = "taozhuang_yq/bs_bj_mengban.astc";
constexpr double kIconScale = 0.65;

// The level from which extra line n (1-based) is active; nothing when the list has no entry n.
std::optional<double> openLevel(const Value& openLevels, size_t n) {
    // The setting is a list counted from 1, so n goes in unchanged, and an entry that is no number
    // counts as absent.
    const Value v = openLevels.get(static_cast<int64_t>(n));
    return v.isNumber() ? std::optional(v.asNumber()) : std::nullopt;
}

bool extraActive(const Value& openLevels, size_t n, double level) {
    const std::optional<double> open = openLevel(openLevels, n);
    return open && level >= *open;
}

// The gem's lines; entries that are no lists, or whose kind is not 1 to 3, are skipped.
std::vector<Value> linesOf(const Value& gem) {
    std::vector<Value> out;
    // A gem without a line list gives an empty result. Positions in the result count the kept
    // lines only.
    if (const ::Table* lines = gem.get(6).tablePtr())
        lines->forEachIndex([&](int64_t, const Value& line) {
            // An entry that is no list gets kind 0 and so fails the range test below.
            const int64_t kind = line.isTable() ? line.getInt(2) : 0;
            if (kind >= 1 && kind <= kExtraLine) out.push_back(line);
        });
    return out;
}

// A line's quality: 2 to 6 as given, anything else 2.
int64_t lineQuality(const Value& line) {
    const int64_t q = line.getInt(5, kDefaultLineQuality);
    return q >= 2 && q <= 6 ? q : kDefaultLineQuality;
}

// Keeps the list order, so the element at n - 1 is the extra line n that extraActive speaks of.
std::vector<Value> extraLinesOf(const Value& gem) {
    std::vector<Value> out;
    for (const Value& line : linesOf(gem))
        if (line.getInt(2) == kExtraLine) out.push_back(line);
    return out;
}

// The gem's level lookup: level -> `gem_levelup` row of its gem quality.
struct GemRows {
    Value item;
    Value gem;
    Value levels;
};
// All or nothing: with a result, each of the three members is a table. The level rows take two
// steps, from the gem's item id to its `gem` row and from that row's gemQuality to `gem_levelup`.
std::optional<GemRows> rowsOf(const Value& gem) {
    GemRows r{tsv::commonRow("item", gem.get(5)), tsv::commonRow("gem", gem.get(5)), Value()};
    // alterConfigs is a pointer that can be unset, so it is tested before the lookup below uses
    // it.
    if (!r.item.isTable() || !r.gem.isTable() || !alterConfigs) return std::nullopt;
    r.levels = alterConfigs->gem_levelup.get(r.gem.get("gemQuality"));
    if (!r.levels.isTable()) return std::nullopt;
    return r;
}

// The sum includes the given level's own row: with exp 0, 10 and 20 for levels 1 to 3, level 2
// gives 10 and level 3 gives 30. A level below 1 gives 0.
double cumulativeExp(const Value& levels, int64_t level) {
    double sum = 0;
    for (int64_t i = 1; i <= level; ++i)
        sum += levels.get(i).getNumber("exp");
    return sum;
}

// The attribute type of the gem's main line (the last kind-1 line); none when it has none.
std::optional<int64_t> mainAttrType(const Value& gem) {
    std::optional<int64_t> type;
    for (const Value& line : linesOf(gem))
        if (line.getInt(2) == kMainLine) type = line.getInt(1);
    return type;
}

// "12.7" -> "12": a value text rounded down when it reads as a number.
std::string floorText(const std::string& text) {
    // Rounds towards minus infinity, so "-12.7" becomes "-13".
    if (std::optional<Value> n = parseFiniteNumber(text))
        return numberToText(std::floor(n->asNumber()));
    return text;
}

// Ends by showing the label, because an earlier refresh for a gem with fewer lines may have hidden
// it.
void setLabel(engine::Node& label, std::string_view text, ui::Color c, double fontSize) {
    labeltool::setString(label, text);
    labelEffect::color(label, parts::color4(c));
    labelEffect::size(label, fontSize);
    label.setVisible(true);
}

void hide(engine::Node* node) {
    if (node) node->setVisible(false);
}

}  // namespace

// No result when the record is missing or no table; a record without matching gems gives an empty
// map and count 0.
std::optional<GemList> gemGetData(Mounted mounted, Copy copy) {
    std::optional<Value> record = moduleRecord(kGemModule);
    if (!record || !record->isTable()) return std::nullopt;
    GemList out{makeTable(), 0};
    record->asTable().forEach([&](const Value& id, const Value& gem) {
        if (!id.isNumber()) return;
        const double holder = gem.getNumber(7);
        // Holder 0 is a free gem and a positive one is mounted; a negative one is left out in both
        // modes. Of the holders -1, 0 and 12, Exclude keeps the second and Include the last two.
        if (holder < 0 || (holder > 0 && mounted == Mounted::Exclude)) return;
        // With Copy::Yes the caller gets deep copies that it can alter without touching the
        // record.
        out.gems.set(id, copy == Copy::Yes ? gem.deepCopy() : gem);
        ++out.count;
    });
    return out;
}

std::optional<Value> gemGetOneData(const Value& gemId, Copy copy) {
    if (!gemId.isNumber()) return std::nullopt;  // the record's other members are no instances
    std::optional<Value> record = moduleRecord(kGemModule);
    if (!record) return std::nullopt;
    const Value gem = record->get(gemId);
    // Entries that are no tables count as absent, so callers can read fields by position without a
    // test of their own.
    if (!gem.isTable()) return std::nullopt;
    return copy == Copy::Yes ? gem.deepCopy() : gem;
}

// Sums the values per attribute type. With open levels {5, 10} and a gem of level 7, a main line
// of type 1 worth 100, an extra line of type 1 worth 20 and a second extra line of type 2 worth 5
// give {1: 120}.
std::optional<std::map<int64_t, double>> gemGetOneDataAllActiveAttr(const Value& gemId) {
    std::optional<Value> gem = gemGetOneData(gemId);
    if (!gem) return std::nullopt;
    const Value openLevels = easy::settingInForce(kOpenLevels);
    const double level = gem->getNumber(1);
    std::map<int64_t, double> out;
    size_t extra = 0;
    for (const Value& line : linesOf(*gem)) {
        // The counter sits behind the kind test and inside the call on purpose: it moves for extra
        // lines only, and for inactive ones too, so the numbering stays that of the list.
        if (line.getInt(2) == kExtraLine && !extraActive(openLevels, ++extra, level)) continue;
        out[line.getInt(1)] += line.getNumber(3);
    }
    return out;
}

// All the experience the gem holds: what its levels took, what it has beyond them and, with the
// base, the item row's attribute1. Level experience 30, own 5 and base 50 give 85, or 35 without
// the base.
std::optional<double> gemGetUpCostExp(const Value& gemId, WithBase withBase) {
    std::optional<Value> gem = gemGetOneData(gemId);
    if (!gem) return std::nullopt;
    std::optional<GemRows> rows = rowsOf(*gem);
    if (!rows) return std::nullopt;
    const double levelExp = cumulativeExp(rows->levels, gem->getInt(1));
    const double self = gem->getNumber(2);
    if (withBase == WithBase::No) return levelExp + self;
    const double base = rows->item.getNumber("attribute1");
    logInfo(kTag, formatText(" base %s levelExp %s self %s", base, levelExp, self));
    return base + levelExp + self;
}

// Entry n - 1 is the total needed for level n, up to maxLevel. It is the same sum as
// cumulativeExp, kept running: exp 0, 10, 20 gives 0, 10, 30.
std::optional<std::vector<double>> gemGetExpToTheLv(const Value& gemId) {
    std::optional<Value> gem = gemGetOneData(gemId);
    if (!gem) return std::nullopt;
    std::optional<GemRows> rows = rowsOf(*gem);
    if (!rows) return std::nullopt;
    std::vector<double> out;
    double sum = 0;
    for (int64_t i = 1; i <= rows->gem.getInt("maxLevel"); ++i) {
        sum += rows->levels.get(i).getNumber("exp");
        out.push_back(sum);
    }
    return out;
}

// Describes the extra lines as slots for gemWashOrder. A gem with a single line or none has no
// result.
std::optional<std::vector<GemWashSlot>> gemGetAttrRelated(const Value& gemId) {
    std::optional<Value> gem = gemGetOneData(gemId);
    if (!gem) return std::nullopt;
    const std::vector<Value> lines = linesOf(*gem);
    if (lines.size() <= 1) return std::nullopt;
    // Where extra line n stands in the whole list.
    std::vector<int64_t> extraAt;
    // Positions are counted from 1 over all kept lines: kinds 1, 2, 3, 3 give {3, 4}.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].getInt(2) == kExtraLine) extraAt.push_back(static_cast<int64_t>(i) + 1);
    const Value openLevels = easy::settingInForce(kOpenLevels);
    const double level = gem->getNumber(1);
    // One slot per lock flag and per extra line: a short flag list reads false for the rest.
    const Value locks = gem->get(9);
    const ::Table* lockList = locks.tablePtr();
    const size_t count = std::max(lockList ? lockList->length() : size_t{0}, extraAt.size());
    std::vector<GemWashSlot> out;
    for (size_t n = 1; n <= count; ++n) {
        GemWashSlot slot;
        slot.isLock = gemFlagSet(locks.get(static_cast<int64_t>(n)));
        // Activity follows from the slot number and the level alone, so a slot without a line can
        // be active. gemWashOrder therefore tests idx as well.
        slot.isActive = extraActive(openLevels, n, level);
        // Slots beyond the last extra line exist only for their lock flag and keep the default idx
        // and quality.
        if (n <= extraAt.size()) {
            slot.idx = extraAt[n - 1];
            slot.quality = lineQuality(lines[slot.idx - 1]);
        }
        out.push_back(slot);
    }
    return out;
}

// Splits the lines into base and extra ones, each in list order. One line or none gives no result,
// and gemRefreshAttr and gemRefreshAttrArrange then leave their nodes as they are.
std::optional<GemLines> gemGetAllAttr(const Value& gemId) {
    std::optional<Value> gem = gemGetOneData(gemId);
    if (!gem || !gem->get(6).isTable()) return std::nullopt;
    const std::vector<Value> lines = linesOf(*gem);
    if (lines.size() <= 1) return std::nullopt;
    GemLines out;
    for (const Value& line : lines) {
        // linesOf lets through kinds 1 to 3 only, so whatever is not base here is kind 3.
        const int64_t kind = line.getInt(2);
        (kind == 1 || kind == 2 ? out.base : out.other).push_back(line);
    }
    return out;
}

// Not a silent test: true comes with a toast. A missing gem or a row without a numeric maxLevel
// answers false and shows nothing.
bool gemIsMaxLv(const Value& gemId) {
    std::optional<Value> gem = gemGetOneData(gemId);
    if (!gem) return false;
    const Value row = tsv::commonRow("gem", gem->get(5));
    const Value maxLevel = row.get("maxLevel");
    if (!maxLevel.isNumber() || gem->getNumber(1) < maxLevel.asNumber()) return false;
    showTip(langtool::getStr(Value("gem_level_is_max")));
    return true;
}

// True in two cases: without a record, silently, and with an empty list, with a toast.
bool gemIsEmpty() {
    std::optional<GemList> free = gemGetData();
    if (!free) return true;
    if (free->count > 0) return false;
    showTip(langtool::getStr(Value("gem_is_empty")));
    return true;
}

// Tells whether a goes before b. The keys in turn are higher gemQuality, lower main attribute
// type, higher level, higher field 3, more lines, and locked before unlocked. A key decides only
// where the two gems differ, so gems equal in all of them answer false both ways round, as a sort
// needs.
bool gemSort(const Value& a, const Value& b) {
    std::optional<Value> ga = a.isNil() ? std::nullopt : gemGetOneData(a);
    std::optional<Value> gb = b.isNil() ? std::nullopt : gemGetOneData(b);
    // NOTE: gems that cannot be looked up go last, so the order stays a strict weak ordering.
    if (!ga || !gb) return ga.has_value() && !gb.has_value();
    auto quality = [](const Value& gem) {
        // A gem whose row has no quality gets -1 and goes behind those of quality 0 and up.
        return tsv::commonRow("gem", gem.get(5)).getInt("gemQuality", -1);
    };
    auto lineCount = [](const Value& gem) {
        // Counts the stored list as it is, including entries that linesOf would skip.
        const ::Table* lines = gem.get(6).tablePtr();
        return lines ? lines->length() : 0;
    };
    const int64_t qa = quality(*ga), qb = quality(*gb);
    if (qa != qb) return qa > qb;
    // A gem without a main line counts as type 0 and so precedes positive types of the same
    // quality.
    const int64_t ma = mainAttrType(*ga).value_or(0), mb = mainAttrType(*gb).value_or(0);
    if (ma != mb) return ma < mb;
    const double la = ga->getNumber(1), lb = gb->getNumber(1);
    if (la != lb) return la > lb;
    const double wa = ga->getNumber(3), wb = gb->getNumber(3);
    if (wa != wb) return wa > wb;
    // NOTE: a gem without a line list counts as having none, so this step compares every pair.
    const size_t na = lineCount(*ga);
    const size_t nb = lineCount(*gb);
    if (na != nb) return na > nb;
    const bool locka = ga->getInt(8) == 1, lockb = gb->getInt(8) == 1;
    return locka && !lockb;
}

// A number is set unless it is 0; other values go by their truth, so nil is not set.
bool gemFlagSet(const Value& flag) {
    return flag.isNumber() ? flag.asNumber() != 0 : flag.truthy();
}

// The experience the gem is worth as food: what it holds times the conversion setting. Held 80 at
// a factor of 0.5 gives 40; without a usable setting the factor is 1.
std::optional<double> gemEatExp(const Value& gemId) {
    std::optional<double> held = gemGetUpCostExp(gemId);
    if (!held) return std::nullopt;
    return *held * easy::settingInForce(kEatConversion).toNumber(1);
}

// A gem can be fed if it exists, is not the target itself, has no holder and is not locked. The
// test for exactly 0 also rules out negative holders.
bool gemIsFood(const Value& gemId, const Value& targetId) {
    std::optional<Value> gem = gemGetOneData(gemId);
    if (!gem || deepEquals(gemId, targetId)) return false;
    return gem->getNumber(7) == 0 && !gemFlagSet(gem->get(8));
}

// Forecasts the level after feeding. With exp 0, 10, 20 for levels 1 to 3, a gem of level 2 with 5
// beyond it and food 16 totals 31, which covers the 30 of level 3; food 10 totals 25 and stays at
// level 2. Nothing is changed in the record.
std::optional<GemProjection> gemProjectLevel(const Value& targetId, double food) {
    std::optional<Value> gem = gemGetOneData(targetId);
    if (!gem) return std::nullopt;
    std::optional<GemRows> rows = rowsOf(*gem);
    if (!rows) return std::nullopt;
    const int64_t level = gem->getInt(1);
    const int64_t maxLevel = rows->gem.getInt("maxLevel");
    // Built from the same parts as gemGetUpCostExp without the base, since the target's base does
    // not count towards its level.
    const double total = cumulativeExp(rows->levels, level) + gem->getNumber(2) + food;
    int64_t reached = 1;
    for (int64_t lv = 1; lv <= maxLevel; ++lv) {
        if (cumulativeExp(rows->levels, lv) > total) break;
        reached = lv;
    }
    // The forecast does not fall below the present level, even if that level lies beyond maxLevel,
    // where the loop does not look.
    reached = std::max(reached, level);
    return GemProjection{reached, reached >= maxLevel};
}

// Turns the player's ticks into an order: total counts the usable slots, count the locked ones,
// and idx lists the lines to wash. Active slots with idx 3 and 4, the first of them ticked, give
// total 2, count 1, lock[0] set and idx {3}.
GemWashOrder gemWashOrder(const Value& gemRow, const std::vector<GemWashSlot>& slots,
                          const std::vector<bool>& ticked) {
    GemWashOrder order;
    for (size_t k = 0; k < order.lock.size(); ++k) {
        // lock has a fixed size, so slots beyond it are ignored, and missing, lineless or inactive
        // slots take no part in the counts.
        if (k >= slots.size() || slots[k].idx <= 0 || !slots[k].isActive) continue;
        ++order.total;
        if (k < ticked.size() && ticked[k]) {
            order.lock[k] = true;
            ++order.count;
        } else {
            // Slot positions count from 1, those of the order from 0.
            order.idx.push_back(slots[k].idx - 1);
        }
    }
    order.cost = config::gemWashCost(gemRow, order.total, order.count);
    // With all usable slots locked, or none usable (0 of 0), there is nothing to wash and the
    // count of the cost is 0.
    if (order.count >= order.total) order.cost.count = 0;
    return order;
}

// Writes the gem's lines into the given labels, base lines first, then extra lines. Each label
// pointer may be null and is then passed over. Without a result from gemGetAllAttr the labels keep
// their former content.
void gemRefreshAttr(const Value& gemId, const std::vector<GemBaseLabels>& base,
                    const std::vector<GemExtraLabels>& extra, const GemLabelStyle& style) {
    if (gemId.isNil()) return;
    std::optional<GemLines> lines = gemGetAllAttr(gemId);
    if (!lines) return;
    // The lookup can be dereferenced at once because gemGetAllAttr has just found the same gem.
    const Value gem = *gemGetOneData(gemId);
    const std::string maximum = langtool::getStr(Value("maximum"));

    // Runs over the label sets and not the lines: sets without a line are hidden, and lines
    // without a set are not shown.
    for (size_t i = 0; i < base.size(); ++i) {
        const GemBaseLabels& set = base[i];
        if (i >= lines->base.size()) {
            hide(set.labName);
            hide(set.labValue);
            hide(set.labMax);
            continue;
        }
        const Value& line = lines->base[i];
        if (set.labName && set.labValue && !line.get(1).isNil() && !line.get(3).isNil()) {
            auto nv = getAttrNameAndValue(line.get(1), line.get(3));
            setLabel(*set.labName, nv ? nv->first : std::string(), style.defColor, style.fontSize);
            setLabel(*set.labValue, " +" + (nv ? floorText(nv->second) : std::string("0")),
                     style.defColor, style.fontSize);
            // The value goes directly behind the name, so this has to follow the name's setLabel,
            // which changes the width.
            set.labValue->setPositionX(set.labName->getPositionX() +
                                       set.labName->getContentSize().width);
        }
        if (set.labMax) {
            const Value max = line.get(4);
            // A line without a maximum shows -1.
            setLabel(*set.labMax,
                     formatText("(%s:%s)", maximum, max.isNil() ? Value(int64_t{-1}) : max),
                     style.defColor, style.fontSize);
        }
    }

    const std::vector<Value> extraLines = extraLinesOf(gem);
    // A mismatch is only logged; the loop below copes with either side being shorter.
    if (extraLines.size() != extra.size())
        logInfo(kTag, "[warn][uieasy.gemRefreshAttr]dXL is not equal to nodeXL");
    // One channel leaves the word empty, so the hint of a locked line then shows the level alone.
    const std::string unlock =
        app::CHANNEL.value_or("") == "ulvhw" ? std::string() : langtool::getStr(Value("unlock"));
    const Value openLevels = easy::settingInForce(kOpenLevels);
    const double level = gem.getNumber(1);
    for (size_t n = 1; n <= extra.size(); ++n) {
        const GemExtraLabels& set = extra[n - 1];
        const bool hasLine = n <= extraLines.size();
        const Value line = hasLine ? extraLines[n - 1] : Value();
        const bool active = extraActive(openLevels, n, level);
        const int64_t quality = lineQuality(line);
        if (set.lab) {
            if (!hasLine) {
                set.lab->setVisible(false);
            } else {
                auto nv = getAttrNameAndValue(line.get(1), line.get(3));
                const std::string name = nv ? nv->first : std::string();
                if (active) {
                    setLabel(*set.lab, formatText("%s +%s", name, nv ? floorText(nv->second) : ""),
                             itemQualityColor(style.xlColorStyle, quality), style.fontSize);
                } else {
                    // An inactive line shows the level at which it opens in place of its value, or
                    // 0 if the list has no level for it.
                    const Value open = openLevel(openLevels, n) ? Value(*openLevel(openLevels, n))
                                                                : Value(int64_t{0});
                    setLabel(*set.lab,
                             formatText("%s(%s%s)", name,
                                        langtool::formatStr(Value("level_str"), open), unlock),
                             style.unActiveColor, style.fontSize);
                }
            }
        }
        if (set.labMax) {
            if (!hasLine) {
                set.labMax->setVisible(false);
            } else {
                // The maximum goes through the same formatting as the value, with field 4 in place
                // of field 3; the base lines print theirs as stored.
                auto nv = getAttrNameAndValue(line.get(1), line.get(4));
                setLabel(*set.labMax,
                         formatText("(%s:%s)", maximum, nv ? floorText(nv->second) : "0"),
                         itemQualityColor(style.xlColorStyle, quality), style.fontSize);
                // Has to come after setLabel, which makes the label visible; an inactive line does
                // not show its maximum.
                set.labMax->setVisible(active);
            }
        }
        if (set.imgSign) {
            const bool lit = active && hasLine && !line.get(5).isNil();
            // An active line of quality 4 gets picture 4. An inactive or missing line, or one
            // without a quality, gets picture 0.
            spritetool::loadTextureEx(set.imgSign,
                                      formatText(kSignPicture, lit ? lineQuality(line) : 0));
        }
    }
}

// Fits a layout made for two base lines to the gem. With one base line a background 200 high
// becomes 172 and the node moves up by 28; with two, both return to their stored places. Other
// counts change nothing.
void gemRefreshAttrArrange(const Value& gemId, engine::Node* background, engine::Node* node) {
    if (gemId.isNil()) return;
    std::optional<GemLines> lines = gemGetAllAttr(gemId);
    if (!lines) return;
    constexpr std::string_view kY = "gemArrangeY";
    constexpr std::string_view kHeight = "gemArrangeHeight";
    // The first call stores the original position and height on the nodes, and later calls work
    // from these. Without them each refresh would shift the nodes again.
    if (node && !node->hasUserField(kY)) node->setUserField(kY, Value(node->getPositionY()));
    if (background && !background->hasUserField(kHeight))
        background->setUserField(kHeight, Value(background->getContentSize().height));
    double shift = 0;
    if (lines->base.size() == 1)
        shift = kLineHeight;
    else if (lines->base.size() != 2)
        return;
    if (background) {
        const double height = background->getUserField(kHeight).toNumber();
        background->setContentSize({background->getContentSize().width, height - shift});
    }
    if (node) node->setPositionY(node->getUserField(kY).toNumber() + shift);
}

// Name and icon depend on gemQuality and the main attribute type: quality 3 and type 7 give the
// text key "gem_name_3_7" and the picture "treasure_icon/gem_3_7.astc". The colour follows the
// item row's itemQuality instead. A gem without a main line uses type -1.
std::optional<GemUIRes> getGemUIRes(const Value& gemId, NameColors colors) {
    std::optional<Value> gem = gemGetOneData(gemId);
    if (!gem) return std::nullopt;
    const Value itemRow = tsv::commonRow("item", gem->get(5));
    const Value gemRow = tsv::commonRow("gem", gem->get(5));
    if (!itemRow.isTable() || !gemRow.isTable()) return std::nullopt;
    GemUIRes out;
    out.attrType = mainAttrType(*gem).value_or(-1);
    out.gemQuality = gemRow.getInt("gemQuality", -1);
    out.color = itemQualityColor(colors, itemRow.getInt("itemQuality", 2));
    out.name = langtool::getStr(Value(formatText("gem_name_%s_%s", out.gemQuality, out.attrType)));
    out.icon = formatText("treasure_icon/gem_%s_%s.astc", out.gemQuality, out.attrType);
    return out;
}

// Stacks the quality frame and the gem's picture in one widget. The frame follows itemId, while
// the picture follows the gem instance, since it depends on that gem's main line.
Ref<engine::Node> gemCreateGemItemUI(const Value& itemId, const Value& gemId, int renderTag) {
    if (itemId.isNil()) return nullptr;
    const Value itemRow = tsv::commonRow("item", itemId);
    // An item without a row is left to the general item icon.
    if (!itemRow.isTable()) return createItem(itemId);
    Ref<engine::Widget> icon = engine::Widget::create();
    icon->setAnchorPoint({0.5, 0.5});

    std::string bg = formatText(kIconBg, itemRow.getInt("itemQuality", 2));
    if (!parts::frameLoaded(bg)) bg = ui::UNKNOWN_COMMON_ICON;
    Ref<engine::ImageView> background = parts::frameImage(bg);
    background->setName("img_item_bg");
    background->setAnchorPoint({0.5, 0.5});
    // Frame and picture take the two tags after renderTag, which puts the picture one above the
    // frame.
    background->setDrawTag(renderTag + 1);
    icon->addChild(background);

    std::optional<GemUIRes> res = getGemUIRes(gemId);
    // Both a missing gem and a picture that is not loaded end at the unknown icon, so the widget
    // has a picture in either case.
    std::string art = res ? res->icon : std::string(ui::UNKNOWN_COMMON_ICON);
    if (!parts::frameLoaded(art)) art = ui::UNKNOWN_COMMON_ICON;
    Ref<engine::ImageView> image = parts::frameImage(art);
    image->setScale(kIconScale);
    image->setName("img_icon");
    image->setCascadeOpacity(engine::Cascade::On);
    image->setDrawTag(renderTag + 2);
    gCache.setShaderCutOut(*image, kIconMask);
    icon->addChild(image);

    // The widget takes the size of the frame, and both children are then centred in that size.
    const engine::Size size = background->getBoundingBox().size;
    icon->setContentSize(size);
    nodeex::alignCenter(*background, size);
    nodeex::alignCenter(*image, size);
    return icon;
}

namespace {

// The shape depends on the mode: the map alone with copy, otherwise a list of the map and its
// count. No list gives nil.
Value gemListValue(const std::optional<GemList>& list, Copy copy) {
    if (!list) return Value();
    return copy == Copy::Yes ? list->gems : makeList({list->gems, list->count});
}

// The label sets of a list of records of label handles under the three keys.
template <class Set>
std::vector<Set> labelSets(const Value& list, std::array<const char*, 3> keys) {
    std::vector<Set> out;
    if (const ::Table* t = list.tablePtr())
        t->forEachIndex([&](int64_t, const Value& set) {
            // Filled by position, so the order of the keys has to match the order of the members
            // in Set.
            out.push_back({margs::node(set.get(keys[0])), margs::node(set.get(keys[1])),
                           margs::node(set.get(keys[2]))});
        });
    return out;
}

// {fontSize, defColor, UnActiveColor, XLColorStyle}; the defaults are written into the record.
GemLabelStyle labelStyle(const Value& v) {
    GemLabelStyle s;
    s.fontSize = margs::numberField(v, "fontSize", s.fontSize);
    s.defColor = margs::colorField(v, "defColor", s.defColor);
    s.unActiveColor = margs::colorField(v, "UnActiveColor", s.unActiveColor);
    // This changes the caller's own table, and does so only if the field is absent.
    if (v.get("XLColorStyle").isNil() && v.isTable())
        v.set("XLColorStyle", "ITEM_QUALITY_COLOR_DARK");
    // Any name other than the bright one keeps the default colours of GemLabelStyle.
    if (v.get("XLColorStyle").toString() == "ITEM_QUALITY_COLOR_BRIGHT")
        s.xlColorStyle = NameColors::Bright;
    return s;
}

// {attribute type id = summed value}
Value attrTotalsRecord(const std::map<int64_t, double>& totals) {
    Value out = makeTable();
    for (const auto& [type, value] : totals)
        out.set(type, Value(value));
    return out;
}

// {isLock, isActive, idx, quality} per wash slot.
Value washSlotList(const std::vector<GemWashSlot>& slots) {
    Value out = makeTable();
    for (const GemWashSlot& s : slots)
        out.asTable().append(makeMap({{"isLock", s.isLock},
                                      {"isActive", s.isActive},
                                      {"idx", s.idx},
                                      {"quality", s.quality}}));
    return out;
}

}  // namespace

// Binds the functions above under their own names. Arguments are read by position, and an empty
// result becomes nil.
void addGemEasy(Table& table) {
    // (includeMounted, copy): the map and its count, or with copy the map alone
    table.setFunction(kModule, "gemGetData", [](Args args) {
        const Copy copy = margs::at(args, 1).truthy() ? Copy::Yes : Copy::No;
        return gemListValue(
            gemGetData(margs::at(args, 0).truthy() ? Mounted::Include : Mounted::Exclude, copy),
            copy);
    });
    table.setFunction(kModule, "gemGetOneDataAllActiveAttr", [](Args args) -> Value {
        auto totals = gemGetOneDataAllActiveAttr(margs::at(args, 0));
        return totals ? attrTotalsRecord(*totals) : Value();
    });
    table.setFunction(kModule, "gemGetExpToTheLv", [](Args args) -> Value {
        auto levels = gemGetExpToTheLv(margs::at(args, 0));
        return levels ? margs::list(*levels) : Value();
    });
    table.setFunction(kModule, "gemGetAttrRelated", [](Args args) -> Value {
        auto slots = gemGetAttrRelated(margs::at(args, 0));
        return slots ? washSlotList(*slots) : Value();
    });
    table.setFunction(kModule, "gemGetAllAttr", [](Args args) -> Value {
        auto lines = gemGetAllAttr(margs::at(args, 0));
        if (!lines) return Value();
        return makeMap({{"base", margs::list(lines->base)}, {"other", margs::list(lines->other)}});
    });
    // (gemId, base label sets, extra label sets, style options)
    table.setFunction(kModule, "gemRefreshAttr", [](Args args) {
        gemRefreshAttr(
            margs::at(args, 0),
            labelSets<GemBaseLabels>(margs::at(args, 1), {"labName", "labValue", "labMax"}),
            labelSets<GemExtraLabels>(margs::at(args, 2), {"lab", "labMax", "imgSign"}),
            labelStyle(margs::at(args, 3)));
    });
    // (gemId, background, node)
    table.setFunction(kModule, "gemRefreshAttrArrange", [](Args args) {
        gemRefreshAttrArrange(margs::at(args, 0), margs::node(margs::at(args, 1)),
                              margs::node(margs::at(args, 2)));
    });
    table.setFunction(kModule, "gemGetOneData", [](Args args) -> Value {
        const bool copy = margs::at(args, 1).truthy();
        return gemGetOneData(margs::at(args, 0), copy ? Copy::Yes : Copy::No).value_or(Value());
    });
    table.setFunction(kModule, "gemIsMaxLv",
                      [](Args args) { return gemIsMaxLv(margs::at(args, 0)); });
    table.setFunction(kModule, "gemIsEmpty", [](Args) { return gemIsEmpty(); });
    table.setFunction(kModule, "gemSort",
                      [](Args args) { return gemSort(margs::at(args, 0), margs::at(args, 1)); });
    table.setFunction(kModule, "gemGetUpCostExp", [](Args args) -> Value {
        // The flag is reversed against the enum: a truthy second argument leaves the base out, and
        // without it the base is included.
        const WithBase base = margs::at(args, 1).truthy() ? WithBase::No : WithBase::Yes;
        std::optional<double> exp = gemGetUpCostExp(margs::at(args, 0), base);
        return exp ? Value(*exp) : Value();
    });
    table.setFunction(kModule, "gemCreateGemItemUI", [](Args args) {
        return margs::handle(gemCreateGemItemUI(margs::at(args, 0), margs::at(args, 1),
                                                static_cast<int>(margs::at(args, 2).toInt(0))));
    });
}

}  // namespace uieasy
