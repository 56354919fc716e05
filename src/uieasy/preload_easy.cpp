/*
 * Moves the game between login, city and battle, and fills the sound, skeleton and sheet caches,
 * as tasks that do a little work per resume. The three switches share one path: close what is
 * left, then run releaseThenLoad for the target scene, whose sheet list decides both what survives
 * the release and what is loaded after it. enterBattle packs the battle switch and the battle's
 * own resources into a load function for the preloading screen, and its finish function opens the
 * battle view. The root is closed and changed through host() hooks, and addPreloadEasy offers the
 * tasks to the table.
 */
#include "uieasy/preload_easy.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/log.h"
#include "def/ui_def.h"
#include "engine/audio_engine.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "utils/easy/derived_build.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/ui/spritetool.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "preload_easy";
constexpr std::string_view kTag = "[uieasy]";
// The team-setup music is left out of the preload.
constexpr std::string_view kNotPreloadedMusic = "music/embattle";
constexpr std::string_view kLoadingGroup = "loading";
constexpr std::string_view kLoginView = "login.view";
constexpr std::string_view kCityView = "city.view";
constexpr std::string_view kBattleView = "battle.view";

using SheetSet = std::set<std::string, std::less<>>;

// A scene with no entry gives an empty span: nothing of its own is kept and nothing is loaded for
// it.
std::span<const std::string_view> sceneSheets(std::string_view scene) {
    return ui::PRELOAD_PLIST_FILES.find(scene).value_or(std::span<const std::string_view>{});
}

// Copies the names into strings, because the task owns its list and reads it over several frames.
engine::Task loadSceneSheets(std::string_view scene) {
    std::span<const std::string_view> sheets = sceneSheets(scene);
    return preloadPlistFilesAsync(std::vector<std::string>(sheets.begin(), sheets.end()));
}

// The frame lists of the scene's sheets, and those of the city put aside when asked.
enum class WithCity { No, Yes };
SheetSet keptSheets(std::string_view scene, WithCity withCity) {
    SheetSet keep;
    // The scene's table lists bare bases, so the extension is added here. The names from the host
    // go in unchanged and have to carry it already.
    for (std::string_view base : sceneSheets(scene))
        keep.insert(std::string(base) + ".plist");
    if (withCity == WithCity::Yes && host().cityPlistFiles) {
        for (const std::string& sheet : host().cityPlistFiles())
            keep.insert(sheet);
    }
    return keep;
}

void loadSheet(std::string_view base) {
    const std::string b(base);
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(b + ".plist", b + ".astc");
    logDebug(kTag, formatText(" preloadPlistFiles: %s.plist", b));
}

void removeUnusedFrames(const SheetSet& keep) {
    const size_t dropped = engine::SpriteFrameCache::instance().removeUnusedSpriteFrames(keep);
    logf(LogLevel::Debug, kTag, "removeUnusedSpriteFrames: {} dropped, {} sheets kept", dropped,
         keep.size());
}

void removeUnusedTextures() {
    const size_t dropped = engine::TextureCache::instance().removeUnusedTextures();
    logf(LogLevel::Debug, kTag, "removeUnusedTextures: {} dropped", dropped);
}

// Without the hook the switch still goes on after the warning, with the old root in place.
void closeUIRoot() {
    if (host().closeUIRoot)
        host().closeUIRoot();
    else
        logWarn(kTag, "closeUIRoot: no view stack");
}

void switchUI(std::string_view name) {
    if (host().switchUI)
        host().switchUI(name);
    else
        logf(LogLevel::Warn, kTag, "switchUI {}: no view stack", name);
}

// What every switch does once it has closed what it leaves, a step each: drop the frames and
// textures no node shows (keeping the scene's sheets, and the city's with WithCity::Yes), log the
// collection, and load the scene's sheets.
engine::Task releaseThenLoad(std::string scene, WithCity withCity, std::string collectTag) {
    // Two frames pass between the close and the first removal, and one between the later steps, so
    // no single frame carries the whole release.
    co_await engine::yieldFrame();
    co_await engine::yieldFrame();
    // The kept sheets are worked out at this point rather than at the start: closing the city
    // records its sheets, so the host's list has to be read after the close.
    removeUnusedFrames(keptSheets(scene, withCity));
    co_await engine::yieldFrame();
    // Textures come after frames, since a cached frame can still refer to its texture; the other
    // way round such a texture could outlast the pass.
    removeUnusedTextures();
    co_await engine::yieldFrame();
    doCollectGarbage(collectTag);
    co_await engine::yieldFrame();
    engine::Task sheets = loadSceneSheets(scene);
    // A task does not run a nested task by itself: each yield of the inner one is turned into a
    // yield of this one, which gives one sheet per frame.
    while (sheets.resume() == engine::TaskStep::Yielded)
        co_await engine::yieldFrame();
}

