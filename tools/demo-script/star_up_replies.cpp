/*
 * Seeds sample heroes into the caller's tables, then answers their star-up requests with fixed
 * results picked by hero id alone. The seeded counts, the replies and the drive's checks describe
 * one sequence, so a number changed in one has to be changed in the others.
 */
#include "star_up_replies.h"

#include <string>

#include "demo_player.h"

namespace demo {

namespace {

constexpr int64_t kStepHero = 65;
constexpr int64_t kStepFragments = 20;  // its next step costs 6
constexpr int64_t kFirstStarHero = 2;
constexpr int64_t kFirstStarFragments = 10;  // its next step costs 4
constexpr int64_t kReadyHero = 4;
constexpr int64_t kNineStepHero = 3;

Value key(int64_t n) {
    return Value(std::to_string(n));
}

// A hero array's star and star-step slots.
Value atStep(int64_t cardId, int64_t star, int64_t step) {
    Value card = heroAt(cardId, star);
    card.set(3, step);
    return card;
}

// Heroes go under "2" of the store and items under "1"; with nil items "1" is left out and the
// reply carries no item counts.
Value heroChange(int64_t cardId, const Value& fields, const Value& items = Value()) {
    Value store = makeMap({{"2", makeMap({{key(cardId), fields}})}});
    if (!items.isNil()) store.set("1", items);
    return makeMap({{"autoStore", store}});
}

}  // namespace

void addStarUpHeroes(Value& cards, Value& items) {
    cards.set(key(kFirstStarHero), atStep(kFirstStarHero, 1, 2));
    cards.set(key(kReadyHero), atStep(kReadyHero, 2, 6));
    cards.set(key(kNineStepHero), atStep(kNineStepHero, 5, 0));
    // A hero's fragments are item 100 + hero id: 165 for hero 65, 102 for hero 2.
    items.set(key(100 + kStepHero), kStepFragments);
    items.set(key(100 + kFirstStarHero), kFirstStarFragments);
}

void addStarUpReplies(Value& replies) {
    // Hero 65 comes to the star-up tab one level up, from the level-up tab's +1.
    Value stepped = atStep(kStepHero, 3, 1);
    // The reply carries the whole hero array, so slot 5 must include that level or the reply would
    // hold the older one.
    stepped.set(5, stepped.get(5).toInt() + 1);
    // Item counts are what is left, not what is spent: 20 less 6 gives 14, and hero 2's 10 less 4
    // gives 6.
    const Value stepReply = heroChange(kStepHero, stepped, makeMap({{key(100 + kStepHero), 14}}));
    const Value firstStar = heroChange(kFirstStarHero, atStep(kFirstStarHero, 1, 3),
                                       makeMap({{key(100 + kFirstStarHero), 6}}));
    // With all 6 steps lit the star goes from 2 to 3 and the step returns to 0.
    const Value starred = heroChange(kReadyHero, atStep(kReadyHero, 3, 0), makeMap({{"601", 10}}));
    replies.set(
        "heros/evolution",
        makeList(
            {makeMap(
                 {{"when", makeMap({{"heroId", kStepHero}})}, {"code", 0}, {"data", stepReply}}),
             makeMap({{"when", makeMap({{"heroId", kFirstStarHero}})},
                      {"code", 0},
                      {"data", firstStar}}),
             makeMap({{"when", makeMap({{"heroId", kReadyHero}})}, {"code", 0}, {"data", starred}}),
             makeMap({{"code", 0}, {"data", makeTable()}})}));
}

// The ball's label is checked hidden before the tap and visible ten frames after it, so the change
// is tied to the reply for hero 65.
Value starUpDrive() {
    const std::string tab =
        "city.card.card_info.card_info/city.card.card_info.card_info_1/"
        "city.card.card_detail_star_skin.card_star_up";
    const std::string detail =
        "city.card.card_info.card_info/city.card.card_info.card_info_1/"
        "city.card.card_detail_star_skin.card_detail";
    return makeList({
        makeMap({{"tap", detail + "/node_btns/btn_up_star"}}),
        makeMap({{"wait", tab + "/btn_active"}}),
        makeMap({{"expect", tab + "/node_ring/node_ball_2/lab_attr"}, {"visible", false}}),
        makeMap({{"tap", tab + "/btn_active"}}),
        makeMap({{"frames", 10}}),
        makeMap({{"expect", tab + "/node_ring/node_ball_2/lab_attr"}, {"visible", true}}),
        makeMap({{"tap", tab + "/node_btns/btn_detail"}}),
        makeMap({{"wait", detail + "/node_exp/lab_level"}}),
    });
}

}  // namespace demo
