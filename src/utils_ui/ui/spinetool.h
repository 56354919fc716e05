#pragma once
// spinetool: playing, queueing and listening to the skeletal animations that spritetool makes.
// play, addAni and setSpriteEventHandler ignore nodes that are not skeletal animations (and null).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/node.h"
#include "engine/skeleton_animation.h"

namespace spinetool {

enum class Loop { No, Yes };
enum class RemoveWhenDone { No, Yes };

// Back to the setup pose, then the animation on track 0, looping with Loop::Yes or when the
// name contains "_loop". The track entry; empty when the skeleton lacks the animation.
Ref<engine::TrackEntry> play(engine::Node* node, std::string_view name, Loop loop = Loop::No);
// Queues the animation on track 0 after the current one, without resetting the pose; loop as
// for play.
Ref<engine::TrackEntry> addAni(engine::Node* node, std::string_view name, Loop loop = Loop::No);

// Every animation event kind but disposal goes to handler(kind, entry, event); the event is null
// except for named events. An empty handler silences them all.
using EventHandler = std::function<void(engine::AnimationEventType, engine::TrackEntry&,
                                        const engine::SkeletonEvent*)>;
void setSpriteEventHandler(engine::Node* node, EventHandler handler);

// Plays the names one after another on track 0, the pose reset before each; only the last may
// loop (loopLast). The completion listener (replacing an earlier one) counts completions and
// calls onComplete(node, entry, count); with RemoveWhenDone the node is removed on the frame
// after the last animation completes its first pass.
using CompleteHandler = std::function<void(engine::SkeletonAnimation&, engine::TrackEntry&, int)>;
void playActions(engine::SkeletonAnimation& node, const std::vector<std::string>& names,
                 Loop loopLast = Loop::No, RemoveWhenDone remove = RemoveWhenDone::No,
                 CompleteHandler onComplete = {});

// Switches the skeleton's skin ("01" plain, "02" with a god weapon for heroes).
void setWeapon(engine::SkeletonAnimation& node, std::string_view skin);

}  // namespace spinetool
