/*
 * Sets up hero lending at the guild camp as one story told by login data, prepared replies and a
 * tap script. Garrisons sit in the store under 5 and again 5, keyed by player and card; the
 * replies add or delete single keys at that path, and the drive checks on screen that both changes
 * arrive. The heroes the drive taps have to be the ones the replies accept, since other hero ids
 * are refused. Times are offsets from kLoginTime, so the garrisons have the same age at any login
 * time.
 */
#include "guild_camp_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kScene = "city.guild.guild";
constexpr const char* kCamp = "city.guild.guild_camp";
constexpr const char* kChooser = "city.guild.guild_select_hero";
constexpr int64_t kGarrisonRecord = 5;

struct Lender {
    int64_t id;
    const char* name;
};
constexpr Lender kMe{kPlayerId, "Demo Player"};
constexpr Lender kAldren{kPlayerId + 1, "Aldren"};
constexpr Lender kBrisa{kPlayerId + 2, "Brisa"};
constexpr Lender kCorvin{kPlayerId + 3, "Corvin"};

std::string at(const char* view, const std::string& node) {
    return std::string(view) + "/" + node;
}

// Login data and both merges must build the key here, or a merge would miss the garrison it means.
// The drive looks for rows ending in the same form, all_500001_3, with the player id written out,
// so a new kPlayerId has to be carried over there.
std::string garrisonKey(const Lender& who, int64_t cardId) {
    return std::to_string(who.id) + "_" + std::to_string(cardId);
}

// Level 40 is the player's and the same for every lender; the lent hero's own level is set in
// garrison().
Value showData(const Lender& who) {
    return makeMap(
        {{"playerId", who.id}, {"name", who.name}, {"avatar", 2 + 100000}, {"level", 40}});
}

Value garrison(const Lender& who, int64_t cardId, int64_t level, int64_t enterTimer,
               int64_t rentTimes, int64_t silver) {
    Value hero = heroAt(cardId, 3);
    // Set after heroAt, so the level asked for replaces whatever the hero record holds at 5.
    hero.set(5, level);
    return makeMap({{"player", showData(who)},
                    {"hero", hero},
                    {"ext", makeTable()},
                    {"enterTimer", enterTimer},
                    {"rentTimes", rentTimes},
                    {"silverShow", silver}});
}

// Just two of the five belong to the demo player, which leaves slot 3 free for the drive. Hero 1
// has rents and silver to show, hero 2 has neither.
Value garrisons() {
    return makeMap({
        {garrisonKey(kMe, 1), garrison(kMe, 1, 25, kLoginTime - 1800, 2, 4200)},
        {garrisonKey(kMe, 2), garrison(kMe, 2, 28, kLoginTime - 1801, 0, 0)},
        {garrisonKey(kAldren, 5), garrison(kAldren, 5, 40, kLoginTime - 7200, 5, 16500)},
        {garrisonKey(kBrisa, 7), garrison(kBrisa, 7, 36, kLoginTime - 3600, 1, 4300)},
        {garrisonKey(kCorvin, 13), garrison(kCorvin, 13, 30, kLoginTime - 600, 0, 0)},
    });
}

// A running level-4 task whose garrison slot wants the quality and combo.
Value helpTask(const Value& garrisonSlot) {
    // The fields go by position, so none can be left out; the empty table holds a place. The two
    // times span 3600 s, of which 600 have passed at login. The garrison slot has to stay fourth
    // in its list.
    return makeList({4, 2, kLoginTime - 600, kLoginTime + 3000, 0, makeTable(),
                     makeList({makeList({3, 1}), makeList({3, 2}), makeList({2, 5}), garrisonSlot}),
                     makeList({4, 16, 19}), makeMap({{"10001", 5000}})});
}

Value helpLog() {
    return makeMap({
        {"1",
         makeMap(
             {{"player", showData(kAldren)}, {"job", 1}, {"task", helpTask(makeList({3, 2, 1}))}})},
        // No requirement: quality 0, combo 1.
        {"2", makeMap({{"player", showData(kBrisa)}, {"job", 2}, {"task", helpTask(makeTable())}})},
        {"3",
         makeMap({{"player", showData(kMe)}, {"job", 0}, {"task", helpTask(makeList({5, 4, 1}))}})},
    });
}

// Wraps garrisons in the path that addGuildCampLogin fills, 5 and then 5, so a merge or a deletion
// reaches single entries there.
Value campMerge(const Value& garrisonsPart) {
    return makeMap({{std::to_string(kGarrisonRecord), makeMap({{"5", garrisonsPart}})}});
}

}  // namespace

