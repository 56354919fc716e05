/*
 * Adds guild gifts to the demo: asks and a gift mark go into the login data, canned replies into
 * the actions, and a drive plays them through the screens. The three are tied by ask keys, counts
 * and row numbers, so a change to one ask has to be carried through all of them. The login part
 * writes into store record 5, which addGuildLogin sets as a whole, so it has to run after that.
 * The reply part keeps the log choices it finds, while addGuildHallReplies overwrites that name,
 * so the hall's replies go in first.
 */
#include "guild_gift_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kScene = "city.guild.guild";
constexpr const char* kGift = "city.guild.guild_gift";
constexpr const char* kSelect = "city.guild.guild_gift_select";
constexpr const char* kLog = "city.guild.guild_gift_log";
constexpr const char* kBox = "common.message_box";
// The offsets have to agree with kMembers in guild_replies.cpp, where +1 is Aldren and +3 is
// Corvin; the drive expects the name Aldren on the ask stored with the first id.
constexpr int64_t kAldren = kPlayerId + 1;
constexpr int64_t kCorvin = kPlayerId + 3;
constexpr int64_t kDay = 86400;
// A hero's fragment item is 100 + its id.
constexpr int64_t kHero1Fragment = 101;
constexpr int64_t kHero22Fragment = 122;
constexpr int64_t kHero30Fragment = 130;
// Keys of two counters in module record 40: the ask reply sets this one to 1, the gift reply the
// next.
constexpr int64_t kAskTimes = 10132;
constexpr int64_t kGiftTimes = 10133;

std::string at(const char* view, const std::string& node) {
    return std::string(view) + "/" + node;
}

// Each ask is a list of asker, time, fragment item, pieces given and pieces wanted, so Corvin's 2
// and 4 are the "2/4" of the drive. The keys are what "idx" names in a gift request; the rows on
// screen go by time instead, newest first.
Value asks() {
    return makeMap({{"1", makeList({kAldren, kLoginTime - 600, kHero1Fragment, 1, 4})},
                    {"2", makeList({kCorvin, kLoginTime - 1800, kHero22Fragment, 2, 4})},
                    {"3", makeList({kPlayerId, kLoginTime - 7200, kHero30Fragment, 0, 1})}});
}

Value giftLog() {
    auto gift = [](int64_t time, const char* giver, const char* receiver, int64_t item) {
        Value r = makeMap({{"logEndTimer", time}, {"playerName", giver}, {"itemId", item}});
        // Without a receiver the field is left out rather than set empty; the drive expects "?" in
        // that row.
        if (receiver) r.set("targetPlayerName", receiver);
        return r;
    };
    return makeMap({{"1", gift(kLoginTime - 2 * kDay + 3600, "Brisa", "Aldren", kHero1Fragment)},
                    {"2", gift(kLoginTime - kDay + 7200, "Demo Player", "Corvin", kHero22Fragment)},
                    {"3", gift(kLoginTime - 300, "Emrys", nullptr, kHero22Fragment)}});
}

}  // namespace

void addGuildGiftLogin(const Value& loginData) {
    // A Value shares its table when copied, so the sets below reach loginData through this handle.
    const Value store = loginData.get("autoStore");
    tableOf(store, "5").set("10", asks());
    // Marks ask 1, Aldren's, as given to already; the gift reply adds the same mark for ask 2.
    tableOf(store, "3").set("65", makeMap({{"1", 1}}));
}

void addGuildGiftReplies(const Value& actions) {
    // The type 4 choice goes first and the choices found under this name follow it, so log
    // requests of other types still get their own answer.
    Value choices = makeList({when(makeMap({{"type", 4}}), ok(giftLog()))});
    const Value earlier = actions.get("guildFunctionLog/getFunctionLog");
    // A table without "code" is a list of choices and is appended one by one; a table with "code"
    // is a single reply and is appended whole.
    if (earlier.isTable() && earlier.get("code").isNil())
        earlier.asTable().forEach(
            [&](const Value&, const Value& choice) { choices.asTable().append(choice); });
    else if (earlier.isTable())
        choices.asTable().append(earlier);
    actions.set("guildFunctionLog/getFunctionLog", choices);

    // Corvin's ask one further, the gift counted, 20 guild coin and one fragment fewer.
    const Value given = okStore(makeMap(
        {{"0", makeMap({{"guildCoin", 1020}})},
         {"1", makeMap({{std::to_string(kHero22Fragment), 5}})},
         {"3", makeMap({{"65", makeMap({{"2", 1}})},
                        {"40", makeMap({{std::to_string(kGiftTimes), makeMap({{"1", 1}})}})}})},
         {"5", makeMap({{"10", makeMap({{"2", makeList({kCorvin, kLoginTime - 1800, kHero22Fragment,
                                                        3, 4})}})}})}}));
    // The store values are absolute: 1020 is the login's 1000 guild coin plus 20, and the ask is
    // written out again with 3 of 4 given. Its asker, time and item repeat asks() and have to
    // change together with it.
    actions.set("guildGive/give",
                makeList({when(makeMap({{"idx", 2}}), given), refused("this ask is closed")}));
    // The player's second ask: the ask counter spent.
    const Value asked = okStore(makeMap(
        {{"3", makeMap({{"40", makeMap({{std::to_string(kAskTimes), makeMap({{"1", 1}})}})}})},
         {"5", makeMap({{"10", makeMap({{"4", makeList({kPlayerId, kLoginTime + 60, kHero30Fragment,
                                                        0, 1})}})}})}}));
    // The new ask gets the free key 4 and a time 60 seconds after the login, which makes it the
    // newest and puts it in the first row.
    actions.set("guildGive/askFor", makeList({when(makeMap({{"itemId", kHero30Fragment}}), asked),
                                              refused("no asks left today")}));
}

