#pragma once
// The UI kit's preloads and scene switches (module preload_easy), as steps of a cooperative task:
// the caller (the start-up preload, the preloading screen) resumes the task it gets and gives up
// the frame while it reports Yielded, so a switch is spread over frames while the loading figure
// keeps moving.
//
// A switch closes what it leaves, drops every cached sprite frame and texture that no node shows
// (keeping the sheets of the scene it goes to, and those of the city while the city is only put
// aside), logs a collection, loads the sheets of the scene it goes to one per step, and makes the
// new root. The view stack is the host's (host.h). The steps log what they drop and load under
// "[uieasy]".

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/node.h"
#include "engine/task.h"
#include "uieasy/table.h"

namespace uieasy {

// Gives up the frame once, then preloads every background music of ui::MUSIC_NAME but the
// team-setup music "music/embattle", giving up the frame after each.
engine::Task preloadMusics();

// The build step of the derived lookups, the cumulative lookups and the attribute calculator
// (utils/easy/derived_build.h): builds them, giving up the frame before and after each, when no
// one has; waits while another task builds them; does nothing once they are built (the desktop
// build makes them at once). Start-up runs it, and so must every way into the city.
engine::Task preloadCfgEasy();

// Gives up the frame once, then creates the hero skeleton of every name of
// ui::PRELOADING_SPINES and keeps it in the sprite cache group "loading" of gCache for the whole
// run, giving up the frame after each.
engine::Task preloadLoadingSpines();

// Loads each sheet (base + ".plist", texture base + ".astc") into the sprite-frame cache, at once.
void preloadPlistFiles(std::span<const std::string_view> bases);
// The same, giving up the frame after each sheet.
engine::Task preloadPlistFilesAsync(std::vector<std::string> bases);

// From login or role creation to the city: closes the root when it is "login.view", drops what
// no node shows but the city sheets, collects ("toCity"), loads the city sheets and makes
// "city.view" the root.
engine::Task on2CityAsync(std::string rootViewName);
// From the city to a battle: closes the root when it is "city.view" (the city is put aside with
// its sheets recorded), drops what no node shows but the battle sheets and the city's, collects
// ("CityClose") and loads the battle sheets. The caller then makes "battle.view" the root.
engine::Task onClean2BattleAsync(std::string rootViewName);

// What the return from a battle needs of the battle screen, which implements it.
class BattleRelease {
public:
    // Returns the battle's pooled nodes and stages, its skeletons and its sounds, as steps.
    virtual engine::Task onCleanResAsync() = 0;
    // Closes the battle view.
    virtual void onClose() = 0;

protected:
    ~BattleRelease() = default;
};

// From a battle back to the city: the battle view releases its resources, then the root is
// closed when it is "battle.view" (else the battle view alone), what no node shows is dropped but
// the city sheets and the city's own, a collection ("BattleEnd") is logged, the city sheets load
// and, when the battle was the root, "city.view" becomes the root again (the city put aside comes
// back with its stack). The battle view is held weakly: once it is gone its part is skipped. A
// view that is no BattleRelease has no resources of its own to release (logged).
engine::Task onBattleCleanThen2CityAsync(WeakRef<engine::Node> battleView,
                                         std::string rootViewName);

// The one way into a battle, for every caller (the battle launcher, a replay, a battle record the
// program runs): the preloading screen (host().showPreloading) with the budget and the minimum
// time runs the load: closeCaller when given (then it gives up the frame once and drops it),
// onClean2BattleAsync of the root view and the battle's resources (host().visitBattleResources;
// without one the battle loads none, logged). A step that breaks off or fails ends the load the
// same way. Its done step makes "battle.view" the root with the record as its only argument.
// A record the battle engine refuses (host().refuseBattle) or a missing preloading screen opens
// nothing (logged): false, and the caller stays where it is.
struct BattleEntry {
    Value battleData;
    std::function<void()> closeCaller;
    int budget = 0;
    double minSeconds = 0;
    // The OK of the load-error box (Host::Preloading::afterError).
    std::function<void()> afterError;
};
[[nodiscard]] bool enterBattle(BattleEntry entry);

// The collection step of a switch: logs what the caches hold under the tag (nothing here is
// garbage collected).
void doCollectGarbage(std::string_view tag);

// The module's members in the table.
void addPreloadEasy(Table& table);

}  // namespace uieasy
