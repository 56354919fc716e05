#pragma once
// The pieces of a treasure suit in a row: one icon per treasure id of the suit row's
// `allSuitId`, left to right, the pieces not lit greyed, each with a tap that opens where its
// source item is got.

#include <functional>

#include "base/value.h"
#include "engine/node.h"

namespace views {

struct TreasurePieceRow {
    double scale = 1;
    double gap = 0;
    // Whether the piece shows in colour.
    std::function<bool(const Value& piece)> lit;
    // The item whose sources a tap on the piece opens; nil opens nothing.
    std::function<Value(const Value& piece)> source;
};

// Puts the row into the holder (emptied first); nothing more without the suit row's pieces.
void addTreasurePieces(engine::Node& holder, const Value& suitRow, const TreasurePieceRow& row);

}  // namespace views
