#pragma once
// SkeletonAnimation: the skeleton facade. A node that plays the animations of a skeleton
// descriptor (skeleton_data.h) on tracks, advancing with the Director's clock, and reports
// what happens through listeners.
//
// Model:
// - Each track has a current entry and a queue. setAnimation replaces the current entry at
//   once: the old one gets Interrupt, End and Dispose, the new one Start, before setAnimation
//   returns. A missing animation changes nothing and gives an empty entry.
// - Every frame the node is active its tracks advance by the frame's scaled dt times the node's
//   time scale. An entry fires each named event when its time is reached (within each pass of
//   a looping animation), then Complete at the end of every pass. A looping entry goes on; an
//   entry that does not loop holds its last pose after its Complete.
// - addAnimation queues an entry: it starts `delay` seconds after the current entry completes
//   its pass (at once on an empty track), taking over the time left in that frame; the entry
//   it replaces gets End and Dispose.
// - Listeners are called guarded, on copies, with the node held; a listener may set or queue
//   animations or remove the node, and the rest of that frame's work for a replaced entry is
//   dropped.
// - Times within kTimeEpsilon count as reached, so sixty frames of 1/60 s complete a 1 s
//   animation on the sixtieth frame.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "engine/frame_scheduler.h"
#include "engine/node.h"
#include "engine/skeleton_data.h"

namespace engine {

enum class AnimationEventType { Start, Interrupt, End, Complete, Dispose, Event };

const char* animationEventName(AnimationEventType type);

struct SkeletonEvent {
    std::string name;
    double time = 0;
};

class TrackEntry : public RefCounted {
public:
    const std::string& getAnimationName() const { return animation_->name; }
    double getDuration() const { return animation_->duration; }
    bool getLoop() const { return loop_; }
    int getTrackIndex() const { return track_; }
    // Seconds since the entry started playing (negative while a queued entry waits).
    double getTrackTime() const { return trackTime_; }
    // Seconds into the current pass.
    double getPassTime() const { return passTime_; }
    // Completed passes.
    int getCompletedPasses() const { return passes_; }
    bool isFinished() const { return finished_; }

private:
    friend class SkeletonAnimation;
    const SkeletonAnimationData* animation_ = nullptr;
    Ref<RefCounted> keep_;  // the descriptor, held while the entry lives
    bool loop_ = false;
    int track_ = 0;
    double delay_ = 0;
    double trackTime_ = 0;
    double passTime_ = 0;  // time within the current pass
    size_t nextEvent_ = 0;
    int passes_ = 0;
    bool started_ = false;
    bool finished_ = false;  // a non-looping entry past its Complete
};

class SkeletonAnimation : public Node {
public:
    using EntryListener = std::function<void(TrackEntry&)>;
    using EventListener = std::function<void(TrackEntry&, const SkeletonEvent&)>;

    explicit SkeletonAnimation(Ref<SkeletonData> data);
    // The skeleton of a ".skel" or ".json" path; the placeholder skeleton (placeholders.h)
    // when the path's descriptor is missing or invalid; null when that fails too.
    static Ref<SkeletonAnimation> createWithFile(std::string_view path);
    static Ref<SkeletonAnimation> createWithData(const Ref<SkeletonData>& data);
    const char* typeName() const override { return "SkeletonAnimation"; }
    Ref<Node> clone() const override;

    const SkeletonData& getData() const { return *data_; }
    // The path asked for, and the one loaded (the placeholder's when it stood in).
    const std::string& getRequestedFile() const { return skeletonProps_.requested; }
    const std::string& getFile() const { return skeletonProps_.file; }
    bool isFallback() const { return skeletonProps_.fallback; }

    bool hasAnimation(std::string_view name) const;
    Ref<TrackEntry> setAnimation(int track, std::string_view name, bool loop);
    Ref<TrackEntry> addAnimation(int track, std::string_view name, bool loop, double delay = 0);
    Ref<TrackEntry> getCurrent(int track = 0) const;
    // The name of the current animation of the track; empty when none.
    std::string getCurrentAnimationName(int track = 0) const;
    // Ends the track's entries (End and Dispose for the current one).
    void clearTrack(int track = 0);
    void clearTracks();

    void setToSetupPose();
    // True from setToSetupPose until an animation is applied again.
    bool isInSetupPose() const { return setupPose_; }

    void setTimeScale(double scale);
    double getTimeScale() const { return skeletonProps_.timeScale; }

    // False (and nothing changes) for a skin the skeleton lacks.
    bool setSkin(std::string_view skin);
    const std::string& getSkin() const { return skeletonProps_.skin; }

    void setTwoColorTint(bool enabled) { skeletonProps_.twoColor = enabled; }
    bool isTwoColorTint() const { return skeletonProps_.twoColor; }
    void setDarkColor(Color3B color) { skeletonProps_.dark = color; }
    Color3B getDarkColor() const { return skeletonProps_.dark; }

    void setStartListener(EntryListener fn) { onStart_ = std::move(fn); }
    void setInterruptListener(EntryListener fn) { onInterrupt_ = std::move(fn); }
    void setEndListener(EntryListener fn) { onEnd_ = std::move(fn); }
    void setCompleteListener(EntryListener fn) { onComplete_ = std::move(fn); }
    void setDisposeListener(EntryListener fn) { onDispose_ = std::move(fn); }
    void setEventListener(EventListener fn) { onEvent_ = std::move(fn); }

    std::optional<std::string> inspectPicture() const override { return skeletonProps_.file; }

protected:
    void onEnter() override;

private:
    struct Track {
        Ref<TrackEntry> current;
        std::deque<Ref<TrackEntry>> queue;
    };

    Ref<TrackEntry> makeEntry(int track, const SkeletonAnimationData& anim, bool loop);
    void ensureTimer();
    void update(double dt);
    void advanceTrack(int index, double dt);
    void retire(const Ref<TrackEntry>& entry, bool interrupted);
    void notify(AnimationEventType type, TrackEntry& entry);
    void notifyEvent(TrackEntry& entry, const SkeletonEventData& event);

    Ref<SkeletonData> data_;
    // What clone() copies of the skeleton, in one assignment.
    struct Props {
        std::string requested;
        std::string file;
        bool fallback = false;
        double timeScale = 1;
        std::string skin;
        bool twoColor = false;
        Color3B dark = Color3B::black();
    };
    Props skeletonProps_;
    std::map<int, Track> tracks_;
    bool setupPose_ = true;
    TimerId timer_ = TimerId::None;

    EntryListener onStart_, onInterrupt_, onEnd_, onComplete_, onDispose_;
    EventListener onEvent_;
};

}  // namespace engine
