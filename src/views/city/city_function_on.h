#pragma once
// CityFunctionOn: the city hub's feature-unlock animations. A feature of `function_on` whose
// `cityAni` is 1 plays once when it opens: its icon and title appear large over a dimmed city,
// fly onto the building or button that leads to it, the screen shakes, and the server records
// the id ("clientGuideSign/insertSign" type 2) in field 2 of modules record 61. `cityAni` 2
// features play only when the guide asks.
//
// Model:
// - init runs on every creation of the hub: the due list (cityAni 1, not yet shown, highest id
//   first, only ids with a target), the targets (marked children of the hub's containers,
//   sub-features on their parent's), the queue and any animation layer dropped.
// - checkFunctionOn queues at most one open feature per call; checkArray plays the queue's head
//   when nothing runs. A running flag older than kStuckSeconds of server time is cleared.
// - One layer at a time: a new animation replaces the old layer; a layer removes itself after
//   its time + 1 s whatever happens.
// - A report that fails, or whose reply does not list the id, leaves the feature due, silently.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/node.h"

class ViewBase;
namespace engine {
class ScrollView;
class LayerColor;
}  // namespace engine

class CityFunctionOn {
public:
    static constexpr double kMoveSpeed = 2000;
    static constexpr double kOffsetPercent = 10;
    static constexpr int kShakeType = 4;
    static constexpr double kFrame = 1.0 / 30;
    static constexpr double kSpineAnimEnd = 0.5;
    static constexpr double kMoveAndScaleWait = 0.2;
    static constexpr double kScaleAndFade = 0.4;
    static constexpr double kScrollTime = 0.3;
    static constexpr double kMoveAndScale = 0.2;
    static constexpr double kShockTime = 0.2;
    static constexpr double kSpineTime = 30 * kFrame;
    static constexpr double kTotalTime = kSpineAnimEnd + kMoveAndScaleWait + kScaleAndFade +
                                         kScrollTime + kMoveAndScale + kShockTime + kSpineTime;
    static constexpr double kStuckSeconds = 10;
    static constexpr int kVeilOpacity = 150;
    static constexpr int kLayerZOrder = 5;
    static constexpr const char* kLayerName = "layer_function_on_anim";
    // The animation node is named by the prefix and the function id.
    static constexpr const char* kNodePrefix = "node_function_on_";

    struct Target {
        WeakRef<engine::Node> node;
        std::optional<double> percent;
    };
    struct Entry {
        int kind = 1;
        int64_t functionId = 0;
        bool test = false;
    };

    // The feature whose city target a feature's animation flies to.
    static int64_t targetOf(int64_t functionId);

    void init(ViewBase& view, engine::ScrollView* scBg, engine::Node* layoutRoot);
    // The due list and the targets again, from the nodes as they are now; the queue stays.
    void collectTargets();
    void checkFunctionOn();
    void checkArray();
    std::optional<double> createAnimUIAndPlay(int64_t functionId, bool test);

    const std::vector<int64_t>& needAnimFunction() const { return needAnimFunction_; }
    const std::vector<Entry>& waitAnimArray() const { return waitAnimArray_; }
    bool hasTarget(int64_t functionId) const { return funcUIInfo_.contains(functionId); }
    engine::Node* targetNode(int64_t functionId) const;
    bool isPlayingAnim() const { return isPlayingAnim_; }

private:
    void playAnim(Ref<engine::Node> node, WeakRef<engine::Node> layer);
    void flyToTarget(Ref<engine::Node> node, WeakRef<engine::Node> layer);
    void finish(const Ref<engine::Node>& node, WeakRef<engine::Node> layer);
    void doThingsInPlayOver(int64_t functionId);
    void addTargetsOf(engine::Node* container, std::map<int64_t, Target>& marked) const;

    WeakRef<ViewBase> view_;
    WeakRef<engine::ScrollView> scBg_;
    WeakRef<engine::Node> layoutRoot_;
    std::vector<int64_t> needAnimFunction_;
    std::map<int64_t, Target> funcUIInfo_;
    std::vector<Entry> waitAnimArray_;
    bool isPlayingAnim_ = false;
    std::optional<double> lastPlayingAnimTime_;
    // Bumped by init: timers and replies of an earlier creation do nothing.
    uint64_t epoch_ = 0;
};