// The ask is made before the gift, and that moves the rows. At first they are Aldren, Corvin and
// the player; the new ask pushes them down by one, so Corvin's button is in row 3 while his ask
// keeps key 2. The counters then read 0 of 1 asks and 2 of 3 gifts left. In the log the newest
// gift comes first, so row 1 is the one without a receiver and row 3 the oldest, to Aldren.
Value guildGiftDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_juntuan_1"}}),
        makeMap({{"tap", "city.view/btn_juntuan_1"}}),
        makeMap({{"wait", at(kScene, "panel_npc_5")}}),
        makeMap({{"scrollTo", at(kScene, "panel_npc_5")}}),
        makeMap({{"tap", at(kScene, "panel_npc_5")}}),
        makeMap({{"wait", at(kGift, "li_items/template_need[1]/btn_gift")}, {"timeout", 10}}),
        makeMap({{"expect", at(kGift, "li_items/template_need[1]/lab_name")}, {"text", "Aldren"}}),
        // The player's own ask has no gift button.
        makeMap({{"expect", at(kGift, "li_items/template_need[3]/btn_gift")}, {"visible", false}}),
        makeMap({{"expect", at(kGift, "li_items/template_need[2]/lab_percent")}, {"text", "2/4"}}),
        // The ask of hero 30's fragments: not owned, enough held to summon it.
        makeMap({{"tap", at(kGift, "panel_bottom/btn_need")}}),
        makeMap({{"wait", at(kSelect, "sv_heros/template_gift[1]")}}),
        makeMap(
            {{"expect", at(kSelect, "sv_heros/template_gift[16]/lab_name")}, {"text", "Hero 30"}}),
        // The middle tab: the four owned middle heroes, then hero 30.
        makeMap({{"tap", at(kSelect, "panel_left/btn_zhongjun")}}),
        makeMap(
            {{"expect", at(kSelect, "sv_heros/template_gift[5]/lab_name")}, {"text", "Hero 30"}}),
        makeMap({{"expect", at(kSelect, "sv_heros/template_gift[6]")}, {"visible", false}}),
        makeMap({{"tap", at(kSelect, "sv_heros/template_gift[5]")}}),
        makeMap({{"expect", kSelect}, {"visible", false}}),
        // The new ask comes first once the scene's check has seen it.
        makeMap({{"wait", at(kGift, "li_items/template_need[4]")}}),
        makeMap({{"expect", at(kGift, "panel_bottom/lab_ask_times")}, {"text", "Asks today: 0/1"}}),
        makeMap({{"expect", at(kGift, "li_items/template_need[1]/btn_gift")}, {"visible", false}}),
        // The gift to Corvin's ask, confirmed.
        makeMap({{"tap", at(kGift, "li_items/template_need[3]/btn_gift")}}),
        makeMap({{"wait", at(kBox, "btn_confirm")}}),
        makeMap({{"tap", at(kBox, "btn_confirm")}}),
        makeMap({{"expect", at(kGift, "li_items/template_need[3]/lab_percent")}, {"text", "3/4"}}),
        makeMap(
            {{"expect", at(kGift, "panel_bottom/lab_gift_times")}, {"text", "Gifts today: 2/3"}}),
        makeMap({{"frames", 150}}),  // the gift's tip goes
        makeMap({{"tap", at(kGift, "panel_bottom/btn_record")}}),
        makeMap({{"wait", kLog}}),
        makeMap({{"expect", at(kLog, "panel_bg/li_log/template_record[3]/lab_name_2")},
                 {"text", "Aldren"}}),
        makeMap(
            {{"expect", at(kLog, "panel_bg/li_log/template_record[1]/lab_name_2")}, {"text", "?"}}),
        makeMap({{"tapOutside", kLog}}),
        makeMap({{"expect", kLog}, {"visible", false}}),
        makeMap({{"tap", at(kGift, "panel_top/btn_end")}}),
        makeMap({{"expect", kGift}, {"visible", false}}),
        makeMap({{"tap", at(kScene, "btn_end")}}),
        makeMap({{"expect", kScene}, {"visible", false}}),
    });
}

}  // namespace demo
