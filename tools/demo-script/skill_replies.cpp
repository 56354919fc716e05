/*
 * Supplies the replies for raising a skill and refilling skill points, and the steps that raise
 * slot 1 of hero 65 once. The reply sends the whole card, so it must agree with the state in which
 * the earlier hub steps left the hero.
 */
#include "skill_replies.h"

#include <string>

#include "demo_player.h"

namespace demo {

namespace {

constexpr int64_t kHero = 65;

}  // namespace

void addSkillReplies(Value& replies) {
    // Hero 65 as the hub drive leaves it: one level up, one star step lit, slot 1 at 6.
    Value card = heroAt(kHero, 3);
    card.set(3, 1);
    card.set(5, card.get(5).toInt() + 1);
    // Slot 1 comes first: its 6 is the 5 the drive sees before the tap, plus one.
    card.set(7, makeList({6, 3, 1, 0}));
    const Value raised =
        makeMap({{"autoStore", makeMap({{"2", makeMap({{std::to_string(kHero), card}})}})}});
    replies.set(
        "heros/skillLevelUp",
        makeList({makeMap({{"when", makeMap({{"heroId", kHero}})}, {"code", 0}, {"data", raised}}),
                  makeMap({{"code", 1}, {"message", "refused"}, {"data", makeTable()}})}));
    replies.set(
        "buySomeThing/buySkillPoints",
        makeMap(
            {{"code", 0},
             {"data", makeMap({{"autoStore", makeMap({{"0", makeMap({{"skillPt", 20}})}})}})}}));
}

// Needs the hub of hero 65 already open. The label shows 6 before the reply, as the request leaves
// later.
Value skillDrive() {
    const std::string hub = "city.card.card_info.card_info";
    const std::string tab = hub + "/city.card.card_info.card_info_1/city.card.card_skill";
    return makeList({
        makeMap({{"tap", hub + "/node_btlist/btn_skill"}}),
        makeMap({{"wait", tab + "/node_skill_1/node_level/btn_up_skill"}}),
        makeMap({{"expect", tab + "/node_skill_1/node_level/lab_level"}, {"text", "5"}}),
        makeMap({{"tap", tab + "/node_skill_1/node_level/btn_up_skill"}}),
        makeMap({{"expect", tab + "/node_skill_1/node_level/lab_level"}, {"text", "6"}}),
        makeMap({{"frames", 90}}),  // the merged request leaves 1.2 s after the raise
    });
}

}  // namespace demo