// Null both for a view that is gone and for one that does not implement BattleRelease; a caller
// that must tell them apart tests the weak reference too.
BattleRelease* battleRelease(const WeakRef<engine::Node>& view) {
    return dynamic_cast<BattleRelease*>(view.get());
}

// The empty name given for no root equals none of the view names, so a switch that gets it closes
// no root.
std::string currentRootName() {
    engine::Node* root = host().rootView ? host().rootView() : nullptr;
    return root ? root->getName() : std::string();
}

// Ends at its first resume, so battleLoad can drive it like a real resource task.
engine::Task noResources() {
    co_return;
}

engine::Task battleResources(const Value& battle) {
    if (host().visitBattleResources) return host().visitBattleResources(battle);
    logWarn(kTag, "enterBattle: no battle resource visitor, the battle loads no resources");
    return noResources();
}

// Runs up to three stages in order: the caller's close, the switch to the battle sheets, the
// battle's resources. The arguments are taken by value because the task outlives the call that
// makes it.
engine::Task battleLoad(Value battle, std::function<void()> closeCaller) {
    if (closeCaller) {
        // The callback is moved into a temporary, so what it captured is released right after the
        // call and not kept for the length of the load.
        std::exchange(closeCaller, {})();
        co_await engine::yieldFrame();
    }
    // Each part's task is made only when its turn comes. Part 0 therefore reads the root's name
    // after closeCaller has run, and the resources are asked for after the old scene has been
    // released.
    for (int part = 0; part < 2; ++part) {
        // The root is named once the caller has closed.
        engine::Task step =
            part == 0 ? onClean2BattleAsync(currentRootName()) : battleResources(battle);
        engine::TaskStep how;
        while ((how = step.resume()) == engine::TaskStep::Yielded)
            co_await engine::yieldFrame();
        // Passes the way the part ended on to the preloading screen, so a broken or failed switch
        // does not go on to the battle's resources.
        if (how == engine::TaskStep::Broken) co_await engine::taskBreak();
        if (how == engine::TaskStep::Failed) co_await engine::taskFailed();
    }
}

}  // namespace

void doCollectGarbage(std::string_view tag) {
    logf(LogLevel::Debug, kTag, "doCollectGarbage {}: {} textures, {} sprite frames", tag,
         engine::TextureCache::instance().textureCount(),
         engine::SpriteFrameCache::instance().frameCount());
}

// The checks come before anything is touched: on false, closeCaller has not run and no screen was
// opened. True means only that the preloading screen was asked for; the load runs later, as the
// screen resumes it.
bool enterBattle(BattleEntry entry) {
    if (host().refuseBattle) {
        if (std::optional<std::string> why = host().refuseBattle(entry.battleData)) {
            logf(LogLevel::Error, kTag, "enterBattle: battle {} refused: {}",
                 entry.battleData.get("battleId").describe(), *why);
            return false;
        }
    }
    if (!host().showPreloading) {
        logWarn(kTag, "enterBattle: no preloading screen, the battle does not open");
        return false;
    }
    Host::Preloading p;
    // The lambda is mutable so that it can give closeCaller away: a second call of load would make
    // a new task with an empty callback and not close the caller twice.
    p.load = [battle = entry.battleData, close = std::move(entry.closeCaller)]() mutable {
        return battleLoad(battle, std::exchange(close, {}));
    };
    // Holds its own copy of the battle record, since entry is gone by the time the screen calls
    // it.
    p.finish = [battle = entry.battleData] {
        if (host().switchUIWith) host().switchUIWith(kBattleView, {battle});
    };
    p.budget = entry.budget;
    p.minSeconds = entry.minSeconds;
    p.afterError = std::move(entry.afterError);
    host().showPreloading(std::move(p));
    return true;
}

engine::Task preloadMusics() {
    co_await engine::yieldFrame();
    for (const auto& entry : ui::MUSIC_NAME) {
        if (entry.value == kNotPreloadedMusic) continue;
        engine::AudioEngine::instance().preloadMusic(formatText(ui::SOUND_PATH, entry.value));
        co_await engine::yieldFrame();
    }
}

engine::Task preloadLoadingSpines() {
    co_await engine::yieldFrame();
    for (std::string_view name : ui::PRELOADING_SPINES) {
        const std::string path = formatText(ui::SPINE_HERO_PATH, name, name);
        // The path is also the key within the group, so whoever wants the cached skeleton has to
        // build it from the same SPINE_HERO_PATH pattern.
        gCache.cacheSprite(kLoadingGroup, spritetool::create(path), path);
        co_await engine::yieldFrame();
    }
}

engine::Task preloadCfgEasy() {
    // Lives in the task itself, so the build keeps its place from one frame to the next.
    easy::DerivedBuild build;
    while (build.step() == easy::DerivedBuild::Step::Yield)
        co_await engine::yieldFrame();
}

void preloadPlistFiles(std::span<const std::string_view> bases) {
    for (std::string_view base : bases)
        loadSheet(base);
}

