/*
 * Packs hero id, position and owner into decimal digit groups of one integer and takes them apart
 * again, so that a chosen hero can be compared and searched as a plain number.
 */
#include "views/common/select_heros/select_heros_key.h"

#include <algorithm>

#include "config/tsv.h"

namespace select_heros {

namespace {

constexpr int64_t kOwnerUnit = 100000;
constexpr int64_t kPosUnit = 1000;
constexpr int64_t kPosModulo = 100;

}  // namespace

Key getKey(int64_t heroId, int64_t pos, int64_t ownerId) {
    return ownerId * kOwnerUnit + pos * kPosUnit + heroId;
}

KeyParts separateKey(Key key) {
    // Hero 61 at position 10 of owner 7 has the key 710061, which gives back 61, then 710 % 100 =
    // 10, then 7.
    return {key % kPosUnit, (key / kPosUnit) % kPosModulo, key / kOwnerUnit};
}

KeyList changeHerosKey(const Value& heroIds) {
    KeyList keys;
    const Table* ids = heroIds.tablePtr();
    if (!ids) return keys;
    ids->forEachIndex([&](int64_t, const Value& id) {
        if (!id.isIntegral()) return;
        const Value pos = tsv::commonRow("card", id).get("pos");
        if (!pos.isIntegral()) return;
        const Key key = getKey(id.asInt(), pos.asInt());
        if (!hasKey(keys, key)) keys.push_back(key);
    });
    return keys;
}

bool hasKey(const KeyList& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace select_heros
