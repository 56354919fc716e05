#pragma once
// Forward declarations and the small shared types of the battle engine.

#include <cstddef>
#include <cstdint>
#include <string>

#include "def/game_def.h"

namespace battle {

class BattleModel;
class BattleSprite;
class BattleView;
class BEvent;
class BEventManager;
class BuffModel;
class BuffRows;
struct BuffRow;
class FormulaReads;
class CDTimer;
class CSkill;
class FlyObj;
class FlyObjRows;
class FuncTimer;
class Gate;
class ObjectAttrs;
class ObjectModel;
class PSkill;
class RecordingBattleView;
class ResultLink;
class Scene;
class Skill;
struct SkillTimelines;
class SpriteProxy;
class ViewProxy;

// A unit's key in the faction maps (1..n own side, 1000 + position enemy side, summons above).
using UnitId = int64_t;
// The name under which an object is known to the screen for its whole life.
using ViewKey = std::string;
// Map pixels of the design plane.
using Point = game::Point;

// A side's entry in counts kept per side: 1 and 2 their own, 0 any other side.
inline size_t sideIndex(int64_t side) {
    return side == 1 || side == 2 ? static_cast<size_t>(side) : 0;
}

}  // namespace battle
