/*
 * Turns positional arrays and id-keyed maps into tables with named fields, and folds a player's
 * bonus sources into sums per attribute name. formatExtData runs one part function for each source
 * that is present; a part that yields a single member returns it, while planPart, godPart and
 * treasureAndGemPart write their members straight into the output. Server-sent rows take a
 * separate path: formatServerCfgData hands cells to parseServerCell, which rewrites bar and comma
 * text as brace text for readBraces. The lookups passed to setExtLookups are shared state, so they
 * must be installed before the one-argument formatExtData can give the bonuses that depend on
 * them.
 */
#include "utils/easy/fmt_server_data.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/number.h"
#include "base/value_order.h"
#include "config/harem.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "utils/easy/config.h"
#include "utils/foo/func.h"
#include "utils/foo/itertool.h"
#include "utils/foo/str.h"

namespace {

// Built on first use, so setting or reading the lookups does not depend on the order of static
// initialisation. The slot itself stays put: a reference from extLookups() shows the new contents
// after setExtLookups.
ExtLookups& lookupSlot() {
    static ExtLookups lookups;
    return lookups;
}

// The name of an attribute number, or nothing.
std::optional<std::string_view> attrName(const Value& number) {
    if (!number.isIntegral()) return std::nullopt;
    return game::ATTR_NUM.find(number.asInt());
}

// t[key] += amount; an amount that is not a number counts 0.
void addTo(Table& t, const Value& key, const Value& amount) {
    // The key is created even when the amount is not a number, with the value 0. A present value
    // that is not a number is replaced: "x" plus 5 gives 5, and 3 more gives 8.
    Value add = amount.isNumber() ? amount : Value(int64_t{0});
    Value cur = t.get(key);
    t.set(key, addNumbers(cur.isNumber() ? cur : Value(int64_t{0}), add));
}

// Unlike addTo, this leaves no trace of an attribute number without a name: no entry is created
// for it.
void addByName(Table& t, const Value& attrNumber, const Value& amount) {
    if (auto name = attrName(attrNumber)) addTo(t, Value(*name), amount);
}

// The entries of a map in the sorted key order, so that every result is the same whatever order
// the server wrote its keys in.
template <class F>
void sortedEach(const Value& map, F&& f) {
    const Table* t = map.tablePtr();
    // Anything that is not a table, nil included, visits nothing, so callers pass fields that may
    // be missing without testing them first.
    if (!t) return;
    for (const Value& k : sortedKeys(*t))
        f(k, t->get(k));
}

// A record's field n, where records are arrays or maps with number keys.
Value field(const Value& record, int64_t n) {
    return record.get(Value(n));
}

// {attribute id, value} pairs of a design cell (a single pair counts as a list of one) added
// into out by name.
void addPairs(Table& out, const Value& cell) {
    if (cell.isNil()) return;
    Value pairs = checkTable2Data(cell).data;
    // Pairs of the same attribute add up: {{7, 10}, {7, 5}} puts 15 under the name of 7, provided
    // that number has one.
    pairs.asTable().forEachIndex([&](int64_t, const Value& pair) {
        Value id = pair.get(int64_t{1});
        if (!id.isNil()) addByName(out, id, pair.get(int64_t{2}));
    });
}

Value weaponPart(const Value& weapons) {
    Ref<Table> out = Table::make();
    // NOTE: of two weapons naming the same hero, the lower weapon id stays.
    sortedEach(weapons, [&](const Value& weaponId, const Value& record) {
        Value hero = field(record, 4);
        // A hero of 0 or below marks no wearer, so the weapon is left out. The has() test keeps
        // the first weapon, which is the lowest id only because sortedEach visits the ids in
        // order.
        if (!hero.isNumber() || hero.toNumber() <= 0 || out->has(hero)) return;
        out->set(hero, makeList({weaponId, record.deepCopy()}));
    });
    return Value(std::move(out));
}

// Field 1 of a trick record goes into `plan` under the trick id; field 2 maps part ids to part
// levels, whose bonuses are summed over all tricks into `planAttrs`.
void planPart(Table& out, const Value& tricks, const ExtLookups& lookups) {
    Ref<Table> plan = Table::make(), attrs = Table::make();
    sortedEach(tricks, [&](const Value& trickId, const Value& record) {
        plan->set(trickId, field(record, 1));
        sortedEach(field(record, 2), [&](const Value& partId, const Value& partLevel) {
            // The values of a level are already cumulative, so just the row of the current level
            // is added. Adding the rows of the lower levels as well would count them twice.
            Value bonus = lookups.trickPartAttr.get(partId).get(partLevel);
            if (const Table* b = bonus.tablePtr()) {
                // This lookup is keyed by attribute name already, hence addTo and not addByName.
                b->forEach([&](const Value& name, const Value& v) { addTo(*attrs, name, v); });
            }
        });
    });
    out.set("plan", Value(std::move(plan)));
    out.set("planAttrs", Value(std::move(attrs)));
}

// Each god is resolved in steps: its level picks the altar row, the row's attribute cells give the
// sums, and `blessId` names the targets that receive both the skill and the sums. A god that fails
// a step is skipped and the others go on.
void godPart(Table& out, const Value& godRecord, const ExtLookups& lookups) {
    Ref<Table> god = Table::make(), godAttrs = Table::make();
    sortedEach(godRecord.get("god"), [&](const Value& godId, const Value& record) {
        Value level = field(record, 1);
        if (!level.isNumber() || level.toNumber() <= 0) return;
        Value row = lookups.jisi.get(godId).get(level);
        if (!row.isTable()) return;

        // Summed once per god and then added in full to each target, not divided among them.
        Ref<Table> sums = Table::make();
        sortedEach(field(record, 2), [&](const Value& pos, const Value& attrLevel) {
            if (!pos.isIntegral()) return;
            // The position picks the column: position 2 reads "attr2". A list cell gives its first
            // element as the skill id, a plain cell is the id itself.
            Value cell = row.get("attr" + numberToText(pos));
            Value skill = cell.isTable() ? cell.get(int64_t{1}) : cell;
            Value skillRow = lookups.jisiSkill.get(skill).get(attrLevel);
            if (!skillRow.isTable()) return;
            addByName(*sums, skillRow.get("attrId"), skillRow.get("upValue"));
        });

        const Value bless = row.get("blessId");
        // A row without `blessId` ends here too, so such a god gives neither skill nor attributes.
        if (!bless.isNumber() && !bless.isTable()) {
            logf(LogLevel::Warn, "[Warning]", "god {}: blessId is neither a number nor a list",
                 numberToText(godId));
            return;
        }
        Value targets = checkTableData(bless).data;
        Value skillId = row.get("skillId");
        targets.asTable().forEachIndex([&](int64_t, const Value& target) {
            if (!skillId.isNil()) {
                // m refers to the same table that is stored in the map, so writing through m
                // changes the stored one. If two gods give a target the same skill, the later god
                // id replaces the level, whereas their attributes below add up.
                Value m = god->get(target);
                if (!m.isTable()) god->set(target, m = makeTable());
                m.set(skillId, level);
            }
            // A target whose god has no counted attributes gets no `godAttrs` entry, so a hero can
            // appear in `god` and be absent from `godAttrs`.
            if (!sums->empty()) {
                Value m = godAttrs->get(target);
                if (!m.isTable()) godAttrs->set(target, m = makeTable());
                sums->forEach(
                    [&](const Value& name, const Value& v) { addTo(m.asTable(), name, v); });
            }
        });
    });
    out.set("god", Value(std::move(god)));
    out.set("godAttrs", Value(std::move(godAttrs)));
}

Value haremPart(const Value& harem) {
    // A table is reduced to its total favour level first; any other value is taken as that level
    // directly.
    const int64_t index = harem.isTable() ? harem::totalFavourLevel(harem) : harem.toInt();
    return harem::haremAttrs(index, [](int64_t n) {
        auto name = game::ATTR_NUM.find(n);
        // haremAttrs receives an empty string for an attribute number without a name.
        return name ? std::string(*name) : std::string();
    });
}

// Fills `treasure` and, when gems are socketed, `gemAttrs`.
void treasureAndGemPart(Table& out, const Value& treasures, const Value& gems) {
    // The source table holds two things at once: `heros`, which maps a hero to the ids of its
    // treasures, and the treasure records themselves under those ids.
    Value heros = treasures.get("heros");
    if (!heros.isTable()) return;
    Ref<Table> byHero = Table::make();
    // Per hero, the treasure records that hold gems.
    std::vector<std::pair<Value, std::vector<Value>>> socketed;
    sortedEach(heros, [&](const Value& hero, const Value& ids) {
        Ref<Table> mine = Table::make();
        std::vector<Value> withGems;
        sortedEach(ids, [&](const Value&, const Value& treasureId) {
            Value record = treasures.get(treasureId);
            // A listed treasure without a record still gets an empty table, so the hero's set of
            // ids stays complete. The copy keeps later changes to the result out of the source.
            mine->set(treasureId, record.isTable() ? record.deepCopy() : makeTable());
            // The source record is kept here rather than the copy, since the gem pass below just
            // reads it.
            if (!itertool::isempty(field(record, 5))) withGems.push_back(record);
        });
        byHero->set(hero, Value(std::move(mine)));
        if (!withGems.empty()) socketed.push_back({hero, std::move(withGems)});
    });
    out.set("treasure", Value(std::move(byHero)));
    // `treasure` is already stored at this point, so missing gem data costs the gem bonus alone.
    if (socketed.empty() || !gems.isTable()) return;

    Value openLevels = easy::settingInForce("GEM_OTHER_ATTR_OPEN_LEVEL");
    // With no usable setting the table is empty, and every gem line of kind 3 then counts as
    // closed.
    if (!openLevels.isTable()) openLevels = makeTable();
    Ref<Table> gemAttrs = Table::make();
    for (auto& [hero, records] : socketed) {
        Ref<Table> mine = Table::make();
        for (const Value& treasure : records) {
            sortedEach(field(treasure, 5), [&](const Value&, const Value& gemId) {
                Value gem = gems.get(gemId);
                if (!gem.isTable()) return;
                const double gemLevel = field(gem, 1).toNumber();
                sortedEach(field(gem, 6), [&](const Value& line, const Value& entry) {
                    // In an entry, field 1 is the attribute number, field 2 the kind and field 3
                    // the value. Kind 3 needs the gem to reach the opening level of its line: with
                    // an opening level of 5, a level 4 gem adds nothing and a level 5 gem adds the
                    // value. Other kinds are added at any gem level.
                    if (field(entry, 2).toInt(-1) == 3) {
                        Value open = openLevels.get(line);
                        if (!open.isNumber() || open.toNumber() > gemLevel) return;
                    }
                    addByName(*mine, field(entry, 1), field(entry, 3));
                });
            });
        }
        // A hero whose gems add nothing still gets an empty table here, while a hero without gems
        // has no entry at all.
        gemAttrs->set(hero, Value(std::move(mine)));
    }
    out.set("gemAttrs", Value(std::move(gemAttrs)));
}

// Only the War tree (3) of the guild technology adds hero attributes.
Value technologyPart(const Value& guild, const Value& player, const ExtLookups& lookups) {
    constexpr int64_t kWarTree = 3;
    Ref<Table> attrs = Table::make();
    // Two levels meet here: the guild's level of the tree decides which skills are open, the
    // player's own skill level decides how much an open skill gives.
    const double treeLevel = guild.get("level").get(kWarTree).toNumber();
    Value rows = lookups.guildKejiItem.get(kWarTree);
    sortedEach(player.get("skillLevel").get(kWarTree), [&](const Value& skillId, const Value& lv) {
        Value skillRows = rows.get(skillId);
        // Row 0 carries the opening level. A skill with `openTLevel` 3 is closed at tree level 2
        // and counts from tree level 3 on.
        Value head = skillRows.get(int64_t{0});
        // NOTE: a skill without its row 0 has no opening level and adds nothing.
        if (!head.isTable() || head.getNumber("openTLevel") > treeLevel) return;
        Value levelRow = skillRows.get(lv);
        if (levelRow.isTable()) addByName(*attrs, levelRow.get("funcId"), levelRow.get("value"));
    });
    return Value(std::move(attrs));
}

Value framePart(const Value& frames) {
    Ref<Table> attrs = Table::make();
    sortedEach(frames, [&](const Value& frameId, const Value& member) {
        // The map may hold frames with a false member; these add nothing. The bonuses of all the
        // others are summed, not just those of one worn frame.
        if (!member.truthy()) return;
        addPairs(*attrs, tsv::commonRow("card_avatar_box", frameId).get("frameAttrs"));
    });
    return Value(std::move(attrs));
}

Value titlePart(const Value& title) {
    Ref<Table> attrs = Table::make();
    // -1 stands for no title and is also the fallback for a value that gives no integer, so both
    // leave the result empty.
    if (title.toInt(-1) != -1) {
        addPairs(*attrs, tsv::commonRow("card_title", title).get("titleAttrs"));
    }
    return Value(std::move(attrs));
}

Value collectionPart(const ExtLookups& lookups) {
    Ref<Table> attrs = Table::make();
    // Calling an empty std::function throws, so a set of lookups without this callback has to be
    // caught here; the result is then an empty table.
    if (lookups.collectionAttrs) {
        sortedEach(lookups.collectionAttrs(),
                   [&](const Value& n, const Value& v) { addByName(*attrs, n, v); });
    }
    return Value(std::move(attrs));
}

// Reads the brace text of a cell as one list, without recursion: '{' opens a list, '}' closes
// it, ',' separates items; characters directly before a '{' are dropped and empty items
// skipped. Lists left open at the end are closed there; nesting beyond kMaxDataDepth gives nil.
Value readBraces(std::string_view text) {
    // The lists not yet closed, outermost first; items go into the last one.
    std::vector<Ref<Table>> open;
    std::string item;
    auto flush = [&] {
        // Text outside of any list is thrown away, and so is an empty item: "{1,,2}" gives {1, 2}.
        if (!item.empty() && !open.empty()) {
            auto n = parseFiniteNumber(item);
            open.back()->append(n ? *n : Value(item));
        }
        item.clear();
    };
    for (char c : text) {
        if (c == '{') {
            // The whole cell is given up, so a caller never gets a list cut off at the limit.
            if (open.size() >= static_cast<size_t>(kMaxDataDepth)) {
                logf(LogLevel::Warn, "[Warning]", "parseServerCell: cell nested deeper than {}",
                     kMaxDataDepth);
                return Value();
            }
            item.clear();
            Ref<Table> list = Table::make();
            // The new list is attached to its parent as it opens and filled afterwards through the
            // shared table. That is why closing needs nothing but a pop, and why lists left open
            // at the end are complete in the outermost one.
            if (!open.empty()) open.back()->append(Value(list));
            open.push_back(std::move(list));
        } else if (c == '}') {
            flush();
            // A '}' with no list open is passed over.
            if (open.empty()) continue;
            Ref<Table> done = std::move(open.back());
            open.pop_back();
            // Closing the outermost list ends the reading: "{1},{2}" gives {1}.
            if (open.empty()) return Value(std::move(done));
        } else if (c == ',') {
            flush();
        } else {
            item.push_back(c);
        }
    }
    flush();
    return open.empty() ? Value() : Value(open.front());
}

}  // namespace

