/*
 * Assembles the reply as a nested Value and encodes that to text, so callers can have either form.
 * A single generator is drawn from for the cards, then the items, then the module records. The
 * order of the draws therefore decides the content: adding or moving one, or changing the hero
 * count, shifts what is drawn after it.
 */
#pragma once
// A realistic login reply for benchmarks: the player record, 200 heroes, items and numbered
// module records, about 1 MB of JSON. Deterministic for a given size.

#include <string>

#include "base/json.h"
#include "base/random.h"

inline Value makeLoginReplyValue(int heroes = 200, int moduleRecords = 320) {
    Random rnd(2024);
    Value player = makeMap({{"id", int64_t{1000012345}},
                            {"name", "Bench Player"},
                            {"level", 86},
                            {"vip", 9},
                            {"silver", "123456789"},
                            {"gold", 45678},
                            {"stamina", 120},
                            {"avatar", 1300011},
                            {"guildId", 0}});
    Value cards = makeTable();
    for (int i = 1; i <= heroes; ++i) {
        // Elements of a braced list are evaluated left to right, which keeps the draws in a fixed
        // order. Skill ids derive from the hero's number: hero 20 gets 201, 202 and 203.
        Value skills = makeList({int64_t(i * 10 + 1), rnd.nextInt(1, 90), int64_t(i * 10 + 2),
                                 rnd.nextInt(1, 90), int64_t(i * 10 + 3), rnd.nextInt(1, 90)});
        Value equips = makeTable();
        for (int s = 1; s <= 6; ++s) {
            equips.set(s, makeList({int64_t(20000 + s), rnd.nextInt(0, 5), rnd.nextInt(0, 99)}));
        }
        Value bonds = makeList({rnd.nextInt(0, 7), rnd.nextInt(0, 7), rnd.nextInt(0, 7)});
        // A hero is a list read by position, not by name, under its number as a text key.
        cards.set(std::to_string(i),
                  makeList({int64_t(i), rnd.nextInt(1, 7), rnd.nextInt(0, 4), rnd.nextInt(1, 17),
                            rnd.nextInt(1, 120), std::to_string(rnd.nextInt(0, 999999)), skills,
                            equips, rnd.nextInt(10000, 999999), bonds, rnd.nextInt(0, 3),
                            rnd.nextInt(0, 1), "0", makeTable()}));
    }
    Value items = makeTable();
    for (int i = 0; i < 3000; ++i) {
        // Steps of 7 leave gaps between the keys without repeating one: 10000, 10007 and so on up
        // to 30993.
        items.set(std::to_string(10000 + i * 7), std::to_string(rnd.nextInt(1, 99999)));
    }
    Value modules = makeTable();
    for (int m = 1; m <= moduleRecords; ++m) {
        Value rec = makeTable();
        for (int f = 1; f <= 120; ++f) {
            // Every third field is a small map and the rest plain numbers, so a record of 120
            // fields holds 40 maps and 80 numbers.
            if (f % 3 == 0) {
                rec.set(std::to_string(f), makeMap({{"id", f},
                                                    {"lv", rnd.nextInt(1, 60)},
                                                    {"exp", std::to_string(rnd.nextInt(0, 5000))},
                                                    {"state", "1"}}));
            } else {
                rec.set(std::to_string(f), rnd.nextInt(0, 1000000));
            }
        }
        modules.set(std::to_string(m), rec);
    }
    Value data = makeMap({{"time", int64_t{1767225600}},
                          {"player", player},
                          {"cards", cards},
                          {"items", items},
                          {"modules", modules}});
    return makeMap({{"code", 0}, {"message", ""}, {"requestTag", 1}, {"data", data}});
}

inline std::string makeLoginReplyJson(int heroes = 200, int moduleRecords = 320) {
    return jsonEncode(makeLoginReplyValue(heroes, moduleRecords));
}
