#pragma once
// The way from the current root view into a watched battle: the battle record checked
// (battle::checkBattleData), the root closed (the city is put aside with its stack), the battle's
// sprite sheets loaded, and "battle.view" made the root with the record, as the steps of a
// cooperative task. A record the check refuses builds no battle: the refusal is logged and the
// player stays where he is.

#include "base/value.h"
#include "engine/task.h"

engine::Task enterBattleAsync(Value battleData);