const ExtLookups& extLookups() {
    return lookupSlot();
}

// Replaces the whole set: a member left unset in the argument is empty afterwards, not kept from
// before.
void setExtLookups(ExtLookups lookups) {
    lookupSlot() = std::move(lookups);
}

Value formatCardData(const Value& origin, ArrayTables tables) {
    // The defaults are copied like the slots they stand for, so one of each does.
    static const Value kSkills = makeList({int64_t{1}, int64_t{0}, int64_t{0}, int64_t{0}});
    static const Value kEmpty = makeTable();
    // The order is the array format itself: entry n - 1 names slot n and holds its default. Moving
    // an entry would put slots under the wrong names.
    static const std::pair<std::string_view, Value> kSlots[] = {
        {"cardId", Value()},     {"star", int64_t{1}},  {"starStep", int64_t{1}},
        {"quality", int64_t{1}}, {"level", int64_t{1}}, {"exp", int64_t{0}},
        {"skills", kSkills},     {"equips", kEmpty},    {"cp", int64_t{0}},
        {"connections", kEmpty}, {"trans", kEmpty},     {"transformers", kEmpty},
        {"skin", Value()},       {"playState", Value()}};
    constexpr int64_t kCount = std::size(kSlots);
    // Callers can compare a record's size with kCardDataFields to see that it holds every field,
    // so the two counts must change together.
    static_assert(kCount == kCardDataFields);
    // A record of every field, its values the slot numbers: a record with all of them shares its
    // keys and their index.
    static Table* const kWhole = [] {
        // The values are placeholders, `cardId` holding 1 and `playState` 14; fillFrom passes each
        // one to a callback that puts the slot's value in its place.
        Ref<Table> t = Table::make(0, kCount);
        for (int64_t n = 1; n <= kCount; ++n)
            t->set(kSlots[n - 1].first, Value(n));
        return t.leak();
    }();
    if (!origin.isTable()) return makeTable();
    auto slot = [&](int64_t n) {
        Value v = origin.get(n);
        // Decided before the default is put in, so a default list is copied even in Shared mode.
        // Otherwise all records would share one kEmpty, and a write to one of them would show up
        // in the others.
        const bool shared = tables == ArrayTables::Shared && !v.isNil();
        if (v.isNil()) v = kSlots[n - 1].second;
        if (v.isTable() && !shared) v = v.deepCopy();
        return v;
    };
    // Only the fields without a default can be missing.
    const bool whole = !origin.get(int64_t{1}).isNil() && !origin.get(kCount - 1).isNil() &&
                       !origin.get(kCount).isNil();
    Ref<Table> kv = whole ? makeRef<Table>() : Table::make(0, kCount);
    if (whole) {
        kv->fillFrom(*kWhole, [&](const Value& n) { return slot(n.asInt()); });
        return Value(std::move(kv));
    }
    for (int64_t n = 1; n <= kCount; ++n) {
        // A field with neither a value nor a default is left out rather than stored as nil.
        if (Value v = slot(n); !v.isNil()) kv->set(kSlots[n - 1].first, std::move(v));
    }
    return Value(std::move(kv));
}