void addGuildCampLogin(const Value& loginData) {
    tableOf(tableOf(loginData, "autoStore"), "5").set("5", garrisons());
}

void addGuildCampReplies(const Value& actions) {
    // The refusal has no condition and so must stand last, where it catches every hero but 3. The
    // new garrison starts at kLoginTime with no rents.
    actions.set(
        "guildCamp/garrsion",
        makeList({when(makeMap({{"heroId", 3}}),
                       okStore(campMerge(makeMap(
                           {{garrisonKey(kMe, 3), garrison(kMe, 3, 25, kLoginTime, 0, 0)}})))),
                  refused("this hero cannot be lent now")}));
    // The deletion names the garrison's key with 1 as a mere marker; the other garrisons are not
    // mentioned and stay.
    actions.set(
        "guildCamp/retrieveGarrison",
        makeList({when(makeMap({{"heroId", 2}}),
                       ok(makeMap({{"autoStoreDel", campMerge(makeMap({{garrisonKey(kMe, 2), 1}}))},
                                   {"reward", makeMap({{"10001", 800}})}}))),
                  refused("this hero cannot be taken back now")}));
    // Other modules put their log types under this request too, so the help log is appended with
    // its own condition, type 5, and replaces nothing. The list is not set back afterwards: the
    // append counts on tableOf giving the one held in actions.
    const Value logs = tableOf(actions, "guildFunctionLog/getFunctionLog");
    logs.asTable().append(when(makeMap({{"type", 5}}), ok(helpLog())));
}

// The slot checks follow the garrison count: two at the start leave slot 3 free, hero 3 fills it,
// and taking hero 2 back from slot 2 moves the rest up, so slot 3 offers its add button again. The
// all tab then proves both merges, with hero 3 listed and hero 2 gone.
Value guildCampDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_juntuan_1"}}),
        makeMap({{"tap", "city.view/btn_juntuan_1"}}),
        makeMap({{"wait", at(kScene, "panel_npc_3")}}),
        makeMap({{"tap", at(kScene, "panel_npc_3")}}),
        makeMap(
            {{"wait", at(kCamp, "panel_camp/page_my/node_slots/slot3/btn_add")}, {"timeout", 10}}),
        makeMap({{"expect", at(kCamp, "panel_camp/page_my/node_slots/slot1/btn_retrieve")}}),
        // Hero 3 lent in the free slot; heroes 1 and 2 are marked lent already.
        makeMap({{"tap", at(kCamp, "panel_camp/page_my/node_slots/slot3/btn_add")}}),
        makeMap({{"wait", at(kChooser, "sv_heros/hero_3")}}),
        makeMap({{"scrollTo", at(kChooser, "sv_heros/hero_2")}}),
        makeMap({{"expect", at(kChooser, "sv_heros/hero_2/img_yichuzhan")}}),
        makeMap({{"scrollTo", at(kChooser, "sv_heros/hero_3")}}),
        makeMap({{"tap", at(kChooser, "sv_heros/hero_3")}}),
        makeMap({{"expect", kChooser}, {"visible", false}}),
        makeMap({{"expect", at(kCamp, "panel_camp/page_my/node_slots/slot3/btn_retrieve")}}),
        // The older garrison, hero 2, taken back: its reward shows and its slot frees.
        makeMap({{"tap", at(kCamp, "panel_camp/page_my/node_slots/slot2/btn_retrieve")}}),
        makeMap({{"wait", "common.awards_display"}}),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        makeMap({{"tapOutside", "common.awards_display"}}),
        makeMap({{"expect", "common.awards_display"}, {"visible", false}}),
        makeMap({{"expect", at(kCamp, "panel_camp/page_my/node_slots/slot3/btn_add")}}),
        // The all tab without hero 2's garrison, then the help log.
        makeMap({{"tap", at(kCamp, "panel_camp/btn_all")}}),
        makeMap({{"expect", at(kCamp, "panel_camp/page_all/sv_all/all_500001_3")}}),
        makeMap(
            {{"expect", at(kCamp, "panel_camp/page_all/sv_all/all_500001_2")}, {"visible", false}}),
        makeMap({{"tap", at(kCamp, "panel_camp/btn_yuanzhu")}}),
        makeMap({{"wait", at(kCamp, "panel_camp/page_yuanzhu/li_help/help_3")}}),
        makeMap({{"tap", at(kCamp, "panel_camp/btn_close")}}),
        makeMap({{"expect", kCamp}, {"visible", false}}),
        makeMap({{"tap", at(kScene, "btn_end")}}),
        makeMap({{"expect", kScene}, {"visible", false}}),
    });
}

}  // namespace demo
