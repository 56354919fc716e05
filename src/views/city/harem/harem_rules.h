#pragma once
// What the companion screens show of the companion record and the companion tables: level and
// bonus texts, fragment progress, favour and mood bars, and the gift items.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace harem_rules {

// Whether the record holds an entry (a table) for the companion.
bool isActive(const Value& record, int64_t cardId);
// The number of entries of the record that are tables.
int64_t activeCount(const Value& record);
// The number of rows of `harem_princess`.
size_t companionCount();

// An entry's `gfLevel`, "???" when the entry has no number there.
std::string levelText(const Value& entry);

// The five bonus texts of a total favour level (hp, attack, magic attack, defence, magic
// defence): "+" and `val1` to `val5` of its `harem_attribute` row rounded down, "+0" for a
// missing row or value; "0" for each at a total of 0.
std::array<std::string, 5> bonusTexts(int64_t totalLevel);
// The popup's form: "+" and the rounded-down value at every total, 0 included.
std::array<std::string, 5> bonusTextsSigned(int64_t totalLevel);

struct Fragments {
    double percent = 0;
    std::string text;
};
// The fragment bar of an inactive tile: owned against the need of `getFragCountAccCardId`. A need
// that is not above 0 (none or unknown) shows an empty bar and "owned/0".
Fragments fragments(int64_t owned, const Value& need);

struct FavourBar {
    std::string text;
    double percent = 0;
    std::string probability;
};
// The favour row of the gift screen: "max_height" and a full bar at the top level, else
// "gf/need" and the rounded-down share; a need that is missing or 0 shows a full bar.
FavourBar favourBar(int64_t cardId, const Value& entry);

// The gift items: from 951 every following id whose `item` row has item type 14, up to the first
// that has not; by quality, then id.
std::vector<int64_t> giftItemIds();
inline constexpr std::array<int64_t, 2> kBuyItemIds = {959, 960};
// The favour text of a gift: the string of its `attribute1`, which shows as it stands when it is
// no key.
std::string giftValueText(int64_t itemId);

// A chest's contents from `rewardMood1`/`rewardMood2`: a list of {item id, count} pairs; nothing
// when the cell is not such a list.
std::optional<Value> chestContents(const Value& row, int chest);

}  // namespace harem_rules
