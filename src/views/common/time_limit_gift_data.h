#pragma once
// The time-limited gift record (module record 67) as the gift panel and the city read it: pack
// keys "<gift id>_<n>" (n from 1 to 20), each {end time, pack record}; `record` lists the keys
// offered, `buyRecord` the keys bought. Packs are bought in order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace gift {

inline constexpr int kMaxPacks = 20;

// The pack keys of the gift present in the record, in pack order, gaps skipped.
std::vector<std::string> packKeys(const Value& record, int64_t giftId);
// The pack record of a key ({} when it is not a record) and its end time (when a number).
Value packOf(const Value& record, const std::string& key);
std::optional<double> endTimeOf(const Value& record, const std::string& key);
bool bought(const Value& record, const std::string& key);

// The highest gift id among the keys of `record` that has a pack not bought yet and whose
// first pack has not ended at `now` (a first pack without an end time never ends).
std::optional<int64_t> highestOpenGift(const Value& record, double now);

// A text cost "currency,amount" (what follows a "|" is ignored): the currency id and a positive
// whole amount; anything else counts as no price.
struct TextCost {
    int64_t currency = 0;
    int64_t amount = 0;
};
std::optional<TextCost> textCost(const Value& cost);

// Whether a condition field counts: a number or a text that is not empty (a field of another
// kind does not).
bool counts(const Value& field);

}  // namespace gift