// Takes the list by value, unlike preloadPlistFiles, because the caller's strings may be gone
// before the last step. Three bases mean three yields, the last one after the third sheet.
engine::Task preloadPlistFilesAsync(std::vector<std::string> bases) {
    for (const std::string& base : bases) {
        loadSheet(base);
        co_await engine::yieldFrame();
    }
}

engine::Task on2CityAsync(std::string rootViewName) {
    co_await engine::yieldFrame();
    if (rootViewName == kLoginView) closeUIRoot();
    // WithCity::No is enough here, as the target scene is the city and its sheets are kept anyway.
    engine::Task rest = releaseThenLoad("city", WithCity::No, "toCity");
    while (rest.resume() == engine::TaskStep::Yielded)
        co_await engine::yieldFrame();
    switchUI(kCityView);
    co_await engine::yieldFrame();
}

// Makes no new root: on the way through enterBattle that is left to the finish function, once the
// battle's resources are in too.
engine::Task onClean2BattleAsync(std::string rootViewName) {
    co_await engine::yieldFrame();
    if (rootViewName == kCityView) closeUIRoot();
    engine::Task rest = releaseThenLoad("battle", WithCity::Yes, "CityClose");
    while (rest.resume() == engine::TaskStep::Yielded)
        co_await engine::yieldFrame();
}

engine::Task onBattleCleanThen2CityAsync(WeakRef<engine::Node> battleView,
                                         std::string rootViewName) {
    co_await engine::yieldFrame();
    if (BattleRelease* release = battleRelease(battleView)) {
        engine::Task clean = release->onCleanResAsync();
        while (true) {
            // Held while its step runs; a view that went meanwhile is not resumed again.
            Ref<engine::Node> view = battleView.lock();
            BattleRelease* alive = battleRelease(battleView);
            if (!view || !alive || clean.resume() != engine::TaskStep::Yielded) break;
            co_await engine::yieldFrame();
        }
    } else if (battleView) {
        // Reached only when the view still exists but is no BattleRelease; a null or vanished view
        // passes in silence.
        logWarn(kTag, "onBattleCleanThen2CityAsync: the battle view releases nothing of its own");
    }
    if (rootViewName == kBattleView) {
        closeUIRoot();
    } else if (BattleRelease* release = battleRelease(battleView)) {
        // Keeps the node alive until onClose returns, even if closing drops its last other owner.
        Ref<engine::Node> view = battleView.lock();
        release->onClose();
    }
    // WithCity::Yes although the target is the city: the sheets recorded when it was put aside may
    // go beyond the scene's own list, and the returning stack shows them.
    engine::Task rest = releaseThenLoad("city", WithCity::Yes, "BattleEnd");
    while (rest.resume() == engine::TaskStep::Yielded)
        co_await engine::yieldFrame();
    // A battle view opened over another root was closed alone above, so that root simply stays.
    if (rootViewName == kBattleView) switchUI(kCityView);
    co_await engine::yieldFrame();
}

void addPreloadEasy(Table& table) {
    // (list of sheet bases)
    table.setFunction(kModule, "preloadPlistFiles", [](Args args) {
        // Owns the text that the views made on the next line point into, so it has to outlive the
        // call.
        const std::vector<std::string> bases = margs::texts(margs::at(args, 0));
        preloadPlistFiles(std::vector<std::string_view>(bases.begin(), bases.end()));
    });
    // The step members give their task as a step function (margs::steps).
    table.setFunction(kModule, "preloadCfgEasy",
                      [](Args) { return margs::steps(preloadCfgEasy()); });
    table.setFunction(kModule, "preloadMusics", [](Args) { return margs::steps(preloadMusics()); });
    table.setFunction(kModule, "preloadLoadingSpines",
                      [](Args) { return margs::steps(preloadLoadingSpines()); });
    // (list of sheet bases)
    table.setFunction(kModule, "preloadPlistFilesAsync", [](Args args) {
        return margs::steps(preloadPlistFilesAsync(margs::texts(margs::at(args, 0))));
    });
    // (rootViewName)
    table.setFunction(kModule, "on2CityAsync", [](Args args) {
        return margs::steps(on2CityAsync(margs::at(args, 0).toString()));
    });
    table.setFunction(kModule, "onClean2BattleAsync", [](Args args) {
        return margs::steps(onClean2BattleAsync(margs::at(args, 0).toString()));
    });
    // (battleView, rootViewName)
    table.setFunction(kModule, "onBattleCleanThen2CityAsync", [](Args args) {
        // The task gets a weak reference and does not keep the view alive. An argument that is no
        // node gives null, and the view's part is skipped.
        return margs::steps(onBattleCleanThen2CityAsync(
            WeakRef<engine::Node>(margs::node(margs::at(args, 0))), margs::at(args, 1).toString()));
    });
}

}  // namespace uieasy
