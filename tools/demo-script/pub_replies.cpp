/*
 * Prepares the recruitment screen's demo: draw counters, free-draw entries and items in the login,
 * the replies for the wish and the activity data, and the drive through a single draw, a ten-draw
 * and the rates panel. The login part edits the player's tables in place and creates two of them
 * when absent. The drive's expected texts depend on the counters set here.
 */
#include "pub_replies.h"

#include <string>

#include "demo_player.h"

namespace demo {

// The autoStore table and its entry 3 must exist already; the tables 40 and 1 below are made when
// missing. Entry 34 is replaced whole.
void addPubLogin(const Value& player) {
    const Value modules = player.get("autoStore").get("3");
    modules.set("34",
                makeMap({{"totalDrawTimes", makeMap({{"1", 4}, {"2", 3}, {"3", 7}, {"4", 2}})}}));
    // The daily counters of the other features stay: only the two free-draw entries are added.
    Value times = modules.get("40");
    // The new table is attached before it is filled; without that the entries would be written to
    // a table the login does not hold.
    if (!times.isTable()) {
        times = makeTable();
        modules.set("40", times);
    }
    times.set("10066", makeMap({{"1", 3}}));
    // Field 3 is a time, 3725 seconds after the login, that is one hour, two minutes and five
    // seconds; the entry above has no such time.
    times.set("10067", makeMap({{"1", 1}, {"3", kLoginTime + 3725}}));
    Value items = player.get("autoStore").get("1");
    if (!items.isTable()) {
        items = makeTable();
        player.get("autoStore").set("1", items);
    }
    items.set("969", 9);
    items.set("970", 10);
}

void addPubReplies(const Value& actions) {
    // Builds a choice that answers when the request's itemId equals item, storing the given
    // progress under 3 / 12 / 168.
    auto anchor = [](int64_t item, Value progress) {
        return makeMap(
            {{"when", makeMap({{"itemId", item}})},
             {"code", 0},
             {"data",
              makeMap({{"autoStore",
                        makeMap({{"3", makeMap({{"12", makeMap({{"168", progress}})}})}})}})}});
    };
    // Item 30 sets the wish and item 0 clears it, both with the round count at 0; the
    // unconditional refusal comes last to catch other items.
    actions.set("drawCardUp/anchor",
                makeList({anchor(30, makeMap({{"anchorItemId", 30}, {"anchorRoundTimes", 0}})),
                          anchor(0, makeMap({{"anchorItemId", 0}, {"anchorRoundTimes", 0}})),
                          makeMap({{"code", 5}, {"message", "wish refused"}})}));
    // This replaces what stands under the name, so choices for particular activities have to be
    // added after this call.
    actions.set("activity/getPlayerActivityData", makeMap({{"code", 0}, {"data", makeTable()}}));
}

Value pubDrive() {
    constexpr const char* kPub = "city.pub.pub_new";
    constexpr const char* kAnim = "city.pub.draw_card_anim";
    constexpr const char* kReveal = "city.pub.show_new_card_panel";
    constexpr const char* kRates = "city.pub.draw_card_ratio";
    auto at = [](const char* view, const char* node) { return std::string(view) + "/" + node; };
    Value steps = makeList({
        // The recruitment building lies beyond the city's first view, where a drive cannot
        // scroll: the screen is opened by name, as the building opens it.
        makeMap({{"wait", "city.view"}}),
        makeMap({{"open", kPub}}),
        makeMap({{"wait", at(kPub, "btn_one")}}),
        makeMap({{"expect", at(kPub, "lab_baodi_1")}, {"text", "16"}}),
        makeMap({{"tap", at(kPub, "btn_one")}}),
        makeMap({{"wait", at(kAnim, "btn_sure")}, {"timeout", 20}}),
        makeMap({{"tap", at(kAnim, "btn_sure")}}),
        makeMap({{"expect", kAnim}, {"visible", false}}),
        makeMap({{"tap", at(kPub, "btn_page_2")}}),
        makeMap({{"expect", at(kPub, "lab_baodi_1")}, {"text", "23"}}),
        makeMap({{"tap", at(kPub, "btn_ten")}}),
    });
    // The three quality-5 heroes of the gold ten-draw stay covered until touched.
    for (const char* slot : {"node_item_1", "node_item_4", "node_item_7"}) {
        // Each covered hero is a full round of its own: the reveal panel must be closed and seen
        // hidden before the next slot can be touched.
        steps.asTable().append(makeMap({{"wait", at(kAnim, slot)}, {"timeout", 20}}));
        steps.asTable().append(makeMap({{"tap", at(kAnim, slot)}}));
        steps.asTable().append(makeMap({{"wait", at(kReveal, "btn_ok")}}));
        steps.asTable().append(makeMap({{"tap", at(kReveal, "btn_ok")}}));
        steps.asTable().append(makeMap({{"expect", kReveal}, {"visible", false}}));
    }
    // The confirm button is waited for after the last reveal, as the ten-draw ends once its
    // covered heroes are opened.
    for (const Value& s :
         {makeMap({{"wait", at(kAnim, "btn_sure")}, {"timeout", 20}}),
          makeMap({{"tap", at(kAnim, "btn_sure")}}), makeMap({{"wait", "common.tip"}}),
          makeMap({{"tap", at(kPub, "btn_ratio")}}), makeMap({{"wait", kRates}}),
          makeMap({{"tapOutside", kRates}}), makeMap({{"expect", kRates}, {"visible", false}}),
          makeMap({{"tap", at(kPub, "btn_end")}}), makeMap({{"expect", kPub}, {"visible", false}})})
        steps.asTable().append(s);
    return steps;
}

}  // namespace demo
