#pragma once
// Skeleton descriptors: per skeleton, its animations (duration, loop default, named events at
// times), skins and bounds, read from JSON under res/ (docs/skeleton-format.md). A skeleton
// path names its descriptor: "x.skel" reads "x.json" beside it, "x.json" reads itself.
//
// A descriptor is checked whole: a duration or time that is negative or not a number, events
// out of time order or after the animation's end, or a malformed field is an error naming the
// skeleton and the animation.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/result.h"
#include "base/value.h"
#include "engine/geometry.h"

namespace engine {

struct SkeletonEventData {
    std::string name;
    double time = 0;  // seconds from the animation's start
};

struct SkeletonAnimationData {
    std::string name;
    double duration = 0;
    bool loop = false;                      // the loop default of the animation
    std::vector<SkeletonEventData> events;  // in time order
};

class SkeletonData : public RefCounted {
public:
    [[nodiscard]] static Result<Ref<SkeletonData>> fromValue(const Value& doc, std::string name);

    // The skeleton's name: its file name without folder and extension.
    const std::string& getName() const { return name_; }
    const Rect& getBounds() const { return bounds_; }
    const std::vector<std::string>& getSkins() const { return skins_; }
    const std::string& getDefaultSkin() const { return defaultSkin_; }
    bool hasSkin(std::string_view skin) const;

    const SkeletonAnimationData* findAnimation(std::string_view name) const;
    // In descriptor order.
    const std::vector<SkeletonAnimationData>& getAnimations() const { return animations_; }

private:
    std::string name_;
    Rect bounds_;
    std::vector<std::string> skins_;
    std::string defaultSkin_;
    std::vector<SkeletonAnimationData> animations_;
    std::map<std::string, size_t, std::less<>> index_;
};

// The descriptor a skeleton path names.
std::string skeletonDescriptorFor(std::string_view path);
// The name of a skeleton file: no folder, no extension.
std::string skeletonNameOf(std::string_view path);
// Whether the path's descriptor is in the content.
bool skeletonExists(std::string_view path);

class SkeletonCache {
public:
    static SkeletonCache& instance();
    // Reads and checks the path's descriptor once.
    [[nodiscard]] Result<Ref<SkeletonData>> load(std::string_view path);
    void clear() { cache_.clear(); }

private:
    SkeletonCache() = default;
    std::map<std::string, Ref<SkeletonData>, std::less<>> cache_;
};

}  // namespace engine
