/*
 * Reads one hero's star, star step and level, and the player's power, from the global game model
 * afresh on each call, with a fixed fallback when the model is absent or cleaned.
 */
#include "models/cards.h"
#include "models/game_model.h"
#include "models/plain_models.h"
#include "views/city/card/card_detail_star_skin/card_star_up.h"

// The star-up panel's reads of the data model.

std::optional<CardStarUpPanel::HeroStars> CardStarUpPanel::heroStars(int64_t heroId) {
    if (!gGameModel || gGameModel->isCleaned()) return std::nullopt;
    Ref<Card> card = gGameModel->cards().getCard(Value(heroId));
    // A hero not owned gives no value, while an owned one with blank fields reads as star 1, step
    // 0.
    if (!card) return std::nullopt;
    return HeroStars{card->get(Value("star")).toInt(1), card->get(Value("starStep")).toInt(0)};
}

double CardStarUpPanel::playerCp() {
    if (!gGameModel || gGameModel->isCleaned()) return 0;
    return gGameModel->player().get(Value("cp")).toNumber();
}

int64_t CardStarUpPanel::heroLevel(int64_t heroId) {
    if (!gGameModel || gGameModel->isCleaned()) return 1;
    Ref<Card> card = gGameModel->cards().getCard(Value(heroId));
    return card ? card->get(Value("level")).toInt(1) : 1;
}
