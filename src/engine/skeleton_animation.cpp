/*
 * Plays timed animations on numbered tracks of a node and reports their progress through
 * listeners. A scheduler timer calls update, which scales dt and passes it to advanceTrack track
 * by track. There the current entry fires its events and Complete, then may give way to the front
 * of the queue, which inherits the leftover time. Listeners may call back into the node, so a
 * replaced entry leaves its track before End is reported, and tracks are looked up again after a
 * call.
 */
#include "engine/skeleton_animation.h"

#include <algorithm>
#include <cmath>

#include "base/error_hook.h"
#include "base/log.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/placeholders.h"

namespace engine {

namespace {
constexpr std::string_view kTag = "[Spine]";
// Entries one frame may pass through on one track (zero-length animations in a queue).
constexpr int kMaxHops = 64;
}  // namespace

const char* animationEventName(AnimationEventType type) {
    switch (type) {
        case AnimationEventType::Start:
            return "start";
        case AnimationEventType::Interrupt:
            return "interrupt";
        case AnimationEventType::End:
            return "end";
        case AnimationEventType::Complete:
            return "complete";
        case AnimationEventType::Dispose:
            return "dispose";
        case AnimationEventType::Event:
            return "event";
    }
    // Reached only by a value outside the enumerators, since the switch has no default.
    return "";
}

SkeletonAnimation::SkeletonAnimation(Ref<SkeletonData> data) : data_(std::move(data)) {
    if (data_) {
        skeletonProps_.skin = data_->getDefaultSkin();
        Rect b = data_->getBounds();
        setContentSize(b.size);
    }
    ensureTimer();
}

Ref<SkeletonAnimation> SkeletonAnimation::createWithData(const Ref<SkeletonData>& data) {
    if (!data) return nullptr;
    return makeRef<SkeletonAnimation>(data);
}

Ref<SkeletonAnimation> SkeletonAnimation::createWithFile(std::string_view path) {
    std::string file(path);
    bool fallback = false;
    Result<Ref<SkeletonData>> data = Error{""};
    if (skeletonExists(path)) {
        data = SkeletonCache::instance().load(path);
        if (!data) logError(kTag, data.error().message);
    } else {
        logf(LogLevel::Warn, kTag, "no skeleton {}", path);
    }
    if (!data) {
        file = placeholders().skeleton;
        fallback = true;
        data = SkeletonCache::instance().load(file);
        if (!data) {
            logError(kTag, data.error().message);
            return nullptr;
        }
    }
    auto node = makeRef<SkeletonAnimation>(*data);
    node->skeletonProps_.requested = std::string(path);
    node->skeletonProps_.file = std::move(file);
    node->skeletonProps_.fallback = fallback;
    return node;
}

// The copy shares the descriptor but starts each current animation again from time 0. Queued
// entries and the skeleton's listeners are not carried over, so the setAnimation calls here report
// to nobody.
Ref<Node> SkeletonAnimation::clone() const {
    auto copy = makeRef<SkeletonAnimation>(data_);
    copy->copyNodeState(*this);
    copy->skeletonProps_ = skeletonProps_;
    for (const auto& [index, track] : tracks_) {
        if (track.current)
            copy->setAnimation(index, track.current->getAnimationName(), track.current->getLoop());
    }
    copy->cloneChildrenFrom(*this);
    return copy;
}

// Called from the constructor and again from onEnter. The isScheduled test keeps it to one timer:
// two would both call update and play the skeleton at double speed.
void SkeletonAnimation::ensureTimer() {
    FrameScheduler& s = Director::instance().getScheduler();
    if (timer_ != TimerId::None && s.isScheduled(timer_)) return;
    timer_ = s.schedule([this](double dt) { update(dt); }, 0, 0, this);
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    // A cleanup dropped the timer; back in the scene the skeleton plays on.
    ensureTimer();
}

bool SkeletonAnimation::hasAnimation(std::string_view name) const {
    return data_ && data_->findAnimation(name) != nullptr;
}

// anim must belong to data_, because the entry stores a bare pointer into it and keep_ holds the
// descriptor alive for as long as the entry lives. The caller's loop flag decides; the
// descriptor's loop default is not consulted.
Ref<TrackEntry> SkeletonAnimation::makeEntry(int track, const SkeletonAnimationData& anim,
                                             bool loop) {
    auto e = makeRef<TrackEntry>();
    e->animation_ = &anim;
    e->keep_ = data_;
    e->loop_ = loop;
    e->track_ = track;
    return e;
}

Ref<TrackEntry> SkeletonAnimation::setAnimation(int track, std::string_view name, bool loop) {
    const SkeletonAnimationData* anim = data_ ? data_->findAnimation(name) : nullptr;
    if (!anim) {
        logf(LogLevel::Warn, kTag, "{} has no animation {}", skeletonProps_.file, name);
        return nullptr;
    }
    // A listener may release the last outside reference to the node, so it is held until the calls
    // are done.
    Ref<Node> protector(this);
    Track& t = tracks_[track];
    // Queued entries go without any notification, since they never started.
    std::deque<Ref<TrackEntry>> dropped = std::move(t.queue);
    t.queue.clear();
    Ref<TrackEntry> old = std::move(t.current);
    Ref<TrackEntry> entry = makeEntry(track, *anim, loop);
    entry->started_ = true;
    t.current = entry;
    // The new entry is already in place, so a listener asking for the current animation sees it.
    // The reference t is not used from here on: a listener may clear the track and erase what it
    // refers to.
    if (old) retire(old, true);
    notify(AnimationEventType::Start, *entry);
    return entry;
}

Ref<TrackEntry> SkeletonAnimation::addAnimation(int track, std::string_view name, bool loop,
                                                double delay) {
    const SkeletonAnimationData* anim = data_ ? data_->findAnimation(name) : nullptr;
    if (!anim) {
        logf(LogLevel::Warn, kTag, "{} has no animation {}", skeletonProps_.file, name);
        return nullptr;
    }
    Track& t = tracks_[track];
    // With nothing to wait for, the entry starts now and the delay is ignored.
    if (!t.current) return setAnimation(track, name, loop);
    Ref<TrackEntry> entry = makeEntry(track, *anim, loop);
    // A negative or NaN delay fails the comparison and becomes 0.
    entry->delay_ = delay > 0 ? delay : 0;
    t.queue.push_back(entry);
    return entry;
}

Ref<TrackEntry> SkeletonAnimation::getCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second.current;
}

