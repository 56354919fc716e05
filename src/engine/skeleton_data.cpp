/*
 * Turns skeleton descriptors into checked, shared SkeletonData objects. SkeletonCache::load maps
 * the path to its descriptor, looks in the cache, and otherwise reads the text, decodes the JSON
 * and passes it to fromValue, which stops at the first error. Playback relies on what is checked
 * here: finite durations and events in time order. Successful results alone are cached, so a
 * failed path is read again on the next load.
 */
#include "engine/skeleton_data.h"

#include <cmath>

#include "base/json.h"
#include "engine/content_files.h"

namespace engine {

namespace {

// A missing field is not a number and so fails too. Infinity and NaN are refused because playback
// compares and subtracts these times.
bool finiteNonNegative(const Value& v) {
    return v.isNumber() && std::isfinite(v.asNumber()) && v.asNumber() >= 0;
}

}  // namespace

// Builds the object in one go and returns it after the last check, so a caller never receives a
// half-filled one.
Result<Ref<SkeletonData>> SkeletonData::fromValue(const Value& doc, std::string name) {
    auto fail = [&](const std::string& why) { return Error{"skeleton " + name + ": " + why}; };
    if (!doc.isTable()) return fail("not an object");
    auto data = makeRef<SkeletonData>();
    // Copied rather than moved, since fail still reads name for later errors.
    data->name_ = name;

    // Bounds are optional; without them the default Rect stays.
    if (Value b = doc.get("bounds"); !b.isNil()) {
        Table* t = b.tablePtr();
        if (!t || t->length() != 4) return fail("bounds must be [x, y, width, height]");
        double r[4];
        for (int i = 0; i < 4; ++i) {
            // Table lists count from 1, so r[0] comes from element 1. For [-50, 0, 100, 200] the x
            // of -50 is fine, as just width and height must not be negative.
            Value n = t->get(static_cast<int64_t>(i + 1));
            if (!n.isNumber() || !std::isfinite(n.asNumber()))
                return fail("bounds must be numbers");
            r[i] = n.asNumber();
        }
        if (r[2] < 0 || r[3] < 0) return fail("bounds have a negative size");
        data->bounds_ = Rect(r[0], r[1], r[2], r[3]);
    }

    if (Value s = doc.get("skins"); !s.isNil()) {
        Table* t = s.tablePtr();
        if (!t) return fail("skins must be a list");
        // The callback cannot stop the walk, so a bad element is remembered and reported
        // afterwards.
        bool ok = true;
        t->forEachIndex([&](int64_t, const Value& v) {
            if (!v.isString())
                ok = false;
            else
                data->skins_.emplace_back(v.asString());
        });
        if (!ok) return fail("skins must be texts");
    }
    // There is at least one skin from here on, which the front() call below needs. Skins "red" and
    // "blue" with no defaultSkin give "red".
    if (data->skins_.empty()) data->skins_.emplace_back("default");
    data->defaultSkin_ = doc.getString("defaultSkin", data->skins_.front());
    if (!data->hasSkin(data->defaultSkin_)) return fail("defaultSkin is not one of the skins");

    // Unlike bounds and skins, this field is required, though it may be empty.
    Table* anims = doc.get("animations").tablePtr();
    if (!anims) return fail("animations must be an object");
    std::string error;
    anims->forEach([&](const Value& k, const Value& v) {
        // The walk goes on after an error; returning here keeps the first message.
        if (!error.empty()) return;
        if (!k.isString() || !v.isTable()) {
            error = "animation " + k.describe() + " is not an object";
            return;
        }
        SkeletonAnimationData a;
        a.name = std::string(k.asString());
        Value d = v.get("duration");
        if (!finiteNonNegative(d)) {
            error = "animation " + a.name + ": duration must be a number, 0 or more";
            return;
        }
        a.duration = d.asNumber();
        Value loop = v.get("loop");
        if (!loop.isNil() && !loop.isBool()) {
            error = "animation " + a.name + ": loop must be true or false";
            return;
        }
        a.loop = loop.toBool(false);
        if (Value ev = v.get("events"); !ev.isNil()) {
            Table* list = ev.tablePtr();
            // Named keys count in size() but not in length(), so unequal counts mean the table is
            // not a plain list.
            if (!list || list->length() != list->size()) {
                error = "animation " + a.name + ": events must be a list";
                return;
            }
            list->forEachIndex([&](int64_t i, const Value& e) {
                if (!error.empty()) return;
                Value n = e.get("name");
                Value t = e.get("time");
                std::string where = "animation " + a.name + ", event " + std::to_string(i);
                if (!n.isString() || !finiteNonNegative(t)) {
                    error = where + ": needs a name and a time of 0 or more";
                    return;
                }
                // The small tolerance accepts an event placed at the very end despite rounding:
                // with duration 1, a time of 1.0000000005 passes and 1.001 does not.
                if (t.asNumber() > a.duration + 1e-9) {
                    error = where + ": after the end of the animation";
                    return;
                }
                // Playback walks the events with a single forward cursor, so an early event listed
                // after a later one would fire late. Equal times are accepted and fire in list
                // order.
                if (!a.events.empty() && t.asNumber() < a.events.back().time) {
                    error = where + ": out of time order";
                    return;
                }
                a.events.push_back(SkeletonEventData{std::string(n.asString()), t.asNumber()});
            });
        }
        // A return inside the event callback leaves just that callback, so this test keeps a
        // partly read animation out of the list.
        if (!error.empty()) return;
        // The index is recorded before the push, when size() equals the position the animation is
        // about to take, and before a is moved from. Positions stay valid when the vector grows;
        // pointers would not.
        data->index_.emplace(a.name, data->animations_.size());
        data->animations_.push_back(std::move(a));
    });
    if (!error.empty()) return fail(error);
    return data;
}

bool SkeletonData::hasSkin(std::string_view skin) const {
    for (const std::string& s : skins_) {
        if (s == skin) return true;
    }
    return false;
}

// The pointer leads into animations_ and is valid while this object lives, so a longer-lived user
// must hold a reference to the SkeletonData.
const SkeletonAnimationData* SkeletonData::findAnimation(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &animations_[it->second];
}

// "hero/a.skel" gives "hero/a.json". Other paths come back unchanged, so callers still check for
// ".json".
std::string skeletonDescriptorFor(std::string_view path) {
    if (path.ends_with(".skel")) return std::string(path.substr(0, path.size() - 5)) + ".json";
    return std::string(path);
}

// The folder is cut first, so a dot in a folder name does not count. Just the last extension goes:
// "res/hero.v2.skel" gives "hero.v2".
std::string skeletonNameOf(std::string_view path) {
    size_t slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

bool skeletonExists(std::string_view path) {
    std::string d = skeletonDescriptorFor(path);
    return d.ends_with(".json") && content::exists(d);
}

SkeletonCache& SkeletonCache::instance() {
    static SkeletonCache cache;
    return cache;
}

// The descriptor path is the key, so "a.skel" and "a.json" share one object.
Result<Ref<SkeletonData>> SkeletonCache::load(std::string_view path) {
    std::string descriptor = skeletonDescriptorFor(path);
    if (auto it = cache_.find(descriptor); it != cache_.end()) return it->second;
    if (!descriptor.ends_with(".json"))
        return Error{"skeleton " + std::string(path) + ": not a .skel or .json path"};
    auto text = content::readText(descriptor);
    if (!text) return Error{"skeleton " + descriptor + ": " + text.error().message};
    auto doc = jsonDecode(*text);
    if (!doc)
        return Error::at(doc.error().position,
                         "skeleton " + descriptor + ": " + doc.error().message);
    auto data = SkeletonData::fromValue(*doc, skeletonNameOf(path));
    if (!data) return data.error();
    cache_.emplace(descriptor, *data);
    return data;
}

}  // namespace engine
