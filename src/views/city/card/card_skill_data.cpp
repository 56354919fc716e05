/*
 * Turns entries of the game model into plain C++ values for the skill panel and writes its local
 * changes back. Reads that go through the model first check that it exists and has not been
 * cleaned, and otherwise answer zero or an empty optional, so the panel needs no checks of its
 * own. Writes go through modelSync, the player's numbers before the hero's array.
 */
#include "models/cards.h"
#include "models/cd_manager.h"
#include "models/game_model.h"
#include "models/items.h"
#include "models/plain_models.h"
#include "views/city/card/card_skill.h"

// The skill panel's reads and writes of the data model.

namespace {

Ref<Card> heroCard(int64_t heroId) {
    if (!gGameModel || gGameModel->isCleaned()) return {};
    return gGameModel->cards().getCard(Value(heroId));
}

// The skill levels' slot of the server's hero array.
constexpr int64_t kSkillsSlot = 7;

}  // namespace

std::optional<CardSkill::Hero> CardSkill::heroOf(int64_t heroId) {
    Ref<Card> card = heroCard(heroId);
    if (!card) return std::nullopt;
    Hero hero;
    // A card that lacks a field still yields a usable hero: level 1, star 1, skin 0. Only a
    // missing card gives nothing.
    hero.level = card->get(Value("level")).toInt(1);
    hero.star = card->get(Value("star")).toInt(1);
    hero.skin = card->get(Value("skin")).toInt(0);
    const Value skills = card->get(Value("skills"));
    // Slots count from 1 in the model's table and from 0 in the array, so slot 4 lands at index 3.
    // An absent level reads as 0.
    for (int s = 1; s <= kSlots; ++s) {
        const Value l = skills.isTable() ? skills.get(Value(int64_t{s})) : Value();
        hero.skills[static_cast<size_t>(s - 1)] = l.isNumber() ? l.toInt() : 0;
    }
    return hero;
}

double CardSkill::playerNumber(std::string_view field) {
    if (!gGameModel || gGameModel->isCleaned()) return 0;
    return gGameModel->player().get(Value(field)).toNumber();
}

double CardSkill::itemCount(int64_t itemId) {
    if (!gGameModel || gGameModel->isCleaned()) return 0;
    return static_cast<double>(gGameModel->items().getOneItemById(Value(itemId)));
}

std::optional<double> CardSkill::pointTimerCd() {
    if (!gGameModel || gGameModel->isCleaned()) return std::nullopt;
    const std::optional<TimerRecord> timer = gGameModel->cdManager().getTimerInfo("skillPt");
    if (!timer) return std::nullopt;
    return timer->cd;
}

double CardSkill::serverNow() {
    return CDManager::now();
}

double CardSkill::heroAttr(int64_t heroId, std::string_view attr) {
    Ref<Card> card = heroCard(heroId);
    return card ? card->getAttr(attr).toNumber() : 0;
}

void CardSkill::applyDeltas(int64_t heroId, double points, double silver,
                            const std::array<int64_t, kSlots>& levels) {
    if (!gGameModel || gGameModel->isCleaned()) return;
    // Totals are sent, not differences: 5 points with a delta of -1 go out as 4, and the opposite
    // delta brings back 5.
    gGameModel->modelSync("player", makeMap({{"skillPt", playerNumber("skillPt") + points},
                                             {"silver", playerNumber("silver") + silver}}));
    Ref<Card> card = heroCard(heroId);
    if (!card) return;
    Value origin = card->getOriginData();
    Value skills = origin.get(Value(kSkillsSlot));
    if (!skills.isTable()) return;
    for (int s = 1; s <= kSlots; ++s) {
        const int64_t delta = levels[static_cast<size_t>(s - 1)];
        // A slot without a delta is left alone, so an absent level is not written as 0.
        if (delta != 0)
            skills.set(Value(int64_t{s}), skills.get(Value(int64_t{s})).toInt(0) + delta);
    }
    gGameModel->modelSync("cards", makeMap({{std::to_string(heroId), origin}}), RunHook::No,
                          Refresh::Yes);
}
