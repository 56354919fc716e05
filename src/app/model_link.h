#pragma once
// What the application object does with the data model, in a file of its own: the data model's
// class Push and the server link's enum Push cannot meet in one file.

#include <memory>

#include "app/game_sdk.h"
#include "base/value.h"

class GameModel;

// A new GameModel (it becomes gGameModel).
std::shared_ptr<GameModel> makeGameModel();
void updateGameModel(GameModel& model, double dt);
void cleanGameModel(GameModel& model);

// The merge of one reply's or push's data into the running model; nothing without one.
void syncModelFromServer(const Value& data, bool isPush);
// The models of the running client for the SDK bridge; none without a model.
SdkModels runningSdkModels();

// The push dispatch's view of the running client: the delayed dispatch on a timer of GameUI's
// base layer, GameUI's root view, the background battle of gGameApp, and the UI kit's notice and
// tip.
void installPushHost(std::string replayFolder);
