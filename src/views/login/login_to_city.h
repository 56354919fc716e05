#pragma once
// The way from the login screen or the role panel into the city once "player/getLoginData" has
// succeeded: the preloading screen on the message layer (budget kCityBudget, at least
// kCitySeconds) whose load builds the derived tables (preloadCfgEasy) and runs the steps from
// the current root to the city (on2CityAsync: the login screen closes, "city.view" becomes the
// root), then, from the login screen, hands the store's unfinished orders (checkOrder) to
// checkHistoryOrder. A load that breaks shows "add_res_err", whose OK reloads the client to the
// login screen, so the player is never left without a root.
//
// The opening battle goes the same way into "battle.view" (enterFirstScene).

#include "base/value.h"

namespace logincity {

inline constexpr int kCityBudget = 50;
inline constexpr double kCitySeconds = 2;
inline constexpr int kFirstSceneBudget = 350;
inline constexpr double kFirstSceneSeconds = 1;

enum class CheckOrders { No, Yes };
void loadCity(CheckOrders checkOrders);

// The opening battle's record: battleId "first_scene", randSeed 123456, sceneID 1, two empty
// sides.
Value firstSceneBattle();
// The preloading screen into the opening battle with that record; false when the record is
// refused and no battle opens.
[[nodiscard]] bool enterFirstScene();

}  // namespace logincity
