/*
 * Turns companion entries and config table rows into display texts, bar percentages and item
 * lists. The functions keep no state between calls: they work from their arguments and the tables,
 * so their order of use does not matter.
 */
#include "views/city/harem/harem_rules.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/format.h"
#include "base/number.h"
#include "config/harem.h"
#include "config/tsv.h"
#include "utils/langtool.h"

namespace harem_rules {

namespace {

constexpr int64_t kFirstGift = 951;
constexpr int64_t kGiftType = 14;

std::string floorText(double v) {
    return std::to_string(static_cast<int64_t>(std::floor(v)));
}

}  // namespace

bool isActive(const Value& record, int64_t cardId) {
    return record.get(cardId).isTable();
}

int64_t activeCount(const Value& record) {
    int64_t n = 0;
    if (const Table* t = record.tablePtr())
        t->forEach([&](const Value&, const Value& entry) { n += entry.isTable() ? 1 : 0; });
    return n;
}

size_t companionCount() {
    size_t n = 0;
    if (const Table* t = tsv::common("harem_princess").tablePtr())
        t->forEach([&](const Value&, const Value&) { ++n; });
    return n;
}

std::string levelText(const Value& entry) {
    const Value level = entry.get("gfLevel");
    return level.isNumber() ? std::to_string(level.toInt()) : "???";
}

std::array<std::string, 5> bonusTextsSigned(int64_t totalLevel) {
    const Value row = tsv::commonRow("harem_attribute", totalLevel);
    std::array<std::string, 5> out;
    // Column names count from 1 and the array from 0, so out[0] comes from val1. A value of 12.7
    // becomes "+12".
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = "+" + floorText(row.getNumber("val" + std::to_string(i + 1)));
    return out;
}

std::array<std::string, 5> bonusTexts(int64_t totalLevel) {
    if (totalLevel <= 0) return {"0", "0", "0", "0", "0"};
    return bonusTextsSigned(totalLevel);
}

Fragments fragments(int64_t owned, const Value& need) {
    const int64_t n = need.isNumber() ? std::max<int64_t>(0, need.toInt()) : 0;
    Fragments f;
    // Owning 30 of 50 gives 60 percent; owning 70 of 50 keeps the text "70/50" but caps the bar at
    // 100. The test on n also prevents a division by zero.
    f.text = formatText("%d/%d", owned, n);
    f.percent =
        n > 0 ? std::min(100.0, static_cast<double>(owned) / static_cast<double>(n) * 100) : 0;
    return f;
}

FavourBar favourBar(int64_t cardId, const Value& entry) {
    const harem::Favour f = harem::favourProgress(cardId, entry);
    FavourBar bar;
    bar.probability = numberToText(f.probability) + "%";
    if (f.atMax) {
        bar.text = langtool::getStr(Value("max_height"));
        bar.percent = 100;
        return bar;
    }
    bar.text = formatText("%d/%d", f.gf, f.need);
    // Rounding down keeps the bar below 100 until the need is met: 199 of 200 is 99.5 percent and
    // shows as 99.
    bar.percent = f.need > 0 ? std::min(100.0, std::floor(static_cast<double>(f.gf) /
                                                          static_cast<double>(f.need) * 100))
                             : 100;
    return bar;
}

std::vector<int64_t> giftItemIds() {
    std::vector<std::pair<int64_t, int64_t>> found;  // {quality, id}
    // The scan has no upper bound and relies on a missing row or another item type to stop it, so
    // a gift placed after a gap in the ids is not found.
    for (int64_t id = kFirstGift;; ++id) {
        const Value row = tsv::commonRow("item", id);
        if (!row.isTable() || row.getInt("itemType") != kGiftType) break;
        found.push_back({row.getInt("itemQuality"), id});
    }
    // Pairs compare by quality first and id second, so {2, 951} and {1, 952} come out as 952, 951.
    std::sort(found.begin(), found.end());
    std::vector<int64_t> out;
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

std::string giftValueText(int64_t itemId) {
    return langtool::getStr(tsv::commonRow("item", itemId).get("attribute1"));
}

std::optional<Value> chestContents(const Value& row, int chest) {
    const Value cell = row.get("rewardMood" + std::to_string(chest));
    const Table* list = cell.tablePtr();
    if (!list) return std::nullopt;
    // One bad pair rejects the whole cell, while an empty table passes and is returned as it is.
    bool pairs = true;
    list->forEach([&](const Value&, const Value& pair) {
        if (!pair.isTable() || !pair.get(1).isNumber() || !pair.get(2).isNumber()) pairs = false;
    });
    if (!pairs) return std::nullopt;
    return cell;
}

}  // namespace harem_rules