std::string SkeletonAnimation::getCurrentAnimationName(int track) const {
    Ref<TrackEntry> e = getCurrent(track);
    return e ? e->getAnimationName() : std::string();
}

void SkeletonAnimation::clearTrack(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end()) return;
    Ref<Node> protector(this);
    Ref<TrackEntry> old = std::move(it->second.current);
    // The track is erased before End is reported, so a listener finds it empty and may start a new
    // animation on it. The queue goes with it unreported.
    tracks_.erase(it);
    if (old) retire(old, false);
}

void SkeletonAnimation::clearTracks() {
    // The indices are copied first because clearTrack erases from the map being walked.
    std::vector<int> indices;
    for (const auto& [index, track] : tracks_)
        indices.push_back(index);
    for (int i : indices)
        clearTrack(i);
}

// Sets just the flag; the tracks keep running. The next frame of an unfinished entry clears it,
// while an entry holding its last pose leaves it set.
void SkeletonAnimation::setToSetupPose() {
    setupPose_ = true;
}

// Zero is allowed and freezes time. A negative, infinite or NaN scale becomes 1, not the nearest
// valid value: -2 gives normal speed.
void SkeletonAnimation::setTimeScale(double scale) {
    skeletonProps_.timeScale = std::isfinite(scale) && scale >= 0 ? scale : 1;
}

bool SkeletonAnimation::setSkin(std::string_view skin) {
    if (!data_ || !data_->hasSkin(skin)) return false;
    skeletonProps_.skin = std::string(skin);
    return true;
}

// The caller must have taken the entry off its track already. Interrupt is sent just for a
// replacement by setAnimation; a queue handover or a cleared track goes straight to End.
void SkeletonAnimation::retire(const Ref<TrackEntry>& entry, bool interrupted) {
    if (interrupted) notify(AnimationEventType::Interrupt, *entry);
    notify(AnimationEventType::End, *entry);
    notify(AnimationEventType::Dispose, *entry);
}

void SkeletonAnimation::notify(AnimationEventType type, TrackEntry& entry) {
    // The listener is copied because it may replace itself while running, which would destroy the
    // function being executed.
    EntryListener fn;
    switch (type) {
        case AnimationEventType::Start:
            fn = onStart_;
            break;
        case AnimationEventType::Interrupt:
            fn = onInterrupt_;
            break;
        case AnimationEventType::End:
            fn = onEnd_;
            break;
        case AnimationEventType::Complete:
            fn = onComplete_;
            break;
        case AnimationEventType::Dispose:
            fn = onDispose_;
            break;
        case AnimationEventType::Event:
            // Named events carry extra data and go through notifyEvent instead.
            return;
    }
    if (!fn) return;
    Ref<TrackEntry> hold(&entry);
    guard("skeleton listener", [&] { fn(entry); });
}