Value formatExtData(const Value& source) {
    return formatExtData(source, extLookups());
}

// Each member depends on its source being non-nil, not on its contents: an empty `weapon` table
// still gives an empty `weapon` member, which lets a reader tell "nothing owned" from "not sent".
Value formatExtData(const Value& source, const ExtLookups& lookups) {
    Ref<Table> out = Table::make();
    if (!source.isTable()) return Value(std::move(out));
    if (Value w = source.get("weapon"); !w.isNil()) out->set("weapon", weaponPart(w));
    if (Value p = source.get("plan"); !p.isNil()) planPart(*out, p, lookups);
    if (Value g = source.get("god"); !g.isNil()) godPart(*out, g, lookups);
    if (Value h = source.get("harem"); !h.isNil()) out->set("haremAttrs", haremPart(h));
    if (Value t = source.get("treasure"); !t.isNil()) {
        // Gems are read along with the treasures that hold them, so a `gem` source without
        // `treasure` gives nothing.
        treasureAndGemPart(*out, t, source.get("gem"));
    }
    Value tech = source.get("technology");
    // Both halves are needed, since the guild gives the opening levels and the player the skill
    // levels.
    if (Value guild = tech.get("guild"), player = tech.get("player");
        !guild.isNil() && !player.isNil()) {
        out->set("techAttrs", technologyPart(guild, player, lookups));
    }
    if (Value f = source.get("avatarFrames"); !f.isNil()) out->set("frameAttrs", framePart(f));
    if (Value t = source.get("title"); !t.isNil()) out->set("titleAttrs", titlePart(t));
    // Just the presence of the key matters: the values come from the collectionAttrs callback, not
    // from the source.
    if (source.asTable().has("collection")) out->set("collectionAttrs", collectionPart(lookups));
    return Value(std::move(out));
}

