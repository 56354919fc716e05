#pragma once
// Turning the server's compact forms into the named records the client reads: a hero's 14-slot
// array (CardKVData), the hero-independent bonuses of a player (ExtKVData), an activity's
// 11-slot array (ServerActivityData), server-sent design rows and their cells.
//
// Attribute names are the keys of game::ATTR_TYPE; numbers that game::ATTR_NUM does not know are
// skipped. Missing design rows leave the matching bonus empty and never stop the formatting.

#include <functional>
#include <optional>
#include <string_view>

#include "base/value.h"

// The design lookups the bonus formatter reads, in the shapes the derived lookups give them:
// - trickPartAttr: trick part id -> part level -> {attribute name -> cumulative value};
// - jisi: god id -> god level -> altar row (`blessId`, `skillId`, "attr1" ... lists whose first
//   element is a god skill id);
// - jisiSkill: god skill id -> skill level -> {`attrId`, `upValue`};
// - guildKejiItem: technology tree -> skill id -> level -> row (row 0 has `openTLevel`, level
//   rows `funcId` and `value`);
// - collectionAttrs: the player's own collection bonus, attribute number -> value.
// The plain tables (`card_avatar_box`, `card_title`, `harem_attribute`) and the setting
// GEM_OTHER_ATTR_OPEN_LEVEL are read from the design-table store.
struct ExtLookups {
    Value trickPartAttr;
    Value jisi;
    Value jisiSkill;
    Value guildKejiItem;
    std::function<Value()> collectionAttrs;
};

// The lookups formatExtData uses; empty until the derived lookups are installed.
const ExtLookups& extLookups();
void setExtLookups(ExtLookups lookups);

// The CardKVData of a hero array (slots from 1): cardId, star (1), starStep (1), quality (1),
// level (1), exp (0), skills ({1, 0, 0, 0}), equips, cp (0), connections, trans, transformers,
// skin, playState; defaults in brackets, the list fields empty lists by default and deep copies
// of the array's. An empty record for nil. With ArrayTables::Shared the list fields are the
// array's tables themselves, for a caller that keeps the array unchanged and copies one side
// before a list field can be written.
enum class ArrayTables { Copied, Shared };
// The fields a hero array's CardKVData can hold: a record with this many holds every one.
inline constexpr size_t kCardDataFields = 14;
Value formatCardData(const Value& cardOriginData, ArrayTables tables = ArrayTables::Copied);

// The ExtKVData of a bonus source record {title, avatarFrames, collection, weapon, plan, god,
// harem, treasure, gem, technology}: only the members whose source is present. An empty record
// for nil.
Value formatExtData(const Value& source);
Value formatExtData(const Value& source, const ExtLookups& lookups);

// Server-sent design rows: every cell through parseServerCell, each row under its `priceId`
// ("price"), `vipLevel` ("vipGift") or `id` (any other table name), else under its own key.
// Nil for nil; rows that are not a table come back unchanged, with a warning.
Value formatServerCfgData(const Value& rows, std::optional<std::string_view> tableName);

// One cell: "1001,5|1002,10" gives {{1001, 5}, {1002, 10}}, "1|2|3" and "1,2,3" give {1, 2, 3};
// a text without separators is returned trimmed, a blank text gives nil, other kinds come back
// unchanged. Items that read as numbers become numbers; text items keep their blanks. Empty
// items of a flat list are skipped, a lone trailing bar ("5|") still makes a list, text after
// the first complete list is ignored and lists left open end with the text. A cell nested deeper
// than kMaxDataDepth gives nil (logged).
Value parseServerCell(const Value& cell);

// The ServerActivityData of an activity array: id, uniqid, order, title, timeType, beforeTime,
// beginTime, endTime, clientShowTime (slots 1 to 9) and itemDatas (slot 11, rows converted
// without a table name). An empty record for nil.
Value formatServerActivityData(const Value& activity);
