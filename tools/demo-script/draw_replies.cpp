/*
 * Scripts the answers to the draw requests and a drive that watches a new hero being revealed. The
 * replies are chosen by drawType, with a refusal for the rest. The drive does not use them: it
 * summons hero 30 from the roster, so it needs the fragments from loginData and the heros/fusion
 * reply from heroReplies.
 */
#include "draw_replies.h"

#include <initializer_list>
#include <utility>

#include "demo_player.h"

namespace demo {

namespace {

// Builds a list of id and count pairs instead of a map, so the order is kept and an id can occur
// twice, as hero 30 does in the ten-draw.
Value shown(std::initializer_list<std::pair<int64_t, int64_t>> entries) {
    Value list = makeTable();
    for (auto [id, count] : entries)
        list.asTable().append(makeList({id, count}));
    return list;
}

}  // namespace

void addDrawReplies(const Value& actions) {
    // Ten entries, one for each draw. Item 130 is hero 30's fragment, by the rule of 100 plus the
    // hero id. The store adds hero 30 once, at star 1, although the list shows it twice, since the
    // login data leaves that hero out.
    const Value tenDraw =
        makeMap({{"rewardShow", shown({{30, 1},
                                       {1, 1},
                                       {3, 1},
                                       {5, 1},
                                       {130, 5},
                                       {2, 1},
                                       {30, 1},
                                       {10001, 500},
                                       {4, 1},
                                       {10, 1}})},
                 {"drawReward", makeMap({{"10016", 1000}})},
                 {"autoStore", makeMap({{"2", makeMap({{"30", heroAt(30, 1)}})}})}});
    auto when = [](int64_t drawType, Value data) {
        return makeMap({{"when", makeMap({{"drawType", drawType}})}, {"code", 0}, {"data", data}});
    };
    actions.set("drawCard/draw",
                makeList({when(1, makeMap({{"rewardShow", shown({{3, 1}})}})), when(4, tenDraw),
                          when(2, makeMap({{"rewardShow", makeTable()}})),
                          makeMap({{"code", 5}, {"message", "draw refused"}})}));
    actions.set(
        "drawCardUp/getInfo",
        makeMap({{"code", 0},
                 {"data", makeMap({{"drawCardUpPlan",
                                    makeMap({{"1", makeMap({{"2", makeList({30, 24})},
                                                            {"3", makeList({5})}})}})}})}}));
}

Value drawDrive() {
    constexpr const char* kFirstCell = "city.card.card/list_card/panel_have/img_item[1]";
    constexpr const char* kReveal = "city.pub.show_new_card_panel";
    return makeList({
        makeMap({{"wait", "city.view/btn_wujiang"}}),
        makeMap({{"tap", "city.view/btn_wujiang"}}),
        makeMap({{"wait", std::string(kFirstCell) + "/sm_card_summon"}}),
        makeMap({{"tap", kFirstCell}}),
        // The button waits for its presentation: shown and enabled only once usable.
        makeMap({{"wait", std::string(kReveal) + "/btn_ok"}}),
        makeMap({{"tap", std::string(kReveal) + "/btn_ok"}}),
        makeMap({{"expect", kReveal}, {"visible", false}}),
        makeMap({{"tap", "city.card.card/btn_end"}}),
        makeMap({{"expect", "city.card.card"}, {"visible", false}}),
    });
}

}  // namespace demo
