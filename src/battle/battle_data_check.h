#pragma once
// The check of a battle record from outside the client's own builders (a battle file, a replay,
// a server-run battle): a record the engine would not fight as written is refused before any
// unit is made. It holds the kinds and ranges of the fields the engine reads, the number of waves
// and of units in a wave, the unit keys of each side (1 to the mode's faction size, 1001 up on
// side 2), the members and design rows each unit is made from (card or monster, card_attr at its
// star, animation name, skin), and at least one of roleData and roleData2. It also refuses what
// the engine would fight without end or against the record's sense: a unit whose dataTb.hp starts
// at 0 or below, and two units of one id in a wave or on both sides. Explicitly empty sides are a
// legal battle (the opening battle's story brings its units); a record from a file needs a unit on
// some side. The engine itself reads leniently; a driver checks first and refuses a bad record with
// a clear error. The design tables must be loaded.

#include <string>

#include "base/result.h"
#include "base/value.h"

namespace battle {

// Ok, or an error naming the first bad member by its path ("roleData.cards.1.1001.dataTb.hp: text
// where a number is expected", "roleData2.cards.1.3: a unit keyed outside its side (1001 to
// 1006)").
[[nodiscard]] Result<void> checkBattleData(const Value& battleData);

// The check of a player-versus-player battle input from another player's client (a replay, a
// round of the peak match), before a battle is built from it: a record with a `battleId`, a
// whole `randSeed`, an `instanceID` naming an `instance` row of a player-versus-player dungeon
// type (100 to 105) and no `sceneID` that names another, and the sides `playerData1` and
// `playerData2`: records whose `heros` map whole card ids to hero arrays of 14 slots (numbers,
// and records of numbers in the skills, equipment, bond and transformation slots, all finite,
// slot 1 a whole card id), at most the mode's faction size of them, with a hero on some side;
// `plan` and `posIds` records of whole numbers and `ext` a record where present. Whatever the
// builder would leave out is refused here instead, so an input plays as written or not at all.
// The error names the first bad member by its path ("playerData2.heros.4: 13 slots where a hero
// has 14"). The design tables must be loaded.
[[nodiscard]] Result<void> checkBattleInput(const Value& input);

// Whether a stage's story may bring the units of a record without any: on the battle screen it
// does; a headless run has no story.
enum class StoryUnits { Counted, None };

// A battle record from a JSON file (battle-sim's form): read, decoded, its numeric-looking keys
// made numbers and checked, and refused without a unit on either side (unless its stage has a
// story and StoryUnits::Counted). The error is one line that starts with the file's name.
[[nodiscard]] Result<Value> readBattleRecord(const std::string& file,
                                             StoryUnits story = StoryUnits::Counted);

}  // namespace battle