void SkeletonAnimation::notifyEvent(TrackEntry& entry, const SkeletonEventData& event) {
    if (!onEvent_) return;
    EventListener fn = onEvent_;
    Ref<TrackEntry> hold(&entry);
    SkeletonEvent e{event.name, event.time};
    guard("skeleton event", [&] { fn(entry, e); });
}

void SkeletonAnimation::update(double dt) {
    if (!data_) return;
    Ref<Node> protector(this);
    double step = dt * skeletonProps_.timeScale;
    // Listeners may add or erase tracks, so the walk uses a copy of the indices. A track added
    // under a new index first advances on the next frame; an erased one is skipped by
    // advanceTrack.
    std::vector<int> indices;
    for (const auto& [index, track] : tracks_)
        indices.push_back(index);
    for (int i : indices)
        advanceTrack(i, step);
}

void SkeletonAnimation::advanceTrack(int index, double dt) {
    auto current = [&]() -> Ref<TrackEntry> {
        auto it = tracks_.find(index);
        return it == tracks_.end() ? nullptr : it->second.current;
    };
    // Each turn handles one entry. The bound matters when a Complete listener keeps queueing
    // zero-length animations, which would otherwise hold the frame here forever.
    for (int hop = 0; hop < kMaxHops; ++hop) {
        Ref<TrackEntry> e = current();
        if (!e) return;
        auto stillCurrent = [&] { return current() == e; };
        const SkeletonAnimationData& anim = *e->animation_;
        const double d = anim.duration;
        e->trackTime_ += dt;
        double pass = e->passTime_ + dt;
        if (!e->finished_) {
            setupPose_ = false;
            // Each turn covers one pass, so a long frame can finish several. With a 1 s loop at
            // 0.9 and dt 0.25, pass is 1.15: the remaining events and Complete fire, pass drops to
            // 0.15, and events up to 0.15 fire in the new pass.
            while (true) {
                while (e->nextEvent_ < anim.events.size() &&
                       anim.events[e->nextEvent_].time <= pass + kTimeEpsilon) {
                    const SkeletonEventData& ev = anim.events[e->nextEvent_++];
                    // Stored before the call so that a listener reads the time reached in this
                    // frame, which may lie past the event's own time.
                    e->passTime_ = pass;
                    notifyEvent(*e, ev);
                    if (!stillCurrent()) return;
                }
                if (pass + kTimeEpsilon < d) break;
                // The pass is over.
                ++e->passes_;
                e->passTime_ = pass;
                notify(AnimationEventType::Complete, *e);
                if (!stillCurrent()) return;
                // Looked up after Complete, so an entry queued by that listener already ends the
                // loop here. A looping entry with a successor waiting stops at the end of its
                // pass.
                auto it = tracks_.find(index);
                bool queued = it != tracks_.end() && !it->second.queue.empty();
                if (e->loop_ && !queued) {
                    e->nextEvent_ = 0;
                    // Subtracting a zero duration would leave pass unchanged and this loop would
                    // never end.
                    if (d <= 0) {
                        // A zero-length loop completes once a frame.
                        pass = 0;
                        break;
                    }
                    // The remainder is carried over so that loops do not drift. It can be slightly
                    // negative when the pass ended within the epsilon.
                    pass -= d;
                    continue;
                }
                e->finished_ = true;
                break;
            }
        }
        // For a finished entry this keeps growing past the duration, which is how the wait for a
        // queued entry's delay is measured.
        e->passTime_ = pass;

        auto it = tracks_.find(index);
        if (it == tracks_.end() || it->second.queue.empty() || !e->finished_) return;
        Ref<TrackEntry> next = it->second.queue.front();
        // Time since the pass ended. With duration 1, pass 1.2 and a delay of 0.05, since is 0.2
        // and the next entry begins with 0.15 s already to play.
        double since = pass - d;
        if (since + kTimeEpsilon < next->delay_) return;
        it->second.queue.pop_front();
        next->started_ = true;
        it->second.current = next;
        retire(e, false);
        // An End, Dispose or Start listener may have replaced or cleared the new entry; its share
        // of the frame is then dropped.
        if (current() != next) return;
        notify(AnimationEventType::Start, *next);
        if (current() != next) return;
        // The epsilon can let an entry start a hair early, so the leftover is kept from going
        // below zero.
        dt = std::max(0.0, since - next->delay_);
    }
}

}  // namespace engine
