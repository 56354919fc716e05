#pragma once
// The UI kit's links to the newbie guide, story dialogue and battle replays, and two lookups
// (module common_easy, with common_easy.h): which guides start at a check point, whether a
// story plays at a point of the story chapters and playing it in the one story panel, a stored
// PVP battle replayed through the preloading screen, random robot names and the quality level of
// a weapon wash value. The guide manager, the story panel, the open chapter and the preloading
// screen are reached through the host (host.h).

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/value.h"
#include "uieasy/table.h"

namespace engine {
class Node;
}

namespace uieasy {

// Whether a set of ids, which arrives as a list of them or as a map keyed by them, holds the id.
bool idSetHas(const Value& set, const Value& id);
// Whether a guide may start now: nothing when guides are off (unless params.isTest), false when
// it is finished (or every guide is, id 1234567), else the guide manager's answer.
std::optional<bool> checkGuide(const Value& guideId, const Value& params);
void startGuide(const Value& guideId);
enum class AllGuides { No, Yes };
// Starts the first guide of the check point that may start (with AllGuides::Yes every one, in
// ascending id order): true when one started, false when none, nothing when guides are off.
std::optional<bool> checkAutoGuide(int64_t checkPointType, const Value& params,
                                   AllGuides all = AllGuides::No);
// True as soon as a guide of the dungeon check point may start, else nothing.
std::optional<bool> checkHasDungeonGuide(const Value& params);

// The chapter and stage against the open chapter.
struct NewDungeon {
    bool newStage = false;
    bool openChapter = false;
    bool laterChapter = false;
};
NewDungeon checkNewDungeon(const Value& chapter, const Value& idx);
// The talk id of the story key ("type.chapter.idx.round", "0" for an absent part) when its
// trigger plays at this point of the chapters, else nothing.
Value checkJuqing(const Value& triggerType, const Value& chapter, const Value& idx,
                  const Value& round);
// Plays the talk in the story panel and calls done when it ends; without a talk id (or without a
// story panel) done runs at once.
void startJuqing(const Value& talkId, std::function<void()> done);

// Replays a stored PVP battle ("replay/get") through the preloading screen. A replay of another
// client version is refused with a toast, except on Windows with the developer aids, where it
// plays after a warning. The input is checked before anything is built (host().refuseBattleInput;
// without the check nothing plays): a refused one logs its first bad member and shows the toast
// "net_server_error_-9999".
void playReplay(const Value& replay);

// Surname and given name of random rows of the name table.
std::string getRandomName();
// The attribute id and the quality level (default 2) of a wash value.
std::pair<Value, int64_t> getWeaponWashAttrQuality(const Value& tableId, const Value& attrId,
                                                   double value);
// Developer aid: the node's name before and after a line per child.
void printAllChildren(const engine::Node* node);

// Adds these members (and syncLocalSettings) to the table under common_easy.
void addGuideStoryMembers(Table& table);

}  // namespace uieasy
