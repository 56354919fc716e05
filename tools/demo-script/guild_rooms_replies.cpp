/*
 * Supplies the guild farm: two login states, the planting and harvesting replies, and a drive that
 * does both. The plain login leaves nothing to do on the farm, while the veteran one has a ripe
 * and a free land; the replies and the drive are cut to the veteran one. Lands live in module
 * record 62, keyed by number, and each entry holds the fertiliser level, the planting time and the
 * harvest time, with 0 for not harvested yet.
 */
#include "guild_rooms_replies.h"

#include <string>

#include "demo_player.h"
#include "reply_helpers.h"

namespace demo {

namespace {

constexpr const char* kScene = "city.guild.guild";
constexpr const char* kFarm = "city.guild.guild_plant";
constexpr const char* kFertiliser = "city.guild.guild_plant_feiliao";
constexpr int64_t kHour = 3600;
// Used by the veteran login and by the harvest reply, so the harvested land keeps the planting
// time it had.
constexpr int64_t kRipePlanted = kLoginTime - 5 * kHour;

// Store merge for one land together with the player fields that change with it; the other lands
// are left out.
Value farmMerge(const char* land, const Value& entry, const Value& player) {
    return makeMap({{"0", player}, {"3", makeMap({{"62", makeMap({{land, entry}})}})}});
}

std::string at(const char* view, const std::string& node) {
    return std::string(view) + "/" + node;
}

}  // namespace

void addGuildRoomsLogin(const Value& loginData) {
    // Nothing to plant or harvest: growing (both stages) and resting lands.
    const Value modules = tableOf(tableOf(loginData, "autoStore"), "3");
    // Land 1 was planted one hour ago and land 3 three hours ago; land 2 was harvested two hours
    // ago and rests.
    modules.set("62", makeMap({{"1", makeList({0, kLoginTime - kHour, 0})},
                               {"2", makeList({1, kLoginTime - 7 * kHour, kLoginTime - 2 * kHour})},
                               {"3", makeList({2, kLoginTime - 3 * kHour, 0})}}));
}

void addGuildRoomsVeteran(const Value& loginData) {
    const Value modules = tableOf(tableOf(loginData, "autoStore"), "3");
    // Replaces the whole record, so no land of the plain login is left. Land 1 has no entry and is
    // therefore free, land 2 is ripe after five hours, land 3 grows and land 4 rests.
    modules.set("62",
                makeMap({{"2", makeList({1, kRipePlanted, 0})},
                         {"3", makeList({2, kLoginTime - kHour, 0})},
                         {"4", makeList({0, kLoginTime - 7 * kHour, kLoginTime - 2 * kHour})}}));
}

void addGuildRoomsReplies(const Value& actions) {
    // Accepts just land 1 with fertiliser level 0. It is planted at the login time, and 960 is the
    // login's 1000 guild coin less 40.
    actions.set("guildFarming/plant",
                makeList({when(makeMap({{"idx", 1}, {"cfLevel", 0}}),
                               okStore(farmMerge("1", makeList({0, kLoginTime, 0}),
                                                 makeMap({{"guildCoin", 960}})))),
                          refused("this land cannot be planted")}));
    // Harvesting fills in the third field of land 2, which starts its rest. The reward stands
    // beside the store merge in the reply's data, so the reply is put together with ok and not
    // okStore.
    actions.set(
        "guildFarming/harvest",
        makeList(
            {when(makeMap({{"idx", 2}}),
                  ok(makeMap({{"autoStore", farmMerge("2", makeList({1, kRipePlanted, kLoginTime}),
                                                      makeMap({{"pveStamina", 108}}))},
                              {"reward", makeMap({{"10003", 30}})}}))),
             refused("nothing to harvest")}));
}

// Needs the veteran login. Land 2 is harvested first and has to swap its harvest picture for a
// timer; the 150 frames let the tip go before the next tap. Then land 1 is planted through the
// fertiliser box and has to show a timer in place of its plant button.
Value guildRoomsDrive() {
    return makeList({
        makeMap({{"wait", "city.view/btn_juntuan_1"}}),
        makeMap({{"tap", "city.view/btn_juntuan_1"}}),
        makeMap({{"wait", at(kScene, "panel_npc_7")}}),
        makeMap({{"tap", at(kScene, "panel_npc_7")}}),
        makeMap({{"wait", at(kFarm, "panel_lands/land2/img_zhaiqu")}, {"timeout", 10}}),
        makeMap({{"expect", at(kFarm, "panel_lands/land3/node_time/lab_time")}}),
        makeMap({{"expect", at(kFarm, "panel_lands/land4/node_time/lab_time")}}),
        // The ripe land harvested: it rests.
        makeMap({{"tap", at(kFarm, "panel_lands/land2/img_zhaiqu")}}),
        makeMap({{"expect", at(kFarm, "panel_lands/land2/img_zhaiqu")}, {"visible", false}}),
        makeMap({{"expect", at(kFarm, "panel_lands/land2/node_time/lab_time")}}),
        makeMap({{"frames", 150}}),  // the harvest tip goes
        // The free land planted with the first fertiliser.
        makeMap({{"tap", at(kFarm, "panel_lands/land1/btn_zhongzhi")}}),
        makeMap({{"wait", at(kFertiliser, "panel_box/btn_plant")}}),
        makeMap({{"tap", at(kFertiliser, "panel_box/btn_plant")}}),
        makeMap({{"expect", kFertiliser}, {"visible", false}}),
        makeMap({{"expect", at(kFarm, "panel_lands/land1/node_time/lab_time")}}),
        makeMap({{"expect", at(kFarm, "panel_lands/land1/btn_zhongzhi")}, {"visible", false}}),
        makeMap({{"tap", at(kFarm, "panel_top/btn_close")}}),
        makeMap({{"expect", kFarm}, {"visible", false}}),
        makeMap({{"tap", at(kScene, "btn_end")}}),
        makeMap({{"expect", kScene}, {"visible", false}}),
    });
}

}  // namespace demo