Value formatServerCfgData(const Value& rows, std::optional<std::string_view> tableName) {
    if (rows.isNil()) return rows;
    if (!rows.isTable()) {
        logLine(LogLevel::Warn, "[Warning]",
                "formatServerCfgData() param serverCfg is not table! \n serverCfg: " +
                    describeRedacted(rows));
        return rows;
    }
    // Stays empty without a table name, and rows then keep their own keys.
    std::string_view keyColumn;
    if (tableName)
        keyColumn = *tableName == "price" ? "priceId" : *tableName == "vipGift" ? "vipLevel" : "id";
    auto usable = [](const Value& k) {
        // NaN cannot serve as a key because it equals nothing, itself included. Booleans, tables
        // and nil are turned down too, and the row falls back to its own key.
        return k.isString() || k.isInt() || (k.isReal() && !std::isnan(k.asNumber()));
    };
    Ref<Table> out = Table::make();
    rows.asTable().forEach([&](const Value& key, const Value& row) {
        if (row.isTable()) {
            // The key is the raw cell, read before parsing, so an id sent as the text "12" stays a
            // text key.
            Value target = keyColumn.empty() ? key : row.get(keyColumn);
            if (!usable(target)) target = key;
            Ref<Table> parsed = Table::make();
            row.asTable().forEach([&](const Value& name, const Value& cell) {
                parsed->set(name, parseServerCell(cell));
            });
            // When two rows carry the same id, the one visited later replaces the other.
            out->set(target, Value(std::move(parsed)));
            return;
        }
        Value parsed = parseServerCell(row);
        Value target = key;
        if (tableName && parsed.isTable() && usable(parsed.get("id"))) target = parsed.get("id");
        out->set(target, std::move(parsed));
    });
    return Value(std::move(out));
}

