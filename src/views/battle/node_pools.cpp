/*
 * Lends display nodes from three last-in-first-out stacks and takes them back. A get method pops
 * the newest idle node or makes one and registers it with hold; a del method checks the node's
 * type and passes it to giveBack, which detaches, registers and stacks it. held_ backs lent and
 * idle nodes with a second reference keyed by serial. Once cleanAsync has set gone_, hold
 * registers nothing and giveBack turns into release.
 */
#include "views/battle/node_pools.h"

#include <string_view>

#include "base/log.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"

namespace battleview {

namespace {

// The path spritetool remembers on the nodes it registers.
constexpr std::string_view kPathField = "__path__";

// Compares the exact type name, because a widget or a skeleton would also pass a cast to Node.
bool isPlainNode(const engine::Node& node) {
    return std::string_view(node.typeName()) == "Node";
}

}  // namespace

NodePools::NodePools() = default;
NodePools::~NodePools() = default;

void NodePools::hold(const Ref<engine::Node>& node) {
    // emplace leaves an entry with the same serial alone, so a node returned many times still has
    // one pool reference.
    if (!gone_) held_.emplace(node->getSerial(), node);
}

void NodePools::detach(engine::Node& node) {
    node.stopAllActions();
    node.removeFromParent();
}

void NodePools::release(engine::Node& node) {
    // The parent and held_ may own the last references; keep lets the serial be read after detach
    // has dropped the parent's.
    Ref<engine::Node> keep(&node);
    detach(node);
    held_.erase(node.getSerial());
}

template <class T>
void NodePools::giveBack(std::vector<Ref<T>>& pool, T& node) {
    if (gone_) {
        release(node);
        return;
    }
    Ref<T> keep(&node);
    detach(node);
    hold(keep);
    pool.push_back(std::move(keep));
}

Ref<engine::ImageView> NodePools::getImage(std::string_view texture) {
    Ref<engine::ImageView> image;
    if (!images_.empty()) {
        image = std::move(images_.back());
        images_.pop_back();
    } else {
        image = engine::ImageView::create();
        hold(image);
    }
    spritetool::loadTextureEx(image.get(), texture);
    return image;
}

void NodePools::delImage(engine::Node* node) {
    if (auto* image = dynamic_cast<engine::ImageView*>(node)) giveBack(images_, *image);
}

Ref<engine::Node> NodePools::getSpine(std::string_view path) {
    // An entry stays in spines_ after its stack runs empty, so an empty stack counts as a miss.
    if (auto it = spines_.find(path); it != spines_.end() && !it->second.empty()) {
        Ref<engine::Node> node = std::move(it->second.back());
        it->second.pop_back();
        return node;
    }
    Ref<engine::Node> node = gCache.getBattleSprite(path);
    if (!node) node = spritetool::create(path);
    if (node) hold(node);
    return node;
}

void NodePools::delSpine(std::string_view path, engine::Node* node) {
    if (!node || !dynamic_cast<engine::SkeletonAnimation*>(node)) return;
    if (path.empty() || gone_) {
        logf(LogLevel::Warn, "[why??]", "delSpineToPool spr not in pool ref:{}", node->refCount());
        release(*node);
        return;
    }
    // The next borrower must not receive the last one's event callbacks, so the handler goes
    // before the node is stacked.
    node->setUserField(kPathField, Value());
    spinetool::setSpriteEventHandler(node, {});
    giveBack(spines_[std::string(path)], *node);
}

Ref<engine::Node> NodePools::getNumberNode() {
    if (!numbers_.empty()) {
        Ref<engine::Node> node = std::move(numbers_.back());
        numbers_.pop_back();
        return node;
    }
    Ref<engine::Node> node = engine::Node::create();
    hold(node);
    return node;
}

void NodePools::delNumberNode(engine::Node* node) {
    if (node && isPlainNode(*node)) giveBack(numbers_, *node);
}

size_t NodePools::idleSpines(std::string_view path) const {
    auto it = spines_.find(path);
    return it == spines_.end() ? 0 : it->second.size();
}

engine::Task NodePools::cleanAsync() {
    if (gone_) co_return;
    // The serials are read from the pooled nodes, so held_ is pruned before the stack is cleared.
    for (const Ref<engine::ImageView>& image : images_)
        held_.erase(image->getSerial());
    images_.clear();
    co_await engine::yieldFrame();
    for (const auto& [path, nodes] : spines_)
        for (const Ref<engine::Node>& node : nodes)
            held_.erase(node->getSerial());
    spines_.clear();
    co_await engine::yieldFrame();
    for (const Ref<engine::Node>& node : numbers_)
        held_.erase(node->getSerial());
    numbers_.clear();
    co_await engine::yieldFrame();
    // Nodes still lent live on as long as their parents hold them.
    held_.clear();
    gone_ = true;
}

}  // namespace battleview
