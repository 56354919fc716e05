/*
 * Feeds synthetic touches into the Director's dispatcher, where they meet the same listener offer
 * and claims as real ones. Calls by point forward straight to it; calls by path first resolve the
 * path to a point, then use the calls by point. No touch state is kept here, so the caller pairs a
 * begin with an end or a cancel under the same id.
 */
#include "engine/touch_injection.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine::touch {

namespace {
TouchDispatcher& dispatcher() {
    return Director::instance().getTouchDispatcher();
}
}  // namespace

void began(Vec2 world, int id) {
    dispatcher().touchBegan(id, world);
}

void moved(Vec2 world, int id) {
    dispatcher().touchMoved(id, world);
}

void ended(Vec2 world, int id) {
    dispatcher().touchEnded(id, world);
}

void cancelled(Vec2 world, int id) {
    dispatcher().touchCancelled(id, world);
}

void tap(Vec2 world, int id) {
    began(world, id);
    ended(world, id);
}

void drag(Vec2 from, Vec2 to, int steps, int id) {
    // A count below 1 becomes 1, so at least one move is sent. From (0, 0) to (100, 0) in 4 steps,
    // the moves land at x = 25, 50, 75 and 100, and the end repeats 100.
    steps = std::max(1, steps);
    began(from, id);
    for (int i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        moved(from + (to - from) * t, id);
    }
    ended(to, id);
}

Vec2 centreOf(const Node& node) {
    Size s = node.getContentSize();
    return node.convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

std::optional<Vec2> centreOf(std::string_view path) {
    Scene* scene = Director::instance().getRunningScene();
    if (!scene) return std::nullopt;
    const Node* node = scene->getChildByPath(path);
    if (!node) return std::nullopt;
    return centreOf(*node);
}

namespace {
// The path is resolved once per call, so a tap begins and ends at the same point even if a handler
// moves the node in between.
template <class F>
bool atPath(std::string_view path, F&& f) {
    auto p = centreOf(path);
    if (!p) return false;
    f(*p);
    return true;
}
}  // namespace

bool began(std::string_view path, int id) {
    return atPath(path, [id](Vec2 p) { began(p, id); });
}

bool moved(std::string_view path, int id) {
    return atPath(path, [id](Vec2 p) { moved(p, id); });
}

bool ended(std::string_view path, int id) {
    return atPath(path, [id](Vec2 p) { ended(p, id); });
}

bool cancelled(std::string_view path, int id) {
    return atPath(path, [id](Vec2 p) { cancelled(p, id); });
}

bool tap(std::string_view path, int id) {
    return atPath(path, [id](Vec2 p) { tap(p, id); });
}

}  // namespace engine::touch