Value parseServerCell(const Value& cell) {
    if (!cell.isString()) return cell;
    std::string text = string::trim(cell.asString());
    if (text.empty()) return Value();
    // A lone number in text form stays text: "5" gives "5", whereas "5|" gives the list {5}.
    if (text.find_first_of(",|") == std::string::npos) return Value(text);

    // The quotes go before the trailing bar, so that a quoted "1|2|" loses its last bar as well.
    // At most one character of each is removed.
    if (text.front() == '"') text.erase(0, 1);
    if (!text.empty() && text.back() == '"') text.pop_back();
    if (!text.empty() && text.back() == '|') text.pop_back();

    // Tested after the trimming above, so a trailing bar alone does not count as a separator.
    const bool bars = text.find('|') != std::string::npos;
    const bool commas = text.find(',') != std::string::npos;
    std::string braces;
    if (bars && commas) {
        // Bars separate lists and commas their items: "1001,5|1002,10" becomes
        // "{{1001,5},{1002,10}}". Two bars in a row leave an empty list in between, so the lists
        // after it keep their positions.
        braces = "{{";
        for (char c : text) {
            if (c == '|') {
                braces += "},{";
            } else {
                braces += c;
            }
        }
        braces += "}}";
    } else if (bars) {
        // Here two bars in a row give an empty item, which readBraces skips: "1||3" becomes {1,
        // 3}, and the 3 moves up to position 2.
        braces = "{";
        for (char c : text)
            braces += c == '|' ? ',' : c;
        braces += "}";
    } else if (text.empty() || text.front() != '{') {
        // Commas only, or a cell whose one separator was a trailing bar ("5|").
        braces = "{" + text + "}";
    } else {
        // The text already has braces and may be nested, as in "{1,{2,3}}"; wrapping it again
        // would add a level.
        braces = text;
    }
    return readBraces(braces);
}

Value formatServerActivityData(const Value& activity) {
    static constexpr std::string_view kSlots[] = {"id",        "uniqid",   "order",
                                                  "title",     "timeType", "beforeTime",
                                                  "beginTime", "endTime",  "clientShowTime"};
    Ref<Table> out = Table::make();
    if (!activity.isTable()) return Value(std::move(out));
    for (size_t i = 0; i < std::size(kSlots); ++i) {
        // Array slots count from 1, so entry i is read from slot i + 1. Slot 10 is not read.
        Value v = activity.get(static_cast<int64_t>(i + 1));
        if (!v.isNil()) out->set(kSlots[i], std::move(v));
    }
    // A slot 11 that is neither nil nor a table comes back unchanged with a warning, and is then
    // stored under `itemDatas` as it is.
    Value items = formatServerCfgData(activity.get(int64_t{11}), std::nullopt);
    if (!items.isNil()) out->set("itemDatas", std::move(items));
    return Value(std::move(out));
}
